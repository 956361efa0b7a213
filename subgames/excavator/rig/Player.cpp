/*
 * Moves the excavator rig with tweens: DigHole scoops and drops in one sequence, CatchBucket
 * carries an object in two moves, and both bring the rig back to PlayerPos::OgPos. Shovels holds
 * two parts of the current bucket, and TakeBucket replaces them together with Rope. Moves turn the
 * arm sound up when they are requested; it stays up until StopArmMoveAudio is called. Callbacks
 * hold references and check them again, because the rig may be gone when they run.
 */
#include "subgames/excavator/rig/Player.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/FadeTool.h"

namespace orvo::excavator {

namespace tw = engine::tween;
using engine::ui::SpriteRenderer;

float Distance(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

namespace {

// The carry's target: above the object, where the rope reaches it.
engine::Vec3 Above(const engine::SceneObject& object) {
  // The offset is in world units and ignores the object's size and rotation: an object at (1, 2,
  // 0) gives (3.23, 6.56, 0).
  const engine::Vec3 at = object.transform().position();
  return {at.x + 2.23f, at.y + 4.56f, at.z};
}

}  // namespace

// Does not call the base Awake, so this object neither registers itself nor destroys a duplicate.
// The next read of Instance has to find it, and accepts it when it is the sole Player in the
// search.
void Player::Awake() {
  transform().SetPosition(PlayerPos::OgPos);
  AllowSearch();
}

// Found through the first shovel part, so it follows a swap made by TakeBucket; null when that
// part is unset or has no parent.
engine::SceneObject* Player::Bucket() const {
  auto* shovel = Shovels[0].get();
  auto* parent = shovel ? shovel->transform().parent() : nullptr;
  return parent ? &parent->object() : nullptr;
}

void Player::SetLoadAlpha(float alpha) {
  auto* load = Shovels[1].get();
  // The whole colour is written, so a tint on the load is replaced by white.
  if (auto* sprite = load ? load->GetComponent<SpriteRenderer>() : nullptr) sprite->color = {1, 1, 1, alpha};
}

void Player::SetDrawOrder(size_t shovel, int order) {
  auto* object = Shovels[shovel].get();
  if (auto* renderer = object ? object->GetComponent<engine::ui::Renderer>() : nullptr) renderer->sortingOrder = order;
}

void Player::Init() {
  transform().SetPosition(PlayerPos::OgPos);
  transform().SetEulerAngles({0, 0, 0});
  // A rig without children has no parts to reset or trim, but its own position and rotation are
  // set by now.
  if (transform().childCount() == 0) return;
  if (auto* bucket = Bucket()) bucket->transform().SetLocalEulerAngles({0, 0, 0});
  // The arm and the bucket are the first two children still alive: parts swapped in this frame sit
  // behind the ones they replace until those are gone.
  size_t kept = 0;
  for (size_t i = 0; i < transform().childCount(); ++i) {
    auto& child = transform().GetChild(i)->object();
    // With children old arm, old bucket, arm, bucket, extra and the first two pending destruction,
    // the new arm and bucket are kept and the extra is destroyed. Counting the pending ones would
    // destroy the new parts instead.
    if (child.IsDestroyPending()) continue;
    if (kept < 2) {
      ++kept;
    } else {
      engine::Object::Destroy(&child);
    }
  }
  if (auto* rope = Rope.get()) rope->SetActive(false);
  SetLoadAlpha(0);
}

void Player::PlayArmMoveAudio() {
  // A loop that is still active is turned up again instead of starting a second one over it.
  if (auto* source = _armMoveAudioSource.get(); source && source->object().activeInHierarchy()) {
    source->SetVolume(kArmMoveVolume);
    return;
  }
  auto* audio = AudioManager::Instance();
  if (audio == nullptr) return;
  // The source is handed over through a callback, which may come after the player is gone.
  engine::Ref<Player> self(this);
  audio->PlaySound(kArmMoveSound, kArmMoveVolume, true, [self](engine::audio::AudioSource* source) {
    if (auto* player = self.get()) player->_armMoveAudioSource = source;
  });
}

void Player::StopArmMoveAudio() {
  engine::Log::Info("结束挖掘机手臂音效");
  // The loop keeps playing silently, so that the next arm move only turns it up.
  if (auto* source = _armMoveAudioSource.get()) source->SetVolume(0);
}

tw::Tween& Player::ReturnOgPos(float time, Action endCallback) {
  PlayArmMoveAudio();
  // Reaching the position does not quiet the arm sound; a caller that wants silence does it in
  // endCallback, as CatchBucket does.
  auto& move = tw::Move(transform(), PlayerPos::OgPos, time);
  if (endCallback) move.OnComplete(std::move(endCallback));
  return move;
}

void Player::ReturnOgRotation() { transform().SetEulerAngles({0, 0, 0}); }
void Player::ReturnOgParent() { transform().SetParent(nullptr, true); }
void Player::SetParent(engine::Transform* trans) { transform().SetParent(trans, true); }
void Player::SetRotation(engine::Vec3 euler) { transform().SetEulerAngles(euler); }

// The load sits one step above the shovel, at -3 against -4. SetShovelLayer raises the shovel
// alone to 15, so this call is needed to restore their order.
void Player::ReturnShovelLayer() {
  SetDrawOrder(0, -4);
  SetDrawOrder(1, -3);
}

void Player::SetShovelLayer() { SetDrawOrder(0, 15); }

// The callbacks are links in the sequence: the first runs before the move begins, the second once
// it has ended. The sound starts at once, ahead of both.
tw::Sequence& Player::MoveToAim(engine::Vec3 endPos, float time, Action beginCallback, Action endCallback) {
  PlayArmMoveAudio();
  auto& sequence = tw::CreateSequence(this);
  if (beginCallback) sequence.AppendCallback(std::move(beginCallback));
  sequence.Append(tw::Move(transform(), endPos, time));
  if (endCallback) sequence.AppendCallback(std::move(endCallback));
  return sequence;
}

// The steps run in turn: reach the start, scoop, lift for 1 s, travel to the drop point, level the
// bucket for 1 s, return for 3 s. With times of 1, 2 and 1 s, midCallback comes at 5 s,
// callbackDropDust at 6 s and endCallback at 9 s.
tw::Sequence& Player::DigHole(engine::Vec3 startPos, engine::Vec3 endPos, engine::Vec3 dropPos, float toStarttime,
                              float toEndTime, float toDroptime, engine::SceneObject* hole, Action midCallback,
                              Action endCallback, Action callbackDropDust) {
  // A dig still running is ended and removed first, so that two digs do not pull the rig at the
  // same time.
  if (auto* running = _digSeq.Get()) {
    running->Complete(false);
    running->Kill();
  }
  PlayArmMoveAudio();
  engine::Ref<Player> self(this);
  engine::Ref<engine::SceneObject> holeRef(hole);
  auto& sequence = tw::CreateSequence(this);
  sequence.Append(tw::Move(transform(), startPos, toStarttime));
  sequence.AppendCallback([self, holeRef] {
    auto* player = self.get();
    if (player == nullptr) return;
    // The hole opens on its own clock, beside the scoop.
    if (auto* sprite = holeRef ? holeRef->GetComponent<SpriteRenderer>() : nullptr) FadeTool::SpriteAlpha(*sprite, 1, 0.5);
    player->SetLoadAlpha(1);
    if (auto* bucket = player->Bucket()) bucket->transform().SetLocalEulerAngles(PlayerPos::DropRotation);
  });
  sequence.Append(tw::Move(transform(), endPos, toEndTime));
  sequence.Append(tw::MoveY(transform(), kDigLiftY, 1));
  sequence.Append(tw::Move(transform(), dropPos, toDroptime));
  if (midCallback) sequence.AppendCallback(std::move(midCallback));
  // The bucket and the load to animate are looked up now, while the sequence is built, whereas the
  // scoop callback above looks them up when it runs. Parts swapped in between are therefore not
  // the ones levelled and faded here.
  if (auto* bucket = Bucket()) {
    sequence.Append(tw::LocalRotate(bucket->transform(), {0, 0, 0}, 1));
  } else {
    // The wait takes the place of the turn, so the later steps keep their times and the fade below
    // still has a step to run beside.
    sequence.AppendInterval(1);
  }
  if (auto* load = Shovels[1].get(); load && load->GetComponent<SpriteRenderer>()) {
    // Joined to the one-second step before it, so the load has faded out when the dust callback
    // runs.
    sequence.Join(FadeTool::SpriteAlpha(*load->GetComponent<SpriteRenderer>(), 0, 1));
  }
  if (callbackDropDust) sequence.AppendCallback(std::move(callbackDropDust));
  sequence.Append(tw::Move(transform(), PlayerPos::OgPos, 3));
  if (endCallback) sequence.AppendCallback(std::move(endCallback));
  _digSeq = sequence;
  return sequence;
}

void Player::TakeBucket(engine::SceneObject* bucket) {
  // Cleared first, so that a null bucket leaves no references to the previous one's parts.
  Shovels = {};
  Rope = {};
  if (bucket == nullptr) return;
  auto* first = bucket->GetChild(0);
  Shovels[0] = first;
  Shovels[1] = bucket->GetChild(1);
  if (first != nullptr) Rope = first->GetChild(0);
}

void Player::CatchBucket(engine::SceneObject* catchObj, engine::SceneObject* aimObj, Action endCallback,
                         std::function<void(bool)> ropeSwitch) {
  // On this path no move starts and endCallback is not run.
  if (catchObj == nullptr || aimObj == nullptr) {
    engine::Log::Error("[excavator] the rig has nothing to carry or nowhere to carry it");
    return;
  }
  engine::Ref<Player> self(this);
  // The default switch shows and hides this rig's own Rope, looked up at each call; a caller with
  // a different rope passes its own.
  if (!ropeSwitch) {
    ropeSwitch = [self](bool shown) {
      auto* player = self.get();
      if (auto* rope = player ? player->Rope.get() : nullptr) rope->SetActive(shown);
    };
  }
  engine::Ref<engine::SceneObject> carried(catchObj), aim(aimObj);
  const engine::Vec3 first = Above(*catchObj);
  // A quarter second per unit keeps the speed at 4 units a second whatever the distance: 8 units
  // take 2 s.
  MoveToAim(first, Distance(transform().position(), first) * 0.25f, {},
            [self, carried, aim, ropeSwitch, endCallback = std::move(endCallback)] {
              auto* player = self.get();
              if (player == nullptr || !carried || !aim) return;
              // The aim's position is read after the rig has reached the object, so an aim that
              // moved in the meantime is still met.
              const engine::Vec3 second = Above(*aim);
              const float time = Distance(player->transform().position(), second) * 0.25f;
              // The object is not attached to the rig but gets its own tween of the same duration.
              // Both ends of the rig's path have the same offset from the object's path, so the
              // two travel together if the object has not moved since the pick-up began.
              tw::Move(carried->transform(), aim->transform().position(), time);
              player->MoveToAim(
                  second, time, [ropeSwitch] { ropeSwitch(true); },
                  [self, ropeSwitch, endCallback] {
                    // The caller's step runs while the rope is still shown; then the rope is
                    // hidden, and the sound is silenced once the two-second return has ended.
                    if (endCallback) endCallback();
                    ropeSwitch(false);
                    if (auto* p = self.get()) {
                      p->ReturnOgPos(2, [self] {
                        if (auto* q = self.get()) q->StopArmMoveAudio();
                      });
                    }
                  });
            });
}

// Without a button the result is the world origin, which a caller cannot tell from a button placed
// there.
engine::Vec3 ControlButton::GreenBtnPos() const {
  auto* button = GreenBtn.get();
  return button ? button->transform().position() : engine::Vec3{0, 0, 0};
}

void ControlButton::EnGreenBtn() {
  if (auto* button = GreenBtn.get()) button->interactable = true;
}

void ControlButton::DisGreenBtn() {
  if (auto* button = GreenBtn.get()) button->interactable = false;
}

// Listeners add up: registering an action twice runs it twice per click. CleanGreenBtnEvent drops
// them all, including those added by other callers.
void ControlButton::GreenBtnEvent(Action action) {
  if (auto* button = GreenBtn.get()) button->onClick.AddListener(std::move(action));
}

void ControlButton::CleanGreenBtnEvent() {
  if (auto* button = GreenBtn.get()) button->onClick.RemoveAllListeners();
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::Player, "Player") {
  using C = orvo::excavator::Player;
  t.Base<engine::Behaviour>();
  // Rope is the one field registered by name; Shovels is set from code, as TakeBucket does.
  t.Field("Rope", &C::Rope);
}

ENGINE_REGISTER_TYPE(orvo::excavator::ControlButton, "ControlButton") {
  t.Base<engine::Behaviour>();
}
