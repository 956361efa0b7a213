#pragma once
// Small helpers the chapters share: the hint marker, the picture shown with its object, and the pulsing
// scale.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::anim {
class Animation;
}
namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class RawImage;
}

namespace orvo::excavator {

// The excavator's hint marker: its picture, animation and sound are on while it is open; it closes by
// itself after the given seconds of physics steps.
class ActionTip : public Singleton<ActionTip> {
 public:
  static constexpr std::string_view kTypeName = "ActionTip";

  void Start() override;
  void FixedUpdate() override;

  void OpenTip(float times);
  void CloseTip();
  bool IsOpen() const;

 private:
  engine::Ref<engine::ui::RawImage> _spriteRenderer;
  engine::Ref<engine::anim::Animation> _animation;
  engine::Ref<engine::audio::AudioSource> _audioSource;
  float _holdTime = -1;
};

class QRcode : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> QRcodeImage;
  void OnEnable() override;
  void OnDisable() override;
};

// Swings the object's scale between two limits at a steady speed, turning only on crossing a limit.
class ObjectScaleBreath : public engine::Behaviour {
 public:
  float _scaleSpeed = 0.1f;
  float _scaleToBig = 1.3f;
  float _scaleToSmall = 0.9f;
  float _currentScale = 1.0f;
  bool _isToBig = false;

  void Update() override;
};

}  // namespace orvo::excavator
