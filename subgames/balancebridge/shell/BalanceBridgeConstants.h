#pragma once
// Names, tags, addresses and texts of the balance-bridge sub-game, in one place.
#include <array>
#include <string_view>

namespace orvo::balancebridge {

inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kConfigFolder = "Assets/ProjectSpace/BalanceBridge/BundlePacks/Configs/";
inline constexpr std::string_view kLevelFolder = "Assets/ProjectSpace/BalanceBridge/BundlePacks/Levels/";
inline constexpr std::string_view kTemplateExtension = ".template";

// Audio service.
inline constexpr std::string_view kBackgroundSourceName = "BackgroundSource";
inline constexpr std::string_view kSingleSourceName = "SingleSource";
inline constexpr std::string_view kOneShootSourceName = "OneShootSource";
inline constexpr std::string_view kMultipleSourcePrefix = "Multiple_";
inline constexpr std::string_view kUnknownClipName = "unknown";
inline constexpr std::string_view kEmptyClipWarning = "尝试播放空音频剪辑";
inline constexpr std::string_view kEmptyTargetWarning = "目标对象为空";

// Log lines.
inline constexpr std::string_view kLoadLevelLog = "Load level :";
inline constexpr std::string_view kBlockedLog = "IsBlocked:";

// Pages.
inline constexpr std::string_view kTimeFormatSeparator = " ";
inline constexpr std::string_view kSettlementTimeBefore = "用时";
inline constexpr std::string_view kSettlementTimeAfter = "秒";
inline constexpr std::string_view kSettlementPercentBefore = "打败全国";
inline constexpr std::string_view kSettlementPercentAfter = "%的小朋友！";
inline constexpr int kSettlementPercentMin = 85;
inline constexpr int kSettlementPercentMax = 100;
inline constexpr std::string_view kUnknownWarning = "未知错误";
// Warning texts by map (1 to 3) and hint type (empty side, both sides alike).
inline constexpr std::array<std::array<std::string_view, 2>, 3> kWarningTexts{{
    {"动物不能为空。", "桥的两边动物要有区别哦。"},
    {"汽球不能为空哦，请点刷新重新过桥。", "桥的两边汽球要有区别哦。"},
    {"龙舟上动物不能为空。", "船浆两边动物要有区别哦。"},
}};

// Timings (seconds).
inline constexpr double kWinDelay = 3.0;
inline constexpr double kTransitionPause = 0.3;
inline constexpr double kSmokeTime = 1.0;

// Bridges.
inline constexpr std::string_view kBridgeIdPrefix = "Bridge";
inline constexpr std::string_view kStarAnimation = "idle";
inline constexpr std::string_view kEnemyLayer = "Enemy";
inline constexpr std::string_view kPlayerTriggerLayer = "PlayerTrigger";
inline constexpr std::string_view kIgnoreRaycastLayer = "Ignore Raycast";
inline constexpr std::string_view kWinStateLog = "开始win状态";
inline constexpr std::string_view kAnimalDestroyedLog = "销毁";
inline constexpr std::string_view kAnimalWeightNull = "AnimalWeight is null";
inline constexpr std::string_view kAnimalOperationNull = "animalOperation is null";
inline constexpr std::string_view kInvalidAnimalType = "animalType is invalid";
inline constexpr float kBeamTilt = 15.0f;      // degrees toward the heavier end
inline constexpr float kBeamTurnTime = 0.5f;   // after a change
inline constexpr float kBeamWinTime = 1.0f;    // levelling out when solved
inline constexpr float kChainTopGap = 0.15f;   // above the first animal of a chain
inline constexpr float kChainAnimalGap = 0.05f;
inline constexpr int kBalancedMaxCount = 4;    // animals per side of a bridge that starts solved

// Dragon boats.
inline constexpr int kBoatCount = 9;
inline constexpr int kFirstOpenLeftBoat = 4;   // the left side is locked on the boats before it
inline constexpr float kBoatTime = 120.0f;     // seconds a boat is played at most
inline constexpr float kBoatMoveTime = 5.0f;   // in and out
inline constexpr float kBoatTurnTime = 0.5f;   // after a drop
inline constexpr float kBoatLevelTime = 1.0f;  // levelling out at the end
inline constexpr float kSinkResetDelay = 2.0f;
inline constexpr float kBridgeSendGap = 1.0f;  // between the animals of a list
inline constexpr float kBridgeLastGap = 2.0f;  // after the last of a list
inline constexpr float kBridgeWalkTime = 1.0f;
inline constexpr float kBoatJumpHeight = 2.0f;
inline constexpr float kBoatJumpTime = 1.0f;
inline constexpr float kBoatAnimalGap = 0.05f;
inline constexpr std::string_view kBoatMoveParameter = "IsMove";
inline constexpr std::string_view kSinkForwardTrigger = "Forward";
inline constexpr std::string_view kSinkBackTrigger = "Back";
inline constexpr std::string_view kSinkResetTrigger = "Reset";
inline constexpr std::string_view kBoatsDoneLog = "恭喜你，通过本关！";
inline constexpr std::string_view kLevel3AnimalNull = "Level3Animal is null";

// Car.
inline constexpr float kFreeTiltLimit = 45.0f;
inline constexpr float kBlockedTiltLimit = 10.0f;

}  // namespace orvo::balancebridge
