/*
 * Shows one animal as an animated skeleton or a plain sprite, walks it to and fro, and handles
 * taps, drags and flights to another parent. SetData comes first: it fixes the id by which the
 * table row, the looks and the sound are chosen, and it may start the walk. The walk and the tap
 * wobble are kept in two tween handles, through which OnClick, AnimatorStopPlay and OnDestroy
 * pause or kill them. Pointer events are passed on to callbacks that the owner sets.
 */
#include "subgames/stoneage/play/AnimalItem.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "framework/kernel/GameMain.h"
#include "framework/sound/Sound.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace orvo::stoneage {

// Without the data models or the item table this returns one static default row, so the reference
// still has something lasting behind it.
const ItemTableData& AnimalItem::tableData() const {
  static const ItemTableData none;
  auto* models = OrvoFramework::GameMain::DataModel();
  auto* table = models == nullptr ? nullptr : models->GetGlobalControl<SAStaticConfigGlobalControl>();
  return table == nullptr ? none : table->GetItemTableData(static_cast<int>(id));
}

// The dog, like any id not listed, gets null data and false, which sends SetData down the sprite
// path.
bool AnimalItem::GetAnimalSkeleton(int animal, SkeletonData& data) const {
  switch (static_cast<ItemID>(animal)) {
    case ItemID::Chicken: data = chickenSkeletonData; return true;
    case ItemID::Sheep: data = sheepSkeletonData; return true;
    case ItemID::Pig: data = pigSkeletonData; return true;
    case ItemID::Row: data = rowSkeletonData; return true;
    default: data = nullptr; return false;
  }
}

AnimalItem::Clip AnimalItem::ClipOf(ItemID animal) const {
  switch (animal) {
    case ItemID::Dog: return dogAudio;
    case ItemID::Chicken: return chickenAudio;
    case ItemID::Sheep: return sheepAudio;
    case ItemID::Pig: return pigAudio;
    case ItemID::Row: return rowAudio;
    default: return nullptr;
  }
}

void AnimalItem::SetData(ItemID newId, bool move) {
  btn = GetComponent<engine::ui::Button>();
  // One reaction however often the view is set, so a tap calls once.
  if (isCanClick && btn != nullptr && !clickWired_) {
    // The listener reads the id at tap time through OnClick, so a view reused for another animal
    // plays the new animal's sound.
    engine::Ref<AnimalItem> self(this);
    btn->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
    clickWired_ = true;
  }
  // Must come before tableData(), which looks the row up by this id.
  id = newId;
  auto* image = GetComponent<engine::ui::Image>();
  isRight = true;
  const ItemTableData& row = tableData();
  // A row with no icon leaves skeleton, image and isSkeleton as they were, even for an animal that
  // has skeleton data.
  if (!row.icon.empty()) {
    SkeletonData data;
    isSkeleton = GetAnimalSkeleton(static_cast<int>(id), data);
    if (skeleton) skeleton->object().SetActive(isSkeleton);
    if (image != nullptr) image->SetEnabled(!isSkeleton);
    if (isSkeleton && skeleton) {
      skeleton->skeletonData = data;
      skeleton->Initialize();
      if (auto* state = skeleton->state()) state->SetAnimation(0, move ? "walk" : "idle", true);
    } else if (!isSkeleton) {
      engine::Ref<engine::ui::Image> target(image);
      kit::OrvolandMiddleWare::LoadAsync<engine::ui::Sprite>(row.icon, [target](std::shared_ptr<engine::ui::Sprite> sprite) {
        // The load may finish after the view is gone, or bring no sprite.
        if (!target || sprite == nullptr) return;
        target->sprite = sprite;
        target->rectTransform().SetSizeDelta({sprite->rect.width, sprite->rect.height});
      });
    }
  }
  ClearMoveSequence();
  // With move set but isMove off, a skeleton plays "walk" on the spot.
  if (move && isMove) CreateMoveSequence();
  Face(isRight ? 1.0f : -1.0f);
}

void AnimalItem::Face(float direction) {
  // Taking the absolute value first keeps repeated calls from flipping the view back: -2 with
  // direction 1 gives 2, and 2 with direction -1 gives -2.
  engine::Vec3 scale = transform().localScale();
  scale.x = std::abs(scale.x) * direction;
  transform().SetLocalScale(scale);
}

// Overwrites moveSequence without killing it, so an earlier walk has to be stopped first. The
// three durations are drawn once per walk, so animals differ from each other but one animal
// repeats its own timing.
void AnimalItem::CreateMoveSequence() {
  engine::Transform& at = transform();
  const float x0 = at.localPosition().x;
  const float d1 = engine::Random::Range(0.7f, 1.5f);
  const float d2 = engine::Random::Range(0.7f, 1.5f);
  const float d3 = engine::Random::Range(0.7f, 1.5f);
  const float facing = isRight ? 1.0f : -1.0f;
  engine::Ref<AnimalItem> self(this);
  auto face = [self](float x) {
    return [self, x] {
      if (self) {
        engine::Vec3 scale = self->transform().localScale();
        scale.x = x;
        self->transform().SetLocalScale(scale);
      }
    };
  };
  // From x0 = 100 the legs end at 100 + kPace, 100 - kPace and 100. Ending on x0 lets the next
  // round start without a jump.
  auto& walk = engine::tween::CreateSequence(&object());
  walk.AppendCallback(face(facing)).Append(engine::tween::LocalMoveX(at, x0 + kPace, d1));
  walk.AppendCallback(face(-facing)).Append(engine::tween::LocalMoveX(at, x0 - kPace, d2));
  walk.AppendCallback(face(facing)).Append(engine::tween::LocalMoveX(at, x0, d3));
  walk.SetLoops(-1);
  moveSequence = walk;
}

// The walk waits until the wobble completes. A further tap kills the running wobble before
// starting its own, so two never turn the view at once.
void AnimalItem::OnClick() {
  moveSequence.Pause();
  rotateSequence.Kill();
  engine::Ref<AnimalItem> self(this);
  auto& wobble = engine::tween::CreateSequence(&object());
  wobble.Append(engine::tween::LocalRotate(transform(), {0, 0, kWobbleDegrees}, kWobbleSeconds));
  wobble.Append(engine::tween::LocalRotate(transform(), {0, 0, 0}, kWobbleSeconds));
  wobble.OnComplete([self] {
    if (!self) return;
    self->moveSequence.Play();
    self->rotateSequence = {};
  });
  rotateSequence = wobble;
  if (Clip clip = ClipOf(id)) OrvoFramework::Sound::PlaySingleSound(clip, false, 1.0f);
}

void AnimalItem::AnimatorStopPlay(bool isStop) {
  if (isSkeleton && skeleton) {
    if (auto* state = skeleton->state()) state->AddAnimation(0, isStop ? "idle" : "walk", true, 0.0f);
  }
  if (isStop) {
    moveSequence.Kill();
    rotateSequence.Kill();
    // A wobble killed halfway would otherwise leave the animal tilted.
    transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  } else {
    // The new walk is centred on wherever the animal stands now, and isMove is not consulted.
    CreateMoveSequence();
  }
}

void AnimalItem::FlyAnimal(engine::Transform& target, bool isNeedRandomPos, std::function<void()> onComplete) {
  engine::Vec3 destination = target.position();
  if (isNeedRandomPos) {
    const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(&target);
    // A target that is not a RectTransform counts as size zero, so the flight ends at its origin.
    // A 200 by 100 rect gives x from -100 to 100 and y from -50 to 50 around that origin.
    const engine::Vec2 size = rect != nullptr ? engine::Vec2(rect->rect().width, rect->rect().height) : engine::Vec2(0, 0);
    const float rx = engine::Random::Range(-size.x / 2, size.x / 2);
    const float ry = engine::Random::Range(-size.y / 2, size.y / 2);
    destination = target.TransformPoint({rx, ry, 0});
  }
  // A walk left running would go on writing x during the flight.
  AnimatorStopPlay(true);
  engine::Ref<AnimalItem> self(this);
  engine::Ref<engine::SceneObject> to(target.sceneObject());
  engine::tween::Move(transform(), destination, kFlySeconds)
      .SetEase(engine::tween::Ease::OutQuad)
      .OnComplete([self, to, done = std::move(onComplete)] {
        // If the animal or the target is destroyed in flight, nothing is reparented and onComplete
        // is not called.
        if (!self || !to) return;
        self->object().SetParent(to.get(), true);
        self->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
        self->transform().SetLocalScale({self->isRight ? -1.0f : 1.0f, 1, 1});
        if (done) done();
      });
}

// Only the press hands over the view itself; release and drag carry just the id, so a receiver
// that needs the view must remember it from here.
void AnimalItem::OnPointerDown(engine::ui::PointerEventData& eventData) {
  if (pointerDownAction) pointerDownAction(eventData, id, this);
}
void AnimalItem::OnPointerUp(engine::ui::PointerEventData& eventData) {
  if (pointerUpAction) pointerUpAction(eventData, id);
}
void AnimalItem::OnDrag(engine::ui::PointerEventData& eventData) {
  if (dragAction) dragAction(eventData, id);
}

void AnimalItem::OnDestroy() {
  moveSequence.Kill();
  rotateSequence.Kill();
}

}  // namespace orvo::stoneage

// Registers the clips, skeleton data and flags by name; run-time state such as id, the tween
// handles and the pointer callbacks is left out.
ENGINE_REGISTER_TYPE(orvo::stoneage::AnimalItem, "AnimalItem") {
  using A = orvo::stoneage::AnimalItem;
  t.Base<engine::Behaviour>();
  t.Field("chickenAudio", &A::chickenAudio);
  t.Field("sheepAudio", &A::sheepAudio);
  t.Field("pigAudio", &A::pigAudio);
  t.Field("rowAudio", &A::rowAudio);
  t.Field("dogAudio", &A::dogAudio);
  t.Field("chickenSkeletonData", &A::chickenSkeletonData);
  t.Field("sheepSkeletonData", &A::sheepSkeletonData);
  t.Field("pigSkeletonData", &A::pigSkeletonData);
  t.Field("rowSkeletonData", &A::rowSkeletonData);
  t.Field("dogSkeletonData", &A::dogSkeletonData);
  t.Field("isMove", &A::isMove);
  t.Field("isCanClick", &A::isCanClick);
  t.Field("skeleton", &A::skeleton);
  t.Field("stopTime", &A::stopTime);
}
