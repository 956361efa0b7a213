/*
 * Keeps the bookkeeping of an off-screen target: whether it exists, how often it was made, and a
 * log of binds and unbinds. At static initialisation it also registers a loader that turns a small
 * JSON document into such a texture. The loader sets only the sizes and the name, so Create must
 * still be called before IsCreated is true.
 */
#include "engine/camera/RenderTexture.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

RenderTexture::RenderTexture(int w, int h, int d) : width(w), height(h), depth(d) {}

std::shared_ptr<RenderTexture> RenderTexture::New(int w, int h, int d) {
  return std::make_shared<RenderTexture>(w, h, d);
}

bool RenderTexture::Create() {
  if (width < 1 || height < 1) {
    Log::Error("RenderTexture: cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " target");
    return false;
  }
  // Counts only the change from released to created, so a repeated Create returns true without
  // raising createCount.
  if (!created_) {
    created_ = true;
    ++createCount_;
  }
  return true;
}

void RenderTexture::Release() { created_ = false; }

void RenderTexture::RecordBinding(const std::string& user, const std::string& objectName, bool bound) {
  bindings_.push_back({user, objectName, bound});
}

int RenderTexture::activeBindingCount() const {
  int n = 0;
  // Two binds and one unbind give 1 + 1 - 1 = 1.
  for (auto& b : bindings_) n += b.bound ? 1 : -1;
  return n;
}

namespace {

constexpr int kMaxSide = 8192;

// "*.renderTexture": {"width": 1920, "height": 1080, "depth": 0}; sides default to 256, depth to 24.
std::shared_ptr<Asset> LoadRenderTexture(const AssetLoadInput& in) {
  const nlohmann::json doc = nlohmann::json::parse(in.bytes, nullptr, /*allow_exceptions=*/false);
  auto side = [&](const char* key, int fallback, int low) -> std::optional<int> {
    if (!doc.is_object() || !doc.contains(key)) return fallback;
    const auto& v = doc[key];
    // Range-checked as int64_t before narrowing, so 4294967552 is refused rather than wrapping to
    // 256.
    if (!v.is_number_integer() || v.get<int64_t>() < low || v.get<int64_t>() > kMaxSide) return std::nullopt;
    return v.get<int>();
  };
  const auto w = side("width", 256, 1), h = side("height", 256, 1), d = side("depth", 24, 0);
  // side() returns its fallback for a document that is no object, so unparsable bytes are caught
  // only by the is_object test here.
  if (!doc.is_object() || !w || !h || !d) {
    Log::Error("RenderTexture '" + in.address + "': needs {\"width\", \"height\", \"depth\"} with sides 1 to " +
               std::to_string(kMaxSide));
    return nullptr;
  }
  auto texture = RenderTexture::New(*w, *h, *d);
  texture->name = AssetNameFromAddress(in.address);
  return texture;
}

[[maybe_unused]] const bool kRenderTextureLoader = [] {
  AssetLoaderRegistry::Register(".renderTexture", LoadRenderTexture);
  return true;
}();

}  // namespace

ENGINE_REGISTER_TYPE(RenderTexture, "RenderTexture") {
  t.Field("width", &RenderTexture::width);
  t.Field("height", &RenderTexture::height);
  t.Field("depth", &RenderTexture::depth);
}

}  // namespace engine
