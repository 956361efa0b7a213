#pragma once
// Small builders shared by the UI tests: an overlay canvas of the default screen and images placed
// by their centre in screen pixels.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui::testsupport {

inline Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, SceneObject* parent = nullptr) {
  SceneObject* o = SceneObject::Create(name, parent);
  o->AddComponent<RectTransform>();
  Canvas* c = o->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return c;
}

// A child anchored at the parent's lower-left corner, so that on a full-screen parent the anchored
// position is the screen position of its centre.
inline RectTransform* Place(SceneObject* parent, const std::string& name, Vec2 center, Vec2 size) {
  SceneObject* o = SceneObject::Create(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(center);
  return rt;
}

inline Image* AddImage(SceneObject* parent, const std::string& name, Vec2 center, Vec2 size) {
  return Place(parent, name, center, size)->object().AddComponent<Image>();
}

// Writes every pointer event it gets as "kind:object" into a shared log.
class EventRecorder : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IDropHandler {
 public:
  std::vector<std::string>* log = nullptr;
  bool recordMoves = false;
  void Write(const char* kind) {
    if (log) log->push_back(std::string(kind) + ":" + objectName());
  }
  void OnPointerDown(PointerEventData&) override { Write("down"); }
  void OnPointerUp(PointerEventData&) override { Write("up"); }
  void OnPointerClick(PointerEventData&) override { Write("click"); }
  void OnPointerEnter(PointerEventData&) override {
    if (recordMoves) Write("enter");
  }
  void OnPointerExit(PointerEventData&) override {
    if (recordMoves) Write("exit");
  }
  void OnInitializePotentialDrag(PointerEventData&) override { Write("init"); }
  void OnBeginDrag(PointerEventData&) override { Write("begin"); }
  void OnDrag(PointerEventData&) override { Write("drag"); }
  void OnEndDrag(PointerEventData&) override { Write("end"); }
  void OnDrop(PointerEventData&) override { Write("drop"); }
};

}  // namespace engine::ui::testsupport
