#pragma once
// An audio clip asset: decoded samples, or a placeholder that only knows its length. Loaders for
// ".wav", ".ogg", ".flac", ".mp3" and the ".clip" placeholder descriptor are registered with the asset
// registry, so "x.mp3" falls back to "x.mp3.clip" when there is no recording.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine::audio {

class AudioClip : public Asset {
 public:
  // Longest clip we decode; a header that claims more is treated as damaged.
  static constexpr double kMaxDecodedSeconds = 30.0 * 60.0;

  // Picks the loader by address: "*.clip" is a placeholder descriptor, anything else is decoded.
  // Returns null (after logging why) when the bytes cannot be used.
  static std::shared_ptr<AudioClip> Load(std::string_view address, std::span<const uint8_t> bytes);
  // WAV, OGG (Vorbis/Opus), FLAC or MP3 from bytes in memory.
  static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const uint8_t> bytes);
  // Placeholder descriptor: JSON {"length": seconds}.
  static std::shared_ptr<AudioClip> FromDescriptor(std::string name, std::string_view json);
  static std::shared_ptr<AudioClip> Placeholder(std::string name, double length);
  // Interleaved float samples; null when the layout is impossible.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                std::vector<float> samples);

  // What a wait for a clip's length waits: 0 when there is no clip.
  static double LengthOf(const std::shared_ptr<const AudioClip>& clip) { return clip ? clip->length() : 0.0; }

  // "Audio/Voice/hello 01.mp3.clip" -> "hello 01": the file name without its extensions.
  static std::string NameFromAddress(std::string_view address);

  // The asset's name (Asset::name), set by the factories.
  const std::string& name() const { return Asset::name; }
  double length() const { return length_; }
  // 0 for a placeholder.
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int64_t frames() const { return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
  const std::vector<float>& samples() const { return samples_; }
  bool isPlaceholder() const { return placeholder_; }

  // Only the factories above can build one; the key keeps make_shared usable.
  class Key {
    friend class AudioClip;
    Key() = default;
  };
  explicit AudioClip(Key) {}

 private:
  double length_ = 0.0;
  int channels_ = 0;
  int frequency_ = 0;
  std::vector<float> samples_;
  bool placeholder_ = false;
};

}  // namespace engine::audio
