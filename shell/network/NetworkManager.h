#pragma once
// The one client of the maker's web service: GET and POST with the standard headers, the reply turned
// into a typed record. Exactly one of the two callbacks runs later on the main thread (either may be
// empty and is then skipped); callbacks of a destroyed manager are dropped. The client never logs a
// GET address, a token, a reply text or a header value.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/net/HttpTransport.h"
#include "shell/network/ApiRecords.h"

namespace engine::net {
class HttpClient;
}

namespace orvo::shell {

class NetworkManager : public engine::Behaviour {
 public:
  using ErrorCallback = std::function<void(const std::string& message)>;
  template <class R>
  using SuccessCallback = std::function<void(const R& reply)>;
  // The user's bearer token while the user store holds one that is neither empty nor expired; empty
  // otherwise. The account code installs it; until then there is no token.
  using TokenSource = std::function<std::string()>;
  // The game manager's platform name; none when there is no name at all (the header is then left out).
  using PlatformNameSource = std::function<std::optional<std::string>()>;

  NetworkManager();
  ~NetworkManager() override;

  template <class R>
  void GetHttp(const std::string& url, SuccessCallback<R> onSuccess, ErrorCallback onError) {
    Send(false, url, {}, Parser<R>(std::move(onSuccess), onError), onError);
  }
  template <class Q, class R>
  void PostHttp(const std::string& url, const Q& body, SuccessCallback<R> onSuccess, ErrorCallback onError) {
    Send(true, url, nlohmann::json(body).dump(), Parser<R>(std::move(onSuccess), onError), onError);
  }

  struct LocalTime {
    engine::DateTime local;
    int utcOffsetSeconds = 0;
  };
  // The device's current local date-time with its offset from UTC.
  LocalTime GetAccurateLocalTime() const;

  // The SMS-code request for a phone number: the current UTC time in Unix milliseconds, taken once, in
  // the body and in the signature (MD5 of phone number, time and salt joined).
  static GetAuthCodeRequest MakeGetAuthCodeRequest(const std::string& phoneNumber, const std::string& salt);
  static std::string SignAuthCode(const std::string& phoneNumber, int64_t timestamp, const std::string& salt);

  void SetTokenSource(TokenSource source) { tokenSource_ = std::move(source); }
  void SetPlatformNameSource(PlatformNameSource source) { platformNameSource_ = std::move(source); }
  // Requests go through this transport from now on (null: the real one). Requests in flight are dropped.
  void SetTransport(std::shared_ptr<engine::net::HttpTransport> transport);

  // The headers every request carries, in order.
  engine::net::HttpHeaders RequestHeaders(bool logTokenHeader) const;

  void OnDestroy() override;

 private:
  using TextCallback = std::function<void(const std::string& text)>;

  template <class R>
  static TextCallback Parser(SuccessCallback<R> onSuccess, ErrorCallback onError) {
    return [onSuccess = std::move(onSuccess), onError = std::move(onError)](const std::string& text) {
      R reply;
      try {
        reply = nlohmann::json::parse(text).get<R>();
      } catch (const nlohmann::json::parse_error& error) {
        // The parser's message quotes the text where it stopped, which may be a token: the position only.
        if (onError) onError(NotJsonMessage(error.byte));
        return;
      } catch (const nlohmann::json::exception& error) {
        if (onError) onError(std::string("解析失败：") + error.what());
        return;
      }
      if (onSuccess) onSuccess(reply);
    };
  }

  static std::string NotJsonMessage(size_t position);
  void Send(bool post, const std::string& url, std::string body, TextCallback onText, ErrorCallback onError);
  engine::net::HttpClient& Client();

  TokenSource tokenSource_;
  PlatformNameSource platformNameSource_;
  std::shared_ptr<engine::net::HttpTransport> transport_;
  std::unique_ptr<engine::net::HttpClient> client_;
};

}  // namespace orvo::shell
