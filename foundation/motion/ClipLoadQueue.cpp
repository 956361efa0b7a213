/*
 * Gathers callbacks behind one loading flag. Completion takes the list and drops the flag before
 * calling anyone, so a callback may start the next load.
 */
#include "foundation/motion/ClipLoadQueue.h"

#include "engine/audio/AudioClip.h"

namespace Dox44::Utils {

bool ClipLoadQueue::Enqueue(Callback callback) {
  if (callback) _pending.push_back(std::move(callback));
  if (_loading) return false;
  _loading = true;
  return true;
}

void ClipLoadQueue::Complete(const std::shared_ptr<engine::audio::AudioClip>& clip) {
  auto callbacks = std::move(_pending);
  _pending.clear();
  _loading = false;
  for (auto& cb : callbacks) cb(clip);
}

}  // namespace Dox44::Utils
