/*
 * Drives a tap-by-tap guide as a loop between buttons and one skeleton. curStep is the shared
 * state: StartGuide shows the step's button, a tap hides it and plays the animation for that
 * button and step, and the animation's end moves curStep on and starts over. Events inside an
 * animation start sounds beside it without holding up the loop. After the last step a routine
 * walks through the blackboard and publishes the completion event. GameStart must come before the
 * first NextStep, since it sets curStep back to None.
 */
#include "subgames/rubbish/chapter15/RChapter15MainUI.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RButtons.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;
using OrvoFramework::GameUtility;
using Step = EChapter15Guide;

namespace {

void Log(const std::string& text) { OrvoFramework::Log::Info("[rubbish] chapter 15 " + text); }

// The guide buttons by their type: waste 0, bottle 1, bucket 2, valve 3.
constexpr int kWaste = 0, kBottle = 1, kBucket = 2, kValve = 3;

}  // namespace

// Names are matched exactly. isSingle may be null, and it is left untouched for an unknown name,
// so callers test the returned clip first. Two names, images/safeng and images/laji, share one
// clip.
const char* RChapter15MainPlay::EventClip(const std::string& name, bool* isSingle) {
  struct Entry {
    const char* name;
    const char* clip;
    bool single;
  };
  static const Entry table[] = {
      {"images/safeng", C::Chapter15Sa, true},           {"images/jiaoban", C::Chapter15JiaoBanEff, true},
      {"images/shizhong", C::Chapter15Clock, false},     {"images/fajiaozhangmao", C::Chapter15Zhangmao, true},
      {"images/yeti", C::Chapter15LiuChu, true},         {"images/fajiaoye", C::Chapter15FaJiaoYe, true},
      {"images/zuizhong", C::Chapter15Get, true},        {"images/laji", C::Chapter15Sa, true}};
  for (const Entry& e : table) {
    if (name == e.name) {
      if (isSingle != nullptr) *isSingle = e.single;
      return e.clip;
    }
  }
  return nullptr;
}

std::string RChapter15MainPlay::AnimationOf(int button, Step step) {
  // Steps 1 to 6 alternate: the waste has the odd ones and the bottle the even ones, so step3
  // gives LV1_b and step4 gives LV1_b1. Bucket and valve ignore the step because StartGuide shows
  // each at one step only. A button shown at a further step needs a name here as well: the tap has
  // already hidden the buttons, and with no animation there is no end to move the guide on.
  switch (button) {
    case kWaste:
      if (step == Step::step1) return "LV1_a";
      if (step == Step::step3) return "LV1_b";
      if (step == Step::step5) return "LV1_c";
      return "";
    case kBottle:
      if (step == Step::step2) return "LV1_a1";
      if (step == Step::step4) return "LV1_b1";
      if (step == Step::step6) return "LV1_c1";
      return "";
    case kBucket: return "LV2";
    case kValve: return "LV3";
    default: return "";
  }
}

void RChapter15MainPlay::BindGuideClicks(bool add) {
  // One list serves both adding and removing, so a button added here is also unbound in OnDestroy.
  BindClicks<RChapter15MainPlay>(this,
                                 {{guideClickRubbishBtn.get(), &RChapter15MainPlay::HandleRubbishClick},
                                  {pingziBtn.get(), &RChapter15MainPlay::HandlePingziClick},
                                  {tongBtn.get(), &RChapter15MainPlay::HandleTongClick},
                                  {famenBtn.get(), &RChapter15MainPlay::HandleFamenClick}},
                                 add);
}

void RChapter15MainPlay::Awake() {
  BindGuideClicks(true);
  isCanClick = true;
}

void RChapter15MainPlay::OnDestroy() {
  BindGuideClicks(false);
  StopListening();
  engine::Behaviour::OnDestroy();
}

void RChapter15MainPlay::GameStart() {
  curStep = Step::None;
  // No button has the index -1, so all four are hidden. The guide then rests on the empty scene
  // until StartGame calls NextStep after the narration.
  SetGuideBtnShow(-1);
  StartGuide();
}

void RChapter15MainPlay::SetGuideBtnShow(int type) {
  // The order must follow the constants kWaste, kBottle, kBucket and kValve, as the index is
  // compared with the type: 2 shows tongBtn and hides the other three.
  const engine::Ref<engine::ui::Button>* buttons[4] = {&guideClickRubbishBtn, &pingziBtn, &tongBtn, &famenBtn};
  for (int i = 0; i < 4; ++i) {
    if (auto* b = buttons[i]->get()) b->sceneObject()->SetActive(i == type);
  }
}

void RChapter15MainPlay::StartGuide() {
  Log("step " + std::to_string(static_cast<int>(curStep)));
  switch (curStep) {
    case Step::None: PlaySkeleton("empty"); break;
    case Step::step1:
      SetGuideBtnShow(kWaste);
      // The voice is started, not awaited, so the button can be tapped while it is still speaking.
      StartRoutine(PlayVoice(C::Chapter15SaFen, false, true));
      break;
    case Step::step2:
    case Step::step4:
    case Step::step6: SetGuideBtnShow(kBottle); break;
    case Step::step3:
    case Step::step5: SetGuideBtnShow(kWaste); break;
    case Step::step7:
      SetGuideBtnShow(kBucket);
      StartRoutine(PlayVoice(C::Chapter15JiaoBan, false, true));
      break;
    case Step::step8: SetGuideBtnShow(kValve); break;
    // NextStep after step8 yields 9, which has no name in the enum but is a valid value of its int
    // type. It lands here and begins the ending.
    default: StartRoutine(ShowBlackBoard()); break;
  }
}

void RChapter15MainPlay::NextStep() {
  // Counting up by one relies on the enumerators being consecutive; a new step inserted in the
  // enum shifts the later ones, and StartGuide and AnimationOf must both know it.
  curStep = static_cast<Step>(static_cast<int>(curStep) + 1);
  StartGuide();
}

void RChapter15MainPlay::HandleRubbishClick() { HandleGuideClick(kWaste); }
void RChapter15MainPlay::HandlePingziClick() { HandleGuideClick(kBottle); }
void RChapter15MainPlay::HandleTongClick() { HandleGuideClick(kBucket); }
void RChapter15MainPlay::HandleFamenClick() { HandleGuideClick(kValve); }

void RChapter15MainPlay::HandleGuideClick(int button) {
  if (!isCanClick) return;
  // The buttons go before the animation starts, so a step cannot be tapped twice while it plays.
  // StartGuide brings up the next one when the animation has ended.
  SetGuideBtnShow(-1);
  if (const std::string name = AnimationOf(button, curStep); !name.empty()) PlaySkeleton(name);
}

void RChapter15MainPlay::StopListening() {
  auto* s = skeleton.get();
  auto* state = s != nullptr ? s->state() : nullptr;
  if (state != nullptr) {
    if (completeHandler_ != 0) state->Complete.Remove(completeHandler_);
    if (eventHandler_ != 0) state->Event.Remove(eventHandler_);
  }
  // Zero stands for no handler. Both ids are cleared even when the skeleton is gone, so a repeated
  // call finds nothing to remove.
  completeHandler_ = 0;
  eventHandler_ = 0;
}

void RChapter15MainPlay::PlaySkeleton(const std::string& name) {
  // An animation cut off before its end leaves its handlers: they go first, so one end is one step.
  StopListening();
  auto* s = skeleton.get();
  auto* state = s != nullptr ? s->state() : nullptr;
  if (state == nullptr || state->SetAnimation(0, name, false) == nullptr) {
    // The step is not played; the guide goes on so the chapter can still be finished.
    OrvoFramework::Log::Error("[rubbish] chapter 15: the composting scene cannot play " + name);
    // This does not run through the remaining steps at once: Advance only shows the next button,
    // and the guide waits for its tap. For the empty scene Advance does nothing, and step1 still
    // waits for the narration.
    Advance(name);
    return;
  }
  Log("plays " + name);
  engine::Ref<RChapter15MainPlay> self(this);
  completeHandler_ = state->Complete.Add([self](engine::anim::TrackEntry& entry) {
    // The callback holds a reference rather than a bare this and tests it, in case the component
    // is gone when the state calls.
    if (self) self->OnSkeletonAnimationComplete(entry);
  });
  eventHandler_ = state->Event.Add([self](engine::anim::TrackEntry& entry, const engine::anim::SkeletonEvent& event) {
    if (self) self->HandleSkeletonEvent(entry, event);
  });
}

void RChapter15MainPlay::OnSkeletonAnimationComplete(engine::anim::TrackEntry& entry) {
  // Both handlers come off before the guide moves on, so the finished animation cannot advance it
  // a second time.
  StopListening();
  Advance(entry.animationName());
}

void RChapter15MainPlay::Advance(const std::string& finished) {
  // The empty scene may end while the narration is still speaking. If that end counted, step1
  // would open early, and the NextStep from StartGame would then jump on to step2.
  if (finished == "empty") return;
  NextStep();
}

void RChapter15MainPlay::HandleSkeletonEvent(engine::anim::TrackEntry&, const engine::anim::SkeletonEvent& event) {
  bool single = true;
  const char* clip = EventClip(event.name, &single);
  if (clip == nullptr) {
    OrvoFramework::Log::Warning("[rubbish] chapter 15: no sound for the event " + event.name);
    return;
  }
  Log("event " + event.name);
  StartRoutine(PlayVoice(clip, single, false));
}

// The name is taken by value because the routine outlives the call: a reference to the caller's
// temporary string would dangle after the first co_await. When no clip arrives, nothing is played.
// isWait only makes the routine last as long as the clip, which matters to a caller that awaits
// it.
engine::Routine RChapter15MainPlay::PlayVoice(std::string voiceName, bool isSingle, bool isWait) {
  ClipPtr clip;
  co_await LoadClip(std::move(voiceName), &clip);
  if (clip) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) {
      if (isSingle) {
        audio->PlaySingleSound(clip, false, 1.0f);
      } else {
        audio->PlayMultipleSound(clip, false, 1.0f);
      }
    }
  }
  if (isWait) co_await WaitLength(clip);
}

void RChapter15MainPlay::PlayAnim(engine::anim::Animator* animator) {
  if (animator == nullptr) {
    OrvoFramework::Log::Error("[rubbish] chapter 15: a blackboard arrow has no animator");
    return;
  }
  animator->Rebind();
  animator->Play(kArrowState);
}

engine::Routine RChapter15MainPlay::ShowBlackBoard() {
  co_await engine::Seconds(kBeforeBoardSeconds);
  SetActive(blackBoard, true);
  Log("blackboard");
  engine::Routine first = GameUtility::PlayAndWaitAudioClip(C::Chapter15BlackBoard1);
  co_await first;
  const char* clips[] = {C::Chapter15BlackBoard2, C::Chapter15BlackBoard3, C::Chapter15BlackBoard4,
                         C::Chapter15BlackBoard5, C::Chapter15BlackBoard6};
  for (size_t k = 0; k < 5; ++k) {
    // Arrow k goes with clip k + 2, so the first arrow moves with Chapter15BlackBoard2. With only
    // three arrows set, the last two rounds pass null: PlayAnim logs it, and the voice still
    // plays.
    PlayAnim(k < RedArrowAnim.size() ? RedArrowAnim[k].get() : nullptr);
    engine::Routine voice = GameUtility::PlayAndWaitAudioClip(clips[k]);
    co_await voice;
  }
  co_await engine::Seconds(kBeforeSuccessSeconds);
  SetActive(succImg, true);
  co_await engine::Seconds(kBeforeCompleteSeconds);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter15CompleteEvent::Create(true));
}

// ---- the page ----

RChapter15MainUI::RChapter15MainUI() : RChapterPageOf({15, "rChapter15", {C::Chapter15KCB}, kStopSingleSound}) {}

RChapter15MainPlay* RChapter15MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter15MainPlay>() : nullptr;
}

void RChapter15MainUI::StartPlay() {
  if (auto* p = play()) p->GameStart();
}

// The mask stays up: the guide's buttons lie above it.
engine::Routine RChapter15MainUI::StartGame() {
  engine::Routine narration = PlayNarration();
  co_await narration;
  if (auto* p = play()) p->NextStep();
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter15MainPlay, "RChapter15MainPlay") {
  t.Base<engine::Behaviour>();
  t.Field("skeleton", &R::RChapter15MainPlay::skeleton);
  t.Field("guideClickRubbishBtn", &R::RChapter15MainPlay::guideClickRubbishBtn);
  t.Field("pingziBtn", &R::RChapter15MainPlay::pingziBtn);
  t.Field("famenBtn", &R::RChapter15MainPlay::famenBtn);
  t.Field("tongBtn", &R::RChapter15MainPlay::tongBtn);
  t.Field("blackBoard", &R::RChapter15MainPlay::blackBoard);
  // The order of the list is the order in which the arrows move; entries past the fifth are not
  // played.
  t.Field("RedArrowAnim", &R::RChapter15MainPlay::RedArrowAnim);
  t.Field("succImg", &R::RChapter15MainPlay::succImg);
}
ENGINE_REGISTER_TYPE(R::RChapter15MainUI, "RChapter15MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter15UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
