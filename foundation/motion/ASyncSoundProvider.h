#pragma once
// Serves one audio clip through a callback: the clip set in the scene at once, otherwise after one load
// from `_clipLocation` that answers every caller who asked meanwhile.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "foundation/motion/ClipLoadQueue.h"

namespace Dox44::Utils {

class ASyncSoundProvider : public engine::Behaviour {
 public:
  bool _needPreLoad = false;
  std::string _clipLocation;
  std::shared_ptr<engine::audio::AudioClip> _clipCash;

  void GetClip(ClipLoadQueue::Callback onGet);
  void Start() override;
  bool IsLoading() const { return _queue.IsLoading(); }

 private:
  void BeginLoad(ClipLoadQueue::Callback onGet);
  engine::Routine LoadRoutine();
  ClipLoadQueue _queue;
};

}  // namespace Dox44::Utils
