/*
 * Animates a hunt, from the cast line and the reeling in to the attacks, rewards and tool buttons.
 * The x scale of the line is the hunt's distance: the cast stretches it, each accepted tap
 * shortens it, and the animal is kept at lineWidth times that scale. Ids 201 and 202 are attackers
 * and follow other rules than the animals that are reeled in. Results leave through callbacks or
 * through calls on huntingPage, made when a tween, timer or routine finishes. Starting a new move
 * first kills the earlier ones, so a replaced move does not report its result.
 */
#include "subgames/stoneage/play/Hunting.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/kernel/GameMain.h"
#include "framework/sound/Sound.h"
#include "subgames/stoneage/models/HomelandEvents.h"
#include "subgames/stoneage/pages/PageHelpers.h"
#include "subgames/stoneage/shell/TimeToolkit.h"

namespace orvo::stoneage {

namespace {

using detail::PlaySingle;

// The split decides when a reeled animal ends the hunt in OnClickScreen and which way it is turned
// in DefaultTween.
bool IsAttacker(int id) { return id == 201 || id == 202; }

engine::ui::RectTransform* RectOf(engine::SceneObject* object) {
  return object == nullptr ? nullptr : object->GetComponent<engine::ui::RectTransform>();
}

}  // namespace

void HuntLine::Awake() {
  if (animal) {
    animal->object().SetActive(false);
    animalRect = RectOf(&animal->object());
  }
  // Read once as the unscaled width; the other methods multiply it by the line's x scale to find
  // its far end.
  if (line) lineWidth = line->rect().width;
}

void HuntLine::OnDisable() {
  if (animal) animal->object().SetActive(false);
}

SkeletonDataPtr HuntLine::GetSkeleton(int id) const {
  switch (id) {
    case 102: return sheepSkeletonData;
    case 201: return hslSkeletonData;
    case 202: return tigerSkeletonData;
    // Id 101 and unknown ids both end here, so an unexpected id is shown as a chicken.
    default: return chickenSkeletonData;
  }
}

void HuntLine::HuntingLine(int animalID, std::function<void()> callBack) {
  curAnimalID = animalID;
  if (line) {
    // The cast starts from a short stub, whatever scale the last hunt left behind.
    line->SetLocalScale({0.2f, 1, 1});
    line->sceneObject()->SetActive(true);
  }
  // Must come before HuntingResLoaded, whose Initialize call builds the animation state from this
  // data.
  if (animal) animal->skeletonData = GetSkeleton(animalID);
  HuntingResLoaded(std::move(callBack));
}

void HuntLine::HuntingResLoaded(std::function<void()> callBack) {
  if (animal) {
    animal->Initialize();
    if (auto* state = animal->state()) state->SetAnimation(0, "hit1", true);
    // Hidden again once its animation is set; the animal appears when the cast has reached full
    // length.
    animal->object().SetActive(false);
  }
  // A cast or step still running would go on changing the same scale, so it is ended before the
  // new one is built.
  sequence.Kill();
  if (!line) return;
  engine::Ref<HuntLine> self(this);
  auto& cast = engine::tween::CreateSequence(&object());
  cast.Append(engine::tween::ScaleX(*line, kCastScale, kCastSeconds).SetEase(engine::tween::Ease::Linear));
  cast.OnComplete([self, done = std::move(callBack)] {
    if (!self) return;
    if (self->animal) self->animal->object().SetActive(true);
    if (done) done();
    self->sequence = {};
    if (self->animalRect != nullptr) self->animalRect->SetAnchoredPosition({self->lineWidth * kCastScale, 0});
  });
  sequence = cast;
}

// Shortens the line by one kStep per accepted tap. Taps are ignored while the line is hidden or
// while a cast or an earlier step is still running, so steps never overlap.
void HuntLine::OnClickScreen(std::function<void()> huntingEndCallBack) {
  if (!line || !line->sceneObject()->activeSelf() || sequence.IsActive()) return;
  PlaySingle(clickAudio);
  const float s = line->localScale().x;
  const float target = s - kStep;
  // Remembers the side of the 1.2 mark the step starts from, so the animal calls once, on the step
  // that crosses it. If kStep were 0.3, going from 1.4 to 1.1 would call and going from 1.1 to 0.8
  // would not. The comparison is made in double, where 1.2f is slightly above 1.2 and still counts
  // as far; the test in the completion does the same.
  const bool wasFar = static_cast<double>(s) > 1.2;
  engine::Ref<HuntLine> self(this);
  auto& step = engine::tween::CreateSequence(&object());
  step.Append(engine::tween::ScaleX(*line, target, kStepSeconds).SetEase(engine::tween::Ease::Linear));
  if (animalRect != nullptr) {
    // Joined with the same duration and linear ease as the scaling, so the animal stays at the end
    // of the line throughout the step.
    step.Join(engine::tween::AnchorMove(*animalRect, {lineWidth * target, animalRect->anchoredPosition().y}, kStepSeconds)
                  .SetEase(engine::tween::Ease::Linear));
  }
  step.OnComplete([self, target, wasFar, end = std::move(huntingEndCallBack)] {
    if (!self) return;
    const bool close = static_cast<double>(target) <= 1.2;
    if (wasFar && close) self->PlayAnimalAudio();
    const bool attacker = IsAttacker(self->curAnimalID);
    // An attacker ends the hunt as soon as it is close, on each step that finishes at 1.2 or
    // below, and the line stays shown.
    if (close && attacker && end) end();
    // Other animals must be reeled in to 0.5 or less. Hiding the line afterwards also makes
    // OnClickScreen ignore further taps.
    if (target <= 0.5f && !attacker) {
      if (end) end();
      // Checked again because the callback may have destroyed this component.
      if (self && self->line) self->line->sceneObject()->SetActive(false);
    }
    if (self) self->sequence = {};
  });
  sequence = step;
}

void HuntLine::PlayAnimalAudio() {
  switch (curAnimalID) {
    case 101: PlaySingle(chickenAudio); break;
    case 102: PlaySingle(sheepAudio); break;
    case 201: PlaySingle(hslAudio); break;
    case 202: PlaySingle(tigerAudio); break;
    // An unknown id stays silent here, although GetSkeleton shows it as a chicken.
    default: break;
  }
}

// Returns null when there is no skeleton or no state yet; PlayAttackAnimation takes that as a
// failed start.
std::shared_ptr<engine::anim::TrackEntry> HuntPerson::Set(const char* name, bool loop) {
  auto* state = skeleton ? skeleton->state() : nullptr;
  return state == nullptr ? nullptr : state->SetAnimation(0, name, loop);
}

engine::Routine HuntPerson::PlayAttackAnimation() {
  const auto* data = skeleton && skeleton->skeletonData && skeleton->skeletonData->data
                         ? skeleton->skeletonData->data->FindAnimation("attack")
                         : nullptr;
  // The order matters: Set runs only if the animation was found, so a missing name is never passed
  // to the state.
  if (data == nullptr || Set("attack", false) == nullptr) {
    // Without the animation the cast goes on at once rather than leaving the hunt hanging.
    OrvoFramework::Log::Error("猎人没有 attack 动画");
    co_return;
  }
  // The animation reports completion once it has played through its length on the game clock.
  co_await engine::Seconds(data->duration);
}

void NormalAnimalAnimation::ChangeAnimal(int id) {
  // Any other id leaves both pictures as they were.
  if (id != 101 && id != 102) return;
  if (Chicken) Chicken->SetActive(id == 101);
  if (Sheep) Sheep->SetActive(id == 102);
}

// Finishes after kShowSeconds, so whoever awaits it goes on just as the success sound starts.
engine::Routine NormalAnimalAnimation::PlayAnimation(int id, engine::Vec3 endPos) {
  ChangeAnimal(id);
  transform().SetPosition(endPos);
  PlaySingle(animalGetAudio);
  // Layer 0 and time 0 restart the state from its beginning, even if it was already playing from
  // an earlier catch.
  if (animator) animator->Play("NormalAnimalGet", 0, 0.0f);
  co_await engine::Seconds(kShowSeconds);
  PlaySingle(animalSuccAudio);
}

// False selects the 202 panel, which lists three kinds of animal where the 201 panel lists one.
void AttackAnimalTween::UpdateTween(bool is201) {
  if (Tween201) Tween201->SetActive(is201);
  if (Tween202) Tween202->SetActive(!is201);
  auto* models = OrvoFramework::GameMain::DataModel();
  auto* tasks = models == nullptr ? nullptr : models->GetGlobalControl<HLTaskDataModel>();
  // The texts are the current holdings with a minus sign: 3 of id 101 read "-3", and "-0" appears
  // without a model. They are not refreshed later, so this has to run while the holdings still
  // show what is being lost.
  auto lost = [tasks](int id) { return "-" + std::to_string(tasks == nullptr ? 0 : tasks->GetCurItemNum(id)); };
  if (is201) {
    if (CntJi201) CntJi201->text = lost(101);
  } else {
    if (CntJi202) CntJi202->text = lost(101);
    if (CntYang202) CntYang202->text = lost(102);
    if (CntZhu202) CntZhu202->text = lost(103);
  }
}

void AttackAnimalAnimation::ChangeAnimal() {
  // An id that is no attacker changes nothing here, and GetAnimal returns null for it, which stops
  // the moves below.
  if (HuntingAnimalID != 201 && HuntingAnimalID != 202) return;
  if (Lang) Lang->SetActive(HuntingAnimalID == 201);
  if (Tiger) Tiger->SetActive(HuntingAnimalID == 202);
}

engine::SceneObject* AttackAnimalAnimation::GetAnimal() const {
  if (HuntingAnimalID == 202) return Tiger.get();
  if (HuntingAnimalID == 201) return Lang.get();
  return nullptr;
}

// Gives the attacker's world position without z. (0, 0) is also the answer when there is no
// attacker, so it cannot be told apart from a real position there.
engine::Vec2 AttackAnimalAnimation::GetAnimalPos() const {
  auto* rect = RectOf(GetAnimal());
  if (rect == nullptr) return {0, 0};
  const engine::Vec3 at = rect->position();
  return {at.x, at.y};
}

// The three tweens move the same attacker, so each new move ends all of them first.
void AttackAnimalAnimation::KillTweens() {
  comingTween.Kill();
  attackTween.Kill();
  driveAwayTween.Kill();
}

// The position argument is unused; the path runs from StartPos to EndPos.
void AttackAnimalAnimation::SetAttackComing(int huntingAnimalID, engine::Vec3) {
  // Stored first, because ChangeAnimal and GetAnimal choose the attacker by this id.
  HuntingAnimalID = huntingAnimalID;
  ChangeAnimal();
  PlaySingle(animalGetAudio);
  engine::SceneObject* attacker = GetAnimal();
  KillTweens();
  if (attacker == nullptr || !StartPos || !EndPos) return;
  attacker->transform().SetPosition(StartPos->position());
  engine::Ref<AttackAnimalAnimation> self(this);
  // Reaching EndPos tells the page that the attack got through. If SetAttackWinEnd is called
  // before that, it kills this tween and the page does not get this call.
  comingTween = engine::tween::Move(attacker->transform(), EndPos->position(), kComingSeconds).OnComplete([self] {
    if (self && self->huntingPage) self->huntingPage->AttackComingLoseEnd();
  });
}

// Second half of a lost attack: the attacker moves on to AttackPos, then Loss shows what was taken
// and settles.
void AttackAnimalAnimation::SetAttackLoseEnd() {
  KillTweens();
  engine::SceneObject* attacker = GetAnimal();
  if (attacker == nullptr || !AttackPos) return;
  engine::Ref<AttackAnimalAnimation> self(this);
  attackTween = engine::tween::Move(attacker->transform(), AttackPos->position(), kAttackSeconds).OnComplete([self] {
    if (self) self->StartRoutine(self->Loss());
  });
}

engine::Routine AttackAnimalAnimation::Loss() {
  if (AttackAnimalTween) {
    AttackAnimalTween->object().SetActive(true);
    // Fills in the counts before LoseSettlement is called, so the panel shows the holdings as they
    // were before the settlement.
    AttackAnimalTween->UpdateTween(IsLang());
  }
  co_await engine::Seconds(kLossSeconds);
  if (AttackAnimalTween) AttackAnimalTween->object().SetActive(false);
  if (huntingPage) huntingPage->LoseSettlement();
}

// The attacker goes back to StartPos from wherever it is now, and the page settles the win when it
// gets there.
void AttackAnimalAnimation::SetAttackWinEnd() {
  KillTweens();
  engine::SceneObject* attacker = GetAnimal();
  if (attacker == nullptr || !StartPos) return;
  engine::Ref<AttackAnimalAnimation> self(this);
  driveAwayTween = engine::tween::Move(attacker->transform(), StartPos->position(), kDriveAwaySeconds).OnComplete([self] {
    if (self && self->huntingPage) self->huntingPage->WinSettlement();
  });
}

void HuntToolItem::Awake() {
  auto* models = OrvoFramework::GameMain::DataModel();
  mToolDataModel = models == nullptr ? nullptr : models->GetGlobalControl<HLToolDataModel>();
  UpdateCnt();
  engine::Ref<HuntToolItem> self(this);
  // The listener holds a ref, so a click that arrives after this item is destroyed does nothing.
  if (btn) btn->onClick.AddListener([self] {
      if (self) self->OnClickBtn();
    });
}

void HuntToolItem::Start() {
  engine::Ref<HuntToolItem> self(this);
  // Kept in a member so that OnDestroy can remove the same callback.
  onTools_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase&) {
    if (self) self->UpdateCnt();
  });
  if (auto* events = OrvoFramework::GameMain::Event()) events->AddListener<EventToolsNumChange>(onTools_);
}

void HuntToolItem::OnDestroy() {
  if (auto* events = OrvoFramework::GameMain::Event()) events->RemoveListener<EventToolsNumChange>(onTools_);
}

void HuntToolItem::UpdateCnt() {
  if (cnt) cnt->text = std::to_string(mToolDataModel == nullptr ? 0 : mToolDataModel->GetToolNum(toolID));
}

void HuntToolItem::OnClickBtn() {
  // The page decides whether the tool may be used. The count is not lowered here; it follows when
  // EventToolsNumChange is raised.
  if (mToolDataModel != nullptr && page && page->CanUseTool(toolID)) page->UseTool(toolID);
}

// Damage 3 lights pips 1 to 3 and leaves 4 dark; the value depends on both the tool and the
// animal.
void HuntToolItem::UpdateDamage(int animalID) {
  const int damage = HLToolDataModel::GetToolDamage(toolID, animalID);
  for (int i = 1; i <= 4; ++i) {
    if (auto* pip = object().FindChild("Tips/" + std::to_string(i))) pip->SetActive(damage >= i);
  }
}

void HuntingAnimalRet::Awake() {
  rectTransform = RectOf(&object());
  // Starts hidden; DefaultTween shows it once it is in place.
  object().SetActive(false);
}

void HuntingAnimalRet::KillTweens() {
  comingTween.Kill();
  attackTween.Kill();
}

void HuntingAnimalRet::OnDestroy() {
  KillTweens();
  // The timers are run by TimeToolkit and not by this component, so they have to be cleared by
  // hand. -1 means that no timer is pending.
  for (int* timer : {&normalEndTimer, &movingTimer, &attackEndTimer}) {
    if (*timer >= 0) TimeToolkit::ClearTimer(*timer);
    *timer = -1;
  }
}

void HuntingAnimalRet::DefaultTween(int animalID, engine::Transform& tagetTran) {
  curAnimalID = animalID;
  if (animal) {
    animal->SetData(static_cast<ItemID>(animalID), true);
    engine::Vec3 scale = animal->transform().localScale();
    // Turns animals other than 201 and 202 the other way by mirroring x: a scale of 1 becomes -1.
    // The scale is read after SetData has set up the view.
    scale.x *= IsAttacker(animalID) ? 1.0f : -1.0f;
    animal->transform().SetLocalScale(scale);
  }
  transform().SetPosition(tagetTran.position());
  object().SetActive(true);
}

// Nothing is waited for: the callback runs before this method returns, once the animal is placed
// and shown.
void HuntingAnimalRet::SetAttackAnimalTween(int animalID, engine::Transform& tagetTran, std::function<void()> callback) {
  DefaultTween(animalID, tagetTran);
  if (animator) animator->Play("AnimalRetReSet");
  if (tipsText) tipsText->text.clear();
  if (callback) callback();
}

// Runs 800 units to the right in 2 s, waits 1 s, then hides and calls back, 3 s in all. From x =
// -100 it ends at 700.
void HuntingAnimalRet::AttackAnimalMoving(std::function<void()> callback) {
  KillTweens();
  if (rectTransform == nullptr) return;
  engine::Ref<HuntingAnimalRet> self(this);
  const engine::Vec2 at = rectTransform->anchoredPosition();
  attackTween = engine::tween::AnchorMove(*rectTransform, {at.x + 800, at.y}, 2.0).OnComplete([self, callback] {
    if (!self) return;
    TimeToolkit::ClearTimer(self->movingTimer);
    self->movingTimer = -1;
    self->movingTimer = TimeToolkit::SetTimeout(1.0f, [self, callback] {
      if (!self) return;
      // Marked as done before the callback, which may start another move and must not find the
      // number of a timer that has already fired.
      self->movingTimer = -1;
      self->object().SetActive(false);
      if (callback) callback();
    });
  });
}

void HuntingAnimalRet::AttackComing(std::function<void()> callback) {
  KillTweens();
  PlaySingle(hslAttackAudio);
  if (rectTransform == nullptr) return;
  const engine::Vec2 at = rectTransform->anchoredPosition();
  // The callback needs nothing from this object, so no ref to it is captured.
  comingTween = engine::tween::AnchorMove(*rectTransform, {at.x - 360, at.y}, 5.0).OnComplete([callback] {
    if (callback) callback();
  });
}

void HuntingAnimalRet::AttackAnimalEnd(engine::ui::RectTransform& personTran, engine::ui::RectTransform& dogTran,
                                       std::function<void()> callback) {
  // Both positions are noted before any tween starts, so they can be restored at the end.
  const engine::Vec2 person = personTran.anchoredPosition();
  const engine::Vec2 dog = dogTran.anchoredPosition();
  PlaySingle(hslAttackEndAudio);
  // Against 201 the hunter and the dog stay put; otherwise both move 300 units to the left along
  // with the animal.
  if (curAnimalID != 201) {
    engine::tween::AnchorMove(personTran, {person.x - 300, person.y}, 2.0);
    engine::tween::AnchorMove(dogTran, {dog.x - 300, dog.y}, 2.0);
  }
  KillTweens();
  if (rectTransform == nullptr) return;
  engine::Ref<HuntingAnimalRet> self(this);
  // The completion runs 2.5 s later and the timer 1 s after that, so the two parameters are held
  // as refs in case their objects go in the meantime.
  engine::Ref<engine::ui::RectTransform> personRef(&personTran), dogRef(&dogTran);
  const engine::Vec2 at = rectTransform->anchoredPosition();
  attackTween = engine::tween::AnchorMove(*rectTransform, {at.x - 500, at.y}, 2.5).OnComplete([=] {
    if (!self) return;
    TimeToolkit::ClearTimer(self->attackEndTimer);
    self->attackEndTimer = TimeToolkit::SetTimeout(1.0f, [=] {
      if (!self) return;
      self->attackEndTimer = -1;
      // Done for 201 as well, where it puts them back to where they already stood unless something
      // else moved them.
      if (personRef) personRef->SetAnchoredPosition(person);
      if (dogRef) dogRef->SetAnchoredPosition(dog);
      self->object().SetActive(false);
      if (callback) callback();
    });
  });
}

}  // namespace orvo::stoneage

namespace S = orvo::stoneage;
// animalRect, lineWidth, curAnimalID and sequence are left out because the code sets them while
// running.
ENGINE_REGISTER_TYPE(S::HuntLine, "HuntLine") {
  using H = S::HuntLine;
  t.Base<engine::Behaviour>();
  t.Field("animal", &H::animal);
  t.Field("line", &H::line);
  t.Field("clickAudio", &H::clickAudio);
  t.Field("clickTipsAudio", &H::clickTipsAudio);
  t.Field("chickenAudio", &H::chickenAudio);
  t.Field("sheepAudio", &H::sheepAudio);
  t.Field("hslAudio", &H::hslAudio);
  t.Field("tigerAudio", &H::tigerAudio);
  t.Field("chickenSkeletonData", &H::chickenSkeletonData);
  t.Field("sheepSkeletonData", &H::sheepSkeletonData);
  t.Field("hslSkeletonData", &H::hslSkeletonData);
  t.Field("tigerSkeletonData", &H::tigerSkeletonData);
}
ENGINE_REGISTER_TYPE(S::HuntPerson, "HuntPerson") {
  t.Base<engine::Behaviour>();
  t.Field("button", &S::HuntPerson::button);
  t.Field("line1", &S::HuntPerson::line1);
  t.Field("line2", &S::HuntPerson::line2);
  t.Field("skeleton", &S::HuntPerson::skeleton);
}
ENGINE_REGISTER_TYPE(S::NormalAnimalAnimation, "NormalAnimalAnimation") {
  using N = S::NormalAnimalAnimation;
  t.Base<engine::Behaviour>();
  t.Field("animalGetAudio", &N::animalGetAudio);
  t.Field("animalSuccAudio", &N::animalSuccAudio);
  t.Field("animator", &N::animator);
  t.Field("Chicken", &N::Chicken);
  t.Field("Sheep", &N::Sheep);
}
ENGINE_REGISTER_TYPE(S::AttackAnimalTween, "AttackAnimalTween") {
  using A = S::AttackAnimalTween;
  t.Base<engine::Behaviour>();
  t.Field("CntJi201", &A::CntJi201);
  t.Field("CntJi202", &A::CntJi202);
  t.Field("CntYang202", &A::CntYang202);
  t.Field("CntZhu202", &A::CntZhu202);
  t.Field("Tween201", &A::Tween201);
  t.Field("Tween202", &A::Tween202);
}
// The last field has the same name as its type. HuntingAnimalID and the tweens are not registered,
// as each attack sets them.
ENGINE_REGISTER_TYPE(S::AttackAnimalAnimation, "AttackAnimalAnimation") {
  using A = S::AttackAnimalAnimation;
  t.Base<engine::Behaviour>();
  t.Field("animalGetAudio", &A::animalGetAudio);
  t.Field("Lang", &A::Lang);
  t.Field("Tiger", &A::Tiger);
  t.Field("StartPos", &A::StartPos);
  t.Field("EndPos", &A::EndPos);
  t.Field("AttackPos", &A::AttackPos);
  t.Field("huntingPage", &A::huntingPage);
  t.Field("AttackAnimalTween", &A::AttackAnimalTween);
}
// toolID is what tells the buttons apart: count, use and damage all go by it.
ENGINE_REGISTER_TYPE(S::HuntToolItem, "HuntToolItem") {
  t.Base<engine::Behaviour>();
  t.Field("cnt", &S::HuntToolItem::cnt);
  t.Field("toolID", &S::HuntToolItem::toolID);
  t.Field("btn", &S::HuntToolItem::btn);
  t.Field("page", &S::HuntToolItem::page);
}
ENGINE_REGISTER_TYPE(S::HuntingAnimalRet, "HuntingAnimalRet") {
  using R = S::HuntingAnimalRet;
  t.Base<engine::Behaviour>();
  t.Field("animal", &R::animal);
  t.Field("animator", &R::animator);
  t.Field("tipsText", &R::tipsText);
  t.Field("animalGetAudio", &R::animalGetAudio);
  t.Field("animalSuccAudio", &R::animalSuccAudio);
  t.Field("hslAttackAudio", &R::hslAttackAudio);
  t.Field("hslAttackEndAudio", &R::hslAttackEndAudio);
}
