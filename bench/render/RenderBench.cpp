// Render costs: building the draw list of 2,000 UI graphics and 500 sprites, drawing that frame headless
// at 1920 x 1080 (Mesa's software rasteriser), and rasterising 3,000 distinct CJK glyphs into the atlas.
//
// The frame (draw list, upload, GL submit, read-back) runs beside a reference: a minimal EGL / GLES 3
// program with a texture-times-colour shader drawing the same triangles with the same textures, one draw
// per batch, into the same kind of framebuffer with the same read-back. Compare FrameHeadless1920x1080
// with ReferenceMinimalGles1920x1080 of the same run.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <map>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameChanges.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Fills the current runtime with a fixed scene of canvases, panels, buttons and sprites, which the
// benchmarks then turn into draw lists and, in some cases, into pixels. The usual path is
// DrawListBuilder::Build into a DrawList, then GlRenderer to draw it, with FrameChanges in between
// where only differences are drawn. MinimalGles takes the same DrawList through its own context as
// a yardstick. A Runtime must exist before the scene is built, since the objects are created
// without naming one. First draws and texture uploads happen before the timed loops, so the loops
// measure steady frames.
void BuildScene() {
  auto white = Sprite::Create(std::make_shared<Texture2D>(64, 64, Color32{255, 255, 255, 255}));
  // The whole scene shares these two sprites, so it has just two textures, and batches can break
  // only between them or for other state.
  auto icons = Sprite::Create(std::make_shared<Texture2D>(32, 32, Color32{200, 100, 50, 255}));
  // 5 canvases x 20 panels x 20 images (one panel background and 19 buttons).
  for (int c = 0; c < 5; ++c) {
    SceneObject* canvasObject = SceneObject::Create("Canvas" + std::to_string(c));
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>()->sortingOrder = c;
    for (int p = 0; p < 20; ++p) {
      SceneObject* panel = SceneObject::Create("Panel" + std::to_string(p), canvasObject);
      auto* prt = panel->AddComponent<RectTransform>();
      prt->SetAnchors({0, 0}, {0, 0});
      prt->SetSizeDelta({360, 220});
      // A grid of five columns and four rows, shifted 13 units per canvas so the canvases overlap
      // without coinciding. Panel 7 of canvas 1 lands at x = 100 + 800 + 13 = 913, y = 150 + 250 =
      // 400.
      prt->SetAnchoredPosition({100.0f + (p % 5) * 400.0f + c * 13.0f, 150.0f + (p / 5) * 250.0f});
      panel->AddComponent<Image>()->sprite = white;
      for (int b = 0; b < 19; ++b) {
        SceneObject* o = SceneObject::Create("Btn" + std::to_string(b), panel);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({70, 40});
        rt->SetAnchoredPosition({20.0f + (b % 5) * 80.0f, 30.0f + (b / 5) * 50.0f});
        // Neighbouring buttons alternate textures: ten with icons and nine with white in each
        // panel.
        o->AddComponent<Image>()->sprite = b % 2 ? white : icons;
      }
    }
  }
  SceneObject* cam = SceneObject::Create("Main Camera");
  cam->AddComponent<Camera>();
  cam->transform().SetPosition({0, 0, -10});
  for (int i = 0; i < 500; ++i) {
    auto* sr = SceneObject::Create("Sprite" + std::to_string(i))->AddComponent<SpriteRenderer>();
    sr->sprite = i % 3 ? white : icons;
    // Seven sorting orders spread over the creation order, so the sprites don't arrive already
    // sorted.
    sr->sortingOrder = i % 7;
    sr->transform().SetPosition({-8.0f + (i % 25) * 0.66f, -4.5f + (i / 25) * 0.45f, 0});
  }
  // Settles the canvases here, before any timed loop begins.
  Canvas::ForceUpdateCanvases();
}

void BM_DrawList2000UiGraphicsAnd500Sprites(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Runtime runtime;
  BuildScene();
  render::DrawListBuilder builder;
  render::DrawList list;
  for (auto _ : state) {
    builder.Build(list, 1920, 1080);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  // The counters describe the last build; the scene doesn't change, so one build stands for the
  // others.
  state.counters["items"] = list.drawnItems;
  state.counters["commands"] = static_cast<double>(list.commandCount());
}
BENCHMARK(BM_DrawList2000UiGraphicsAnd500Sprites)->Unit(benchmark::kMicrosecond);

// A headless renderer over the scene; null (the run skipped) without headless OpenGL ES.
std::shared_ptr<render::GlRenderer> HeadlessWithScene(benchmark::State& state) {
  // Asked for before the scene is built, so a machine without it skips early. The caller must
  // already hold a Runtime and must return on null.
  std::shared_ptr<render::GlRenderer> gl = render::GlRenderer::CreateHeadless();
  if (!gl) {
    state.SkipWithError("no headless OpenGL ES");
    return nullptr;
  }
  BuildScene();
  return gl;
}

void BM_FrameHeadless1920x1080(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Runtime runtime;
  std::shared_ptr<render::GlRenderer> gl = HeadlessWithScene(state);
  if (!gl) return;
  render::DrawListBuilder builder;
  render::DrawList list;
  builder.Build(list, 1920, 1080);
  gl->Draw(list);  // uploads the textures once
  size_t triangles = 0;
  using Clock = std::chrono::steady_clock;
  Clock::duration tb{}, td{}, tr{};
  for (auto _ : state) {
    auto a = Clock::now();
    builder.Build(list, 1920, 1080);
    auto b = Clock::now();
    gl->Draw(list);
    auto c = Clock::now();
    // GL may queue work in Draw and finish it only when pixels are read, so rasterising time can
    // show up under "read". Judge draw and read together.
    auto pixels = gl->ReadScreen();
    benchmark::DoNotOptimize(pixels);
    auto d = Clock::now();
    tb += b - a; td += c - b; tr += d - c;
    triangles = list.vertices.size() / 3;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["build"] = std::chrono::duration<double, std::milli>(tb).count() / n;
  state.counters["draw"] = std::chrono::duration<double, std::milli>(td).count() / n;
  state.counters["read"] = std::chrono::duration<double, std::milli>(tr).count() / n;
  state.counters["triangles"] = static_cast<double>(triangles);
  // The draw before the loop is counted too: 100 iterations make 101 frames, hence the + 1.
  state.counters["draw_calls_per_frame"] =
      static_cast<double>(gl->drawCalls()) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_FrameHeadless1920x1080)->Unit(benchmark::kMillisecond);

// The draw list built between real GL frames, as the app's loop does (only the build is timed), and
// the comparison with the last frame's list that follows it every frame.
void BM_DrawListBetweenGlFrames(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Runtime runtime;
  std::shared_ptr<render::GlRenderer> gl = HeadlessWithScene(state);
  if (!gl) return;
  render::DrawListBuilder builder;
  render::DrawList list;
  builder.Build(list, 1920, 1080);
  for (auto _ : state) {
    state.PauseTiming();
    // Untimed, but it leaves the caches and the driver in the state a build meets in a running
    // app.
    gl->Draw(list);
    state.ResumeTiming();
    builder.Build(list, 1920, 1080);
  }
}
BENCHMARK(BM_DrawListBetweenGlFrames)->Unit(benchmark::kMicrosecond);

// The list is built once and never altered, so from the second iteration on this measures
// comparing a list with an identical one.
void BM_CompareWithTheLastList(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Runtime runtime;
  BuildScene();
  render::DrawListBuilder builder;
  render::DrawList list;
  render::FrameChanges changes;
  builder.Build(list, 1920, 1080);
  for (auto _ : state) benchmark::DoNotOptimize(changes.Compare(list).kind);
}
BENCHMARK(BM_CompareWithTheLastList)->Unit(benchmark::kMicrosecond);

// The same frame where one button moves each frame: only its old and new rectangles are drawn again.
void BM_FrameHeadlessOneItemMoves(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Runtime runtime;
  std::shared_ptr<render::GlRenderer> gl = HeadlessWithScene(state);
  if (!gl) return;
  // Every panel has a "Btn7", so the name matches 100 objects; whichever one Find returns is the
  // one that moves.
  auto* moving = SceneObject::Find("Btn7")->GetComponent<RectTransform>();
  render::DrawListBuilder builder;
  render::DrawList list;
  render::FrameChanges changes;
  builder.Build(list, 1920, 1080);
  // Gives the comparison a previous list, and the Draw below paints the full picture. Without
  // both, the first DrawChanges would have no complete frame to build on.
  changes.Compare(list);
  gl->Draw(list);
  int step = 0;
  for (auto _ : state) {
    // x cycles through 20 to 59 (step 1 gives 21, step 40 gives 20), so it differs from the
    // previous frame's value every time and there is always something to redraw. The y of 80 is
    // the row the button already had.
    moving->SetAnchoredPosition({20.0f + static_cast<float>(++step % 40), 80.0f});
    builder.Build(list, 1920, 1080);
    gl->DrawChanges(list, changes.Compare(list));
  }
}
BENCHMARK(BM_FrameHeadlessOneItemMoves)->Unit(benchmark::kMillisecond);

// The reference: the least a GLES 3 program does to draw the list's triangles and read them back.
class MinimalGles {
 public:
  // Must return true before Upload or Frame is called. It leaves the new context current with the
  // framebuffer, vertex array and buffer bound; the vertex array is not bound again later.
  bool Open() {
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return false;
    // Mesa's surfaceless platform needs no window system. No EGL surface is made at all, so the
    // context goes without a config and drawing goes to a framebuffer object.
    display_ = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API))
      return false;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context_ == EGL_NO_CONTEXT || !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
      return false;
    // The locations 0, 1 and 2 are fixed in the shader text and must agree with the attribute
    // pointers set further down.
    const char* vs = "#version 300 es\n"
                     "layout(location=0) in vec3 p; layout(location=1) in vec4 c; layout(location=2) in vec2 t;\n"
                     "uniform mat4 m; out vec4 vc; out vec2 vt;\n"
                     "void main() { vc = c; vt = t; gl_Position = m * vec4(p, 1.0); }\n";
    const char* fs = "#version 300 es\nprecision mediump float;\n"
                     "in vec4 vc; in vec2 vt; uniform sampler2D s; out vec4 o;\n"
                     "void main() { o = texture(s, vt) * vc; }\n";
    program_ = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
      GLuint shader = glCreateShader(type);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      glAttachShader(program_, shader);
      // A shader deleted while attached is only marked, and goes away with the program. A failed
      // compile shows up as a failed link below.
      glDeleteShader(shader);
    }
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // Bound before the attribute calls, because the vertex array records them along with the
    // buffer bound at that moment.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(render::RenderVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(render::RenderVertex, position)));
    glEnableVertexAttribArray(1);
    // Colours are four bytes, normalised on the way in, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(render::RenderVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(render::RenderVertex, uv)));
    pixels_.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~MinimalGles() {
    // Without a context there are no GL objects to free. If Open failed later than that, names
    // still at 0 are ignored by the glDelete calls.
    if (display_ == EGL_NO_DISPLAY || context_ == EGL_NO_CONTEXT) return;
    for (auto& [asset, id] : textures_) glDeleteTextures(1, &id);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &color_);
    glDeleteProgram(program_);
    // Released first, since EGL puts off destroying a context for as long as it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }

  // The list's textures, uploaded once (the renderer keeps its uploads too).
  void Upload(const render::DrawList& list) {
    // Another renderer's context may be current on this thread, as in the side-by-side benchmark,
    // so this one is selected before any GL call.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    for (const render::DrawPass& pass : list.passes)
      for (const render::DrawCommand& c : pass.commands) {
        auto* picture = dynamic_cast<const Texture2D*>(c.texture.get());
        // Skips textures of other kinds and those uploaded for an earlier command. Calling Upload
        // again adds only new ones.
        if (!picture || textures_.count(picture)) continue;
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // The default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width(), picture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture->pixels().data());
        textures_[picture] = id;
      }
  }

  void Frame(const render::DrawList& list) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: a source alpha of 0.5 over 1
    // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // All vertices are sent again each frame, so the upload is part of the reference's time.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(render::RenderVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    for (const render::DrawPass& pass : list.passes) {
      glUniformMatrix4fv(glGetUniformLocation(program_, "m"), 1, GL_FALSE, &pass.viewProjection[0][0]);
      // Commands run in list order; with blending on and no depth test, that order decides what
      // ends up on top.
      for (const render::DrawCommand& c : pass.commands) {
        auto it = textures_.find(c.texture.get());
        glBindTexture(GL_TEXTURE_2D, it == textures_.end() ? 0 : it->second);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), static_cast<GLsizei>(c.vertexCount));
      }
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Waits for the drawing to finish, so the frame's time includes rasterising. pixels_ was sized
    // in Open for exactly this read, four bytes a pixel.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  static constexpr int kWidth = 1920, kHeight = 1080;
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  GLuint program_ = 0, color_ = 0, depth_ = 0, fbo_ = 0, vao_ = 0, vbo_ = 0;
  // Keyed by the texture's address without owning it, so the uploaded textures must stay alive as
  // long as this object is used.
  std::map<const void*, GLuint> textures_;
  std::vector<uint8_t> pixels_;
};

void BM_ReferenceMinimalGles1920x1080(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Runtime runtime;
  MinimalGles gl;
  if (!gl.Open()) {
    state.SkipWithError("no headless OpenGL ES");
    return;
  }
  BuildScene();
  render::DrawListBuilder builder;
  render::DrawList list;
  // Built once outside the loop: the reference's time covers upload, drawing and read-back, but no
  // draw list building.
  builder.Build(list, 1920, 1080);
  gl.Upload(list);
  for (auto _ : state) {
    gl.Frame(list);
    benchmark::DoNotOptimize(gl.pixels().data());
  }
  state.counters["triangles"] = static_cast<double>(list.vertices.size() / 3);
}
BENCHMARK(BM_ReferenceMinimalGles1920x1080)->Unit(benchmark::kMillisecond);

// The project's frame and the reference's, one after the other in every iteration, so that both see the
// same machine load: the counters give each one's mean wall time per frame and their ratio.
void BM_FrameAgainstReference1920x1080(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Runtime runtime;
  std::shared_ptr<render::GlRenderer> gl = HeadlessWithScene(state);
  if (!gl) return;
  MinimalGles reference;
  if (!reference.Open()) {
    state.SkipWithError("no headless OpenGL ES");
    return;
  }
  render::DrawListBuilder builder;
  render::DrawList list;
  builder.Build(list, 1920, 1080);
  reference.Upload(list);
  // Together with the Upload above, this puts both sides past their texture uploads before timing
  // starts.
  gl->Draw(list);
  using Clock = std::chrono::steady_clock;
  Clock::duration project{}, minimal{};
  for (auto _ : state) {
    const auto start = Clock::now();
    builder.Build(list, 1920, 1080);
    gl->Draw(list);
    auto pixels = gl->ReadScreen();
    benchmark::DoNotOptimize(pixels);
    const auto middle = Clock::now();
    // Frame switches to its own context first, and that switch is charged to the reference.
    reference.Frame(list);
    benchmark::DoNotOptimize(reference.pixels().data());
    minimal += Clock::now() - middle;
    project += middle - start;
  }
  // At least 1, so the divisions below hold even with no iterations counted.
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  const double projectMs = std::chrono::duration<double, std::milli>(project).count() / n;
  const double referenceMs = std::chrono::duration<double, std::milli>(minimal).count() / n;
  state.counters["project_ms"] = projectMs;
  state.counters["reference_ms"] = referenceMs;
  // Above 1 the project's frame is slower: 6 ms against 4 ms gives 1.5. The project's side
  // includes building the list.
  state.counters["ratio"] = referenceMs > 0 ? projectMs / referenceMs : 0.0;
}
BENCHMARK(BM_FrameAgainstReference1920x1080)->Unit(benchmark::kMillisecond);

void BM_GlyphAtlasWarmUp3000Cjk(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  const auto path = FontFace::FindCjkFontPath();
  if (!path) {
    state.SkipWithError("no CJK font installed");
    return;
  }
  for (auto _ : state) {
    // A fresh atlas each time, so every glyph is rasterised rather than found. Creating the atlas,
    // setting its font and destroying it are timed as well.
    GlyphAtlas atlas;
    atlas.UseFont(*path);
    // Walks 3,000 consecutive code points, U+4E00 to U+59B7, from the start of the CJK Unified
    // Ideographs block. No code point repeats, so no request is served by an earlier one.
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 3000; ++cp) benchmark::DoNotOptimize(atlas.Get(cp, 32, kGlyphRegular));
    state.counters["pages"] = atlas.pageCount();
  }
}
BENCHMARK(BM_GlyphAtlasWarmUp3000Cjk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
