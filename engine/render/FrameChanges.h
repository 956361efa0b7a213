#pragma once
// What differs on the screen between the draw list drawn last and this frame's, so that a still screen
// draws nothing and a nearly still one draws only the rectangles that changed. Two lists differ where a
// triangle moved, changed colour or texture coordinates, where a texture's pixels changed, or where a
// batch's state (texture, material look, clip, masks) differs; a change to a camera, a pass or a render
// texture's pass redraws the whole screen.
//
// The remembered frame keeps its textures only by identity (and their revision), never alive.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::render {

struct ScreenChange {
  enum class Kind : uint8_t {
    None,  // nothing to draw: the screen already shows the list
    Some,  // only `rects` differ
    All,   // draw everything
  };
  Kind kind = Kind::All;
  // Whole screen pixels of the list's screen size, from the bottom-left, disjoint enough to draw one by one.
  std::vector<Rect> rects;

  static ScreenChange Everything() { return {}; }
};

class FrameChanges {
 public:
  // Changes past this share of the screen draw it whole: one pass is cheaper than many clipped ones.
  static constexpr float kWholeScreenShare = 0.5f;
  // Rectangles kept at most; more are merged with their nearest.
  static constexpr size_t kMostRects = 8;

  // What differs between `list` and the list given last, which `list` then replaces.
  ScreenChange Compare(const DrawList& list);
  // The next Compare answers All (the screen was drawn by something else, or was lost).
  void Forget() { known_ = false; }

  struct Texture {
    const Asset* id = nullptr;
    std::weak_ptr<Asset> alive;
    uint64_t revision = 0;
    bool live = false;  // a render texture drawn by cameras: its pixels are not known here
  };
  struct Pass {
    DrawPass drawn;  // without its target, and its commands without texture and material
    const Asset* target = nullptr;
    std::vector<Texture> textures;  // of each command
  };

 private:
  bool known_ = false;
  int screenWidth_ = 0, screenHeight_ = 0;
  std::vector<RenderVertex> vertices_;
  std::vector<Pass> passes_;
};

// Collects changed areas as a few rectangles: an area near one already held joins it; past `most`
// rectangles the two whose union grows least are merged.
class ChangedArea {
 public:
  ChangedArea(int screenWidth, int screenHeight, size_t most)
      : width_(screenWidth), height_(screenHeight), most_(most) {}
  // `lo`..`hi` in screen pixels; grown to whole pixels with a pixel's margin and cut to the screen.
  void Add(Vec2 lo, Vec2 hi);
  void AddWhole() { whole_ = true; }
  bool whole() const { return whole_; }
  float area() const;
  const std::vector<Rect>& rects() const { return rects_; }

 private:
  void MergeNearest();
  int width_, height_;
  size_t most_;
  bool whole_ = false;
  std::vector<Rect> rects_;
};

}  // namespace engine::render
