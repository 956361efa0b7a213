#pragma once
// The app layer's HTTP service: plain and enciphered text requests, typed downloads and a raw upload.
// Each call starts a routine on the manager and returns at once; the routine waits for the HTTP client and
// then calls the callback once (a null callback is allowed). Requests in flight when the manager's object
// is switched off or destroyed end without a callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/HttpClient.h"
#include "foundation/runtime/BehaviourSingleton.h"

namespace engine::assets {
class BundleReader;
}
namespace engine::audio {
class AudioClip;
}
namespace engine::ui {
class Texture2D;
}

namespace orvo::services {

// The kinds of audio a clip download may hold; the decoder recognises the data itself.
enum class AudioType { UNKNOWN = 0, WAV, OGGVORBIS, MPEG, FLAC };

class EngineNetworkManager : public Dox44::Utils::BehaviourSingleton<EngineNetworkManager> {
 public:
  using Text = std::optional<std::string>;
  using TextResult = std::function<void(bool failed, const Text& text)>;
  using BytesResult =
      std::function<void(bool failed, const Text& errorText, std::optional<std::vector<uint8_t>> bytes)>;
  using TextureResult =
      std::function<void(bool failed, const Text& errorText, std::shared_ptr<engine::ui::Texture2D> image)>;
  using PackageResult =
      std::function<void(bool failed, const Text& errorText, std::shared_ptr<engine::assets::BundleReader> package)>;
  using ClipResult =
      std::function<void(bool failed, const Text& errorText, std::shared_ptr<engine::audio::AudioClip> clip)>;
  using UploadResult = std::function<void(bool failed)>;

  static constexpr const char* kTokenKey = "user_token";
  static inline const std::string ApiHostCN;

  // The held access token: read when the component starts, none before.
  std::optional<std::string> user_token;

  void Start() override;

  void Get(const std::optional<std::string>& url, TextResult actionResult, bool isRealUrl);
  void Post(const std::optional<std::string>& serverURL, const std::optional<std::string>& data,
            TextResult actionResult);
  void GetBytes(const std::string& url, BytesResult actionResult);
  void GetTexture(const std::string& url, TextureResult actionResult);
  void GetAssetBundle(const std::string& url, PackageResult actionResult);
  void GetAudioClip(const std::string& url, ClipResult actionResult, AudioType audioType);
  void UploadByPut(const std::string& url, std::string contentBytes, UploadResult actionResult);
  bool isLogin();

  // The JSON text of the request envelope: {"success":false,"data":<Base64 cipher text or "">}.
  static std::string EnvelopeBody(const std::optional<std::string>& payload);

  // The client used for every request (a curl client of its own unless replaced).
  void SetHttpClient(std::shared_ptr<engine::net::HttpClient> client) { client_ = std::move(client); }
  engine::net::HttpClient& client();

 private:
  struct Reply;
  std::shared_ptr<Reply> Send(engine::net::HttpRequest request);
  static engine::WaitAwaiter Arrival(const std::shared_ptr<Reply>& reply);
  void AddToken(engine::net::HttpHeaders& headers) const;

  engine::Routine GetRoutine(std::string url, TextResult actionResult, bool isRealUrl);
  engine::Routine PostRoutine(std::string url, std::string body, TextResult actionResult);
  engine::Routine DownloadRoutine(std::string url,
                                  std::function<void(bool, const Text&, const engine::net::HttpResponse*)> finish);
  engine::Routine UploadRoutine(std::string url, std::string body, UploadResult actionResult);

  std::shared_ptr<engine::net::HttpClient> client_;
};

}  // namespace orvo::services
