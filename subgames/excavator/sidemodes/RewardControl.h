#pragma once
// The racer's result window: counts this race's gems up, shows the stars earned with the word cards,
// then moves every gem and star into the totals one by one and returns to the menu.
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"
#include "subgames/excavator/core/Singleton.h"

namespace orvo::excavator {

class CardGameScene;

class RewardControl : public Singleton<RewardControl> {
 public:
  static constexpr std::string_view kTypeName = "RewardControl";
  static constexpr float kCountedWithin = 0.5f;
  static constexpr float kStarStep = 0.3f;
  static constexpr float kCollectGemsAfter = 1.5f;
  static constexpr float kCollectStarsAfter = 3.5f;
  static constexpr float kGemStep = 0.05f;
  static constexpr float kReplayAfter = 3.0f;

  engine::Ref<CardGameScene> cardGameScene;
  engine::Ref<engine::SceneObject> star1, star2, star3;
  int starNumber = 0;
  int gemstoneNumber = 0;
  engine::Ref<engine::ui::Text> gemstoneText;
  engine::Vec2 gemstoneBegin{0, 0};
  engine::Vec2 gemstoneTarget{0, 0};
  bool toShowReward = false;
  bool toLerpGemstone = false;
  bool toShowStarNumber = false;
  bool toShowCollectGemstone = false;
  bool toShowCollectGemstoneInit = false;
  bool toReplay = false;
  int numberlast = 0;
  engine::Ref<engine::anim::Animation> colStar1, colStar2, colStar3;
  int speed = 20;
  int speedRation = 1;
  std::vector<engine::Ref<engine::anim::Animation>> ani;
  int overlap = 0;
  int GemNum = 0;

  void Start() override;
  void Update() override;

  void SetToShowReward() { toShowReward = true; }
  void ShowStarNumber();
  void ShowCollectStarNumber();
  void SetToReplay() { toReplay = true; }
  void SetToShowStarNumber() { toShowStarNumber = true; }
  void SetToShowCollectGemstone() {
    toShowCollectGemstone = true;
    toShowCollectGemstoneInit = true;
  }
  void SetToLerpGemstone() { toLerpGemstone = true; }
  void AddTotoalStar(int n);
  void AddTotoalGemStone(int n);
  void AddTotoalGemStoneOne() { AddTotoalGemStone(1); }
  void SetStarNumber(int n) { starNumber = n; }
  void SetGemstoneNumber(int n) { gemstoneNumber = n; }
  void EatGemStone(int n) { gemstoneNumber += n; }
  void PlayOverlapAniOnce();
  void PlayOverlapAni();

  // The shown count: the nearest whole number, halves to the even one.
  static int RoundHalfToEven(float value);

 private:
  void CountStep();
  void CollectGems();
  void ShowCount(int value);
};

}  // namespace orvo::excavator
