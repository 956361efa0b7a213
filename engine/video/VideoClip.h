#pragma once
// A video clip asset. Without a decoder the clip is its descriptor beside the file:
// "intro.mp4.video" = {"length": 12.0}, seconds.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine::video {

class VideoClip {
 public:
  // "*.video" addresses are descriptors; other addresses have nothing we can read yet and fail.
  // Returns null (after logging why) when the bytes cannot be used.
  static std::shared_ptr<const VideoClip> Load(std::string_view address, std::span<const uint8_t> bytes);
  static std::shared_ptr<const VideoClip> FromDescriptor(std::string name, std::string_view json);
  static std::shared_ptr<const VideoClip> Make(std::string name, double length);
  // Reads "<path>.video" beside a local video file; accepts a plain path or a file:// URL.
  static std::shared_ptr<const VideoClip> FromLocalUrl(std::string_view url);

  // "Video/intro.mp4.video" -> "intro".
  static std::string NameFromAddress(std::string_view address);

  const std::string& name() const { return name_; }
  double length() const { return length_; }

  class Key {
    friend class VideoClip;
    Key() = default;
  };
  VideoClip(Key, std::string name, double length) : name_(std::move(name)), length_(length) {}

 private:
  std::string name_;
  double length_ = 0.0;
};

}  // namespace engine::video
