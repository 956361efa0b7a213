#pragma once
// Configuration assets of the hub, edited as data assets of the main package (every value is set in the
// asset), and the run-time records the configuration-objects manager builds from them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"

namespace engine {
template <class T>
class StructSchema;
}

namespace orvo::shell {

using SpriteRef = std::shared_ptr<engine::ui::Sprite>;

struct SubTaskImage {
  SpriteRef image;
  std::string content;
  static void Describe(engine::StructSchema<SubTaskImage>& s);
};

struct SubTaskItem {
  std::string subTaskName_en;  // the English project name
  std::string subTaskName;
  std::string subTaskPath;
  std::string subTaskInfoTranslateID;  // localisation key of the description
  std::string SubTaskInfo;
  SpriteRef IocnImage;
  std::vector<SubTaskImage> images;
  static void Describe(engine::StructSchema<SubTaskItem>& s);
};

struct TaskConfig {
  std::vector<SubTaskItem> subTasks;
  static void Describe(engine::StructSchema<TaskConfig>& s);
};

class SubTaskInfoConfigAsset : public engine::ConfigAsset {
 public:
  std::vector<TaskConfig> tasks;
};

class ActivityAssetsConfigAsset : public engine::ConfigAsset {
 public:
  enum class ActivityType { Signin = 3 };
  struct ActivityAssetConfig {
    ActivityType activityType = ActivityType::Signin;
    SpriteRef image;
    std::string imagePath;  // asset address of the poster image
    static void Describe(engine::StructSchema<ActivityAssetConfig>& s);
  };
  std::vector<ActivityAssetConfig> ActivityAssets;
};

// Read by nothing.
class CaptainerConfig : public engine::ConfigAsset {
 public:
  int32_t heart = 0;
};

struct SubTaskImageData {
  SpriteRef image;
  std::string content;
};

struct SubTaskData {
  SpriteRef SubTaskIocn;
  std::string SubTaskName_en;
  std::string SubTaskName;
  std::string SubTaskInfo;
  std::string SubTaskPath;
  std::string SubTaskInfoTranslateID;
  std::vector<SubTaskImageData> Images;
};

struct ActivityShareAssetData {
  enum class ActivityType { Signin = 3 };
  ActivityType activity = ActivityType::Signin;
  SpriteRef image;
  std::string text;
};

}  // namespace orvo::shell
