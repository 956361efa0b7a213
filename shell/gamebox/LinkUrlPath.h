#pragma once
// The external pages the hub opens in the system browser; deployment settings fixed by the build.
#include <string>

namespace orvo::shell {

struct LinkUrlPath {
  static const std::string Orvo;  // the maker's home page
  static const std::string ICP;   // the public website-registration lookup
  static const std::string UserAgreement;
  static const std::string PrivacyPolicy;
  static const std::string ChildProtectionStatement;
};

}  // namespace orvo::shell
