/*
 * Loads the hub's configuration step by step in coroutines and keeps the results on one behaviour.
 * ConfigInit drives the sequence: the page table goes to the UI manager, the poster configuration
 * lands in ActivityAssetsConfigAsset and then has its images filled in, and the language object is
 * created last. A page table, poster configuration or language object that cannot be loaded is
 * logged and does not stop the steps after it. ParseSubTaskConfig stands apart from that sequence
 * and rebuilds subTaskDataList from an asset its caller supplies.
 */
#include "shell/config/ConfigObjectManager.h"

#include <functional>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/ResourcePackage.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Sprite.h"
#include "services/config/AppUIConfigAsset.h"
#include "services/ui/manager/UIManager.h"
#include "shell/account/UserInfoManager.h"
#include "shell/config/AppConfig.h"
#include "shell/middleware/OrvolandMiddleWare.h"

namespace orvo::shell {

namespace {
constexpr const char* kMainPackage = "MainPackage";

// A load from the main package by its name, whatever the default package is; none without that package.
std::shared_ptr<engine::assets::AssetHandle> LoadFromMainPackage(const std::string& address, engine::assets::AssetType type) {
  auto package = engine::assets::AssetSystem::Current().GetPackage(kMainPackage);
  if (!package) {
    engine::Log::Error(std::string("No package ") + kMainPackage + " to load " + address + " from");
    return nullptr;
  }
  return package->LoadAssetAsync(address, std::move(type));
}

// The switch has no default case, so a compiler can warn about a channel added to the enumeration
// without a name here; such a value reads as "Unknown".
const char* ChannelName(shell::ChannelType channel) {
  switch (channel) {
    case ChannelType::ORVO: return "ORVO";
    case ChannelType::巨量: return "巨量";
    case ChannelType::OPPO: return "OPPO";
    case ChannelType::荣耀: return "荣耀";
    case ChannelType::应用宝: return "应用宝";
    case ChannelType::小米: return "小米";
    case ChannelType::VIVO: return "VIVO";
    case ChannelType::华为: return "华为";
    case ChannelType::魅族: return "魅族";
    case ChannelType::小红书: return "小红书";
    case ChannelType::B站: return "B站";
    case ChannelType::GOOGLE: return "GOOGLE";
    case ChannelType::APPLE: return "APPLE";
  }
  return "Unknown";
}
}  // namespace

engine::Routine ConfigObjectManager::ConfigInit() {
  // The object can be destroyed while a step is suspended, so self is tested after an await before
  // another member is used. Nothing after LanguageManagerInit touches the object, so the last
  // awaits need no test.
  engine::Ref<ConfigObjectManager> self(this);
  engine::Log::Info("ConfigInit 222");
  co_await AppConfig::Instance().InitConfig();
  if (!self) co_return;
  engine::Log::Info(std::string("Channel: ") + ChannelName(AppConfig::Instance().ChannelType()));
  engine::Log::Info("ConfigInit 333");
  co_await AppUIConfigAssetInit();
  if (!self) co_return;
  engine::Log::Info("ConfigInit 444");
  co_await ActivityConfigAssetInit();
  if (!self) co_return;
  // Has to follow the poster step, because the member is copied into the routine's parameter at
  // the call. On the GOOGLE channel it still holds whatever it held before; if that is null, the
  // routine logs an error and the language step follows.
  co_await LoadAllActivitySprites(ActivityAssetsConfigAsset);
  if (!self) co_return;
  co_await LanguageManagerInit();
  co_await engine::NextFrame();
}

engine::Routine ConfigObjectManager::UserDataInit() {
  if (UserInfoManager* store = UserInfoManager::Instance()) co_await store->Init();
  else engine::Log::Error("UserDataInit: there is no user store");
  co_await engine::NextFrame();
}

engine::Routine ConfigObjectManager::AppUIConfigAssetInit() {
  std::shared_ptr<services::AppUIConfigAsset> table;
  uiConfigHandle_ = LoadFromMainPackage(ConfigUIAssetPath, {});
  if (uiConfigHandle_) {
    co_await uiConfigHandle_;
    table = uiConfigHandle_->GetAsset<services::AppUIConfigAsset>();
    if (!table) engine::Log::Error(std::string("No page table at ") + ConfigUIAssetPath + ": " + uiConfigHandle_->error());
  }
  // Reached on the failure paths too: without the package or the asset, table is still null and
  // the UI manager is given that null.
  if (auto* pages = UI::Framework::UIManager::Instance()) pages->SetPortrait(table);
}

engine::Routine ConfigObjectManager::ActivityConfigAssetInit() {
  if (AppConfig::Instance().ChannelType() != ChannelType::GOOGLE) {
    engine::Ref<ConfigObjectManager> self(this);
    // The callback holds a Ref and not a bare this, so a configuration that arrives after the
    // object is gone is dropped. A null one returns before the assignment and leaves the member as
    // it was.
    std::function<void(std::shared_ptr<orvo::shell::ActivityAssetsConfigAsset>)> arrived =
        [self](std::shared_ptr<orvo::shell::ActivityAssetsConfigAsset> config) {
          if (!config) {
            engine::Log::Error(std::string("The activity posters could not be loaded from ") + ConfigActivityAssetPath);
            return;
          }
          if (self) self->ActivityAssetsConfigAsset = std::move(config);
        };
    co_await Dox44::PMiddleWare::OrvolandMiddleWare::IELoadAsync<orvo::shell::ActivityAssetsConfigAsset>(
        ConfigActivityAssetPath, arrived);
  }
  co_await engine::NextFrame();
}

engine::Routine ConfigObjectManager::LoadAllActivitySprites(std::shared_ptr<orvo::shell::ActivityAssetsConfigAsset> config) {
  if (!config) {
    engine::Log::Error("LoadAllActivitySprites: there is no activity poster configuration");
    co_return;
  }
  for (size_t i = 0; i < config->ActivityAssets.size(); ++i) {
    const std::string address = config->ActivityAssets[i].imagePath;
    if (address.empty()) continue;
    // The lambda shares ownership of config and finds the entry by its index, so the entry can be
    // reached after the suspension even if the member has been given another configuration
    // meanwhile.
    std::function<void(std::shared_ptr<engine::ui::Sprite>)> arrived = [config, i, address](std::shared_ptr<engine::ui::Sprite> sprite) {
      auto& entry = config->ActivityAssets[i];
      entry.image = std::move(sprite);
      engine::Log::Info("activity " + std::to_string(static_cast<int>(entry.activityType)) + " image " + address +
                        (entry.image ? "" : " (not loaded)"));
    };
    // Awaiting inside the loop keeps the loads sequential: with the paths "a", "" and "b", the
    // second entry is passed over and "b" is requested once "a" has ended.
    co_await Dox44::PMiddleWare::OrvolandMiddleWare::IELoadAsync<engine::ui::Sprite>(address, arrived);
  }
  ActivityAssetsConfigAsset = std::move(config);
}

engine::Routine ConfigObjectManager::LanguageManagerInit() {
  engine::Log::Info("LanguageManagerInit ");
  auto handle = LoadFromMainPackage(LanguageObjectInitPath, engine::assets::AssetType::Of<engine::TemplateAsset>());
  if (!handle) co_return;
  co_await handle;
  if (!handle->GetAsset<engine::TemplateAsset>()) {
    engine::Log::Error(std::string("The localisation object could not be loaded: ") + handle->error());
    co_return;
  }
  // handle and made are locals of the coroutine, so both live across this await and are let go
  // when the routine ends.
  auto made = handle->InstantiateAsync(&object());
  co_await made;
  if (!made->instance()) engine::Log::Error(std::string("The localisation object could not be made: ") + made->error());
}

// Flattens the groups into one list: groups of 2 and 3 items give 5 entries, and the grouping is
// lost. Clearing first keeps a second call from doubling the list, but it also invalidates
// references to entries obtained through GetSubTaskDataList. Texts are copied, while sprites are
// shared with the asset.
void ConfigObjectManager::ParseSubTaskConfig(const SubTaskInfoConfigAsset& asset) {
  subTaskDataList.clear();
  for (const TaskConfig& group : asset.tasks) {
    for (const SubTaskItem& item : group.subTasks) {
      SubTaskData data;
      data.SubTaskName_en = item.subTaskName_en;
      data.SubTaskName = item.subTaskName;
      data.SubTaskIocn = item.IocnImage;
      data.SubTaskInfo = item.SubTaskInfo;
      data.SubTaskPath = item.subTaskPath;
      data.SubTaskInfoTranslateID = item.subTaskInfoTranslateID;
      for (const SubTaskImage& image : item.images) data.Images.push_back({image.image, image.content});
      subTaskDataList.push_back(std::move(data));
    }
  }
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::ConfigObjectManager, "ConfigObjectManager") {
  t.Base<engine::Behaviour>();
  t.Field("ActivityAssetsConfigAsset", &orvo::shell::ConfigObjectManager::ActivityAssetsConfigAsset);
}
