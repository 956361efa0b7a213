#pragma once
// Writes a video file through FFmpeg's encoders: the picture of each frame painted by the caller in
// YUV 4:2:0 (studio range), and optionally a stereo sound track sampled by the caller, as long as the
// picture. Used where a video is made rather than played: clips made at build time and test videos.
#include <cstdint>
#include <functional>
#include <string>

namespace engine::video {

struct VideoEncoding {
  std::string encoder = "mpeg4";  // "mpeg4", "libx264", "libvpx"
  int frames = 12;
  int fps = 12;
  int width = 64;            // even
  int height = 48;           // even
  std::string audioEncoder;  // "aac", "libopus", "libvorbis"; empty writes no sound
  int soundRate = 48000;
  int64_t bitRate = 800000;
};

// One frame's planes: luma at full size, the two chroma planes at half size each way.
struct YuvPlanes {
  uint8_t* data[3] = {nullptr, nullptr, nullptr};
  int stride[3] = {0, 0, 0};
  int width = 0, height = 0;
};

using PaintFrame = std::function<void(int index, YuvPlanes& planes)>;
// The left and right sample at `sample` (counted per channel from the start), from -1 to 1.
using SampleSound = std::function<void(int64_t sample, float& left, float& right)>;

// The container follows the file name ("clip.mp4", "clip.webm"). False (with `why`) when an encoder is
// not built into this FFmpeg or writing fails. `sound` is used only with an audio encoder.
bool EncodeVideo(const VideoEncoding& encoding, const std::string& path, const PaintFrame& paint,
                 const SampleSound& sound, std::string* why);

// Top-down RGBA pixels of `planes`' size into the planes (BT.601, studio range), averaging 2 x 2 blocks
// for the chroma.
void RgbaToYuv(const uint8_t* rgba, YuvPlanes& planes);

}  // namespace engine::video
