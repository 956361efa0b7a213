/*
 * Switches a sprite animation on and off through animator triggers. Awake looks up both components
 * and remembers the sprite shown at that moment, so it has to run before play or stop has any
 * effect.
 */
#include "subgames/kit/animation/SequenceFrameControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"
#include "engine/ui/Image.h"

namespace orvo::kit {

void SequenceFrameControl::Awake() {
  Img = GetComponent<engine::ui::Image>();
  Ani = GetComponent<engine::anim::Animator>();
  // The shared pointer keeps this sprite alive while the image shows others.
  if (auto* img = Img.get()) DefaultSprite = img->sprite;
}

void SequenceFrameControl::PlaySequenceFrame() {
  if (auto* a = Ani.get()) a->SetTrigger(kPlayTrigger);
}

void SequenceFrameControl::StopSequenceFrame() {
  if (auto* a = Ani.get()) a->SetTrigger(kStopTrigger);
  if (auto* img = Img.get()) img->sprite = DefaultSprite;
}

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::SequenceFrameControl, "SequenceFrameControl") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
  t.Method("PlaySequenceFrame", &orvo::kit::SequenceFrameControl::PlaySequenceFrame);
  t.Method("StopSequenceFrame", &orvo::kit::SequenceFrameControl::StopSequenceFrame);
}
