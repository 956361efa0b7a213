// UI costs per frame: one pointer raycast over 2,000 elements in 5 canvases, and an immediate
// rebuild of a 200-child grid layout.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Puts both anchors on the parent's (0, 0) corner. With the anchors at one point the size delta is
// the element's own size, and the position is an offset from that corner.
RectTransform* Place(SceneObject* parent, const std::string& name, Vec2 center, Vec2 size) {
  SceneObject* o = SceneObject::Create(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(center);
  return rt;
}

// 5 canvases x 20 panels x 20 buttons (2,000 images), spread over the screen in a grid, so that a
// pointer lands on a few overlapping elements and misses most.
void BM_RaycastOnePointer2000Elements(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Runtime runtime;
  for (int c = 0; c < 5; ++c) {
    SceneObject* canvasObject = SceneObject::Create("Canvas" + std::to_string(c));
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>()->sortingOrder = c;
    for (int p = 0; p < 20; ++p) {
      // Panels stand in 4 rows of 5, and each canvas is shifted 13 units right of the one before,
      // so the canvases overlap almost entirely. Panel 7 of canvas 2 gets x = 100 + 2 * 400 + 26 =
      // 926 and y = 150 + 250 = 400.
      const Vec2 panelCenter(100.0f + (p % 5) * 400.0f + c * 13.0f, 150.0f + (p / 5) * 250.0f);
      auto* panel = Place(canvasObject, "Panel" + std::to_string(p), panelCenter, {360, 220});
      // 19 buttons and the panel's own image make the 20 images per panel.
      for (int b = 0; b < 19; ++b)
        Place(&panel->object(), "Btn" + std::to_string(b), {20.0f + (b % 5) * 80.0f, 30.0f + (b / 5) * 50.0f},
              {70, 40})->object().AddComponent<Image>();
      panel->object().AddComponent<Image>();
    }
  }
  // Brings the canvases up to date before timing, so that the loop measures raycasts and not the
  // first layout.
  Canvas::ForceUpdateCanvases();
  UISystem* ui = UISystem::Current();
  int i = 0;
  for (auto _ : state) {
    // The periods 7 and 5 share no factor, so the pointer visits 35 different points, x from 400
    // to 1300 and y from 300 to 780, before it repeats.
    const Vec2 p(400.0f + static_cast<float>(i % 7) * 150.0f, 300.0f + static_cast<float>(i % 5) * 120.0f);
    benchmark::DoNotOptimize(ui->RaycastUI(p));
    ++i;
  }
  state.counters["graphics"] = static_cast<double>(ui->graphicCount());
}
BENCHMARK(BM_RaycastOnePointer2000Elements)->Unit(benchmark::kMicrosecond);

void BM_RebuildGrid200Children(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Runtime runtime;
  SceneObject* canvasObject = SceneObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  auto* grid = Place(canvasObject, "Grid", {960, 540}, {1200, 1000});
  auto* layout = grid->object().AddComponent<GridLayoutGroup>();
  // With cells 100 wide and 8 apart, 11 columns fit in a width of 1200 (1180 used) and 8 in 900
  // (856 used), so the two widths used below give different grids.
  layout->cellSize = {100, 60};
  layout->spacing = {8, 8};
  grid->object().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 200; ++i)
    Place(&grid->object(), "Cell" + std::to_string(i), {0, 0}, {10, 10})->object().AddComponent<Image>();
  // Starting at 0 makes the first timed width 900, which already differs from the 1200 the grid
  // was created with.
  int n = 0;
  for (auto _ : state) {
    // Alternate the width so that every rebuild moves every cell.
    grid->SetSizeDelta({(n++ % 2) ? 1200.0f : 900.0f, 1000.0f});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
  }
}
BENCHMARK(BM_RebuildGrid200Children)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
