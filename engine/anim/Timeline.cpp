/*
 * Parses JSON timelines into assets and plays them on scene objects. The reading helpers throw
 * errors that name the offending element, and ParseTimeline turns them into a log line and a null
 * result. During playback Animate advances time_ and hands the old and new times to Evaluate,
 * which applies each track's state at the new time and fires the cues and events crossed on the
 * way. Prepare must size bindings_ to the asset's tracks before Target or Evaluate indexes them.
 * The audio handler is shared by all timelines and guarded by a mutex.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/anim/AnimAssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine::anim {

namespace {

using Json = nlohmann::json;

// Its message carries the place in the file, for example "tracks[0].keys[2].time: not a number".
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const Json& Need(const Json& obj, const char* key, const std::string& at) {
  auto it = obj.find(key);
  if (it == obj.end()) throw Bad(at + "." + key + ": missing");
  return *it;
}

// Only a missing key yields the fallback; a present value of the wrong type, null included, is an
// error.
float Num(const Json& obj, const char* key, float fallback, const std::string& at) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_number()) throw Bad(at + "." + key + ": not a number");
  return it->get<float>();
}

std::string Str(const Json& obj, const char* key, std::string fallback, const std::string& at) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_string()) throw Bad(at + "." + key + ": not a string");
  return it->get<std::string>();
}

Vec3 ReadVec3(const Json& j, const std::string& at) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) throw Bad(at + ": expected [x, y] or [x, y, z]");
  for (const auto& v : j)
    if (!v.is_number()) throw Bad(at + ": not a number");
  return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
}

const Json& Items(const Json& obj, const char* key, const std::string& at) {
  const Json& items = Need(obj, key, at);
  if (!items.is_array()) throw Bad(at + "." + key + ": not an array");
  return items;
}

// Keeps the slash so that an address can be appended directly: "ui/intro.timeline" gives "ui/",
// and a name without a slash gives an empty string.
std::string Folder(std::string_view file) {
  const auto slash = file.find_last_of('/');
  return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash + 1));
}

std::shared_ptr<const AnimationClip> LoadClip(const AssetSource* source, std::string_view timelineFile,
                                              const std::string& address) {
  if (!source) return nullptr;
  // The address is tried as written first, then relative to the timeline's folder. The first
  // candidate that can be read decides: its parse result is returned as it is, with no further
  // candidate tried.
  for (const std::string& candidate : {address, Folder(timelineFile) + address}) {
    if (!source->Exists(candidate)) continue;
    if (auto bytes = source->ReadBytes(candidate)) return ParseAnimationClip(*bytes, candidate);
  }
  return nullptr;
}

TimelineTrack ReadTrack(const Json& t, const std::string& at, std::string_view file, const AssetSource* source) {
  if (!t.is_object()) throw Bad(at + ": not an object");
  TimelineTrack track;
  // A type that is not a string becomes empty here and ends in the unknown track type error below.
  const std::string type = Need(t, "type", at).is_string() ? t["type"].get<std::string>() : "";
  track.path = Str(t, "path", "", at);
  if (type == "transform") {
    track.type = TimelineTrackType::Transform;
    const std::string space = Str(t, "space", "local", at);
    if (space != "local" && space != "world") throw Bad(at + ".space: expected \"local\" or \"world\"");
    track.worldSpace = space == "world";
    const Json& keys = Items(t, "keys", at);
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string k = at + ".keys[" + std::to_string(i) + "]";
      if (!keys[i].is_object()) throw Bad(k + ": not an object");
      const float time = Num(keys[i], "time", 0.0f, k);
      // Each channel gets its own key list, so a key that gives only a position puts no constraint
      // on rotation or scale at that time.
      if (keys[i].contains("position")) track.positions.push_back({time, ReadVec3(keys[i]["position"], k + ".position")});
      if (keys[i].contains("euler")) track.eulers.push_back({time, ReadVec3(keys[i]["euler"], k + ".euler")});
      if (keys[i].contains("scale")) track.scales.push_back({time, ReadVec3(keys[i]["scale"], k + ".scale")});
    }
    // Sample and End both need time order. Equal times keep their file order, which allows a jump
    // between two values.
    for (auto* channel : {&track.positions, &track.eulers, &track.scales})
      std::stable_sort(channel->begin(), channel->end(), [](auto& a, auto& b) { return a.time < b.time; });
  } else if (type == "active") {
    track.type = TimelineTrackType::Active;
    const Json& keys = Items(t, "keys", at);
    for (size_t i = 0; i < keys.size(); ++i) {
      const Json& k = keys[i];
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !(k[1].is_boolean() || k[1].is_number()))
        throw Bad(at + ".keys[" + std::to_string(i) + "]: expected [time, true|false]");
      // Numbers stand for booleans with a threshold: 1 is true, 0.5 and 0 are false.
      track.activeKeys.emplace_back(k[0].get<float>(), k[1].is_boolean() ? k[1].get<bool>() : k[1].get<float>() > 0.5f);
    }
    std::stable_sort(track.activeKeys.begin(), track.activeKeys.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
  } else if (type == "activation" || type == "animation" || type == "audio") {
    track.type = type == "activation" ? TimelineTrackType::Activation
                 : type == "animation" ? TimelineTrackType::Animation
                                       : TimelineTrackType::Audio;
    // Read for all three clip track types, so a bad value rejects the file even on animation and
    // audio tracks, although Finish consults it for activation tracks alone.
    const std::string after = Str(t, "after", "inactive", at);
    if (after == "inactive") track.after = ActivationAfter::Inactive;
    else if (after == "active") track.after = ActivationAfter::Active;
    else if (after == "revert") track.after = ActivationAfter::Revert;
    else throw Bad(at + ".after: expected \"inactive\", \"active\" or \"revert\"");
    const Json& clips = Items(t, "clips", at);
    for (size_t i = 0; i < clips.size(); ++i) {
      const std::string c = at + ".clips[" + std::to_string(i) + "]";
      if (!clips[i].is_object()) throw Bad(c + ": not an object");
      TimelineClip clip;
      clip.start = Num(clips[i], "start", 0.0f, c);
      clip.speed = Num(clips[i], "speed", 1.0f, c);
      clip.volume = Num(clips[i], "volume", 1.0f, c);
      // The negative default marks a missing duration, which the animation branch below may
      // replace with the clip's own length.
      float duration = Num(clips[i], "duration", -1.0f, c);
      if (track.type == TimelineTrackType::Activation) {
        // An explicit end wins over a duration. Start 2 with duration 3 ends at 5; with neither,
        // the end equals the start and the clip is never active.
        clip.end = Num(clips[i], "end", clip.start + std::max(duration, 0.0f), c);
      } else {
        clip.address = Need(clips[i], "clip", c).is_string() ? clips[i]["clip"].get<std::string>() : "";
        if (clip.address.empty()) throw Bad(c + ".clip: expected an address");
        if (track.type == TimelineTrackType::Animation) {
          clip.clip = LoadClip(source, file, clip.address);
          // A clip that fails to load does not reject the timeline; its entry stays with a null
          // clip, which Evaluate skips.
          if (!clip.clip) Log::Warning("timeline '" + std::string(file) + "': " + c + ": clip '" + clip.address +
                                       "' could not be loaded");
          // Speed shortens the time taken on the timeline: a clip of length 3 at speed 2 lasts 1.5
          // seconds. The speed test also keeps the division away from zero.
          if (duration < 0.0f && clip.clip && clip.speed > 0.0f) duration = clip.clip->length / clip.speed;
        }
        clip.end = clip.start + std::max(duration, 0.0f);
      }
      track.clips.push_back(std::move(clip));
    }
  } else {
    throw Bad(at + ".type: unknown track type '" + type + "'");
  }
  return track;
}

// Interpolates linearly and holds the end values outside the key range; keys must be sorted and
// not empty. With keys at 0 and 2, time 0.5 gives f = 0.25.
Vec3 Sample(const std::vector<TimelineVectorKey>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two returns above guarantee a key on each side, so both next and prev are valid. Between
  // the ends, a time shared by several keys takes the last of them as prev.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.time; });
  auto prev = next - 1;
  const float span = next->time - prev->time;
  const float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
  return prev->value * (1.0f - f) + next->value * f;
}

// Crossing test for cues: reached in (previous, now], or at the very start when `fromStart`.
bool Reached(float at, double previous, double now, bool fromStart) {
  // The open lower end makes a cue on a frame boundary fire once: at 0.1 it belongs to (0, 0.1]
  // and not to (0.1, 0.2]. A cue at 0 would fall in no interval, hence fromStart.
  return (at > previous || (fromStart && at >= previous)) && at <= now;
}

std::mutex gAudioMutex;
// Built on first use, so it does not depend on static initialisation order. Callers must hold
// gAudioMutex while they touch the slot.
Timeline::AudioHandler& AudioHandlerSlot() {
  static Timeline::AudioHandler handler;
  return handler;
}

std::shared_ptr<Asset> LoadTimelineAsset(const AssetLoadInput& in) {
  return ParseTimeline(in.bytes, in.file, in.source);
}

// Exists only for its initialiser, which registers the loader for .timeline files during static
// initialisation.
[[maybe_unused]] const bool kLoader = [] {
  AssetLoaderRegistry::Register(".timeline", LoadTimelineAsset);
  return true;
}();

}  // namespace

float TimelineTrack::End() const {
  float end = 0.0f;
  for (auto* channel : {&positions, &eulers, &scales})
    if (!channel->empty()) end = std::max(end, channel->back().time);
  if (!activeKeys.empty()) end = std::max(end, activeKeys.back().first);
  // Audio counts by its start alone, so a cue at 4 that lasts 10 seconds extends the timeline to
  // 4, not 14.
  for (const TimelineClip& clip : clips) end = std::max(end, type == TimelineTrackType::Audio ? clip.start : clip.end);
  return end;
}

std::shared_ptr<TimelineAsset> ParseTimeline(std::string_view text, std::string_view sourceName,
                                             const AssetSource* source) {
  try {
    const Json root = Json::parse(text);
    if (!root.is_object()) throw Bad("the file is not a JSON object");
    auto asset = std::make_shared<TimelineAsset>();
    const Json& name = Need(root, "name", "timeline");
    if (!name.is_string()) throw Bad("timeline.name: not a string");
    asset->name = name.get<std::string>();
    const std::string wrap = Str(root, "wrapMode", "None", "timeline");
    if (wrap == "None") asset->wrapMode = TimelineWrap::None;
    else if (wrap == "Hold") asset->wrapMode = TimelineWrap::Hold;
    else if (wrap == "Loop") asset->wrapMode = TimelineWrap::Loop;
    else throw Bad("timeline.wrapMode: expected \"None\", \"Hold\" or \"Loop\"");
    if (root.contains("tracks")) {
      const Json& tracks = Items(root, "tracks", "timeline");
      for (size_t i = 0; i < tracks.size(); ++i)
        asset->tracks.push_back(ReadTrack(tracks[i], "tracks[" + std::to_string(i) + "]", sourceName, source));
    }
    float end = 0.0f;
    for (const auto& track : asset->tracks) end = std::max(end, track.End());
    // A duration in the file overrides the computed end and may cut tracks short or leave a tail
    // after them.
    asset->duration = Num(root, "duration", end, "timeline");
    if (asset->duration < 0.0f) throw Bad("timeline.duration: negative");
    return asset;
  } catch (const Json::exception& error) {
    // This handler has to precede the general one, because Json::exception derives from
    // std::exception and would otherwise be caught there.
    Log::Error("timeline '" + std::string(sourceName) + "': damaged JSON: " + error.what());
  } catch (const std::exception& error) {
    Log::Error("timeline '" + std::string(sourceName) + "': " + error.what());
  }
  return nullptr;
}

void Timeline::SetAudioHandler(AudioHandler handler) {
  std::lock_guard lock(gAudioMutex);
  AudioHandlerSlot() = std::move(handler);
}

double Timeline::duration() const { return asset ? asset->duration : 0.0; }

void Timeline::Prepare() {
  // Bindings are kept while the asset is the same, so resolved targets and their initial active
  // states survive from one play to the next.
  if (prepared_ == asset && bindings_.size() == (asset ? asset->tracks.size() : 0)) return;
  prepared_ = asset;
  bindings_.clear();
  if (asset) bindings_.resize(asset->tracks.size());
}

SceneObject* Timeline::Target(size_t track) {
  Binding& b = bindings_[track];
  if (!b.resolved) {
    // Set before the lookup, so a missing object is warned about once and not searched for again
    // until Prepare rebuilds the bindings.
    b.resolved = true;
    const std::string& path = asset->tracks[track].path;
    SceneObject* found = path.empty() ? sceneObject() : object().FindChild(path);
    if (!found) Log::Warning("timeline '" + asset->name + "': no object '" + path + "' below '" + objectName() + "'");
    b.target = Ref<SceneObject>(found);
    if (found) {
      // Taken before this track first writes to the target; Finish restores it for tracks with the
      // revert setting.
      b.initialActive = found->activeSelf();
      b.binder = std::make_unique<ObjectAnimationBinder>(found);
    }
  }
  return b.target.get();
}

void Timeline::Play() {
  if (!asset) {
    Log::Warning("Timeline on '" + objectName() + "': Play without an asset");
    return;
  }
  Prepare();
  // started_ outlives Pause, so Play after a pause resumes at time_, while a fresh start goes back
  // to 0 and drops any time set earlier.
  if (!playing_ && !started_) {
    time_ = 0;
    started_ = true;
    // Applies the first pose at once and fires cues at time 0, which later frames would exclude.
    Evaluate(0.0, 0.0, true, true);
  }
  playing_ = true;
}

void Timeline::Pause() { playing_ = false; }

void Timeline::Stop() {
  // Stopping an idle timeline does nothing, so listeners of stopped are not called.
  if (!started_ && !playing_) return;
  Finish(false);
}

void Timeline::SetTime(double seconds) {
  if (!asset) return;
  Prepare();
  time_ = std::clamp(seconds, 0.0, duration());
  // Poses the targets at the new time without firing the cues or events that were jumped over.
  Evaluate(time_, time_, false, false);
}

void Timeline::Start() {
  if (playOnAwake && asset) Play();
}

void Timeline::Animate(float dt) {
  if (!playing_ || !asset) return;
  const double total = duration();
  const double previous = time_;
  time_ += dt;
  // The tolerance absorbs rounding from summing frame times: with a total of 1, reaching 0.9999995
  // counts as the end.
  if (time_ < total - 1e-6) return Evaluate(previous, time_, true, false);
  switch (asset->wrapMode) {
    case TimelineWrap::Hold:
      // The timeline keeps playing with its time pinned. Later frames reapply the end state, but
      // previous equals now, so the interval is empty and audio cues do not repeat.
      time_ = total;
      return Evaluate(previous, time_, true, false);
    case TimelineWrap::Loop:
      // The rest of the old pass is evaluated before the new one. With a total of 2, moving from
      // 1.9 by 0.3 covers (1.9, 2] and then 0 to 0.2 including its start.
      Evaluate(previous, total, true, false);
      // A remainder by zero would turn time_ into NaN.
      if (total <= 0.0) return;
      time_ = std::fmod(time_, total);
      return Evaluate(0.0, time_, true, true);
    case TimelineWrap::None:
      time_ = total;
      // The end state is applied and its last cues fire before Finish announces the stop.
      Evaluate(previous, total, true, false);
      return Finish(true);
  }
}

// Only activation tracks are written when playback ends; the other tracks leave their targets as
// last evaluated.
void Timeline::Finish(bool) {
  playing_ = false;
  started_ = false;
  if (asset) {
    Prepare();
    for (size_t i = 0; i < asset->tracks.size(); ++i) {
      const TimelineTrack& track = asset->tracks[i];
      if (track.type != TimelineTrackType::Activation) continue;
      SceneObject* target = Target(i);
      if (!target) continue;
      if (track.after == ActivationAfter::Revert) target->SetActive(bindings_[i].initialActive);
      else target->SetActive(track.after == ActivationAfter::Active);
    }
  }
  // All playback state is reset before the callback, so a listener that calls Play starts a new
  // run from 0 which nothing here undoes.
  time_ = 0;
  stopped.Invoke(*this);
}

// Tracks apply in file order, so a later track overrides an earlier one that writes the same
// property. With fire false, only state is applied.
void Timeline::Evaluate(double previous, double now, bool fire, bool fromStart) {
  const float t = static_cast<float>(now);
  for (size_t i = 0; i < asset->tracks.size(); ++i) {
    const TimelineTrack& track = asset->tracks[i];
    if (track.type == TimelineTrackType::Audio) {
      if (!fire) continue;
      for (const TimelineClip& clip : track.clips) {
        if (!Reached(clip.start, previous, now, fromStart)) continue;
        // The last value is how far now has passed the start: a cue at 1.0 seen by a frame at 1.05
        // is 0.05 late.
        TimelineAudioCue cue{clip.address, clip.volume, clip.end - clip.start,
                             static_cast<float>(now) - clip.start};
        AudioHandler handler;
        {
          // The handler is copied under the lock and called after it is released, so it may call
          // SetAudioHandler itself without deadlocking on the mutex.
          std::lock_guard lock(gAudioMutex);
          handler = AudioHandlerSlot();
        }
        if (handler) handler(*this, cue);
        else Log::Debug("timeline '" + asset->name + "': audio cue '" + clip.address + "' (no audio handler)");
      }
      continue;
    }
    SceneObject* target = Target(i);
    if (!target) continue;
    switch (track.type) {
      case TimelineTrackType::Transform: {
        Transform& tr = target->transform();
        if (!track.positions.empty()) {
          const Vec3 p = Sample(track.positions, t);
          track.worldSpace ? tr.SetPosition(p) : tr.SetLocalPosition(p);
        }
        if (!track.eulers.empty()) {
          const Vec3 e = Sample(track.eulers, t);
          track.worldSpace ? tr.SetEulerAngles(e) : tr.SetLocalEulerAngles(e);
        }
        if (!track.scales.empty()) tr.SetLocalScale(Sample(track.scales, t));
        break;
      }
      case TimelineTrackType::Active: {
        const std::pair<float, bool>* current = nullptr;
        // Sorted keys make the last match the one in force. Before the first key there is none,
        // and the object's active state is left alone.
        for (const auto& key : track.activeKeys)
          if (key.first <= t) current = &key;
        if (current && target->activeSelf() != current->second) target->SetActive(current->second);
        break;
      }
      case TimelineTrackType::Activation: {
        bool inside = false;
        // The end is excluded: a clip from 0 to 2 is inactive at exactly 2, so adjoining clips do
        // not overlap.
        for (const TimelineClip& clip : track.clips) inside = inside || (t >= clip.start && t < clip.end);
        if (target->activeSelf() != inside) target->SetActive(inside);
        break;
      }
      case TimelineTrackType::Animation: {
        // Target creates the binder together with a found object, so a non-null target means that
        // it exists.
        ObjectAnimationBinder& binder = *bindings_[i].binder;
        for (const TimelineClip& clip : track.clips) {
          if (!clip.clip) continue;
          // The exact end is sampled once, on the frame that arrives from before it, so the clip's
          // last pose is applied. For a clip ending at 2, a frame from 1.9 to 2 counts, but one
          // from 2 to 2 does not.
          const bool inside = t >= clip.start && (t < clip.end || (t == clip.end && previous < clip.end));
          if (!inside) continue;
          // Converts to the clip's own time: start 1, speed 2 and t = 1.5 give 1.0.
          const float local = (t - clip.start) * clip.speed;
          if (fire) {
            const float before = std::max(0.0f, static_cast<float>(previous) - clip.start) * clip.speed;
            // The last argument is true on the frame that enters the clip: previous lies before
            // its start, or playback begins right at it. The lower bound is clamped to 0 in that
            // case.
            clip.clip->FireEvents(before, local, binder, previous < clip.start || (fromStart && previous <= clip.start));
          }
          clip.clip->Sample(local, binder);
        }
        break;
      }
      case TimelineTrackType::Audio:
        break;
    }
    if (!asset) return;  // an event handler took the asset away
  }
}

ENGINE_REGISTER_TYPE(Timeline, "Timeline") {
  t.Base<AnimatedBehaviour>();
  t.Field("asset", &Timeline::asset);
  t.Field("playOnAwake", &Timeline::playOnAwake);
  t.Method("Play", &Timeline::BoundPlay);
  t.Method("Stop", &Timeline::Stop);
}

}  // namespace engine::anim
