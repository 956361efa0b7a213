/*
 * Builds the seat rows of chapter 10, then presents passengers one by one until the map of waiting
 * passengers is empty. GameStart resets the state and starts CreateSeatItems, whose end calls
 * CheckNext; from then on each correct drop leads back to CheckNext through PlayCompleteEffect.
 * CheckNext ties the round together: it picks a free seat and a passenger, gives the seat its
 * picture and voice value, and points the drag item at that seat. The seat must have that value
 * before SetSeatState(true), because the thank-you voice is read from it.
 */
#include "subgames/train/chapter10/Chapter10.h"

#include <algorithm>
#include <charconv>
#include <random>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdNodes.h"
#include "subgames/train/shell/TdPicture.h"

namespace orvo::train {

using OrvoFramework::GameUtility;
using kit::OrvolandMiddleWare;

namespace {

void ShowImage(const engine::Ref<engine::ui::Image>& image, bool active) {
  if (auto* i = image.get()) i->sceneObject()->SetActive(active);
}

}  // namespace

// ---- the page ----

Chapter10LevelPlay* Chapter10MainUI::Play() const { return MainPlayAs<Chapter10LevelPlay>(); }

void Chapter10MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

engine::Routine Chapter10MainUI::StartGame() { return NarrateThenUnmask({TdConstants::Chapter10KCB}); }

// ---- a seat ----

void Chapter10ResponseItem::Awake() {
  // The parts are found by child name. A missing child leaves its reference empty, and the methods
  // that use it check for that, so an incomplete seat still works without that part.
  engine::Transform& self = transform();
  auto part = [&self](const char* name) -> engine::SceneObject* {
    auto* child = self.Find(name);
    return child != nullptr ? &child->object() : nullptr;
  };
  if (auto* id = part("ID")) seatID = engine::Ref<engine::ui::Text>(id->GetComponent<engine::ui::Text>());
  if (auto* have = part("Have")) haveGo = engine::Ref<engine::ui::Image>(have->GetComponent<engine::ui::Image>());
  if (auto* none = part("None")) noneGo = engine::Ref<engine::ui::Image>(none->GetComponent<engine::ui::Image>());
  if (auto* people = part("People")) roleImg = engine::Ref<engine::ui::Image>(people->GetComponent<engine::ui::Image>());
  SetEffNodeActive(false);
}

// Needs row and index to be set first, because the label is built from them; CreateSeatItem does
// so just before the call.
void Chapter10ResponseItem::Init() {
  if (auto* id = seatID.get()) id->text = GetSeatEnglishName();
  SetSeatState(false);
}

void Chapter10ResponseItem::SetSeatState(bool isHaveRole) {
  ShowImage(haveGo, isHaveRole);
  ShowImage(roleImg, isHaveRole);
  ShowImage(noneGo, !isHaveRole);
  // Seating also starts the effect and the voice, while the reset in Init passes false and stays
  // silent.
  if (isHaveRole) StartRoutine(PlayEff());
}

void Chapter10ResponseItem::SetSprite(const std::string& value) {
  url = value;
  // The picture is the part before the first underscore: "abc_3" loads "abc". Without an
  // underscore find gives npos and the whole value is used. The full value stays in url for
  // GetVoiceName.
  LoadPicture(value.substr(0, value.find('_')), roleImg, "chapter 10");
}

// Row and index count from 0: row 0, index 0 gives "01A" and row 9, index 4 gives "10F". The
// letters skip E.
std::string Chapter10ResponseItem::GetSeatEnglishName() const {
  static constexpr const char* kLetters[] = {"A", "B", "C", "D", "F"};
  const int number = row + 1;
  std::string name = (number <= 9 ? "0" : "") + std::to_string(number);
  if (index >= 0 && index < 5) name += kLetters[index];
  return name;
}

std::string Chapter10ResponseItem::GetVoiceName() const {
  const size_t mark = url.find('_');
  // The group stays -1 when there is no underscore or no number after it, and RandomVoice turns
  // that into an empty name. "abc_4" gives group 4.
  int group = -1;
  if (mark != std::string::npos) std::from_chars(url.data() + mark + 1, url.data() + url.size(), group);
  return RandomVoice(group);
}

// Group 3 has a single clip, so the draw does not matter there. A group without a case, such as 2,
// gives "", which PlayEff takes as no voice.
std::string Chapter10ResponseItem::RandomVoice(int sex) {
  const bool first = engine::Random::Range(0, 2) == 0;
  switch (sex) {
    case 0:
      return first ? TdConstants::Chapter10ThankyouMan : TdConstants::Chapter10ThankyouMan2;
    case 1:
      return first ? TdConstants::Chapter10ThankyouWoMen : TdConstants::Chapter10ThankyouWoMen2;
    case 3:
      return TdConstants::Chapter10ChildWoMen1;
    case 4:
      return first ? TdConstants::Chapter10ChildMan1 : TdConstants::Chapter10ChildMan2;
    default:
      return "";
  }
}

void Chapter10ResponseItem::SetEffNodeActive(bool active) { Show(effNode, active); }

// The voice starts when the 1.5 s effect ends. The next passenger is presented 1 s after the drop,
// so this seat's effect and voice overlap with that.
engine::Routine Chapter10ResponseItem::PlayEff() {
  SetEffNodeActive(true);
  co_await engine::Seconds(kEffectSeconds);
  SetEffNodeActive(false);
  const std::string voice = GetVoiceName();
  if (voice.empty()) co_return;
  engine::Routine thanks = GameUtility::PlayAndWaitAudioClip(voice);
  co_await thanks;
}

// ---- the play ----

void Chapter10LevelPlay::GameStart() {
  if (auto* image = dragImg.get()) {
    dragItem = engine::Ref<Chapter10DragItem>(image->sceneObject()->GetComponent<Chapter10DragItem>());
    canvasGroup = engine::Ref<engine::ui::CanvasGroup>(image->sceneObject()->GetComponent<engine::ui::CanvasGroup>());
  }
  list.clear();
  resultIndex.clear();
  mCurKey.clear();
  // Maps each waiting passenger's picture to its seated value. CheckNext removes an entry once
  // that passenger is seated, so the map's size is also the number still to come.
  dragItemSpriteDic = {{TdConstants::Chapter10Role1, TdConstants::Chapter10SitRole1},
                       {TdConstants::Chapter10Role2, TdConstants::Chapter10SitRole2},
                       {TdConstants::Chapter10Role3, TdConstants::Chapter10SitRole3},
                       {TdConstants::Chapter10Role4, TdConstants::Chapter10SitRole4},
                       {TdConstants::Chapter10Role5, TdConstants::Chapter10SitRole5}};
  // This is the number of rows, and it replaces any value set through the registered field.
  columCount = 10;
  if (auto* text = ticketNum.get()) anim = engine::Ref<engine::anim::Animator>(text->sceneObject()->GetComponent<engine::anim::Animator>());
  // The passenger stays invisible until SetSprite's load callback raises the alpha.
  if (auto* group = canvasGroup.get()) group->alpha = 0.0f;
  StartRoutine(CreateSeatItems());
}

// Rows are awaited one at a time, so the list is in row order and CheckNext draws from the
// finished carriage.
engine::Routine Chapter10LevelPlay::CreateSeatItems() {
  for (int row = 0; row < columCount; ++row) {
    engine::Routine one = CreateSeatItem(row);
    co_await one;
  }
  CheckNext();
}

engine::Routine Chapter10LevelPlay::CreateSeatItem(int row) {
  std::shared_ptr<engine::TemplateAsset> asset;
  engine::Routine load = OrvolandMiddleWare::IELoadAsync<engine::TemplateAsset>(
      TdConstants::Chapter10RowItemTemplate, [&asset](std::shared_ptr<engine::TemplateAsset> loaded) { asset = std::move(loaded); });
  co_await load;
  auto* parent = itemParents.get();
  engine::SceneObject* copy = asset && parent != nullptr ? GameUtility::Clone(*asset, parent->sceneObject()) : nullptr;
  if (copy == nullptr) {
    // Without the row the other rows still seat the passengers.
    OrvoFramework::Log::Error("chapter 10: row " + std::to_string(row + 1) + " skipped, no row from " +
                              TdConstants::Chapter10RowItemTemplate);
    co_return;
  }
  engine::Transform& rowTransform = copy->transform();
  for (size_t i = 0; i < rowTransform.childCount(); ++i) {
    auto* seat = rowTransform.GetChild(i)->object().GetComponent<Chapter10ResponseItem>();
    if (seat == nullptr) continue;
    // The index is the child's position, not a count of seats: if the third child is no seat, the
    // fourth still gets D.
    seat->index = static_cast<int>(i);
    seat->row = row;
    seat->Init();
    list.emplace_back(seat);
  }
  if (auto* rect = copy->GetComponent<engine::ui::RectTransform>()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// Called once after the rows are built and again after each hit. The first call has an empty
// mCurKey and erases nothing; with five passengers, the sixth call finds the map empty and ends
// the chapter.
void Chapter10LevelPlay::CheckNext() {
  if (!mCurKey.empty()) dragItemSpriteDic.erase(mCurKey);
  if (dragItemSpriteDic.empty()) {
    if (auto* image = dragImg.get()) image->sceneObject()->SetActive(false);
    StartRoutine(WaitForEff());
    return;
  }
  const int pos = RandomPos();
  if (pos < 0) return;
  // RandomRole needs a non-empty map, since size() - 1 would wrap around at zero; the return above
  // guarantees it.
  mCurKey = RandomRole();
  Chapter10ResponseItem* seat = list[static_cast<size_t>(pos)].get();
  SetSprite();
  seat->SetSprite(dragItemSpriteDic[mCurKey]);
  const std::string name = seat->GetSeatEnglishName();
  if (auto* drag = dragItem.get()) {
    drag->Posobj = engine::Ref<Chapter10ResponseItem>(seat);
    // Cleared for the new passenger, since the last hit set it and the same drag item is used
    // again.
    drag->IsSucc = false;
  }
  if (auto* text = ticketNum.get()) text->text = "19车" + name + "号";
  // The log shows what follows the last slash. With no slash, npos + 1 wraps to 0 and the whole
  // key is printed.
  OrvoFramework::Log::Info("chapter 10: passenger " + mCurKey.substr(mCurKey.rfind('/') + 1) + " to seat " + name);
}

std::string Chapter10LevelPlay::RandomRole() const {
  std::mt19937 generator = engine::Random::MakeGenerator();
  std::uniform_int_distribution<size_t> pick(0, dragItemSpriteDic.size() - 1);
  return std::next(dragItemSpriteDic.begin(), static_cast<std::ptrdiff_t>(pick(generator)))->first;
}

// Draws from the seats not yet in resultIndex: with 50 seats and positions 3 and 17 taken, 48
// remain. Unset references are left out, which is why CheckNext can use the chosen seat without a
// null check.
int Chapter10LevelPlay::RandomPos() {
  std::vector<int> free;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (list[static_cast<size_t>(i)] && std::find(resultIndex.begin(), resultIndex.end(), i) == resultIndex.end()) free.push_back(i);
  }
  if (free.empty()) {
    OrvoFramework::Log::Error("chapter 10: no free seat, no passenger presented");
    return -1;
  }
  std::mt19937 generator = engine::Random::MakeGenerator();
  std::uniform_int_distribution<size_t> pick(0, free.size() - 1);
  const int pos = free[pick(generator)];
  resultIndex.push_back(pos);
  return pos;
}

void Chapter10LevelPlay::SetSprite() {
  engine::Ref<engine::ui::CanvasGroup> group = canvasGroup;
  // The group is captured by reference object and checked, as the load may finish later. The
  // callback ignores its flag, so the alpha rises whatever it says.
  LoadPicture(mCurKey, dragImg, "chapter 10", [group](bool) {
    if (auto* g = group.get()) g->alpha = 1.0f;
  });
}

void Chapter10LevelPlay::PlayErrorAnim() {
  auto* a = anim.get();
  if (a == nullptr) {
    OrvoFramework::Log::Error("chapter 10: the ticket has no animator");
    return;
  }
  // Starting at time 0 makes the shake begin again even if the previous one is still playing.
  a->Play(kTicketAnim, 0, 0.0f);
}

void Chapter10LevelPlay::SetDragImgActive(bool active) {
  if (auto* group = canvasGroup.get()) group->alpha = active ? 1.0f : 0.0f;
}

// The 3 s count from the final CheckNext, which itself runs 1 s after the drop, so the event comes
// about 4 s after the last passenger is dropped on the seat.
engine::Routine Chapter10LevelPlay::WaitForEff() {
  co_await engine::Seconds(kEndAfter);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter10CompleteEvent::Create(true));
}

// ---- the passenger ----

void Chapter10DragItem::Touch(engine::physics::Collider2D* other) {
  // Only remembers that the area was touched; OnDropped uses the flag to tell a wrong seat from a
  // drop elsewhere, then clears it.
  if (other != nullptr && other->sceneObject()->name() == kTargetArea) _isEnterTargetArea = true;
  TdSingleDragItem::Touch(other);
}

void Chapter10DragItem::OnDropped() {
  Chapter10ResponseItem* seat = CheckEquals();
  const bool hit = seat != nullptr;
  // What this drop earns is decided now; a drag during the reaction starts afresh.
  const bool entered = _isEnterTargetArea;
  _isEnterTargetArea = false;
  if (hit) {
    // Seated (and invisible, though still hit) until the next passenger is presented.
    IsSucc = true;
    seat->SetSeatState(true);
  }
  StartRoutine(PlayCompleteEffect(hit, entered));
}

// There are three outcomes: a hit hides the passenger and presents the next one after 1 s, a miss
// that touched the target area plays the error sound and shakes the ticket after 1 s, and any
// other miss ends silently.
engine::Routine Chapter10DragItem::PlayCompleteEffect(bool hit, bool entered) {
  engine::Ref<Chapter10LevelPlay> level = play;
  if (hit) {
    if (auto* l = level.get()) l->SetDragImgActive(false);
  }
  if (!hit && !entered) co_return;
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(hit ? TdConstants::SuccSound : TdConstants::ErrorSound));
  co_await engine::Seconds(kReactionSeconds);
  // The level is looked up again after the wait because it may have gone in the meantime.
  auto* l = level.get();
  if (l == nullptr) co_return;
  if (hit) {
    l->CheckNext();
  } else {
    l->PlayErrorAnim();
  }
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter10MainUI, "Chapter10MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter10Template, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::Chapter10ResponseItem, "Chapter10ResponseItem") {
  using R = T::Chapter10ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("index", &R::index);
  t.Field("row", &R::row);
  t.Field("effNode", &R::effNode);
}
// The seat list, the passenger map and the animator are not registered, as GameStart and the row
// building fill them at run time.
ENGINE_REGISTER_TYPE(T::Chapter10LevelPlay, "Chapter10LevelPlay") {
  using L = T::Chapter10LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("itemParents", &L::itemParents);
  t.Field("dragImg", &L::dragImg);
  t.Field("ticketNum", &L::ticketNum);
  t.Field("columCount", &L::columCount);
}
// Posobj is left out here, unlike in chapter 1's drag item, because CheckNext assigns it for each
// passenger.
ENGINE_REGISTER_TYPE(T::Chapter10DragItem, "Chapter10DragItem") {
  using D = T::Chapter10DragItem;
  t.Base<T::TdDragItemBase>();
  t.Field("play", &D::play);
}
