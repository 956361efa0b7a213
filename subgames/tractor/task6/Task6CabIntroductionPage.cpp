/*
 * Walks the child through three cab controls as one long coroutine, and mounts the template's
 * controls on the cab. OnOpen clears the three flags, hides the pointer nodes and starts the
 * script. For engine, light and horn in turn, the script shows a node, binds its button, starts a
 * repeating reminder beside itself and suspends until the flag is set. The click handlers do no
 * more than set that flag and hide the node, so the flags are what joins handlers, reminders and
 * script. The cab component works apart from this: its StartLab reparents the controls, and the
 * page looks it up to start the cockpit.
 */
#include "subgames/tractor/task6/Task6CabIntroductionPage.h"

#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/tractor/shell/GameConstants.h"

namespace orvo::tractor {

// ---- CabIntroduction ----

void CabIntroduction::StartLab() {
  auto* cab = CabObj.get();
  if (cab == nullptr) return;
  struct Place {
    engine::Ref<engine::SceneObject>* control;
    const char* path;
    engine::Ref<engine::SceneObject>* parent;
  };
  // Each entry ties a control to its mount path and to the reference that receives the mount. A
  // missing control or node skips just its own entry, so the other controls still move.
  for (const Place& place : {Place{&YinQing, "Ops/Op2", &yinQingParent}, Place{&CheDeng, "Ops/Op4", &cheDengParent},
                             Place{&LaBa, "Ops/Op3", &laBaParent}}) {
    auto* control = place.control->get();
    if (control == nullptr) continue;
    engine::Transform* node = cab->transform().Find(place.path);
    if (node == nullptr) {
      engine::Log::Error("[tractor] the cab '" + cab->name() + "' has no '" + place.path + "'; '" + control->name() +
                         "' stays where it is");
      continue;
    }
    *place.parent = engine::Ref<engine::SceneObject>(node->sceneObject());
    control->transform().SetParent(node, false);
    // Zero puts the control on the mount node's own origin, whatever offset it had in the
    // template.
    control->transform().SetLocalPosition(engine::Vec3(0, 0, 0));
  }
}

// ---- Task6CabIntroductionPage ----

void Task6CabIntroductionPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  // Must come before the script starts: a flag left true from an earlier opening would let its
  // wait pass without a tap.
  ClickedYinQing = ClickedQianDeng = ClickedLaBa = false;
  for (const char* node : {"mYinQing", "mCheDengHand", "mLaBa", "mLight"}) SetNodeActive(node, false);
  StartRoutine(CabIntroduction());
}

tractor::CabIntroduction* Task6CabIntroductionPage::Cab() const {
  return sceneObject()->GetComponentInChildren<tractor::CabIntroduction>(true);
}

// The address is taken by value so that the coroutine frame owns it across the suspensions. The
// length starts at 0, so a narration that reports none adds no wait.
engine::Routine Task6CabIntroductionPage::Line(std::string address) {
  double length = 0;
  co_await PlayNarration(std::move(address), &length);
  co_await engine::Seconds(length);
}

engine::Routine Task6CabIntroductionPage::CabIntroduction() {
  co_await Line(Constants::Task6Prologue);
  co_await Line(Constants::Task6AnQuanDai);
  co_await Line(Constants::Task6QiDong);
  co_await engine::Seconds(kAfterPrompt);

  SetNodeActive("mYinQing", true);
  // Bound after the opening lines, so an earlier tap does not reach this handler. Because the
  // handler sets a flag instead of resuming the script, a tap that lands before the wait below
  // begins is not lost.
  AddButtonClick("mBtnYinQing", Action::Bind(this, &Task6CabIntroductionPage::BtnYinQingClicked));
  engine::Log::Info("注册引擎时间");
  // Runs beside the script. The script has just spoken the same line, so the first repeat comes 12
  // s from here.
  StartRoutine(YinQinTiShi());
  std::function<bool()> engineOn = [this] { return ClickedYinQing; };
  co_await engine::Until(engineOn);
  co_await Line(Constants::CommonEngine);

  // Without a cab (logged when it was built) there is no cockpit to start; the task goes on.
  if (auto* cab = Cab(); cab != nullptr && cab->Cockpit) cab->Cockpit->PlayAni();
  co_await Line(Constants::Task6KaiDeng);
  co_await engine::Seconds(kAfterPrompt);

  SetNodeActive("mCheDengHand", true);
  AddButtonClick("mBtnQianDeng", Action::Bind(this, &Task6CabIntroductionPage::BtnQianDengClicked));
  StartRoutine(QianDengTiShi());
  std::function<bool()> lightOn = [this] { return ClickedQianDeng; };
  co_await engine::Until(lightOn);
  co_await Line(Constants::CommonClickLight);
  SetNodeActive("mLight", true);
  co_await engine::Seconds(kAfterPrompt);

  co_await Line(Constants::Task6LaBa);
  co_await engine::Seconds(kAfterPrompt);
  SetNodeActive("mLaBa", true);
  // The horn differs from the other two steps: its node shows for 2 s before the button is bound,
  // and a tap in that time does not set the flag.
  co_await engine::Seconds(kHornPointerShown);
  AddButtonClick("mBtnLaBa", Action::Bind(this, &Task6CabIntroductionPage::BtnLaBaClicked));
  StartRoutine(LaBaTiShi());
  std::function<bool()> hornOn = [this] { return ClickedLaBa; };
  co_await engine::Until(hornOn);
  co_await Line(Constants::CommonLaBa);
  co_await engine::Seconds(kAfterHorn);
  EnterNextTask();
}

// The flag is read through a pointer on each check, so it must outlive the loop; the callers pass
// members of the page. With no tap and a 3 s prompt, one round is 12 s of waiting, 3 s of speech
// and 1 s of pause, so prompts start about 16 s apart plus loading time.
engine::Routine Task6CabIntroductionPage::TiShi(const bool* clicked, std::string prompt) {
  while (!*clicked) {
    co_await engine::Seconds(kHintWait);
    // The tap may have come during the 12 s wait; this spares the load.
    if (*clicked) co_return;
    OrvoFramework::GameUtility::AudioClipPtr clip;
    co_await LoadClip(prompt, &clip);
    // A tap while the prompt loaded: its own sound plays now, not the prompt over it.
    if (*clicked) co_return;
    if (clip) {
      if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
    }
    co_await engine::Seconds(engine::audio::AudioClip::LengthOf(clip) + kAfterHint);
  }
}

// Setting the flag releases the script's wait and ends the reminder loop at its next check.
// Another tap writes the same values again, so the handler can stay bound.
void Task6CabIntroductionPage::BtnYinQingClicked() {
  ClickedYinQing = true;
  SetNodeActive("mYinQing", false);
}

void Task6CabIntroductionPage::BtnQianDengClicked() {
  ClickedQianDeng = true;
  SetNodeActive("mCheDengHand", false);
}

void Task6CabIntroductionPage::BtnLaBaClicked() {
  ClickedLaBa = true;
  SetNodeActive("mLaBa", false);
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

// The three controls are exposed by name; the matching parent references are left out because
// StartLab fills them at run time.
ENGINE_REGISTER_TYPE(T::CabIntroduction, "Tractor.CabIntroduction") {
  t.Base<T::CreatCab>();
  t.Field("YinQing", &T::CabIntroduction::YinQing);
  t.Field("CheDeng", &T::CabIntroduction::CheDeng);
  t.Field("LaBa", &T::CabIntroduction::LaBa);
}
ENGINE_REGISTER_TYPE(T::Task6CabIntroductionPage, "Tractor.Task6CabIntroductionPage") {
  t.Base<T::TaskPage>();
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task6CabIntroductionPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
