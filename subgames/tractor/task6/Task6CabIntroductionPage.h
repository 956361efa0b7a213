#pragma once
// Task 6, the cab's controls: the child sits in the visit's cab; after the opening and seat-belt lines
// the engine button, the headlight button and the horn are asked for in turn, each prompt repeated while
// its control waits; each tap is answered by the control's sound, the engine's also starts the cab.
// After the horn the task records itself and moves on.
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "subgames/tractor/cabs/TractorCabs.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TaskPage.h"

namespace orvo::tractor {

// The page's cab: the engine, headlight and horn controls of the template move onto it, at "Ops/Op2",
// "Ops/Op4" and "Ops/Op3"; a cab without one of those leaves that control where the template put it.
class CabIntroduction : public CreatCab {
 public:
  CabIntroduction() { AutoPlay = true; }

  engine::Ref<engine::SceneObject> yinQingParent;
  engine::Ref<engine::SceneObject> YinQing;
  engine::Ref<engine::SceneObject> cheDengParent;
  engine::Ref<engine::SceneObject> CheDeng;
  engine::Ref<engine::SceneObject> laBaParent;
  engine::Ref<engine::SceneObject> LaBa;

  void StartLab() override;
};

class Task6CabIntroductionPage : public TaskPage {
 public:
  static constexpr float kAfterPrompt = 1.0f;
  static constexpr float kHintWait = 12.0f;
  static constexpr float kAfterHint = 1.0f;
  static constexpr float kHornPointerShown = 2.0f;
  static constexpr float kAfterHorn = 3.0f;

  Task6CabIntroductionPage() : TaskPage(6) {}

  bool ClickedYinQing = false;
  bool ClickedQianDeng = false;
  bool ClickedLaBa = false;

  void OnOpen(const OrvoFramework::UIArgs& args) override;

  engine::Routine CabIntroduction();
  engine::Routine YinQinTiShi() { return TiShi(&ClickedYinQing, Constants::Task6QiDong); }
  engine::Routine QianDengTiShi() { return TiShi(&ClickedQianDeng, Constants::Task6KaiDeng); }
  engine::Routine LaBaTiShi() { return TiShi(&ClickedLaBa, Constants::Task6LaBa); }

  void BtnYinQingClicked();
  void BtnQianDengClicked();
  void BtnLaBaClicked();

  tractor::CabIntroduction* Cab() const;

 private:
  // Plays the line on the single-sound channel and waits its length.
  static engine::Routine Line(std::string address);
  // While the flag is clear: 12 s, then the prompt again (unless the tap came meanwhile) and 1 s more.
  engine::Routine TiShi(const bool* clicked, std::string prompt);
};

}  // namespace orvo::tractor
