#pragma once
// Names, tags, keys, addresses and log texts of the pest-control sub-game, in one place: scene data and
// stored settings rely on them byte for byte.
#include <string_view>

namespace orvo::pestcontrol {

// Objects and tags.
inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kCarObjectName = "PestCar";
inline constexpr std::string_view kControlUIObjectName = "PestControlUI";
inline constexpr std::string_view kBeforeGameScene = "BeforeGameScene";
// Where the built-in scene of that name lives among the app's resources.
inline constexpr std::string_view kBeforeGameSceneAddress = "Scenes/BeforeGameScene.engine";

// Addresses.
inline constexpr std::string_view kConfigFolder = "Assets/ProjectSpace/PestControlPlan/BundlePacks/Configs/";
inline constexpr std::string_view kLevelFolder = "Assets/ProjectSpace/PestControlPlan/BundlePacks/Levels/";
inline constexpr std::string_view kTemplateExtension = ".template";
inline constexpr std::string_view kEntranceScene = "Assets/ProjectSpace/PestControlPlan/Scenes/PestControlPlanEntrance.engine";
inline constexpr std::string_view kExampleTemplate = "Assets/ProjectSpace/PestControlPlan/BundlePacks/Templates/PosUpdate.template";

// Stored keys.
inline constexpr std::string_view kCarUnlockKey = "CarItem_IsUnlock_";
inline constexpr std::string_view kCarSelectedKey = "CarItem_IsSelected_";
inline constexpr std::string_view kSoundOpenKey = "SoundOpenKey";
inline constexpr std::string_view kBgmOpenKey = "BGMOpenKey";
inline constexpr std::string_view kVibOpenKey = "VibOpenKey";

// Log lines.
inline constexpr std::string_view kStartFlowLog = "Start vent game scene flow";
inline constexpr std::string_view kLoadLevelLog = "Load level :";
inline constexpr std::string_view kSpawnPointLog = "LoadCompleted: SpawnPoint  : ";
inline constexpr std::string_view kChangeCarLog = "切换车辆： ";
inline constexpr std::string_view kActionDownLog = "HandleActionDown :  ";
inline constexpr std::string_view kSelectedItemError = "GetSelectedItem error ";
inline constexpr std::string_view kExampleLog = "Here are sub template demo.";
inline constexpr std::string_view kExampleAdLog = "OrvolandSub template Show reward ad isSuccess:";
inline constexpr std::string_view kExampleAdPlacement = "OrvolandSub";
inline constexpr std::string_view kBgTileName = "Bg_";
inline constexpr std::string_view kScreenshotLog = "生成了一张屏幕快照";
inline constexpr std::string_view kScreenshotFile = "/Screenshot.png";  // in the persistent data folder
inline constexpr std::string_view kLineGroupName = "LineGroup";
inline constexpr std::string_view kPadGroupName = "ChongjiaoGroup";
inline constexpr std::string_view kCarMouthName = "CarMouth";
inline constexpr std::string_view kThrowableName = "Level4DragItem";
inline constexpr std::string_view kAimTag = "Aim";
inline constexpr std::string_view kBugTargetMark = "BugB";
inline constexpr std::string_view kFoundObjectLog = "Found object: ";
inline constexpr std::string_view kPadNamePrefix = "chongjiao_";
inline constexpr std::string_view kPadLog = "添加虫胶片 : ";
inline constexpr std::string_view kPadCapLog = "达到上限了， 不能再布胶了！！！";
inline constexpr std::string_view kGlueLevelMark = "06";

// Camera: template names with these parts get an orthographic camera.
inline constexpr std::string_view kOrthographicMarks[] = {"04", "06"};

// Timings (seconds) and numbers.
inline constexpr float kCueDuration = 2.5f;
inline constexpr float kSaveStorageInterval = 15.0f;
inline constexpr float kCarStoneCheckDelay = 1.0f;
inline constexpr int kSprayKeepsOnLevel = 4;
inline constexpr float kPosUpdateDepth = 15.0f;

}  // namespace orvo::pestcontrol
