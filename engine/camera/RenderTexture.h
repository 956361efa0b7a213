#pragma once
// An off-screen colour target. Headless nothing is drawn: the texture records when it is created,
// released, and bound to or unbound from a camera or an image, so that tests can see the wiring.
// Content names one as an asset "*.renderTexture" (JSON: width, height, depth); every user of that
// address shares the one target. A picture streamed into the target (a video player's frames) is what
// the target shows and reads back, in place of what a camera drew.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class RenderTexture : public Asset {
 public:
  struct Binding {
    std::string user;  // "Camera", "RawImage" or "VideoPlayer"
    std::string objectName;
    bool bound = true;  // false records an unbind
  };

  RenderTexture() = default;
  RenderTexture(int width, int height, int depth = 24);
  static std::shared_ptr<RenderTexture> New(int width, int height, int depth = 24);

  int width = 256;
  int height = 256;
  int depth = 24;

  // Allocates the target; true when it exists afterwards. Sides below 1 refuse.
  bool Create();
  void Release();
  bool IsCreated() const { return created_; }
  int createCount() const { return createCount_; }

  // The picture (a Texture2D) streamed into the target; null when cameras fill it.
  const std::shared_ptr<Asset>& streamedPicture() const { return streamedPicture_; }
  void SetStreamedPicture(std::shared_ptr<Asset> picture) { streamedPicture_ = std::move(picture); }

  void RecordBinding(const std::string& user, const std::string& objectName, bool bound);
  const std::vector<Binding>& bindings() const { return bindings_; }
  // Users bound now (binds minus unbinds).
  int activeBindingCount() const;

 private:
  bool created_ = false;
  int createCount_ = 0;
  std::vector<Binding> bindings_;
  std::shared_ptr<Asset> streamedPicture_;
};

}  // namespace engine
