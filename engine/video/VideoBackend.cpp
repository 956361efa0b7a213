#include "engine/video/VideoBackend.h"

namespace engine::video {

NullVideoBackend::NullVideoBackend()
    : NullVideoBackend([](const std::string& url) { return VideoClip::FromLocalUrl(url); }) {}

NullVideoBackend::NullVideoBackend(Resolver resolver) : resolver_(std::move(resolver)) {}

VideoOpenResult NullVideoBackend::Open(const VideoClip* clip, const std::string& url) {
  if (clip != nullptr) return {true, clip->length(), {}};
  if (url.empty()) return {false, 0.0, "no video clip or URL"};
  std::shared_ptr<const VideoClip> resolved = resolver_ ? resolver_(url) : nullptr;
  if (!resolved) return {false, 0.0, "cannot open " + url};
  return {true, resolved->length(), {}};
}

}  // namespace engine::video
