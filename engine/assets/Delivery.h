#pragma once
// How worker threads hand results to the main thread. Empty means engine::MainThread::Post; a caller
// may pass its own (a test wakes its waiting loop from it) as long as it still ends on the main thread.
#include <functional>
#include <utility>

#include "engine/core/MainThread.h"

namespace engine::assets {

using PostToMain = std::function<void(std::function<void()>)>;

inline void Deliver(const PostToMain& post, std::function<void()> fn) {
  if (post) {
    post(std::move(fn));
  } else {
    MainThread::Post(std::move(fn));
  }
}

}  // namespace engine::assets
