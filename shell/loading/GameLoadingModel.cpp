/*
 * Stores each new bar target next to the one it replaces, then tells the subscribers.
 */
#include "shell/loading/GameLoadingModel.h"

#include <algorithm>

namespace orvo::shell {

void GameLoadingModel::SetLoadProgress(float value, ProgressSpeed speed) {
  PreviousProgress = LoadProgress;
  LoadProgress = std::clamp(value, 0.0f, 1.0f);
  Speed = speed;
  OnLoadProgressSet.Invoke(LoadProgress, Speed);
}

}  // namespace orvo::shell
