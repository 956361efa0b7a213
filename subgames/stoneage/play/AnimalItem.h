#pragma once
// The view of one animal (or of the dog, or of a bone) on the homeland, exchange, feeding and hunting
// pages: an animal is shown by its skeleton walking or idle, anything else by its item-table picture. A
// walking view paces 100 units either way of where it stood, facing the way it goes; a tap makes it
// wobble and call, and the exchange page listens to its pointer through the three actions.
#include <functional>
#include <memory>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "subgames/stoneage/models/ItemTable.h"

namespace orvo::stoneage {

// The view's template: the picture, the button, the skeleton child, the four skeletons and five calls.
inline constexpr const char* kAnimalItemTemplate =
    "Assets/ProjectSpace/StoneEra/BundlePacks/Templates/Homeland/AnimalItem.template";

class AnimalItem : public engine::Behaviour,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler,
                   public engine::ui::IDragHandler {
 public:
  using Clip = std::shared_ptr<engine::audio::AudioClip>;
  using SkeletonData = std::shared_ptr<engine::anim::SkeletonDataAsset>;
  using PointerAction = std::function<void(engine::ui::PointerEventData&, ItemID)>;
  using PointerDownAction = std::function<void(engine::ui::PointerEventData&, ItemID, AnimalItem*)>;

  static constexpr float kPace = 100.0f;        // how far a walk goes either way
  static constexpr float kWobbleDegrees = 22.0f;
  static constexpr float kWobbleSeconds = 0.5f;  // each way
  static constexpr float kFlySeconds = 1.0f;

  // Set on the template.
  Clip chickenAudio, sheepAudio, pigAudio, rowAudio, dogAudio;
  SkeletonData chickenSkeletonData, sheepSkeletonData, pigSkeletonData, rowSkeletonData, dogSkeletonData;
  bool isMove = true;
  bool isCanClick = true;
  engine::Ref<engine::anim::SkeletonGraphic> skeleton;
  float stopTime = 0;

  // Set by the code.
  engine::ui::Button* btn = nullptr;
  ItemID id = ItemID::Bone;
  PointerAction dragAction;
  PointerDownAction pointerDownAction;
  PointerAction pointerUpAction;
  bool isSkeleton = false;
  engine::tween::TweenHandle moveSequence;
  engine::tween::TweenHandle rotateSequence;
  bool isRight = true;

  // The item-table row of `id` (an empty row without the table).
  const ItemTableData& tableData() const;

  // Shows `id`: its skeleton walking (`isMove`) or idle, or its picture; walks when both `isMove` and
  // the view's own flag allow it.
  void SetData(ItemID id, bool isMove);
  void CreateMoveSequence();
  void ClearMoveSequence() { moveSequence.Kill(); }
  // Stops (idle, no walk, upright) or walks on.
  void AnimatorStopPlay(bool isStop);
  // Flies to the target in 1 s (to a random point of its rectangle with `isNeedRandomPos`), then
  // becomes its child and calls `onComplete`. Nothing happens when either side is gone by then.
  void FlyAnimal(engine::Transform& target, bool isNeedRandomPos, std::function<void()> onComplete);
  // The animals' skeletons (ids 101 to 104); false for anything else.
  bool GetAnimalSkeleton(int id, SkeletonData& data) const;
  // The clip a tap plays for `id`, or null.
  Clip ClipOf(ItemID id) const;

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnDestroy() override;

 private:
  void OnClick();
  void Face(float direction);
  bool clickWired_ = false;
};

}  // namespace orvo::stoneage
