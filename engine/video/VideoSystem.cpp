/*
 * Holds weak entries for the enabled players and advances them from one place each frame. Players
 * join and leave through Add and Remove as they are enabled and disabled, and OnLate walks the
 * list.
 */
#include "engine/video/VideoSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/video/VideoPlayer.h"

namespace engine::video {
namespace {

// Nothing reads the constant; its initializer registers the system before main code runs.
[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<VideoSystem>(VideoSystem::kOrder);

}  // namespace

VideoSystem* VideoSystem::Current() {
  Runtime* runtime = Runtime::TryCurrent();
  return runtime ? runtime->GetSystem<VideoSystem>() : nullptr;
}

void VideoSystem::Add(VideoPlayer* player) {
  // A player listed twice would move two steps a frame.
  if (std::find(players_.begin(), players_.end(), player) == players_.end()) players_.emplace_back(player);
}

void VideoSystem::Remove(VideoPlayer* player) {
  std::erase_if(players_, [player](const Ref<VideoPlayer>& p) { return !p || p.get() == player; });
}

void VideoSystem::OnLate() {
  // Destroyed players are dropped even while the application is paused.
  std::erase_if(players_, [](const Ref<VideoPlayer>& p) { return !p; });
  if (applicationPaused_) return;
  Runtime* runtime = Runtime::TryCurrent();
  if (!runtime) return;
  const double dt = runtime->time().unscaledDeltaTime;
  // Handlers may enable, disable or destroy players meanwhile; each one still alive and enabled moves once.
  const std::vector<Ref<VideoPlayer>> snapshot = players_;
  // A player added by a handler during this pass first moves in the next frame.
  for (const Ref<VideoPlayer>& ref : snapshot) {
    VideoPlayer* player = ref.get();
    if (player && player->isActiveAndEnabled()) player->Advance(dt);
  }
}

}  // namespace engine::video
