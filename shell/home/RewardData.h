#pragma once
// A reward record (goods id and count) and the helpers that merge and claim reward lists. Nothing in the
// app claims rewards yet: claiming does nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine::ui {
class Sprite;
}

namespace orvo::shell {

class RewardData {
 public:
  int Count = 0;
  int GoodsID = 0;

  RewardData() = default;
  RewardData(int id, int count) : Count(count), GoodsID(id) {}

  // "X" and the count.
  std::string GetShowNumber() const;
  int GetIntValue() const;
  std::shared_ptr<engine::ui::Sprite> GetGoodsIcon() const { return nullptr; }
};

class RewardClaimHandle {
 public:
  // One record per goods id, in order of first appearance, with the counts summed.
  static std::vector<RewardData> Merge(const std::vector<RewardData>& list);
  static void ClaimReward(const std::vector<RewardData>& list, int type, engine::Vec3 rewardAddPos);
  static void ClaimReward(const RewardData& reward, int type, engine::Vec3 rewardAddPos);
  static void ClaimReward(int goodsID, int count, int type, engine::Vec3 rewardAddPos);
};

}  // namespace orvo::shell
