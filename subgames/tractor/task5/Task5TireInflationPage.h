#pragma once
// Task 5, pumping up the tyre and counting: after the opening lines the child taps the valve; the hose
// snaps on, the pump hisses and a bubble runs along the hose every second; then the gauge's numbers 1 to
// 10 zoom to the centre one by one and are read aloud while the needle turns to each mark. After the
// last number the bubbles go, the hose comes off, the closing line plays and the task moves on.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TaskPage.h"
#include "subgames/tractor/shell/TractorDragItem.h"

namespace orvo::tractor {

// One number of the gauge.
class ReadNum : public engine::Behaviour {
 public:
  static constexpr float kZoomSeconds = 0.5f;
  static constexpr float kZoomScale = 6.0f;
  static constexpr float kShortestTurn = 2.0f;

  std::string Clip;
  engine::Ref<engine::ui::RectTransform> _rectTransform;
  engine::Ref<engine::SceneObject> ZhiZhen;
  engine::Ref<engine::ui::Text> ShuZi;
  std::string Num;
  float AngleZ = 0;

  void Start() override;
  // Shows the number at the centre, reads it while the needle turns to its mark (for the clip's length,
  // at least 2 s), then hides it.
  engine::Routine IEReadNum();
};

// The pump's handle: dragged without a lock; it snaps onto its target when dropped touching it and
// tells nobody.
class Task5EquipmentDragItem : public TractorDragItem {
 public:
  engine::Vec2 TriggerObjPos{0, 0};
  engine::Ref<engine::SceneObject> TriggerObj;

  void Awake() override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 protected:
  bool DrawnOnTopWhileDragged() const override { return false; }
  void OnDropped() override;
};

class Task5TireInflationPage : public TaskPage {
 public:
  static constexpr float kOpeningDelay = 3.0f;
  static constexpr float kNozzleSeconds = 1.0f;
  static constexpr float kHissSeconds = 2.0f;
  static constexpr float kGaugeShownSeconds = 1.0f;
  static constexpr float kBubbleEvery = 1.0f;
  static constexpr float kBubbleAlongHose = 3.0f;
  static constexpr int kPathResolution = 10;
  static std::string BubbleTemplate() { return Constants::TemplateOf("CricelTemplate"); }

  Task5TireInflationPage() : TaskPage(5) {}

  engine::Ref<engine::ui::LineRenderer> Tire;
  engine::Vec2 EndPos{0, 0};
  engine::Vec2 StartPos{0, 0};
  engine::Ref<engine::ui::RectTransform> TrieHandEndPos;
  engine::RoutineHandle TipsRoutine;
  bool CanClick = false;
  std::vector<engine::Ref<tractor::ReadNum>> ReadNums;
  bool IsEnd = false;
  std::vector<engine::Ref<engine::SceneObject>> CricleTemplates;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  engine::Routine StartScene();
  engine::Routine TipsBtnClicked();
  engine::Routine Trie();
  engine::Routine ReadNum();
  void RendererMove(engine::SceneObject* bubble);
  // The hose's points in the world, in index order.
  std::vector<engine::Vec3> HosePoints() const;

 private:
  void OnTipsTapped();
  void MoveNozzle(engine::Vec2 to);
};

}  // namespace orvo::tractor
