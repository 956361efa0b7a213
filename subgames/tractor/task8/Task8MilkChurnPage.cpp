/*
 * Asks a question, waits for a tap on a churn, then runs the number cards one by one. The page's
 * IsStart flag joins the tap handler with the reminder loop, and BtnMilkClicked awaits
 * MoveAndOption card by card, so two cards are not traced at once. Within a card the surface's
 * progress steers everything: 1 means untouched, and it falls as the child traces. The hint loop,
 * the stroke callback and the wait for completion all read that value, while IsStart and IsEnd
 * mark the span in which strokes affect hints and sound.
 */
#include "subgames/tractor/task8/Task8MilkChurnPage.h"

#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/UICamera.h"
#include "subgames/tractor/shell/GameConstants.h"

namespace orvo::tractor {

namespace {

// Changes the alpha and keeps the colour. An empty reference or an object without an Image is
// passed over in silence.
void SetImageAlpha(const engine::Ref<engine::SceneObject>& object, float alpha) {
  if (auto* image = object ? object->GetComponent<engine::ui::Image>() : nullptr) image->color.a = alpha;
}

}  // namespace

// ---- CardController ----

void CardController::Awake() {
  if (auto* ui = kit::UICamera::Instance()) camera = ui->Camera;
}

void CardController::Start() {
  // The number stays invisible until MoveAndOption sets its alpha back to 1.
  SetImageAlpha(Num, 0);
  if (auto* surface = cardManager.get()) {
    surface->onProgress.AddListener(engine::Delegate<void(float)>::Bind(this, &CardController::OnEraseProgress));
  } else {
    engine::Log::Error("[tractor] the card '" + objectName() + "' has no surface to trace on");
  }
}

float CardController::Progress() const {
  auto* surface = cardManager.get();
  // Without a surface this gives 0, which counts as traced: MoveAndOption then does not wait for
  // ever, and the hint loop returns at once because 0 is not 1.
  return surface == nullptr ? 0.0f : surface->progress();
}

void CardController::RestartHint() {
  // Stops the previous loop first, so that two hint loops never speak over each other.
  if (hint) StopRoutine(hint);
  hint = StartRoutine(PlayAnition());
}

engine::Routine CardController::MoveAndOption() {
  // Filled is the untouched state from which tracing is measured.
  if (auto* surface = cardManager.get()) surface->Fill();
  SetImageAlpha(Num, 1);
  if (auto* num = Num.get()) num->SetActive(true);
  // The move and the scaling below both take 1 s and run together; the single wait after them
  // covers both.
  if (auto* rt = GetComponent<engine::ui::RectTransform>()) engine::tween::AnchorMove(*rt, kCentre, kMoveSeconds);
  // Depth stays 1: a card flattened to no depth cannot map a touch back onto its surface.
  engine::tween::Scale(transform(), engine::Vec3(kScale, kScale, 1), kMoveSeconds);
  // The surface's own managing goes off here; its strokes are still taken.
  managing = false;
  co_await engine::Seconds(kMoveSeconds);

  if (auto* ani = Ani.get()) ani->Play();
  double length = 0;
  co_await TaskPage::PlayNarration(Clip, &length);
  co_await engine::Seconds(length);

  // Set after the demonstration, so earlier strokes do not cut its narration. They still lower the
  // progress, though, so the wait below may need little more tracing.
  IsStart = true;
  RestartHint();
  // At 0.45 the card keeps waiting; at 0.30 or less, with some 70 % covered, it counts as traced.
  std::function<bool()> traced = [this] { return Progress() <= kTraced; };
  co_await engine::Until(traced);

  if (auto* surface = cardManager.get()) surface->ResetMask();
  // From here OnEraseProgress ignores strokes, and stopping the hint keeps its narration from
  // starting over the sparkle.
  IsEnd = true;
  if (hint) StopRoutine(hint);
  co_await engine::Seconds(kAfterTraced);

  if (auto* ani = Ani.get()) ani->Play("MilkqRotate");
  if (auto* sparkle = PaySys.get()) sparkle->SetActive(true);
  co_await TaskPage::PlayNarration(Constants::CommonBuLing, &length);
  co_await engine::Seconds(length);
  if (auto* sparkle = PaySys.get()) sparkle->SetActive(false);
  // Comes last: control then returns to BtnMilkClicked, which takes the next card.
  sceneObject()->SetActive(false);
}

// Repeats the demonstration while the surface is untouched. Progress is tested before and after
// the 10 s wait, so a stroke made meanwhile ends the loop. With a 3 s narration, rounds start 13 s
// apart plus loading time.
engine::Routine CardController::PlayAnition() {
  for (;;) {
    if (Progress() != 1.0f) co_return;
    co_await engine::Seconds(kHintWait);
    if (Progress() != 1.0f) co_return;
    if (auto* ani = Ani.get()) ani->Play();
    double length = 0;
    co_await TaskPage::PlayNarration(Clip, &length);
    co_await engine::Seconds(length);
  }
}

void CardController::OnEraseProgress(float value) {
  // Strokes outside the tracing span change neither the hint nor the sound.
  if (!IsStart || IsEnd) return;
  if (value != 1.0f) {
    // The first stroke cuts the demonstration and the card's narration.
    if (auto* ani = Ani.get()) ani->Stop();
    if (auto* hand = Hand.get()) hand->SetActive(false);
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopSingleSound();
  } else {
    // The surface is back to untouched, so the 10 s wait for a hint begins anew.
    RestartHint();
  }
}

// ---- Task8MilkChurnPage ----

void Task8MilkChurnPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  IsStart = false;
  StartRoutine(StartScene());
}

engine::Routine Task8MilkChurnPage::StartScene() {
  double length = 0;
  co_await PlayNarration(Constants::Task8Opening, &length);
  co_await engine::Seconds(length);
  co_await PlayNarration(Constants::Task8Prompt, &length);
  co_await engine::Seconds(length);
  // Binds "mBtn1Milk" to "mBtn5Milk" to one handler, so whichever churn is tapped starts the
  // cards.
  for (int churn = 1; churn <= kChurns; ++churn)
    AddButtonClick("mBtn" + std::to_string(churn) + "Milk", Action::Bind(this, &Task8MilkChurnPage::OnChurnTapped));
  StartRoutine(IECheckStart());
}

void Task8MilkChurnPage::OnChurnTapped() {
  // Lets the first tap through and drops later ones, which would otherwise start a second run over
  // the same cards. The flag also ends the reminder loop.
  if (IsStart) return;
  IsStart = true;
  StartRoutine(BtnMilkClicked());
}

engine::Routine Task8MilkChurnPage::IECheckStart() {
  while (!IsStart) {
    co_await engine::Seconds(kHintWait);
    // The tap may have come during the wait; without this test the question would be asked again
    // over the first card.
    if (IsStart) co_return;
    double length = 0;
    co_await PlayNarration(Constants::Task8Prompt, &length);
    co_await engine::Seconds(length);
  }
}

engine::Routine Task8MilkChurnPage::BtnMilkClicked() {
  SetNodeActive("mMask", true);
  // Cards run in list order, and an empty entry is skipped. With an empty list the end line plays
  // straight away.
  for (const auto& ref : CardCtls) {
    auto* card = ref.get();
    if (card == nullptr) continue;
    card->transform().SetAsLastSibling();
    co_await card->MoveAndOption();
  }
  SetNodeActive("mMask", false);
  double length = 0;
  co_await PlayNarration(Constants::Task8End, &length);
  co_await engine::Seconds(length);
  EnterNextTask();
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

// The references and the clip address are exposed by name; the flags, hint handle and camera are
// run-time state and stay out.
ENGINE_REGISTER_TYPE(T::CardController, "Tractor.CardController") {
  t.Base<engine::Behaviour>();
  t.Field("cardManager", &T::CardController::cardManager);
  t.Field("Num", &T::CardController::Num);
  t.Field("Ani", &T::CardController::Ani);
  t.Field("Hand", &T::CardController::Hand);
  t.Field("Clip", &T::CardController::Clip);
  t.Field("PaySys", &T::CardController::PaySys);
}
ENGINE_REGISTER_TYPE(T::Task8MilkChurnPage, "Tractor.Task8MilkChurnPage") {
  t.Base<T::TaskPage>();
  t.Field("CardCtls", &T::Task8MilkChurnPage::CardCtls);
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task8MilkChurnPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
