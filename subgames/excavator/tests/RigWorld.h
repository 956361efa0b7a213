#pragma once
// The story's controller world with the excavator rig built as the story scene holds it: an arm and a
// bucket under the rig, the bucket's first child holding the rope, its second the load.
#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/core/Template.h"
#include "subgames/excavator/rig/Player.h"
#include "subgames/excavator/tests/StoryWorld.h"

namespace orvo::excavator::testing {

class RigWorld : public StoryWorld {
 protected:
  void SetUp() override {
    StoryWorld::SetUp();
    shell->assets[ExcavatorPathHelper::AudiosDirectoryPath(Player::kArmMoveSound)] =
        engine::audio::AudioClip::Placeholder(Player::kArmMoveSound, 4.0);
    rig = world.Create("Rig");
    player = rig->AddComponent<Player>();
    arm = world.Create("Arm", rig);
    bucket = MakeBucket("Bucket", rig);
    player->TakeBucket(bucket);
  }

  // A bucket as the templates hold it.
  engine::SceneObject* MakeBucket(const std::string& name, engine::SceneObject* parent) {
    auto* root = world.Create(name, parent);
    auto* shovel = world.Create(name + "Shovel", root);
    shovel->AddComponent<engine::ui::SpriteRenderer>();
    world.Create(name + "Rope", shovel)->SetActive(false);
    world.Create(name + "Load", root)->AddComponent<engine::ui::SpriteRenderer>()->color = {1, 1, 1, 0};
    return root;
  }

  // Two variants each of the player bar (with its lever), the rig's arm and its bucket, served to the
  // controller made by MakeCanvas; the rig's current arm and bucket are the scene's own.
  void WireRigVariants() {
    playerCanvas = world.Create("PlayerCanvas");
    world.Create("Keep", playerCanvas);
    control = playerCanvas->AddComponent<ControlButton>();
    for (const char* name : {"Bar0", "Bar1"}) {
      shell->assets[ExcavatorPathHelper::PlayerBarTemplatesPath(name)] =
          Template(std::string(R"({"name": ")") + name + R"(", "children": [{"name": "GreenBtn", "components": [{"type": "Button"}]}]})");
    }
    canvas->_playerBarsLocation = {"Bar0", "Bar1"};
    canvas->_player = rig;
    canvas->_playerCanvas = playerCanvas;
    canvas->CurPlayerArm = arm;
    canvas->CurPlayerShovel = bucket;
    for (int i = 0; i < 2; ++i) {
      canvas->_playerArms.push_back(Template(R"({"name": "Arm)" + std::to_string(i) + R"(", "active": false})"));
      canvas->_playerShovels.push_back(Template(R"({"name": "Bucket)" + std::to_string(i) +
                                                R"(", "children": [{"name": "Shovel", "children": [{"name": "Rope"}]},
                                                  {"name": "Load"}]})"));
    }
  }
  static std::shared_ptr<engine::TemplateAsset> Template(const std::string& json) {
    auto asset = std::make_shared<engine::TemplateAsset>();
    asset->root = nlohmann::json::parse(json);
    return asset;
  }

  static float Alpha(engine::SceneObject* object) { return object->GetComponent<engine::ui::SpriteRenderer>()->color.a; }
  float LoadAlpha() const { return Alpha(player->Shovels[1].get()); }
  float BucketTurn() const { return bucket->transform().localEulerAngles().z; }
  engine::Vec3 At() const { return rig->transform().position(); }

  engine::SceneObject* rig = nullptr;
  Player* player = nullptr;
  engine::SceneObject* arm = nullptr;
  engine::SceneObject* bucket = nullptr;
  engine::SceneObject* playerCanvas = nullptr;
  ControlButton* control = nullptr;
};

// Near within a hundredth on each axis.
inline ::testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected) {
  const float tolerance = 0.01f;
  if (std::abs(actual.x - expected.x) < tolerance && std::abs(actual.y - expected.y) < tolerance &&
      std::abs(actual.z - expected.z) < tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// A z turn in degrees, folded into (-180, 180].
inline float Turn(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees <= -180) degrees += 360;
  return degrees;
}

}  // namespace orvo::excavator::testing
