#pragma once
// JPEG encoding of RGBA pixels (libjpeg-turbo), for snapshots the game saves or shares.
#include <cstdint>
#include <vector>

namespace engine::platform {

// Where the first row of the pixels lies in the picture: textures keep theirs from the bottom up.
enum class RowOrder { TopDown, BottomUp };

class JpegEncoder {
 public:
  // `rgba` holds width * height pixels of 4 bytes, rows in the given order; alpha is dropped. Quality 1 to
  // 100 (clamped). Empty, with a log line, when the input is unusable or the encoder fails.
  static std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height, int quality,
                                     RowOrder rows = RowOrder::TopDown);
};

}  // namespace engine::platform
