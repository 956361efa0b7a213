#pragma once
// Moves the runtime's enabled VideoPlayers on once a frame, in phase 7 (OnLate, after LateUpdate), by
// the unscaled frame time. An application pause holds them all.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RuntimeSystem.h"

namespace engine::video {

class VideoPlayer;

class VideoSystem : public RuntimeSystem {
 public:
  static constexpr int kOrder = 510;

  // The system of the current runtime; null when there is no runtime.
  static VideoSystem* Current();

  void Add(VideoPlayer* player);
  void Remove(VideoPlayer* player);
  bool applicationPaused() const { return applicationPaused_; }

  void OnLate() override;
  void OnPause(bool paused) override { applicationPaused_ = paused; }

 private:
  std::vector<Ref<VideoPlayer>> players_;
  bool applicationPaused_ = false;
};

}  // namespace engine::video
