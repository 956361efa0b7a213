// The shipped car wash, reached by the front arrow through the package's story scene: its clips are in
// the package, its six vehicles carry their dirt layers, a child's finger rubs the first one clean
// (the vehicle's own colour shows through where the dirt is gone), and after the last vehicle and the
// parade the end goes to the hub once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScratchMask.h"
#include "subgames/excavator/chapters/S9State.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"
#include "subgames/excavator/tests/ShippedStory.h"

namespace orvo::excavator {
namespace {

namespace fs = std::filesystem;
constexpr int kChapter = 12;
const fs::path kPackage = fs::path(ORVO_SOURCE_DIR) / "content/ExcavatorPackage";

class WashContentTest : public testing::ExcavatorWorld {
 protected:
  void SetUp() override {
    ExcavatorWorld::SetUp();
    world.AddContentRoot(kPackage.string());
    ASSERT_NE(canvas = testing::OpenShippedStory(world), nullptr);
  }
  S9State* Arrive() {
    if (!testing::FrontArrowTo(world, *canvas, kChapter)) return nullptr;
    S9State* wash = nullptr;
    return world.RunUntil([&] { return (wash = S9State::Instance()) != nullptr; }, 2.0) ? wash : nullptr;
  }
  static engine::Vec2 Screen(engine::Vec3 at) {
    const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(at);
    return {p.x, p.y};
  }
  // The screen point at (u, v) across the layer's rect, each from 0 to 1.
  static engine::Vec2 Across(engine::ui::ScratchMask& layer, float u, float v) {
    const engine::Rect r = layer.rectTransform().rect();
    return Screen(layer.rectTransform().TransformPoint({r.x + u * r.width, r.y + v * r.height, 0}));
  }
  // A finger rubs along the rows from v0 to v1 of the layer, to and fro.
  void Rub(engine::ui::ScratchMask& layer, float v0, float v1, int rows) {
    engine::InputInjector in;
    std::vector<engine::Vec2> path;
    for (int row = 0; row < rows; ++row) {
      const float v = v0 + (v1 - v0) * static_cast<float>(row) / static_cast<float>(rows - 1);
      path.push_back(Across(layer, row % 2 ? 1.02f : -0.02f, v));
      path.push_back(Across(layer, row % 2 ? -0.02f : 1.02f, v));
    }
    in.Drag(path, rows * 4);
    while (!in.Idle()) world.Step();
  }
  CanvasMgr* canvas = nullptr;
};

TEST_F(WashContentTest, AChildsFingerRubsTheShippedVehiclesCleanAndAfterTheParadeTheEndGoesToTheHubOnce) {
  for (const char* clip : {S9State::kMusic, S9State::kOpening, S9State::kEngine, S9State::kWater, S9State::kSparkle,
                           S9State::kParadeSound}) {
    EXPECT_TRUE(fs::is_regular_file(kPackage / (ExcavatorPathHelper::AudiosDirectoryPath(clip) + ".clip"))) << clip;
  }
  S9State* wash = Arrive();
  ASSERT_NE(wash, nullptr);
  ASSERT_EQ(wash->_cars.size(), 6u);
  for (const auto& car : wash->_cars) {
    ASSERT_TRUE(car && car->childCount() >= 2);
    auto* layer = car->GetChild(0)->GetComponent<engine::ui::ScratchMask>();
    ASSERT_NE(layer, nullptr) << car->name();
    EXPECT_FALSE(layer->CanScartch) << car->name();
  }
  ASSERT_TRUE(wash->_startSprite && wash->_waterLine && wash->_washDoneEffect && wash->_Animation && wash->_ropeHead &&
              wash->_water && wash->_waterStartPoint && wash->_waterEndPoint && wash->_man);
  ASSERT_EQ(wash->_waterSprites.size(), 2u);
  EXPECT_FALSE(canvas->_player->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return wash->_isReady; }, 12.0));
  auto* layer = wash->CurrentLayer();
  ASSERT_NE(layer, nullptr);
  // The lower half rubbed: the vehicle shows through there and the dirt stays above.
  Rub(*layer, 0.05f, 0.45f, 6);
  EXPECT_GT(layer->erasedFraction(), 0.3f);
  EXPECT_LT(layer->erasedFraction(), 0.9f);
  std::shared_ptr<engine::render::GlRenderer> renderer = engine::render::GlRenderer::CreateHeadless();
  if (renderer) {
    const auto frame = testing::DrawnFrame(renderer);
    ASSERT_TRUE(frame.has_value());
    auto pixel = [&](engine::Vec2 at) {
      return frame->GetPixel32(static_cast<int>(at.x * static_cast<float>(frame->width()) / 1920),
                               static_cast<int>(at.y * static_cast<float>(frame->height()) / 1080));
    };
    // The cement mixer is yellow; the dirt a dark brown.
    const auto washed = pixel(Across(*layer, 0.2f, 0.25f));
    EXPECT_GT(washed.r, 200);
    EXPECT_GT(washed.g, 160);
    const auto dirty = pixel(Across(*layer, 0.2f, 0.85f));
    EXPECT_LT(dirty.r, 140);
    EXPECT_LT(dirty.b, 90);
  }
  Rub(*layer, 0.5f, 0.97f, 7);
  EXPECT_TRUE(world.log().Contains("[excavator] wash: vehicle 0 is clean"));
  EXPECT_FALSE(wash->_cars[0]->GetChild(1)->activeSelf());
  // The other five are rubbed out at once: the check runs with no finger down once the water is on.
  for (int i = 1; i < 6; ++i) {
    ASSERT_TRUE(world.RunUntil([&] { return wash->_isReady; }, 20.0)) << i;
    wash->CurrentLayer()->Fill();
    ASSERT_TRUE(world.RunUntil([&] { return !wash->_isReady; }, 0.2)) << i;
  }
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("All Done"); }, 20.0));
  EXPECT_FALSE(wash->_man->activeSelf());
  EXPECT_TRUE(wash->_Animation->isPlaying());
  ASSERT_TRUE(world.RunUntil([&] { return shell->subTaskOverCalls > 0; }, 15.0));
  world.RunFor(2);
  EXPECT_EQ(shell->subTaskOverCalls, 1);
  EXPECT_EQ(world.log().Count("[excavator] wash: no "), 0u);
  EXPECT_EQ(world.log().Count("[excavator] no "), 0u);
  EXPECT_EQ(world.log().Count("not found"), 0u);
  // The story from chapter 0 to the end: the record holds 0 to 11, never the wash.
  std::ifstream in(ExcavatorRecordManager::MainTaskRecordPath());
  std::stringstream record;
  record << in.rdbuf();
  std::string expected = "[";
  for (int i = 0; i < kChapter; ++i) expected += (i ? "," : "") + std::string(R"({"SceneID":)") + std::to_string(i) + R"(,"Finished":true})";
  EXPECT_EQ(record.str(), expected + "]");
}

}  // namespace
}  // namespace orvo::excavator
