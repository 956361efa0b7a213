#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <unordered_map>

#include "engine/anim/SkeletonComponents.h"
#include "engine/camera/Camera.h"
#include "engine/camera/RenderTexture.h"
#include "engine/core/PerTypeMemo.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/PlaceholderPicture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScratchMask.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine::render {

void DrawList::Clear() {
  vertices.clear();
  passes.clear();
  drawnItems = 0;
}

size_t DrawList::commandCount() const {
  size_t n = 0;
  for (const DrawPass& p : passes) n += p.commands.size();
  return n;
}

Mat4 CameraViewProjection(const Camera& camera) {
  const Transform& t = camera.transform();
  // View: the camera's rotation and position, without its scale.
  const Mat4 view = glm::inverse(glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()));
  const float n = camera.nearClipPlane, f = std::max(camera.farClipPlane, camera.nearClipPlane + 1e-3f);
  Mat4 proj(0.0f);
  if (camera.orthographic) {
    const Vec2 half = camera.HalfExtentsAt(1.0f);
    proj[0][0] = 1.0f / std::max(1e-6f, half.x);
    proj[1][1] = 1.0f / std::max(1e-6f, half.y);
    proj[2][2] = 2.0f / (f - n);
    proj[3][2] = -(f + n) / (f - n);
    proj[3][3] = 1.0f;
  } else {
    const Vec2 half = camera.HalfExtentsAt(1.0f);  // tangents of the half angles
    proj[0][0] = 1.0f / std::max(1e-6f, half.x);
    proj[1][1] = 1.0f / std::max(1e-6f, half.y);
    proj[2][2] = (f + n) / (f - n);
    proj[2][3] = 1.0f;
    proj[3][2] = -2.0f * f * n / (f - n);
  }
  return proj * view;
}

Mat4 OverlayProjection(int width, int height) {
  Mat4 m(1.0f);
  m[0][0] = 2.0f / std::max(1, width);
  m[1][1] = 2.0f / std::max(1, height);
  m[2][2] = -1.0f / 10000.0f;  // canvases are flat; any depth in range passes
  m[3][0] = -1.0f;
  m[3][1] = -1.0f;
  return m;
}

MaterialLook LookOf(const ui::Material* m) {
  MaterialLook look;
  if (!m) return look;
  if (m->HasFloat("_Fade")) look.fade = std::clamp(m->GetFloat("_Fade"), 0.0f, 1.0f);
  look.gray = m->IsKeywordEnabled("GRAY_ON");
  look.glow = m->IsKeywordEnabled("GLOW_ON");
  return look;
}

ui::Color32 PlaceholderColor(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // Mid-bright, saturated enough to tell apart, never fully transparent.
  auto channel = [&](int shift) { return static_cast<uint8_t>(64 + ((h >> shift) & 0xFF) * 160 / 255); };
  return {channel(0), channel(8), channel(16), 255};
}

namespace {

using ui::UIVertex;

struct ClipState {
  float alpha = 1.0f;
  bool scissor = false;
  Rect scissorRect;
  Vec2 softness{0.0f, 0.0f};  // target pixels
  int maskLevel = 0;
};

// Something sorted as one unit: a world renderer, a world skeleton stand-in or a canvas subtree.
struct Unit {
  ui::DrawOrderKey key;
  ui::Renderer* renderer = nullptr;
  anim::SkeletonComponent* skeleton = nullptr;
  ui::Canvas* canvas = nullptr;
};

struct FoundCanvas {
  ui::Canvas* canvas = nullptr;
  uint64_t rank = 0;
  bool root = false;  // no enabled canvas above it (a nested one sorts as its own unit only when it overrides)
};

// What the walk over the loaded trees finds, in hierarchy order: it depends only on their shape, so it
// is kept while SceneObject::structureVersion() stays the same.
struct Scan {
  std::vector<std::pair<ui::Renderer*, uint64_t>> renderers;
  std::vector<std::pair<anim::SkeletonComponent*, uint64_t>> skeletons;
  std::vector<ui::SpriteMask*> spriteMasks;
  std::vector<FoundCanvas> canvases;
};

// What a component is to the renderer, worked out once per dynamic type: a dynamic_cast across shared
// libraries compares type names, too slow to do for every component of every frame.
enum Kind : uint32_t {
  kCanvas = 1u << 0,
  kSpriteMask = 1u << 1,
  kRenderer = 1u << 2,
  kSkeletonWorld = 1u << 3,
  kGroup = 1u << 4,
  kRectMask = 1u << 5,
  kMask = 1u << 6,
  kGraphic = 1u << 7,
  kSkeletonUi = 1u << 8,
  kText = 1u << 9,
  kImage = 1u << 10,
  kSpriteRenderer = 1u << 11,
  kScratch = 1u << 12,
};

uint32_t KindsOf(Component* c) {
  static PerTypeMemo<uint32_t> memo;
  return memo.Get(typeid(*c), [c] {
    uint32_t k = 0;
    if (dynamic_cast<ui::Canvas*>(c)) k |= kCanvas;
    if (dynamic_cast<ui::SpriteMask*>(c)) k |= kSpriteMask;
    if (dynamic_cast<ui::Renderer*>(c)) k |= kRenderer;
    if (dynamic_cast<anim::SkeletonAnimation*>(c)) k |= kSkeletonWorld;
    if (dynamic_cast<ui::CanvasGroup*>(c)) k |= kGroup;
    if (dynamic_cast<ui::RectMask2D*>(c)) k |= kRectMask;
    if (dynamic_cast<ui::Mask*>(c)) k |= kMask;
    if (dynamic_cast<ui::Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<anim::SkeletonGraphic*>(c)) k |= kSkeletonUi;
    if (dynamic_cast<ui::Text*>(c)) k |= kText;
    if (dynamic_cast<ui::Image*>(c)) k |= kImage;
    if (dynamic_cast<ui::SpriteRenderer*>(c)) k |= kSpriteRenderer;
    if (dynamic_cast<ui::ScratchMask*>(c)) k |= kScratch;
    return k;
  });
}

bool Live(const Component& c) {
  return c.IsEnabledFlag() && !c.IsDestroyPending();
}

// The walks chase pointers (object, its component array, each component) through memory that the GL
// frame before has pushed out of the caches; one miss after another, they cost the build more than its
// arithmetic. Asking for the next objects' memory ahead lets the misses overlap. A prefetch never faults
// and changes nothing, so reading a little past an object's end is harmless.
void PrefetchBytes(const void* p, size_t bytes) {
  const char* b = static_cast<const char*>(p);
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(b + at);
}

void PrefetchComponents(const SceneObject* o, size_t bytesEach) {
  for (const auto& c : o->components()) PrefetchBytes(c.get(), bytesEach);
}

// The walks read an object's type (its first line) and, for graphics, their fields and rect transform.
constexpr size_t kComponentHead = 64;
constexpr size_t kComponentBody = 320;

void Walk(SceneObject* o, uint64_t& rank, Scan& scan) {
  if (!o->activeInHierarchy()) return;
  const uint64_t mine = ++rank;
  // Three steps ahead: the children themselves, then a child's component array, then its components.
  for (size_t i = 0; i < o->childCount(); ++i) PrefetchBytes(o->GetChild(i), sizeof(SceneObject));
  for (const auto& c : o->components()) {
    Component* comp = c.get();
    const uint32_t kinds = KindsOf(comp);
    if (!(kinds & (kCanvas | kSpriteMask | kRenderer | kSkeletonWorld)) || !Live(*comp)) continue;
    if (kinds & kCanvas) {
      auto* canvas = static_cast<ui::Canvas*>(comp);
      scan.canvases.push_back({canvas, mine, canvas->isRootCanvas()});
    } else if (kinds & kSpriteMask) {
      scan.spriteMasks.push_back(static_cast<ui::SpriteMask*>(comp));
    } else if (kinds & kRenderer) {
      scan.renderers.push_back({static_cast<ui::Renderer*>(comp), mine});
    } else {
      scan.skeletons.push_back({static_cast<anim::SkeletonAnimation*>(comp), mine});
    }
  }
  const size_t n = o->childCount();
  for (size_t i = 0; i < n && i < 2; ++i) __builtin_prefetch(o->GetChild(i)->components().data());
  if (n > 0) PrefetchComponents(o->GetChild(0), kComponentHead);
  for (size_t i = 0; i < n; ++i) {
    if (i + 2 < n) __builtin_prefetch(o->GetChild(i + 2)->components().data());
    if (i + 1 < n) PrefetchComponents(o->GetChild(i + 1), kComponentHead);
    Walk(o->GetChild(i), rank, scan);
  }
}

void ScanScenes(Runtime* rt, Scan& scan) {
  scan = Scan{};
  uint64_t rank = 0;
  if (rt)
    for (Scene* scene : rt->scenes().LoadedScenes())
      for (SceneObject* root : scene->GetRootGameObjects()) Walk(root, rank, scan);
}

// The vertices a writer takes: a built vertex stream, or a plain quad read as the six vertices AddQuad
// would have written for it (the same values, so the same pixels, without writing the stream).
class StreamVertices {
 public:
  explicit StreamVertices(const std::vector<UIVertex>& mesh) : mesh_(mesh) {}
  size_t size() const { return mesh_.size(); }
  const Vec3& position(size_t i) const { return mesh_[i].position; }
  ui::Color32 color(size_t i) const { return mesh_[i].color; }
  Vec2 uv(size_t i) const { return Vec2(mesh_[i].uv[0]); }

 private:
  const std::vector<UIVertex>& mesh_;
};

class QuadVertices {
 public:
  explicit QuadVertices(const ui::PlainQuad& quad) : color_(quad.color) {
    const auto corners = quad.corners();
    const auto uvs = quad.uvCorners();
    for (size_t i = 0; i < 6; ++i) {
      const auto corner = static_cast<size_t>(ui::kQuadStreamOrder[i]);
      positions_[i] = Vec3(corners[corner], 0.0f);
      uvs_[i] = uvs[corner];
    }
  }
  size_t size() const { return 6; }
  const Vec3& position(size_t i) const { return positions_[i]; }
  ui::Color32 color(size_t) const { return color_; }
  Vec2 uv(size_t i) const { return uvs_[i]; }

 private:
  std::array<Vec3, 6> positions_;
  std::array<Vec2, 6> uvs_;
  ui::Color32 color_;
};

class PassWriter {
 public:
  PassWriter(DrawList& list, DrawPass& pass) : list_(list), pass_(pass) {}

  // Appends a mesh (triangles, `toWorld` into world space) as a command, merged with the previous
  // one when the state matches.
  // Texture and material are taken by reference: only a new command keeps a copy (a copy for every
  // merged draw was two atomic count changes each).
  void Add(const std::vector<UIVertex>& mesh, const Mat4& toWorld, const std::shared_ptr<Asset>& texture,
           const std::shared_ptr<ui::Material>& material, const ClipState& clip, CommandKind kind = CommandKind::Draw,
           SpriteMaskTest spriteMask = SpriteMaskTest::None, float alphaCutoff = 0,
           const ui::Color32* flatColor = nullptr) {
    AddVertices(StreamVertices(mesh), toWorld, texture, material, clip, kind, spriteMask, alphaCutoff, flatColor);
  }
  void Add(const ui::PlainQuad& quad, const Mat4& toWorld, const std::shared_ptr<Asset>& texture,
           const std::shared_ptr<ui::Material>& material, const ClipState& clip, CommandKind kind = CommandKind::Draw,
           SpriteMaskTest spriteMask = SpriteMaskTest::None, float alphaCutoff = 0,
           const ui::Color32* flatColor = nullptr) {
    AddVertices(QuadVertices(quad), toWorld, texture, material, clip, kind, spriteMask, alphaCutoff, flatColor);
  }

  template <class Vertices>
  void AddVertices(const Vertices& mesh, const Mat4& toWorld, const std::shared_ptr<Asset>& texture,
                   const std::shared_ptr<ui::Material>& material, const ClipState& clip, CommandKind kind,
                   SpriteMaskTest spriteMask, float alphaCutoff, const ui::Color32* flatColor) {
    if (mesh.size() == 0) return;
    if (clip.scissor && (clip.scissorRect.width <= 0 || clip.scissorRect.height <= 0) && kind == CommandKind::Draw)
      return;
    // The same material as the last command's within one build looks the same: its look is not read again.
    const DrawCommand* previous = pass_.commands.empty() ? nullptr : &pass_.commands.back();
    const MaterialLook look =
        previous && material && previous->material == material ? previous->look : LookOf(material.get());
    // A draw that cannot change a pixel is left out: fully transparent, or wholly outside its clip.
    if (kind == CommandKind::Draw && look.fade <= 0.0f) return;
    const uint32_t first = static_cast<uint32_t>(list_.vertices.size());
    // One pass writes the vertices in place and measures their pixel box.
    list_.vertices.resize(first + mesh.size());
    RenderVertex* out = list_.vertices.data() + first;
    bool visible = false, behind = false;
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i < mesh.size(); ++i) {
      const Vec3& position = mesh.position(i);
      RenderVertex& rv = out[i];
      rv.color = flatColor ? *flatColor : mesh.color(i);
      if (clip.alpha < 1.0f) rv.color.a = static_cast<uint8_t>(std::lround(rv.color.a * std::max(0.0f, clip.alpha)));
      rv.uv = mesh.uv(i);
      visible = visible || rv.color.a != 0;
      // Meshes come as six-vertex quads whose 4th and 6th vertices repeat the 3rd and the 1st: a repeated
      // point lands where it did before, and its pixel is in the box already.
      const size_t repeats = i % 6 == 3 ? i - 1 : i % 6 == 5 ? i - 5 : i;
      if (repeats != i && mesh.position(repeats) == position) {
        rv.position = out[repeats].position;
        continue;
      }
      rv.position = Vec3(toWorld * Vec4(position, 1.0f));
      if (const auto px = TargetPixel(pass_, rv.position)) {
        lo = glm::min(lo, *px);
        hi = glm::max(hi, *px);
      } else {
        behind = true;
      }
    }
    const Rect bounds = behind ? Everywhere() : Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    if (kind == CommandKind::Draw && (!visible || (clip.scissor && !Overlap(bounds, clip.scissorRect)))) {
      list_.vertices.resize(first);
      return;
    }
    const uint32_t count = static_cast<uint32_t>(mesh.size());
    if (!pass_.commands.empty()) {
      DrawCommand& last = pass_.commands.back();
      if (kind == CommandKind::Draw && last.kind == kind && last.texture == texture && last.material == material &&
          last.scissor == clip.scissor && (!clip.scissor || last.scissorRect == clip.scissorRect) &&
          last.softness == clip.softness &&
          last.maskLevel == clip.maskLevel && last.spriteMask == spriteMask &&
          last.firstVertex + last.vertexCount == first) {
        last.vertexCount += count;
        ++last.items;
        last.bounds = Union(last.bounds, bounds);
        return;
      }
    }
    DrawCommand cmd;
    cmd.kind = kind;
    cmd.texture = texture;
    cmd.material = material;
    cmd.look = look;
    cmd.firstVertex = first;
    cmd.vertexCount = count;
    cmd.scissor = clip.scissor;
    cmd.scissorRect = clip.scissorRect;
    cmd.softness = clip.scissor ? clip.softness : Vec2(0.0f);
    cmd.maskLevel = clip.maskLevel;
    cmd.spriteMask = spriteMask;
    cmd.alphaCutoff = alphaCutoff;
    cmd.bounds = bounds;
    pass_.commands.push_back(std::move(cmd));
  }

  // The target-pixel box of a rect in world space.
  Rect PixelBox(const Mat4& toWorld, const Rect& r) const {
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 c : {r.min(), Vec2(r.xMin(), r.yMax()), r.max(), Vec2(r.xMax(), r.yMin())}) {
      const Vec4 clip = pass_.viewProjection * (toWorld * Vec4(c, 0.0f, 1.0f));
      const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
      const Vec2 ndc(clip.x / w, clip.y / w);
      const Vec2 px(pass_.viewport.x + (ndc.x * 0.5f + 0.5f) * pass_.viewport.width,
                    pass_.viewport.y + (ndc.y * 0.5f + 0.5f) * pass_.viewport.height);
      lo = glm::min(lo, px);
      hi = glm::max(hi, px);
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  }

  DrawList& list() { return list_; }

 private:
  // The target-pixel box of the vertices from `first` on; everything when one lies behind the camera.
  static Rect Everywhere() { return Rect(-kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere); }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.xMax() > b.xMin() && a.xMin() < b.xMax() && a.yMax() > b.yMin() && a.yMin() < b.yMax();
  }
  static Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    return Rect(x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0);
  }
  static constexpr float kEverywhere = 1e8f;

  DrawList& list_;
  DrawPass& pass_;
};

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}


// The name of a missing picture written across its middle in dark glyphs, as large as fits.
void EmitPlaceholderName(PassWriter& w, const Rect& r, const Mat4& toWorld, const std::string& name,
                         const ClipState& clip) {
  const auto fit = ui::FitPlaceholderName(name, r);
  if (!fit) return;
  constexpr int kPixels = ui::PlaceholderNameFit::kReferencePixels;
  const ui::TextLayout& layout = fit->layout;
  const float k = fit->scale;
  const ui::TextLine& line = layout.lines()[0];
  const Vec2 origin = fit->origin;
  const float baseline = -line.ascent;
  ui::GlyphAtlas& atlas = ui::GlyphAtlas::Shared();
  std::vector<std::vector<UIVertex>> byPage;
  for (int i = line.start; i < line.end; ++i) {
    const char32_t ch = layout.text()[static_cast<size_t>(i)];
    const ui::Glyph& g = atlas.Get(ch, kPixels, ui::kGlyphRegular);
    if (g.size.x <= 0) continue;
    const Vec2 lo = origin + Vec2(layout.CharacterRect(i).x + g.offset.x, baseline + g.offset.y) * k;
    if (static_cast<int>(byPage.size()) <= g.page) byPage.resize(static_cast<size_t>(g.page) + 1);
    ui::AddQuad(byPage[static_cast<size_t>(g.page)], lo, lo + g.size * k, g.uv.min(), g.uv.max(),
                ui::Color32{0, 0, 0, 180});
  }
  for (size_t p = 0; p < byPage.size(); ++p)
    w.Add(byPage[p], toWorld, atlas.page(static_cast<int>(p)), nullptr, clip);
}

// The scratch cover's mask as a white texture with the mask as alpha, rebuilt when the mask changes.
// Entries of covers not drawn in a frame are dropped at the next build.
struct ScratchTextures {
  struct Entry {
    const ui::ScratchMaskModel* model = nullptr;
    uint64_t revision = 0;
    std::shared_ptr<ui::Texture2D> texture;
    bool seen = false;
  };
  std::unordered_map<const ui::ScratchMask*, Entry> entries;

  std::shared_ptr<ui::Texture2D> For(ui::ScratchMask& mask) {
    ui::ScratchMaskModel& m = mask.model();
    Entry& e = entries[&mask];
    e.seen = true;
    if (e.texture && e.model == &m && e.revision == m.revision() && e.texture->width() == m.width() &&
        e.texture->height() == m.height())
      return e.texture;
    auto t = std::make_shared<ui::Texture2D>(m.width(), m.height());
    const auto& alpha = m.alpha();
    for (int y = 0; y < m.height(); ++y)
      for (int x = 0; x < m.width(); ++x)
        t->SetPixel32(x, y, {255, 255, 255, alpha[static_cast<size_t>(y) * m.width() + x]});
    e.model = &m;
    e.revision = m.revision();
    e.texture = std::move(t);
    return e.texture;
  }
  void Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
      if (!it->second.seen) {
        it = entries.erase(it);
      } else {
        it->second.seen = false;
        ++it;
      }
    }
  }
};

ScratchTextures& Scratches() {
  static ScratchTextures textures;
  return textures;
}

void EmitScratchCover(PassWriter& w, ui::ScratchMask& mask, const ClipState& clip) {
  std::vector<UIVertex> mesh;
  const Rect r = mask.rectTransform().rect();
  ui::AddQuad(mesh, r.min(), r.max(), Vec2(0), Vec2(1), ui::ToColor32(mask.color));
  w.Add(mesh, mask.rectTransform().CachedLocalToWorld(), Scratches().For(mask), mask.material, clip);
  ++w.list().drawnItems;
}

std::string PictureName(const ui::Sprite& s) { return s.name.empty() ? s.address : s.name; }

// Emits a graphic's mesh; a text's glyphs go out per atlas page.
void EmitGraphic(PassWriter& w, ui::Graphic& g, uint32_t kinds, const ClipState& clip,
                 CommandKind kind = CommandKind::Draw) {
  if ((kinds & kScratch) && kind == CommandKind::Draw) {
    EmitScratchCover(w, static_cast<ui::ScratchMask&>(g), clip);
    return;
  }
  // Most graphics are one plain quad: it goes into the list without a vertex stream in between.
  ui::PlainQuad quad;
  const bool plain = g.AsPlainQuad(quad) && !g.HasMeshModifiers();
  thread_local std::vector<UIVertex> mesh;
  if (!plain) {
    g.BuildMesh(mesh);
    if (mesh.empty()) return;
  }
  const Mat4& toWorld = g.rectTransform().CachedLocalToWorld();
  if (!plain && (kinds & kText)) {
    ui::GlyphAtlas& atlas = ui::GlyphAtlas::Shared();
    if (atlas.pageCount() > 1) {
      std::vector<std::vector<UIVertex>> byPage(static_cast<size_t>(atlas.pageCount()));
      for (const UIVertex& v : mesh) {
        const int page = std::clamp(static_cast<int>(v.uv[1].w), 0, atlas.pageCount() - 1);
        byPage[static_cast<size_t>(page)].push_back(v);
      }
      for (int p = 0; p < atlas.pageCount(); ++p)
        w.Add(byPage[static_cast<size_t>(p)], toWorld, atlas.page(p), g.material, clip, kind);
      if (kind == CommandKind::Draw) ++w.list().drawnItems;
      return;
    }
  }
  std::shared_ptr<Asset> texture = g.mainTexture();
  // A sprite without pixels (its file is missing) draws in a colour taken from its name.
  const ui::Color32* flat = nullptr;
  ui::Color32 placeholder;
  if (!texture) {
    if (auto* img = (kinds & kImage) ? static_cast<ui::Image*>(&g) : nullptr; img && img->activeSprite()) {
      placeholder = PlaceholderColor(PictureName(*img->activeSprite()));
      placeholder.a = static_cast<uint8_t>(std::lround(placeholder.a * std::clamp(g.color.a, 0.0f, 1.0f)));
      flat = &placeholder;
    }
  }
  if (plain) w.Add(quad, toWorld, texture, g.material, clip, kind, SpriteMaskTest::None, 0, flat);
  else w.Add(mesh, toWorld, texture, g.material, clip, kind, SpriteMaskTest::None, 0, flat);
  if (kind != CommandKind::Draw) return;
  ++w.list().drawnItems;
  if (flat) {
    auto* img = static_cast<ui::Image*>(&g);
    EmitPlaceholderName(w, img->DrawnRect(), toWorld, PictureName(*img->activeSprite()), clip);
  }
}

// Whether a world object has a renderer of its own that is switched on.
bool DrawsAPicture(const SceneObject& o) {
  for (const auto& c : o.components())
    if (dynamic_cast<const ui::Renderer*>(c.get()) && Live(*c)) return true;
  return false;
}

// A skeleton is not drawn yet: a see-through square with the name of its skeleton data (or of its object)
// stands in for it. An object that draws a picture of its own shows that picture instead.
void EmitSkeletonPlaceholder(PassWriter& w, const anim::SkeletonComponent& skeleton, const Rect& r,
                             const Mat4& toWorld, const ClipState& clip) {
  std::vector<UIVertex> mesh;
  ui::AddQuad(mesh, r.min(), r.max(), Vec2(0), Vec2(1), ui::Color32{153, 153, 230, 128});
  w.Add(mesh, toWorld, nullptr, nullptr, clip);
  ++w.list().drawnItems;
  const auto& data = skeleton.skeletonData;
  const std::string name =
      data && !data->address.empty() ? AssetNameFromAddress(data->address) : skeleton.object().name();
  EmitPlaceholderName(w, r, toWorld, name, clip);
}

void WalkCanvas(PassWriter& w, SceneObject* o, ClipState clip, bool unitRoot) {
  if (!o->activeInHierarchy()) return;
  // Nearly every object has at most one graphic; more go to the overflow list.
  std::pair<ui::Graphic*, uint32_t> first{nullptr, 0};
  std::vector<std::pair<ui::Graphic*, uint32_t>> more;
  ui::Mask* mask = nullptr;
  anim::SkeletonComponent* skeleton = nullptr;
  for (const auto& c : o->components()) {
    Component* comp = c.get();
    const uint32_t kinds = KindsOf(comp);
    if (!kinds || !Live(*comp)) continue;
    if ((kinds & kCanvas) && !unitRoot && static_cast<ui::Canvas*>(comp)->overrideSorting) return;
    if (kinds & kGroup) {
      auto* group = static_cast<ui::CanvasGroup*>(comp);
      clip.alpha = (group->ignoreParentGroups ? 1.0f : clip.alpha) * group->alpha;
    } else if (kinds & kRectMask) {
      auto* rm = static_cast<ui::RectMask2D*>(comp);
      if (auto* rt = dynamic_cast<ui::RectTransform*>(&o->transform())) {
        Rect r = rt->rect();
        const Vec4& p = rm->padding;
        r = Rect(r.x + p.x, r.y + p.y, r.width - p.x - p.z, r.height - p.y - p.w);
        const Rect box = w.PixelBox(rt->CachedLocalToWorld(), r);
        clip.scissorRect = clip.scissor ? Intersect(clip.scissorRect, box) : box;
        clip.scissor = true;
        // Softness is in the mask's local units; the fade runs in target pixels.
        const Vec2 soft = glm::max(rm->softness, Vec2(0.0f));
        const Vec2 perUnit(r.width > 0 ? box.width / r.width : 0.0f, r.height > 0 ? box.height / r.height : 0.0f);
        clip.softness = glm::max(clip.softness, soft * perUnit);
      }
    } else if (kinds & kMask) {
      mask = static_cast<ui::Mask*>(comp);
    } else if (kinds & kGraphic) {
      if (!first.first) first = {static_cast<ui::Graphic*>(comp), kinds};
      else more.emplace_back(static_cast<ui::Graphic*>(comp), kinds);
    } else if (kinds & kSkeletonUi) {
      skeleton = static_cast<anim::SkeletonComponent*>(comp);
    }
  }
  ui::Graphic* maskGraphic = mask ? first.first : nullptr;
  const uint32_t maskKinds = first.second;
  if (first.first && (first.first != maskGraphic || mask->showMaskGraphic))
    EmitGraphic(w, *first.first, first.second, clip);
  for (auto [g, kinds] : more) EmitGraphic(w, *g, kinds, clip);
  if (skeleton && !first.first)
    if (auto* rt = dynamic_cast<ui::RectTransform*>(&o->transform()))
      EmitSkeletonPlaceholder(w, *skeleton, rt->rect(), rt->CachedLocalToWorld(), clip);
  ClipState inner = clip;
  if (maskGraphic) {
    EmitGraphic(w, *maskGraphic, maskKinds, clip, CommandKind::MaskPush);
    ++inner.maskLevel;
  }
  // The count is read again each time: a mesh modifier runs inside the walk and may change the children.
  for (size_t i = 0; i < o->childCount(); ++i) {
    if (i + 1 < o->childCount()) PrefetchComponents(o->GetChild(i + 1), kComponentBody);
    WalkCanvas(w, o->GetChild(i), inner, false);
  }
  if (maskGraphic) {
    ClipState pop = clip;
    pop.maskLevel = inner.maskLevel;
    EmitGraphic(w, *maskGraphic, maskKinds, pop, CommandKind::MaskPop);
  }
}

bool CanvasDrawnBy(const ui::Canvas& canvas, const Camera* camera) {
  const ui::Canvas* root = canvas.rootCanvas();
  Camera* eventCamera = canvas.eventCamera();
  const bool overlay = root->renderMode == ui::RenderMode::ScreenSpaceOverlay ||
                       (root->renderMode == ui::RenderMode::ScreenSpaceCamera && !eventCamera);
  if (!camera) return overlay;
  if (overlay) return false;
  if (root->renderMode == ui::RenderMode::ScreenSpaceCamera) return root->worldCamera.get() == camera;
  return camera->CullsLayer(canvas.object().layer());
}

float ViewDistance(const Camera* camera, const Vec3& world) {
  if (!camera) return 0;
  return glm::dot(world - camera->transform().position(), camera->transform().forward());
}

void FillPass(DrawList& list, DrawPass& pass, const Scan& scan) {
  Camera* camera = pass.camera;
  std::vector<Unit> units;
  for (const FoundCanvas& found : scan.canvases) {
    ui::Canvas* canvas = found.canvas;
    const uint64_t rank = found.rank;
    if ((!found.root && !canvas->overrideSorting) || !CanvasDrawnBy(*canvas, camera)) continue;
    Unit u;
    u.canvas = canvas;
    u.key = ui::DrawOrderOfCanvas(*canvas, nullptr);
    u.key.hierarchyRank = rank;
    if (camera) u.key.distance = ViewDistance(camera, canvas->rootCanvas()->transform().position());
    units.push_back(u);
  }
  if (camera) {
    for (auto [r, rank] : scan.renderers) {
      if (!camera->CullsLayer(r->object().layer())) continue;
      Unit u;
      u.renderer = r;
      u.key = ui::DrawOrderOfRenderer(*r, camera, 0);  // one camera per pass: its index never decides
      u.key.hierarchyRank = rank;
      units.push_back(u);
    }
    for (auto [s, rank] : scan.skeletons) {
      if (!camera->CullsLayer(s->object().layer())) continue;
      Unit u;
      u.skeleton = s;
      u.key.distance = ViewDistance(camera, s->transform().position());
      u.key.object = &s->object();
      u.key.hierarchyRank = rank;
      units.push_back(u);
    }
  }
  std::stable_sort(units.begin(), units.end(),
                   [](const Unit& a, const Unit& b) { return ui::CompareDrawOrder(a.key, b.key) < 0; });

  PassWriter w(list, pass);
  std::vector<UIVertex> mesh;
  // Sprite masks go into the stencil lazily, just before the first sprite that tests them, and are
  // written again whenever a sprite needs a different set: a mask with a custom range affects only
  // the sprites whose order in layer lies in (back, front].
  std::vector<ui::SpriteMask*> masksOf, written;
  std::vector<UIVertex> maskMesh;
  bool anyWritten = false;
  auto prepareMasks = [&](const ui::Renderer& r) {
    masksOf.clear();
    for (ui::SpriteMask* m : scan.spriteMasks) {
      if (!m->sprite || !camera->CullsLayer(m->object().layer())) continue;
      if (m->isCustomRangeActive && !(r.sortingOrder > m->backSortingOrder && r.sortingOrder <= m->frontSortingOrder))
        continue;
      masksOf.push_back(m);
    }
    if (anyWritten && masksOf == written) return;
    if (anyWritten) {
      DrawCommand clear;
      clear.kind = CommandKind::SpriteMaskClear;
      pass.commands.push_back(std::move(clear));
    }
    for (ui::SpriteMask* m : masksOf) {
      maskMesh.clear();
      const Vec2 size = m->sprite->worldSize();
      const Vec2 lo = -m->sprite->pivot * size;
      ui::AddQuad(maskMesh, lo, lo + size, m->sprite->uvRect().min(), m->sprite->uvRect().max(), {255, 255, 255, 255});
      w.Add(maskMesh, m->transform().localToWorldMatrix(), m->sprite->texture, nullptr, ClipState{},
            CommandKind::SpriteMaskWrite, SpriteMaskTest::None, m->alphaCutoff);
    }
    written = masksOf;
    anyWritten = true;
  };
  for (const Unit& u : units) {
    if (u.canvas) {
      WalkCanvas(w, &u.canvas->object(), ClipState{}, true);
    } else if (u.renderer) {
      ui::PlainQuad quad;
      const bool plain = u.renderer->AsPlainQuad(quad);
      if (!plain) {
        mesh.clear();
        u.renderer->PopulateMesh(mesh);
        if (mesh.empty()) continue;
      }
      SpriteMaskTest test = SpriteMaskTest::None;
      std::shared_ptr<Asset> texture = u.renderer->mainTexture();
      const ui::Color32* flat = nullptr;
      ui::Color32 placeholder;
      if (KindsOf(u.renderer) & kSpriteRenderer) {
        auto* sr = static_cast<ui::SpriteRenderer*>(u.renderer);
        test = static_cast<SpriteMaskTest>(sr->maskInteraction);
        if (test != SpriteMaskTest::None) prepareMasks(*sr);
        if (!texture && sr->sprite) {
          placeholder = PlaceholderColor(PictureName(*sr->sprite));
          placeholder.a = static_cast<uint8_t>(std::lround(255 * std::clamp(sr->color.a, 0.0f, 1.0f)));
          flat = &placeholder;
        }
      }
      if (plain)
        w.Add(quad, u.renderer->meshToWorld(), texture, u.renderer->sharedMaterial, ClipState{}, CommandKind::Draw,
              test, 0, flat);
      else
        w.Add(mesh, u.renderer->meshToWorld(), texture, u.renderer->sharedMaterial, ClipState{}, CommandKind::Draw,
              test, 0, flat);
      ++list.drawnItems;
      if (flat) {
        auto* sr = static_cast<ui::SpriteRenderer*>(u.renderer);
        const Vec2 size = sr->size();
        const Rect r(-sr->sprite->pivot.x * size.x, -sr->sprite->pivot.y * size.y, size.x, size.y);
        EmitPlaceholderName(w, r, u.renderer->meshToWorld(), PictureName(*sr->sprite), ClipState{});
      }
    } else if (u.skeleton && !DrawsAPicture(u.skeleton->object())) {
      EmitSkeletonPlaceholder(w, *u.skeleton, Rect(-0.5f, -0.5f, 1, 1), u.skeleton->transform().localToWorldMatrix(),
                              ClipState{});
    }
  }
}

DrawPass CameraPass(Camera& camera, int screenW, int screenH) {
  DrawPass pass;
  pass.camera = &camera;
  pass.target = camera.targetTexture();
  pass.targetWidth = pass.target ? std::max(1, pass.target->width) : screenW;
  pass.targetHeight = pass.target ? std::max(1, pass.target->height) : screenH;
  pass.viewport = camera.pixelRect();
  pass.clearColor = camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox;
  pass.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
  pass.background = camera.backgroundColor;
  pass.viewProjection = CameraViewProjection(camera);
  return pass;
}

}  // namespace

namespace {
// A list is built again into the same object every frame: each pass's command array is reserved at the
// size the same pass had last time instead of growing (a regrowth moves every command's pointers).
struct PassSizes {
  static constexpr size_t kKept = 8;
  std::array<size_t, kKept> commands{};
  explicit PassSizes(const DrawList& list) {
    for (size_t i = 0; i < list.passes.size() && i < kKept; ++i) commands[i] = list.passes[i].commands.size();
  }
  void Reserve(DrawList& list) const {
    const size_t i = list.passes.size() - 1;
    if (i < kKept) list.passes.back().commands.reserve(commands[i]);
  }
};
}  // namespace

struct DrawListBuilder::Impl {
  Scan scan;
  Runtime* runtime = nullptr;
  uint64_t version = 0;
  int walks = 0;

  const Scan& Current() {
    Runtime* rt = Runtime::TryCurrent();
    if (walks == 0 || rt != runtime || version != SceneObject::structureVersion()) {
      ScanScenes(rt, scan);
      runtime = rt;
      version = SceneObject::structureVersion();
      ++walks;
    }
    return scan;
  }
};

DrawListBuilder::DrawListBuilder() : impl_(std::make_unique<Impl>()) {}
DrawListBuilder::~DrawListBuilder() = default;

int DrawListBuilder::treeWalks() const { return impl_->walks; }

void DrawListBuilder::Build(DrawList& out, int screenW, int screenH) {
  const PassSizes sizes(out);
  out.Clear();
  out.screenWidth = screenW;
  out.screenHeight = screenH;
  ui::Canvas::ForceUpdateCanvases();
  const Scan& scan = impl_->Current();
  std::vector<Camera*> cameras = Camera::allCameras();
  // Cameras that fill textures go first, so that the screen shows this frame's pictures of them.
  std::stable_partition(cameras.begin(), cameras.end(), [](Camera* c) { return c->targetTexture() != nullptr; });
  for (Camera* c : cameras) {
    out.passes.push_back(CameraPass(*c, screenW, screenH));
    sizes.Reserve(out);
    FillPass(out, out.passes.back(), scan);
  }
  DrawPass overlay;
  overlay.targetWidth = screenW;
  overlay.targetHeight = screenH;
  overlay.viewport = Rect(0, 0, static_cast<float>(screenW), static_cast<float>(screenH));
  overlay.clearDepth = true;
  overlay.viewProjection = OverlayProjection(screenW, screenH);
  out.passes.push_back(std::move(overlay));
  sizes.Reserve(out);
  FillPass(out, out.passes.back(), scan);
  Scratches().Sweep();
}

void DrawListBuilder::BuildCamera(DrawList& out, Camera& camera, int screenW, int screenH) {
  out.Clear();
  out.screenWidth = screenW;
  out.screenHeight = screenH;
  ui::Canvas::ForceUpdateCanvases();
  const Scan& scan = impl_->Current();
  out.passes.push_back(CameraPass(camera, screenW, screenH));
  FillPass(out, out.passes.back(), scan);
}

}  // namespace engine::render
