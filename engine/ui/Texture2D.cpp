/*
 * Holds a picture in memory as four bytes per pixel with the bottom row first, and converts it
 * from PNG and JPEG and back to PNG. Files store the top row first, so the decoders and the
 * encoder flip the rows on the way. An RGB24 texture keeps the same four-byte layout with alpha
 * held at 255, and the methods that write pixels restore that value. Those methods also raise
 * revision_, which marks the content as changed. Failed decoding is logged and gives an empty
 * optional.
 */
#include "engine/ui/Texture2D.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/camera/RenderTexture.h"
#include "engine/core/Log.h"

namespace engine::ui {

namespace {

// Clamps first, then rounds to nearest: 0.5 becomes 127.5 and is stored as 128.
uint8_t ToByte(float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Texture2D::Texture2D(int width, int height, Color32 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
  if (empty()) {
    // Both sides go to 0 together so that the size agrees with the empty pixel buffer.
    width_ = height_ = 0;
    return;
  }
  // The cast makes the product a size_t, where large sides could overflow an int.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r;
    pixels_[i + 1] = fill.g;
    pixels_[i + 2] = fill.b;
    pixels_[i + 3] = fill.a;
  }
}

// The fill loses its alpha before the other constructor runs, because format_ is set only after
// the pixels are written.
Texture2D::Texture2D(int width, int height, TextureFormat format, Color32 fill)
    : Texture2D(width, height, format == TextureFormat::RGB24 ? Color32{fill.r, fill.g, fill.b, 255} : fill) {
  format_ = format;
}

std::optional<Texture2D> Texture2D::DecodePng(std::span<const uint8_t> bytes, std::string_view name) {
  auto fail = [&](std::string_view why) -> std::optional<Texture2D> {
    Log::Error("Texture2D: cannot decode PNG '" + std::string(name) + "': " + std::string(why));
    return std::nullopt;
  };
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("not a PNG file");

  // libpng's simplified interface requires a zeroed structure with its version set before reading
  // begins.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return fail(image.message);
  // Checked from the header alone, before memory for the pixels is reserved. Giving up after a
  // successful begin needs png_image_free to release the reader.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return fail("size " + std::to_string(image.width) + "x" + std::to_string(image.height) + " out of range");
  }
  // Asks libpng to convert whatever the file holds to four channels, matching pixels_. The row
  // stride below is computed from this format, so it has to be set first.
  image.format = PNG_FORMAT_RGBA;
  Texture2D texture(static_cast<int>(image.width), static_cast<int>(image.height));
  // A negative stride makes libpng write the top row last, which gives the bottom-up order.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (!png_image_finish_read(&image, nullptr, texture.pixels_.data(), stride, nullptr)) {
    const std::string why = image.message;
    png_image_free(&image);
    return fail(why);
  }
  return texture;
}

std::optional<Texture2D> Texture2D::DecodeJpeg(std::span<const uint8_t> bytes, std::string_view name) {
  tjhandle handle = tjInitDecompress();
  if (!handle) {
    Log::Error("cannot decode JPEG '" + std::string(name) + "': no decoder");
    return std::nullopt;
  }
  // The decoder does not write to its input; its interface is older than const.
  auto* data = const_cast<unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned long>(bytes.size());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  std::optional<Texture2D> texture;
  // The && chain stops at a header that cannot be read, so the sizes are compared only once they
  // are filled in. The texture is allocated after the limits have passed.
  bool ok = tjDecompressHeader3(handle, data, size, &width, &height, &subsampling, &colorspace) == 0 && width > 0 &&
            height > 0 && width <= kMaxSide && height <= kMaxSide;
  if (ok) {
    texture.emplace(width, height);
    // Bottom-up rows, as textures keep them.
    ok = tjDecompress2(handle, data, size, texture->pixels_.data(), width, 0, height, TJPF_RGBA, TJFLAG_BOTTOMUP) == 0;
  }
  // The message is read from the handle, so this has to come before tjDestroy.
  if (!ok) Log::Error("cannot decode JPEG '" + std::string(name) + "': " + tjGetErrorStr2(handle));
  tjDestroy(handle);
  if (!ok) return std::nullopt;
  for (size_t i = 3; i < texture->pixels_.size(); i += 4) texture->pixels_[i] = 255;  // JPEG pictures are opaque
  return texture;
}

std::optional<Texture2D> Texture2D::DecodeImage(std::span<const uint8_t> bytes, std::string_view name) {
  // Every JPEG starts with the start-of-image marker FF D8 FF.
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJpeg(bytes, name);
  // Everything else is treated as PNG; the signature check there rejects other formats.
  return DecodePng(bytes, name);
}

std::optional<Texture2D> Texture2D::LoadPngFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("Texture2D: cannot open '" + path + "'");
    return std::nullopt;
  }
  // The extra parentheses keep this line from being parsed as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return DecodePng(bytes, path);
}

// Returns an empty vector for an empty texture or when encoding fails.
std::vector<uint8_t> Texture2D::EncodeToPng() const {
  if (empty()) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  const bool rgb = format_ == TextureFormat::RGB24;
  image.format = rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  // The encoder takes the channels the file has: three bytes a pixel without alpha.
  std::vector<uint8_t> packed;
  if (rgb) {
    // Drops every fourth byte: 8 stored bytes, two pixels, become 6.
    packed.reserve(pixels_.size() / 4 * 3);
    for (size_t i = 0; i < pixels_.size(); i += 4)
      for (size_t channel = 0; channel < 3; ++channel) packed.push_back(pixels_[i + channel]);
  }
  const uint8_t* source = rgb ? packed.data() : pixels_.data();
  // Rows are stored bottom-up, and the negative stride lets libpng take the last one first, so the
  // file comes out top-down.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  png_alloc_size_t size = 0;
  // This call only measures; nothing is written yet. The second call takes `size` as the room
  // available and sets it to the bytes used, hence the final resize.
  if (!png_image_write_get_memory_size(image, size, 0, source, stride, nullptr)) {
    Log::Error(std::string("Texture2D: cannot encode PNG: ") + image.message);
    return {};
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, source, stride, nullptr)) {
    Log::Error(std::string("Texture2D: cannot encode PNG: ") + image.message);
    return {};
  }
  out.resize(size);
  return out;
}

// Reads outside the picture give the nearest edge pixel, while SetPixel32 ignores writes outside
// it.
Color32 Texture2D::GetPixel32(int x, int y) const {
  if (empty()) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Four bytes per pixel, row by row from the bottom: in a texture 4 wide, pixel (1, 2) starts at
  // byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

Color Texture2D::GetPixel(int x, int y) const {
  const Color32 c = GetPixel32(x, y);
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  // An ignored write returns before the revision is raised.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = format_ == TextureFormat::RGB24 ? 255 : color.a;
  ++revision_;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  SetPixel32(x, y, {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)});
}

float Texture2D::AlphaAtUV(Vec2 uv) const {
  if (empty()) return 0.0f;
  const float u = std::clamp(uv.x, 0.0f, 1.0f);
  const float v = std::clamp(uv.y, 0.0f, 1.0f);
  // Picks the pixel that contains the point, without blending. At u = 1 a width of 4 gives 4,
  // which is brought back to 3.
  const int x = std::min(width_ - 1, static_cast<int>(u * width_));
  const int y = std::min(height_ - 1, static_cast<int>(v * height_));
  return GetPixel32(x, y).a / 255.0f;
}

namespace {
// A function-local static, so a reader can be installed at any point during start-up.
Texture2D::RenderTextureReader& Reader() {
  static Texture2D::RenderTextureReader reader;
  return reader;
}
}  // namespace

namespace {
// Negative sides are refused before the casts, which would turn them into huge values. A 2 x 3
// picture needs exactly 24 bytes.
bool FitsPixelData(int width, int height, size_t bytes) {
  if (width < 0 || height < 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide) return false;
  return bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}
}  // namespace

bool Texture2D::SetPixelData(int width, int height, std::span<const uint8_t> rgba) {
  if (!FitsPixelData(width, height, rgba.size())) return false;
  // Copying first also lets `rgba` point into this texture's own pixels. The move below selects
  // the vector overload instead of calling this one again.
  std::vector<uint8_t> copy(rgba.begin(), rgba.end());
  return SetPixelData(width, height, std::move(copy));
}

// On false, neither the texture nor the passed vector is changed; on success the buffer is taken
// over without a copy.
bool Texture2D::SetPixelData(int width, int height, std::vector<uint8_t>&& rgba) {
  if (!FitsPixelData(width, height, rgba.size())) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  if (format_ == TextureFormat::RGB24)
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  ++revision_;
  return true;
}

void Texture2D::SetRenderTextureReader(RenderTextureReader reader) { Reader() = std::move(reader); }

bool Texture2D::ReadPixels(const RenderTexture& source, Rect sourceRect, int destX, int destY) {
  std::optional<Texture2D> pixels;
  // With no reader installed, or one that returns nothing, the texture stays as it was.
  if (const auto& reader = Reader()) pixels = reader(source);
  if (!pixels) {
    Log::Warning("Texture2D.ReadPixels: no renderer has drawn that render texture; pixels left as they were");
    return false;
  }
  const int x0 = static_cast<int>(std::lround(sourceRect.x)), y0 = static_cast<int>(std::lround(sourceRect.y));
  const int w = static_cast<int>(std::lround(sourceRect.width)), h = static_cast<int>(std::lround(sourceRect.height));
  for (int y = 0; y < h; ++y) {
    const int sy = y0 + y, dy = destY + y;
    // Skips pixels outside either picture without shifting the rest: a source x of -2 with a width
    // of 4 and destX 0 fills only columns 2 and 3, from source columns 0 and 1.
    if (sy < 0 || sy >= pixels->height() || dy < 0 || dy >= height_) continue;
    for (int x = 0; x < w; ++x) {
      const int sx = x0 + x, dx = destX + x;
      if (sx < 0 || sx >= pixels->width() || dx < 0 || dx >= width_) continue;
      const size_t from = (static_cast<size_t>(sy) * pixels->width() + sx) * 4;
      const size_t to = (static_cast<size_t>(dy) * width_ + dx) * 4;
      // Writes to the buffer directly, so the alpha rule and the revision step of SetPixel32 are
      // repeated here, the latter once per call.
      std::copy_n(pixels->pixels_.begin() + static_cast<std::ptrdiff_t>(from), 4,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(to));
      if (format_ == TextureFormat::RGB24) pixels_[to + 3] = 255;
    }
  }
  ++revision_;
  return true;
}

// Gives null when the target has no streamed picture, when it is not a Texture2D or when it has no
// pixels yet.
std::shared_ptr<Texture2D> Texture2D::StreamedInto(const RenderTexture& target) {
  auto picture = std::dynamic_pointer_cast<Texture2D>(target.streamedPicture());
  return picture && !picture->empty() ? picture : nullptr;
}

}  // namespace engine::ui
