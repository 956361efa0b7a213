/*
 * Runs the fifth site, where a crane lays roof beams one after another. After CarEnter the front
 * arm swings without end; a tap in TryGetBeam pauses it and lowers the hook. When the hook touches
 * the offered beam, Hook calls JudgeGetBeam, which compares the arm's position with a window and
 * goes to Caught or Missed. Caught carries the beam to the roof, JudgeEnd counts it and
 * ReStartBeam offers the next; Missed raises the hook and resumes the swing. _isReady and
 * _dropping decide whether a tap counts, and _hasTakenNum names the beam in play.
 */
#include "subgames/excavator/chapters/S5State.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/story/FadeTool.h"
#include "subgames/excavator/story/ItmeEvent.h"

namespace orvo::excavator {

namespace tw = engine::tween;
using chapter::PlaySound;
using chapter::SetVolume;
using chapter::Show;
using P = S5Points;

namespace {
constexpr float kVolume = 0.8f;
// The truck and arm loops start at this volume; when they are brought back after a mute they use
// kRunningVolume instead.
constexpr float kLoopVolume = 0.35f;
constexpr float kRunningVolume = 0.3f;

// A looping sound whose source lands in `slot` once it starts.
void PlayLoop(S5State* state, const char* clip, float volume, engine::Ref<engine::audio::AudioSource> S5State::*slot) {
  auto* audio = AudioManager::Instance();
  if (audio == nullptr) return;
  engine::Ref<S5State> self(state);
  audio->PlaySound(clip, volume, true, [self, slot](engine::audio::AudioSource* source) {
    if (auto* s = self.get()) s->*slot = source;
  });
}

void Stop(const engine::Ref<engine::audio::AudioSource>& source) {
  auto* audio = AudioManager::Instance();
  if (auto* s = source.get(); s && audio) audio->StopAudio(s);
}

// Appends the tween on `object`, or a wait as long when the template left the object out.
void Step(tw::Sequence& seq, const engine::Ref<engine::SceneObject>& object, double seconds,
          const std::function<tw::Tween&(engine::Transform&)>& make) {
  // The object is looked up while the sequence is being built, not when the step plays. The
  // substitute wait keeps the later callbacks at their usual times.
  if (auto* o = object.get()) {
    seq.Append(make(o->transform()));
  } else {
    seq.AppendInterval(seconds);
  }
}

void SetSortingOrder(engine::SceneObject* object, int order) {
  if (auto* sprite = object ? object->GetComponent<engine::ui::SpriteRenderer>() : nullptr) sprite->sortingOrder = order;
}
}  // namespace

void S5State::Start() {
  if (!IsRegistered()) return;
  chapter::OpenSite(_stage, "orvo_game_screen_11", true, false, kMusic);
  chapter::PlayVoice(kOpening);
  StartRoutine(Init());
}

// Left by the back arrow the chapter is only hidden: what it raised to the scene's root goes off the
// screen with it.
void S5State::OnDisable() { chapter::HideStage(_stage, _beams); }

void S5State::OnDestroy() {
  chapter::DropStage(_stage);
  Singleton<S5State>::OnDestroy();
}

float S5State::FrontArmX() const { return _frontArm ? _frontArm->transform().localPosition().x : 0; }
float S5State::HookY() const { return _hook ? _hook->transform().localPosition().y : 0; }

// Gives null when the index is outside _beams, for example when the list is empty, so callers
// check the result.
engine::SceneObject* S5State::CurrentBeam() const {
  return _hasTakenNum >= 0 && static_cast<size_t>(_hasTakenNum) < _beams.size() ? _beams[static_cast<size_t>(_hasTakenNum)].get()
                                                                                 : nullptr;
}

// Tag and collider are switched together: the hook reacts only to a beam tagged kAim, and the
// drop's end reads the same tag to learn whether the beam was touched.
void S5State::OfferBeam(engine::SceneObject* beam, bool offered) {
  if (beam == nullptr) return;
  beam->SetTag(offered ? kAim : kUntagged);
  if (auto* collider = beam->GetComponent<engine::physics::Collider2D>()) collider->SetEnabled(offered);
}

// Puts the crane into its starting pose and offers the first beam. The tap is registered while the
// truck is still driving in, but TryGetBeam ignores it until CarEnter raises _isReady.
engine::Routine S5State::Init() {
  _isReady = false;
  if (auto* car = _car.get()) {
    car->transform().SetLocalPosition({P::CarStartPosX, car->transform().localPosition().y, 0});
  } else {
    engine::Log::Error("[excavator] site 5: no crane truck");
  }
  if (auto* arm = _frontArm.get()) arm->transform().SetLocalPosition({P::FrontArmMinPosX, arm->transform().localPosition().y, 0});
  if (auto* arm = _backArm.get()) arm->transform().SetLocalEulerAngles({0, 0, P::ArmMaxRotationZ});
  // The pivot gets the opposite of the back arm's angle so that the two turns cancel and the hook
  // hangs straight. Update keeps this up while the arm moves.
  if (auto* pivot = _hookRotatePivot.get()) pivot->transform().SetLocalEulerAngles({0, 0, -P::ArmMaxRotationZ});
  if (auto* hook = _hook.get()) hook->transform().SetLocalPosition({0, P::HookMaxPosY, 0});
  Show(_WholeRoof, false);
  Show(_beamTip, false);
  if (auto* man = _manAni.get()) man->SetEnabled(false);
  // All beams are withdrawn before the current one is offered, so the hook cannot catch one out of
  // turn.
  for (auto& beam : _beams) OfferBeam(beam.get(), false);
  if (_beams.size() != P::CarPutPosX.size()) engine::Log::Error("[excavator] site 5: no four beams but " + std::to_string(_beams.size()));
  OfferBeam(CurrentBeam(), true);
  PlaySound(kFlash, kVolume);
  for (auto& beam : _beams) {
    auto* sprite = beam ? beam->GetComponent<engine::ui::SpriteRenderer>() : nullptr;
    FadeTool::SpriteRendererFadeInNOut(sprite, 0.3f, 0.5f, 0, 1, 0.5f, 2);
  }
  co_await engine::Seconds(1);
  CarEnter();
  if (auto* touch = _touchEvent.get()) {
    engine::Ref<S5State> self(this);
    touch->RegiestItemEvent(
        [self](engine::ui::PointerEventData& data) {
          if (auto* state = self.get()) state->TryGetBeam(data);
        },
        ItmeEvent::Kind::PointerClick);
  } else {
    engine::Log::Error("[excavator] site 5: no tap area");
  }
}

// Drives the truck in for 8 s, then turns the back arm to zero over 3 s. With the four pauses of
// 0.5 s around that turn counted as they stand (0.5 + 0.5 before, 0.5 after), taps open 12.5 s
// after the start.
void S5State::CarEnter() {
  PlayLoop(this, kTruckSound, kLoopVolume, &S5State::_carMoveAudioSource);
  engine::Ref<S5State> self(this);
  auto& seq = tw::CreateSequence(this);
  Step(seq, _car, 8, [](engine::Transform& t) -> tw::Tween& { return tw::LocalMoveX(t, P::CarScenePosX, 8); });
  seq.AppendCallback([self] {
    // The truck's loop is muted, not stopped, because Caught turns the same source up again
    // whenever the truck drives.
    if (auto* s = self.get()) SetVolume(s->_carMoveAudioSource, 0);
  });
  seq.AppendInterval(0.5);
  seq.AppendCallback([self] {
    auto* s = self.get();
    if (s == nullptr) return;
    PlayLoop(s, kArmSound, kLoopVolume, &S5State::_armMoveAudioSource);
    chapter::PlayVoice(kArrivedVoice);
    // Raised before the arm turns and cleared after it, so that Update corrects the hook's pivot
    // for the whole turn.
    s->_isArmRotate = true;
  });
  seq.AppendInterval(0.5);
  Step(seq, _backArm, 3, [](engine::Transform& t) -> tw::Tween& { return tw::LocalRotate(t, {0, 0, 0}, 3); });
  seq.AppendCallback([self] {
    if (auto* s = self.get()) s->_isArmRotate = false;
  });
  seq.AppendInterval(0.5);
  seq.AppendCallback([self] {
    auto* s = self.get();
    if (s == nullptr) return;
    s->_isReady = true;
    Show(s->_beamTip, true);
    s->StartSwing();
    chapter::PlayVoice(kTapVoice);
    engine::Log::Info("[excavator] site 5: the crane swings its hook");
  });
}

// Moves the front arm to its far end and back, 3 s each way, until paused. The handle is kept
// because a tap pauses this swing, a miss resumes it and a delivered beam restarts it.
void S5State::StartSwing() {
  auto* arm = _frontArm.get();
  if (arm == nullptr) {
    engine::Log::Error("[excavator] site 5: no front arm");
    return;
  }
  _hookMoveAni = tw::LocalMoveX(arm->transform(), P::FrontArmMaxPosX, 3)
                     .SetEase(tw::Ease::Linear)
                     .SetLoops(-1, tw::LoopType::Yoyo);
}

void S5State::Update() {
  if (!_isArmRotate) return;
  auto* pivot = _hookRotatePivot.get();
  auto* arm = _backArm.get();
  // Recomputed from the arm's current angle, so no error builds up: an arm at 30 degrees gives a
  // pivot at -30.
  if (pivot != nullptr && arm != nullptr) pivot->transform().SetLocalEulerAngles({0, 0, -arm->transform().localEulerAngles().z});
}

// Stops the swing and lowers the hook for up to 3 s. The drop ends either in JudgeGetBeam after a
// touch or in the callback below at the bottom.
void S5State::TryGetBeam(engine::ui::PointerEventData&) {
  // One drop at a time: a tap while the hook drops would start a second drop and a second looping sound.
  if (!_isReady || _dropping) return;
  auto* hook = _hook.get();
  if (hook == nullptr) {
    engine::Log::Error("[excavator] site 5: no hook");
    return;
  }
  _dropping = true;
  engine::Log::Info("try get beam");
  // Paused rather than killed: the arm stays at the x that JudgeGetBeam will measure, and after a
  // miss the swing goes on from there.
  _hookMoveAni.Pause();
  engine::Ref<S5State> self(this);
  // A touch clears the beam's tag at once but is judged half a second later. If the hook reaches
  // the bottom in between, the cleared tag makes this callback return and leaves the verdict to
  // JudgeGetBeam.
  _hookDownAni = tw::LocalMoveY(hook->transform(), P::HookMinPosY, 3).OnComplete([self] {
    auto* s = self.get();
    // At the bottom without a touch of the beam (it is still the one to catch): a miss, so the site goes on.
    if (s == nullptr || !s->_dropping || s->CurrentBeam() == nullptr || !s->CurrentBeam()->CompareTag(kAim)) return;
    engine::Log::Info("[excavator] site 5: the hook reached the bottom without touching the beam");
    s->_dropping = false;
    s->_isReady = false;
    // The beam is withdrawn before the hook rises, so that the hook cannot touch it on the way up;
    // Missed offers it again at the top.
    s->OfferBeam(s->CurrentBeam(), false);
    s->Missed();
  });
  SetVolume(_armMoveAudioSource, 0);
  // Earlier drops only muted their loop, so the old source is stopped before a new one takes its
  // slot; otherwise silent loops would pile up.
  Stop(_hookDownAudioSource);
  PlayLoop(this, kHookSound, kVolume, &S5State::_hookDownAudioSource);
}

// Judges a touch, called by Hook. Lowering _dropping first makes a later call for the same drop
// return without effect.
void S5State::JudgeGetBeam() {
  if (!_dropping) return;
  _dropping = false;
  // Holds the hook at the depth it has reached. Missed works out its rise time from this depth,
  // and Caught its distance to the catch point.
  _hookDownAni.Kill();
  _isReady = false;
  auto* beam = CurrentBeam();
  if (auto* collider = beam ? beam->GetComponent<engine::physics::Collider2D>() : nullptr) collider->SetEnabled(false);
  const float x = FrontArmX();
  // Both limits are exclusive, so an arm exactly on the edge of the window misses.
  if (beam != nullptr && x > P::FrontArmAimMinPosX && x < P::FrontArmAimMaxPosX) {
    engine::Log::Info("[excavator] site 5: beam " + std::to_string(_hasTakenNum) + " caught");
    Caught(beam);
  } else {
    engine::Log::Info("[excavator] site 5: beam " + std::to_string(_hasTakenNum) + " missed");
    Missed();
  }
}

// Builds the whole delivery as one sequence: grip, lift, turn, drive, set down and return. Taps
// stay off throughout, since _isReady was lowered by JudgeGetBeam and comes back in ReStartBeam at
// the end.
void S5State::Caught(engine::SceneObject* caught) {
  chapter::PlayVoice(kCaughtVoice);
  SetVolume(_armMoveAudioSource, kRunningVolume);
  const float d = std::hypot(FrontArmX() - P::FrontArmCatchPosX, HookY() - P::HookCatchPosY);
  engine::Log::Info(">>>>>>>>distance:" + std::to_string(d));
  engine::Ref<S5State> self(this);
  engine::Ref<engine::SceneObject> beam(caught);
  // Each beam has its own stopping place for the truck. It is read now, before JudgeEnd raises
  // _hasTakenNum, and the remainder keeps the index inside the array.
  const float putX = P::CarPutPosX[static_cast<size_t>(_hasTakenNum) % P::CarPutPosX.size()];
  // A negative value leaves that loop as it is: (-1, 0, -1) mutes the truck alone.
  auto volumes = [self](float arm, float truck, float hook) {
    return [self, arm, truck, hook] {
      auto* s = self.get();
      if (s == nullptr) return;
      if (arm >= 0) SetVolume(s->_armMoveAudioSource, arm);
      if (truck >= 0) SetVolume(s->_carMoveAudioSource, truck);
      if (hook >= 0) SetVolume(s->_hookDownAudioSource, hook);
    };
  };
  auto rotating = [self](bool on) {
    return [self, on] {
      if (auto* s = self.get()) s->_isArmRotate = on;
    };
  };
  auto xTo = [](float x, double t) { return [x, t](engine::Transform& a) -> tw::Tween& { return tw::LocalMoveX(a, x, t); }; };
  auto hookTo = [](float y, double t) { return [y, t](engine::Transform& h) -> tw::Tween& { return tw::LocalMoveY(h, y, t); }; };
  auto& seq = tw::CreateSequence(this);
  // Two seconds per unit of distance, so the grip has an even pace: 0.3 across and 0.4 down give a
  // distance of 0.5 and take 1 s.
  const double reach = 2 * d;
  Step(seq, _frontArm, reach, xTo(P::FrontArmCatchPosX, reach));
  // Joined to the arm's step, so hook and arm reach the catch point together.
  if (auto* hook = _hook.get()) seq.Join(tw::LocalMoveY(hook->transform(), P::HookCatchPosY, reach));
  seq.AppendCallback([self, beam] {
    auto* s = self.get();
    if (s == nullptr) return;
    if (auto* man = s->_manAni.get()) man->SetEnabled(true);
    SetSortingOrder(beam.get(), 1);
    // From here the beam hangs on the hook and follows it, until it is handed to _beamParent on
    // the roof.
    if (auto* b = beam.get()) b->SetParent(s->_hook.get(), true);
    SetVolume(s->_armMoveAudioSource, kRunningVolume);
    SetVolume(s->_hookDownAudioSource, 0);
    Show(s->_beamTip, false);
  });
  Step(seq, _hook, 2.5, hookTo(P::HookMaxPosY, 2.5));
  seq.AppendCallback(volumes(kRunningVolume, -1, -1));
  seq.AppendCallback(rotating(true));
  Step(seq, _backArm, 3, [](engine::Transform& t) -> tw::Tween& { return tw::LocalRotate(t, {0, 0, P::ArmMaxRotationZ}, 3); });
  seq.AppendCallback(rotating(false));
  Step(seq, _frontArm, 3, xTo(P::FrontArmMaxPosX, 3));
  seq.AppendCallback([self, beam] {
    auto* s = self.get();
    if (s == nullptr) return;
    SetVolume(s->_armMoveAudioSource, 0);
    SetVolume(s->_carMoveAudioSource, kRunningVolume);
    // Beam 0 gets order -4 and beam 3 gets -1, down from the 1 used while it was lifted. This must
    // run before JudgeEnd, which raises the number.
    SetSortingOrder(beam.get(), s->_hasTakenNum - 4);
  });
  Step(seq, _car, 3, xTo(putX, 3));
  seq.AppendCallback(volumes(-1, 0, -1));
  Step(seq, _hook, 2, hookTo(P::HookAimPosY, 2));
  seq.AppendCallback([self, beam] {
    auto* s = self.get();
    if (s == nullptr) return;
    if (auto* man = s->_manAni.get()) man->SetEnabled(false);
    if (auto* b = beam.get()) b->SetParent(s->_beamParent.get(), true);
    PlaySound(kSetSound, kVolume);
    engine::Log::Info("[excavator] site 5: beam " + std::to_string(s->_hasTakenNum) + " is on the roof");
    // The count is settled while the crane is still returning, so that ReStartBeam at the end of
    // the sequence already finds the next beam.
    s->StartRoutine(s->JudgeEnd());
  });
  Step(seq, _hook, 2, hookTo(P::HookMaxPosY, 2));
  seq.AppendCallback(volumes(kRunningVolume, -1, -1));
  // The arm goes back to where its swing began, so the restarted swing sets off without a jump.
  Step(seq, _frontArm, 3, xTo(P::FrontArmMinPosX, 3));
  seq.AppendCallback(volumes(0, kRunningVolume, -1));
  Step(seq, _car, 3, xTo(P::CarScenePosX, 3));
  seq.AppendCallback(volumes(kRunningVolume, 0, -1));
  seq.AppendCallback(rotating(true));
  Step(seq, _backArm, 3, [](engine::Transform& t) -> tw::Tween& { return tw::LocalRotate(t, {0, 0, 0}, 3); });
  seq.AppendCallback([self] {
    auto* s = self.get();
    if (s == nullptr) return;
    engine::Log::Info(">>>>");
    s->_isArmRotate = false;
    s->ReStartBeam();
    engine::Log::Info(std::to_string(s->_hasTakenNum));
  });
}

// Raises the hook and then gives the same beam another try; _hasTakenNum is unchanged.
void S5State::Missed() {
  chapter::PlayVoice(kMissedVoice);
  engine::Ref<S5State> self(this);
  auto resume = [self] {
    auto* s = self.get();
    if (s == nullptr) return;
    SetVolume(s->_hookDownAudioSource, 0);
    SetVolume(s->_armMoveAudioSource, kRunningVolume);
    // The touch or the withdrawal took away the beam's tag and collider, so both must be restored
    // before the next drop. This waits until the hook is up.
    s->OfferBeam(s->CurrentBeam(), true);
    s->_isReady = true;
    s->_hookMoveAni.Play();
  };
  auto* hook = _hook.get();
  if (hook == nullptr) {
    // With no hook to raise there is no tween to wait for, so the site resumes at once.
    resume();
    return;
  }
  // The whole height takes 3 s, and a hook that went less deep rises for less: from the bottom 3 s, from
  // halfway 1.5 s.
  const double rise = (P::HookMaxPosY - HookY()) / (P::HookMaxPosY - P::HookMinPosY) * 3;
  tw::LocalMoveY(hook->transform(), P::HookMaxPosY, rise).OnComplete(resume);
}

// Beams 0 to 2 only raise the number. Beam 3 leaves it unchanged and starts the finale, which
// shows the whole roof after 2.4 s and ends the chapter after 5.4 s.
engine::Routine S5State::JudgeEnd() {
  engine::Log::Info(std::to_string(_hasTakenNum));
  if (_hasTakenNum < 3) {
    engine::Log::Info(">>>>" + std::to_string(_hasTakenNum) + ">go on");
    ++_hasTakenNum;
    co_return;
  }
  co_await engine::Seconds(2);
  Show(_beamFinishedEffect, true);
  PlaySound(kRoofSound, kVolume);
  co_await engine::Seconds(0.4);
  Show(_WholeRoof, true);
  co_await engine::Seconds(2);
  Show(_beamFinishedEffect, false);
  engine::Log::Info(">>>>" + std::to_string(_hasTakenNum) + ">>>end");
  co_await engine::Seconds(1);
  if (auto* canvas = CanvasMgr::Instance()) canvas->EndAni(false);
}

void S5State::ReStartBeam() {
  OfferBeam(CurrentBeam(), true);
  _isReady = true;
  Show(_beamTip, true);
  // The old swing is still paused from the tap. If its tween no longer exists, a new one is
  // started.
  if (auto* swing = _hookMoveAni.Get()) {
    swing->Restart();
  } else {
    StartSwing();
  }
}

// Clearing the tag on the first contact means one offer starts one judgement, even if the hook
// enters the beam's collider again.
void Hook::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  if (other == nullptr || !other->object().CompareTag(S5State::kAim)) return;
  other->object().SetTag(S5State::kUntagged);
  StartRoutine(Judge());
}

// The half second lets the hook sink on a little after the contact before JudgeGetBeam stops it.
engine::Routine Hook::Judge() {
  co_await engine::Seconds(0.5);
  if (auto* site = _s5State.get()) site->JudgeGetBeam();
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::S5State, "S5State") {
  using C = orvo::excavator::S5State;
  t.Base<engine::Behaviour>();
  t.Field("_car", &C::_car);
  t.Field("_hookRotatePivot", &C::_hookRotatePivot);
  t.Field("_hook", &C::_hook);
  t.Field("_backArm", &C::_backArm);
  t.Field("_frontArm", &C::_frontArm);
  t.Field("_beamTip", &C::_beamTip);
  t.Field("_beamParent", &C::_beamParent);
  t.Field("_beamFinishedEffect", &C::_beamFinishedEffect);
  t.Field("_beams", &C::_beams);
  t.Field("_WholeRoof", &C::_WholeRoof);
  t.Field("_manAni", &C::_manAni);
  t.Field("_touchEvent", &C::_touchEvent);
  t.Field("_stage", &C::_stage);
}

// The hook reaches the site through this one registered reference; while it is empty, a touch is
// never judged and the beam stays untagged.
ENGINE_REGISTER_TYPE(orvo::excavator::Hook, "Hook") {
  using C = orvo::excavator::Hook;
  t.Base<engine::Behaviour>();
  t.Field("_s5State", &C::_s5State);
}
