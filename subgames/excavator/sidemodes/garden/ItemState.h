#pragma once
// Where a garden item is in its life: a strip icon, just taken, dragged over the garden, planted, or on its
// way into the bin. The numbers are stored in the save file, so they never change (there is no 2).
namespace orvo::excavator {

enum class ItemState {
  None = 0,
  Created = 1,
  MovingStateInTheScene = 3,
  PlantedInTheScene = 4,
  ToBeDestroy = 5,
};

}  // namespace orvo::excavator
