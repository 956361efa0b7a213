/*
 * Gives each UI group its text name and binds the page entries to the named fields through which
 * the type catalogue fills the table from an asset.
 */
#include "services/config/AppUIConfigAsset.h"

namespace orvo::services {

const char* AppUIConfigAsset::GroupName(Group group) {
  switch (group) {
    case Group::Main: return "Main";
    case Group::Notify: return "Notify";
    case Group::Popup: return "Popup";
    case Group::Toast: return "Toast";
    case Group::System: return "System";
  }
  // Reached only by a value outside the enum, such as an integer 7 cast to Group; it is named as
  // Main, so a caller is not handed null.
  return "Main";
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::AppUIConfigAsset, "AppUIConfigAsset") {
  using orvo::services::AppUIConfigAsset;
  t.Base<engine::ConfigAsset>();
  // The quoted names are the asset's field names, so a renamed member must keep its string for
  // existing data to match.
  t.Field("dialog", &AppUIConfigAsset::dialog);
  t.Field("toast", &AppUIConfigAsset::toast);
  t.Field("login", &AppUIConfigAsset::login);
  t.Field("home", &AppUIConfigAsset::home);
  t.Field("UserCentre_UserIDInfo", &AppUIConfigAsset::UserCentre_UserIDInfo);
  t.Field("UserCentre_AboutUS", &AppUIConfigAsset::UserCentre_AboutUS);
  t.Field("UserCentre_GameInfo", &AppUIConfigAsset::UserCentre_GameInfo);
  t.Field("subTaskMain", &AppUIConfigAsset::subTaskMain);
  t.Field("subTaskMain_TaskInfo", &AppUIConfigAsset::subTaskMain_TaskInfo);
  t.Field("result", &AppUIConfigAsset::result);
  t.Field("settingDialog", &AppUIConfigAsset::settingDialog);
  t.Field("launchInfo", &AppUIConfigAsset::launchInfo);
  t.Field("loding", &AppUIConfigAsset::loding);
  t.Field("download", &AppUIConfigAsset::download);
}
