#pragma once
// One named analytics parameter holding a text, an integer or a double.
#include <cstdint>
#include <string>

namespace Dox44::PMiddleWare {

enum class StaticParameterType { Int = 0, String = 1, Double = 2 };

struct StaticParameter {
  std::string Name;
  std::string StringValue;
  int32_t IntValue = 0;
  double DoubleValue = 0;
  StaticParameterType Type = StaticParameterType::String;

  StaticParameter(std::string name, std::string value);
  StaticParameter(std::string name, const char* value) : StaticParameter(std::move(name), std::string(value)) {}
  StaticParameter(std::string name, int32_t value);
  StaticParameter(std::string name, double value);

  // The value as text: a double in the invariant culture's shortest round-trip form ("0.1", "1E+15").
  std::string GetString() const;
};

// Branch identifiers of the analytics service's user-behaviour branches (its own configuration).
class WXSceneStatic {
 public:
  enum class StaticSceneName {
    SignMoreByAD = 0,
    SignDoubleByAD = 1,
    SignByClick = 2,
    TalentAD = 3,
    TalentUseCoin = 4,
    GetRefreshTimeByAD = 5,
    RefreshUseWood = 6,
    InPlayFreeCoinByAD = 7,
    InPlayFreeWoodByAD = 8,
    ReviveByAD = 9,
    GiveUpRevive = 10,
    GetPowerByAD = 11,
    GiveUpGetPower = 12,
    AccRecastTimeByAD = 13,
    ChangeShopGoodsByAD = 14,
    BossRewardRefreshByAD = 15,
  };
  enum class BigLevelMotion { EnterLevel = 0, Wave01 = 1, Wave05 = 2, Wave10 = 3, Wave22 = 4, WaveLast = 5, Win = 6 };
  enum class StaticEventType { Exposure = 1, Click = 2 };

  WXSceneStatic() = delete;
  // Empty for a value outside the table.
  static std::string GetBranchIdBySceneName(StaticSceneName name);
  static std::string GetBranchIdByBigLevelMotion(BigLevelMotion motion);
};

}  // namespace Dox44::PMiddleWare
