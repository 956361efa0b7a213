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

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform float u_fade;
uniform float u_cutoff;
uniform int u_gray;
uniform int u_glow;
uniform highp vec4 u_softRect;  // x0, y0, x1, y1 in target pixels
uniform highp vec2 u_softness;
out vec4 o_color;
void main() {
  vec4 c = texture(u_texture, v_uv) * v_color;
  if (c.a < u_cutoff) discard;
  if (u_gray != 0) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
  if (u_glow != 0) c.rgb = min(vec3(1.0), c.rgb * 1.35 + 0.1);
  c.a *= u_fade;
  if (u_softness.x > 0.0 || u_softness.y > 0.0) {
    highp vec2 p = gl_FragCoord.xy;
    highp vec2 d = min(p - u_softRect.xy, u_softRect.zw - p);
    highp vec2 f = vec2(u_softness.x > 0.0 ? clamp(d.x / u_softness.x, 0.0, 1.0) : 1.0,
                        u_softness.y > 0.0 ? clamp(d.y / u_softness.y, 0.0, 1.0) : 1.0);
    c.a *= f.x * f.y;
  }
  o_color = c;
}
)";

// Shader names content uses; all draw with the one program, their parameters differ.
const std::set<std::string>& KnownShaders() {
  static const std::set<std::string> names{"UI/Default", "Sprites/Default", "UI/Unlit", "Unlit/Transparent",
                                           "Sprites/Mask"};
  return names;
}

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

std::optional<ui::Texture2D> ReadFramebuffer(const Framebuffer& fb) {
  if (!fb.fbo) return std::nullopt;
  glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
  std::vector<uint8_t> pixels(static_cast<size_t>(fb.width) * fb.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, fb.width, fb.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  ui::Texture2D out(fb.width, fb.height);
  // GL rows run from the bottom, like Texture2D's.
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x) {
      const uint8_t* p = &pixels[(static_cast<size_t>(y) * fb.width + x) * 4];
      out.SetPixel32(x, y, {p[0], p[1], p[2], p[3]});
    }
  return out;
}

}  // namespace

struct GlRenderer::Impl {
  GLuint program = 0, vao = 0, vbo = 0, white = 0;
  GLint uViewProjection = -1, uTexture = -1, uFade = -1, uCutoff = -1, uGray = -1, uGlow = -1, uSoftRect = -1, uSoftness = -1;
  Framebuffer screen;

  struct UploadedTexture {
    std::weak_ptr<Asset> owner;
    GLuint id = 0;
    uint64_t revision = 0;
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
    if (program) glDeleteProgram(program);
  }

  bool Init() {
    program = LinkProgram(kVertexShader, kFragmentShader, "renderer");
    if (!program) return false;
    uViewProjection = glGetUniformLocation(program, "u_viewProjection");
    uTexture = glGetUniformLocation(program, "u_texture");
    uFade = glGetUniformLocation(program, "u_fade");
    uCutoff = glGetUniformLocation(program, "u_cutoff");
    uGray = glGetUniformLocation(program, "u_gray");
    uGlow = glGetUniformLocation(program, "u_glow");
    uSoftRect = glGetUniformLocation(program, "u_softRect");
    uSoftness = glGetUniformLocation(program, "u_softness");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(RenderVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, uv)));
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
    Target& t = targets[rt.get()];
    t.owner = rt;
    if (!t.fb.Ensure(rt->width, rt->height)) return nullptr;
    return &t.fb;
  }

  GLuint TextureFor(const std::shared_ptr<Asset>& asset, int& uploads) {
    if (!asset) return white;
    if (auto rt = std::dynamic_pointer_cast<RenderTexture>(asset)) {
      if (auto picture = ui::Texture2D::StreamedInto(*rt)) return TextureFor(picture, uploads);
      Framebuffer* fb = TargetFor(rt);
      return fb ? fb->color : white;
    }
    auto tex = std::dynamic_pointer_cast<ui::Texture2D>(asset);
    if (!tex || tex->empty()) return white;
    UploadedTexture& u = textures[asset.get()];
    if (u.id && !u.owner.expired() && u.revision == tex->revision()) return u.id;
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
    return u.id;
  }

  void ApplyMaterial(const ui::Material* m) {
    float fade = 1.0f;
    int gray = 0, glow = 0;
    if (m) {
      if (!KnownShaders().count(m->shader) && unknownShaders.insert(m->shader).second)
        Log::Warning("renderer: shader '" + m->shader + "' is not in the shader table; drawing it as UI/Default");
      if (m->HasFloat("_Fade")) fade = std::clamp(m->GetFloat("_Fade"), 0.0f, 1.0f);
      gray = m->IsKeywordEnabled("GRAY_ON") ? 1 : 0;
      glow = m->IsKeywordEnabled("GLOW_ON") ? 1 : 0;
    }
    glUniform1f(uFade, fade);
    glUniform1i(uGray, gray);
    glUniform1i(uGlow, glow);
  }
};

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
  if (context_) context_->MakeCurrent();
  impl_.reset();
}

size_t GlRenderer::textureCount() const { return impl_->textures.size(); }

void GlRenderer::Draw(const DrawList& list) {
  Impl& m = *impl_;
  context_->MakeCurrent();
  m.ReleaseOrphans();
  glUseProgram(m.program);
  glUniform1i(m.uTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(RenderVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  bool screenReady = false;
  auto bindScreen = [&] {
    if (!m.screen.Ensure(list.screenWidth, list.screenHeight)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, m.screen.fbo);
    if (!screenReady) {
      // Each frame starts from black; cameras clear their own viewports on top.
      glDisable(GL_SCISSOR_TEST);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glStencilMask(0xFF);
      glClearColor(0, 0, 0, 1);
      glClearStencil(0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      screenReady = true;
    }
    return true;
  };
  const bool screenPasses =
      std::any_of(list.passes.begin(), list.passes.end(), [](const DrawPass& p) { return !p.target; });
  if (screenPasses && list.screenWidth > 0) bindScreen();

  for (const DrawPass& pass : list.passes) {
    if (pass.target) {
      Framebuffer* fb = m.TargetFor(pass.target);
      if (!fb) continue;
      glBindFramebuffer(GL_FRAMEBUFFER, fb->fbo);
    } else if (!bindScreen()) {
      continue;
    }
    const Rect vp = pass.viewport;
    const GLint vx = static_cast<GLint>(std::lround(vp.x)), vy = static_cast<GLint>(std::lround(vp.y));
    const GLsizei vw = static_cast<GLsizei>(std::lround(vp.width)), vh = static_cast<GLsizei>(std::lround(vp.height));
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    GLbitfield clear = GL_STENCIL_BUFFER_BIT;
    if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    if (pass.clearColor) {
      glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    glClearStencil(0);
    glClear(clear);
    glUniformMatrix4fv(m.uViewProjection, 1, GL_FALSE, &pass.viewProjection[0][0]);
    glEnable(GL_STENCIL_TEST);

    for (const DrawCommand& c : pass.commands) {
      if (c.kind == CommandKind::SpriteMaskClear) {
        glScissor(vx, vy, vw, vh);
        glStencilMask(0x80);
        glClear(GL_STENCIL_BUFFER_BIT);
        continue;
      }
      if (c.vertexCount == 0) continue;
      if (c.scissor) {
        const Rect s = c.scissorRect;
        const float x0 = std::max(s.xMin(), vp.xMin()), y0 = std::max(s.yMin(), vp.yMin());
        const float x1 = std::min(s.xMax(), vp.xMax()), y1 = std::min(s.yMax(), vp.yMax());
        if (x1 <= x0 || y1 <= y0) continue;
        const GLint sx = static_cast<GLint>(std::lround(x0)), sy = static_cast<GLint>(std::lround(y0));
        glScissor(sx, sy, static_cast<GLsizei>(std::lround(x1)) - sx, static_cast<GLsizei>(std::lround(y1)) - sy);
      } else {
        glScissor(vx, vy, vw, vh);
      }
      float cutoff = 0.0f;
      switch (c.kind) {
        case CommandKind::Draw: {
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          glStencilMask(0x00);
          GLint ref = c.maskLevel & 0x7F;
          GLuint mask = 0x7F;
          if (c.spriteMask == SpriteMaskTest::Inside) {
            ref |= 0x80;
            mask = 0xFF;
          } else if (c.spriteMask == SpriteMaskTest::Outside) {
            mask = 0xFF;
          }
          glStencilFunc(GL_EQUAL, ref, mask);
          glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
          break;
        }
        case CommandKind::MaskPush:
        case CommandKind::MaskPop:
          glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
          glStencilMask(0x7F);
          glStencilFunc(GL_EQUAL, c.maskLevel & 0x7F, 0x7F);
          glStencilOp(GL_KEEP, GL_KEEP, c.kind == CommandKind::MaskPush ? GL_INCR : GL_DECR);
          cutoff = 0.01f;  // the mask's shape is where its picture is not transparent
          break;
        case CommandKind::SpriteMaskWrite:
          glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
          glStencilMask(0x80);
          glStencilFunc(GL_ALWAYS, 0x80, 0x80);
          glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
          cutoff = std::max(0.001f, c.alphaCutoff);
          break;
        case CommandKind::SpriteMaskClear:
          break;
      }
      glUniform1f(m.uCutoff, cutoff);
      const bool soft = c.kind == CommandKind::Draw && c.scissor;
      glUniform2f(m.uSoftness, soft ? c.softness.x : 0.0f, soft ? c.softness.y : 0.0f);
      if (soft)
        glUniform4f(m.uSoftRect, c.scissorRect.xMin(), c.scissorRect.yMin(), c.scissorRect.xMax(),
                    c.scissorRect.yMax());
      m.ApplyMaterial(c.material.get());
      glBindTexture(GL_TEXTURE_2D, m.TextureFor(c.texture, uploads_));
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), static_cast<GLsizei>(c.vertexCount));
      ++drawCalls_;
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  glFinish();
}

void GlRenderer::Present() {
  const int dw = context_->drawableWidth(), dh = context_->drawableHeight();
  Impl& m = *impl_;
  if (dw <= 0 || dh <= 0 || !m.screen.fbo) return;
  context_->MakeCurrent();
  // Letterbox: the largest rectangle of the screen's aspect that fits the window, centred.
  const float scale = std::min(static_cast<float>(dw) / m.screen.width, static_cast<float>(dh) / m.screen.height);
  const int w = static_cast<int>(std::lround(m.screen.width * scale));
  const int h = static_cast<int>(std::lround(m.screen.height * scale));
  const int x = (dw - w) / 2, y = (dh - h) / 2;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(letterboxColor.r / 255.0f, letterboxColor.g / 255.0f, letterboxColor.b / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.screen.fbo);
  glBlitFramebuffer(0, 0, m.screen.width, m.screen.height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (overlay) {
    glViewport(0, 0, dw, dh);
    overlay(dw, dh);
  }
  context_->SwapBuffers();
}

std::optional<ui::Texture2D> GlRenderer::ReadScreen() {
  context_->MakeCurrent();
  return ReadFramebuffer(impl_->screen);
}

std::optional<ui::Texture2D> GlRenderer::ReadTarget(const RenderTexture& target) {
  context_->MakeCurrent();
  auto it = impl_->targets.find(&target);
  if (it == impl_->targets.end() || it->second.owner.expired()) return std::nullopt;
  return ReadFramebuffer(it->second.fb);
}

}  // namespace engine::render
