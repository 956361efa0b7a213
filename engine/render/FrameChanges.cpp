#include "engine/render/FrameChanges.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "engine/camera/RenderTexture.h"
#include "engine/core/PerTypeMemo.h"

namespace engine::render {

namespace {

// Areas closer than this join one rectangle: drawing a few pixels more is cheaper than another pass.
constexpr float kJoinDistance = 16.0f;

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
  const float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Near(const Rect& a, const Rect& b) {
  return a.xMin() <= b.xMax() + kJoinDistance && b.xMin() <= a.xMax() + kJoinDistance &&
         a.yMin() <= b.yMax() + kJoinDistance && b.yMin() <= a.yMax() + kJoinDistance;
}

float Area(const Rect& r) { return r.width * r.height; }

bool SameVertex(const RenderVertex& a, const RenderVertex& b) {
  return a.position == b.position && a.color == b.color && a.uv == b.uv;
}

FrameChanges::Texture IdentityOf(const std::shared_ptr<Asset>& asset) {
  FrameChanges::Texture t;
  if (!asset) return t;
  t.id = asset.get();
  t.alive = asset;
  // What kind of texture an asset is, worked out once per type: every command of every frame asks.
  enum Kind { kOther, kPicture, kTarget };
  static PerTypeMemo<Kind> kinds;
  Asset* a = asset.get();
  const Kind kind = kinds.Get(typeid(*a), [a] {
    return dynamic_cast<ui::Texture2D*>(a) ? kPicture : dynamic_cast<RenderTexture*>(a) ? kTarget : kOther;
  });
  if (kind == kPicture) {
    t.revision = static_cast<const ui::Texture2D*>(a)->revision();
  } else if (kind == kTarget) {
    const auto* target = static_cast<const RenderTexture*>(a);
    if (auto streamed = ui::Texture2D::StreamedInto(*target)) {
      t.id = streamed.get();
      t.alive = streamed;
      t.revision = streamed->revision();
    } else {
      t.live = true;
    }
  }
  return t;
}

// A field added to DrawCommand must be copied here too (the size says when one was).
static_assert(sizeof(void*) != 8 || sizeof(DrawCommand) == 120, "CopyWithoutAssets copies every field");
void CopyWithoutAssets(const DrawCommand& from, DrawCommand& to) {
  to.texture.reset();
  to.material.reset();
  to.kind = from.kind;
  to.look = from.look;
  to.firstVertex = from.firstVertex;
  to.vertexCount = from.vertexCount;
  to.scissor = from.scissor;
  to.scissorRect = from.scissorRect;
  to.softness = from.softness;
  to.maskLevel = from.maskLevel;
  to.spriteMask = from.spriteMask;
  to.alphaCutoff = from.alphaCutoff;
  to.items = from.items;
  to.bounds = from.bounds;
}

// Everything of a command that decides how its triangles look, apart from the triangles.
bool SameState(const DrawCommand& a, const DrawCommand& b) {
  return a.kind == b.kind && a.scissor == b.scissor && (!a.scissor || a.scissorRect == b.scissorRect) &&
         a.softness == b.softness && a.maskLevel == b.maskLevel && a.spriteMask == b.spriteMask &&
         a.alphaCutoff == b.alphaCutoff && a.look == b.look;
}

bool SameHeader(const DrawPass& a, const DrawPass& b) {
  return a.camera == b.camera && a.targetWidth == b.targetWidth && a.targetHeight == b.targetHeight &&
         a.viewport == b.viewport && a.clearColor == b.clearColor && a.clearDepth == b.clearDepth &&
         a.background == b.background && a.viewProjection == b.viewProjection;
}

// One side of the comparison: a pass's commands over its vertex array.
struct Side {
  const DrawPass& pass;
  const std::vector<RenderVertex>& vertices;
};

class PassComparison {
 public:
  PassComparison(const Side& before, const Side& now, const std::vector<FrameChanges::Texture>& oldTextures,
                 const std::vector<FrameChanges::Texture>& newTextures, const std::vector<const Asset*>& drawnTargets,
                 ChangedArea& area)
      : before_(before),
        now_(now),
        oldTextures_(oldTextures),
        newTextures_(newTextures),
        drawnTargets_(drawnTargets),
        area_(area) {}

  void Run() {
    const auto& a = before_.pass.commands;
    const auto& b = now_.pass.commands;
    // Commands that keep their state pair up from the front and from the back; what lies between
    // (commands added, removed or changed) differs as a whole.
    size_t front = 0;
    while (front < a.size() && front < b.size() && Matches(front, front)) ++front;
    size_t back = 0;
    while (back < a.size() - front && back < b.size() - front && Matches(a.size() - 1 - back, b.size() - 1 - back))
      ++back;
    for (size_t i = 0; i < front; ++i) CompareBatch(i, i);
    for (size_t i = 0; i < back; ++i) CompareBatch(a.size() - 1 - i, b.size() - 1 - i);
    for (size_t i = front; i < a.size() - back; ++i) AddCommand(before_, a[i], 0, a[i].vertexCount);
    for (size_t i = front; i < b.size() - back; ++i) AddCommand(now_, b[i], 0, b[i].vertexCount);
  }

 private:
  bool Matches(size_t i, size_t j) const {
    return SameState(before_.pass.commands[i], now_.pass.commands[j]) && oldTextures_[i].id == newTextures_[j].id;
  }

  bool TextureChanged(size_t i, size_t j) const {
    const FrameChanges::Texture& o = oldTextures_[i];
    const FrameChanges::Texture& n = newTextures_[j];
    if (o.alive.expired() != n.alive.expired() || o.revision != n.revision) return true;
    // A render texture that no pass of this list draws is filled elsewhere: its pixels may differ.
    return n.live && std::find(drawnTargets_.begin(), drawnTargets_.end(), n.id) == drawnTargets_.end();
  }

  void CompareBatch(size_t i, size_t j) {
    const DrawCommand& o = before_.pass.commands[i];
    const DrawCommand& n = now_.pass.commands[j];
    if (TextureChanged(i, j)) {
      AddCommand(before_, o, 0, o.vertexCount);
      AddCommand(now_, n, 0, n.vertexCount);
      return;
    }
    auto same = [&](uint32_t ot, uint32_t nt) {
      for (uint32_t k = 0; k < 3; ++k)
        if (!SameVertex(before_.vertices[o.firstVertex + ot * 3 + k], now_.vertices[n.firstVertex + nt * 3 + k]))
          return false;
      return true;
    };
    const uint32_t oldCount = o.vertexCount / 3, newCount = n.vertexCount / 3;
    // Most batches are unchanged: the same bytes draw the same pixels, checked in one go.
    static_assert(sizeof(RenderVertex) == sizeof(Vec3) + sizeof(ui::Color32) + sizeof(Vec2), "no padding");
    if (oldCount == newCount &&
        std::memcmp(&before_.vertices[o.firstVertex], &now_.vertices[n.firstVertex],
                    sizeof(RenderVertex) * o.vertexCount) == 0)
      return;
    if (oldCount == newCount) {
      for (uint32_t t = 0; t < newCount; ++t)
        if (!same(t, t)) {
          AddCommand(before_, o, t * 3, 3);
          AddCommand(now_, n, t * 3, 3);
        }
      return;
    }
    uint32_t front = 0, back = 0;
    while (front < oldCount && front < newCount && same(front, front)) ++front;
    while (back < oldCount - front && back < newCount - front && same(oldCount - 1 - back, newCount - 1 - back))
      ++back;
    AddCommand(before_, o, front * 3, (oldCount - back - front) * 3);
    AddCommand(now_, n, front * 3, (newCount - back - front) * 3);
  }

  // Adds the screen boxes of `count` vertices of a command from `first` on, a triangle at a time.
  void AddCommand(const Side& side, const DrawCommand& c, uint32_t first, uint32_t count) {
    if (area_.whole()) return;
    if (c.kind == CommandKind::SpriteMaskClear && count == 0) {
      // Forgetting the sprite-mask area changes what every later sprite is clipped by.
      area_.AddWhole();
      return;
    }
    for (uint32_t t = 0; t + 3 <= count; t += 3) {
      Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
      for (uint32_t k = 0; k < 3; ++k) {
        const auto px = TargetPixel(side.pass, side.vertices[c.firstVertex + first + t + k].position);
        if (!px) {
          area_.AddWhole();
          return;
        }
        lo = glm::min(lo, *px);
        hi = glm::max(hi, *px);
      }
      area_.Add(lo, hi);
    }
  }

  const Side& before_;
  const Side& now_;
  const std::vector<FrameChanges::Texture>& oldTextures_;
  const std::vector<FrameChanges::Texture>& newTextures_;
  const std::vector<const Asset*>& drawnTargets_;
  ChangedArea& area_;
};

}  // namespace

void ChangedArea::Add(Vec2 lo, Vec2 hi) {
  if (whole_) return;
  const float x0 = std::max(0.0f, std::floor(lo.x) - 1), y0 = std::max(0.0f, std::floor(lo.y) - 1);
  const float x1 = std::min(static_cast<float>(width_), std::ceil(hi.x) + 1);
  const float y1 = std::min(static_cast<float>(height_), std::ceil(hi.y) + 1);
  if (x1 <= x0 || y1 <= y0) return;
  const Rect r(x0, y0, x1 - x0, y1 - y0);
  for (Rect& held : rects_)
    if (Near(held, r)) {
      held = Union(held, r);
      return;
    }
  rects_.push_back(r);
  if (rects_.size() > most_) MergeNearest();
}

void ChangedArea::MergeNearest() {
  size_t bestA = 0, bestB = 1;
  float bestGrowth = std::numeric_limits<float>::max();
  for (size_t a = 0; a < rects_.size(); ++a)
    for (size_t b = a + 1; b < rects_.size(); ++b) {
      const float growth = Area(Union(rects_[a], rects_[b])) - Area(rects_[a]) - Area(rects_[b]);
      if (growth < bestGrowth) {
        bestGrowth = growth;
        bestA = a;
        bestB = b;
      }
    }
  rects_[bestA] = Union(rects_[bestA], rects_[bestB]);
  rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
}

float ChangedArea::area() const {
  float sum = 0;
  for (const Rect& r : rects_) sum += Area(r);
  return sum;
}

ScreenChange FrameChanges::Compare(const DrawList& list) {
  // This frame's textures, by identity, per pass and command.
  std::vector<std::vector<Texture>> textures(list.passes.size());
  std::vector<const Asset*> drawnTargets;
  for (size_t p = 0; p < list.passes.size(); ++p) {
    const DrawPass& pass = list.passes[p];
    if (pass.target) drawnTargets.push_back(pass.target.get());
    for (const DrawCommand& c : pass.commands) textures[p].push_back(IdentityOf(c.texture));
  }

  ChangedArea area(list.screenWidth, list.screenHeight, kMostRects);
  const bool comparable = known_ && screenWidth_ == list.screenWidth && screenHeight_ == list.screenHeight &&
                          passes_.size() == list.passes.size();
  if (!comparable) area.AddWhole();
  for (size_t p = 0; p < list.passes.size() && !area.whole(); ++p) {
    const Pass& before = passes_[p];
    const DrawPass& now = list.passes[p];
    if (!SameHeader(before.drawn, now) || before.target != now.target.get()) {
      area.AddWhole();
      break;
    }
    const Side old{before.drawn, vertices_}, current{now, list.vertices};
    if (now.target) {
      // A render texture's picture reaches the screen through whatever samples it: any change to it
      // redraws the screen whole.
      ChangedArea inTarget(now.targetWidth, now.targetHeight, kMostRects);
      PassComparison(old, current, before.textures, textures[p], drawnTargets, inTarget).Run();
      if (inTarget.whole() || !inTarget.rects().empty()) area.AddWhole();
      continue;
    }
    PassComparison(old, current, before.textures, textures[p], drawnTargets, area).Run();
  }

  // Remember this list without holding its textures or materials.
  known_ = true;
  screenWidth_ = list.screenWidth;
  screenHeight_ = list.screenHeight;
  vertices_ = list.vertices;
  passes_.resize(list.passes.size());
  for (size_t p = 0; p < list.passes.size(); ++p) {
    const DrawPass& now = list.passes[p];
    Pass& kept = passes_[p];
    kept.drawn.camera = now.camera;
    kept.drawn.targetWidth = now.targetWidth;
    kept.drawn.targetHeight = now.targetHeight;
    kept.drawn.viewport = now.viewport;
    kept.drawn.clearColor = now.clearColor;
    kept.drawn.clearDepth = now.clearDepth;
    kept.drawn.background = now.background;
    kept.drawn.viewProjection = now.viewProjection;
    // Copied without the texture and material pointers (copying and then dropping them was two atomic
    // count changes each, for every command of every frame).
    kept.drawn.commands.resize(now.commands.size());
    for (size_t i = 0; i < now.commands.size(); ++i) CopyWithoutAssets(now.commands[i], kept.drawn.commands[i]);
    kept.target = now.target.get();
    kept.textures = std::move(textures[p]);
  }

  ScreenChange change;
  const float screenArea = static_cast<float>(list.screenWidth) * static_cast<float>(list.screenHeight);
  if (area.whole() || area.area() > kWholeScreenShare * screenArea) return change;
  change.kind = area.rects().empty() ? ScreenChange::Kind::None : ScreenChange::Kind::Some;
  change.rects = area.rects();
  return change;
}

}  // namespace engine::render
