#pragma once
// What the cars of the tapping acts share: an id on their board, a highlight child "Alpha", a button, an
// animator whose trigger "Play" shakes the car and a star burst; and the board's tap actions on its cars'
// buttons, added once (any earlier one is taken off first) and removed in one step.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace engine {
class SceneObject;
namespace anim {
class Animator;
}  // namespace anim
}  // namespace engine

namespace orvo::kit {
class SkeletonControl;
}  // namespace orvo::kit

namespace orvo::bus {

class BusCar : public engine::Behaviour {
 public:
  int CarID = 0;
  engine::Ref<kit::SkeletonControl> SmallBoomStarSkeletonControl;

  void Awake() override;
  // The highlight and the star burst are hidden when the car first becomes active.
  void Start() override;

  void PlaySkeleton();
  void PlayErrorAnimator();

  engine::SceneObject* AlphaObj() const { return alpha_.get(); }
  engine::ui::Button* Button() const;

 protected:
  void ShowAlpha(bool shown);
  // The named child, or null.
  engine::Ref<engine::SceneObject> Child(const char* name);

 private:
  engine::Ref<engine::SceneObject> alpha_;
  engine::Ref<engine::anim::Animator> ani_;
};

// The first car with that id, or null.
template <class Car>
Car* CarByID(const std::vector<engine::Ref<Car>>& cars, int id) {
  for (const auto& car : cars) {
    if (car && car->CarID == id) return car.get();
  }
  return nullptr;
}

template <class Car>
void RemoveCarTaps(const std::vector<engine::Ref<Car>>& cars) {
  for (const auto& car : cars) {
    if (auto* button = car ? car->Button() : nullptr) button->onClick.RemoveAllListeners();
  }
}

// `board->OnCarClicked(car)` on a tap on each car, while both are alive.
template <class Board, class Car>
void AddCarTaps(Board* board, const std::vector<engine::Ref<Car>>& cars) {
  RemoveCarTaps(cars);
  engine::Ref<Board> self(board);
  for (const auto& car : cars) {
    auto* button = car ? car->Button() : nullptr;
    if (button == nullptr) continue;
    engine::Ref<Car> tapped(car.get());
    button->onClick.AddListener([self, tapped] {
      if (self && tapped) self->OnCarClicked(tapped.get());
    });
  }
}

}  // namespace orvo::bus
