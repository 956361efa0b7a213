#pragma once
// The build configuration: which content host the app talks to, the content version and build texts,
// and the mini-program ad unit ids. A built-in configuration asset ("BaseConfigToolRes.asset").
#include <string>

#include "services/config/ConfigSingletons.h"

namespace orvo::services {

enum class HostUrlType { Offline = 0, Local = 1, Release = 2, OnLineDev = 3 };

class BaseConfigToolRes : public Dox44::Utils::ConfigResSingleton<BaseConfigToolRes> {
 public:
  std::string SDK_DefineSymbol = "BRANCH_SDK";
  HostUrlType UrlType = HostUrlType::Offline;
  std::string Version;
  std::string BuildNum;
  std::string GooglePlayURL;
  std::string URLPrivacyPolicy;
  std::string WX_Unit_ID_Banner;
  std::string WX_Unit_ID_Rewarded;
  std::string WX_Unit_ID_Interstitial;
  bool UseWXADMode = false;

  bool IsOfflineMode() const { return UrlType == HostUrlType::Offline; }
  const std::string& Get_AD_UNIT_ID_REWARDED() const { return WX_Unit_ID_Rewarded; }
  const std::string& Get_AD_UNIT_ID_INTERSTITIAL() const { return WX_Unit_ID_Interstitial; }
  const std::string& Get_AD_UNIT_ID_BANNER() const { return WX_Unit_ID_Banner; }
  void SetVersionString(std::string version) { Version = std::move(version); }
  void SetBuildNum(std::string num) { BuildNum = std::move(num); }
};

}  // namespace orvo::services
