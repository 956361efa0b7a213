// The story's chapters on the controller: each chapter's own behaviour in a story whose other chapters
// are stubs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "subgames/excavator/chapters/EnterState.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/TotalMgr.h"
#include "subgames/excavator/tests/StoryWorld.h"

namespace orvo::excavator {
namespace {

class ChapterTest : public testing::StoryWorld {
 protected:
  void SetUp() override {
    StoryWorld::SetUp();
    world.CreateWith<ConnectMgr>("ConnectMgr");
    world.CreateWith<TotalMgr>("TotalMgr");
  }
  // Chapter `index` becomes the given template (the others stay stubs).
  void UseChapter(int index, const std::string& json) {
    auto asset = std::make_shared<engine::TemplateAsset>();
    asset->root = nlohmann::json::parse(json);
    shell->assets[ExcavatorPathHelper::GetMainStoryTemplatesPath(Name(index))] = asset;
  }
  void Clip(const std::string& name, double seconds) {
    shell->assets[ExcavatorPathHelper::AudiosDirectoryPath(name)] = engine::audio::AudioClip::Placeholder(name, seconds);
  }
};

TEST_F(ChapterTest, TheIntroStepsOnNineAndAHalfSecondsAfterItStartsWhateverTheNarrationsLength) {
  for (const std::optional<double> voice : {std::optional<double>(2.0), std::optional<double>(30.0), std::optional<double>()}) {
    SCOPED_TRACE(voice ? "narration of " + std::to_string(*voice) + " s" : "no narration clip");
    shell->assets.erase(ExcavatorPathHelper::AudiosDirectoryPath(EnterState::kVoice));
    if (voice) Clip(EnterState::kVoice, *voice);
    Clip(EnterState::kMusic, 4.0);
    UseChapter(0, R"({"name": "Intro", "components": [{"type": "EnterState"}]})");
    MakeCanvas(0);
    ASSERT_TRUE(world.RunUntil([&] { return canvas->CurStory && canvas->CurStory->activeSelf(); }, 1.0));
    EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_03"), 1u);
    EXPECT_TRUE(world.log().Contains("显示返回"));
    const double stepped = world.SecondsUntil([&] { return Current() == 1; }, 20.0);
    EXPECT_NEAR(stepped, 9.5, 0.1);
    EXPECT_TRUE(world.log().Contains("[excavator] clip " + std::string(EnterState::kMusic) + " started"));
    EXPECT_EQ(world.log().Contains("[excavator] clip " + std::string(EnterState::kVoice) + " started"), voice.has_value());
    world.Step();
    EXPECT_TRUE(world.log().Contains(" 隐藏返回"));
    engine::Object::Destroy(&canvas->object());
    world.Step(2);
    world.log().Clear();
  }
}

}  // namespace
}  // namespace orvo::excavator
