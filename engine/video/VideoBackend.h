#pragma once
// What decodes and shows a video for VideoPlayback. The null backend knows only lengths.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Texture2D.h"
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
  // The texture frames are shown on; null when the backend draws none.
  virtual std::shared_ptr<ui::Texture2D> frameTexture() const { return nullptr; }
  // The error that made Present fail since the last call, then empty: playing stops and reports it.
  virtual std::string TakeError() { return {}; }
  // The sound of what was opened, as one clip the mixer plays beside the picture; null when silent.
  virtual std::shared_ptr<const audio::AudioClip> sound() const { return nullptr; }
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

namespace engine::video {

class VideoDecoder;

// Decodes video files through FFmpeg: a clip holding a file's bytes, or a URL naming a local file
// that exists (a plain path or file://). A damaged or unsupported file fails to open (unless a descriptor
// stands beside it: logged, the descriptor plays) or stops playing with an error. Descriptor clips and
// URLs without a file play as the null backend plays them. A file's sound is decoded whole when it opens;
// a sound that cannot be decoded is logged and the picture plays without it. Frames decode on the caller's thread, on to the play time Present is given.
// The log says what a file decodes to when it opens ("[video] 'Intro' decodes 960 x 540, 3.00 s, with
// sound ...") and how many frames it decoded when its end is shown.
class DecodingVideoBackend : public NullVideoBackend {
 public:
  DecodingVideoBackend();
  explicit DecodingVideoBackend(Resolver resolver);
  ~DecodingVideoBackend() override;

  VideoOpenResult Open(const VideoClip* clip, const std::string& url) override;
  void Present(double time, const std::string& targetTexture) override;
  void Close() override;
  std::shared_ptr<ui::Texture2D> frameTexture() const override { return texture_; }
  std::string TakeError() override;
  std::shared_ptr<const audio::AudioClip> sound() const override { return sound_; }

  // The open file's decoder; null while a descriptor (or nothing) plays.
  const VideoDecoder* decoder() const { return decoder_.get(); }

 private:
  std::unique_ptr<VideoDecoder> decoder_;
  std::shared_ptr<ui::Texture2D> texture_;
  std::shared_ptr<const audio::AudioClip> sound_;
  std::string error_;
  std::string label_;       // the clip's name or the URL, for the log
  bool endLogged_ = false;  // the end is logged once a play
};

}  // namespace engine::video
