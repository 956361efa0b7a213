#pragma once
// The chapters' levels, one shown at a time in list order; after the last the chapter publishes its
// completion event once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/kernel/GameMain.h"

namespace orvo::train {

// Shows the level at `index` and hides every other.
template <class Level>
void ShowOnlyLevel(const std::vector<engine::Ref<Level>>& levels, int index) {
  for (size_t i = 0; i < levels.size(); ++i) {
    if (auto* level = levels[i].get()) level->sceneObject()->SetActive(static_cast<int>(i) == index);
  }
}

// Moves on one level: true when a level remains (the caller starts it); after the last level the
// event is published, once however often this is called.
template <class CompleteEvent>
bool NextLevelOrComplete(int& levelIndex, size_t levelCount, bool& completed) {
  if (completed) return false;
  ++levelIndex;
  if (levelIndex < static_cast<int>(levelCount)) return true;
  completed = true;
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(CompleteEvent::Create(true));
  return false;
}

}  // namespace orvo::train
