#pragma once
// The play of chapter 3 on "mMainPlay": the outlines of the picture, the icon list with its up and down
// buttons, the drag of an icon onto its own outline, the star over a filled outline and the end.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/EventInterfaces.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/shapes/play/RewardStar.h"

namespace engine::anim {
class SkeletonGraphic;
}  // namespace engine::anim
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace engine::ui

namespace orvo::shapes {

class GChapter3MainUI;
class GChapter3Play;

// The list's vertical position after one step up or down (1 is the top). H is the content height minus
// the viewport height; with nothing to scroll (H <= 0, or no step) the position stays.
float ScrollUpPosition(float position, float contentHeight, float viewportHeight, float step);
float ScrollDownPosition(float position, float contentHeight, float viewportHeight, float step);

// One outline of the picture.
class GChapter3ResponseItem : public engine::Behaviour {
 public:
  engine::Ref<GChapter3Play> play;
  bool isComplete = false;
  engine::Ref<engine::ui::Image> img;
  engine::Ref<engine::ui::Image> blackImg;

  void Awake() override;
  void Succ();
};

// One icon of the list, dragged onto its outline.
class GChapter3DragItem : public engine::Behaviour,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler,
                          public engine::ui::IEndDragHandler,
                          public engine::physics::ITriggerEnter2D,
                          public engine::physics::ITriggerExit2D {
 public:
  static constexpr float kHideSlotSeconds = 0.5f;

  bool m_isPrecision = false;
  engine::Vec3 m_offset{0, 0, 0};
  engine::Ref<engine::ui::RectTransform> m_rt;
  engine::Vec2 StartPos{0, 0};
  bool isDrag = true;
  bool _isTrigger = false;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Ref<GChapter3ResponseItem> Posobj;
  bool IsSucc = false;
  engine::Ref<GChapter3ResponseItem> TriggrtObj;
  engine::Ref<engine::SceneObject> ShowImg;
  engine::Ref<engine::SceneObject> IconImg;
  engine::Ref<engine::SceneObject> dragParent;
  engine::Ref<GChapter3Play> play;
  engine::Ref<engine::SceneObject> parentTrans;
  engine::Ref<engine::ui::CanvasGroup> parentCanvGroup;

  void Awake() override;

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

  // The touched outline when it is this icon's own, else none.
  GChapter3ResponseItem* CheckEquals() const;

 private:
  bool CanDrag() const { return isDrag && !IsSucc; }
  void MoveTo(const engine::ui::PointerEventData& eventData);
  engine::Routine Placed();
};

class GChapter3Play : public OrvoFramework::UILogicBase {
 public:
  static constexpr float kHintSeconds = 5.0f;

  engine::Ref<GChapter3MainUI> mainUI;
  engine::Ref<engine::anim::SkeletonGraphic> Star;
  std::vector<engine::Ref<GChapter3ResponseItem>> targetItems;
  engine::Ref<engine::SceneObject> succImg;
  engine::Ref<engine::SceneObject> yellowStar;
  engine::Ref<engine::ui::Button> upBtn;
  engine::Ref<engine::ui::Button> downBtn;
  std::vector<engine::Ref<engine::SceneObject>> uiItems;
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::ui::VerticalLayoutGroup> layoutGroup;

  void GameStart();
  void RefreshTimer();
  void StopTimer();
  void SetMask(bool active);
  void PlayShowStar(GChapter3ResponseItem& target);
  void OnUpBtnClick();
  void OnDownBtnClick();
  engine::Routine GameEnd();

  void OnDestroy() override;

 private:
  bool AnySlotActive() const;
  float Step() const;
  void Scroll(bool up);
  void StarDone();
  engine::Ref<engine::ui::Button> boundUp_;
  engine::Ref<engine::ui::Button> boundDown_;
  RewardStar star_;
};

}  // namespace orvo::shapes
