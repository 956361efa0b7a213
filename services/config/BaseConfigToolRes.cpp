/*
 * Registers the build configuration with the type catalogue as a configuration asset, so that
 * BuiltinConfig can load it by type.
 */
#include "services/config/BaseConfigToolRes.h"

#include "engine/core/TypeBuilder.h"

ENGINE_REGISTER_TYPE(orvo::services::BaseConfigToolRes, "BaseConfigToolRes") {
  using orvo::services::BaseConfigToolRes;
  // The class derives through ConfigResSingleton; that template adds no data members, so
  // ConfigAsset is named directly as the base.
  t.Base<engine::ConfigAsset>();
  t.Field("SDK_DefineSymbol", &BaseConfigToolRes::SDK_DefineSymbol);
  t.Field("UrlType", &BaseConfigToolRes::UrlType);
  t.Field("Version", &BaseConfigToolRes::Version);
  t.Field("BuildNum", &BaseConfigToolRes::BuildNum);
  t.Field("GooglePlayURL", &BaseConfigToolRes::GooglePlayURL);
  t.Field("URLPrivacyPolicy", &BaseConfigToolRes::URLPrivacyPolicy);
  t.Field("WX_Unit_ID_Banner", &BaseConfigToolRes::WX_Unit_ID_Banner);
  t.Field("WX_Unit_ID_Rewarded", &BaseConfigToolRes::WX_Unit_ID_Rewarded);
  t.Field("WX_Unit_ID_Interstitial", &BaseConfigToolRes::WX_Unit_ID_Interstitial);
  t.Field("UseWXADMode", &BaseConfigToolRes::UseWXADMode);
}
