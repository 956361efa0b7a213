#pragma once
// Helpers that the framework and the sub-games share: the process-wide cache of audio clips by asset
// address with the four routines that load a clip and play it on the sound module, copying and
// destroying engine objects, stretching a page over its parent, and random picks and shuffles.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "framework/kernel/Log.h"

namespace engine::ui {
class RectTransform;
}

namespace OrvoFramework {

class GameUtility {
 public:
  using AudioClipPtr = std::shared_ptr<engine::audio::AudioClip>;
  using ClipMap = std::unordered_map<std::string, AudioClipPtr>;

  // Address -> clip, for the whole process. The framework only adds; the hub empties it with
  // ClearAudioClips when it starts.
  static ClipMap& AudioClips();
  static void ClearAudioClips() { AudioClips().clear(); }

  // Delivers the clip at the address to `audio`: from the cache at once, or after loading it. A clip that
  // cannot be loaded logs "未找到音频 {0}" and delivers none; nothing is cached then.
  static engine::Routine GetAudioClipByResources(std::string resourcesPath, std::function<void(AudioClipPtr)> audio);
  // The same over a cache of the caller's own, which must live as long as the routine runs.
  static engine::Routine GetAudioClipByResources(ClipMap& cache, std::string resourcesPath,
                                                 std::function<void(AudioClipPtr)> audio);

  // Load, then play on the single or the multiple channel; the waiting forms then wait the clip's length
  // in scaled game time. Without a clip they end at once.
  static engine::Routine PlayAndWaitAudioClip(std::string clipName);
  static engine::Routine PlaySingleSoundAudioClip(std::string clipName, bool loop = false);
  static engine::Routine PlayMultipleSoundAudioClip(std::string clipName, bool loop = false);
  static engine::Routine PlayMultipleAndWaitAudioClip(std::string clipName);

  static float GetAudioClipLength(const AudioClipPtr& clip) { return static_cast<float>(engine::audio::AudioClip::LengthOf(clip)); }

  // A copy of the object, or of a component's whole object (returning the copy's component).
  static engine::SceneObject* Clone(const engine::SceneObject& original, engine::SceneObject* parent = nullptr) {
    return engine::Instantiate(original, parent);
  }
  template <class T>
  static T* Clone(const T& component, engine::SceneObject* parent = nullptr) {
    return engine::Instantiate(component, parent);
  }
  // An instance of a loaded template.
  static engine::SceneObject* Clone(const engine::TemplateAsset& asset, engine::SceneObject* parent = nullptr) {
    return engine::Instantiate(asset, parent);
  }

  // Destroyed at the end of the frame.
  static void Kill(engine::Object* object) {
    if (object != nullptr) engine::Object::Destroy(object);
  }

  // Makes `rect` a child of `parent` covering it exactly, unscaled and without offset.
  static void SetUIParent(engine::ui::RectTransform* rect, engine::SceneObject* parent);

  // Shuffles in place: every index in turn swaps with one drawn from the whole range.
  template <class T>
  static void Disrupt(std::vector<T>& array) {
    const int n = static_cast<int>(array.size());
    for (int i = 0; i < n; ++i) {
      const int j = engine::Random::Range(0, n);
      if (j != i) std::swap(array[i], array[j]);
    }
  }
  template <class T, size_t N>
  static void Disrupt(T (&array)[N]) {
    for (int i = 0; i < static_cast<int>(N); ++i) {
      const int j = engine::Random::Range(0, static_cast<int>(N));
      if (j != i) std::swap(array[i], array[j]);
    }
  }

  // `count` distinct elements of `list` (by the elements' own equality) in drawing order, or none after
  // the error line when the list has too few. Draws without replacement, so it always ends.
  template <class T>
  static std::optional<std::vector<T>> GetRandomElement(const std::vector<T>& list, int count) {
    if (static_cast<int>(list.size()) < count) {
      Log::Error("List中至少需要有{0}个元素", count);
      return std::nullopt;
    }
    std::vector<T> result;
    if (count <= 0) return result;
    std::vector<size_t> remaining(list.size());
    for (size_t i = 0; i < remaining.size(); ++i) remaining[i] = i;
    while (static_cast<int>(result.size()) < count) {
      if (remaining.empty()) {
        // Fewer distinct values than asked for: the same answer as a list that is too short.
        Log::Error("List中至少需要有{0}个元素", count);
        return std::nullopt;
      }
      const int pick = engine::Random::Range(0, static_cast<int>(remaining.size()));
      const T& element = list[remaining[pick]];
      remaining.erase(remaining.begin() + pick);
      if (std::find(result.begin(), result.end(), element) != result.end()) continue;
      result.push_back(element);
    }
    return result;
  }
};

}  // namespace OrvoFramework
