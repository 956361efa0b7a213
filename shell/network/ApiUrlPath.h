#pragma once
// Addresses of the web service: the configured server address followed by each endpoint's path. Query
// values are percent-encoded, so typed or received text cannot change what a request asks for.
#include <string>
#include <string_view>

namespace orvo::shell {

class ApiUrlPath {
 public:
  ApiUrlPath() = delete;

  // The app configuration's server address (WebServiceConfig).
  static std::string BaseUrl();

  static std::string AuthCode() { return BaseUrl() + "/v1/authCode"; }
  static std::string CheckAuthCode() { return BaseUrl() + "/v1/checkAuthCode"; }
  static std::string PhoneLogin() { return BaseUrl() + "/v1/login"; }
  static std::string phoneFromToken() { return BaseUrl() + "/v1/phoneFromToken"; }
  static std::string UserFromToken() { return BaseUrl() + "/v1/userFromToken"; }
  static std::string RefreshToken() { return BaseUrl() + "/v1/refreshToken"; }
  static std::string UserLogout() { return BaseUrl() + "/v1/userLogout"; }
  static std::string GetSignin() { return BaseUrl() + "/v1/signin"; }

  // The GET addresses with their queries, every value percent-encoded.
  static std::string CheckAuthCodeQuery(std::string_view phoneNumber, std::string_view authCode, int checkType = 0);
  static std::string UserFromTokenQuery(std::string_view token);
  static std::string GetSigninQuery(int product);
};

}  // namespace orvo::shell
