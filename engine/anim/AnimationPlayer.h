#pragma once
// Model of the legacy Animation component: a set of named clips, one playing at a time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine::anim {

class AnimationPlayer {
 public:
  // An empty name uses the clip's own name; a clip added under an existing name replaces it.
  void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
  void RemoveClip(std::string_view name);
  std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
  int clipCount() const { return static_cast<int>(clips_.size()); }

  // The clip Play() starts. Defaults to the first clip added.
  void SetDefaultClip(std::string name) { defaultClip_ = std::move(name); }
  const std::string& defaultClip() const { return defaultClip_; }

  // Starts the clip; when it is already playing it goes on without rewinding. Unknown: logged, false.
  bool Play();
  bool Play(std::string_view name);
  // Stops and rewinds.
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const { return playing_ && current_ == name; }
  // Seconds; 0 for an unknown name.
  float GetClipLength(std::string_view name) const;
  const std::string& currentClip() const { return current_; }
  float time() const { return time_; }

  float speed = 1;

  // Advances the playing clip, fires its events and samples it. A Once clip samples its end and stops.
  void Update(float dt, IPropertySink* properties, IEventSink* events);

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
  };
  const Entry* Find(std::string_view name) const;

  std::vector<Entry> clips_;
  std::string defaultClip_;
  std::string current_;
  float time_ = 0;
  bool playing_ = false;
  bool started_ = false;  // events at the start time are still due
};

}  // namespace engine::anim
