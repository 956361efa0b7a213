#include "services/web/EngineNetworkManager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/assets/BundleReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/DataFolders.h"
#include "engine/ui/Texture2D.h"
#include "services/app/LDebug.h"
#include "services/web/AES.h"
#include "services/web/Models.h"

namespace orvo::services {

using engine::net::HttpMethod;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

namespace {

constexpr std::chrono::seconds kTextTimeout(NetworkSetting::NetConnectTimeout);
constexpr std::chrono::seconds kTransferTimeout(NetworkSetting::NetTransferTimeout);

bool Failed(const HttpResponse& r) { return !r.Succeeded(); }

std::string ErrorText(const HttpResponse& r) {
  if (r.error != engine::net::HttpError::None)
    return r.errorMessage.empty() ? engine::net::HttpErrorName(r.error) : r.errorMessage;
  return "HTTP/1.1 " + std::to_string(r.status) + (r.statusMessage.empty() ? "" : " " + r.statusMessage);
}

// The text of a reply from `url` that arrived; true (failed) when the envelope says `success: false`, or
// when the body is no JSON envelope (logged). A reply without the member is not a refusal.
bool OpenEnvelope(const std::string& body, const std::string& url, EngineNetworkManager::Text& text) {
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Log::Error("the reply of " + url + " is not a JSON envelope");
    return true;
  }
  Models::Data envelope;
  from_json(j, envelope);
  text = envelope.data.empty() ? std::nullopt : AES::Decode(envelope.data);
  const auto flag = j.find("success");
  return flag != j.end() && *flag == false;
}

std::span<const uint8_t> Bytes(const std::string& body) {
  return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
}

}  // namespace

struct EngineNetworkManager::Reply {
  bool done = false;
  HttpResponse response;
};

// The wait for a reply, made outside the co_await expression (GCC 12 destroys temporaries made inside
// one twice).
engine::WaitAwaiter EngineNetworkManager::Arrival(const std::shared_ptr<Reply>& reply) {
  return engine::Until([reply] { return reply->done; });
}

void EngineNetworkManager::Start() {
  user_token = engine::storage::CredentialStore::Current().Get(kTokenKey).value_or("");
}

bool EngineNetworkManager::isLogin() {
  if (!user_token) user_token = engine::storage::CredentialStore::Current().Get(kTokenKey).value_or("");
  return !user_token->empty();
}

engine::net::HttpClient& EngineNetworkManager::client() {
  if (!client_) client_ = std::make_shared<engine::net::HttpClient>();
  return *client_;
}

std::string EngineNetworkManager::EnvelopeBody(const std::optional<std::string>& payload) {
  nlohmann::ordered_json j;
  to_json(j, Models::Data{false, AES::Encode(payload).value_or("")});
  return j.dump();
}

void EngineNetworkManager::AddToken(engine::net::HttpHeaders& headers) const {
  // A request without a token carries no authorization header at all.
  if (user_token && !user_token->empty()) headers.emplace_back("authorization", *user_token);
}

std::shared_ptr<EngineNetworkManager::Reply> EngineNetworkManager::Send(HttpRequest request) {
  auto reply = std::make_shared<Reply>();
  client().Send(std::move(request), [reply](const HttpResponse& r) {
    reply->response = r;
    reply->done = true;
  });
  return reply;
}

void EngineNetworkManager::Get(const std::optional<std::string>& url, TextResult actionResult, bool isRealUrl) {
  std::string address = isRealUrl ? url.value_or("") : ApiHostCN + url.value_or("");
  StartRoutine(GetRoutine(std::move(address), std::move(actionResult), isRealUrl));
}

engine::Routine EngineNetworkManager::GetRoutine(std::string url, TextResult actionResult, bool isRealUrl) {
  engine::Log::Info(url);
  HttpRequest request;
  request.method = HttpMethod::Get;
  request.url = url;
  AddToken(request.headers);
  request.timeout = kTextTimeout;
  auto reply = Send(std::move(request));
  auto arrival = Arrival(reply);
  co_await arrival;
  const HttpResponse& r = reply->response;
  bool failed = Failed(r);
  Text text;
  if (failed) {
    text = ErrorText(r);
    LDebug::Log("NetWork error", "Make sure INTERNET available or you may lose data");
  } else if (isRealUrl) {
    text = r.body;
  } else {
    failed = OpenEnvelope(r.body, url, text);
  }
  if (actionResult) actionResult(failed, text);
}

void EngineNetworkManager::Post(const std::optional<std::string>& serverURL, const std::optional<std::string>& data,
                                TextResult actionResult) {
  std::string address = ApiHostCN + serverURL.value_or("");
  LDebug::Log("try to post:" + address);
  StartRoutine(PostRoutine(std::move(address), EnvelopeBody(data), std::move(actionResult)));
}

engine::Routine EngineNetworkManager::PostRoutine(std::string url, std::string body, TextResult actionResult) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = url;
  request.body = std::move(body);
  request.headers.emplace_back("Content-Type", "application/json");
  AddToken(request.headers);
  request.timeout = kTextTimeout;
  auto reply = Send(std::move(request));
  auto arrival = Arrival(reply);
  co_await arrival;
  const HttpResponse& r = reply->response;
  bool failed = Failed(r);
  Text text;
  if (failed) {
    text = ErrorText(r);
    LDebug::LogError("NetWork error", "Opps, There are some problems. uwr.downloadHandler.text:" + r.body +
                                          " error: " + *text);
  } else {
    failed = OpenEnvelope(r.body, url, text);
  }
  if (actionResult) actionResult(failed, text);
}

engine::Routine EngineNetworkManager::DownloadRoutine(
    std::string url, std::function<void(bool, const Text&, const HttpResponse*)> finish) {
  HttpRequest request;
  request.method = HttpMethod::Get;
  request.url = url;
  request.timeout = kTransferTimeout;
  auto reply = Send(std::move(request));
  auto arrival = Arrival(reply);
  co_await arrival;
  if (Failed(reply->response)) finish(true, ErrorText(reply->response), nullptr);
  else finish(false, std::nullopt, &reply->response);
}

void EngineNetworkManager::GetBytes(const std::string& url, BytesResult actionResult) {
  StartRoutine(DownloadRoutine(url, [cb = std::move(actionResult)](bool failed, const Text& error,
                                                                   const HttpResponse* r) {
    if (!cb) return;
    if (failed) return cb(true, error, std::nullopt);
    auto bytes = Bytes(r->body);
    cb(false, std::nullopt, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }));
}

void EngineNetworkManager::GetTexture(const std::string& url, TextureResult actionResult) {
  StartRoutine(DownloadRoutine(url, [cb = std::move(actionResult), url](bool failed, const Text& error,
                                                                        const HttpResponse* r) {
    if (!cb) return;
    if (failed) return cb(true, error, nullptr);
    auto image = engine::ui::Texture2D::DecodeImage(Bytes(r->body), url);
    if (!image) return cb(true, std::string("the reply is not an image"), nullptr);
    cb(false, std::nullopt, std::make_shared<engine::ui::Texture2D>(std::move(*image)));
  }));
}

void EngineNetworkManager::GetAssetBundle(const std::string& url, PackageResult actionResult) {
  StartRoutine(DownloadRoutine(url, [cb = std::move(actionResult)](bool failed, const Text& error,
                                                                   const HttpResponse* r) {
    if (!cb) return;
    if (failed) return cb(true, error, nullptr);
    // The reader reads its assets from a file; the open file outlives its name.
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(engine::storage::DataFolders::Temporary(), ec);
    static uint64_t serial = 0;
    const fs::path file = engine::storage::DataFolders::Temporary() /
                          ("download-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".bundle");
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(r->body.data(), static_cast<std::streamsize>(r->body.size()));
      if (!out) {
        fs::remove(file, ec);
        return cb(true, std::string("the package could not be kept"), nullptr);
      }
    }
    std::shared_ptr<engine::assets::BundleReader> package =
        engine::assets::BundleReader::Open(file, engine::assets::Decryption::None);
    fs::remove(file, ec);
    if (!package) return cb(true, std::string("the reply is not an asset package"), nullptr);
    cb(false, std::nullopt, std::move(package));
  }));
}

void EngineNetworkManager::GetAudioClip(const std::string& url, ClipResult actionResult, AudioType) {
  StartRoutine(DownloadRoutine(url, [cb = std::move(actionResult), url](bool failed, const Text& error,
                                                                        const HttpResponse* r) {
    if (!cb) return;
    if (failed) return cb(true, error, nullptr);
    auto clip = engine::audio::AudioClip::Decode(engine::audio::AudioClip::NameFromAddress(url), Bytes(r->body));
    if (!clip) return cb(true, std::string("the reply is not an audio clip"), nullptr);
    cb(false, std::nullopt, std::move(clip));
  }));
}

void EngineNetworkManager::UploadByPut(const std::string& url, std::string contentBytes, UploadResult actionResult) {
  StartRoutine(UploadRoutine(url, std::move(contentBytes), std::move(actionResult)));
}

engine::Routine EngineNetworkManager::UploadRoutine(std::string url, std::string body, UploadResult actionResult) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = std::move(url);
  request.body = std::move(body);
  request.headers.emplace_back("Content-Type", "");
  request.timeout = kTransferTimeout;
  auto reply = Send(std::move(request));
  auto arrival = Arrival(reply);
  co_await arrival;
  if (actionResult) actionResult(Failed(reply->response));
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::EngineNetworkManager, "EngineNetworkManager") {
  t.Base<engine::Behaviour>();
}
