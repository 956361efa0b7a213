#pragma once
// A framework scene for one chapter page at a time, served from the shipped package: the framework
// root (events, sound, timers, pages), the page layers and the "MapNode" the map chapter places its
// scene under. Pages are opened directly, without the navigator; completion events are counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIComponent.h"
#include "framework/testing/SceneJson.h"
#include "subgames/kit/testing/FakeShell.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes::testing {

inline std::string ChapterSceneJson() {
  return R"({"name": "GameFramework", "components": [
    {"type": "OrvoFramework.BaseComponent", "m_TextHelperTypeName": "OrvoFramework.DefaultTextHelper",
     "m_LogHelperTypeName": "OrvoFramework.DefaultLogHelper", "m_AssetHelperTypeName": "OrvoAsset", "m_GameSpeed": 1},
    {"type": "OrvoFramework.CoroutineComponent"},
    {"type": "OrvoFramework.EventComponent", "componentType": "OrvoFramework.EventManager"},
    {"type": "OrvoFramework.SoundComponent", "componentType": "OrvoFramework.SoundManager"},
    {"type": "OrvoFramework.TimerComponent", "componentType": "OrvoFramework.TimerManager"},
    {"type": "OrvoFramework.GlobalControlComponent", "componentType": "OrvoFramework.GlobalControlManager",
     "availableGlobalControlTypeNames": []},
    {"type": "OrvoFramework.UIComponent", "componentType": "OrvoFramework.DefaultUIManager"},
    {"type": "OrvoFramework.AutoShowdown"}], "children": )" +
         OrvoFramework::Testing::UIRootJson() + "}";
}

class ChapterWorld : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    engine::storage::DataFolders::SetPersistentData(world.dataDir().path());
    OrvoFramework::GameUtility::ClearAudioClips();
    world.AddContentRoot((std::filesystem::path(ORVO_SOURCE_DIR) / "content/GraphPackage").string());
    const std::string json = ChapterSceneJson();
    world.runtime().scenes().RegisterBuilder("GraphEntrance", [json](engine::Scene&) {
      std::string error;
      ASSERT_NE(engine::InstantiateJson(json, nullptr, "<scene>", &error), nullptr) << error;
      engine::SceneObject::Create("MapNode");
    });
    world.runtime().scenes().LoadScene("GraphEntrance");
    world.Step(2);
  }
  void TearDown() override {
    OrvoFramework::GameUtility::ClearAudioClips();
    engine::storage::DataFolders::Reset();
  }

  void Clip(const char* address, const std::string& name, double seconds) {
    shell->assets[address] = engine::audio::AudioClip::Placeholder(name, seconds);
  }
  // Counts the completion events of type E from now on.
  template <class E>
  int* CountCompletions() {
    auto* counter = &completions_;
    OrvoFramework::GameMain::Event()->AddListener(
        typeid(E),
        OrvoFramework::EventObjectCallback([counter](OrvoFramework::EventHandlerBase&) { ++*counter; }));
    return counter;
  }

  template <class Page>
  Page* OpenPage() {
    OrvoFramework::GameMain::UI()->OpenUI<Page>({});
    EXPECT_TRUE(world.RunUntil([] { return OrvoFramework::GameMain::UI()->GetUI<Page>() != nullptr; }, 2.0));
    return OrvoFramework::GameMain::UI()->GetUI<Page>();
  }
  template <class Page>
  void ClosePage() {
    OrvoFramework::GameMain::UI()->DestroyUI<Page>();
    world.Step(2);
  }

  // The screen point at the centre of a UI node (overlay canvas).
  static engine::Vec2 ScreenOf(const engine::Component& c) {
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(&c.transform());
    return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, rt->WorldCenter());
  }

  // Presses at `from`, moves along `path` a few frames per point, releases at the last point, and lets
  // the contacts settle.
  void DragAlong(engine::Vec2 from, const std::vector<engine::Vec2>& path, int framesPerPoint = 12) {
    injector_.Press(from);
    engine::Vec2 at = from;
    for (engine::Vec2 to : path) {
      for (int f = 1; f <= framesPerPoint; ++f)
        injector_.Move(at + (to - at) * (static_cast<float>(f) / framesPerPoint));
      at = to;
    }
    injector_.Release(at);
    world.RunUntil([&] { return injector_.Idle(); }, 60.0);
    world.Step(3);
  }

  kit::testing::FakeShell shell;
  engine::InputInjector injector_;
  int completions_ = 0;
};

}  // namespace orvo::shapes::testing
