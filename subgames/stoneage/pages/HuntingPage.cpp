// The hunting page: its state machine, the prey draw, the throws and the dog against an attacker.
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Sprite.h"
#include "framework/kernel/Log.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/stoneage/models/HomelandEvents.h"
#include "subgames/stoneage/pages/PageHelpers.h"
#include "subgames/stoneage/play/Hunting.h"

namespace orvo::stoneage {

using namespace detail;

namespace {
// Returns null when either the node or the component is absent, which is why the page tests its
// parts before using them.
template <class C>
C* PartOn(const OrvoFramework::UILogicBase& page, const char* node) {
  auto* object = page.GetVariable(node);
  return object == nullptr ? nullptr : object->GetComponent<C>();
}
}  // namespace

void HuntingPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  engine::Ref<HuntingPage> self(this);
  AddButtonClick("mBackBtn", [] {
    DestroyOpen<HuntingPage>();
    Open<HomelandPage>();
  });
  AddButtonClick("mToolBtn", [] { Open<HLToolsPage>({std::any(false)}); });
  AddButtonClick("mTaskBtn", [] { Open<HLTaskPage>(); });
  AddButtonClick("mBoneBtn", [] { Open<FeedDogPage>(); });
  AddButtonClick("mHuntPerson", [self] {
    if (self) self->HunPersonClicked();
  });
  AddButtonClick("mHuntingBtn", [self] {
    if (self) self->HuntingBtnClicked();
  });
  mTaskDataModel = Model<HLTaskDataModel>();
  mDogDataModel = Model<HLDogDataModel>();
  mToolDataModel = Model<HLToolDataModel>();
  mConfigDataModel = Model<SAStaticConfigGlobalControl>();
  // Called once by hand to give the bone button its first state; after that the event keeps it up
  // to date.
  OnEventDogFoodNumChanged();
  onFood_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase&) {
    if (self) self->OnEventDogFoodNumChanged();
  });
  if (auto* events = OrvoFramework::GameMain::Event()) events->AddListener<EventDogFoodNumChanged>(onFood_);
  huntLine = PartOn<HuntLine>(*this, "mHuntLine");
  huntPerson = PartOn<HuntPerson>(*this, "mHuntPerson");
  mNormalAnimalAnimation = PartOn<NormalAnimalAnimation>(*this, "mNormalAnimal");
  mAttackAnimalAnimation = PartOn<AttackAnimalAnimation>(*this, "mAttackAnimal");
  if (startBgmAudio) OrvoFramework::Sound::PlayBackgroundMusic(startBgmAudio, true, 1.0f);
  for (const char* hidden : {"mHuntLine", "mFlyImage", "mAnimalRet", "mNormalAnimal", "mAttackAnimal"}) {
    SetNodeActive(hidden, false);
  }
  SetNodeActive("mDog", mDogDataModel != nullptr && mDogDataModel->HasDog());
  ShowToolWindow(false, false);
  // Comes last because it uses huntPerson, found above, and starts the first round.
  SetStateNone();
}

void HuntingPage::OnClose() {
  UILogicBase::OnClose();
  if (auto* events = OrvoFramework::GameMain::Event()) events->RemoveListener<EventDogFoodNumChanged>(onFood_);
  OrvoFramework::Sound::StopBackgroundMusic();
  OrvoFramework::Sound::StopSingleSound();
  OrvoFramework::Sound::StopAllMultipleSound();
  StopRoutine(tipsHunt_);
  StopRoutine(tipsHunting_);
  // Stops a throw in flight, so its landing step does not run on a closed page.
  flySequence.Kill();
}

// The button works only if there is both a dog and food for it. A missing model counts as no dog.
void HuntingPage::OnEventDogFoodNumChanged() {
  SetButtonInteractable("mBoneBtn", mDogDataModel != nullptr && mDogDataModel->HasDog() && mDogDataModel->HasDogFood());
}

// The window moves only vertically: y is -50 when shown and 300 when hidden, while x keeps its
// value. Without withAni it jumps there directly.
void HuntingPage::ShowToolWindow(bool isShow, bool withAni) {
  if (isShow && huntPerson != nullptr) huntPerson->PlayIdleAnimation();
  if (!toolsRectTran) return;
  toolsRectTran->sceneObject()->SetActive(isShow);
  const engine::Vec2 to{toolsRectTran->anchoredPosition().x, isShow ? -50.0f : 300.0f};
  if (withAni) engine::tween::AnchorMove(*toolsRectTran, to, kToolWindowSeconds);
  else toolsRectTran->SetAnchoredPosition(to);
}

// The start of every round, on opening and after each result. The animal id is wiped here, so
// anything that still needs it, such as an award, must run earlier.
void HuntingPage::SetStateNone() {
  huntingAnimalID = 0;
  state = HuntingState::None;
  if (huntPerson != nullptr) huntPerson->PlayIdleAnimation();
  if (lineTipsAudio) OrvoFramework::Sound::PlaySingleSound(lineTipsAudio, true, 1.0f);
  // The old loop is stopped first so that two never talk over each other. The state is already
  // None at this point, which the new loop needs in order to keep running.
  CancelCurrentTimer();
  tipsHunt_ = StartRoutine(TipsLoopAsync());
}

void HuntingPage::CancelCurrentTimer() {
  StopRoutine(tipsHunt_);
  tipsHunt_ = {};
}
void HuntingPage::CancelCurrentHuntingTimer() {
  StopRoutine(tipsHunting_);
  tipsHunting_ = {};
}

engine::Routine HuntingPage::TipsLoopAsync() {
  while (state == HuntingState::None) {
    if (huntTipsAudio) OrvoFramework::Sound::PlayMultipleSound(huntTipsAudio, false, 1.0f);
    co_await engine::Seconds(kTipsSeconds);
  }
}

// Unlike the loop above, this one waits before it speaks, so a player who clicks in time hears
// nothing. The state is tested again after the wait because the hunt may have ended meanwhile.
engine::Routine HuntingPage::TipsHuntingLoopAsync() {
  while (state == HuntingState::Hunting) {
    co_await engine::Seconds(kTipsSeconds);
    if (state == HuntingState::Hunting) PlaySingle(clickTipsAudio);
  }
}

void HuntingPage::HunPersonClicked() {
  if (state != HuntingState::None) return;
  StartRoutine(Hunt());
}

// Leaves None before the first wait, so a second click on the hunter during the attack animation
// is refused. The state then stays at StartHunting until the line calls back, and the hunting
// button does nothing until that moment.
engine::Routine HuntingPage::Hunt() {
  state = HuntingState::StartHunting;
  CancelCurrentTimer();
  PlaySingle(lineStartAudio);
  if (huntPerson != nullptr) co_await huntPerson->PlayAttackAnimation();
  if (huntPerson != nullptr) huntPerson->PlayAttackIdleAnimation();
  huntingAnimalID = GetRandomAnimalID();
  engine::Ref<HuntingPage> self(this);
  if (huntLine != nullptr) {
    huntLine->HuntingLine(huntingAnimalID, [self] {
      if (self) self->LineAnimationComplete();
    });
  }
}

void HuntingPage::LineAnimationComplete() {
  state = HuntingState::Hunting;
  CancelCurrentHuntingTimer();
  tipsHunting_ = StartRoutine(TipsHuntingLoopAsync());
}

// The state stays at Hunting, so the button can be pressed repeatedly until the line reports its
// end. Each press starts the reminder's wait afresh.
void HuntingPage::HuntingBtnClicked() {
  if (state != HuntingState::Hunting) return;
  if (huntPerson != nullptr) huntPerson->PlayPullAnimation();
  engine::Ref<HuntingPage> self(this);
  if (huntLine != nullptr) {
    huntLine->OnClickScreen([self] {
      if (self) self->OnHuntLineEnd();
    });
  }
  CancelCurrentHuntingTimer();
  tipsHunting_ = StartRoutine(TipsHuntingLoopAsync());
}

// The prey was already drawn in Hunt; here its id only selects the branch. HuntingEnd blocks both
// the hunter and the hunting button while the result plays.
void HuntingPage::OnHuntLineEnd() {
  CancelCurrentHuntingTimer();
  if (huntPerson != nullptr) huntPerson->PlayIdleAnimation();
  state = HuntingState::HuntingEnd;
  SetNodeActive("mHuntLine", false);
  if (IsHuntingAttackAnimal(huntingAnimalID)) GetAttackAnimal();
  else StartRoutine(GetNormalAnimal());
}

// Picks an id by adding up the weights until the sum exceeds r. The limits are 25, 45, 55 and 60:
// r = 24 gives 101, r = 25 gives 102, r = 50 gives 201 and r = 57 gives 202. Values of 60 or more
// fall through to 202.
int HuntingPage::AnimalForDraw(int r) {
  static constexpr int kIds[4] = {101, 102, 201, 202};
  static constexpr int kWeights[4] = {25, 20, 10, 5};
  int sum = 0;
  for (int i = 0; i < 4; ++i) {
    sum += kWeights[i];
    if (r < sum) return kIds[i];
  }
  return kIds[3];
}

int HuntingPage::GetRandomAnimalID() {
  // The bound 60 is the sum of the weights in AnimalForDraw, so both must change together.
  const int id = AnimalForDraw(engine::Random::Range(0, 60));
  OrvoFramework::Log::Info("狩猎 {0}", ItemName(static_cast<ItemID>(id)));
  return id;
}

// The result is the damage needed to win and also the energy the dog must spend. An id that is not
// an attacker logs an error and gives 0, and UseTool then does nothing.
int HuntingPage::GetAttackAnimalHp() const {
  if (huntingAnimalID == 201) return 1;
  if (huntingAnimalID == 202) return 4;
  OrvoFramework::Log::Error("任务出错 GetAttackAnimalHp {0}", huntingAnimalID);
  return 0;
}

engine::Routine HuntingPage::GetNormalAnimal() {
  SetNodeActive("mNormalAnimal", true);
  if (mNormalAnimalAnimation != nullptr) {
    const engine::Vec3 at = endRectTransform ? endRectTransform->position() : engine::Vec3(0, 0, 0);
    co_await mNormalAnimalAnimation->PlayAnimation(huntingAnimalID, at);
  }
  SetNodeActive("mNormalAnimal", false);
  // The award reads huntingAnimalID, which SetStateNone resets to 0, so these two calls must keep
  // this order.
  NormalAnimalAward();
  SetStateNone();
}

void HuntingPage::NormalAnimalAward() {
  if ((huntingAnimalID == 101 || huntingAnimalID == 102) && mTaskDataModel != nullptr) {
    mTaskDataModel->AddTaskNum(static_cast<ItemID>(huntingAnimalID), 1);
  } else {
    OrvoFramework::Log::Error("任务出错 NormalAnimalAward {0}", huntingAnimalID);
  }
}

void HuntingPage::GetAttackAnimal() {
  // Health and state are set before the tool window opens, since CanUseTool accepts a throw only
  // in AttackComing.
  huntingAttackAnimalHp = GetAttackAnimalHp();
  SetNodeActive("mAttackAnimal", true);
  state = HuntingState::AttackComing;
  // Each tool shows what it does to this attacker.
  if (toolsRectTran) {
    for (auto* tool : toolsRectTran->sceneObject()->GetComponentsInChildren<HuntToolItem>(true)) tool->UpdateDamage(huntingAnimalID);
  }
  ShowToolWindow(true, true);
  if (mAttackAnimalAnimation != nullptr) mAttackAnimalAnimation->SetAttackComing(huntingAnimalID, {0, 0, 0});
}

// One throw at a time: a tool is refused while another is in the air, outside an attack, or when
// none of that kind is left.
bool HuntingPage::CanUseTool(int toolID) const {
  return state == HuntingState::AttackComing && !ThrowInAir() && mToolDataModel != nullptr &&
         mToolDataModel->GetToolNum(toolID) >= 1;
}

// Damage and cost are booked at the moment of the throw, but the win is declared only on landing.
// Against 202 with 4 health, a tool of damage 3 leaves 1, and a second one leaves -2, which counts
// as won.
void HuntingPage::UseTool(int toolID) {
  if (huntingAttackAnimalHp <= 0) return;
  huntingAttackAnimalHp -= HLToolDataModel::GetToolDamage(toolID, huntingAnimalID);
  if (mToolDataModel != nullptr) mToolDataModel->SubToolNum(static_cast<ItemID>(toolID), 1);
  FlyImage(toolID);
}

void HuntingPage::FlyImage(int toolID) {
  const std::string icon = mConfigDataModel == nullptr ? std::string() : mConfigDataModel->GetItemTableData(toolID).icon;
  engine::Ref<HuntingPage> self(this);
  // Set before the load begins, so the time spent waiting for the icon already counts as part of
  // the throw.
  throwing_ = true;
  kit::OrvolandMiddleWare::LoadAsync<engine::ui::Sprite>(icon, [self, toolID](std::shared_ptr<engine::ui::Sprite> sprite) {
    if (!self) return;
    // Cleared first and set again only once the flight is certain, so the early returns below do
    // not leave the flag standing.
    self->throwing_ = false;
    if (sprite == nullptr) {
      OrvoFramework::Log::Error("加载工具图标失败，toolID: {0}", toolID);
      return;
    }
    if (!self->flyImage) return;
    self->throwing_ = true;
    engine::ui::Image& image = *self->flyImage;
    image.sprite = sprite;
    image.SetNativeSize();
    image.object().SetActive(true);
    self->flySequence.Kill();
    const engine::Vec3 start = self->startRectTransform ? self->startRectTransform->position() : image.transform().position();
    const engine::Vec2 p0{start.x, start.y};
    const engine::Vec2 p2 = self->mAttackAnimalAnimation != nullptr ? self->mAttackAnimalAnimation->GetAnimalPos() : p0;
    // The middle control point lies PARABOLA_HEIGHT above the midpoint. The curve itself rises
    // only half as far, because at t = 0.5 that point has a weight of one half.
    const engine::Vec2 p1 = (p0 + p2) * 0.5f + engine::Vec2(0, PARABOLA_HEIGHT);
    engine::Ref<engine::ui::Image> target(&image);
    auto& fly = engine::tween::CreateSequence(&self->object());
    // 1080 degrees make three full turns during the flight, relative to the current rotation.
    fly.Append(engine::tween::LocalRotate(image.transform(), {0, 0, 1080}, FLY_DURATION, engine::tween::RotateMode::FastBeyond360)
                   .SetRelative()
                   .SetEase(engine::tween::Ease::Linear));
    // Moves the image along a quadratic curve from p0 to p2. Only x and y follow it; z keeps its
    // current value so the drawing depth does not change.
    fly.Join(engine::tween::Float(&image.object(), 0.0f, 1.0f, FLY_DURATION, [target, p0, p1, p2](float t) {
               if (!target) return;
               const engine::Vec2 at = (1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * p1 + t * t * p2;
               const engine::Vec3 now = target->transform().position();
               target->transform().SetPosition({at.x, at.y, now.z});
             }).SetEase(engine::tween::Ease::OutQuad));
    fly.OnComplete([self] {
      if (!self) return;
      self->flySequence = {};
      self->throwing_ = false;
      if (self->flyImage) self->flyImage->object().SetActive(false);
      // A throw that lands once the attack is decided changes nothing: there is one outcome.
      if (self->huntingAttackAnimalHp <= 0 && self->state == HuntingState::AttackComing) self->AttackComingWinEnd();
    });
    self->flySequence = fly;
  });
}

// The dog finishes the fight if its energy covers the health that is left, and pays exactly that
// amount. With 3 health left, a dog with 5 energy wins and keeps 2. A throw in the air must land
// first, because its damage is already booked.
void HuntingPage::OnClickDog() {
  if (!IsHuntingAttackAnimal(huntingAnimalID) || state != HuntingState::AttackComing || mDogDataModel == nullptr) return;
  if (mDogDataModel->GetDogEnergy() >= huntingAttackAnimalHp && !ThrowInAir()) {
    mDogDataModel->SubDogEnergy(huntingAttackAnimalHp);
    AttackComingWinEnd();
  }
}

// Moving to AttackEnd first shuts out further tools and dog clicks while the closing animation
// plays.
void HuntingPage::AttackComingLoseEnd() {
  state = HuntingState::AttackEnd;
  ShowToolWindow(false, true);
  if (mAttackAnimalAnimation != nullptr) mAttackAnimalAnimation->SetAttackLoseEnd();
}

void HuntingPage::AttackComingWinEnd() {
  state = HuntingState::AttackEnd;
  ShowToolWindow(false, true);
  if (mAttackAnimalAnimation != nullptr) mAttackAnimalAnimation->SetAttackWinEnd();
}

// The loss is applied before SetStateNone wipes the id that decides which animals are taken.
void HuntingPage::LoseSettlement() {
  SetNodeActive("mAttackAnimal", false);
  AttackAnimalAward();
  SetStateNone();
}

// A win adds nothing to the herd; it only spares the animals that a loss would cost.
void HuntingPage::WinSettlement() {
  SetNodeActive("mAttackAnimal", false);
  SetStateNone();
}

// This takes animals away instead of giving them. Attacker 202 removes all chickens, sheep and
// pigs, 201 only the chickens, and any other id changes nothing.
void HuntingPage::AttackAnimalAward() {
  if (mTaskDataModel == nullptr) return;
  if (huntingAnimalID == 202) {
    const bool chickens = mTaskDataModel->SubTaskAllNum(ItemID::Chicken);
    OrvoFramework::Log::Info(std::string("删除所有鸡： ") + (chickens ? "True" : "False"));
    mTaskDataModel->SubTaskAllNum(ItemID::Sheep);
    mTaskDataModel->SubTaskAllNum(ItemID::Pig);
  } else if (huntingAnimalID == 201) {
    mTaskDataModel->SubTaskAllNum(ItemID::Chicken);
  }
}

}  // namespace orvo::stoneage

namespace S = orvo::stoneage;
using orvo::stoneage::detail::RegisterPage;

ENGINE_REGISTER_TYPE(S::HuntingPage, "HuntingPage") {
  using H = S::HuntingPage;
  RegisterPage(t, "HuntingPage");
  t.Field("startBgmAudio", &H::startBgmAudio);
  t.Field("lineTipsAudio", &H::lineTipsAudio);
  t.Field("huntTipsAudio", &H::huntTipsAudio);
  t.Field("lineStartAudio", &H::lineStartAudio);
  t.Field("clickTipsAudio", &H::clickTipsAudio);
  t.Field("toolsRectTran", &H::toolsRectTran);
  t.Field("flyImage", &H::flyImage);
  t.Field("startRectTransform", &H::startRectTransform);
  t.Field("endRectTransform", &H::endRectTransform);
  // The dog's click has no AddButtonClick in OnOpen; the method is registered by name instead, so
  // that name has to stay the same.
  t.Method("OnClickDog", &H::OnClickDog);
}
