#pragma once
// JPEG encoding of RGBA pixels (libjpeg-turbo), for snapshots the game saves or shares.
#include <cstdint>
#include <vector>

namespace engine::platform {

class JpegEncoder {
 public:
  // `rgba` holds width * height pixels of 4 bytes, rows from the top; alpha is dropped. Quality 1 to 100
  // (clamped). Empty, with a log line, when the input is unusable or the encoder fails.
  static std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height, int quality);
};

}  // namespace engine::platform
