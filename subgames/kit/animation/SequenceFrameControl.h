#pragma once
// A frame-by-frame animation of the own UI image, switched by the animator triggers "ToAnimation" and
// "ToDefault"; stopping puts back the sprite the image had when the object woke.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
namespace anim {
class Animator;
}
namespace ui {
class Image;
class Sprite;
}  // namespace ui
}  // namespace engine

namespace orvo::kit {

class SequenceFrameControl : public engine::Behaviour {
 public:
  static constexpr const char* kPlayTrigger = "ToAnimation";
  static constexpr const char* kStopTrigger = "ToDefault";

  void PlaySequenceFrame();
  void StopSequenceFrame();

  void Awake() override;

 private:
  engine::Ref<engine::ui::Image> Img;
  std::shared_ptr<engine::ui::Sprite> DefaultSprite;
  engine::Ref<engine::anim::Animator> Ani;
};

}  // namespace orvo::kit
