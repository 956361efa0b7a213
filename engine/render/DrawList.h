#pragma once
// What a frame draws, in order: one pass per camera (render-texture cameras first, then screen cameras
// in depth order) and a last pass for the overlay canvases. Each pass holds commands over one shared
// vertex array; consecutive draws with the same texture, material, clip and mask state are merged into
// one command (a batch). Nothing here talks to a graphics API: a backend replays the list.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Math.h"
#include "engine/ui/Texture2D.h"

namespace engine {
class Camera;
class RenderTexture;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Material;
}

namespace engine::render {

struct RenderVertex {
  Vec3 position{0.0f};  // world space (overlay canvases: screen pixels)
  ui::Color32 color{255, 255, 255, 255};
  Vec2 uv{0.0f};
};

enum class CommandKind : uint8_t {
  Draw,
  MaskPush,         // raises the UI mask level inside the shape (no colour)
  MaskPop,          // lowers it again
  SpriteMaskWrite,  // marks the sprite-mask area of the pass (no colour)
  SpriteMaskClear,  // forgets the marked sprite-mask area (no vertices)
};

enum class SpriteMaskTest : uint8_t { None = 0, Inside = 1, Outside = 2 };

// What a material changes in how a draw looks, read when the list is built (a material can change
// between frames while staying the same object).
struct MaterialLook {
  float fade = 1.0f;  // alpha multiplier ("_Fade", clamped to 0..1)
  bool gray = false;  // keyword "GRAY_ON"
  bool glow = false;  // keyword "GLOW_ON"
  bool operator==(const MaterialLook&) const = default;
};
MaterialLook LookOf(const ui::Material* material);

struct DrawCommand {
  CommandKind kind = CommandKind::Draw;
  std::shared_ptr<Asset> texture;                // Texture2D or RenderTexture; null draws white
  std::shared_ptr<const ui::Material> material;  // null: the default shader
  MaterialLook look;                             // of `material` when the list was built
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  bool scissor = false;
  Rect scissorRect;  // target pixels from the bottom-left
  // Soft clip edges: inside the scissor rect, alpha fades in over this many target pixels from each edge.
  Vec2 softness{0.0f, 0.0f};
  // Draws pass where the UI mask level equals this (0 outside every mask).
  int maskLevel = 0;
  SpriteMaskTest spriteMask = SpriteMaskTest::None;
  float alphaCutoff = 0.0f;  // sprite-mask writes keep only texels with at least this alpha
  int items = 1;             // graphics and renderers merged into this command
  // Target pixels its triangles lie in (a box around them); the whole plane when a vertex lies behind
  // the camera. Drawing only part of the target, a command outside that part is passed over.
  Rect bounds;
};

struct DrawPass {
  Camera* camera = nullptr;                // null: the overlay pass
  std::shared_ptr<RenderTexture> target;   // null: the screen
  int targetWidth = 0, targetHeight = 0;
  Rect viewport;                           // target pixels
  bool clearColor = false, clearDepth = true;
  Color background{0, 0, 0, 1};
  Mat4 viewProjection{1.0f};
  std::vector<DrawCommand> commands;
};

struct DrawList {
  int screenWidth = 0, screenHeight = 0;
  std::vector<RenderVertex> vertices;
  std::vector<DrawPass> passes;
  int drawnItems = 0;  // graphics and renderers that put something into the list

  void Clear();
  size_t commandCount() const;
};

// The projection of a camera onto its viewport: +x right, +y up, looking along +z, depth from the near to
// the far plane mapped to -1..1.
Mat4 CameraViewProjection(const Camera& camera);
// World units equal pixels on a w x h target.
Mat4 OverlayProjection(int width, int height);
// Where a world point lands on the pass's target, in pixels from the bottom-left; nothing when it lies
// on or behind the camera's plane.
// Inline: the builder and the frame comparison call it for every vertex.
inline std::optional<Vec2> TargetPixel(const DrawPass& pass, const Vec3& world) {
  const Vec4 clip = pass.viewProjection * Vec4(world, 1.0f);
  if (clip.w <= 1e-6f) return std::nullopt;
  const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
  return Vec2(pass.viewport.x + (ndc.x * 0.5f + 0.5f) * pass.viewport.width,
              pass.viewport.y + (ndc.y * 0.5f + 0.5f) * pass.viewport.height);
}

// A flat placeholder colour for a missing picture, the same for the same name.
ui::Color32 PlaceholderColor(const std::string& name);

// Builds the draw list of the loaded scenes for a screen of the given size.
// What it found in the loaded trees (renderers, canvases, sprite masks, in hierarchy order) is kept while
// their shape stays the same; what these draw and where is read again on every build.
class DrawListBuilder {
 public:
  DrawListBuilder();
  ~DrawListBuilder();
  DrawListBuilder(const DrawListBuilder&) = delete;
  DrawListBuilder& operator=(const DrawListBuilder&) = delete;

  void Build(DrawList& out, int screenWidth, int screenHeight);
  // Only one camera's pass (Camera::Render).
  void BuildCamera(DrawList& out, Camera& camera, int screenWidth, int screenHeight);
  // How many times the builds walked the whole trees.
  int treeWalks() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
