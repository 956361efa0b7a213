#pragma once
// The shipped garden scene in a test world: loaded from the built-in content, with pointer input injected
// frame by frame, and the pieces the garden tests look at found by their names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "subgames/excavator/sidemodes/garden/BGSceneControl.h"
#include "subgames/excavator/sidemodes/garden/GameControl.h"
#include "subgames/excavator/sidemodes/garden/ItemMoveControl.h"
#include "subgames/excavator/sidemodes/garden/MenuControl.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator::testing {

inline const std::filesystem::path kGardenContent = std::filesystem::path(ORVO_SOURCE_DIR) / "content";
inline constexpr const char* kGardenScene = "Resources/ResScenes/garden.engine";

class GardenWorld : public ExcavatorWorld {
 protected:
  void SetUp() override {
    ExcavatorWorld::SetUp();
    engine::assets::AssetSystem::Current().SetContentRoot(kGardenContent);
    world.AddContentRoot((kGardenContent / "builtin").string());
  }

  void LoadGarden() {
    auto loading = world.runtime().scenes().LoadSceneAsync(kGardenScene, engine::LoadSceneMode::Additive);
    ASSERT_TRUE(world.RunUntil([&] { return loading->isDone(); }, 3.0));
    ASSERT_TRUE(loading->succeeded()) << loading->error();
    world.Step();
    control = GameControl::Instance();
    background = BGSceneControl::Instance();
    menu = engine::SceneObject::FindObjectOfType<MenuControl>();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(menu, nullptr);
    itemGroup = Node("Canvas/Garden/BG/ItemGroup");
    ASSERT_NE(itemGroup, nullptr);
  }

  static engine::SceneObject* Node(const std::string& path) { return engine::SceneObject::Find(path); }
  static engine::Vec2 At(const std::string& path) {
    auto* node = Node(path);
    EXPECT_NE(node, nullptr) << path;
    if (node == nullptr) return {0, 0};
    const engine::Vec3 p = node->transform().position();
    return {p.x, p.y};
  }
  // The strip icon of a kind (its strip opened first through the menu).
  static std::string StripItem(const std::string& bar, const std::string& tag) {
    return "Canvas/Menu/Bottom/" + bar + "/Content/" + tag + "/Item";
  }
  void OpenStrip(int n) {
    if (!menu->LeftbarisActive) menu->ClickStart();
    menu->ClickBottom(n);
    world.Step();
  }
  void Run() {
    ASSERT_TRUE(world.RunUntil([&] { return input.Idle(); }, 30.0));
    world.Step(3);
  }
  // A drag from one screen point to another over `frames` frames, then a few frames for the release.
  void DragTo(engine::Vec2 from, engine::Vec2 to, int frames = 20) {
    input.Drag({from, to}, frames);
    Run();
  }
  // Press on a planted item, hold it past the long press, then drag it and let go.
  void HoldAndDragTo(engine::Vec2 from, engine::Vec2 to, int frames = 20) {
    input.Press(from);
    input.Wait(static_cast<int>(2.2 / world.dt()));
    std::vector<engine::Vec2> path;
    for (int i = 1; i <= frames; ++i) path.push_back(from + (to - from) * (static_cast<float>(i) / frames));
    for (const auto& p : path) input.Move(p);
    input.Release(to);
    Run();
  }
  // The planted items of a kind.
  std::vector<ItemMoveControl*> Planted(const std::string& tag) const {
    std::vector<ItemMoveControl*> out;
    for (size_t i = 0; i < itemGroup->transform().childCount(); ++i) {
      auto* child = itemGroup->transform().GetChild(i)->sceneObject();
      if (child->tag() == tag)
        if (auto* item = child->GetComponent<ItemMoveControl>()) out.push_back(item);
    }
    return out;
  }

  engine::InputInjector input;
  GameControl* control = nullptr;
  BGSceneControl* background = nullptr;
  MenuControl* menu = nullptr;
  engine::SceneObject* itemGroup = nullptr;
};

}  // namespace orvo::excavator::testing
