/*
 * Answers clip requests from a cached clip, or through a single shared load. GetClip and the
 * optional preload in Start both go through BeginLoad, where the queue decides whether a routine
 * has to start.
 */
#include "foundation/motion/ASyncSoundProvider.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"

namespace Dox44::Utils {

void ASyncSoundProvider::GetClip(ClipLoadQueue::Callback onGet) {
  if (_clipCash) {
    // A cached clip is answered inside this call, a loaded one on a later frame, so callers must
    // cope with both.
    if (onGet) onGet(_clipCash);
    return;
  }
  BeginLoad(std::move(onGet));
}

void ASyncSoundProvider::Start() {
  if (_needPreLoad && !_clipCash) BeginLoad(nullptr);
}

void ASyncSoundProvider::BeginLoad(ClipLoadQueue::Callback onGet) {
  if (_queue.Enqueue(std::move(onGet))) StartRoutine(LoadRoutine());
}

engine::Routine ASyncSoundProvider::LoadRoutine() {
  // The answer always comes on a later frame, whether the clip loads or not.
  co_await engine::NextFrame();
  std::shared_ptr<engine::audio::AudioClip> clip;
  if (_clipLocation.empty()) {
    engine::Log::Warning("ASyncSoundProvider on " + objectName() + " has no clip and no clip address");
  } else {
    std::string error;
    clip = engine::Runtime::Current().assets().LoadAs<engine::audio::AudioClip>(_clipLocation, &error);
    if (!clip) engine::Log::Warning("未找到音频 " + _clipLocation + (error.empty() ? "" : ": " + error));
  }
  // Stored before the callbacks run, so one that calls GetClip again is answered at once. A failed
  // load stores nothing, and the next request tries again.
  if (clip) _clipCash = clip;
  // Reached on failure too, with a null clip; otherwise the queue would stay in its loading state.
  _queue.Complete(clip);
}

}  // namespace Dox44::Utils

ENGINE_REGISTER_TYPE(Dox44::Utils::ASyncSoundProvider, "Dox44.Utils.ASyncSoundProvider") {
  t.Base<engine::Behaviour>();
  t.Field("_needPreLoad", &Dox44::Utils::ASyncSoundProvider::_needPreLoad);
  t.Field("_clipLocation", &Dox44::Utils::ASyncSoundProvider::_clipLocation);
  t.Field("_clipCash", &Dox44::Utils::ASyncSoundProvider::_clipCash);
}
