#pragma once
// The page table of the form manager: one entry per page, each with its template, its page key (the
// address of the template in the main package) and the UI group that receives it.
#include <memory>
#include <string>

#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::services {

class AppUIConfigAsset : public engine::ConfigAsset {
 public:
  enum class Group { Main = 0, Notify = 1, Popup = 2, Toast = 3, System = 4 };
  static constexpr Group AllGroups[] = {Group::Main, Group::Notify, Group::Popup, Group::Toast, Group::System};
  static const char* GroupName(Group group);

  struct UIAsset {
    std::shared_ptr<engine::TemplateAsset> asset;
    std::string Path;
    Group group = Group::Main;

    static void Describe(engine::StructSchema<UIAsset>& s) {
      s.Field("asset", &UIAsset::asset);
      s.Field("Path", &UIAsset::Path);
      s.Field("group", &UIAsset::group);
    }
  };

  UIAsset dialog;
  UIAsset toast;
  UIAsset login;
  UIAsset home;
  UIAsset UserCentre_UserIDInfo;
  UIAsset UserCentre_AboutUS;
  UIAsset UserCentre_GameInfo;
  UIAsset subTaskMain;
  UIAsset subTaskMain_TaskInfo;
  UIAsset result;
  UIAsset settingDialog;
  UIAsset launchInfo;
  UIAsset loding;
  UIAsset download;
};

}  // namespace orvo::services
