#pragma once
// Swipe detector over the raw pointer stream of the whole screen. Every OffsetTime seconds of dragging it
// compares the pointer with the position of the previous check; a mostly horizontal move of more than
// SlidingDistance raises OnSlideRight (pointer went left) or OnSlideLeft (pointer went right).
#include "engine/core/Component.h"
#include "engine/core/ListenerEvent.h"
#include "engine/math/Math.h"

namespace orvo::kit {

enum class slideVector { nullVector = 0, up = 1, down = 2, left = 3, right = 4 };

class SlideDetection : public engine::Behaviour {
 public:
  float OffsetTime = 0.1f;
  float SlidingDistance = 40.0f;
  engine::ListenerEvent<> OnSlideLeft;
  engine::ListenerEvent<> OnSlideRight;

  slideVector CurVector() const { return _currentVector; }

  // One pointer event in GUI coordinates (origin top-left, y down). Update feeds them from the frame's
  // pointer events; `frameDuration` is the frame's duration, added once per drag event.
  void OnGuiPress(engine::Vec2 guiPosition);
  void OnGuiDrag(engine::Vec2 guiPosition, float frameDuration);
  void OnGuiRelease();

  void Update() override;
  void OnDisable() override;

 private:
  engine::Vec2 _touchFirst{0, 0};
  engine::Vec2 _touchSecond{0, 0};
  slideVector _currentVector = slideVector::nullVector;
  float _timer = 0.0f;
  int _pointer = -1;  // the pointer being followed, -1 while none is down
};

}  // namespace orvo::kit
