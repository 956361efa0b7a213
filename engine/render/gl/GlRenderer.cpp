/*
 * Replays draw lists with OpenGL ES 3. DrawChanges uploads a list's vertices, draws the passes
 * that go to render textures, then the screen passes into a framebuffer of its own; PresentChanges
 * copies that framebuffer to the window. Masks live in the stencil buffer, and a batch picks its
 * shader variant by the features it needs. GL copies are keyed by asset address and dropped once
 * the asset has expired. Partial drawing and presenting build on what the previous frame left, so
 * the kept flags decide when everything must be done whole.
 */
#include "engine/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/camera/RenderTexture.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/core/Log.h"
#include "engine/ui/Material.h"

namespace engine::render {

namespace {

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_viewProjection;
out vec4 v_color;
out vec2 v_uv;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// The common draw is texture times colour; everything else is compiled in only for the batches that
// ask for it, so that the software rasteriser runs the shortest program per pixel.
constexpr const char* kFragmentShader = R"(
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform float u_fade;
uniform float u_cutoff;
uniform highp vec4 u_softRect;  // x0, y0, x1, y1 in target pixels
uniform highp vec2 u_softness;
out vec4 o_color;
void main() {
  vec4 c = texture(u_texture, v_uv) * v_color;
#ifdef CUTOFF
  if (c.a < u_cutoff) discard;
#endif
#ifdef GRAY
  c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
#endif
#ifdef GLOW
  c.rgb = min(vec3(1.0), c.rgb * 1.35 + 0.1);
#endif
#ifdef FADE
  c.a *= u_fade;
#endif
#ifdef SOFT
  highp vec2 p = gl_FragCoord.xy;
  highp vec2 d = min(p - u_softRect.xy, u_softRect.zw - p);
  highp vec2 f = vec2(u_softness.x > 0.0 ? clamp(d.x / u_softness.x, 0.0, 1.0) : 1.0,
                      u_softness.y > 0.0 ? clamp(d.y / u_softness.y, 0.0, 1.0) : 1.0);
  c.a *= f.x * f.y;
#endif
  o_color = c;
}
)";

// What a batch needs beyond texture times colour; each combination is its own program.
enum Feature : uint8_t {
  kCutoff = 1u << 0,
  kGray = 1u << 1,
  kGlow = 1u << 2,
  kFade = 1u << 3,
  kSoft = 1u << 4,
  // One past the highest mask: five bits give 32 combinations, so a feature mask of 0 to 31
  // indexes the program table directly. A new feature has to take this bit and move this value up.
  kFeatureCombinations = 1u << 5,
};

// GLSL wants `#version` first, so the defines go between that line and the shared body. The
// version must stay the same as the vertex shader's, or the two do not link.
std::string FragmentSource(uint8_t features) {
  std::string source = "#version 300 es\n";
  if (features & kCutoff) source += "#define CUTOFF\n";
  if (features & kGray) source += "#define GRAY\n";
  if (features & kGlow) source += "#define GLOW\n";
  if (features & kFade) source += "#define FADE\n";
  if (features & kSoft) source += "#define SOFT\n";
  return source + kFragmentShader;
}

// Shader names content uses; all draw with the one program, their parameters differ.
const std::set<std::string>& KnownShaders() {
  static const std::set<std::string> names{"UI/Default", "Sprites/Default", "UI/Unlit", "Unlit/Transparent",
                                           "Sprites/Mask"};
  return names;
}

// A colour texture that can be sampled later, with a depth and stencil buffer beside it. There is
// no destructor: the owner must call Release while the context is current.
struct Framebuffer {
  GLuint fbo = 0, color = 0, depthStencil = 0;
  int width = 0, height = 0;
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
    fbo = color = depthStencil = 0;
    width = height = 0;
  }
  // Keeps the framebuffer when the size is the same, otherwise makes it anew with undefined
  // contents, so the caller must redraw all of it. Sizes are raised to at least 1, since GL treats
  // an attachment without area as incomplete. Making one leaves it bound as the current
  // framebuffer.
  bool Ensure(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (fbo && w == width && h == height) return true;
    Release();
    width = w;
    height = h;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter reads mipmaps; with none uploaded the texture would count as
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) Log::Error("renderer: framebuffer " + std::to_string(w) + " x " + std::to_string(h) + " is incomplete");
    return ok;
  }
};

// Nothing is returned before the first draw has made the framebuffer. Four bytes are read per
// pixel, so 2 x 3 pixels take 24 bytes. The framebuffer stays bound afterwards.
std::optional<ui::Texture2D> ReadFramebuffer(const Framebuffer& fb) {
  if (!fb.fbo) return std::nullopt;
  glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
  std::vector<uint8_t> pixels(static_cast<size_t>(fb.width) * fb.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, fb.width, fb.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  ui::Texture2D out;
  // GL rows run from the bottom, like Texture2D's.
  if (!out.SetPixelData(fb.width, fb.height, std::move(pixels))) return std::nullopt;
  return out;
}

// A box of whole target pixels, [x0, x1) x [y0, y1).
struct PixelBox {
  GLint x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  // Boxes that do not meet give an inverted box, which `empty` catches: [0, 10) cut with [20, 30)
  // becomes x0 = 20, x1 = 10.
  PixelBox Cut(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  // Inverted boxes are clamped to zero size, because glScissor refuses a negative width or height
  // and would keep the previous scissor.
  void Scissor() const { glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)); }
};

// A rect of list pixels on a target drawn at `scale` times the list's size, rounded to whole pixels.
PixelBox ToPixels(float x0, float y0, float x1, float y1, Vec2 scale) {
  // Edges are rounded, not sizes, so two rects sharing an edge still meet without gap or overlap:
  // an edge at 100.5 with scale 1.5 lands on 151 for both.
  return {static_cast<GLint>(std::lround(x0 * scale.x)), static_cast<GLint>(std::lround(y0 * scale.y)),
          static_cast<GLint>(std::lround(x1 * scale.x)), static_cast<GLint>(std::lround(y1 * scale.y))};
}

struct Letterbox {
  int x = 0, y = 0, width = 0, height = 0;
};

// The largest rectangle of the screen's shape that fits the window, centred.
Letterbox FitInto(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
  // The smaller ratio wins, so that both sides fit. A 1280 x 720 screen in a 1920 x 1200 window
  // has ratios 1.5 and 1.67; it becomes 1920 x 1080 at y = 60, leaving a bar of 60 pixels below
  // and above.
  const float scale = std::min(static_cast<float>(windowWidth) / std::max(1, screenWidth),
                               static_cast<float>(windowHeight) / std::max(1, screenHeight));
  Letterbox box;
  box.width = std::max(1, static_cast<int>(std::lround(screenWidth * scale)));
  box.height = std::max(1, static_cast<int>(std::lround(screenHeight * scale)));
  box.x = (windowWidth - box.width) / 2;
  box.y = (windowHeight - box.height) / 2;
  return box;
}

// A uniform that a variant does not use has location -1, and GL ignores values set there.
struct Program {
  GLuint id = 0;
  GLint viewProjection = -1, fade = -1, cutoff = -1, softRect = -1, softness = -1;
};

}  // namespace

// The GL objects and the state carried from frame to frame. The destructor makes GL calls, so the
// context must be current when it runs.
struct GlRenderer::Impl {
  Program programs[kFeatureCombinations];
  GLuint vao = 0, vbo = 0, white = 0;
  Framebuffer screen;
  // Whether the screen framebuffer holds the last list drawn into it (it was not made anew since).
  bool screenKept = false;
  Vec2 screenScale{1.0f};  // screen framebuffer pixels per list pixel, as last drawn
  // Whether the window's buffer holds the whole last shown picture (shown by regions, never swapped).
  bool windowKept = false;
  // Whether the last presented frame had the overlay on it. The first frame without it must be
  // shown whole to wipe it off.
  bool overlayShown = false;
  int windowWidth = 0, windowHeight = 0;
  // Counts only presents made by rectangles; a whole picture copied through ShowRegion is not
  // counted.
  int regionPresents = 0;
  bool drawnWhole = true;  // the last drawn screen was drawn whole: it is shown whole
  // The program and matrix set last, so that batches in a row do not set them again. The matrix is
  // compared by address, which holds only while one list is being drawn; a later list may put
  // other values at the same address.
  const Program* current = nullptr;
  const Mat4* currentViewProjection = nullptr;

  // Running totals, not reset between frames.
  int uploads = 0, drawCalls = 0, colorClears = 0;

  struct UploadedTexture {
    std::weak_ptr<Asset> owner;
    GLuint id = 0;
    uint64_t revision = 0;
    bool opaque = false;  // every texel's alpha is 255
  };
  std::unordered_map<const Asset*, UploadedTexture> textures;
  struct Target {
    std::weak_ptr<Asset> owner;
    Framebuffer fb;
  };
  std::unordered_map<const RenderTexture*, Target> targets;
  std::set<std::string> unknownShaders;

  ~Impl() {
    for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : targets) t.fb.Release();
    screen.Release();
    if (white) glDeleteTextures(1, &white);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    for (Program& p : programs)
      if (p.id) glDeleteProgram(p.id);
  }

  bool Link(uint8_t features) {
    Program& p = programs[features];
    p.id = LinkProgram(kVertexShader, FragmentSource(features).c_str(), "renderer");
    if (!p.id) return false;
    p.viewProjection = glGetUniformLocation(p.id, "u_viewProjection");
    p.fade = glGetUniformLocation(p.id, "u_fade");
    p.cutoff = glGetUniformLocation(p.id, "u_cutoff");
    p.softRect = glGetUniformLocation(p.id, "u_softRect");
    p.softness = glGetUniformLocation(p.id, "u_softness");
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "u_texture"), 0);
    // Linking bound this program behind the cache's back, so the cache is emptied and the next Use
    // binds again.
    current = nullptr;
    return true;
  }

  // The program for a batch's features, linked on first use; the plain one when a variant fails.
  const Program& Use(uint8_t features, const Mat4& viewProjection) {
    // Falling back to 0 needs the plain program to exist, which Init makes sure of.
    if (!programs[features].id && !Link(features)) features = 0;
    const Program& p = programs[features];
    if (current != &p) {
      glUseProgram(p.id);
      current = &p;
      // Uniforms belong to their program, so after a switch the matrix has to be sent again even
      // when it is the same one.
      currentViewProjection = nullptr;
    }
    if (currentViewProjection != &viewProjection) {
      glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
      currentViewProjection = &viewProjection;
    }
    return p;
  }

  // Fails only when the plain program cannot be linked; variants are linked when a batch first
  // asks for them.
  bool Init() {
    if (!Link(0)) return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    // Must be bound before the attribute pointers are set, since each of those records the buffer
    // bound at that moment. Later frames refill this same buffer and need not set the layout
    // again.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(RenderVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, position)));
    glEnableVertexAttribArray(1);
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, uv)));
    // Stands in wherever a batch has no usable texture: texture times colour then gives the plain
    // colour.
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
  }

  // Drops GL copies whose texture is gone.
  void ReleaseOrphans() {
    // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.owner.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = targets.begin(); it != targets.end();) {
      if (it->second.owner.expired()) {
        it->second.fb.Release();
        it = targets.erase(it);
      } else {
        ++it;
      }
    }
  }

  Framebuffer* TargetFor(const std::shared_ptr<RenderTexture>& rt) {
    // Finds or creates the entry. The size is checked on each use, so a render texture that was
    // resized gets a new framebuffer.
    Target& t = targets[rt.get()];
    t.owner = rt;
    if (!t.fb.Ensure(rt->width, rt->height)) return nullptr;
    return &t.fb;
  }

  GLuint TextureFor(const std::shared_ptr<Asset>& asset, bool* opaque = nullptr) {
    // Starts as true only for a missing asset, which draws as opaque white. Other cases say false
    // until the pixels prove otherwise, which at worst costs one needless clear.
    if (opaque) *opaque = !asset;
    if (!asset) return white;
    if (auto rt = std::dynamic_pointer_cast<RenderTexture>(asset)) {
      // A picture streamed into the render texture is drawn in place of its framebuffer, and is
      // uploaded and cached like an ordinary texture.
      if (auto picture = ui::Texture2D::StreamedInto(*rt)) return TextureFor(picture, opaque);
      Framebuffer* fb = TargetFor(rt);
      return fb ? fb->color : white;
    }
    auto tex = std::dynamic_pointer_cast<ui::Texture2D>(asset);
    if (!tex || tex->empty()) return white;
    UploadedTexture& u = textures[asset.get()];
    // The copy is current only if its owner still lives and the revision matches. The owner
    // matters because a new asset can be allocated at the address of one that is gone.
    if (u.id && !u.owner.expired() && u.revision == tex->revision()) {
      if (opaque) *opaque = u.opaque;
      return u.id;
    }
    // A new texture, or an address taken over from a dead asset: start with a fresh GL object.
    // When only the revision changed, the object and its filters are kept and just the pixels are
    // replaced.
    if (!u.id || u.owner.expired()) {
      if (u.id) glDeleteTextures(1, &u.id);
      glGenTextures(1, &u.id);
      glBindTexture(GL_TEXTURE_2D, u.id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    u.owner = asset;
    u.revision = tex->revision();
    glBindTexture(GL_TEXTURE_2D, u.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->pixels().data());
    ++uploads;
    const std::vector<uint8_t>& px = tex->pixels();
    u.opaque = true;
    // Looks at every fourth byte, the alpha, and stops at the first one below 255. This runs only
    // on upload; later frames use the stored answer.
    for (size_t i = 3; i < px.size() && u.opaque; i += 4) u.opaque = px[i] == 255;
    if (opaque) *opaque = u.opaque;
    return u.id;
  }

  void WarnUnknownShader(const ui::Material* m) {
    // The insert succeeds only the first time, so each unknown name is logged once rather than
    // every frame.
    if (m && !KnownShaders().count(m->shader) && unknownShaders.insert(m->shader).second)
      Log::Warning("renderer: shader '" + m->shader + "' is not in the shader table; drawing it as UI/Default");
  }

  // The screen framebuffer for a list: the list's size, or the window's letterboxed size when
  // `fitted` names one.
  bool EnsureScreen(int width, int height) {
    // The sizes are clamped as Ensure clamps them, otherwise a zero size would look like a change
    // every time.
    if (screen.fbo && screen.width == std::max(1, width) && screen.height == std::max(1, height)) return true;
    // A new framebuffer holds no picture, so the next draw must be whole even if only a few
    // rectangles changed.
    screenKept = false;
    return screen.Ensure(width, height);
  }

  // Whether the pass's first draw is an opaque picture over its whole viewport, drawn as it is: then
  // clearing the viewport's colour first changes no pixel.
  bool CoveredAtOnce(const DrawPass& pass, const std::vector<RenderVertex>& vertices) {
    // Answers false whenever in doubt, which only costs a clear. The test works in list pixels,
    // before any scaling to the target.
    if (pass.commands.empty()) return false;
    const DrawCommand& c = pass.commands.front();
    if (c.kind != CommandKind::Draw || c.vertexCount < 6 || c.maskLevel != 0 || c.spriteMask != SpriteMaskTest::None ||
        c.look.fade < 1.0f || (c.scissor && !(c.scissorRect.xMin() <= pass.viewport.xMin() &&
                                               c.scissorRect.yMin() <= pass.viewport.yMin() &&
                                               c.scissorRect.xMax() >= pass.viewport.xMax() &&
                                               c.scissorRect.yMax() >= pass.viewport.yMax())))
      return false;
    // Two triangles that together are one screen-aligned rectangle containing the viewport.
    Vec2 corner[6];
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 6; ++i) {
      const RenderVertex& v = vertices[c.firstVertex + static_cast<uint32_t>(i)];
      const auto px = TargetPixel(pass, v.position);
      // One translucent vertex is enough to let the background show through.
      if (!px || v.color.a != 255) return false;
      corner[i] = *px;
      lo = glm::min(lo, *px);
      hi = glm::max(hi, *px);
    }
    constexpr float kSnap = 1e-3f;
    float area = 0;
    for (int t = 0; t < 2; ++t) {
      const Vec2 a = corner[t * 3], b = corner[t * 3 + 1], d = corner[t * 3 + 2];
      area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    // Each corner must sit on a corner of the bounding box, within a thousandth of a pixel. For a
    // box of 0..800 by 0..600, (800, 0) passes and (400, 0) does not, so rotated shapes are turned
    // down.
    for (const Vec2& p : corner)
      if ((std::abs(p.x - lo.x) > kSnap && std::abs(p.x - hi.x) > kSnap) ||
          (std::abs(p.y - lo.y) > kSnap && std::abs(p.y - hi.y) > kSnap))
        return false;
    const float box = (hi.x - lo.x) * (hi.y - lo.y);
    if (std::abs(area - box) > box * 1e-4f) return false;
    if (lo.x > pass.viewport.xMin() || lo.y > pass.viewport.yMin() || hi.x < pass.viewport.xMax() ||
        hi.y < pass.viewport.yMax())
      return false;
    bool opaque = false;
    // Asked last, because it may have to upload the texture; the draw that follows then finds it
    // ready.
    TextureFor(c.texture, &opaque);
    return opaque;
  }

  // Replays one pass inside `limit` (target pixels); `scale` maps the list's pixels to the target's.
  void DrawPass(const DrawPass& pass, const std::vector<RenderVertex>& vertices, const PixelBox& limit, Vec2 scale) {
    const Rect vp = pass.viewport;
    const PixelBox viewport = ToPixels(vp.xMin(), vp.yMin(), vp.xMax(), vp.yMax(), scale);
    const PixelBox area = viewport.Cut(limit);
    if (area.empty()) return;
    // The viewport stays whole even when only a part is redrawn, as it decides where vertices
    // land; cutting it would squeeze the picture. The scissor alone limits which pixels are
    // written.
    glViewport(viewport.x0, viewport.y0, viewport.x1 - viewport.x0, viewport.y1 - viewport.y0);
    glEnable(GL_SCISSOR_TEST);
    area.Scissor();
    // glClear obeys the colour and stencil write masks as well as the scissor. Masks left over
    // from an earlier command would keep parts of the old contents.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    GLbitfield clear = GL_STENCIL_BUFFER_BIT;
    if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    if (pass.clearColor && !CoveredAtOnce(pass, vertices)) {
      glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
      clear |= GL_COLOR_BUFFER_BIT;
      ++colorClears;
    }
    glClearStencil(0);
    glClear(clear);
    // The stencil test only runs where a mask is in force: elsewhere it passes everywhere, and testing
    // costs the software rasteriser a stencil read for every pixel.
    bool stencilTest = false;
    glDisable(GL_STENCIL_TEST);
    // Keeps track of the state so that GL is called only when the test really switches.
    const auto stencil = [&stencilTest](bool on) {
      if (on == stencilTest) return;
      stencilTest = on;
      if (on)
        glEnable(GL_STENCIL_TEST);
      else
        glDisable(GL_STENCIL_TEST);
    };

    for (const DrawCommand& c : pass.commands) {
      if (c.kind == CommandKind::SpriteMaskClear) {
        // The previous command may have left a narrower scissor. Only the top stencil bit is
        // cleared; the nesting level in the lower seven stays.
        area.Scissor();
        glStencilMask(0x80);
        glClear(GL_STENCIL_BUFFER_BIT);
        continue;
      }
      if (c.vertexCount == 0) continue;
      // Outside the drawn part its pixels (and stencil) do not matter.
      const PixelBox reach{static_cast<GLint>(std::floor(c.bounds.xMin() * scale.x)) - 1,
                           static_cast<GLint>(std::floor(c.bounds.yMin() * scale.y)) - 1,
                           static_cast<GLint>(std::ceil(c.bounds.xMax() * scale.x)) + 1,
                           static_cast<GLint>(std::ceil(c.bounds.yMax() * scale.y)) + 1};
      // The box is a pixel larger on each side to allow for rounding: bounds of 10.2 to 20.5 at
      // scale 1 reach from 9 to 22. A mask command may be skipped too, since no pixel it would
      // mark is drawn in this area.
      if (reach.Cut(area).empty()) continue;
      PixelBox box = area;
      if (c.scissor) {
        const Rect s = c.scissorRect;
        const float x0 = std::max(s.xMin(), vp.xMin()), y0 = std::max(s.yMin(), vp.yMin());
        const float x1 = std::min(s.xMax(), vp.xMax()), y1 = std::min(s.yMax(), vp.yMax());
        // Checked before rounding, so a clip that misses the viewport draws nothing.
        if (x1 <= x0 || y1 <= y0) continue;
        box = ToPixels(x0, y0, x1, y1, scale).Cut(limit);
        if (box.empty()) continue;
      }
      box.Scissor();
      uint8_t features = 0;
      float cutoff = 0.0f;
      switch (c.kind) {
        case CommandKind::Draw: {
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          glStencilMask(0x00);
          // The lower seven stencil bits hold the mask nesting level and the top bit the sprite
          // mask. At level 3, Inside compares all bits with 0x83 and Outside with 0x03; without a
          // sprite mask only the lower seven are compared, so the top bit has no say.
          GLint ref = c.maskLevel & 0x7F;
          GLuint mask = 0x7F;
          if (c.spriteMask == SpriteMaskTest::Inside) {
            ref |= 0x80;
            mask = 0xFF;
          } else if (c.spriteMask == SpriteMaskTest::Outside) {
            mask = 0xFF;
          }
          stencil(c.maskLevel != 0 || c.spriteMask != SpriteMaskTest::None);
          glStencilFunc(GL_EQUAL, ref, mask);
          glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
          if (c.look.gray) features |= kGray;
          if (c.look.glow) features |= kGlow;
          if (c.look.fade < 1.0f) features |= kFade;
          // Soft edges fade inward from the clip rect, so they need one. With a softness of 20, a
          // pixel 5 inside the left edge keeps a quarter of its alpha, times the vertical factor.
          if (c.scissor && (c.softness.x > 0.0f || c.softness.y > 0.0f)) features |= kSoft;
          break;
        }
        case CommandKind::MaskPush:
        case CommandKind::MaskPop:
          glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
          glStencilMask(0x7F);
          stencil(true);
          // A push raises the level only where it already equals the command's own: at level 0,
          // pixels go from 0 to 1, and a nested push at level 1 makes 2 only inside the first
          // mask. A pop given level 1 takes those pixels back to 0. The write mask leaves the
          // sprite mask bit alone.
          glStencilFunc(GL_EQUAL, c.maskLevel & 0x7F, 0x7F);
          glStencilOp(GL_KEEP, GL_KEEP, c.kind == CommandKind::MaskPush ? GL_INCR : GL_DECR);
          cutoff = 0.01f;  // the mask's shape is where its picture is not transparent
          // Discarded fragments do not touch the stencil, which is what gives the mask the shape
          // of its picture.
          features = kCutoff;
          break;
        case CommandKind::SpriteMaskWrite:
          glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
          glStencilMask(0x80);
          stencil(true);
          // Writes the top bit whatever is there already, so overlapping sprite masks add up to
          // their union.
          glStencilFunc(GL_ALWAYS, 0x80, 0x80);
          glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
          // Kept above zero so that fully transparent texels are left out even with a cutoff of 0,
          // as the shader discards only alpha below the cutoff.
          cutoff = std::max(0.001f, c.alphaCutoff);
          features = kCutoff;
          break;
        case CommandKind::SpriteMaskClear:
          break;
      }
      const Program& p = Use(features, pass.viewProjection);
      // Set for every command that uses them, because a program keeps the values of the last batch
      // drawn with it.
      if (features & kCutoff) glUniform1f(p.cutoff, cutoff);
      if (features & kFade) glUniform1f(p.fade, c.look.fade);
      if (features & kSoft) {
        // The shader compares with gl_FragCoord, which is in target pixels, so list units are
        // scaled first: a softness of 10 at scale 1.5 becomes 15.
        glUniform2f(p.softness, c.softness.x * scale.x, c.softness.y * scale.y);
        glUniform4f(p.softRect, c.scissorRect.xMin() * scale.x, c.scissorRect.yMin() * scale.y,
                    c.scissorRect.xMax() * scale.x, c.scissorRect.yMax() * scale.y);
      }
      WarnUnknownShader(c.material.get());
      glBindTexture(GL_TEXTURE_2D, TextureFor(c.texture));
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), static_cast<GLsizei>(c.vertexCount));
      ++drawCalls;
    }
    // Scissor and colour mask would otherwise carry over into later clears and blits.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
};

// Takes over the context. Null when it cannot be made current or the plain program does not link.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::unique_ptr<GlContext> context) {
  if (!context || !context->MakeCurrent()) {
    Log::Error("renderer: no OpenGL ES context");
    return nullptr;
  }
  std::unique_ptr<GlRenderer> r(new GlRenderer(std::move(context)));
  if (!r->impl_->Init()) return nullptr;
  return r;
}

std::unique_ptr<GlRenderer> GlRenderer::CreateHeadless() {
  std::string error;
  auto context = EglHeadlessContext::Create(&error);
  if (!context) {
    Log::Error("renderer: headless OpenGL ES is not available: " + error);
    return nullptr;
  }
  return Create(std::move(context));
}

GlRenderer::GlRenderer(std::unique_ptr<GlContext> context)
    : context_(std::move(context)), impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
  // The GL objects are freed while their context is current and still exists, so `impl_` is reset
  // here rather than left to member destruction.
  if (context_) context_->MakeCurrent();
  impl_.reset();
}

size_t GlRenderer::textureCount() const { return impl_->textures.size(); }
int GlRenderer::uploads() const { return impl_->uploads; }
int GlRenderer::drawCalls() const { return impl_->drawCalls; }
int GlRenderer::colorClears() const { return impl_->colorClears; }
int GlRenderer::regionPresents() const { return impl_->regionPresents; }

void GlRenderer::Draw(const DrawList& list) { DrawChanges(list, ScreenChange::Everything()); }

// The order matters: GL copies of dead assets go first, then the vertices are uploaded, then
// render textures are drawn, and the screen last.
void GlRenderer::DrawChanges(const DrawList& list, const ScreenChange& change) {
  Impl& m = *impl_;
  context_->MakeCurrent();
  m.ReleaseOrphans();
  // Other code, such as the overlay, may have bound its own program since the last list, and that
  // list's matrices may be gone.
  m.current = nullptr;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  // All passes share this one upload; a command picks its range by its first vertex and count.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(RenderVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  // Order in the list alone decides what is on top, and triangles are drawn whichever way they
  // wind.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha is blended with factor one so that it adds up properly in render textures:
  // half-transparent over empty leaves 0.5, where the colour's factor would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  const bool screenPasses =
      std::any_of(list.passes.begin(), list.passes.end(), [](const DrawPass& p) { return !p.target; });
  // The screen's size on its target: the list's, or the window's letterboxed picture.
  int screenW = list.screenWidth, screenH = list.screenHeight;
  const int dw = context_->drawableWidth(), dh = context_->drawableHeight();
  // Drawing at the size the window will show lets the present copy pixels one to one. A 1280 x 720
  // list in a 1920 x 1200 window is drawn at 1920 x 1080, a scale of 1.5.
  if (fitToWindow && dw > 0 && dh > 0 && screenW > 0 && screenH > 0) {
    const Letterbox box = FitInto(dw, dh, screenW, screenH);
    screenW = box.width;
    screenH = box.height;
  }
  const bool screenReady = screenPasses && list.screenWidth > 0 && m.EnsureScreen(screenW, screenH);
  // Anything but Some is drawn whole, None included, so a caller with nothing to draw must not
  // call at all; RenderSystem::OnRender returns before that. Rectangles are of use only over a
  // picture that was kept.
  const bool whole = change.kind != ScreenChange::Kind::Some || !m.screenKept;
  // Taken from the framebuffer's real size after rounding, separately for each axis, so that the
  // list fills it exactly.
  const Vec2 screenScale(list.screenWidth > 0 ? static_cast<float>(m.screen.width) / list.screenWidth : 1.0f,
                         list.screenHeight > 0 ? static_cast<float>(m.screen.height) / list.screenHeight : 1.0f);
  if (screenReady) {
    // Remembered for PresentChanges, which has to turn the same rectangles into the same pixels.
    m.screenScale = screenScale;
    m.drawnWhole = whole;
  }

  // Drawn before the screen, so that screen passes sampling a render texture see this frame's
  // picture. These targets use list pixels as they are, at scale 1.
  if (whole)
    for (const DrawPass& pass : list.passes) {
      if (!pass.target) continue;
      Framebuffer* fb = m.TargetFor(pass.target);
      if (!fb) continue;
      glBindFramebuffer(GL_FRAMEBUFFER, fb->fbo);
      m.DrawPass(pass, list.vertices, PixelBox{0, 0, fb->width, fb->height}, Vec2(1.0f));
    }
  if (screenReady) {
    std::vector<PixelBox> areas;
    if (whole) {
      areas.push_back({0, 0, m.screen.width, m.screen.height});
    } else {
      // Outward to whole target pixels, so that every pixel a changed triangle touches is inside.
      for (const Rect& r : change.rects)
        areas.push_back(PixelBox{static_cast<GLint>(std::floor(r.xMin() * screenScale.x)),
                                 static_cast<GLint>(std::floor(r.yMin() * screenScale.y)),
                                 static_cast<GLint>(std::ceil(r.xMax() * screenScale.x)),
                                 static_cast<GLint>(std::ceil(r.yMax() * screenScale.y))}
                            .Cut({0, 0, m.screen.width, m.screen.height}));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m.screen.fbo);
    // The first screen pass paints its whole viewport (a camera's clear): no need to start from black there.
    const auto first = std::find_if(list.passes.begin(), list.passes.end(), [](const DrawPass& p) { return !p.target; });
    // Stays empty when the first screen pass does not clear its colour; the test below then clears
    // every area to black.
    PixelBox painted;
    if (first != list.passes.end() && first->clearColor)
      painted = ToPixels(first->viewport.xMin(), first->viewport.yMin(), first->viewport.xMax(),
                         first->viewport.yMax(), screenScale);
    for (const PixelBox& area : areas) {
      if (area.empty()) continue;
      // Each drawn area starts from black; cameras clear their own viewports on top.
      glEnable(GL_SCISSOR_TEST);
      area.Scissor();
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glStencilMask(0xFF);
      glClearColor(0, 0, 0, 1);
      glClearStencil(0);
      GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
      const PixelBox cut = painted.Cut(area);
      // The black clear is left out only if the painted box holds the whole area. For an area of
      // 0..800, a viewport of 0..800 does, while one of 100..700 cuts it to start at 100, and the
      // sides must be cleared.
      if (cut.x0 != area.x0 || cut.y0 != area.y0 || cut.x1 != area.x1 || cut.y1 != area.y1) {
        clear |= GL_COLOR_BUFFER_BIT;
        ++m.colorClears;
      }
      glClear(clear);
      glDisable(GL_SCISSOR_TEST);
      // Every screen pass is replayed for each area, clipped to it, so the cost grows with the
      // number of rectangles.
      for (const DrawPass& pass : list.passes)
        if (!pass.target) m.DrawPass(pass, list.vertices, area, screenScale);
    }
    // Set after drawing: the framebuffer now holds this list's whole picture, and the next draw
    // may update parts of it.
    m.screenKept = true;
  }
  glFinish();
}

void GlRenderer::Present() { PresentChanges(ScreenChange::Everything()); }

// Does nothing without a window or before the first screen draw. Otherwise it shows either the
// changed rectangles or the whole picture with its bars.
void GlRenderer::PresentChanges(const ScreenChange& change) {
  const int dw = context_->drawableWidth(), dh = context_->drawableHeight();
  Impl& m = *impl_;
  if (dw <= 0 || dh <= 0 || !m.screen.fbo) return;
  context_->MakeCurrent();
  const Letterbox box = FitInto(dw, dh, m.screen.width, m.screen.height);
  // At equal size a screen pixel is a window pixel, which the copying of single rectangles relies
  // on.
  const bool same = box.width == m.screen.width && box.height == m.screen.height;
  const bool overlayNow = overlay && (!overlayVisible || overlayVisible());
  const bool regions = context_->CanShowRegions();
  // Rectangles are enough only if the window's buffer still holds the previous picture, unscaled
  // and at the same window size, with no overlay now or before. `drawnWhole` covers the case where
  // DrawChanges was given rectangles but had to redraw everything.
  const bool partial = regions && change.kind == ScreenChange::Kind::Some && same && !overlayNow &&
                       !m.overlayShown && !m.drawnWhole && m.windowKept && m.windowWidth == dw &&
                       m.windowHeight == dh;
  m.overlayShown = overlayNow;
  if (partial) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.screen.fbo);
    // A blit is clipped by the scissor of the framebuffer it writes to.
    glDisable(GL_SCISSOR_TEST);
    std::vector<PixelBox> shown;
    for (const Rect& r : change.rects) {
      // Rounded outward just as in DrawChanges, so that what is shown is exactly what was redrawn.
      const PixelBox b = PixelBox{static_cast<GLint>(std::floor(r.xMin() * m.screenScale.x)),
                                  static_cast<GLint>(std::floor(r.yMin() * m.screenScale.y)),
                                  static_cast<GLint>(std::ceil(r.xMax() * m.screenScale.x)),
                                  static_cast<GLint>(std::ceil(r.yMax() * m.screenScale.y))}
                             .Cut({0, 0, m.screen.width, m.screen.height});
      if (b.empty()) continue;
      glBlitFramebuffer(b.x0, b.y0, b.x1, b.y1, box.x + b.x0, box.y + b.y0, box.x + b.x1, box.y + b.y1,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      shown.push_back(b);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // All blits are finished before the context copies anything from the window's buffer to the
    // screen.
    glFinish();
    for (const PixelBox& b : shown) context_->ShowRegion(box.x + b.x0, box.y + b.y0, b.x1 - b.x0, b.y1 - b.y0);
    ++m.regionPresents;
    return;
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Only the bars: the picture covers the rest.
  glClearColor(letterboxColor.r / 255.0f, letterboxColor.g / 255.0f, letterboxColor.b / 255.0f, 1);
  glEnable(GL_SCISSOR_TEST);
  // Left, right, bottom and top. For a 1920 x 1080 picture in a 1920 x 1200 window the side bars
  // are empty and the others cover rows 0 to 60 and 1140 to 1200.
  const PixelBox bars[] = {{0, 0, box.x, dh}, {box.x + box.width, 0, dw, dh}, {0, 0, dw, box.y},
                           {0, box.y + box.height, dw, dh}};
  for (const PixelBox& bar : bars)
    if (!bar.empty()) {
      bar.Scissor();
      glClear(GL_COLOR_BUFFER_BIT);
    }
  // Without this the picture would be clipped to the last bar.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.screen.fbo);
  // Drawn at the window's size the picture is copied as it is; at another size it is scaled.
  glBlitFramebuffer(0, 0, m.screen.width, m.screen.height, box.x, box.y, box.x + box.width, box.y + box.height,
                    GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (overlay) {
    glViewport(0, 0, dw, dh);
    overlay(dw, dh);
  }
  if (regions) {
    // Copied, not swapped: the window's buffer stays whole for the next frame's rectangles.
    glFinish();
    context_->ShowRegion(0, 0, dw, dh);
  } else {
    context_->SwapBuffers();
  }
  // After a swap the contents of the back buffer are undefined, so only a copied frame can be
  // built upon. The size is kept because a resize also makes the buffer useless for rectangles.
  m.windowKept = regions;
  m.windowWidth = dw;
  m.windowHeight = dh;
}

std::optional<ui::Texture2D> GlRenderer::ReadScreen() {
  context_->MakeCurrent();
  // The picture has the framebuffer's size, which is the window's letterboxed size, not the
  // list's, when fitting to the window.
  return ReadFramebuffer(impl_->screen);
}

std::optional<ui::Texture2D> GlRenderer::ReadTarget(const RenderTexture& target) {
  context_->MakeCurrent();
  auto it = impl_->targets.find(&target);
  // An expired owner means the framebuffer was drawn for an earlier render texture at the same
  // address.
  if (it == impl_->targets.end() || it->second.owner.expired()) return std::nullopt;
  return ReadFramebuffer(it->second.fb);
}

}  // namespace engine::render
