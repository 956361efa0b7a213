// The two-player trade page: loading the launcher, aiming and firing the shell, the trade table and the
// reward's flight to the counter.
#include <algorithm>
#include <cmath>
#include <string>

#include "subgames/stoneage/pages/PVPPages.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Sprite.h"
#include "framework/sound/Sound.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/stoneage/models/Constants.h"
#include "subgames/stoneage/models/ItemTable.h"
#include "subgames/stoneage/pages/PageHelpers.h"
#include "subgames/stoneage/shell/HuxGameUtility.h"

namespace orvo::stoneage {

using namespace detail;

namespace {
// A missing clip is skipped silently, so callers need no null test of their own.
void PlayMultiple(const std::shared_ptr<engine::audio::AudioClip>& clip) {
  if (clip) OrvoFramework::Sound::PlayMultipleSound(clip, false, 1.0f);
}
// Gives 0 for a missing clip, so a wait built on this length adds no delay instead of stalling the
// page.
double LengthOf(const std::shared_ptr<engine::audio::AudioClip>& clip) {
  return clip ? OrvoFramework::HuxGameUtility::GetAudioClipLength(clip) : 0.0;
}
}  // namespace

void PVPExchangeItem::Start() {
  engine::Ref<PVPExchangeItem> self(this);
  if (mAddButton) mAddButton->onClick.AddListener([self] {
      if (self) self->AddButtonClicked();
    });
}

// The page is asked before anything is counted: a refused animal leaves both the number and its
// text as they were. Only this row's own count drops here. The model is charged later, in
// ExchangeItem, so leaving without a trade costs nothing. With 3 held, one accepted click shows 2.
void PVPExchangeItem::AddButtonClicked() {
  if (!mExchangePage || !mExchangePage->CanMove || mDataStoreNum <= 0 || mDisplayNum <= 0) return;
  if (!mExchangePage->AddAnimalToPaoTong(static_cast<int>(id))) return;
  PlayMultiple(clickClip);
  --mDataStoreNum;
  UpdateNum(mDataStoreNum);
}

// Changes the text alone; mDataStoreNum, which decides whether another click is allowed, is kept
// by the callers.
void PVPExchangeItem::UpdateNum(int num) {
  if (mCntTxt) mCntTxt->text = std::to_string(num);
}

// Sets both counters from the model's figure, dropping whatever clicks had taken off. mDisplayNum
// then stays at this figure while mDataStoreNum counts down with each accepted click.
void PVPExchangeItem::UpdateDataStoreNum(int num) {
  mDataStoreNum = mDisplayNum = num;
  UpdateNum(num);
}

void PVPSelectObj::UpdateIcon(EPVPCellType itemID) {
  const std::pair<engine::SceneObject*, EPVPCellType> icons[] = {{ChickenObj.get(), EPVPCellType::Chicken},
                                                                 {SheepObj.get(), EPVPCellType::Sheep},
                                                                 {PigObj.get(), EPVPCellType::Pig},
                                                                 {RowObj.get(), EPVPCellType::Cow}};
  // The kind is checked before any icon is touched. Without this, an unknown kind would match none
  // of the four and the loop would switch them all off; as it is, the old icon stays.
  const bool animal = std::any_of(std::begin(icons), std::end(icons), [&](const auto& icon) { return icon.second == itemID; });
  if (!animal) return;
  for (const auto& [icon, kind] : icons) {
    if (icon != nullptr) icon->SetActive(kind == itemID);
  }
}

void PVPSelectObj::UpdateNum(int num) {
  if (NumTxt) NumTxt->text = std::to_string(num);
}

// Launches the shell along the line from start to end and waits until the flight is over. The
// result is the target that was hit, or an empty handle for a miss or for a shell destroyed on the
// way. A missing end falls back to the start point, which gives no direction and so counts as a
// miss.
engine::Task<engine::Ref<PVPExchangeTargetItem>> PVPPaoFly::StartFly(engine::Ref<engine::Transform> start,
                                                                     engine::Ref<engine::Transform> end) {
  engine::Ref<PVPPaoFly> self(this);
  object().SetActive(true);
  // Both results are cleared before the launch, because a launch without direction ends inside
  // StartFly and sets FlyEnd at once. Clearing them afterwards would lose that signal and the wait
  // below would not finish.
  TargetItem = {};
  FlyEnd = false;
  const engine::Vec3 from = start ? start->position() : transform().position();
  const engine::Vec3 to = end ? end->position() : from;
  // Only x and y count for the aim. From (0,0) to (3,4) the length is 5 and the direction passed
  // on is (0.6, 0.8).
  const engine::Vec2 way{to.x - from.x, to.y - from.y};
  const float length = glm::length(way);
  StartFly(length <= 0.00001f ? engine::Vec2{0, 0} : way / length, from);
  // The wait's condition holds only plain pointers: a handle copied into a lambda inside a co_await
  // expression is released twice by this compiler.
  const engine::Ref<PVPPaoFly>* shell = &self;
  co_await engine::Until([shell] { return !*shell || (*shell)->FlyEnd; });
  co_return self ? self->TargetItem : engine::Ref<PVPExchangeTargetItem>();
}

// Normalises the direction again, so a caller may pass a vector of any length and the speed stays
// the same. The start position is kept for the range test in Update.
void PVPPaoFly::StartFly(engine::Vec2 direction, engine::Vec3 startPos) {
  isMoving = true;
  const float length = glm::length(direction);
  const engine::Vec2 unit = length <= 0.00001f ? engine::Vec2{0, 0} : direction / length;
  flightDirection = {unit.x, unit.y, 0};
  startPosition = startPos;
  transform().SetPosition(startPos);
  // Turns the shell to point along its flight: the direction (0, 1) gives 90 degrees, (-1, 0)
  // gives 180. With no direction the angle is 0.
  transform().SetEulerAngles({0, 0, glm::degrees(std::atan2(unit.y, unit.x))});
  object().SetActive(true);
  // Without a direction the shell would hover for ever: a miss.
  if (length <= 0.00001f) StopFly();
}

// Sweeps the shell's box over the whole distance of this frame before moving it, so that a fast
// shell cannot jump over a thin target between two frames. The shell moves the full step only if
// the sweep meets nothing but its own collider.
void PVPPaoFly::Update() {
  if (!isMoving) return;
  const float step = speed * engine::Time::deltaTime();
  const engine::Vec3 at = transform().position();
  const engine::Vec2 way{flightDirection.x, flightDirection.y};
  auto* own = GetComponent<engine::physics::BoxCollider2D>();
  // Without a box collider, or in a frame of no length, there is nothing to sweep and only the
  // plain move and the range test remain.
  if (own != nullptr && step > 0) {
    const engine::Vec3 scale = transform().lossyScale();
    // The sweep needs the size in world units, hence the scale; abs keeps it positive when a
    // parent is mirrored with a negative scale.
    const engine::Vec2 size{std::abs(own->size().x * scale.x), std::abs(own->size().y * scale.y)};
    const float angle = transform().eulerAngles().z;
    for (const auto& hit : engine::physics::Physics2D::BoxCastAll({at.x, at.y}, size, angle, way, step,
                                                                  engine::physics::Physics2D::kAllLayers)) {
      if (hit.collider == nullptr || hit.collider == own) continue;
      // The shell is put at the point of contact first, then the contact is handled by the same
      // method as a trigger event. Returning here skips the full step, which would carry the shell
      // past what it hit.
      transform().SetPosition(at + flightDirection * hit.distance);
      OnTriggerEnter2D(hit.collider);
      return;
    }
  }
  const engine::Vec3 next = at + flightDirection * step;
  transform().SetPosition(next);
  // Range is measured in a straight line from the launch point, and the shell may overshoot it by
  // up to one frame's step before this ends the flight as a miss.
  if (glm::length(next - startPosition) > maxFlightDistance) StopFly();
}

// Ends a flight as a miss: the target is left empty and FlyEnd releases the routine waiting in
// StartFly.
void PVPPaoFly::StopFly() {
  isMoving = false;
  object().SetActive(false);
  TargetItem = {};
  FlyEnd = true;
}

void PVPPaoFly::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  // One contact ends a flight; a contact of a shell at rest means nothing.
  if (!isMoving) return;
  isMoving = false;
  FlyEnd = true;
  // Hitting a collider that carries no PVPExchangeTargetItem also ends the flight. TargetItem is
  // still empty from the launch, so the waiting routine reports a miss.
  auto* target = other == nullptr ? nullptr : other->object().GetComponent<PVPExchangeTargetItem>();
  if (target == nullptr) return;
  TargetItem = engine::Ref<PVPExchangeTargetItem>(target);
  object().SetActive(false);
}

void PVPPaoComp::Start() {
  mDataModel = Model<PVPDataModel>();
  if (paodanPre) paodanPre->SetActive(false);
  if (paodanFly) paodanFly->object().SetActive(false);
  rectTransform = GetComponent<engine::ui::RectTransform>();
  rotateAngle = 0;
  // The page's root is turned by 90 degrees for player 1 and by -90 for player 2, so the same drag
  // on the screen must turn the launcher the opposite way. The current player has to be set in the
  // model before this runs.
  dir = mDataModel != nullptr && mDataModel->GetCurPlayer() == 1 ? 1 : -1;
}

// CanMove becomes true when the page accepts the first animal, so an empty launcher cannot be
// grabbed. isDown makes a second finger's press count for nothing.
void PVPPaoComp::OnPointerDown(engine::ui::PointerEventData&) {
  if (!CanMove || isDown) return;
  isDown = true;
  if (paodanPre) paodanPre->SetActive(true);
}

void PVPPaoComp::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!isDown || !CanMove) return;
  // The clamped angle is what is stored, so dragging beyond the limit does not build up and the
  // launcher answers at once when the finger turns back. With a sensitivity of 0.5, a drag of 10
  // turns player 1's launcher by 5 degrees and player 2's by -5.
  rotateAngle = std::clamp(rotateAngle + eventData.delta.y * static_cast<float>(dir) * rotationSensitivity, -kMaxAngle, kMaxAngle);
  transform().SetLocalEulerAngles({0, 0, rotateAngle});
}

void PVPPaoComp::OnPointerUp(engine::ui::PointerEventData&) {
  if (!isDown || !CanMove) return;
  isDown = false;
  // Dropped before the shot so that the launcher can be neither turned nor fired again. One shot
  // is all a visit gives, since both a hit and a miss lead to the page closing.
  CanMove = false;
  StartRoutine(PaoFly());
  if (paodanPre) paodanPre->SetActive(false);
}

// Fires the shell and hands the outcome to the page. PaoEnd is called for a miss as well, and also
// when there is no shell to fire, because it is what closes the page and passes the turn.
engine::Routine PVPPaoComp::PaoFly() {
  engine::Ref<PVPPaoComp> self(this);
  PlayMultiple(flyClip);
  engine::Ref<PVPExchangeTargetItem> target;
  if (paodanFly) {
    target = co_await paodanFly->StartFly(engine::Ref<engine::Transform>(startRect.get()), engine::Ref<engine::Transform>(endRect.get()));
  }
  // The page may have been closed while the shell was in the air; then there is nobody left to
  // report to.
  if (!self) co_return;
  if (target) engine::Log::Info("飞完了" + ItemName(static_cast<ItemID>(target->id)));
  if (mExchangePage) mExchangePage->PaoEnd(target.get());
}

// The most animals of one kind that a load may hold. For 101, 102 and 103 the cap is exactly the
// price of one animal of the next kind in ExchangeItem (3, 2 and 3). An unknown id gets 0, so it
// can never be loaded.
int PVPExchangePage::MaxItemOf(int id) {
  switch (id) {
    case 101: return 3;
    case 102: return 2;
    case 103: return 3;
    case 104: return 1;
    default: return 0;
  }
}

void PVPExchangePage::OnInit() {
  UILogicBase::OnInit();
  // The second parameter is there only for its type, from which the component class is deduced;
  // its value is not read. A missing node yields null, which is why the rest of the page tests
  // these pointers.
  auto part = [this]<class C>(const char* node, C*) -> C* {
    auto* object = GetVariable(node);
    return object == nullptr ? nullptr : object->GetComponent<C>();
  };
  mChickenItem = part("mChickenItem", mChickenItem);
  mSheepItem = part("mSheepItem", mSheepItem);
  mPigItem = part("mPigtem", mPigItem);
  mRowItem = part("mRowItem", mRowItem);
  mItemObj = part("mItemObj", mItemObj);
  mPaoComp = part("mPaoComp", mPaoComp);
  imgTemplate = part("mFlyAnimal", imgTemplate);
}

// The args go only to the base class; whose trade this is comes from the model's current player.
// The add buttons stay dead until InitializedGameAudio sets CanMove, but the back and rule buttons
// are wired before that.
void PVPExchangePage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  RegisterButtonEvents();
  InitializedGame();
  StartRoutine(InitializedGameAudio());
}

void PVPExchangePage::RegisterButtonEvents() {
  engine::Ref<PVPExchangePage> self(this);
  AddButtonClick("mBackBtn", [self] {
    if (self) self->BackBtnClicked();
  });
  AddButtonClick("mRuleBtn", [self] {
    if (self) self->RuleBtnClicked();
  });
}

void PVPExchangePage::InitializedGame() {
  PVPModel = Model<PVPDataModel>();
  mPlayerID = PVPModel == nullptr ? 1 : PVPModel->GetCurPlayer();
  if (auto* root = GetVariable("mRoot")) root->transform().SetLocalEulerAngles({0, 0, mPlayerID == 1 ? 90.0f : -90.0f});
  // The flying picture is a template that stays hidden; ExchangeSuccess switches on copies of it.
  SetNodeActive("mFlyAnimal", false);
  UpdateAnimalNum();
  if (PVPModel != nullptr && PVPModel->mPVPData) {
    auto* icon = GetVariable("mPlayerIcon");
    LoadAvatarOnto(mPlayerID, avatarPath, PVPModel->GetPlayerData(mPlayerID).Avatar,
                   engine::Ref<engine::ui::Image>(icon == nullptr ? nullptr : icon->GetComponent<engine::ui::Image>()));
  }
}

// Trading opens once the explanation has been heard. Without a clip the wait is zero seconds long.
engine::Routine PVPExchangePage::InitializedGameAudio() {
  PlayMultiple(explainClip);
  co_await engine::Seconds(LengthOf(explainClip));
  CanMove = true;
}

// Sets the four rows back to the model's figures, both at opening and after a trade, when the
// local countdown of the clicks no longer holds. Without a model they show 0.
void PVPExchangePage::UpdateAnimalNum() {
  for (int id = 101; id <= 104; ++id) {
    if (auto* item = GetItem(id)) item->UpdateDataStoreNum(PVPModel == nullptr ? 0 : PVPModel->GetItemNum(mPlayerID, id));
  }
}

// The first animal fixes the kind for the whole load (-1 means empty) and arms the launcher.
// Another kind or a full load is refused with false, on which the clicked row keeps its number.
bool PVPExchangePage::AddAnimalToPaoTong(int id) {
  if (CurItemID == -1) {
    SetNodeActive("mItemObj", true);
    if (mItemObj != nullptr) mItemObj->UpdateIcon(static_cast<EPVPCellType>(id));
    CurItemID = id;
    if (mPaoComp != nullptr) mPaoComp->CanMove = true;
  } else if (CurItemID != id) {
    return false;
  }
  if (ItemCount >= GetMaxItem()) return false;
  ++ItemCount;
  if (mItemObj != nullptr) mItemObj->UpdateNum(ItemCount);
  return true;
}

void PVPExchangePage::RuleBtnClicked() { SetNodeActive("mRolePanel", true); }

void PVPExchangePage::BackBtnClicked() { ClosePage(); }

// A shot with nothing loaded, a miss, and a pair of kinds or an amount without a rate all end in
// the same way: the page closes and the turn is lost, but no animal is. On success the model is
// already updated when the reward animation starts.
void PVPExchangePage::PaoEnd(PVPExchangeTargetItem* targetItem) {
  int exCount = 0;
  if (CurItemID == -1 || targetItem == nullptr || !ExchangeItem(targetItem->id, CurItemID, ItemCount, exCount)) {
    ExchangeError();
    return;
  }
  StartRoutine(ExchangeSuccess(engine::Ref<PVPExchangeTargetItem>(targetItem), exCount));
}

void PVPExchangePage::ExchangeError() { ClosePage(); }

// Books a trade in the model at fixed rates between neighbouring kinds. Going down, each animal
// brings several: two of 102 shot at 101 give 6. Going up, only full groups count, so give is
// worked back from gain: four of 101 shot at 102 would give 1, take 3 and leave 1. Any other pair
// returns false with exCount 0 and the model untouched.
bool PVPExchangePage::ExchangeItem(int targetId, int exchangeID, int exchangeNum, int& exCount) {
  exCount = 0;
  const int n = exchangeNum;
  int gain = 0;
  int give = 0;
  if (targetId == 101 && exchangeID == 102) {
    gain = 3 * n, give = n;
  } else if (targetId == 102 && exchangeID == 103) {
    gain = 2 * n, give = n;
  } else if (targetId == 102 && exchangeID == 101 && n >= 3) {
    gain = n / 3, give = 3 * gain;
  } else if (targetId == 103 && exchangeID == 104) {
    gain = 3 * n, give = n;
  } else if (targetId == 103 && exchangeID == 102 && n >= 2) {
    gain = n / 2, give = 2 * gain;
  } else if (targetId == 104 && exchangeID == 103 && n >= 3) {
    gain = n / 3, give = 3 * gain;
  } else {
    return false;
  }
  if (PVPModel == nullptr) return false;
  // What is given goes first, so that the win test that the gain runs sees the herd as paid.
  PVPModel->SubTaskNum(mPlayerID, static_cast<EPVPCellType>(exchangeID), give);
  PVPModel->AddTaskNum(mPlayerID, static_cast<EPVPCellType>(targetId), gain);
  exCount = gain;
  return true;
}

// Has to cover the same ids as the loop in UpdateAnimalNum. The result may be null, for an unknown
// id or for a row that OnInit did not find.
PVPExchangeItem* PVPExchangePage::GetItem(int id) const {
  switch (id) {
    case 101: return mChickenItem;
    case 102: return mSheepItem;
    case 103: return mPigItem;
    case 104: return mRowItem;
    default: return nullptr;
  }
}

void PVPExchangePage::OnGameWin(OrvoFramework::EventHandlerBase&) { Open<PVPWinPage>(); }

// Shows a trade that is already booked: loads the reward's icon, sends one copy per gained animal
// from the target to its counter, then refreshes the numbers and closes. Every wait is followed by
// a test of the page's handle, as the player can leave at any time.
engine::Routine PVPExchangePage::ExchangeSuccess(engine::Ref<PVPExchangeTargetItem> target, int count) {
  engine::Ref<PVPExchangePage> self(this);
  auto* config = Model<SAStaticConfigGlobalControl>();
  const std::string icon = config == nullptr || !target ? std::string() : config->GetItemTableData(target->id).icon;
  if (imgTemplate != nullptr && target) imgTemplate->transform().SetPosition(target->transform().position());
  struct Delivery {
    bool arrived = false;
    std::shared_ptr<engine::ui::Sprite> sprite;
  };
  // Shared with the load callback, so a picture that arrives after this routine has ended still
  // has a valid place to be written to.
  auto delivery = std::make_shared<Delivery>();
  kit::OrvolandMiddleWare::LoadAsync<engine::ui::Sprite>(icon, [delivery](std::shared_ptr<engine::ui::Sprite> sprite) {
    delivery->sprite = std::move(sprite);
    // Set for a failed load too, where the sprite is null, so that the wait below ends either way.
    delivery->arrived = true;
  });
  const Delivery* pending = delivery.get();
  co_await engine::Until([pending] { return pending->arrived; });
  if (!self) co_return;
  PVPExchangeItem* counter = target ? GetItem(target->id) : nullptr;
  if (delivery->sprite == nullptr || imgTemplate == nullptr) {
    // The trade is made; without its picture the page goes straight on to the counters and closes.
    engine::Log::Error("加载交换图标失败: " + icon);
  } else {
    // Without a counter the copies have nowhere to land and stay at the target's position.
    const engine::Vec3 land = counter != nullptr ? counter->transform().position() : imgTemplate->transform().position();
    for (int k = 0; k < count; ++k) {
      if (!self || imgTemplate == nullptr) co_return;
      engine::SceneObject* copy = engine::Instantiate(imgTemplate->object(), imgTemplate->object().parent());
      auto* image = copy->GetComponent<engine::ui::Image>();
      image->sprite = delivery->sprite;
      // The native size is taken from the sprite, so the sprite has to be assigned first.
      image->SetNativeSize();
      copy->transform().SetPosition(imgTemplate->transform().position());
      // The template is inactive, so its copy has to be switched on to be seen.
      copy->SetActive(true);
      engine::Ref<engine::SceneObject> flying(copy);
      // The copy is held by a handle because the page, and the copy with it, may be gone before
      // the flight ends.
      engine::tween::Move(copy->transform(), land, kFlySeconds).OnComplete([flying] {
        if (flying) engine::Object::Destroy(flying.get());
      });
      co_await engine::Seconds(kBetweenSeconds);
    }
  }
  if (!self) co_return;
  // Read from the model only now, after the copies have been sent, so the numbers do not change
  // ahead of the animation.
  UpdateAnimalNum();
  if (counter != nullptr) {
    if (auto* stars = counter->GetComponent<StarAnimation>()) stars->StarShow();
  }
  PlayMultiple(hitClip);
  co_await engine::Seconds(LengthOf(hitClip) + kAfterHitSeconds);
  if (self) ClosePage();
}

void PVPExchangePage::ClosePage() { DestroyOpen<PVPExchangePage>(); }

void PVPExchangePage::OnClose() {
  UILogicBase::OnClose();
  // Every way out passes the turn. Leaving the sub-game mid-trade saves before the pages go, so the
  // saved game still holds the trade and reopens it.
  if (PVPModel == nullptr || !PVPModel->mPVPData) return;
  // The order matters: the next player must be set before the round end is published, because
  // PVPPlayerControl answers it by starting a round for whoever is current. When player 1 leaves,
  // the model is set to 2, the end of round 1 is published, and round 2 starts.
  PVPModel->SetExchangeProgress(mPlayerID, false);
  PVPModel->SetCurPlayer(mPlayerID == 1 ? 2 : 1);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(EventPVPRoundEnd::Create(mPlayerID));
}

}  // namespace orvo::stoneage

namespace S = orvo::stoneage;

ENGINE_REGISTER_TYPE(S::PVPExchangeTargetItem, "PVPExchangeTargetItem") {
  t.Base<engine::Behaviour>();
  // This id is the targetId of ExchangeItem, so a target needs one of 101 to 104 for a shot at it
  // to trade.
  t.Field("id", &S::PVPExchangeTargetItem::id);
}
ENGINE_REGISTER_TYPE(S::PVPExchangeItem, "PVPExchangeItem") {
  using I = S::PVPExchangeItem;
  t.Base<engine::Behaviour>();
  t.Field("mCntTxt", &I::mCntTxt);
  t.Field("mAddButton", &I::mAddButton);
  // Uses the same numbers as the targets; it is passed to AddAnimalToPaoTong as the kind being
  // loaded.
  t.Field("id", &I::id);
  t.Field("mExchangePage", &I::mExchangePage);
  t.Field("clickClip", &I::clickClip);
}
ENGINE_REGISTER_TYPE(S::PVPSelectObj, "PVPSelectObj") {
  using O = S::PVPSelectObj;
  t.Base<engine::Behaviour>();
  t.Field("RowObj", &O::RowObj);
  t.Field("ChickenObj", &O::ChickenObj);
  t.Field("PigObj", &O::PigObj);
  t.Field("SheepObj", &O::SheepObj);
  t.Field("NumTxt", &O::NumTxt);
}
ENGINE_REGISTER_TYPE(S::PVPPaoFly, "PVPPaoFly") {
  t.Base<engine::Behaviour>();
  t.Field("speed", &S::PVPPaoFly::speed);
  t.Field("maxFlightDistance", &S::PVPPaoFly::maxFlightDistance);
}
ENGINE_REGISTER_TYPE(S::PVPPaoComp, "PVPPaoComp") {
  using C = S::PVPPaoComp;
  t.Base<engine::Behaviour>();
  t.Field("mExchangePage", &C::mExchangePage);
  t.Field("paodanPre", &C::paodanPre);
  t.Field("paodanFly", &C::paodanFly);
  t.Field("startRect", &C::startRect);
  t.Field("endRect", &C::endRect);
  t.Field("rotationSensitivity", &C::rotationSensitivity);
  t.Field("flyClip", &C::flyClip);
}
ENGINE_REGISTER_TYPE(S::PVPExchangePage, "PVPExchangePage") {
  // Only the two clips are registered here. The page's nodes are looked up by name in OnInit
  // instead.
  S::detail::RegisterPage(t, "PVPExchangePage");
  t.Field("explainClip", &S::PVPExchangePage::explainClip);
  t.Field("hitClip", &S::PVPExchangePage::hitClip);
}
