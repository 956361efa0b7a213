/*
 * Joins a dragging task and a counting task through the index of each pile. A pile dropped on its
 * carriage marks it complete, plays a clip and calls StartNumberPlay with that index; the pad then
 * takes the expected number and the praise clip from kMaterialTable. A right entry ends in
 * EndNumberPlay, which closes the pad and has the play count the loaded carriages, so the end of
 * the chapter is tested after a pad and not at the drop. The page's mask goes up with a right drop
 * and stays until EndNumberPlay.
 */
#include "subgames/train/chapter12/Chapter12.h"

#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdNodes.h"
#include "subgames/train/shell/TdSound.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

namespace {

// One row of the table: the number the child must enter and the clip that answers it. praise is a
// bare pointer, so it needs a string that lives as long as the program.
struct Material {
  int count;
  const char* praise;
};
// The row number is the pile's index: index 2 expects 7 and goes with the picture item2. The order
// of rows, pictures and pile indexes has to stay the same.
constexpr Material kMaterialTable[Chapter12LevelPlay2::kMaterials] = {{9, TdConstants::Chapter12Number1},
                                                                      {6, TdConstants::Chapter12Number2},
                                                                      {7, TdConstants::Chapter12Number3},
                                                                      {8, TdConstants::Chapter12Number4}};

bool IsMaterial(int type) { return type >= 0 && type < Chapter12LevelPlay2::kMaterials; }

}  // namespace

// ---- the page ----

Chapter12LevelPlay* Chapter12MainUI::Play() const { return MainPlayAs<Chapter12LevelPlay>(); }

// Besides looking up the nodes, this hides the pad, the second mask and the hint, so the chapter
// opens on the train alone.
void Chapter12MainUI::ResolveNodes() {
  inputPlay = engine::Ref<Chapter12LevelPlay2>(GetVariableComponent<Chapter12LevelPlay2>("play2"));
  mask2 = engine::Ref<engine::SceneObject>(GetVariable("mask2"));
  guideClick = engine::Ref<engine::anim::Animator>(GetVariableComponent<engine::anim::Animator>("guideClick"));
  if (auto* pad = inputPlay.get()) pad->sceneObject()->SetActive(false);
  Show(mask2, false);
  if (auto* hint = guideClick.get()) hint->sceneObject()->SetActive(false);
}

engine::Routine Chapter12MainUI::StartGame() {
  return NarrateThenUnmask({TdConstants::Chapter12KCB1, TdConstants::Chapter12KCB2});
}

void Chapter12MainUI::StartNumberPlay(int type) {
  SetMask(true);
  auto* pad = inputPlay.get();
  if (pad == nullptr || !IsMaterial(type)) {
    // Nothing to count: the carriage stays loaded and the chapter goes on.
    OrvoFramework::Log::Error("chapter 12: no pad for material " + std::to_string(type));
    // Leaving through EndNumberPlay lifts the mask and still tests for completion. A plain return
    // would leave the page masked, and a last pile would not end the chapter.
    EndNumberPlay();
    return;
  }
  pad->sceneObject()->SetActive(true);
  pad->GameStart(type);
  auto* play = Play();
  // The carriage was marked complete at the drop, before this call, so the first pad is the one
  // that finds a count of 1 and gets the guide.
  if (play != nullptr && play->GetCompleteCount() == 1) {
    Show(mask2, true);
    StartRoutine(StartGuide());
  }
}

// Called after a right count and also when no pad could be opened, so both ways lift the mask and
// test for completion.
void Chapter12MainUI::EndNumberPlay() {
  if (auto* pad = inputPlay.get()) pad->sceneObject()->SetActive(false);
  SetMask(false);
  if (auto* play = Play()) play->CheckComplete();
}

// The callback stores the clip's length, which then sets how long the hint stays. With a length of
// 4, the hint appears 1.5 seconds after the first await and goes, together with the second mask,
// at 5.5 seconds.
engine::Routine Chapter12MainUI::StartGuide() {
  double length = 0.0;
  engine::Routine guide = PlaySingleThen(TdConstants::Chapter12NumberGuide, [&length](double l) { length = l; });
  co_await guide;
  co_await engine::Seconds(kBeforeHint);
  if (auto* hint = guideClick.get()) hint->sceneObject()->SetActive(true);
  co_await engine::Seconds(length);
  if (auto* hint = guideClick.get()) hint->sceneObject()->SetActive(false);
  Show(mask2, false);
}

// ---- a carriage ----

void Chapter12ResponseItem::SetComplete(bool complete) {
  // The flag that GetCompleteCount reads and the two looks change together here, so a carriage
  // that looks loaded is also counted as loaded.
  isComplete = complete;
  Show(State2, complete);
  Show(State1, !complete);
}

void Chapter12ResponseItem::SetEffNode(bool active) { Show(EffNode, active); }

// ---- the train ----

void Chapter12LevelPlay::CheckComplete() {
  // With four carriages, three loaded ones return here and the fourth starts the closing wait.
  if (GetCompleteCount() < static_cast<int>(items.size())) return;
  StartRoutine(WaitForEff());
}

int Chapter12LevelPlay::GetCompleteCount() const {
  int loaded = 0;
  // The conditional covers the whole test, so a null entry or an unloaded carriage adds 0.
  for (const auto& item : items) loaded += item && item->isComplete ? 1 : 0;
  return loaded;
}

engine::Routine Chapter12LevelPlay::WaitForEff() {
  co_await engine::Seconds(kEndAfter);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter12CompleteEvent::Create(true));
}

// ---- the pad ----

int Chapter12LevelPlay2::CountOf(int type) { return IsMaterial(type) ? kMaterialTable[type].count : -1; }

void Chapter12LevelPlay2::Awake() {
  currentInput.clear();
  engine::Ref<Chapter12LevelPlay2> self(this);
  // The keys are separate fields; this array puts them in order, so that position d holds the key
  // for digit d.
  const engine::Ref<engine::ui::Button>* digits[] = {&btn0, &btn1, &btn2, &btn3, &btn4, &btn5, &btn6, &btn7, &btn8, &btn9};
  for (int d = 0; d < 10; ++d) {
    if (auto* key = digits[d]->get()) {
      // d is captured by value, which gives each key its own digit after the loop has moved on.
      key->onClick.AddListener([self, d] {
        if (auto* pad = self.get()) pad->AddNumber(std::to_string(d));
      });
    }
  }
  if (auto* cancel = btnCancel.get()) {
    cancel->onClick.AddListener([self] {
      if (auto* pad = self.get()) pad->ClearInput();
    });
  }
  if (auto* sure = btnSure.get()) {
    sure->onClick.AddListener([self] {
      if (auto* pad = self.get()) pad->ConfirmInput();
    });
  }
  Show(star, false);
}

void Chapter12LevelPlay2::GameStart(int type) {
  // This must come before ClearInput, which returns early while answered_ is true and would leave
  // the last pad's digits standing.
  answered_ = false;
  if (IsMaterial(type)) {
    correctAnswer = kMaterialTable[type].count;
    correctAudioName = kMaterialTable[type].praise;
  }
  const engine::Ref<engine::SceneObject>* pictures[] = {&item0, &item1, &item2, &item3};
  for (int i = 0; i < kMaterials; ++i) Show(*pictures[i], i == type);
  ClearInput();
}

void Chapter12LevelPlay2::AddNumber(const std::string& number) {
  // The length is tested before the digit is added, so two digits are the limit: "1" can become
  // "12", and a third press is dropped.
  if (answered_ || currentInput.size() > 1) return;
  currentInput += number;
  UpdateText();
}

void Chapter12LevelPlay2::ClearInput() {
  if (answered_) return;
  currentInput.clear();
  UpdateText();
}

void Chapter12LevelPlay2::UpdateText() {
  if (auto* t = text.get()) t->text = currentInput;
}

void Chapter12LevelPlay2::ConfirmInput() {
  if (answered_) return;
  int value = -1;
  const char* end = currentInput.data() + currentInput.size();
  // Parsing has to stop exactly at the end of the text, and empty text counts as no number. For an
  // answer of 9, both "9" and "09" give 9 and pass, while "90" does not.
  const bool number = !currentInput.empty() && std::from_chars(currentInput.data(), end, value).ptr == end;
  if (number && value == correctAnswer) {
    // Set before the routine starts, so another press during the praise can neither start it twice
    // nor change the digits.
    answered_ = true;
    StartRoutine(PlaySuccVoice());
    return;
  }
  StartRoutine(PlayErrorVoice());
  // answered_ is still false here, so the entry is wiped at once and the child can type again
  // while the error voice plays.
  ClearInput();
}

engine::Routine Chapter12LevelPlay2::PlayErrorVoice() {
  engine::Routine error = GameUtility::PlayAndWaitAudioClip(TdConstants::ErrorSound);
  co_await error;
  engine::Routine again = GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter12NumberError);
  co_await again;
}

// The star shows for 1.333 seconds and the clip's full length is waited out after it. With a
// length of 2, the pad closes 3.333 seconds after the first await.
engine::Routine Chapter12LevelPlay2::PlaySuccVoice() {
  double length = 0.0;
  engine::Routine praise = PlaySingleThen(correctAudioName, [&length](double l) { length = l; });
  co_await praise;
  Show(star, true);
  co_await engine::Seconds(kStarSeconds);
  Show(star, false);
  co_await engine::Seconds(length);
  // Comes last because it deactivates the pad's object, on which this routine runs.
  if (auto* ui = mainUI.get()) ui->EndNumberPlay();
}

// ---- a pile ----

void Chapter12DragItem::Start() {
  TdSingleDragItem::Start();
  canvasGroup = engine::Ref<engine::ui::CanvasGroup>(sceneObject()->GetComponent<engine::ui::CanvasGroup>());
}

// Both outcomes start the effect routine, which picks its clip by hit; a miss changes nothing on
// the pile or the carriage here.
void Chapter12DragItem::OnDropped() {
  Chapter12ResponseItem* carriage = CheckEquals();
  const bool hit = carriage != nullptr;
  StartRoutine(PlayCompleteEffect(hit));
  if (!hit) return;
  // Zero alpha makes the pile invisible but keeps its object active. The routine started above
  // runs on that object and would end if it were deactivated now.
  if (auto* group = canvasGroup.get()) group->alpha = 0.0f;
  carriage->SetComplete(true);
}

engine::Routine Chapter12DragItem::PlayCompleteEffect(bool isSucc) {
  engine::Ref<Chapter12ResponseItem> carriage = Posobj;
  Chapter12MainUI* ui = play ? play->mainUI.get() : nullptr;
  if (isSucc && ui != nullptr) ui->SetMask(true);
  double length = 0.0;
  engine::Routine clip = PlaySingleThen(isSucc ? TdConstants::Chapter12Thankyou : TdConstants::Chapter12Put,
                                        [&length](double l) { length = l; });
  co_await clip;
  if (isSucc) {
    if (auto* c = carriage.get()) c->SetEffNode(true);
  }
  co_await engine::Seconds(length + kAfterClip);
  // A miss ends here: no pad opens and the pile stays active.
  if (!isSucc) co_return;
  if (auto* c = carriage.get()) c->SetEffNode(false);
  // A pointer taken before a wait may no longer hold after it, so the page is looked up again.
  if ((ui = play ? play->mainUI.get() : nullptr) != nullptr) ui->StartNumberPlay(index);
  // Last: hiding the pile ends this routine.
  sceneObject()->SetActive(false);
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter12MainUI, "Chapter12MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter12Template, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::Chapter12ResponseItem, "Chapter12ResponseItem") {
  using R = T::Chapter12ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("State1", &R::State1);
  t.Field("State2", &R::State2);
  t.Field("EffNode", &R::EffNode);
}
ENGINE_REGISTER_TYPE(T::Chapter12LevelPlay, "Chapter12LevelPlay") {
  using L = T::Chapter12LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("items", &L::items);
  t.Field("mainUI", &L::mainUI);
}
// currentInput, correctAnswer and correctAudioName are left out because GameStart sets them for
// each pad.
ENGINE_REGISTER_TYPE(T::Chapter12LevelPlay2, "Chapter12LevelPlay2") {
  using P = T::Chapter12LevelPlay2;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("mainUI", &P::mainUI);
  t.Field("btn0", &P::btn0);
  t.Field("btn1", &P::btn1);
  t.Field("btn2", &P::btn2);
  t.Field("btn3", &P::btn3);
  t.Field("btn4", &P::btn4);
  t.Field("btn5", &P::btn5);
  t.Field("btn6", &P::btn6);
  t.Field("btn7", &P::btn7);
  t.Field("btn8", &P::btn8);
  t.Field("btn9", &P::btn9);
  t.Field("btnCancel", &P::btnCancel);
  t.Field("btnSure", &P::btnSure);
  t.Field("text", &P::text);
  t.Field("item0", &P::item0);
  t.Field("item1", &P::item1);
  t.Field("item2", &P::item2);
  t.Field("item3", &P::item3);
  t.Field("star", &P::star);
}
// index chooses the expected count, the praise and the picture all at once, so it must be 0 to 3
// and fit the material this pile shows.
ENGINE_REGISTER_TYPE(T::Chapter12DragItem, "Chapter12DragItem") {
  using D = T::Chapter12DragItem;
  t.Base<T::TdDragItemBase>();
  t.Field("play", &D::play);
  t.Field("index", &D::index);
  t.Field("Posobj", &D::Posobj);
}
