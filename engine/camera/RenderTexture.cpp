#include "engine/camera/RenderTexture.h"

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
  for (auto& b : bindings_) n += b.bound ? 1 : -1;
  return n;
}

ENGINE_REGISTER_TYPE(RenderTexture, "RenderTexture") {
  t.Field("width", &RenderTexture::width);
  t.Field("height", &RenderTexture::height);
  t.Field("depth", &RenderTexture::depth);
}

}  // namespace engine
