#pragma once
// One clip load shared by every caller that asks while it is in flight: callbacks queue up and all of
// them get the clip (or null on a failed load) when it arrives. Used by every clip provider.
#include <functional>
#include <memory>
#include <vector>

namespace engine::audio {
class AudioClip;
}

namespace Dox44::Utils {

class ClipLoadQueue {
 public:
  using Callback = std::function<void(std::shared_ptr<engine::audio::AudioClip>)>;

  // Queues the callback; returns true when the caller should start the load (none in flight yet).
  bool Enqueue(Callback callback);
  bool IsLoading() const { return _loading; }
  // Ends the load: every queued callback runs once, in order; callbacks queued meanwhile wait for the
  // next load.
  void Complete(const std::shared_ptr<engine::audio::AudioClip>& clip);

 private:
  std::vector<Callback> _pending;
  bool _loading = false;
};

}  // namespace Dox44::Utils
