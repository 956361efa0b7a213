/*
 * Runs a two-level sorting game as routines that pass control along. The page's narration steps
 * through level 1, opens level 2 at stage 0 and then lowers the mask that keeps taps out. A tap is
 * judged against the play's curStage; a right piece flies to its bin, the bin counts it, and a
 * full bin reports back to the play, which opens stage 1 or ends the chapter with an event. The
 * current stage, the bins' counts and the list of full bins are the shared state. References are
 * tested again after waits, since objects may be gone by then.
 */
#include "subgames/rubbish/chapter14/RChapter14MainUI.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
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

namespace {
void Log(const std::string& text) { OrvoFramework::Log::Info("[rubbish] chapter 14 " + text); }
}  // namespace

// ---- a bin ----

void RChapter14ResponseItem::Succ(int pieceType) {
  if (pieceType != type) return;
  curCount += 1;
  Log("bin " + std::to_string(type) + " has " + std::to_string(curCount) + " of " + std::to_string(totalCount));
  // Equality makes the report come once: the count climbs by one, so with totalCount 3 it fires on
  // the third piece and not on a fourth. A totalCount of 0 is never matched, because the first
  // check already sees 1.
  if (curCount == totalCount) {
    if (auto* p = play.get()) p->Complete(type);
  }
}

// ---- a piece ----

const char* RChapter14ClickItem::VoiceOf(int id) {
  // Ids do not follow the numbers in the clip names: id 0 gives Chapter14Item2 and id 7 gives
  // Chapter14Item3. The same id also picks the flight animation and, for 3 and 5, the explanation
  // on every tap, so renumbering a piece touches all three places.
  switch (id) {
    case 0: return C::Chapter14Item2;
    case 1: return C::Chapter14Item1;
    case 2: return C::Chapter14Item4;
    case 3: return C::Chapter14GutouVoice;
    case 4: return C::Chapter14Item5;
    case 5: return C::Chapter14ShenghaoVoice;
    case 6: return C::Chapter14Item6;
    case 7: return C::Chapter14Item3;
    case 8: return C::Chapter14Item7;
    default: return "";
  }
}

void RChapter14ClickItem::Awake() {
  auto* child = transform().Find("Rubbish");
  rubbishBtn = engine::Ref<engine::ui::Button>(child != nullptr ? child->sceneObject()->GetComponent<engine::ui::Button>() : nullptr);
  if (!rubbishBtn) OrvoFramework::Log::Error("[rubbish] chapter 14: piece " + std::to_string(id) + " has no button");
  BindClicks<RChapter14ClickItem>(this, {{rubbishBtn.get(), &RChapter14ClickItem::HandlerClickRubbish}}, true);
}

void RChapter14ClickItem::OnDestroy() {
  BindClicks<RChapter14ClickItem>(this, {{rubbishBtn.get(), &RChapter14ClickItem::HandlerClickRubbish}}, false);
  engine::Behaviour::OnDestroy();
}

void RChapter14ClickItem::HandlerClickRubbish() {
  // A piece already taken ignores further taps, so it is not counted twice. A wrong tap leaves
  // isComplete false: a piece of type 1 tapped in stage 0 is refused then and can still be taken
  // in stage 1.
  if (isComplete) return;
  auto* p = play.get();
  const bool isCorrect = p != nullptr && p->curStage == type;
  if (isCorrect) isComplete = true;
  Log("piece " + std::to_string(id) + (isCorrect ? " right" : " wrong"));
  StartRoutine(PlayVoice(isCorrect));
}

engine::Routine RChapter14ClickItem::PlayVoice(bool isCorrect) {
  engine::Ref<RChapter14MainPlay> p = play;
  // The mask goes up before the first wait and comes down when the error clip has ended or the
  // piece has landed, so pieces are handled one at a time.
  if (p) p->SetPageMask(true);
  if (!isCorrect) {
    engine::Routine kind = GameUtility::PlayAndWaitAudioClip(type == 1 ? C::Chapter14Error1Voice : C::Chapter14Error0Voice);
    co_await kind;
    if (p) p->SetPageMask(false);
    co_return;
  }
  // The count is read before Succ raises it, so 0 means that nothing has landed in this stage yet.
  // The third piece of a stage sees 2 and skips the explanation, unless its id is 3 or 5.
  RChapter14ResponseItem* stageBin = p ? p->StageBin() : nullptr;
  const bool firstOfStage = stageBin != nullptr && stageBin->curCount == 0;
  if (firstOfStage || id == 3 || id == 5) {
    if (const std::string voice = GetVoiceByID(); !voice.empty()) {
      engine::Routine explain = GameUtility::PlayAndWaitAudioClip(voice);
      co_await explain;
    }
  }
  engine::Routine suction = LoadAndPlaySingle(C::Chapter14CorrectVoice);
  co_await suction;
  transform().SetAsLastSibling();
  if (p) {
    p->PlayRubbishSkeleton(type, "xi");
    p->PlayRubbishFlyAnim(id);
  }
  // A fixed wait stands for the end of the flight; nothing here listens to the animator. A flight
  // animation longer than kFlySeconds would have its piece hidden and counted before it arrives.
  co_await engine::Seconds(kFlySeconds);
  // Only the child with the button is hidden. The routine runs on the piece itself, which still
  // has to report to the bin and lower the mask.
  if (auto* button = rubbishBtn.get()) button->sceneObject()->SetActive(false);
  if (auto* bin = responseItem.get()) bin->Succ(type);
  if (p) p->SetPageMask(false);
}

// ---- the play ----

void RChapter14MainPlay::SetPageMask(bool active) {
  if (auto* page = mainUI.get()) page->SetMask(active);
}

RChapter14ResponseItem* RChapter14MainPlay::StageBin() const { return (curStage == 0 ? chuyuResponse : qitaResponse).get(); }

void RChapter14MainPlay::OnDestroy() {
  // The order must match the index used in PlayRubbishSkeleton: 0 for level2Skeleton1, 1 for
  // level2Skeleton2. Swapped, each state would be asked to remove the other bin's handler.
  const engine::Ref<engine::anim::SkeletonGraphic>* skeletons[2] = {&level2Skeleton1, &level2Skeleton2};
  for (int i = 0; i < 2; ++i) {
    auto* skeleton = skeletons[i]->get();
    auto* state = skeleton != nullptr ? skeleton->state() : nullptr;
    if (state != nullptr && handlers_[i] != 0) state->Complete.Remove(handlers_[i]);
    handlers_[i] = 0;
  }
  RTwoLevelPlay::OnDestroy();
}

void RChapter14MainPlay::GameStart() {
  completeLv.clear();
  StartLevel(1);
  StartLevel1Turn(0);
}

void RChapter14MainPlay::StartLeve12Turn(int index) {
  ShowLevel2Stage(index);
  curStage = index;
  Log("stage " + std::to_string(index));
  PlayRubbishSkeleton(index, "in");
  // Stage 1 masks the page for its opening clip, and StartQiTaRubbish lowers the mask again. Stage
  // 0 needs no such step, because StartGame is still narrating and lowers the mask itself.
  if (index == 1) {
    SetPageMask(true);
    StartRoutine(StartQiTaRubbish());
  }
}

void RChapter14MainPlay::PlayRubbishSkeleton(int type, const std::string& animName) {
  const int which = type != 0 ? 1 : 0;
  auto* skeleton = (which == 1 ? level2Skeleton2 : level2Skeleton1).get();
  auto* state = skeleton != nullptr ? skeleton->state() : nullptr;
  if (state == nullptr) {
    OrvoFramework::Log::Error("[rubbish] chapter 14: the bin of kind " + std::to_string(which) + " has no skeleton");
    return;
  }
  state->SetAnimation(0, animName, false);
  // One handler per bin does what every added one would: it sets the idle loop again.
  if (handlers_[which] == 0) {
    engine::Ref<RChapter14MainPlay> self(this);
    handlers_[which] = state->Complete.Add([self, skeleton](engine::anim::TrackEntry& entry) {
      if (self) self->OnSkeletonAnimationComplete(skeleton, entry.animationName());
    });
  }
}

void RChapter14MainPlay::OnSkeletonAnimationComplete(engine::anim::SkeletonGraphic* skeleton, const std::string& finished) {
  // The handler stays on the state and hears the end of every animation there. Without this test
  // the end of idle would set idle again.
  if (finished != "in" && finished != "xi") return;
  if (auto* state = skeleton->state()) state->SetAnimation(0, "idle", true);
}

void RChapter14MainPlay::PlayRubbishFlyAnim(int id) {
  auto* a = animator.get();
  if (a == nullptr) {
    OrvoFramework::Log::Error("[rubbish] chapter 14: no fly-in animator");
    return;
  }
  // Rebind returns the animator to its starting state, so nothing left by the previous flight
  // carries into this one. State names count from 1: id 3 plays Level2_4.
  a->Rebind();
  a->Play("Level2_" + std::to_string(id + 1));
}

void RChapter14MainPlay::Complete(int type) {
  completeLv.push_back(type);
  Log("bin " + std::to_string(type) + " full");
  // Only the number of full bins decides, not which one it is: the first opens stage 1, the second
  // ends the chapter. GameStart has to clear the list, or leftover entries would send the first
  // full bin straight to the ending.
  StartRoutine(completeLv.size() == 1 ? EndLv2Part1() : EndEff());
}

engine::Routine RChapter14MainPlay::StartQiTaRubbish() {
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(C::Chapter14QitaStart);
  co_await voice;
  SetPageMask(false);
}

engine::Routine RChapter14MainPlay::EndLv2Part1() {
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(C::Chapter14ChuYuEnd);
  co_await voice;
  StartLeve12Turn(1);
}

engine::Routine RChapter14MainPlay::EndEff() {
  engine::Routine full = GameUtility::PlayAndWaitAudioClip(C::Chapter14EndVoice);
  co_await full;
  SetActive(commonReward, true);
  engine::Routine victory = GameUtility::PlayAndWaitAudioClip(C::Chapter14SuccVoice);
  co_await victory;
  co_await engine::Seconds(kBeforeCompleteSeconds);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter14CompleteEvent::Create(true));
}

// ---- the page ----

RChapter14MainUI::RChapter14MainUI() : RChapterPageOf({14, "rChapter14", {}, kCloseNothing}) {}

RChapter14MainPlay* RChapter14MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter14MainPlay>() : nullptr;
}

void RChapter14MainUI::StartPlay() {
  if (auto* p = play()) p->GameStart();
}

// The turns and level 2 are opened between clips, so the pictures keep step with the voice. play()
// is looked up afresh after the waits instead of holding a pointer across them.
engine::Routine RChapter14MainUI::StartGame() {
  for (const char* clip : {C::Chapter14KCB1, C::Chapter14KCB2, C::Chapter14KCB3}) {
    engine::Routine narration = GameUtility::PlayAndWaitAudioClip(clip);
    co_await narration;
  }
  if (auto* p = play()) p->StartLevel1Turn(1);
  for (const char* clip : {C::Chapter14KCB4, C::Chapter14KCB4_1}) {
    engine::Routine narration = GameUtility::PlayAndWaitAudioClip(clip);
    co_await narration;
  }
  co_await engine::Seconds(kBeforeLevel2Seconds);
  if (auto* p = play()) {
    p->StartLevel(2);
    p->StartLeve12Turn(0);
  }
  for (const char* clip : {C::Chapter14KCB5, C::Chapter14KCB6}) {
    engine::Routine narration = GameUtility::PlayAndWaitAudioClip(clip);
    co_await narration;
  }
  // Level 2 is already on show during the last two clips; lowering the mask only after them keeps
  // the child from tapping before the task has been explained.
  SetMaskActive(false);
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter14ResponseItem, "RChapter14ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("totalCount", &R::RChapter14ResponseItem::totalCount);
  // "type" names the component in a template entry, so content sets the kind as "binType".
  t.Field("binType", &R::RChapter14ResponseItem::type);
  t.Field("play", &R::RChapter14ResponseItem::play);
}
ENGINE_REGISTER_TYPE(R::RChapter14ClickItem, "RChapter14ClickItem") {
  t.Base<engine::Behaviour>();
  // The kind must equal the binType of the bin in responseItem. PlayVoice hands it to Succ, which
  // ignores a different kind, so a mismatched piece would fly off and never be counted.
  t.Field("kind", &R::RChapter14ClickItem::type);
  t.Field("id", &R::RChapter14ClickItem::id);
  t.Field("responseItem", &R::RChapter14ClickItem::responseItem);
  t.Field("play", &R::RChapter14ClickItem::play);
}
ENGINE_REGISTER_TYPE(R::RChapter14MainPlay, "RChapter14MainPlay") {
  t.Base<R::RTwoLevelPlay>();
  t.Field("mainUI", &R::RChapter14MainPlay::mainUI);
  t.Field("commonReward", &R::RChapter14MainPlay::commonReward);
  t.Field("animator", &R::RChapter14MainPlay::animator);
  // level2Skeleton1 belongs to kind 0 and level2Skeleton2 to kind 1, in line with chuyuResponse
  // and qitaResponse.
  t.Field("level2Skeleton1", &R::RChapter14MainPlay::level2Skeleton1);
  t.Field("level2Skeleton2", &R::RChapter14MainPlay::level2Skeleton2);
  t.Field("chuyuResponse", &R::RChapter14MainPlay::chuyuResponse);
  t.Field("qitaResponse", &R::RChapter14MainPlay::qitaResponse);
}
ENGINE_REGISTER_TYPE(R::RChapter14MainUI, "RChapter14MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter14UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
