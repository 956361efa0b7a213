/*
 * Turns pointer frames into swipe events. Update reads the input and passes it to Track, which
 * keeps the time window and calls Detect whenever one has run out; Detect sets the vector and
 * raises the events.
 */
#include "subgames/picturebook/HGSSlideDetection.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "subgames/picturebook/HGSTypes.h"

namespace orvo::picturebook {

void HGSSlideDetection::ResetSlideDetection() {
  vector_ = SlideVector::NullVector;
  timer_ = 0.0f;
  // The next window measures from the last known position. triggered_ is kept, so a press that has
  // already raised a swipe can't raise a second one.
  start_ = end_;
}

void HGSSlideDetection::Track(bool pressed, bool held, bool released, engine::Vec2 position,
                              float deltaTime) {
  if (pressed) {
    vector_ = SlideVector::NullVector;
    start_ = position;
    end_ = position;
    timer_ = 0.0f;
    triggered_ = false;
    pressSeen_ = true;
  }
  // A press that began while this detector was off or elsewhere (the book opening under a finger
  // that swiped the cover) is not measured: its window would start at a stale point and raise a
  // swipe the finger never made.
  if (held && pressSeen_) {
    end_ = position;
    timer_ += deltaTime;
    // The comparison is strict and the excess is dropped: with 0.04 s frames and an OffsetTime of
    // 0.1, the check comes on the third frame.
    if (timer_ > OffsetTime) {
      Detect();
      timer_ = 0.0f;
      start_ = end_;
    }
  }
  // Detect isn't called here, so movement since the last check is discarded on release.
  if (released) {
    vector_ = SlideVector::NullVector;
    start_ = position;
    timer_ = 0.0f;
    pressSeen_ = false;
  }
}

void HGSSlideDetection::Detect() {
  // Start 300 and end 250 give dx = 50, which is Left at the default distance of 40. Exactly 40
  // raises nothing, and equal horizontal and vertical moves take the vertical branch.
  const float dx = start_.x - end_.x;
  const float dy = start_.y - end_.y;
  if (std::fabs(dx) > std::fabs(dy)) {
    if (triggered_) return;
    if (dx > SlidingDistance) {
      vector_ = SlideVector::Left;
      // Set before Invoke, so listeners already see the new state.
      triggered_ = true;
      OnSlideLeft.Invoke();
    } else if (dx < -SlidingDistance) {
      vector_ = SlideVector::Right;
      triggered_ = true;
      OnSlideRight.Invoke();
    }
  } else if (dy > SlidingDistance) {
    vector_ = SlideVector::Up;
  } else if (dy < -SlidingDistance) {
    vector_ = SlideVector::Down;
  }
}

void HGSSlideDetection::Update() {
  if (!pointerOver_) return;
  using engine::Input;
  Track(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
        Input::mousePosition(), engine::Time::deltaTime());
}

void HGSSlideDetection::OnPointerEnter(engine::ui::PointerEventData&) { pointerOver_ = true; }
void HGSSlideDetection::OnPointerExit(engine::ui::PointerEventData&) { pointerOver_ = false; }

}  // namespace orvo::picturebook

ENGINE_REGISTER_TYPE(orvo::picturebook::HGSSlideDetection, "HGSSlideDetection") {
  using orvo::picturebook::HGSSlideDetection;
  t.Module(std::string(orvo::picturebook::kPictureBookModule));
  t.Base<engine::Behaviour>();
  t.Field("OffsetTime", &HGSSlideDetection::OffsetTime);
  t.Field("SlidingDistance", &HGSSlideDetection::SlidingDistance);
  t.Field("OnSlideLeft", &HGSSlideDetection::OnSlideLeft);
  t.Field("OnSlideRight", &HGSSlideDetection::OnSlideRight);
}
