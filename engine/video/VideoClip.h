#pragma once
// A video clip asset. Without a decoder the clip is its descriptor beside the file:
// "intro.mp4.video" = {"length": 12.0}, seconds. The asset registry loads ".video" descriptors, and an
// ".mp4" address through the descriptor beside it (also when the video file itself is absent).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"

namespace engine::video {

class VideoClip : public Asset {
 public:
  // "*.video" addresses are descriptors; other addresses have nothing we can read yet and fail.
  // Returns null (after logging why) when the bytes cannot be used.
  static std::shared_ptr<VideoClip> Load(std::string_view address, std::span<const uint8_t> bytes);
  static std::shared_ptr<VideoClip> FromDescriptor(std::string name, std::string_view json);
  static std::shared_ptr<VideoClip> Make(std::string name, double length);
  // Reads "<path>.video" beside a local video file; accepts a plain path or a file:// URL.
  static std::shared_ptr<VideoClip> FromLocalUrl(std::string_view url);

  // "Video/intro.mp4.video" -> "intro".
  static std::string NameFromAddress(std::string_view address);

  // The asset's name (Asset::name).
  const std::string& name() const { return Asset::name; }
  double length() const { return length_; }

  class Key {
    friend class VideoClip;
    Key() = default;
  };
  VideoClip(Key, std::string name, double length) : length_(length) { Asset::name = std::move(name); }

 private:
  double length_ = 0.0;
};

}  // namespace engine::video
