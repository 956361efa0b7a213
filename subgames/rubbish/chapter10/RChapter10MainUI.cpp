/*
 * Runs the bulb recycling chapter as a chain of routines, each ending by showing the next step
 * button or by starting the next routine. The page calls StartProcess once its opening narration
 * is over. From then on a timed wait leads to a button, and the click leads through
 * HandlerGuideBtnClick to the next stretch of animation and sound. The waits are constants kept
 * apart from the animator states, so an animation that changes length needs its constant changed
 * too. The chain ends in ShowResultPart, which publishes the completion event.
 */
#include "subgames/rubbish/chapter10/RChapter10MainUI.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RButtons.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

namespace {

void PlayState(const engine::Ref<engine::anim::Animator>& animator, const std::string& state) {
  if (auto* a = animator.get()) a->Play(state, -1, 0.0f);
}
void ShowAnimated(const engine::Ref<engine::anim::Animator>& animator) {
  if (auto* a = animator.get()) a->sceneObject()->SetActive(true);
}
// Plays the clip and waits its length (nothing for a clip that cannot be loaded).
engine::Routine PlayAndWait(const char* address) {
  ClipPtr clip;
  co_await LoadClip(address, &clip);
  PlaySingle(clip);
  co_await WaitLength(clip);
}

}  // namespace

// Sets the starting state only; nothing moves until StartProcess runs.
void RChapter10MainPlay::GameStart() {
  SetGuideButtonShowState(-1);
  SetActive(resultPart, false);
  Bind(true);
}

void RChapter10MainPlay::Bind(bool add) {
  // bound_ remembers the last change, so a second GameStart adds no second set of handlers, and
  // OnDestroy without a GameStart removes nothing.
  if (add == bound_) return;
  BindClicks<RChapter10MainPlay>(this,
                                 {{GuideStep1.get(), &RChapter10MainPlay::OnStep1},
                                  {GuideStep2.get(), &RChapter10MainPlay::OnStep2},
                                  {GuideStep3.get(), &RChapter10MainPlay::OnStep3}},
                                 add);
  bound_ = add;
}

void RChapter10MainPlay::OnDestroy() {
  // The handlers call into this object, so they come off before the base class tears down.
  Bind(false);
  UILogicBase::OnDestroy();
}

void RChapter10MainPlay::SetGuideButtonShowState(int index) {
  const engine::Ref<engine::ui::Button>* buttons[] = {&GuideStep1, &GuideStep2, &GuideStep3};
  for (int i = 0; i < 3; ++i) {
    if (auto* button = buttons[i]->get()) button->sceneObject()->SetActive(i == index);
  }
}

void RChapter10MainPlay::HandlerGuideBtnClick(int index) {
  // The buttons go away before the step's routine starts, so a step cannot be clicked again while
  // it runs.
  SetGuideButtonShowState(-1);
  OrvoFramework::Log::Info("[rubbish] chapter 10 step " + std::to_string(index));
  if (index == 0 || index == 1) StartRoutine(PlayGuanzi1Anim(index));
  if (index == 2) StartRoutine(FireProcess());
}

void RChapter10MainPlay::StartProcess() { StartRoutine(PlayDengPaoEnterAnim(0)); }

// The step number doubles as the button index: step 0 waits 1.0 s and shows GuideStep1, step 1
// waits 0.4 s and shows GuideStep2.
engine::Routine RChapter10MainPlay::PlayDengPaoEnterAnim(int step) {
  PlayState(dengpaoEnterAnim, step == 0 ? "Dengpao1_in1" : "Dengpao1_in2");
  co_await engine::Seconds(step == 0 ? kFirstEnterSeconds : kSecondEnterSeconds);
  SetGuideButtonShowState(step);
}

engine::Routine RChapter10MainPlay::PlayGuanzi1Anim(int step) {
  SetActive(step == 0 ? dengpao2 : dengpao1, false);
  PlayState(guanzi1YaoHuangAnim, step == 0 ? "BulbRoot1" : "BulbRoot2");
  // The voice gets a routine of its own, so the 1.1 s of shaking are not lengthened by the time
  // the clip needs to load.
  StartRoutine(PlayNotWaitVoice(C::Chapter10YaoHuang));
  co_await engine::Seconds(kShakeSeconds);
  if (step == 0) {
    StartRoutine(PlayDengPaoEnterAnim(1));
  } else {
    // These two run side by side. The scroll leads nowhere further; the button of the last step
    // comes from PlayDengpaoMoveAnim.
    StartRoutine(PlayScrollMoveAnim(0));
    StartRoutine(PlayDengpaoMoveAnim());
  }
}

engine::Routine RChapter10MainPlay::PlayScrollMoveAnim(int step) {
  // Steps count from 0 and the state names from 1, so step 0 plays scrollMove1 and step 2 plays
  // scrollMove3.
  PlayState(scrllMoveAnim, "scrollMove" + std::to_string(step + 1));
  // The callers start this routine without awaiting it, so this wait does not hold them up.
  co_await engine::Seconds(kScrollSeconds);
}

engine::Routine RChapter10MainPlay::PlayDengpaoMoveAnim() {
  for (auto& object : moveHideObjs) SetActive(object, false);
  ShowAnimated(dengpaoMoveAnim);
  co_await engine::Seconds(kTravelSeconds);
  engine::Routine drop = LoadAndPlaySingle(C::Chapter10DengPaoDrop);
  co_await drop;
  co_await engine::Seconds(kAfterDropSeconds);
  SetGuideButtonShowState(2);
}

engine::Routine RChapter10MainPlay::FireProcess() {
  engine::Routine ignition = PlayAndWait(C::Chapter10OpenFire);
  co_await ignition;
  // Two routines run side by side from here. Leaving out loading time, this one plays scrollMove2
  // after 3 s, while PlayFireAnim plays scrollMove3 after 4 + 2 = 6 s. Raising kFlamesSeconds
  // above that sum would swap the two scrolls.
  StartRoutine(PlayFireAnim());
  engine::Routine flames = LoadAndPlaySingle(C::Chapter10FireVoice);
  co_await flames;
  co_await engine::Seconds(kFlamesSeconds);
  StartRoutine(PlayScrollMoveAnim(1));
}

engine::Routine RChapter10MainPlay::PlayFireAnim() {
  ShowAnimated(fireLightAnim);
  SetActive(guanzi4, false);
  co_await engine::Seconds(kFireSeconds);
  engine::Routine shake = LoadAndPlaySingle(C::Chapter10GuanziYaoHuang);
  co_await shake;
  co_await engine::Seconds(kMeltShakeSeconds);
  StartRoutine(PlayScrollMoveAnim(2));
  co_await engine::Seconds(kBeforeGlassSeconds);
  // Both clips are awaited to their full length, so the second starts after the first has ended,
  // and the 4 s pause counts from the end of the second.
  engine::Routine glass = PlayAndWait(C::Chapter10GlassComplete);
  co_await glass;
  engine::Routine made = PlayAndWait(C::Chapter10Complete);
  co_await made;
  co_await engine::Seconds(kBeforeResultSeconds);
  StartRoutine(ShowResultPart());
}

// The address is taken by value because the caller goes on without waiting; the routine keeps its
// own string for as long as it runs.
engine::Routine RChapter10MainPlay::PlayNotWaitVoice(std::string address) {
  engine::Routine play = LoadAndPlaySingle(std::move(address));
  co_await play;
}

engine::Routine RChapter10MainPlay::ShowResultPart() {
  SetActive(resultPart, true);
  engine::Routine first = PlayAndWait(C::Chapter10Step1);
  co_await first;
  engine::Routine second = PlayAndWait(C::Chapter10Step2);
  co_await second;
  SetActive(succImg, true);
  co_await engine::Seconds(kBeforeCompleteSeconds);
  // Publishing is the last act of the chapter, 3 s after succImg shows. It is skipped when there
  // is no event system.
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter10CompleteEvent::Create(true));
}

// ---- the page ----

RChapter10MainUI::RChapter10MainUI() : RChapterPageOf({10, "rChapter10", {C::Chapter10KCB}, kStopSingleSound}) {}

RChapter10MainPlay* RChapter10MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter10MainPlay>() : nullptr;
}

void RChapter10MainUI::StartPlay() {
  if (auto* p = play()) p->GameStart();
}

engine::Routine RChapter10MainUI::StartGame() {
  engine::Routine narration = RChapterPageOf::StartGame();
  co_await narration;
  // The play part is looked up after the narration rather than before it, so no pointer is held
  // across the wait.
  if (auto* p = play()) p->StartProcess();
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

// The strings are the names under which template content fills the members, so renaming one means
// changing the content as well. bound_ is left out because it is runtime state.
ENGINE_REGISTER_TYPE(R::RChapter10MainPlay, "RChapter10MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("GuideStep1", &R::RChapter10MainPlay::GuideStep1);
  t.Field("GuideStep2", &R::RChapter10MainPlay::GuideStep2);
  t.Field("GuideStep3", &R::RChapter10MainPlay::GuideStep3);
  t.Field("dengpao1", &R::RChapter10MainPlay::dengpao1);
  t.Field("dengpao2", &R::RChapter10MainPlay::dengpao2);
  t.Field("guanzi4", &R::RChapter10MainPlay::guanzi4);
  t.Field("resultPart", &R::RChapter10MainPlay::resultPart);
  t.Field("succImg", &R::RChapter10MainPlay::succImg);
  t.Field("dengpaoEnterAnim", &R::RChapter10MainPlay::dengpaoEnterAnim);
  t.Field("guanzi1YaoHuangAnim", &R::RChapter10MainPlay::guanzi1YaoHuangAnim);
  t.Field("dengpaoMoveAnim", &R::RChapter10MainPlay::dengpaoMoveAnim);
  t.Field("fireLightAnim", &R::RChapter10MainPlay::fireLightAnim);
  t.Field("scrllMoveAnim", &R::RChapter10MainPlay::scrllMoveAnim);
  t.Field("moveHideObjs", &R::RChapter10MainPlay::moveHideObjs);
}
ENGINE_REGISTER_TYPE(R::RChapter10MainUI, "RChapter10MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter10UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
