#pragma once
// What decodes and shows a video for VideoPlayback. The null backend knows only lengths.
#include <functional>
#include <memory>
#include <string>

#include "engine/video/VideoClip.h"

namespace engine::video {

struct VideoOpenResult {
  bool ok = false;
  double length = 0.0;
  std::string error;  // when not ok
};

class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  // Gets a clip (or, when clip is null, a URL) ready to play.
  virtual VideoOpenResult Open(const VideoClip* clip, const std::string& url) = 0;
  // Shows the frame at `time` on the target texture.
  virtual void Present(double time, const std::string& targetTexture) {
    (void)time;
    (void)targetTexture;
  }
  virtual void Close() {}
};

// Headless: a clip plays for its descriptor's length; a URL plays when the resolver finds its
// descriptor (by default "<path>.video" beside a local file).
class NullVideoBackend : public VideoBackend {
 public:
  using Resolver = std::function<std::shared_ptr<const VideoClip>(const std::string& url)>;

  NullVideoBackend();
  explicit NullVideoBackend(Resolver resolver);

  VideoOpenResult Open(const VideoClip* clip, const std::string& url) override;

 private:
  Resolver resolver_;
};

}  // namespace engine::video
