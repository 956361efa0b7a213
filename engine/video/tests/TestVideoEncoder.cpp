/*
 * Writes a short clip whose frames can be told apart by brightness. The description is copied into
 * a VideoEncoding, and EncodeVideo gets two callbacks with it: one fills the planes of a frame,
 * the other gives a stereo tone sample by sample.
 */
#include "TestVideoEncoder.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/video/VideoEncoder.h"

namespace engine::video::testing {

// For indices from 0 the greys stay within 30 to 229: frame 11 gives 30 + 187 = 217, while frame
// 12 wraps to 30 + 4 = 34.
int GreyOfFrame(int index) { return 30 + (index * 17) % 200; }

bool EncodeTestVideo(const TestVideo& video, const std::string& path, std::string* why) {
  VideoEncoding encoding;
  encoding.encoder = video.encoder;
  encoding.frames = video.frames;
  encoding.fps = video.fps;
  encoding.width = video.width;
  encoding.height = video.height;
  encoding.audioEncoder = video.audioEncoder ? video.audioEncoder : "";
  encoding.soundRate = kToneRate;
  // Integer division rounds down: grey 30 becomes luma 16 + 25 = 41.
  auto paint = [&](int index, YuvPlanes& planes) {
    // Studio-range luma for the grey, neutral chroma.
    const int y = 16 + GreyOfFrame(index) * 219 / 255;
    for (int row = 0; row < planes.height; ++row)  // the top quarter white, to tell up from down
      std::memset(planes.data[0] + row * planes.stride[0], row < planes.height / 4 ? 235 : y,
                  static_cast<size_t>(planes.width));
    // Both chroma planes have half the luma's width and height.
    for (int plane = 1; plane < 3; ++plane)
      for (int row = 0; row < planes.height / 2; ++row)
        std::memset(planes.data[plane] + row * planes.stride[plane], 128,
                    static_cast<size_t>(planes.width / 2));
  };
  auto tone = [](int64_t sample, float& left, float& right) {
    const double t = static_cast<double>(sample) / kToneRate;
    left = kToneAmplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * kToneHz * t));
    right = left * 0.5f;
  };
  return EncodeVideo(encoding, path, paint, tone, why);
}

}  // namespace engine::video::testing
