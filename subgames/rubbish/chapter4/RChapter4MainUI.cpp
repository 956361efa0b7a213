/*
 * Runs what follows a driver landing in his cab: the cab switches to its occupied look, plays the
 * voice of its colour under the page mask, and then marks itself complete. After that it asks the
 * shared play object whether the whole list is done, and that object publishes the chapter's
 * completion event. The links between cab, play and page are fields filled from template content
 * through the registrations at the end, so the code checks them before each use.
 */
#include "subgames/rubbish/chapter4/RChapter4MainUI.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

// ---- a cab ----

const char* RChapter4ResponseItem::VoiceOf(EChapter4Type type) {
  switch (type) {
    case EChapter4Type::Blue: return C::Chapter4BlueVoice;
    case EChapter4Type::Yellow: return C::Chapter4YellowVoice;
    case EChapter4Type::Green: return C::Chapter4GreenVoice;
    default: return C::Chapter4RedVoice;
  }
}

void RChapter4ResponseItem::Awake() { SetHasPeople(false); }

void RChapter4ResponseItem::SetHasPeople(bool isHave) {
  SetActive(hasPeopleState, isHave);
  SetActive(noneState, !isHave);
}

// The mask goes up before the voice routine starts and PlayCompleteEff takes it down when the
// voice has ended, so the page stays masked while the driver speaks.
void RChapter4ResponseItem::Succ() {
  if (auto* p = play.get()) {
    if (auto* page = p->mainUI.get()) page->SetMaskActive(true);
  }
  SetHasPeople(true);
  SetActive(EffNode, true);
  StartRoutine(PlayCompleteEff());
}

engine::Routine RChapter4ResponseItem::PlayCompleteEff() {
  ClipPtr voice;
  co_await LoadClip(GetVoiceByType(), &voice);
  PlaySingle(voice);
  co_await WaitLength(voice);
  if (auto* p = play.get()) {
    if (auto* page = p->mainUI.get()) page->SetMaskActive(false);
  }
  co_await engine::Seconds(kAfterVoiceSeconds);
  // The flag is set one second after the voice, not at the drop, so a cab that is still speaking
  // holds the chapter open. The last cab to finish is the one whose check finds the list complete;
  // GameOver then waits three more seconds, which puts the event four seconds after that voice.
  isComplete = true;
  OrvoFramework::Log::Info("[rubbish] chapter 4 cab " + std::to_string(static_cast<int>(type)) + " has its driver");
  if (auto* p = play.get()) p->CheckAllComplete();
}

// ---- a driver ----

engine::Routine RChapter4DragItem::OnCorrectDrop(RResponseItem&) {
  sceneObject()->SetActive(false);
  co_return;
}

engine::Routine RChapter4DragItem::OnWrongDrop() {
  engine::Routine wrong = LoadAndPlaySingle(C::ErrorVoice);
  co_await wrong;
}

// ---- the play ----

void RChapter4MainPlay::CheckAllComplete() {
  // An unset entry counts as done, so an empty slot cannot block the chapter. An empty list passes
  // as well, because all_of is true on an empty range.
  if (!std::all_of(items.begin(), items.end(), [](const auto& cab) { return !cab || cab->IsComplete(); })) return;
  StartRoutine(GameOver());
}

engine::Routine RChapter4MainPlay::GameOver() {
  co_await engine::Seconds(kBeforeCompleteSeconds);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter4CompleteEvent::Create(true));
}

// ---- the page ----

RChapter4MainUI::RChapter4MainUI() : RChapterPageOf({4, "rChapter4", {C::Chapter4KCB}, kCloseNothing}) {}

RChapter4MainPlay* RChapter4MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter4MainPlay>() : nullptr;
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter4ResponseItem, "RChapter4ResponseItem") {
  t.Base<R::RResponseItem>();
  t.Field("play", &R::RChapter4ResponseItem::play);
  // "type" names the component in a template entry, so content sets this field as "cabType".
  t.Field("cabType", &R::RChapter4ResponseItem::type);
  t.Field("noneState", &R::RChapter4ResponseItem::noneState);
  t.Field("hasPeopleState", &R::RChapter4ResponseItem::hasPeopleState);
  t.Field("EffNode", &R::RChapter4ResponseItem::EffNode);
}
ENGINE_REGISTER_TYPE(R::RChapter4DragItem, "RChapter4DragItem") { t.Base<R::RDragItem>(); }
ENGINE_REGISTER_TYPE(R::RChapter4MainPlay, "RChapter4MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("items", &R::RChapter4MainPlay::items);
  t.Field("mainUI", &R::RChapter4MainPlay::mainUI);
}
ENGINE_REGISTER_TYPE(R::RChapter4MainUI, "RChapter4MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter4UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
