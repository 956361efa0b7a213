/*
 * Compresses a block of RGBA pixels to a JPEG in memory with one TurboJPEG compressor per call,
 * and returns an empty vector on failure.
 */
#include "engine/platform/JpegEncoder.h"

#include <turbojpeg.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine::platform {

std::vector<uint8_t> JpegEncoder::Encode(const uint8_t* rgba, int width, int height, int quality, RowOrder rows) {
  // Bounded so that width * height * 4 cannot overflow.
  if (!rgba || width <= 0 || height <= 0 || width > 65500 || height > 65500) {
    Log::Error("JPEG encoding refused: no pixels or a bad size " + std::to_string(width) + "x" +
               std::to_string(height));
    return {};
  }
  tjhandle tj = tjInitCompress();
  if (!tj) {
    Log::Error("JPEG encoding failed: cannot start the encoder");
    return {};
  }
  // Null with size 0 lets TurboJPEG allocate the output itself, so it has to be released with
  // tjFree once copied.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int q = std::clamp(quality, 1, 100);
  std::vector<uint8_t> result;
  const int flags = TJFLAG_ACCURATEDCT | (rows == RowOrder::BottomUp ? TJFLAG_BOTTOMUP : 0);
  if (tjCompress2(tj, rgba, width, width * 4, height, TJPF_RGBA, &out, &size, TJSAMP_420, q, flags) == 0) {
    result.assign(out, out + size);
  } else {
    // The text is read from the handle, so this has to come before tjDestroy.
    Log::Error(std::string("JPEG encoding failed: ") + tjGetErrorStr2(tj));
  }
  tjFree(out);
  tjDestroy(tj);
  return result;
}

}  // namespace engine::platform
