// Render costs: building the draw list of 2,000 UI graphics and 500 sprites, drawing that frame headless
// at 1920 x 1080 (Mesa's software rasteriser), and rasterising 3,000 distinct CJK glyphs into the atlas.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"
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

void BuildScene() {
  auto white = Sprite::Create(std::make_shared<Texture2D>(64, 64, Color32{255, 255, 255, 255}));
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
      prt->SetAnchoredPosition({100.0f + (p % 5) * 400.0f + c * 13.0f, 150.0f + (p / 5) * 250.0f});
      panel->AddComponent<Image>()->sprite = white;
      for (int b = 0; b < 19; ++b) {
        SceneObject* o = SceneObject::Create("Btn" + std::to_string(b), panel);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({70, 40});
        rt->SetAnchoredPosition({20.0f + (b % 5) * 80.0f, 30.0f + (b / 5) * 50.0f});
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
    sr->sortingOrder = i % 7;
    sr->transform().SetPosition({-8.0f + (i % 25) * 0.66f, -4.5f + (i / 25) * 0.45f, 0});
  }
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
  state.counters["items"] = list.drawnItems;
  state.counters["commands"] = static_cast<double>(list.commandCount());
}
BENCHMARK(BM_DrawList2000UiGraphicsAnd500Sprites)->Unit(benchmark::kMicrosecond);

void BM_FrameHeadless1920x1080(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Runtime runtime;
  std::shared_ptr<render::GlRenderer> gl = render::GlRenderer::CreateHeadless();
  if (!gl) {
    state.SkipWithError("no headless OpenGL ES");
    return;
  }
  BuildScene();
  render::DrawListBuilder builder;
  render::DrawList list;
  builder.Build(list, 1920, 1080);
  gl->Draw(list);  // uploads the textures once
  for (auto _ : state) gl->Draw(list);  // Draw ends with glFinish: the frame is complete
  state.counters["draw_calls_per_frame"] =
      static_cast<double>(gl->drawCalls()) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_FrameHeadless1920x1080)->Unit(benchmark::kMillisecond);

void BM_GlyphAtlasWarmUp3000Cjk(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  const auto path = FontFace::FindCjkFontPath();
  if (!path) {
    state.SkipWithError("no CJK font installed");
    return;
  }
  for (auto _ : state) {
    GlyphAtlas atlas;
    atlas.UseFont(*path);
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 3000; ++cp) benchmark::DoNotOptimize(atlas.Get(cp, 32, kGlyphRegular));
    state.counters["pages"] = atlas.pageCount();
  }
}
BENCHMARK(BM_GlyphAtlasWarmUp3000Cjk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
