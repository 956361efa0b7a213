#pragma once
// A video clip asset: the bytes of a video file (".mp4", ".webm"), decoded when it plays, or, for content
// without the file, its descriptor beside it: "intro.mp4.video" = {"length": 12.0}, seconds. The asset
// registry loads ".video" descriptors, and a video address from its file when that file is there, else
// through the descriptor beside it (also when the file cannot be decoded: logged). A file that cannot be
// decoded and has no descriptor fails to load.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"

namespace engine::video {

class VideoClip : public Asset {
 public:
  // "*.video" addresses are descriptors; other addresses are video files (see FromVideoBytes).
  // Returns null (after logging why) when the bytes cannot be used.
  static std::shared_ptr<VideoClip> Load(std::string_view address, std::span<const uint8_t> bytes);
  static std::shared_ptr<VideoClip> FromDescriptor(std::string name, std::string_view json);
  static std::shared_ptr<VideoClip> Make(std::string name, double length);
  // A clip over the bytes of a video file, its length read from them; null (logged) when FFmpeg cannot
  // read them as a video.
  static std::shared_ptr<VideoClip> FromVideoBytes(std::string name, std::string bytes);
  // `clip` holding `data` as its file's bytes.
  static std::shared_ptr<VideoClip> WithData(std::shared_ptr<VideoClip> clip, std::shared_ptr<const std::string> data);
  // Reads "<path>.video" beside a local video file; accepts a plain path or a file:// URL.
  static std::shared_ptr<VideoClip> FromLocalUrl(std::string_view url);

  // "Video/intro.mp4.video" -> "intro".
  static std::string NameFromAddress(std::string_view address);

  // The asset's name (Asset::name).
  const std::string& name() const { return Asset::name; }
  double length() const { return length_; }
  // The video file's bytes; null for a descriptor.
  const std::shared_ptr<const std::string>& data() const { return data_; }

  class Key {
    friend class VideoClip;
    Key() = default;
  };
  VideoClip(Key, std::string name, double length) : length_(length) { Asset::name = std::move(name); }

 private:
  double length_ = 0.0;
  std::shared_ptr<const std::string> data_;
};

}  // namespace engine::video
