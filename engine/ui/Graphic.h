#pragma once
// Base of everything drawn on a canvas: colour, material, and whether it takes pointer hits.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Texture2D.h"

namespace engine::ui {

class Canvas;
class Material;
class RectTransform;

// One vertex of a graphic's mesh. A quad is six vertices, triangles (s0, s1, s2) and (s3, s4, s5):
// s0 = s5 top-left, s1 top-right, s2 = s3 bottom-right, s4 bottom-left.
struct UIVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 0.0f, -1.0f};
  Vec4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
  Color32 color{255, 255, 255, 255};
  std::array<Vec4, 4> uv{};
};

// Where a quad's corners (top-left, top-right, bottom-right, bottom-left) come in its six vertices.
inline constexpr std::array<int, 6> kQuadStreamOrder{0, 1, 2, 2, 3, 0};

// A mesh that is one quad whose sides follow the axes, with a colour and a box of texture coordinates.
struct PlainQuad {
  Vec2 min{0.0f}, max{0.0f};  // a mirrored quad has max.x < min.x or max.y < min.y
  Vec2 uvMin{0.0f}, uvMax{0.0f};
  Color32 color{255, 255, 255, 255};
  // Top-left, top-right, bottom-right, bottom-left (before any mirroring).
  std::array<Vec2, 4> corners() const { return {Vec2(min.x, max.y), max, Vec2(max.x, min.y), min}; }
  std::array<Vec2, 4> uvCorners() const { return {Vec2(uvMin.x, uvMax.y), uvMax, Vec2(uvMax.x, uvMin.y), uvMin}; }
};

// A component beside a graphic that rewrites the graphic's vertex stream after it is built.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(std::vector<UIVertex>& stream) = 0;
};

class Graphic : public Behaviour {
 public:
  Graphic();
  ~Graphic() override;

  Color color = Color::White();
  bool raycastTarget = true;
  // Left, bottom, right, top: positive values shrink the hit area.
  Vec4 raycastPadding{0, 0, 0, 0};
  std::shared_ptr<Material> material;

  RectTransform& rectTransform() const;
  // Nearest enabled canvas above (or on) this object.
  Canvas* canvas() const;

  // Whether a hit at `localPoint` (in the rect transform's local space) counts; the rectangle test has
  // already passed. Subclasses add shape tests (alpha, custom hooks).
  virtual bool IsRaycastLocationValid(Vec2 localPoint) const;
  virtual void SetNativeSize() {}
  // Size the content would like, for layout groups and size fitters.
  virtual float preferredWidth() const { return 0; }
  virtual float preferredHeight() const { return 0; }

  // The vertex stream: the graphic's own quads, then every enabled mesh modifier on the object, in
  // component order.
  std::vector<UIVertex> BuildMesh();
  // The same into `out` (cleared first), reusing its storage.
  void BuildMesh(std::vector<UIVertex>& out);
  // The texture the mesh samples (a Texture2D or a RenderTexture); null draws untextured (white).
  virtual std::shared_ptr<Asset> mainTexture() const { return nullptr; }
  // When the graphic's own quads are just one plain quad: that quad (OnPopulateMesh writes it as six
  // vertices). A renderer may draw it without the vertex stream where no mesh modifier rewrites it.
  virtual bool AsPlainQuad(PlainQuad& quad) const {
    (void)quad;
    return false;
  }
  // Whether a mesh modifier sits on the object (BuildMesh runs the enabled ones over the stream).
  bool HasMeshModifiers() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Fills the graphic's own quads (local space, y up); the base has none.
  virtual void OnPopulateMesh(std::vector<UIVertex>& stream) { (void)stream; }

 private:
  friend class UISystem;
  int registryIndex_ = -1;
  class UISystem* registry_ = nullptr;
  mutable RectTransform* rect_ = nullptr;
  mutable Canvas* canvas_ = nullptr;
  mutable uint64_t canvasKey_ = 0;
};

}  // namespace engine::ui
