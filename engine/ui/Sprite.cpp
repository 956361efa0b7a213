#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>
#include <span>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/PlaceholderPicture.h"

namespace engine::ui {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float ppu) {
  auto s = std::make_shared<Sprite>();
  if (rect.width <= 0 || rect.height <= 0)
    rect = texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())) : Rect();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = ppu > 0 ? ppu : 100.0f;
  return s;
}

Vec2 Sprite::worldSize() const { return rect.size() / std::max(1e-4f, pixelsPerUnit); }

Rect Sprite::uvRect() const {
  if (!texture || texture->empty()) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Vec4 Sprite::uvBorder() const {
  if (!texture || texture->empty()) {
    const float w = std::max(1.0f, rect.width), h = std::max(1.0f, rect.height);
    return {border.x / w, border.y / h, border.z / w, border.w / h};
  }
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {border.x / w, border.y / h, border.z / w, border.w / h};
}

float Sprite::AlphaAt(Vec2 f) const {
  if (!texture || texture->empty()) return 1.0f;
  const float px = rect.x + std::clamp(f.x, 0.0f, 1.0f) * rect.width;
  const float py = rect.y + std::clamp(f.y, 0.0f, 1.0f) * rect.height;
  const int x = std::min(static_cast<int>(px), static_cast<int>(rect.xMax()) - 1);
  const int y = std::min(static_cast<int>(py), static_cast<int>(rect.yMax()) - 1);
  return texture->GetPixel32(x, y).a / 255.0f;
}

namespace {

// Applies the side file's settings; bad values are logged and leave the defaults.
void ApplySideFile(Sprite& sprite, const std::string& address, const nlohmann::json& j) {
  auto floats = [&](const char* key, float* out, size_t n) {
    if (!j.contains(key)) return;
    const auto& v = j[key];
    if (!v.is_array() || v.size() != n) {
      Log::Warning("sprite settings '" + address + ".sprite': '" + key + "' needs " + std::to_string(n) + " numbers");
      return;
    }
    for (size_t i = 0; i < n; ++i) {
      if (!v[i].is_number()) {
        Log::Warning("sprite settings '" + address + ".sprite': '" + key + "' needs numbers");
        return;
      }
    }
    for (size_t i = 0; i < n; ++i) out[i] = v[i].get<float>();
  };
  float r[4] = {sprite.rect.x, sprite.rect.y, sprite.rect.width, sprite.rect.height};
  floats("rect", r, 4);
  const Rect whole = sprite.rect;
  const Rect wanted(r[0], r[1], r[2], r[3]);
  if (wanted.width > 0 && wanted.height > 0 && wanted.x >= 0 && wanted.y >= 0 && wanted.xMax() <= whole.xMax() &&
      wanted.yMax() <= whole.yMax()) {
    sprite.rect = wanted;
  } else if (!(wanted == whole)) {
    Log::Warning("sprite settings '" + address + ".sprite': rect lies outside the image; using the whole image");
  }
  floats("pivot", &sprite.pivot.x, 2);
  floats("border", &sprite.border.x, 4);
  if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number() && j["pixelsPerUnit"].get<float>() > 0)
    sprite.pixelsPerUnit = j["pixelsPerUnit"].get<float>();
}

// Reads the optional side file of a picture file.
void ApplySideFile(Sprite& sprite, const std::string& address, const std::string& text) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    Log::Warning("sprite settings '" + address + ".sprite' are not a JSON object; using the whole image");
    return;
  }
  ApplySideFile(sprite, address, j);
}

// The sprite of a decoded picture file, named after its address, with its ".sprite" side file applied.
std::shared_ptr<Asset> PictureSprite(std::shared_ptr<Texture2D> texture, const AssetLoadInput& in) {
  texture->address = in.address;
  texture->name = AssetNameFromAddress(in.address);
  auto sprite = Sprite::Create(texture);
  sprite->address = in.address;
  sprite->name = texture->name;
  if (in.source) {
    if (auto side = in.source->ReadBytes(in.address + ".sprite")) ApplySideFile(*sprite, in.address, *side);
  }
  return sprite;
}

// The sprite of a picture file's decoded pixels; none when they could not be decoded (logged).
std::shared_ptr<Asset> DecodedPicture(std::optional<Texture2D> decoded, const AssetLoadInput& in) {
  if (!decoded) return nullptr;
  return PictureSprite(std::make_shared<Texture2D>(std::move(*decoded)), in);
}

std::span<const uint8_t> BytesOf(const AssetLoadInput& in) {
  return {reinterpret_cast<const uint8_t*>(in.bytes.data()), in.bytes.size()};
}

std::shared_ptr<Asset> LoadPng(const AssetLoadInput& in) {
  return DecodedPicture(Texture2D::DecodePng(BytesOf(in), in.address), in);
}

std::shared_ptr<Asset> LoadJpeg(const AssetLoadInput& in) {
  return DecodedPicture(Texture2D::DecodeJpeg(BytesOf(in), in.address), in);
}

// A picture whose file is missing: a sprite without pixels, which the renderer draws as a flat colour
// taken from its name, with the name on it.
std::shared_ptr<Asset> MissingPicture(const AssetLoadInput& in) {
  auto sprite = Sprite::Create(nullptr, Rect(0, 0, 100, 100));
  sprite->address = in.address;
  sprite->name = AssetNameFromAddress(in.address);
  return sprite;
}

// The placeholder's size: whole pixels, each side 1..kMaxPlaceholderSide.
std::optional<std::pair<int, int>> DescriptorSize(const nlohmann::json& j, std::string* why) {
  if (!j.contains("size")) {
    *why = "needs \"size\": [width, height] in pixels";
    return std::nullopt;
  }
  const auto& v = j["size"];
  if (!v.is_array() || v.size() != 2) {
    *why = "\"size\" needs [width, height] in pixels, not " + v.dump();
    return std::nullopt;
  }
  int sides[2] = {0, 0};
  for (size_t i = 0; i < 2; ++i) {
    const double side = v[i].is_number() ? v[i].get<double>() : 0.0;
    if (!v[i].is_number() || side != std::floor(side) || side < 1 || side > Sprite::kMaxPlaceholderSide) {
      *why = "\"size\" needs two whole numbers of pixels from 1 to " +
             std::to_string(Sprite::kMaxPlaceholderSide) + ", not " + v.dump();
      return std::nullopt;
    }
    sides[i] = static_cast<int>(side);
  }
  return std::pair{sides[0], sides[1]};
}

// The placeholder's colour: "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] from 0 to 1.
std::optional<Color32> DescriptorColor(const nlohmann::json& j, std::string* why) {
  if (!j.contains("color")) {
    *why = "needs \"color\": \"#RRGGBB\"";
    return std::nullopt;
  }
  const auto& v = j["color"];
  if (v.is_string()) {
    if (auto c = Color::FromHex(v.get<std::string>())) return ToColor32(*c);
  } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float channels[4] = {1, 1, 1, 1};
    bool ok = true;
    for (size_t i = 0; i < v.size() && ok; ++i) {
      ok = v[i].is_number() && v[i].get<double>() >= 0 && v[i].get<double>() <= 1;
      if (ok) channels[i] = v[i].get<float>();
    }
    if (ok) return ToColor32(Color(channels[0], channels[1], channels[2], channels[3]));
  }
  *why = "\"color\" needs \"#RRGGBB\", \"#RRGGBBAA\" or 3 or 4 numbers from 0 to 1, not " + v.dump();
  return std::nullopt;
}

// What the placeholder is drawn as: `shape` (the whole box without it), `angle` of a sector or an arc
// in degrees, `outline` as a stroke width in pixels.
std::optional<PlaceholderShapeStyle> DescriptorShape(const nlohmann::json& j, std::string* why) {
  PlaceholderShapeStyle style;
  if (j.contains("shape")) {
    const auto& v = j["shape"];
    const auto shape = v.is_string() ? PlaceholderShapeNamed(v.get<std::string>()) : std::nullopt;
    if (!shape) {
      *why = "has an unknown \"shape\" " + v.dump() + " (one of: " + PlaceholderShapeNames() + ")";
      return std::nullopt;
    }
    style.shape = *shape;
  }
  if (j.contains("angle")) {
    const auto& v = j["angle"];
    if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > 360) {
      *why = "\"angle\" needs degrees above 0 and up to 360, not " + v.dump();
      return std::nullopt;
    }
    style.angle = v.get<float>();
  }
  if (j.contains("outline")) {
    const auto& v = j["outline"];
    if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > Sprite::kMaxPlaceholderSide) {
      *why = "\"outline\" needs a stroke width in pixels above 0, not " + v.dump();
      return std::nullopt;
    }
    style.outline = v.get<float>();
  }
  return style;
}

// A side file that says nothing of what to draw leaves its missing picture to the usual stand-in.
std::shared_ptr<Asset> MissingPictureWithSideFile(const AssetLoadInput& in, const nlohmann::json& j) {
  static std::mutex mutex;
  static std::set<std::string> logged;
  bool first = false;
  {
    std::lock_guard lock(mutex);
    first = logged.insert(in.address).second;
  }
  if (first)
    Log::Warning("'" + in.address + "' is missing and '" + in.file +
                 "' gives no size and colour; a placeholder stands in for it");
  auto sprite = std::static_pointer_cast<Sprite>(MissingPicture(in));
  ApplySideFile(*sprite, in.address, j);
  return sprite;
}

// "x.png.sprite" standing in for a missing "x.png": a picture of its size and colour, drawn as its shape,
// with its label (its name unless it says otherwise) on it.
// Without either it is only the side file of a picture not made yet. Read by its own address, the side
// file stays its bytes.
std::shared_ptr<Asset> LoadPlaceholderPicture(const AssetLoadInput& in) {
  if (in.file == in.address) {
    auto text = std::make_shared<TextAsset>();
    text->bytes = in.bytes;
    return text;
  }
  auto fail = [&](const std::string& why) -> std::shared_ptr<Asset> {
    Log::Error("sprite placeholder '" + in.file + "' " + why + "; '" + in.address + "' is not loaded");
    return nullptr;
  };
  const auto j = nlohmann::json::parse(in.bytes, nullptr, false);
  if (j.is_discarded()) return fail("is not valid JSON");
  if (!j.is_object()) return fail("is not a JSON object");
  if (!j.contains("size") && !j.contains("color")) return MissingPictureWithSideFile(in, j);
  std::string why;
  const auto size = DescriptorSize(j, &why);
  if (!size) return fail(why);
  const auto fill = DescriptorColor(j, &why);
  if (!fill) return fail(why);
  const auto shape = DescriptorShape(j, &why);
  if (!shape) return fail(why);
  if (j.contains("label") && !j["label"].is_string())
    return fail("\"label\" needs a text, not " + j["label"].dump());
  const std::string name = AssetNameFromAddress(in.address);
  const std::string label = j.value("label", name);
  auto texture = MakePlaceholderPicture(size->first, size->second, *fill, label, *shape);
  texture->address = in.address;
  texture->name = name;
  auto sprite = Sprite::Create(texture);
  sprite->address = in.address;
  sprite->name = name;
  ApplySideFile(*sprite, in.address, j);
  return sprite;
}

[[maybe_unused]] const bool kPngLoader = [] {
  AssetLoaderRegistry::Register(".png", LoadPng);
  AssetLoaderRegistry::RegisterMissingFileFallback(".png", MissingPicture);
  // Decoding touches only the bytes and the side file read through the load's source.
  AssetLoaderRegistry::AllowOffMainThread(".png");
  for (const char* jpeg : {".jpg", ".jpeg"}) {
    AssetLoaderRegistry::Register(jpeg, LoadJpeg);
    AssetLoaderRegistry::AllowOffMainThread(jpeg);
    AssetLoaderRegistry::RegisterMissingFileFallback(jpeg, MissingPicture);
  }
  for (const char* picture : {".png.sprite", ".jpg.sprite", ".jpeg.sprite"})
    AssetLoaderRegistry::Register(picture, LoadPlaceholderPicture);
  AssetLoaderRegistry::RegisterDescriptorSuffix(".sprite");
  return true;
}();

}  // namespace

ENGINE_REGISTER_TYPE(Sprite, "Sprite") {}
ENGINE_REGISTER_TYPE(Texture2D, "Texture2D") {}

}  // namespace engine::ui
