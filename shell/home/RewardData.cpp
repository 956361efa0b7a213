/*
 * Formats a reward's count and merges reward lists by goods id; claiming a list merges it first,
 * then passes each merged record to the single-record overload, whose body is empty.
 */
#include "shell/home/RewardData.h"

#include <algorithm>
#include <cmath>

namespace orvo::shell {

// A count of 5 gives "X5".
std::string RewardData::GetShowNumber() const { return "X" + std::to_string(Count); }

// The count is whole already; rounding (halves to even) keeps it.
int RewardData::GetIntValue() const { return static_cast<int>(std::nearbyint(static_cast<double>(Count))); }

std::vector<RewardData> RewardClaimHandle::Merge(const std::vector<RewardData>& list) {
  std::vector<RewardData> merged;
  for (const RewardData& reward : list) {
    // A linear search instead of a map keeps the order of first appearance: (id 1, count 2), (5,
    // 1), (1, 3) becomes (1, 5), (5, 1).
    auto same = std::find_if(merged.begin(), merged.end(),
                             [&](const RewardData& m) { return m.GoodsID == reward.GoodsID; });
    if (same == merged.end()) merged.emplace_back(reward.GoodsID, reward.Count);
    else same->Count += reward.Count;
  }
  return merged;
}

void RewardClaimHandle::ClaimReward(const std::vector<RewardData>& list, int type, engine::Vec3 rewardAddPos) {
  for (const RewardData& reward : Merge(list)) ClaimReward(reward, type, rewardAddPos);
}

void RewardClaimHandle::ClaimReward(const RewardData&, int, engine::Vec3) {}

void RewardClaimHandle::ClaimReward(int, int, int, engine::Vec3) {}

}  // namespace orvo::shell
