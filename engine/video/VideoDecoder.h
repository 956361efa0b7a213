#pragma once
// Decodes the picture of a video file (MP4, WebM and whatever else the system's FFmpeg libraries read)
// one frame at a time, driven by a play time rather than a clock: ShowFrameAt(t) decodes on to the
// frame shown at t and writes it into a texture. Going back (a loop or a seek) seeks the file.
// Runs on the caller's thread. Damaged input ends in an error string, never in a crash.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Texture2D.h"

namespace engine::video {

class VideoDecoder {
 public:
  // Null, with `error` set, when the file cannot be opened or has no picture we can decode.
  static std::unique_ptr<VideoDecoder> OpenFile(const std::string& path, std::string* error);
  // The same over bytes in memory (an asset); `name` labels messages.
  static std::unique_ptr<VideoDecoder> OpenBytes(std::shared_ptr<const std::string> bytes, const std::string& name,
                                                 std::string* error);
  // The sound of a video: its main audio stream decoded whole into a clip (at most two channels, float
  // samples at the stream's rate, named after the file). Null without an error when there is no sound; null
  // with `error` set when the sound cannot be decoded (the picture may still play). Sound past
  // kMaxSoundSeconds is cut off, with a warning.
  static constexpr double kMaxSoundSeconds = 10.0 * 60.0;
  static std::shared_ptr<audio::AudioClip> DecodeSoundFile(const std::string& path, std::string* error);
  static std::shared_ptr<audio::AudioClip> DecodeSoundBytes(std::shared_ptr<const std::string> bytes,
                                                            const std::string& name, std::string* error);

  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Seconds; from the container, else the picture stream.
  double duration() const;
  int width() const;
  int height() const;
  // Frames per second the stream declares; 0 when it does not.
  double frameRate() const;

  // Decodes on to the last frame due at `time` seconds and writes it into `target` (resizing it).
  // False, with `error` set, when the file turns out damaged; the target keeps the last good frame.
  bool ShowFrameAt(double time, ui::Texture2D& target, std::string* error);

  // Pictures decoded since opening (a seek back decodes some again).
  uint64_t framesDecoded() const;
  // Play time of the frame in the target; negative before the first one.
  double shownTime() const;

 private:
  struct Impl;
  explicit VideoDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::video
