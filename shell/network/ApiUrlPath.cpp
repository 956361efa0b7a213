/*
 * Builds the query addresses by joining an endpoint's path and its parameters; the server address
 * is looked up on each call, so a changed configuration applies to the next address built.
 */
#include "shell/network/ApiUrlPath.h"

#include "engine/net/HttpClient.h"
#include "shell/network/WebServiceConfig.h"

namespace orvo::shell {

namespace {
std::string Encode(std::string_view value) { return engine::net::HttpClient::PercentEncode(value); }
}  // namespace

std::string ApiUrlPath::BaseUrl() { return WebServiceConfig::ServerUrl(); }

std::string ApiUrlPath::CheckAuthCodeQuery(std::string_view phoneNumber, std::string_view authCode, int checkType) {
  // The integer needs no encoding: std::to_string writes digits and at most a minus sign.
  return CheckAuthCode() + "?phoneNumber=" + Encode(phoneNumber) + "&authCode=" + Encode(authCode) +
         "&checkType=" + std::to_string(checkType);
}

std::string ApiUrlPath::UserFromTokenQuery(std::string_view token) { return UserFromToken() + "?token=" + Encode(token); }

std::string ApiUrlPath::GetSigninQuery(int product) { return GetSignin() + "?product=" + std::to_string(product); }

}  // namespace orvo::shell
