#pragma once
// The single channel's end-of-play notice: subscribers in order, each optionally naming the object it
// belongs to; a subscriber whose object was destroyed is dropped instead of called.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/sound/ISoundManager.h"

namespace OrvoFramework {

class SoundEndEvent {
 public:
  void Add(SoundEndCallback callback, engine::Ref<engine::Object> owner = {}) {
    if (callback) listeners_.push_back({std::move(callback), std::move(owner)});
  }
  // Removes the last equal subscriber.
  void Remove(const SoundEndCallback& callback) {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
      if (it->callback == callback) {
        listeners_.erase(std::next(it).base());
        return;
      }
    }
  }
  bool Empty() const { return listeners_.empty(); }
  // Subscribers may subscribe or unsubscribe while it runs; the call goes to those present at its start.
  void Raise(const std::string& clipName) {
    std::erase_if(listeners_, [](const Listener& l) { return Gone(l); });
    const auto listeners = listeners_;
    for (const auto& listener : listeners)
      if (!Gone(listener)) listener.callback(clipName);
  }

 private:
  struct Listener {
    SoundEndCallback callback;
    engine::Ref<engine::Object> owner;
  };
  static bool Gone(const Listener& l) { return l.owner.WasSet() && !l.owner; }
  std::vector<Listener> listeners_;
};

}  // namespace OrvoFramework
