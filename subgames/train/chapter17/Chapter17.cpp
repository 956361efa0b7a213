/*
 * Runs two games and a closing scene. Dropping a vehicle on its own stop position fills it, and
 * once CheckAllDrag holds, PlaySuccEff starts the second game, in which spoken prompts are
 * answered by clicking vehicles. Chapter17MainPlay holds what the items share: the drawn prompts,
 * the index of the current one and the isCanClickCar gate, while a timeout repeats a prompt nobody
 * answers. After the last prompt a chain of routines scrolls the road, opens the barrier and
 * drives the cars, each step starting the next, until the completion event is published.
 */
#include "subgames/train/chapter17/Chapter17.h"

#include <random>

#include "engine/anim/SkeletonComponents.h"
#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdNodes.h"
#include "subgames/train/shell/TdSound.h"

namespace orvo::train {

using OrvoFramework::GameUtility;
using C = TdConstants;

namespace {

// Gives null both for a missing object and for one without a RectTransform; callers then skip the
// movement and carry on.
engine::ui::RectTransform* RectOf(const engine::Ref<engine::SceneObject>& node) {
  auto* object = node.get();
  return object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
}

}  // namespace

// ---- the page ----

Chapter17MainPlay* Chapter17MainUI::Play() const { return MainPlayAs<Chapter17MainPlay>(); }

void Chapter17MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

// The mask is lifted by the callback of the opening scroll, not right after the task voice, so the
// child cannot act while the road still moves. Without a play there is no scroll, so it is lifted
// directly.
engine::Routine Chapter17MainUI::StartGame() {
  engine::Routine task = GameUtility::PlayAndWaitAudioClip(C::Chapter17Task);
  co_await task;
  engine::Ref<Chapter17MainUI> self(this);
  if (auto* play = Play()) {
    play->MoveToScrollLimitAndStartEffect([self] {
      if (auto* page = self.get()) page->SetMaskActive(false);
    });
  } else {
    SetMaskActive(false);
  }
}

// A pending prompt repeat would otherwise outlast the page.
void Chapter17MainUI::OnChapterClosed() { kit::TimeToolkit::ClearAllTimer(); }

// ---- the stop positions ----

void Chapter17ResponseItem::Awake() {
  voiceList = {C::Great, C::Good, C::Exactly, C::Fantastic, C::Perfect};
  auto* vehicle = car.get();
  btnCar = vehicle != nullptr ? vehicle->GetComponent<engine::ui::Button>() : nullptr;
  // Shows the empty position. SetShowState returns early for true, so no success effect starts
  // here.
  SetShowState(true);
  ShowStar(false);
  Show(effNode, false);
  engine::Ref<Chapter17ResponseItem> self(this);
  if (auto* button = btnCar.get()) {
    button->onClick.AddListener([self] {
      auto* item = self.get();
      if (item == nullptr) return;
      auto* play = item->level.get();
      // The gate is read at click time and lives in the play, so one flag opens or closes all
      // vehicles together.
      if (play == nullptr || !play->isCanClickCar) return;
      item->StartRoutine(item->PlayClickEff());
    });
  }
}

void Chapter17ResponseItem::ShowStar(bool shown) {
  if (auto* s = star.get()) s->sceneObject()->SetActive(shown);
}

// Line and car exclude each other. Switching to the car also marks the position as filled.
void Chapter17ResponseItem::SetShowState(bool showLine) {
  Show(car, !showLine);
  Show(line, showLine);
  if (showLine) return;
  // Set before the routine starts because its CheckAllDrag must count this position too; otherwise
  // the last drop would not start the second game.
  isCompleteDrag = true;
  StartRoutine(PlaySuccEff());
}

// Keeps the mask on through voice and effect so that no other vehicle is dragged meanwhile. The
// play is fetched again after the waits, as it may be gone by then.
engine::Routine Chapter17ResponseItem::PlaySuccEff() {
  if (auto* play = level.get()) play->SetMask(true);
  Show(effNode, true);
  engine::Routine voice = PlaySingleThen(audioName, {});
  co_await voice;
  co_await engine::Seconds(kVoiceWait);
  Show(effNode, false);
  co_await engine::Seconds(kAfterEffect);
  auto* play = level.get();
  if (play == nullptr) co_return;
  // The first prompt keeps the mask on.
  if (play->CheckAllDrag()) {
    play->PlayGame2Start();
  } else {
    play->SetMask(false);
  }
}

std::string Chapter17ResponseItem::GetRandomVoice() const {
  // An empty list would give the distribution an upper bound of -1, below its lower bound, which
  // is undefined. With the five clips the draw runs from 0 to 4.
  if (voiceList.empty()) return "";
  std::mt19937 generator = engine::Random::MakeGenerator();
  return voiceList[static_cast<size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(voiceList.size()) - 1)(generator))];
}

// A right answer closes the gate and stops the repeat timer at once, so neither a second click nor
// a repeated prompt cuts into the praise. A wrong one restarts the countdown and leaves clicks
// open.
engine::Routine Chapter17ResponseItem::PlayClickEff() {
  auto* play = level.get();
  const CarDataInfo* prompt = play != nullptr ? play->GetCurLvData() : nullptr;
  if (prompt == nullptr) co_return;
  // Kept as a value because the prompt points into the play's list and should not be read after a
  // wait.
  const bool right = index == prompt->index;
  OrvoFramework::Log::Info("chapter 17: vehicle " + std::to_string(index) + (right ? " is right" : " is wrong"));
  if (right) {
    play->isCanClickCar = false;
    play->ClearTimer();
  } else {
    play->ReStartTimer();
  }
  engine::Routine voice = PlayClickVoice(right);
  co_await voice;
  co_await engine::Seconds(kAfterAnswer);
  if (!right) co_return;
  // The next prompt comes after the answer's voice and a pause, and just for a right answer.
  if ((play = level.get()) != nullptr) play->Game2Next();
}

// For a right answer the star time and the clip length add up: a clip of 1.5 seconds is waited for
// in full after the star is hidden. A wrong answer waits for the clip length alone.
engine::Routine Chapter17ResponseItem::PlayClickVoice(bool isCorrect) {
  double length = 0.0;
  engine::Routine clip = PlaySingleThen(isCorrect ? GetRandomVoice() : std::string(C::ErrorSound), [&length](double l) { length = l; });
  co_await clip;
  if (isCorrect) {
    ShowStar(true);
    co_await engine::Seconds(kStarSeconds);
    ShowStar(false);
  }
  co_await engine::Seconds(length);
}

// The time is the whole duration and should be at least 1: with 1.5 the star shows for one second
// and half a second passes without it.
engine::Routine Chapter17ResponseItem::SetStarShow(float time) {
  ShowStar(true);
  co_await engine::Seconds(1.0);
  ShowStar(false);
  co_await engine::Seconds(static_cast<double>(time) - 1.0);
}

// ---- the vehicles ----

void Chapter17DragItem::OnDropped() {
  // Null means the vehicle was not dropped on its own position; it then plays the error sound and
  // stays active.
  Chapter17ResponseItem* own = CheckEquals();
  if (own == nullptr) {
    StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::ErrorSound));
    return;
  }
  if (auto* group = sceneObject()->GetComponent<engine::ui::CanvasGroup>()) group->alpha = 0.0f;
  IsSucc = true;
  // The success routine runs on the stop position, not on this vehicle, which is switched off on
  // the next line.
  own->SetShowState(false);
  sceneObject()->SetActive(false);
}

// ---- the crossing ----

void Chapter17MainPlay::GameStart() {
  // Starts the road one screen width to the left, -1920 on a screen 1920 wide, so that the opening
  // scroll has a way to travel to 0.
  if (auto* content = scrollContent.get()) content->SetAnchoredPosition({-static_cast<float>(engine::Screen::width()), 0.0f});
  isCanClickCar = false;
  departed_ = false;
  // Each entry pairs a clip with the index of the vehicle that answers it. Vehicles 0, 3 and 5
  // answer two prompts each, so an index does not identify a prompt.
  lv2VoiceInfo = {{C::Chapter17Prompt1, 3}, {C::Chapter17Prompt2, 5}, {C::Chapter17Prompt3, 3}, {C::Chapter17Prompt4, 0},
                  {C::Chapter17Prompt5, 5}, {C::Chapter17Prompt6, 1}, {C::Chapter17Prompt7, 4}, {C::Chapter17Prompt8, 0}};
  voiceUrl = {C::Chapter17Place0, C::Chapter17Place1, C::Chapter17Place2, C::Chapter17Place3, C::Chapter17Place4, C::Chapter17Place5};
  if (targetItem.size() != voiceUrl.size()) OrvoFramework::Log::Error("chapter 17: the road has " + std::to_string(targetItem.size()) + " stop positions");
  // Place n of the list gets voice n, so the order of targetItem matters. Running to the shorter
  // length keeps a mismatch, logged above, from reading past either end.
  for (size_t i = 0; i < targetItem.size() && i < voiceUrl.size(); ++i) {
    if (auto* item = targetItem[i].get()) item->audioName = voiceUrl[i];
  }
  curLv2Index = 0;
  // Has to follow the filling of lv2VoiceInfo, which it replaces with the drawn prompts.
  RandomSelectThree();
  SetLightState(false);
}

void Chapter17MainPlay::SetLightState(bool showGreen) {
  Show(redLight, !showGreen);
  Show(greenLight, showGreen);
}

void Chapter17MainPlay::RandomSelectThree() {
  // Drawn without replacement, so the draw always ends.
  std::vector<int> positions;
  for (int i = 0; i < static_cast<int>(lv2VoiceInfo.size()); ++i) positions.push_back(i);
  const auto drawn = GameUtility::GetRandomElement(positions, kPrompts);
  // Without a draw the full list stays, and the game then uses its first kPrompts entries in their
  // written order.
  if (!drawn) return;
  std::vector<CarDataInfo> chosen;
  std::string line;
  for (int at : *drawn) {
    chosen.push_back(lv2VoiceInfo[static_cast<size_t>(at)]);
    // Logs the prompt counted from 1 and its vehicle from 0, so the fourth entry appears as
    // "4->0".
    line += " " + std::to_string(at + 1) + "->" + std::to_string(chosen.back().index);
  }
  lv2VoiceInfo = std::move(chosen);
  OrvoFramework::Log::Info("chapter 17: prompts" + line);
}

void Chapter17MainPlay::SetScrolling(bool on) {
  if (auto* view = scrollRect.get()) view->SetEnabled(on);
}

// The callback runs on both paths, even without content to scroll, because the page relies on it
// to lift the mask.
void Chapter17MainPlay::MoveToScrollLimitAndStartEffect(std::function<void()> cb) {
  auto* content = scrollContent.get();
  if (content == nullptr) {
    if (cb) cb();
    return;
  }
  // Scrolling by hand is off during the tween, as both would move the same content; it comes back
  // once the tween completes.
  SetScrolling(false);
  engine::Ref<Chapter17MainPlay> self(this);
  engine::tween::AnchorMove(*content, {0.0f, 0.0f}, kOpeningScroll).SetEase(engine::tween::Ease::Linear).OnComplete([self, cb = std::move(cb)] {
    if (cb) cb();
    if (auto* play = self.get()) play->SetScrolling(true);
  });
}

// Empty references are skipped, so a missing position does not block the second game; a list
// without any counts as done.
bool Chapter17MainPlay::CheckAllDrag() const {
  for (const auto& item : targetItem) {
    if (item && !item->isCompleteDrag) return false;
  }
  return true;
}

// The pointer leads into lv2VoiceInfo and is valid until that list is replaced. It is null once
// the index has passed the end.
const CarDataInfo* Chapter17MainPlay::GetCurLvData() const {
  if (curLv2Index < 0 || curLv2Index >= static_cast<int>(lv2VoiceInfo.size())) return nullptr;
  return &lv2VoiceInfo[static_cast<size_t>(curLv2Index)];
}

// Serves the first prompt, the following ones and the timed repeat alike: it plays whatever
// curLv2Index points to and does not advance it.
void Chapter17MainPlay::PlayGame2Start() {
  const CarDataInfo* prompt = GetCurLvData();
  if (prompt == nullptr || curLv2Index >= kPrompts) return;
  StartRoutine(PlayLv2Voice(prompt->voiceUrl));
  // Opened while the prompt is still being spoken; the mask set by PlayLv2Voice covers that time.
  isCanClickCar = true;
}

engine::Routine Chapter17MainPlay::PlayLv2Voice(std::string clip) {
  SetMask(true);
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(std::move(clip));
  co_await voice;
  SetMask(false);
  // Started after the voice has ended, so the length of the clip does not shorten the time to
  // answer.
  ReStartTimer();
}

// Clearing first leaves one countdown running however often a wrong vehicle is clicked. When it
// fires, the prompt plays again and starts the next countdown, until a right answer clears it.
void Chapter17MainPlay::ReStartTimer() {
  ClearTimer();
  engine::Ref<Chapter17MainPlay> self(this);
  kit::TimeToolkit::SetTimeout(
      kRepeatAfter,
      [self] {
        if (auto* play = self.get()) play->PlayGame2Start();
      },
      engine::Ref<engine::Object>(this));
}

void Chapter17MainPlay::ClearTimer() { kit::TimeToolkit::ClearAllTimer(); }

void Chapter17MainPlay::Game2Next() {
  ++curLv2Index;
  if (curLv2Index < kPrompts) {
    PlayGame2Start();
    return;
  }
  // Guards the closing scene against a second start.
  if (departed_) return;
  departed_ = true;
  ClearTimer();
  // The mask stays until the page closes.
  SetMask(true);
  // Not waited for: the voice plays while the road scrolls to its end.
  StartRoutine(PlayStartVoice(C::Chapter17TrainPass));
  MoveToScrollLimitAndEndEffect();
}

engine::Routine Chapter17MainPlay::PlayStartVoice(std::string clip) {
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(std::move(clip));
  co_await voice;
}

void Chapter17MainPlay::MoveToScrollLimitAndEndEffect() {
  SetScrolling(false);
  auto* content = scrollContent.get();
  auto* view = scrollRect.get();
  auto* viewRect = view != nullptr ? view->sceneObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
  // Without the parts needed for scrolling the chain goes on directly, so the chapter can still
  // complete.
  if (content == nullptr || viewRect == nullptr) {
    StartRoutine(ActivateLightAndMoveZhanLan());
    return;
  }
  // The part of the content that does not fit in the view: 5000 wide in a view of 1920 gives
  // -3080.
  const float x = -(content->rect().width - viewRect->rect().width);
  engine::Ref<Chapter17MainPlay> self(this);
  engine::tween::AnchorMove(*content, {x, 0.0f}, kEndScroll).SetEase(engine::tween::Ease::Linear).OnComplete([self] {
    if (auto* play = self.get()) play->StartRoutine(play->ActivateLightAndMoveZhanLan());
  });
}

// The light changes first, the barrier moves sideways after a pause, and the cars start once it
// has stopped. A missing barrier skips its movement but not what follows.
engine::Routine Chapter17MainPlay::ActivateLightAndMoveZhanLan() {
  SetLightState(true);
  co_await engine::Seconds(kBeforeBarrier);
  auto* barrier = RectOf(zhanLan);
  if (barrier != nullptr) {
    const engine::Vec2 at = barrier->anchoredPosition();
    auto tween = engine::tween::TweenHandle(engine::tween::AnchorMove(*barrier, {at.x + kBarrierShift, at.y}, kBarrierSeconds).SetEase(engine::tween::Ease::Linear));
    co_await engine::Until(engine::tween::WaitForCompletion(tween));
  }
  StartRoutine(PlayCarPassSoundAndMoveCar());
}

engine::Routine Chapter17MainPlay::PlayCarPassSoundAndMoveCar() {
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(C::Chapter17CarPass));
  if (auto* cars = RectOf(carRoot)) {
    // The second leg keeps the height of 305 and goes on from 1243 to 3227, so the cars continue
    // in a straight horizontal line.
    auto tween = engine::tween::TweenHandle(engine::tween::AnchorMove(*cars, {1243.0f, 305.0f}, kFirstDrive).SetEase(engine::tween::Ease::Linear));
    co_await engine::Until(engine::tween::WaitForCompletion(tween));
  }
  StartRoutine(PlayCarPassSoundAndMoveCar2());
}

// The second drive runs while the stars light up one after another, 1.5 seconds per position, or 9
// seconds for six of them.
engine::Routine Chapter17MainPlay::PlayCarPassSoundAndMoveCar2() {
  auto* cars = RectOf(carRoot);
  engine::tween::TweenHandle drive;
  if (cars != nullptr) drive = engine::tween::TweenHandle(engine::tween::AnchorMove(*cars, {3227.0f, 305.0f}, kSecondDrive).SetEase(engine::tween::Ease::Linear));
  for (const auto& item : targetItem) {
    auto* position = item.get();
    if (position == nullptr) continue;
    engine::Routine star = position->SetStarShow(1.5f);
    co_await star;
  }
  // The stars may finish before the cars do; the completion event waits for both.
  co_await engine::Until(engine::tween::WaitForCompletion(drive));
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter17CompleteEvent::Create(true));
}

void Chapter17MainPlay::SetMask(bool shown) {
  if (auto* page = mainUI.get()) page->SetMaskActive(shown);
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter17MainUI, "Chapter17MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter17Template, OrvoFramework::UIType::RootUILayer);
}
// The voice name is not registered because GameStart assigns it by the item's place in targetItem.
ENGINE_REGISTER_TYPE(T::Chapter17ResponseItem, "Chapter17ResponseItem") {
  using R = T::Chapter17ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("car", &R::car);
  t.Field("line", &R::line);
  t.Field("effNode", &R::effNode);
  t.Field("star", &R::star);
  t.Field("index", &R::index);
  t.Field("mainUI", &R::mainUI);
  t.Field("level", &R::level);
}
ENGINE_REGISTER_TYPE(T::Chapter17DragItem, "Chapter17DragItem") {
  using D = T::Chapter17DragItem;
  t.Base<T::TdDragItemBase>();
  t.Field("Posobj", &D::Posobj);
}
ENGINE_REGISTER_TYPE(T::Chapter17MainPlay, "Chapter17MainPlay") {
  using P = T::Chapter17MainPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("scrollRect", &P::scrollRect);
  t.Field("scrollContent", &P::scrollContent);
  t.Field("carRoot", &P::carRoot);
  t.Field("mainUI", &P::mainUI);
  t.Field("redLight", &P::redLight);
  t.Field("greenLight", &P::greenLight);
  t.Field("zhanLan", &P::zhanLan);
  t.Field("targetItem", &P::targetItem);
}
