#pragma once
// A panel that slides up and fades in, and slides down and fades out, with an optional backdrop.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace orvo::services {

class GroupDisplay : public engine::Behaviour {
 public:
  static constexpr float kMaskAlpha = 0.7f;
  float _upDis = 150;
  float _upDuration = 0.3f;
  engine::Ref<engine::ui::Image> _mask;
  float _fadeDuration = 0.3f;
  engine::Ref<engine::ui::CanvasGroup> _group;

  // The hidden pose: below its resting place, transparent.
  void Init();
  void Show();
  // Deactivates the object and runs `onHide` when the slide down completes.
  void Hide(std::function<void()> onHide);

  float originPosY() const { return _originPosY; }

 private:
  engine::ui::RectTransform* _rectTransform = nullptr;  // own transform, fetched on first use
  bool _fetched = false;
  float _originPosY = 0;
  engine::tween::TweenHandle _sequence;
};

}  // namespace orvo::services
