#pragma once
// The racer's items on the road: gem rows and mud pits placed on free spots along the track, a gem that
// flies into the vehicle when touched, and a pit that slows the track and may throw gems out.
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "subgames/excavator/core/Singleton.h"

namespace orvo::excavator {

enum class GameItemType { GameItemTypeGem = 0, GameItemTypeSlurry = 1 };

struct GameItem {
  GameItemType gameItemType = GameItemType::GameItemTypeGem;
  std::string templateName;
  int num = 0;  // gems in a row; 0 for a pit
};

inline GameItem GemStone(int num) { return {GameItemType::GameItemTypeGem, "GemSprite", num}; }
inline GameItem Slurry() { return {GameItemType::GameItemTypeSlurry, "Slurry", 0}; }

class GemStoneControl : public Singleton<GemStoneControl> {
 public:
  static constexpr std::string_view kTypeName = "GemStoneControl";
  static constexpr int kMinGems = 20, kMaxGems = 30, kMaxRow = 5, kMinPits = 1, kMaxPits = 5;

  int GenTotal = 0;
  int GemGroup = 0;
  int SlurryGroup = 0;
  std::vector<int> GenGroupList;
  std::vector<GameItem> GameItemGroupList;
  std::vector<engine::Ref<engine::Transform>> gameItemTransArr;
  std::vector<engine::Ref<engine::Transform>> gameItemTransList;
  engine::Ref<engine::Transform> gemTransPos1;
  engine::Ref<engine::Transform> gemTransPos2;
  float gemDeltX = 0;
  std::shared_ptr<engine::TemplateAsset> slurryTemplate;
  engine::Ref<engine::Transform> cardParent;
  engine::Ref<engine::SceneObject> gameItem;
  bool toInit = false;
  std::mt19937 r;

  void Start() override;
  void Update() override;

  void GemStoneInit();
  void SlurryInit();
  void InstantiateGameItem();
  void SetToInit() { toInit = true; }
  void ShowGemStone() const;

  // Row sizes for `total` gems: each row takes the next drawn size, or all that remain when fewer do.
  static std::vector<int> SplitIntoRows(int total, const std::function<int()>& nextSize);
  // Where gem k of a row of n sits, in spacings from the row's centre.
  static float RowOffset(int k, int n) { return static_cast<float>(k) - static_cast<float>(n - 1) / 2.0f; }

 private:
  int Draw(int min, int max) { return std::uniform_int_distribution<int>(min, max)(r); }
  void Place(const GameItem& item, engine::Vec3 spot);
};

class GemSprite : public engine::Behaviour, public engine::physics::ITriggerEnter2D {
 public:
  static constexpr float kRise = 60.0f, kAboveVehicle = 40.0f, kReach = 15.0f, kHideSeconds = 2.0f;

  float speed = 200;
  engine::Ref<engine::Transform> vehicleTrans;
  bool toMoveUP = false;
  bool toMoveToVehicle = false;
  bool triggered = false;
  engine::Vec3 positionUp{0, 0, 0};
  engine::Ref<engine::anim::Animation> ani;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void PlayOverlapAudioAudio(const std::string& name);
};

class SlurryControl : public engine::Behaviour, public engine::physics::ITriggerEnter2D {
 public:
  static constexpr float kReach = 15.0f;
  static constexpr float kDropStart = 80.0f;

  float speed = 200;
  std::mt19937 r;
  engine::Ref<engine::Transform> cardParent;
  engine::Vec3 VehiclePosition{0, 0, 0};
  engine::Ref<engine::Transform> vehicleTrans;
  engine::Ref<engine::Transform> GemDrop1Trans1, GemDrop1Trans2, GemDrop1Trans3;
  engine::Vec3 positionUp1{0, 0, 0}, positionUp2{0, 0, 0}, positionUp3{0, 0, 0};
  bool toMoveUP1 = false, toMoveUP2 = false, toMoveUP3 = false;
  bool toMoveToVehicle1 = false, toMoveToVehicle2 = false, toMoveToVehicle3 = false;
  engine::Ref<engine::Transform> gemTransPos1;
  engine::Ref<engine::Transform> gemTransPos2;
  float gemDeltX = 0;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;

 private:
  struct LostGem {
    engine::Ref<engine::Transform>* gem;
    engine::Vec3* rise;
    bool* rising;
    bool* flying;
  };
  std::array<LostGem, 3> LostGems();
  void DropGem(int index);
};

}  // namespace orvo::excavator
