#include "subgames/kit/widgets/SlideDetection.h"

#include "engine/camera/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"
#include "engine/input/Input.h"

namespace orvo::kit {

void SlideDetection::OnGuiPress(engine::Vec2 guiPosition) {
  _currentVector = slideVector::nullVector;
  _touchFirst = guiPosition;
}

void SlideDetection::OnGuiDrag(engine::Vec2 guiPosition, float frameDuration) {
  _touchSecond = guiPosition;
  _timer += frameDuration;
  if (!(_timer > OffsetTime)) return;
  const float h = _touchFirst.x - _touchSecond.x;  // positive when the pointer went left
  const float v = _touchFirst.y - _touchSecond.y;  // positive when it went up
  const float d = SlidingDistance;
  // The leftward bound is -h - D (not -h + D), so a mostly downward drag with a slight leftward part
  // also counts as a swipe to the left; the rightward test is strict.
  if (v + d < h && v > -h - d) {
    OnSlideRight.Invoke();
    _currentVector = slideVector::left;
  } else if (v > h + d && v < -h - d) {
    OnSlideLeft.Invoke();
    _currentVector = slideVector::right;
  }
  _timer = 0.0f;
  _touchFirst = _touchSecond;
}

void SlideDetection::OnGuiRelease() { _currentVector = slideVector::nullVector; }

void SlideDetection::Update() {
  auto* input = engine::Input::System();
  if (!input) return;
  const float height = static_cast<float>(engine::Screen::height());
  for (const auto& e : input->frameEvents()) {
    const engine::Vec2 gui(e.position.x, height - e.position.y);
    switch (e.kind) {
      case engine::PointerEvent::Kind::Down:
        if (_pointer >= 0) break;
        _pointer = e.pointerId;
        OnGuiPress(gui);
        break;
      case engine::PointerEvent::Kind::Move:
        if (e.pointerId == _pointer) OnGuiDrag(gui, engine::Time::deltaTime());
        break;
      case engine::PointerEvent::Kind::Up:
        if (e.pointerId != _pointer) break;
        _pointer = -1;
        OnGuiRelease();
        break;
    }
  }
}

// A release while disabled is never seen; the next press starts afresh.
void SlideDetection::OnDisable() { _pointer = -1; }

}  // namespace orvo::kit

ENGINE_REGISTER_TYPE(orvo::kit::SlideDetection, "SlideDetection") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<engine::Behaviour>();
  t.Field("OffsetTime", &orvo::kit::SlideDetection::OffsetTime);
  t.Field("SlidingDistance", &orvo::kit::SlideDetection::SlidingDistance);
  t.Field("OnSlideLeft", &orvo::kit::SlideDetection::OnSlideLeft);
  t.Field("OnSlideRight", &orvo::kit::SlideDetection::OnSlideRight);
}
