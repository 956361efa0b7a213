#pragma once
// Replays draw lists with OpenGL ES 3.0. The screen is drawn into an off-screen framebuffer of the
// logical screen size, which a window then shows letterboxed (so a screenshot shows what the window
// shows); cameras with a target texture draw into that texture's framebuffer.
//   - Textures are uploaded on first use and again when their revision changes; the GL copy is
//     released once the last holder of the texture lets it go. Render textures are sampled directly.
//   - Shaders: a small table for the material names content uses ("UI/Default", "Sprites/Default",
//     "UI/Unlit" and unknown names fall back to the default, logged once). Every shader multiplies the
//     alpha by the material's "_Fade" parameter (1 when unset); keyword "GRAY_ON" draws in grey and
//     "GLOW_ON" brightens. Each batch runs a program compiled with only what it uses (texture times
//     colour for most), linked on first use.
//   - The screen framebuffer is kept between frames: DrawChanges redraws only the changed rectangles.
//   - RectMask2D clips with the scissor; Mask and SpriteMask clip through the stencil buffer (UI mask
//     levels in the low seven bits, the sprite-mask area in the top bit).
#include <functional>
#include <memory>
#include <optional>

#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlContext.h"

namespace engine::render {

class GlRenderer final : public RenderBackend {
 public:
  // Takes the context and makes it current; null when GL ES 3 cannot be set up (logged).
  static std::unique_ptr<GlRenderer> Create(std::unique_ptr<GlContext> context);
  // A headless renderer on EGL; null (logged) when there is none.
  static std::unique_ptr<GlRenderer> CreateHeadless();
  ~GlRenderer() override;

  void Draw(const DrawList& list) override;
  void DrawChanges(const DrawList& list, const ScreenChange& change) override;
  void Present() override;
  // With a window that can show parts of itself (GLX on Mesa), only the changed rectangles are copied
  // into the window; the window's buffer is then kept whole between frames and never swapped.
  void PresentChanges(const ScreenChange& change) override;
  std::optional<ui::Texture2D> ReadScreen() override;
  std::optional<ui::Texture2D> ReadTarget(const RenderTexture& target) override;

  GlContext& context() { return *context_; }
  // GL textures alive now (uploaded and not yet released).
  size_t textureCount() const;
  int uploads() const;
  int drawCalls() const;
  // Clears of a framebuffer's colour; a clear that an opaque picture covers at once is left out.
  int colorClears() const;
  // Frames shown by copying only their changed rectangles into the window.
  int regionPresents() const;

  // Draws over the shown frame in window pixels (developer windows), after the letterboxed screen and
  // before the swap: the default framebuffer is bound, sized drawableWidth x drawableHeight.
  std::function<void(int drawableWidth, int drawableHeight)> overlay;
  // Whether the overlay draws anything now; while it does (and once after), frames are shown whole.
  std::function<bool()> overlayVisible;

  // Draws the screen at the size the window shows it (letterboxed), so that a smaller window costs
  // less; off (and headless, where there is no window) at the list's screen size, as screenshots want.
  bool fitToWindow = false;

  // Colour of the bars around a letterboxed screen.
  ui::Color32 letterboxColor{0, 0, 0, 255};

 private:
  struct Impl;
  explicit GlRenderer(std::unique_ptr<GlContext> context);
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
