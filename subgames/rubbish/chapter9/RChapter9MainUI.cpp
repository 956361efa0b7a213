/*
 * Runs a sorting chapter in which dragged pieces are counted by their bins and the second full bin
 * leads to the end. The page starts the play, speaks its narration under the mask and then opens
 * the sorting. A correct drop goes from the piece to its bin, whose routine lights a star, plays
 * the sounds and tells the play about a full bin or a card to show. The play lists the full bins
 * and publishes the completion event the page listens for. Narration, a bin's first piece and the
 * card share one mask, so the order in which they raise and lower it matters.
 */
#include "subgames/rubbish/chapter9/RChapter9MainUI.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

// ---- a bin ----

const char* RChapter9ResponseItem::GetVoiceByIndex(int index) {
  // Indexes 2 to 4 have no case and end in the default, as do negative ones and those above 12.
  switch (index) {
    case 0: return C::Chapter9Index0;
    case 1: return C::Chapter9Index1;
    case 5: return C::Chapter9Index5;
    case 6: return C::Chapter9Index6;
    case 7: return C::Chapter9Index7;
    case 8: return C::Chapter9Index8;
    case 9: return C::Chapter9Index9;
    case 10: return C::Chapter9Index10;
    case 11: return C::Chapter9Index11;
    case 12: return C::Chapter9Index12;
    default: return "";
  }
}

void RChapter9ResponseItem::Awake() {
  // Set in code, so a different total given before Awake is overwritten.
  totalCounts = 5;
  curCounts = 0;
  InitStar();
}

void RChapter9ResponseItem::InitStar() {
  for (auto& s : star) SetActive(s, false);
}

void RChapter9ResponseItem::Succ(RChapter9RubbishType pieceType, int index) {
  // A full bin takes no more.
  if (curCounts >= totalCounts) return;
  // Counted before the routine starts, so drops made while sounds still load are seen by the check
  // above. With 4 counted, the next piece makes 5 and a sixth is turned away.
  curCounts += 1;
  StartRoutine(PlayEff(pieceType, index));
}

engine::Routine RChapter9ResponseItem::PlayEff(RChapter9RubbishType pieceType, int index) {
  // These values are taken before the first wait. Another drop may raise curCounts while this run
  // is loading or playing, and each run must keep to its own piece.
  const bool first = curCounts == 1;
  const bool filled = curCounts == totalCounts;
  const int lit = curCounts;
  engine::Ref<RChapter9MainPlay> play = mainPlay;
  if (first && play) play->SetPageMask(true);
  ClipPtr ding;
  co_await LoadClip(C::Chapter9StarLight, &ding);
  PlaySingle(ding);
  // The count starts at 1 and the list at 0: the third piece lights star[2]. A bin with fewer
  // stars than pieces lights none for the extra ones.
  if (lit >= 1 && static_cast<size_t>(lit) <= star.size()) SetActive(star[static_cast<size_t>(lit - 1)], true);
  co_await WaitLength(ding);
  if (first) {
    // A piece without a sentence goes on at once.
    if (const std::string sentence = GetVoiceByIndex(index); !sentence.empty()) {
      ClipPtr voice;
      co_await LoadClip(sentence, &voice);
      PlaySingle(voice);
      co_await WaitLength(voice);
    }
    // Lowered even when the piece had no sentence, since the first piece raised the mask in either
    // case.
    if (play) play->SetPageMask(false);
  } else {
    engine::Routine select = LoadAndPlaySingle(C::Chapter9DragSucc);
    co_await select;
  }
  OrvoFramework::Log::Info("[rubbish] chapter 9 bin " + std::to_string(type) + " has " + std::to_string(lit));
  // Only the run whose piece brought the count to totalCounts has this set, so a bin reports
  // itself full once.
  if (filled && play) play->Complete(type);
  // Comes last because the card raises the mask again. Shown earlier, a first piece's own mask
  // step would uncover the page under the open card.
  if (play && (pieceType == RChapter9RubbishType::TiWenJi || pieceType == RChapter9RubbishType::YaoPin))
    play->ShowCard(pieceType);
}

// ---- a piece of rubbish ----

engine::Routine RChapter9DragItem::OnCorrectDrop(RResponseItem& target) {
  // The base class has already called the plain Succ, which does nothing for this bin; this
  // overload carries what PlayEff needs. The bin runs that routine, not the piece, which is hidden
  // on the next line.
  if (auto* bin = dynamic_cast<RChapter9ResponseItem*>(&target)) bin->Succ(RubbishType, index);
  sceneObject()->SetActive(false);
  co_return;
}

engine::Routine RChapter9DragItem::OnWrongDrop() {
  engine::Routine wrong = LoadAndPlaySingle(C::ErrorVoice);
  co_await wrong;
}

// ---- the card ----

void RChapter9Card::OpenCard(RChapter9RubbishType type) {
  // Kept in a field because ShowCard reads it again after its first clip, to choose the sentence.
  curType = type;
  SetActive(card1, type == RChapter9RubbishType::YaoPin);
  SetActive(card2, type == RChapter9RubbishType::TiWenJi);
  StartRoutine(ShowCard());
}

engine::Routine RChapter9Card::ShowCard() {
  engine::Routine pop = OrvoFramework::GameUtility::PlayAndWaitAudioClip(C::Chapter9OpenCard);
  co_await pop;
  engine::Routine voice = OrvoFramework::GameUtility::PlayAndWaitAudioClip(
      curType == RChapter9RubbishType::YaoPin ? C::Chapter9Yaopin : C::Chapter9CardTiwenji);
  co_await voice;
  // The card closes itself through the play, which also lowers the mask.
  if (auto* p = play.get()) p->HideCard();
}

// ---- the play ----

void RChapter9MainPlay::SetPageMask(bool active) {
  if (auto* page = mainUI.get()) page->SetMask(active);
}

void RChapter9MainPlay::GameStart() {
  // Emptied first, because Complete goes by the length of this list.
  completeLv.clear();
  StartLevel(1);
  StartLevel1Turn(0);
}

void RChapter9MainPlay::Complete(int type) {
  completeLv.push_back(type);
  OrvoFramework::Log::Info("[rubbish] chapter 9 bin " + std::to_string(type) + " full");
  // The length after adding decides the step: the first full bin, whichever it is, moves level 2
  // to stage 1, and the second starts the ending.
  if (completeLv.size() == 1) StartLeve12Turn(1);
  if (completeLv.size() == 2) StartRoutine(GameOver());
}

engine::Routine RChapter9MainPlay::GameOver() {
  co_await engine::Seconds(kBeforeCompleteSeconds);
  // The page answers this event by pressing "next", so it stays the last step here.
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter9CompleteEvent::Create(true));
}

void RChapter9MainPlay::ShowCard(RChapter9RubbishType type) {
  if (type == RChapter9RubbishType::Common) return;
  auto* c = card.get();
  // Left before the mask goes up: without a card nothing would call HideCard to lower it again.
  if (c == nullptr) return;
  SetPageMask(true);
  // Made active before OpenCard, which starts a routine on the card.
  c->sceneObject()->SetActive(true);
  c->OpenCard(type);
}

void RChapter9MainPlay::HideCard() {
  if (auto* c = card.get()) c->sceneObject()->SetActive(false);
  SetPageMask(false);
}

// ---- the page ----

RChapter9MainUI::RChapter9MainUI() : RChapterPageOf({9, "rChapter9", {}, kCloseNothing}) {}

// Looked up on each call; none until OnOpen has set mainPlay, or when that node has no such
// component, so callers check it.
RChapter9MainPlay* RChapter9MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter9MainPlay>() : nullptr;
}

void RChapter9MainUI::StartPlay() {
  if (auto* p = play()) p->GameStart();
}

// Replaces the base narration, since this page's spec lists no clips. Four clips play over level 1
// stage 0, which GameStart has shown, three over stage 1 and one over level 2 stage 0. The mask
// raised in OnOpen stays up through all eight.
engine::Routine RChapter9MainUI::StartGame() {
  using OrvoFramework::GameUtility;
  for (const char* clip : {C::Chapter9KCB1, C::Chapter9KCB2, C::Chapter9KCB3, C::Chapter9KCB4}) {
    engine::Routine narration = GameUtility::PlayAndWaitAudioClip(clip);
    co_await narration;
  }
  if (auto* p = play()) p->StartLevel1Turn(1);
  for (const char* clip : {C::Chapter9KCB5, C::Chapter9KCB6, C::Chapter9KCB7}) {
    engine::Routine narration = GameUtility::PlayAndWaitAudioClip(clip);
    co_await narration;
  }
  if (auto* p = play()) {
    p->StartLevel(2);
    p->StartLeve12Turn(0);
  }
  engine::Routine sorting = GameUtility::PlayAndWaitAudioClip(C::Chapter9Level2Start);
  co_await sorting;
  SetMaskActive(false);
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter9ResponseItem, "RChapter9ResponseItem") {
  t.Base<R::RResponseItem>();
  // The order of this list is the order in which the stars light.
  t.Field("star", &R::RChapter9ResponseItem::star);
  t.Field("mainPlay", &R::RChapter9ResponseItem::mainPlay);
  // "type" names the component in a template entry, so content sets this field as "binType".
  t.Field("binType", &R::RChapter9ResponseItem::type);
}
ENGINE_REGISTER_TYPE(R::RChapter9DragItem, "RChapter9DragItem") {
  t.Base<R::RDragItem>();
  t.Field("RubbishType", &R::RChapter9DragItem::RubbishType);
  t.Field("index", &R::RChapter9DragItem::index);
}
ENGINE_REGISTER_TYPE(R::RChapter9Card, "RChapter9Card") {
  t.Base<engine::Behaviour>();
  t.Field("card1", &R::RChapter9Card::card1);
  t.Field("card2", &R::RChapter9Card::card2);
  t.Field("play", &R::RChapter9Card::play);
}
ENGINE_REGISTER_TYPE(R::RChapter9MainPlay, "RChapter9MainPlay") {
  t.Base<R::RTwoLevelPlay>();
  t.Field("mainUI", &R::RChapter9MainPlay::mainUI);
  t.Field("card", &R::RChapter9MainPlay::card);
}
ENGINE_REGISTER_TYPE(R::RChapter9MainUI, "RChapter9MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter9UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
