#pragma once
// Swipe detector on an image of the book page. While the pointer is over the image and held, every
// OffsetTime of holding it compares the pointer with the position of the last check: a mostly
// horizontal move of more than SlidingDistance raises OnSlideLeft (to the left) or OnSlideRight (to
// the right), at most one of them per press; a mostly vertical one only sets the vector (a move up
// sets Down, a move down Up: the vector is start minus end). Only presses that began while the
// detector was tracking are measured. Apart from the kit's SlideDetection,
// whose direction names are the other way round.
#include "engine/core/Component.h"
#include "engine/core/ListenerEvent.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"

namespace orvo::picturebook {

enum class SlideVector { NullVector = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

class HGSSlideDetection : public engine::Behaviour,
                          public engine::ui::IPointerEnterHandler,
                          public engine::ui::IPointerExitHandler {
 public:
  float OffsetTime = 0.1f;
  float SlidingDistance = 40.0f;
  engine::ListenerEvent<> OnSlideLeft;
  engine::ListenerEvent<> OnSlideRight;

  SlideVector CurrentVector() const { return vector_; }
  // Back to no direction, with the window restarted (the press stays as it is).
  void ResetSlideDetection();

  // One frame of the primary pointer: pressed this frame, held, released this frame, where, and the
  // frame time. Update feeds it from the input system; only while enabled and the pointer is over.
  void Track(bool pressed, bool held, bool released, engine::Vec2 position, float deltaTime);

  void Update() override;
  // A press held across being switched off is not measured when it comes back on.
  void OnDisable() override { pressSeen_ = false; }
  void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
  void OnPointerExit(engine::ui::PointerEventData& eventData) override;

  bool pointerOver() const { return pointerOver_; }
  void SetPointerOver(bool over) { pointerOver_ = over; }

 private:
  void Detect();

  SlideVector vector_ = SlideVector::NullVector;
  engine::Vec2 start_{0.0f, 0.0f};
  engine::Vec2 end_{0.0f, 0.0f};
  float timer_ = 0.0f;
  bool pointerOver_ = false;
  bool triggered_ = false;
  bool pressSeen_ = false;  // the current press began while this detector was tracking
};

}  // namespace orvo::picturebook
