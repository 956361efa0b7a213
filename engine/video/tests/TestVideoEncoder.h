#pragma once
// Writes small test videos with FFmpeg's encoders: frame i is a flat grey of GreyOfFrame(i) under a
// white top quarter; with an audio encoder, the sound is a kToneHz sine (left) and its half (right) at
// kToneRate, as long as the picture.
#include <ostream>
#include <string>

namespace engine::video::testing {

struct TestVideo {
  const char* encoder;  // "mpeg4", "libx264", "libvpx"
  const char* file;     // the container follows the file name: "clip.mp4", "clip.webm"
  int frames = 12;
  int fps = 12;
  int width = 64;
  int height = 48;
  const char* audioEncoder = nullptr;  // "aac", "libopus", "libvorbis"; none writes no sound
};

constexpr int kToneHz = 440;
constexpr int kToneRate = 48000;
constexpr float kToneAmplitude = 0.5f;

inline void PrintTo(const TestVideo& video, std::ostream* out) {
  *out << video.encoder << (video.audioEncoder ? std::string("+") + video.audioEncoder : std::string()) << " "
       << video.file;
}

// Luma of frame i as the decoder gives it back in RGB (roughly: the codecs are lossy).
int GreyOfFrame(int index);

// False (with `why`) when the encoder is not built into this FFmpeg or writing fails.
bool EncodeTestVideo(const TestVideo& video, const std::string& path, std::string* why);

}  // namespace engine::video::testing
