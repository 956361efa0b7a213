/*
 * Runs a train ride as a chain of junctions. The play shows one level at a time and hands its
 * answer and picture to the shared controls, which compare a press with that answer. A matching
 * press loads two clips, starts the level's animation and gives it a callback; the callback stops
 * the clips and asks the play for the next level. mCurLevel is the shared position that both the
 * level lookup and the picture lookup read. GameStart has to come first, since it resets that
 * position and sets up the first level.
 */
#include "subgames/train/chapter11/Chapter11.h"

#include <random>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdLevels.h"
#include "subgames/train/shell/TdPicture.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

// ---- the page ----

Chapter11LevelPlay* Chapter11MainUI::Play() const { return MainPlayAs<Chapter11LevelPlay>(); }

// The first junction is set up under the mask.
void Chapter11MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

// The two clips are awaited in turn, so the second starts after the first is over. The flag
// animation then has kBeforeUnmask, 2 seconds, before the mask is lifted.
engine::Routine Chapter11MainUI::StartGame() {
  engine::Routine departure = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter11KCB);
  co_await departure;
  engine::Routine look = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter11Kankannabian);
  co_await look;
  if (auto* play = Play()) play->PlayGuideAnim();
  co_await engine::Seconds(kBeforeUnmask);
  SetMaskActive(false);
}

// No running sound outlives the chapter.
void Chapter11MainUI::OnChapterClosed() {
  // The running clip loops and is otherwise stopped by the callback at the end of a junction,
  // which may not come if the page closes first.
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopAllMultipleSound();
}

// ---- a junction ----

void Chapter11Level::Awake() {
  if (auto* skeleton = skeletonGraphic.get()) skeleton->sceneObject()->SetActive(false);
}

// Keeps the callback in cb for OnAnimationComplete; there is room for one, the last given. The
// state name is built from levelID, so levelID 3 plays "Level3_in" and the animator needs a state
// of exactly that name.
void Chapter11Level::PlayAnim(std::function<void()> callback) {
  cb = std::move(callback);
  StartRoutine(PlayAnimationAndWait("Level" + std::to_string(levelID) + "_in"));
}

// Shows the skeleton for 1 second, follows the animation to its end, waits 5 more seconds and then
// reports completion. Without an animator the middle step falls away and the callback comes after
// about 6 seconds.
engine::Routine Chapter11Level::PlayAnimationAndWait(std::string animationName) {
  auto showSkeleton = [this](bool active) {
    if (auto* skeleton = skeletonGraphic.get()) skeleton->sceneObject()->SetActive(active);
  };
  showSkeleton(true);
  co_await engine::Seconds(kSkeletonSeconds);
  showSkeleton(false);
  auto* a = animator.get();
  if (a == nullptr) {
    // Without its animation the train still moves on after the wait.
    OrvoFramework::Log::Error("chapter 11: junction " + std::to_string(levelID) + " has no animator for " + animationName);
  } else {
    a->Play(animationName);
    auto state = a->GetCurrentAnimatorStateInfo(0);
    // The wait ends when normalizedTime reaches 1, or when the animator is in some other state,
    // whose time would say nothing about this animation.
    while (state.IsName(animationName) && state.normalizedTime < 1.0f) {
      co_await engine::NextFrame();
      // The animator can be destroyed between frames, so it is resolved again after each one
      // before its state is read.
      if ((a = animator.get()) == nullptr) break;
      state = a->GetCurrentAnimatorStateInfo(0);
    }
  }
  co_await engine::Seconds(kAfterAnimation);
  OnAnimationComplete();
}

void Chapter11Level::OnAnimationComplete() {
  // Calling an empty std::function throws, hence the test.
  if (cb) cb();
}

// ---- the controls ----

void Chapter11OperationCtrl::Awake() {
  succVoices = {TdConstants::Chapter11SuccVoice1, TdConstants::Chapter11SuccVoice2, TdConstants::Chapter11SuccVoice3};
  // The flag animator sits on the same scene object as the display image; PlayAnim uses it from
  // here on.
  if (auto* image = CorrectImg.get()) anim = engine::Ref<engine::anim::Animator>(image->sceneObject()->GetComponent<engine::anim::Animator>());
  engine::Ref<Chapter11OperationCtrl> self(this);
  // Each listener keeps its own copy of the reference and tests it at the press, so a press after
  // the controls are gone does nothing. bind itself holds self by reference, which is enough
  // because it is used only inside Awake.
  auto bind = [&self](const engine::Ref<engine::ui::Button>& button, void (Chapter11OperationCtrl::*press)()) {
    if (auto* b = button.get()) {
      b->onClick.AddListener([self, press] {
        if (auto* ctrl = self.get()) (ctrl->*press)();
      });
    }
  };
  bind(ChooseLeftBtn, &Chapter11OperationCtrl::OnClickLeftBtn);
  bind(ChooseRightBtn, &Chapter11OperationCtrl::OnClickRightBtn);
  bind(VoiceBtn, &Chapter11OperationCtrl::OnClickVoiceBtn);
}

// The new answer counts at once, while the picture follows when its load has finished.
void Chapter11OperationCtrl::SetCurLevelParams(EChapter11AnswerType answer, const std::string& url) {
  correctAnswer = answer;
  // Until the picture comes, and when it does not, the display shows no way at all rather than the
  // previous junction's.
  if (auto* image = CorrectImg.get()) image->SetEnabled(false);
  // The load may finish after this call has returned, so the callback keeps a copy of the image
  // reference and resolves it again instead of using the pointer above.
  LoadPicture(url, CorrectImg, "chapter 11", [image = CorrectImg](bool loaded) {
    if (auto* i = image.get()) i->SetEnabled(loaded);
  });
}

void Chapter11OperationCtrl::PlayAnim() {
  auto* a = anim.get();
  if (a == nullptr) {
    OrvoFramework::Log::Error("chapter 11: the display has no animator");
    return;
  }
  // Rebind resets the animator first, so a repeated call shows the flag from its start.
  a->Rebind();
  a->Play("FlagAnim");
}

std::string Chapter11OperationCtrl::GetRandomSuccVoice() const {
  if (succVoices.empty()) return "";
  std::mt19937 generator = engine::Random::MakeGenerator();
  // Both ends of the distribution are included: three voices give 0 to 2. The empty test above has
  // to come first, because size() - 1 on an empty list wraps round to a huge number.
  std::uniform_int_distribution<size_t> pick(0, succVoices.size() - 1);
  return succVoices[pick(generator)];
}

// A match leads on to the next junction through PlayCorrectEff. A miss changes neither
// correctAnswer nor the level, so the child can press again.
void Chapter11OperationCtrl::Choose(EChapter11AnswerType way) {
  if (correctAnswer == way) {
    StartRoutine(PlayCorrectEff(TdConstants::SuccSound));
  } else {
    StartRoutine(PlayErrorEff(TdConstants::Chapter11BuShizhebian));
  }
}

void Chapter11OperationCtrl::OnClickLeftBtn() { Choose(EChapter11AnswerType::Left); }
void Chapter11OperationCtrl::OnClickRightBtn() { Choose(EChapter11AnswerType::Right); }
void Chapter11OperationCtrl::OnClickVoiceBtn() { StartRoutine(SoundCtrl(TdConstants::Chapter11TrainVoice, true)); }

engine::Routine Chapter11OperationCtrl::SoundCtrl(std::string audioName, bool isWait) {
  // Just one branch of the conditional runs, so audioName is moved once.
  engine::Routine sound = isWait ? GameUtility::PlayAndWaitAudioClip(std::move(audioName))
                                 : GameUtility::PlaySingleSoundAudioClip(std::move(audioName));
  co_await sound;
}

// Error sound, spoken hint and flag follow one another, so the voice is not covered and the flag
// draws the eye back to the display last.
engine::Routine Chapter11OperationCtrl::PlayErrorEff(std::string audioName) {
  engine::Routine error = SoundCtrl(TdConstants::ErrorSound, true);
  co_await error;
  engine::Routine voice = SoundCtrl(std::move(audioName), true);
  co_await voice;
  PlayAnim();
}

engine::Routine Chapter11OperationCtrl::PlayCorrectEff(std::string audioName) {
  engine::Routine success = SoundCtrl(std::move(audioName), false);
  co_await success;
  engine::Ref<Chapter11Level> level;
  // The level is picked before the clips load and held as a reference, since it may be gone by the
  // time both loads are over.
  if (auto* p = play.get()) level = engine::Ref<Chapter11Level>(p->GetCurLevel());
  GameUtility::AudioClipPtr running;
  GameUtility::AudioClipPtr praise;
  // The load callbacks write into locals of this routine by reference. That works because the
  // coroutine's frame stays alive while it awaits the load.
  engine::Routine loadRunning = GameUtility::GetAudioClipByResources(
      TdConstants::Chapter11TrainGo, [&running](GameUtility::AudioClipPtr clip) { running = std::move(clip); });
  co_await loadRunning;
  engine::Routine loadPraise = GameUtility::GetAudioClipByResources(
      GetRandomSuccVoice(), [&praise](GameUtility::AudioClipPtr clip) { praise = std::move(clip); });
  co_await loadPraise;
  auto* l = level.get();
  // No sound has started yet at this point. The looping clip is stopped by the level's callback,
  // so without a level nothing would end it.
  if (l == nullptr) co_return;
  engine::Ref<Chapter11LevelPlay> levels = play;
  // This routine is over long before the callback runs, so the clips and the play are captured by
  // value.
  l->PlayAnim([running, praise, levels] {
    if (auto* audio = OrvoFramework::GameMain::Audio()) {
      audio->StopMultipleSound(running);
      audio->StopMultipleSound(praise);
    }
    if (auto* p = levels.get()) p->CheckNextLevel();
  });
  if (auto* audio = OrvoFramework::GameMain::Audio()) {
    audio->PlayMultipleSound(running, true, 1.0f);
    audio->PlayMultipleSound(praise, false, 1.0f);
  }
}

// ---- the play ----

void Chapter11LevelPlay::GameStart() {
  // -1 stands for the place before the first level, so the increment in CheckNextLevel lands on 0.
  mCurLevel = -1;
  completed_ = false;
  CheckNextLevel();
}

// Steps to the next level or, past the last, publishes completion. With five levels, position 3
// becomes 4 and shows the last one; the next call finds 4 + 1 >= 5 and completes, leaving
// mCurLevel at 4. An empty list completes on the first call.
void Chapter11LevelPlay::CheckNextLevel() {
  if (mCurLevel + 1 >= static_cast<int>(levels.size())) {
    // Keeps the event to one for each GameStart, however often this is called after the last
    // level.
    if (completed_) return;
    completed_ = true;
    if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter11CompleteEvent::Create(true));
    return;
  }
  ++mCurLevel;
  ShowOnlyLevel(levels, mCurLevel);
  auto* level = GetCurLevel();
  if (auto* ctrl = operationCtrl.get(); ctrl != nullptr && level != nullptr)
    ctrl->SetCurLevelParams(level->answerType, GetCorrectUrlByIndex());
}

Chapter11Level* Chapter11LevelPlay::GetCurLevel() const {
  if (mCurLevel < 0 || mCurLevel >= static_cast<int>(levels.size())) return nullptr;
  return levels[static_cast<size_t>(mCurLevel)].get();
}

std::string Chapter11LevelPlay::GetCorrectUrlByIndex() const {
  static constexpr const char* kDisplayPictures[kDisplays] = {TdConstants::Chapter11Display1, TdConstants::Chapter11Display2,
                                                              TdConstants::Chapter11Display3, TdConstants::Chapter11Display4,
                                                              TdConstants::Chapter11Display5};
  // The picture table has its own length, so the bound is kDisplays and not levels.size(): a sixth
  // level, at index 5, has no entry.
  if (mCurLevel < 0 || mCurLevel >= kDisplays) return "";
  return kDisplayPictures[mCurLevel];
}

void Chapter11LevelPlay::PlayGuideAnim() {
  if (auto* ctrl = operationCtrl.get()) ctrl->PlayAnim();
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter11MainUI, "Chapter11MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter11Template, OrvoFramework::UIType::RootUILayer);
}
// cb has no entry because PlayAnim sets it at run time.
ENGINE_REGISTER_TYPE(T::Chapter11Level, "Chapter11Level") {
  using L = T::Chapter11Level;
  t.Base<engine::Behaviour>();
  t.Field("play", &L::play);
  t.Field("answerType", &L::answerType);
  t.Field("animator", &L::animator);
  t.Field("levelID", &L::levelID);
  t.Field("skeletonGraphic", &L::skeletonGraphic);
}
// correctAnswer, succVoices and anim are left out: Awake and SetCurLevelParams fill them.
ENGINE_REGISTER_TYPE(T::Chapter11OperationCtrl, "Chapter11OperationCtrl") {
  using O = T::Chapter11OperationCtrl;
  t.Base<engine::Behaviour>();
  t.Field("ChooseLeftBtn", &O::ChooseLeftBtn);
  t.Field("ChooseRightBtn", &O::ChooseRightBtn);
  t.Field("VoiceBtn", &O::VoiceBtn);
  t.Field("CorrectImg", &O::CorrectImg);
  t.Field("play", &O::play);
}
ENGINE_REGISTER_TYPE(T::Chapter11LevelPlay, "Chapter11LevelPlay") {
  using P = T::Chapter11LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("levels", &P::levels);
  t.Field("operationCtrl", &P::operationCtrl);
}
