#pragma once
// The chapters' drag item: a picture the child drags onto a target. It keeps its start position,
// follows the pointer (with the grab offset when `m_isPrecision`), is raised above its siblings while
// dragged, goes back to its start position on every release and only then lets its chapter judge the
// target under it. Targets are the components of type Target on the colliders it overlaps: one (the
// single form, the latest one touched) or all of them in the order the overlaps began (the list form).
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace orvo::train {

class TdDragItemBase : public engine::Behaviour,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IEndDragHandler,
                       public engine::physics::ITriggerEnter2D,
                       public engine::physics::ITriggerStay2D,
                       public engine::physics::ITriggerExit2D {
 public:
  bool m_isPrecision = false;
  engine::Vec3 m_offset{0, 0, 0};
  engine::Ref<engine::ui::RectTransform> m_rt;
  engine::Vec2 StartPos{0, 0};
  bool isDrag = false;
  bool _isTrigger = false;
  bool IsSucc = false;

  void Start() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override { Touch(other); }
  void OnTriggerStay2D(engine::physics::Collider2D* other) override { Touch(other); }
  void OnTriggerExit2D(engine::physics::Collider2D* other) override { Untouch(other); }

  void SetDraggedPosition(const engine::ui::PointerEventData& eventData);

 protected:
  bool CanDrag() const { return isDrag && !IsSucc; }
  // Raised as the last sibling; a chapter with another way of drawing the item on top says so here.
  virtual void Raise();
  virtual void OnDragBegan() {}
  // On release, before the item goes back to its start position: undoes what Raise changed.
  virtual void Lower() {}
  // After the item is back at its start position: the chapter judges the target.
  virtual void OnDropped() = 0;
  virtual void Touch(engine::physics::Collider2D* other) = 0;
  virtual void Untouch(engine::physics::Collider2D* other) = 0;
};

// One target at a time: the overlapping target, cleared when an overlap ends.
template <class Target>
class TdSingleDragItem : public TdDragItemBase {
 public:
  engine::Ref<Target> Posobj;
  engine::Ref<Target> TriggrtObj;

  // The overlapping target when it is the item's own, else none.
  Target* CheckEquals() const {
    Target* touched = TriggrtObj.get();
    return touched != nullptr && touched == Posobj.get() ? touched : nullptr;
  }

 protected:
  void Touch(engine::physics::Collider2D* other) override {
    Target* target = other != nullptr ? other->sceneObject()->GetComponent<Target>() : nullptr;
    if (target == nullptr) return;
    TriggrtObj = engine::Ref<Target>(target);
    _isTrigger = true;
  }
  void Untouch(engine::physics::Collider2D* other) override {
    // A destroyed collider (null) may have been the target.
    if (other != nullptr && other->sceneObject()->GetComponent<Target>() == nullptr) return;
    TriggrtObj = {};
    _isTrigger = false;
  }
};

// Every overlapping target, in the order the overlaps began.
template <class Target>
class TdListDragItem : public TdDragItemBase {
 public:
  std::vector<engine::Ref<Target>> Posobj;
  std::vector<engine::Ref<Target>> TriggrtObj;

  // The first overlapping target that is one of the item's own and that the chapter accepts.
  Target* CheckEquals() const {
    for (const auto& touched : TriggrtObj) {
      Target* t = touched.get();
      if (t == nullptr || !Owns(*t) || !Accepts(*t)) continue;
      return t;
    }
    return nullptr;
  }

 protected:
  virtual bool Accepts(const Target&) const { return true; }
  bool Owns(const Target& target) const {
    return std::any_of(Posobj.begin(), Posobj.end(), [&](const engine::Ref<Target>& own) { return own.get() == &target; });
  }
  void Touch(engine::physics::Collider2D* other) override {
    Target* target = other != nullptr ? other->sceneObject()->GetComponent<Target>() : nullptr;
    if (target == nullptr) return;
    const bool known = std::any_of(TriggrtObj.begin(), TriggrtObj.end(),
                                   [&](const engine::Ref<Target>& t) { return t.get() == target; });
    if (!known) TriggrtObj.emplace_back(target);
    _isTrigger = true;
  }
  void Untouch(engine::physics::Collider2D* other) override {
    Target* target = other != nullptr ? other->sceneObject()->GetComponent<Target>() : nullptr;
    // A destroyed collider leaves a dead reference, dropped with the others that died.
    TriggrtObj.erase(std::remove_if(TriggrtObj.begin(), TriggrtObj.end(),
                                    [&](const engine::Ref<Target>& t) { return !t || t.get() == target; }),
                     TriggrtObj.end());
    _isTrigger = !TriggrtObj.empty();
  }
};

}  // namespace orvo::train
