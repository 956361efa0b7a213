/*
 * Runs the clock act as a chain of routines. Opening draws the numbers and starts the
 * introduction, which waits for the tap on the boy and then frees the pieces. From there each
 * Task1ResponseEvent starts a response that locks the pieces, lets the place react and unlocks
 * them, until the last piece leads to the closing narration and the next task. The drag lock
 * travels by event, and an idle hint loop restarts on presses and answers.
 */
#include "subgames/bus/act1/Task1Page.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "framework/assets/GameUtility.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/act1/Task1DragItem.h"
#include "subgames/bus/act1/Task1ResponseItem.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

using C = Constants;

void Task1Page::OnInit() {
  BusTaskPage::OnInit();
  BoySkeletonControl = GetVariableComponent<kit::SkeletonControl>("mBoySkeleton");
}

void Task1Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  // The places are set up before the introduction starts, and the panel that holds the operation
  // stays hidden until the clock has fallen.
  RandomClockID();
  SetNodeActive("mOperationPanel", false);
  Listen<Task1ResponseEvent>(&Task1Page::OnTask1ResponseEvent);
  StartRoutine(InitTaskProcedure());
}

std::vector<int> Task1Page::RandomClockID() {
  std::vector<int> numbers(kNumberCount);
  std::iota(numbers.begin(), numbers.end(), 1);
  // Draws 5 of the numbers 1 to 12. A failed draw becomes an empty list, in which case no piece
  // gets a place and all the places show as already filled.
  drawn_ = OrvoFramework::GameUtility::GetRandomElement(numbers, kDrawnNumbers).value_or(std::vector<int>{});
  std::string line = "[bus] act 1 numbers:";
  for (int n : drawn_) line += " " + std::to_string(n);
  engine::Log::Info(line);
  if (NumDragItems.size() < drawn_.size()) {
    engine::Log::Error("[bus] act 1 has " + std::to_string(NumDragItems.size()) + " number pieces for " +
                       std::to_string(drawn_.size()) + " drawn numbers");
  }
  // Bounded by both lists, so a shortage of pieces is logged above and does not read past the end.
  // With a draw that starts 9, 3, the first piece goes to place 9 and the second to place 3.
  for (size_t i = 0; i < drawn_.size() && i < NumDragItems.size(); ++i) {
    Task1ResponseItem* place = nullptr;
    for (const auto& item : NumResponseItems) {
      if (item && item->ID == drawn_[i]) place = item.get();
    }
    if (place == nullptr)
      engine::Log::Error("[bus] act 1 has no place for number " + std::to_string(drawn_[i]));
    // Runs even when no place was found; the null then clears the piece's CorrectItem.
    if (auto* piece = NumDragItems[i].get()) piece->RefreshUI(place);
  }
  for (const auto& item : NumResponseItems) {
    if (!item) continue;
    // Drawn numbers leave an open place for the child to fill, and the others show their icon from
    // the start.
    const bool drawn = std::find(drawn_.begin(), drawn_.end(), item->ID) != drawn_.end();
    if (drawn) {
      item->SetDefaultState();
    } else {
      item->SetEndState();
    }
  }
  return drawn_;
}

void Task1Page::OnUpdate() {
  // Each press begins the ten idle seconds again, but only once the introduction has set IsTimer.
  if (IsTimer && engine::Input::GetMouseButtonDown(0)) RestartIdleHint();
}

void Task1Page::PublishBusy(bool busy) { Publish(EventTask1DragBusy::Create(busy)); }

void Task1Page::RestartIdleHint() {
  // The running loop is stopped first; otherwise every press would add another loop and the hints
  // would overlap.
  StopRoutine(TimerCor);
  TimerCor = StartRoutine(IdleHint());
}

// Has no end of its own and runs until it is stopped. Each round waits 10 s and then lights the
// pieces for the 1 s that SetHighLightState allows.
engine::Routine Task1Page::IdleHint() {
  while (true) {
    co_await engine::Seconds(kIdleHintSeconds);
    for (const auto& piece : AllDragItems) {
      if (piece) piece->SetHighLightState();
    }
  }
}

void Task1Page::OnBodyDownClicked() {
  // The wake-up runs once: a second tap while its clip loads would start it again.
  if (BoyDownClicked || waking_) return;
  waking_ = true;
  StartRoutine(IEBodyDownClicked());
}

engine::Routine Task1Page::IEBodyDownClicked() {
  SetNodeActive("mHintClickBoyHand", false);
  engine::Routine wake = PlaySingleSoundAudioClip(C::Task1叫醒);
  co_await wake;
  if (auto* boy = BoySkeletonControl) {
    boy->SkeletonPlay(0, "dianji", false);
    engine::Ref<kit::SkeletonControl> boyRef(boy);
    // The second animation follows after the length of the first, and the Ref is checked because
    // the skeleton may be gone by then.
    kit::TimeToolkit::SetTimeout(
        boy->GetSkeletonClipLength("dianji"),
        [boyRef] {
          if (auto* b = boyRef.get()) b->SkeletonPlay(0, "xianbeizi", false);
        },
        engine::Ref<engine::Object>(this));
  }
  // Set last, as InitTaskProcedure is waiting for it. The introduction therefore goes on while the
  // boy's first animation may still be playing.
  BoyDownClicked = true;
}

engine::Routine Task1Page::InitTaskProcedure() {
  // Awaited things are named first: GCC 12 destroys a temporary made inside a co_await expression twice.
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  if (auto* boy = BoySkeletonControl) boy->SkeletonPlay(0, "shuijiao", true);
  engine::Routine opening = PlayAndWaitAudioClip(C::Task1KaiChangBai);
  co_await opening;
  engine::Routine snore = PlaySingleSoundAudioClip(C::Task1睡觉, true);
  co_await snore;
  SetNodeActive("mHintClickBoyHand", true);
  // The tap is bound only now, together with the hand hint, so tapping the boy during the opening
  // narration does not wake him.
  AddButtonClick("mBoySkeleton", Action::Bind(this, &Task1Page::OnBodyDownClicked));
  auto awake = engine::Until([this] { return BoyDownClicked; });
  co_await awake;
  engine::Routine yawn = PlayMultipleSoundAudioClip(C::Task1哈欠);
  co_await yawn;
  co_await engine::Seconds(kYawnSeconds);
  engine::Routine fall = PlayMultipleSoundAudioClip(C::Task1钟掉地上);
  co_await fall;
  co_await engine::Seconds(kClockFallSeconds);
  engine::Routine surprise = PlayAndWaitAudioClip(C::Task1惊讶);
  co_await surprise;
  SetNodeActive("mOperationPanel", true);
  engine::Routine broken = PlayAndWaitAudioClip(C::Task1ZhongBiaoHuaiLe);
  co_await broken;
  // IsTimer goes on before the first hint loop starts, and the pieces are freed last, after the
  // narration about the broken clock has ended.
  IsTimer = true;
  RestartIdleHint();
  PublishBusy(false);
}

void Task1Page::OnTask1ResponseEvent(OrvoFramework::EventHandlerBase& event) {
  auto* response = dynamic_cast<Task1ResponseEvent*>(&event);
  if (response == nullptr) return;
  // The answer is copied out of the event here, because the routine runs on after this handler has
  // returned.
  StartRoutine(Task1DragResponse(response->IsSucc, response->DragItem, response->ResponseItem));
}

// Keeps the pieces locked while one answer is handled. Both waits also end when the place no
// longer exists, so a lost object cannot hold the routine forever.
engine::Routine Task1Page::Task1DragResponse(bool correct, engine::Ref<Task1DragItem> dragItem,
                                             engine::Ref<Task1ResponseItem> responseItem) {
  RestartIdleHint();
  PublishBusy(true);
  if (correct) {
    ContinuousErrorCount = 0;
    ++CurrentCorrectCount;
    if (auto* place = responseItem.get()) place->OnDragCorrect();
    auto placed = engine::While([responseItem] { return responseItem && responseItem->IsBusy; });
    co_await placed;
    // Seven pieces are five numbers and two hands. After the seventh there is no unlock here, so
    // the lock holds through the closing narration.
    if (CurrentCorrectCount < kPieceCount) {
      PublishBusy(false);
      co_return;
    }
    engine::Routine closing = ClosingNarration();
    co_await closing;
    co_return;
  }
  ++ContinuousErrorCount;
  // The fourth wrong answer in a row is the first to light the right place. The count goes on from
  // there, so the fifth lights it too, until a correct answer sets it back to 0.
  if (ContinuousErrorCount > 3) {
    auto* piece = dragItem.get();
    if (piece != nullptr && piece->CorrectItem) piece->CorrectItem->SetRemindState();
  }
  if (auto* place = responseItem.get()) place->OnDragError();
  auto shaken = engine::While([responseItem] { return responseItem && responseItem->IsBusy; });
  co_await shaken;
  PublishBusy(false);
}

engine::Routine Task1Page::ClosingNarration() {
  engine::Routine praise = PlayAndWaitAudioClip(C::CommonTaiBangLa);
  co_await praise;
  engine::Routine face = PlayAndWaitAudioClip(C::Task1ZhongMianYou);
  co_await face;
  // The next fourteen clips each light one target as they start: the twelve numbers, then the hands.
  for (int step = 1; step < C::kTask1ClosingCount; ++step) {
    // Step 1 lights entry 0 and step 14 lights entry 13, so AllResponseItems must hold the targets
    // in the order of the narration. Later steps play their clip without lighting anything.
    const size_t target = static_cast<size_t>(step - 1);
    if (step <= kLitTargets && target < AllResponseItems.size() && AllResponseItems[target])
      AllResponseItems[target]->SetRemindState();
    engine::Routine part = PlayAndWaitAudioClip(C::kTask1Closing[step]);
    co_await part;
  }
  AutoNextTask();
  PublishBusy(false);
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task1Page, "Task1Page") {
  using P = orvo::bus::Task1Page;
  t.Base<orvo::bus::BusTaskPage>();
  // The four lists are filled through these registered fields; the page itself only reads them.
  t.Field("NumResponseItems", &P::NumResponseItems);
  t.Field("AllResponseItems", &P::AllResponseItems);
  t.Field("NumDragItems", &P::NumDragItems);
  t.Field("AllDragItems", &P::AllDragItems);
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task1Page.template",
      OrvoFramework::UIType::RootUILayer);
}
