#pragma once
// The pages under the scene element's UI root: the control bar, the rule page, the settlement page, the
// warning hint, the transition cover and the level-3 countdown's page.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/elements/ElementParts.h"
#include "subgames/kit/widgets/PressButton.h"

namespace orvo::balancebridge {

class BalanceBridgeScene;

class BalanceBridgeControlUI : public Dox44::SElement::ElementUI<BalanceBridgeScene> {
 public:
  engine::Ref<kit::PressButton> mMoveLeft, mMoveRight;
  engine::Ref<engine::ui::Button> mRuleBtn, mRestartBtn, mNextBtn;
  engine::Ref<engine::ui::Text> mTimerText;

  void SetNextBtnActive(bool active);
  // The drive buttons show on car levels only.
  void RefreshCarControlUI();
  // Whole minutes and the remaining seconds: 75 is "01 15".
  static std::string FormatTime(int totalSeconds);

  void OnEnable() override;
  void OnDisable() override;
  void HandleUpdate() override;

 private:
  void LeftDown();
  void RightDown();
  void Released();
  void RuleClicked();
  void RestartClicked();
  void NextClicked();
};

class BalanceBridgeRuleUI : public Dox44::SElement::ElementUI<BalanceBridgeScene> {
 public:
  engine::Ref<engine::ui::Button> Level1CloseButton, Level2CloseButton, Level3CloseButton;
  std::vector<engine::Ref<engine::SceneObject>> LevelRules;  // entry i is the rules of map i + 1

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Close();
};

class BalanceBridgeSettlementUI : public Dox44::SElement::ElementUI<BalanceBridgeScene> {
 public:
  engine::Ref<engine::ui::Text> timerTxt, percentTxt;
  void OnEnable() override;
};

enum class BalanceBridgeWarningHintType { LeftAndRightEmpty = 0, BothSideSame = 1 };

class BalanceBridgeWarningHintUI : public Dox44::SElement::ElementUI<BalanceBridgeScene> {
 public:
  engine::Ref<engine::ui::Button> CloseButton, RestartButton;
  engine::Ref<engine::ui::Text> WarningText;

  // Shows the text for the loaded map.
  void ShowWarning(BalanceBridgeWarningHintType warningType);
  static std::string TextFor(int mapID, BalanceBridgeWarningHintType warningType);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Close();
};

class LoaderMapTransitionUI : public Dox44::SElement::ElementUI<BalanceBridgeScene> {
 public:
  engine::Ref<engine::ui::Image> TransitionImage;
  float TransitionTime = 1;

  // Covers the screen from the right, runs `middle`, uncovers towards the left, runs `end`. A new start
  // stops the running one where it waits, without its remaining actions.
  engine::RoutineHandle StartTransition(std::function<void()> middle, std::function<void()> end);
  void StopTransition();
  bool Running() const { return _running; }

  void OnDestroy() override;

 private:
  engine::Routine Run(engine::CancellationToken token, std::function<void()> middle, std::function<void()> end);
  engine::Routine Fill(engine::CancellationToken token, float to);
  std::unique_ptr<engine::CancellationTokenSource> _source;
  bool _running = false;
};

// The level-3 countdown's page: the seconds a boat has left and a bar that empties over its time.
class Level3TimerUI : public Dox44::SElement::ElementUI<BalanceBridgeScene> {
 public:
  engine::Ref<engine::ui::Text> TotalTimerText;
  engine::Ref<engine::ui::Image> TimerImage;

  // Shows total - current seconds (never below 0) and fills the bar to 1 - current / total.
  void UpdateTimer(float totalTimer, float currentTimer);
  // Whole seconds from 100 up, one decimal below, rounded half away from zero.
  static std::string FormatRemaining(float remaining);
};

}  // namespace orvo::balancebridge
