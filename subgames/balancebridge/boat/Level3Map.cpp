/*
 * Runs a level of several boats, one after another, as a ring of three states on the map element.
 * Standby brings in a boat and its starting animals, Playing switches on the hands, the supply and
 * the timer, and Win shows the outcome before going back to Standby or finishing the level. Play
 * ends when a weighing finds the boat balanced or when the timer runs out; either way the Win
 * state judges the result from the weights in the shared model. Model, controllers and views are
 * gathered on the element first, and the states then fetch them from there.
 */
#include "subgames/balancebridge/boat/Level3Map.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeCatalogue.h"
#include "foundation/elements/SceneElementManager.h"
#include "subgames/balancebridge/audio/BalanceBridgeAudio.h"
#include "subgames/balancebridge/boat/Level3Boat.h"
#include "subgames/balancebridge/bridge/BalanceBridgeAnimalPlacing.h"
#include "subgames/balancebridge/bridge/BalanceBridgeGenAnimal.h"
#include "subgames/balancebridge/bridge/BridgeParts.h"
#include "subgames/balancebridge/pages/BalanceBridgePages.h"
#include "subgames/balancebridge/scene/BalanceBridgeScene.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

using Dox44::SElement::SceneElementManager;
using MapState = BalanceBridgeElementState;
using Kind = BalanceBridgeLevel1AnimalType;

namespace {
// A missing model is written as boat 0, a number no real boat has, as they count from 1.
std::string BoatTag(const Level3MapModel* model) {
  return "[balancebridge] boat " + std::to_string(model ? model->CurrentLoongBoatLevel : 0);
}
}  // namespace

// Starting animals.

const KindWeights& Level3GenAnimalController::_animalWeights() { return AllKindWeights(); }
const KindWeights& Level3GenAnimalController::_animalWeight2s() { return KindWeightsWithoutMouse(); }
AnimalList Level3GenAnimalController::RandomAnimal(int randomCount) { return DrawAnimals(randomCount); }

// Timer.

void Level3PlayingTimerController::HandleAwake() {
  auto* scene = SceneElementManager::Instance().Resolve<BalanceBridgeScene>();
  // The view is fetched only when the scene is initialised and really holds one; otherwise
  // mTimerUI stays empty and the timer runs without it.
  if (scene && scene->IsInit && scene->Views().Contains<Level3TimerUI>()) mTimerUI = scene->GetView<Level3TimerUI>();
  if (!mTimerUI) engine::Log::Warning("[balancebridge] the scene has no Level3TimerUI: the boats' time runs out unseen");
}

void Level3PlayingTimerController::ShowPage(bool shown) {
  // The page belongs to the scene, so it may already be gone when this controller is disabled.
  if (!mTimerUI || !mTimerUI->sceneObject()) return;
  if (shown) {
    mTimerUI->Activate();
    mTimerUI->UpdateTimer(mTotalTime, mCurrentTime);
  } else if (mTimerUI->object().activeSelf()) {
    mTimerUI->Deactivate();
  }
}

void Level3PlayingTimerController::OnEnable() {
  // Cleared before the page is shown, as ShowPage draws the current time at once and would show
  // the last boat's.
  mCurrentTime = 0;
  ShowPage(true);
}

// Also when the level goes during a boat: the page is the scene's and outlives the level.
void Level3PlayingTimerController::OnDisable() {
  mCurrentTime = 0;
  ShowPage(false);
}

// Without the page the boat's time still runs out: a boat must not wait for ever for its child.
void Level3PlayingTimerController::HandleUpdate() {
  // Time counts only during play, so the boat's arrival and departure cost the child nothing.
  if (!_context || !_context->IsPlaying()) return;
  mCurrentTime += engine::Time::deltaTime();
  if (mTimerUI) mTimerUI->UpdateTimer(mTotalTime, mCurrentTime);
  if (mCurrentTime >= mTotalTime) {
    engine::Log::Info(BoatTag(_context->Level3MapModel) + ": time is up");
    // Running out of time is not yet a loss: the Win state looks at the weights and lets the boat
    // sail or sink.
    _context->SetWinState();
    mCurrentTime = 0;
  }
}

// States.

void Level3MapStateBase::onInitialized() {
  // Looked up once per state. A part missing from the element stays null here, so its users test
  // for it.
  mAnimalDragController = _context->Part<Level3AnimalDragController>();
  mGenAnimalController = _context->Part<Level3GenAnimalController>();
  mAnimalController = _context->Part<Level3AnimalController>();
  mLevel3PlayingTimerController = _context->Part<Level3PlayingTimerController>();
  mAnimalDragView = _context->Part<Level3AnimalDragView>();
  mLoongMovePointView = _context->Part<Level3LoongMovePointView>();
  mBridgeView = _context->Part<Level3BridgeView>();
  mLoongBoatView = _context->Part<Level3LoongBoatView>();
  mLevel3MapModel = _context->Level3MapModel;
}

// Switches everything the child can act with, and the timer, together. Going off makes the hands
// drop a held animal; going on resets them and the clock.
void Level3MapStateBase::SetPlayParts(bool on) {
  for (Dox44::SElement::IElementComponent* part :
       {static_cast<Dox44::SElement::IElementComponent*>(mAnimalDragController),
        static_cast<Dox44::SElement::IElementComponent*>(mAnimalController),
        static_cast<Dox44::SElement::IElementComponent*>(mLevel3PlayingTimerController)}) {
    if (!part) continue;
    // Parts of different types fit in one list through their common interface; a missing part is
    // skipped.
    if (on) {
      part->Activate();
    } else {
      part->Deactivate();
    }
  }
  if (mAnimalDragView) mAnimalDragView->SetShown(on);
}

void Level3MapStandyState::begin() { _context->StartRoutine(Sequence()); }

bool Level3MapStandyState::AreAnimalListsSame(const AnimalList& a, const AnimalList& b) {
  return AnimalCombinations::AreCombosIdentical(a, b);
}

void Level3MapStandyState::GenLeftAndRightAnimal(AnimalList& left, AnimalList& right) { DrawUnequalSides(left, right); }

AnimalList Level3MapStandyState::GenLeftAnimal() { return DrawAnimals(engine::Random::Range(1, 3)); }

engine::Routine Level3MapStandyState::BridgeViewGenLeft(AnimalList list) { return Send(std::move(list), BalanceBridgeWeightType::Left); }
engine::Routine Level3MapStandyState::BridgeViewGenRight(AnimalList list) {
  return Send(std::move(list), BalanceBridgeWeightType::Right);
}

// Sends the animals one by one without waiting for any to arrive; the gaps alone space them out.
// The last gap has its own length, since the other side or play itself follows it. An empty list
// ends at once.
engine::Routine Level3MapStandyState::Send(AnimalList list, BalanceBridgeWeightType side) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (mBridgeView) mBridgeView->AnimalRunToBoat(list[i], side);
    co_await engine::Seconds(i + 1 == list.size() ? kBridgeLastGap : kBridgeSendGap);
  }
}

// Runs on the element: it ends with the level.
engine::Routine Level3MapStandyState::Sequence() {
  // Off before anything else, so the child cannot act while the boat is still arriving.
  SetPlayParts(false);
  auto* boat = mLoongBoatView;
  auto* points = mLoongMovePointView;
  // Without these the routine stops and the element stays in Standby.
  if (!boat || !points || !mLevel3MapModel) {
    engine::Log::Error("[balancebridge] " + _context->ID + " lacks its boat, its way points or its model");
    co_return;
  }
  boat->SetSkeletonStarActive(false);
  const auto token = engine::CancelOnDestroy(&_context->object());
  // Duration 0 sets the boat down at the start without a visible trip. The normal boat is shown
  // only after that, so a boat that sank does not surface where it went down.
  co_await boat->SetPointTween(points->StartPoint.get(), 0, token);
  boat->SetNomalBoatActive();
  // SetPointTween takes whole seconds, so any fraction of kBoatMoveTime is cut off: 2.5 would
  // become 2.
  co_await boat->SetPointTween(points->PlayingPoint.get(), static_cast<int>(kBoatMoveTime), token);
  const int number = mLevel3MapModel->CurrentLoongBoatLevel;
  // Set anew for each boat, because the same boat object serves them all. If kFirstOpenLeftBoat
  // were 4, boats 1 to 3 would have a locked left side.
  boat->SetLeftLock(number < kFirstOpenLeftBoat);
  AnimalList left, right;
  // Both sides are drawn for every boat; for the early ones the right list is simply not sent.
  GenLeftAndRightAnimal(left, right);
  engine::Log::Info(BoatTag(mLevel3MapModel) + " comes with left " + ToString(left) +
                    (number < kFirstOpenLeftBoat ? " (locked)" : " right " + ToString(right)));
  co_await BridgeViewGenLeft(left);
  // The first boats take their right side from the child alone.
  if (number >= kFirstOpenLeftBoat) co_await BridgeViewGenRight(right);
  _context->SetPlayingState();
}

void Level3MapPlayingState::begin() {
  // Switched on before the weighing, since that can end play at once and the parts must not come
  // on after it.
  SetPlayParts(true);
  _context->UpdateLoongBoatView(kBoatTurnTime);
}

void Level3MapWinState::begin() { _context->StartRoutine(Sequence()); }

engine::Routine Level3MapWinState::Sequence() {
  SetPlayParts(false);
  auto* boat = mLoongBoatView;
  auto* model = mLevel3MapModel;
  if (!boat || !model) co_return;
  const auto token = engine::CancelOnDestroy(&_context->object());
  // Built before any animals are removed, as removing them weighs the boat again and changes the
  // lists in the model.
  const std::string tag = BoatTag(model) + " with left " + ToString(model->LeftWeightList) + " right " +
                          ToString(model->RightWeightList);
  // Three outcomes: a CheckWin boat sails with stars, one with merely equal weights sails without
  // them, and the rest sink. The last two come from the timer, as a weighing ends play only on
  // CheckWin.
  const bool balanced = _context->CheckWin();
  if (balanced || model->IsEquality()) {
    engine::Log::Info(tag + (balanced ? ": balanced, sails off with stars" : ": level, sails off"));
    boat->SetNomalBoatActive();
    // Not awaited: the picture levels at once and the boat sets off without a pause.
    boat->SetBoat2Middle(kBoatLevelTime);
    if (balanced) {
      boat->SetSkeletonStarActive(true);
      PlayEffectSound(BalanceBridgeAudioClip::BoatSucceedSound);
    }
    auto* end = mLoongMovePointView ? mLoongMovePointView->EndPoint.get() : nullptr;
    co_await boat->SetPointTween(end, static_cast<int>(kBoatMoveTime), token);
    // Removed only after the trip, so the animals stay aboard while the boat sails.
    boat->DestroyAllAnimals();
  } else {
    // Read before DestroyAllAnimals, which writes new weights to the model and could lose the
    // direction.
    const bool leftHeavier = model->GetDirByWeight() == BalanceBridgeWeightType::Left;
    engine::Log::Info(tag + ": sinks to the " + (leftHeavier ? "left" : "right"));
    boat->DestroyAllAnimals();
    boat->SetSinkBoatActive();
    boat->SetBoat2Middle(kBoatLevelTime);
    PlayEffectSound(BalanceBridgeAudioClip::BoatFailedSound);
    boat->SinkTrigger(leftHeavier ? kSinkForwardTrigger : kSinkBackTrigger);
    // Gives the sinking time to play before the animator gets its reset trigger, ready for a later
    // boat.
    co_await engine::Seconds(kSinkResetDelay);
    boat->SinkTrigger(kSinkResetTrigger);
  }
  // Tested before counting up, so boat kBoatCount is the last one played. The number rises before
  // Standby begins, because that state reads it to set the lock and choose the sides.
  if (model->CurrentLoongBoatLevel < kBoatCount) {
    model->LoongBoatLevelIncrement();
    _context->SetStandbyState();
    co_return;
  }
  engine::Log::Info(std::string(kBoatsDoneLog));
  // The win sound, the settlement page and 3 s later the scene's win, on the element.
  StartLevelWin(*_context);
}

// The element.

namespace {
// Views are searched for among the element's children, controllers on the element itself. A
// missing one is logged and the setup goes on without it.
template <class V>
void AddOwnView(Level3MapElement& element) {
  if (auto* view = element.GetComponentInChildren<V>(true)) {
    element.Views().Add(view);
  } else {
    engine::Log::Error("[balancebridge] " + element.ID + " has no " + engine::TypeNameOf<V>());
  }
}
template <class C>
void AddOwnController(Level3MapElement& element) {
  if (auto* controller = element.GetComponent<C>()) {
    element.Controllers().Add(controller);
  } else {
    engine::Log::Error("[balancebridge] " + element.ID + " has no " + engine::TypeNameOf<C>());
  }
}
}  // namespace

void Level3MapElement::OnInit(std::any) {
  // The member has the same name as its type, hence the full path to the type.
  Level3MapModel = Models().Add(std::make_unique<::orvo::balancebridge::Level3MapModel>());
  AddOwnController<Level3AnimalDragController>(*this);
  AddOwnController<Level3GenAnimalController>(*this);
  AddOwnController<Level3AnimalController>(*this);
  AddOwnController<Level3PlayingTimerController>(*this);
  AddOwnView<Level3AnimalDragView>(*this);
  AddOwnView<Level3BridgeView>(*this);
  AddOwnView<Level3LoongBoatView>(*this);
  AddOwnView<Level3LoongMovePointView>(*this);
  // The states come after the parts, so that their lookups find them. The three transitions form a
  // closed ring, one turn per boat.
  AddState<Level3MapStandyState>(MapState::Standby);
  AddState<Level3MapPlayingState>(MapState::Playing);
  AddState<Level3MapWinState>(MapState::Win);
  AddStateTransition<Level3MapStandyState, Level3MapPlayingState>();
  AddStateTransition<Level3MapPlayingState, Level3MapWinState>();
  AddStateTransition<Level3MapWinState, Level3MapStandyState>();
  // Has to be set before Standby starts, whose sequence depends on the boat's number.
  Level3MapModel->SetCurrentLoongBoatLevel(1);
  SetStandbyState();
}

// Before initialisation there is no state to ask for, so Null is returned. The cast is there
// because StateModel is reached through a non-const element.
BalanceBridgeElementState Level3MapElement::State() const {
  return IsInit ? const_cast<Level3MapElement&>(*this).StateModel().CurrentState() : MapState::Null;
}

// Equal weight alone does not win: IsSame and HasNullAnimal each rule a level boat out.
bool Level3MapElement::CheckWin() const {
  return Level3MapModel && Level3MapModel->IsEquality() && !Level3MapModel->IsSame() &&
         !Level3MapModel->HasNullAnimal();
}

// Called at the start of play and after each change of load. It refreshes the model first and
// judges from it; on a win it returns without touching the tilt, which the Win state then sets.
void Level3MapElement::UpdateLoongBoatView(float duration) {
  auto* boat = Part<Level3LoongBoatView>();
  if (!boat || !Level3MapModel) return;
  boat->UpdateWeight();
  if (CheckWin()) {
    SetWinState();
    return;
  }
  if (Level3MapModel->IsEquality()) {
    // The weights are equal here, so a left weight of 0 means that the right side weighs 0 as
    // well.
    ShowBalancedWarning(Level3MapModel->LeftWeight == 0, ID);
    boat->SetBoat2Middle(duration);
  } else if (Level3MapModel->LeftWeight > Level3MapModel->RightWeight) {
    boat->SetBoat2Left(duration);
  } else {
    boat->SetBoat2Right(duration);
  }
}

}  // namespace orvo::balancebridge

namespace B = orvo::balancebridge;

ENGINE_REGISTER_TYPE(B::Level3MapElement, "Level3MapElement") {
  t.Base<Dox44::SElement::SceneElement>();
  t.Field("PrintStateLog", &B::Level3MapElement::PrintStateLog);
  t.Field("TemplateGenControl", &B::Level3MapElement::TemplateGenControl);
  t.Field("GlobalEffects", &B::Level3MapElement::GlobalEffects);
}
ENGINE_REGISTER_TYPE(B::Level3GenAnimalController, "Level3GenAnimalController") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(B::Level3PlayingTimerController, "Level3PlayingTimerController") {
  t.Base<engine::Behaviour>();
  // Just the limit is a registered field; the elapsed time starts from 0 at each enabling.
  t.Field("mTotalTime", &B::Level3PlayingTimerController::mTotalTime);
}
