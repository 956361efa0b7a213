#pragma once
// RGBA8 pixel data of an image. Pixel (0, 0) is the bottom-left corner, where UV (0, 0) is.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Math.h"

namespace engine {
class RenderTexture;
}

namespace engine::ui {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color32&) const = default;
};

// What a texture's pixels carry. An RGB24 texture has no alpha: every pixel reads and stays opaque
// (alpha 255 in memory, which keeps four bytes per pixel for the renderer), and its PNG has no alpha
// channel.
enum class TextureFormat { RGBA32, RGB24 };

// An asset too, so that content fields can hold one by address.
class Texture2D : public Asset {
 public:
  // Largest side accepted from a file, so that a damaged header cannot ask for gigabytes.
  static constexpr int kMaxSide = 16384;

  Texture2D() = default;
  // All pixels start as `fill`. Sides below 0 count as 0.
  Texture2D(int width, int height, Color32 fill = {});
  Texture2D(int width, int height, TextureFormat format, Color32 fill = {});
  TextureFormat format() const { return format_; }

  // Decodes a PNG of any colour type into RGBA8; logs the cause and returns nothing for bytes that
  // are not a whole PNG. `name` only labels the log line.
  static std::optional<Texture2D> DecodePng(std::span<const uint8_t> bytes, std::string_view name = "image");
  static std::optional<Texture2D> LoadPngFile(const std::string& path);
  // Decodes a baseline or progressive JPEG into opaque RGBA8, as DecodePng does.
  static std::optional<Texture2D> DecodeJpeg(std::span<const uint8_t> bytes, std::string_view name = "image");
  // A PNG or a JPEG, told apart by its first bytes.
  static std::optional<Texture2D> DecodeImage(std::span<const uint8_t> bytes, std::string_view name = "image");
  // PNG of this texture: 8-bit RGBA, or 8-bit RGB for an RGB24 texture; empty when the texture is empty or
  // the encoder fails.
  std::vector<uint8_t> EncodeToPng() const;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // Rows from the bottom up, four bytes per pixel.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // Coordinates outside the texture are clamped to its edge; an empty texture reads as clear.
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const;
  // Writes outside the texture are ignored.
  void SetPixel32(int x, int y, Color32 color);
  void SetPixel(int x, int y, const Color& color);
  // Replaces every pixel, resizing the texture: `rgba` holds width x height pixels, rows from the bottom
  // up, four bytes each. False (texture unchanged) when the sizes do not match or a side is out of range.
  bool SetPixelData(int width, int height, std::span<const uint8_t> rgba);
  // The same, taking the bytes over instead of copying them (left as they were when refused).
  bool SetPixelData(int width, int height, std::vector<uint8_t>&& rgba);
  // Alpha (0..1) of the pixel under a UV coordinate, clamped to [0, 1]; 0 for an empty texture.
  float AlphaAtUV(Vec2 uv) const;

  // Copies `sourceRect` (pixels from the bottom-left) of what a render texture last showed into this
  // texture at (destX, destY), clipped to both. False, with the texture unchanged and a log line, when no
  // renderer can read the render texture (headless without a renderer).
  bool ReadPixels(const RenderTexture& source, Rect sourceRect, int destX, int destY);
  using RenderTextureReader = std::function<std::optional<Texture2D>(const RenderTexture&)>;
  // The renderer installs this; null removes it.
  static void SetRenderTextureReader(RenderTextureReader reader);
  // The picture streamed into a render target when it holds pixels; null when the target's cameras fill it.
  static std::shared_ptr<Texture2D> StreamedInto(const RenderTexture& target);

  // Counts changes to the pixels, so that a renderer knows when to upload again.
  uint64_t revision() const { return revision_; }
  bool FreedWithLastUser() const override { return true; }

 private:
  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 0;
};

}  // namespace engine::ui
