/*
 * Sends requests through a lazily created HttpClient and hands the outcome to callbacks. A
 * template in the header wraps the typed callback in a parser, Send adds the headers and starts
 * the request, and its completion handler passes the body of a success to that parser or a message
 * to the error callback. The token and platform name come from replaceable sources that are asked
 * anew for each request.
 */
#include "shell/network/NetworkManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/net/HttpClient.h"
#include "shell/network/MD5Utils.h"
#include "shell/network/WebServiceConfig.h"

namespace orvo::shell {

// The defaults make the manager usable before any source is installed. An unknown platform type
// yields an empty name rather than none, so the platform header is then sent with an empty value.
NetworkManager::NetworkManager()
    : tokenSource_([] { return std::string(); }),
      platformNameSource_([] { return std::optional<std::string>(PlatformNameForType(WebServiceConfig::PlatformType())); }) {}

NetworkManager::~NetworkManager() = default;

void NetworkManager::OnDestroy() { client_.reset(); }

void NetworkManager::SetTransport(std::shared_ptr<engine::net::HttpTransport> transport) {
  transport_ = std::move(transport);
  // The existing client was built with the previous transport, so it is discarded; Client() makes
  // a new one at the next request.
  client_.reset();
}

std::string NetworkManager::NotJsonMessage(size_t position) {
  return "解析失败：回复不是有效的 JSON（第 " + std::to_string(position) + " 字节）";
}

engine::net::HttpClient& NetworkManager::Client() {
  if (!client_) client_ = std::make_unique<engine::net::HttpClient>(transport_);
  return *client_;
}

engine::net::HttpHeaders NetworkManager::RequestHeaders(bool logTokenHeader) const {
  engine::net::HttpHeaders headers{{"Content-Type", "application/json"}};
  // Calling an empty std::function throws, hence the test; a missing source counts as no token.
  const std::string token = tokenSource_ ? tokenSource_() : std::string();
  if (!token.empty()) {
    headers.emplace_back("Authorization", "Bearer " + token);
    if (logTokenHeader) engine::Log::Info("自动添加 Header TokenAuthorizationBearer");
  }
  if (auto platform = platformNameSource_ ? platformNameSource_() : std::nullopt)
    headers.emplace_back("platform", *platform);
  return headers;
}

void NetworkManager::Send(bool post, const std::string& url, std::string body, TextCallback onText,
                          ErrorCallback onError) {
  // The flag passed on only decides whether adding the token is logged, which happens for POST
  // alone; the headers are the same for both.
  auto headers = RequestHeaders(post);
  if (post) engine::Log::Info("url" + url);
  // The handler captures its callbacks by value and not the manager, so it depends on no member
  // when the response arrives.
  auto done = [post, onText = std::move(onText), onError = std::move(onError)](const engine::net::HttpResponse& response) {
    if (response.Succeeded()) {
      engine::Log::Info(post ? "Success:" : "get Success:");
      onText(response.body);
      return;
    }
    std::string message;
    // No transport error means that the server did answer, with a status that is not a success:
    // status 404 with the message "Not Found" gives "请求失败: 404 Not Found".
    if (response.error == engine::net::HttpError::None) {
      message = "请求失败: " + std::to_string(response.status) + " " + response.statusMessage;
    } else {
      // No reply arrived (no connection, time-out, refused before sending).
      message = std::string("请求失败: ") + engine::net::HttpErrorName(response.error);
    }
    engine::Log::Warning(std::string(post ? "POST" : "GET") + " request failed: " +
                         (response.error == engine::net::HttpError::None ? "status " + std::to_string(response.status)
                                                                         : engine::net::HttpErrorName(response.error)));
    if (onError) onError(message);
  };
  if (post)
    Client().Post(url, std::move(headers), std::move(body), std::move(done));
  else
    Client().Get(url, std::move(headers), std::move(done));
}

NetworkManager::LocalTime NetworkManager::GetAccurateLocalTime() const {
  const engine::WallClock& clock = engine::Runtime::Current().wallClock();
  return {clock.LocalNow(), clock.UtcOffsetSeconds()};
}

std::string NetworkManager::SignAuthCode(const std::string& phoneNumber, int64_t timestamp, const std::string& salt) {
  // The three parts are joined without separators in this order: phone "123", time 456 and salt
  // "x" are hashed as "123456x". A change of order or format changes the signature.
  return MD5Utils::GetMD5FromString(phoneNumber + std::to_string(timestamp) + salt);
}

GetAuthCodeRequest NetworkManager::MakeGetAuthCodeRequest(const std::string& phoneNumber, const std::string& salt) {
  GetAuthCodeRequest request;
  request.phoneNumber = phoneNumber;
  request.type = 0;
  request.timestamp = engine::Runtime::Current().wallClock().UnixMillis();
  request.sign = SignAuthCode(phoneNumber, request.timestamp, salt);
  return request;
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::NetworkManager, "NetworkManager") { t.Base<engine::Behaviour>(); }
