/*
 * Runs chapter 2 as rounds of question, taps and reward. A tap is judged against the kind that
 * curLevel and quesstionIndex ask for; a right one raises the mask, lights the shape and plays the
 * star, and the star's end leads to CheckCompleteState. That either reopens the picture for more
 * taps or lets NextStep go on to the second question, the next picture or the chapter end.
 * GameStart has to run before the first question, because it fills the voice table and shows the
 * first picture.
 */
#include "subgames/shapes/chapter2/GChapter2Play.h"

#include "engine/anim/SkeletonComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/sound/SoundComponent.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/shapes/chapter2/GChapter2MainUI.h"
#include "subgames/shapes/play/ChapterEnd.h"
#include "subgames/shapes/play/HintTimer.h"
#include "subgames/shapes/play/SceneObjects.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

using OrvoFramework::GameUtility;
using C = GraphConstants;
using K = EGraphChapter2Type;

// Any question index other than 0 counts as the second question: stage 1 with question 1 gives
// TiXing.
EGraphChapter2Type AskedKindOf(int stage, int question) {
  switch (stage) {
    case 0:
      return question == 0 ? K::YuanXing : K::ZhengFangXing;
    case 1:
      return question == 0 ? K::ChangFangXing : K::TiXing;
    case 2:
      return question == 0 ? K::SanJiaoXing : K::PingXingSibian;
    default:
      return K::YuanXing;
  }
}

// ---- one shape ----

void GChapter2ResponseItem::Awake() {
  FindLooks(transform());
  ListenToButton(this, true);
}

void GChapter2ResponseItem::OnDestroy() { ListenToButton(this, false); }

void GChapter2ResponseItem::OnClickItem() {
  // Chapter 2 taps sound like chapter 1's.
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::GChapter1ClickVoice));
  // A shape already found still gives the tap sound but stops here, so it is neither rewarded
  // twice nor answered with the error sound.
  if (isSelected) return;
  auto* p = play.get();
  if (p == nullptr) return;
  if (graphType != p->GetCorrectType()) {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::ErrorVoice));
    return;
  }
  // Set before the routine starts, so a second tap is turned away at once and the shape already
  // counts as found when the star ends.
  isSelected = true;
  StartRoutine(Correct());
}

engine::Routine GChapter2ResponseItem::Correct() {
  engine::Ref<GChapter2Play> owner = play;
  // The mask stays up through the star. CheckCompleteState lowers it if shapes are left; otherwise
  // it stays until the next question has been spoken.
  if (auto* p = owner.get()) p->SetMask(true);
  // Keeps the question from being repeated in the middle of the reward.
  kit::TimeToolkit::ClearAllTimer();
  GameUtility::AudioClipPtr clip;
  engine::Routine load = GameUtility::GetAudioClipByResources(
      C::GChapter2CorrectVoice, [&clip](GameUtility::AudioClipPtr c) { clip = std::move(c); });
  // The callback writes into this coroutine's own clip, which stays alive because the load is
  // awaited. Waiting here also lets the light, the sound and the star begin together.
  co_await load;
  SetHighLight();
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
  const engine::Vec3 at = transform().position();
  if (auto* p = owner.get()) p->PlayStar(at.x, at.y, at.z);
  // The round moves on when the star ends, not when this wait does.
  co_await engine::Seconds(GameUtility::GetAudioClipLength(clip));
}

// ---- one picture ----

bool GChapter2Stage::isCompeteTargetType(EGraphChapter2Type type) const {
  // Null entries are skipped, so an empty reference cannot hold a question open. With three shapes
  // of the kind and two of them selected, the third makes this false.
  for (const auto& ref : items) {
    const auto* item = ref.get();
    if (item != nullptr && item->graphType == type && !item->isSelected) return false;
  }
  return true;
}

void GChapter2Stage::ShowAllHighLight() {
  for (const auto& ref : items) {
    auto* item = ref.get();
    // Shapes found by tapping were lit in Correct, so the rest are lit here.
    if (item == nullptr || item->isSelected) continue;
    item->SetShowHighLight();
  }
}

// ---- the play ----

void GChapter2Play::GameStart() {
  if (!mainUI) {
    if (auto* page = sceneObject()->GetComponentInParent<GChapter2MainUI>())
      mainUI = engine::Ref<GChapter2MainUI>(page);
  }
  // Keyed by curLevel, then indexed by quesstionIndex. The order must match AskedKindOf, or the
  // voice would ask for one kind while taps are judged by another.
  voiceDic = {{0, {C::GChapter2Q1, C::GChapter2Q2}},
              {1, {C::GChapter2Q3, C::GChapter2Q4}},
              {2, {C::GChapter2Q5, C::GChapter2Q6}}};
  // Shows the first picture without asking anything; the first question comes from
  // GChapter2MainUI::StartGame after the opening clip.
  curLevel = 0;
  OpenLevel();
}

void GChapter2Play::OpenLevel() {
  for (size_t i = 0; i < levels.size(); ++i) {
    if (auto* stage = levels[i].get()) stage->sceneObject()->SetActive(static_cast<int>(i) == curLevel);
  }
}

GChapter2Stage* GChapter2Play::CurrentStage() const {
  // NextStep leaves curLevel one past the last picture at the end of the chapter, so the index has
  // to be tested.
  if (curLevel < 0 || curLevel >= static_cast<int>(levels.size())) return nullptr;
  return levels[static_cast<size_t>(curLevel)].get();
}

EGraphChapter2Type GChapter2Play::GetCorrectType() const { return AskedKindOf(curLevel, quesstionIndex); }

engine::Routine GChapter2Play::PlayQuesstionVoice() {
  // This is also the routine the hint timer runs, so a repeat blocks taps while the voice speaks
  // and then starts the next wait of kRepeatSeconds.
  SetMask(true);
  std::string clip;
  // A stage or question without an entry leaves the clip name empty instead of reading out of
  // range.
  if (auto it = voiceDic.find(curLevel);
      it != voiceDic.end() && quesstionIndex >= 0 && quesstionIndex < static_cast<int>(it->second.size())) {
    clip = it->second[static_cast<size_t>(quesstionIndex)];
  }
  engine::Routine question = GameUtility::PlayAndWaitAudioClip(clip);
  co_await question;
  SetMask(false);
  RefreshTimer();
}

void GChapter2Play::SetQuesstion(int index) {
  quesstionIndex = index;
  StartRoutine(PlayQuesstionVoice());
}

void GChapter2Play::RefreshTimer() {
  HintTimer::Restart(kRepeatSeconds, this, &GChapter2Play::PlayQuesstionVoice, this);
}

void GChapter2Play::StopTimer() { kit::TimeToolkit::ClearAllTimer(); }

void GChapter2Play::PlayStar(float x, float y, float z) {
  star_.Play(Star, {x, y, z}, engine::Ref<engine::Object>(this), [this] { CheckCompleteState(); });
}

void GChapter2Play::OnAnimationComplete(engine::anim::TrackEntry& entry) { star_.OnComplete(entry); }

void GChapter2Play::CheckCompleteState() {
  auto* stage = CurrentStage();
  // A missing stage counts as complete, so the play moves on instead of waiting for taps that
  // cannot come.
  if (stage == nullptr || stage->isCompeteTargetType(GetCorrectType())) {
    StartRoutine(NextStep());
    return;
  }
  SetMask(false);
  RefreshTimer();
}

engine::Routine GChapter2Play::NextStep() {
  co_await engine::Seconds(1.0);
  // After the first question the picture stays and just the index changes.
  if (quesstionIndex == 0) {
    quesstionIndex = 1;
    StartRoutine(PlayQuesstionVoice());
    co_return;
  }
  GameUtility::AudioClipPtr clip;
  engine::Routine load = GameUtility::GetAudioClipByResources(
      C::GChapter2ShowAllColorVoice, [&clip](GameUtility::AudioClipPtr c) { clip = std::move(c); });
  co_await load;
  if (auto* stage = CurrentStage()) stage->ShowAllHighLight();
  SetActive(NodeEff, true);
  // Raised after ShowAllHighLight, which still needs the finished picture. With three levels,
  // finishing index 2 makes this 3, which fails the test below and leads to GameOver.
  ++curLevel;
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(clip, false, 1.0f);
  co_await engine::Seconds(GameUtility::GetAudioClipLength(clip));
  SetActive(NodeEff, false);
  co_await engine::Seconds(1.5);
  if (curLevel < static_cast<int>(levels.size())) {
    OpenLevel();
    // Has to be reset before the voice starts, because PlayQuesstionVoice picks its clip by this
    // index.
    quesstionIndex = 0;
    StartRoutine(PlayQuesstionVoice());
  } else {
    StartRoutine(GameOver());
  }
}

engine::Routine GChapter2Play::GameOver() {
  SetMask(true);
  engine::Routine end = ChapterEnd::Play<GChapter2CompleteEvent>(
      ChapterEnd::Objects({succImg, yellowStar}), C::GChapter2EndVoice, ChapterEnd::Objects({stage2Img}));
  co_await end;
}

void GChapter2Play::SetMask(bool active) {
  if (auto* page = mainUI.get()) page->SetMaskActive(active);
}

}  // namespace orvo::shapes

namespace S = orvo::shapes;

ENGINE_REGISTER_TYPE(S::GChapter2ResponseItem, "GChapter2ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("graphType", &S::GChapter2ResponseItem::graphType);
  t.Field("play", &S::GChapter2ResponseItem::play);
}

ENGINE_REGISTER_TYPE(S::GChapter2Stage, "GChapter2Stage") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("items", &S::GChapter2Stage::items);
}

// voiceDic and quesstionIndex are not registered: they are set while the chapter runs.
ENGINE_REGISTER_TYPE(S::GChapter2Play, "GChapter2Play") {
  using P = S::GChapter2Play;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("mainUI", &P::mainUI);
  t.Field("levels", &P::levels);
  // GameStart sets this back to 0, so a value stored here does not choose the first picture.
  t.Field("curLevel", &P::curLevel);
  t.Field("Star", &P::Star);
  t.Field("NodeEff", &P::NodeEff);
  t.Field("yellowStar", &P::yellowStar);
  t.Field("succImg", &P::succImg);
  t.Field("stage2Img", &P::stage2Img);
}
