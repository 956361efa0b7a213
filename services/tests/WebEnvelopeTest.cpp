// The web envelope against a cpp-httplib server on 127.0.0.1: the request body and headers, the reply
// handling (success flag, JSON, HTTP errors), the typed downloads, and the cipher on its own.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <thread>

#include "engine/assets/BundleReader.h"
#include "engine/assets/BundleWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/MainThread.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/tests/SignallingTransport.h"
#include "engine/platform/JpegEncoder.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Texture2D.h"
#include "services/web/AES.h"
#include "services/web/EngineNetworkManager.h"
#include "services/web/Models.h"

namespace orvo::services {
namespace {

using engine::net::testing::SignallingTransport;

struct Seen {
  std::string body;
  std::string contentType;
  bool hasAuthorization = false;
  std::string authorization;
};

// A mono 16-bit 8 kHz WAV of `samples` silent samples.
std::string SilentWav(uint32_t samples) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const uint32_t data = samples * 2;
  return "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) +
         u16(16) + "data" + u32(data) + std::string(data, '\0');
}

struct TextOutcome {
  int calls = 0;
  bool failed = false;
  std::optional<std::string> text;
};

class WebEnvelope : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    engine::storage::CredentialStore::Install(nullptr);
    engine::storage::DataFolders::SetTemporary(world.dataDir().path() / "tmp");
    server_.Post("/api", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content(reply_, "application/json");
      res.status = status_;
    });
    server_.Get("/api", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content(reply_, "application/json");
      res.status = status_;
    });
    server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("\0\x01\xFF", 3), "application/octet-stream");
    });
    server_.Get("/package", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(engine::assets::BundleWriter::Build({{"Assets/Notes/a.txt", "hello"}},
                                                          engine::assets::Decryption::None),
                      "application/octet-stream");
    });
    server_.Get("/clip.wav", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(SilentWav(800), "audio/wav");
    });
    server_.Get("/picture", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content(picture_, "application/octet-stream");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("gone", "text/plain");
    });
    server_.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content("ok", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  void TearDown() override {
    // Closing the client's connections lets the server's keep-alive workers end at once.
    for (auto* manager : managers_) manager->SetHttpClient(nullptr);
    manager_ = nullptr;
    client_.reset();
    transport_.reset();
    while (!server_.is_running()) std::this_thread::yield();
    server_.stop();
    thread_.join();
    engine::storage::CredentialStore::Install(nullptr);
    engine::storage::DataFolders::Reset();
  }

  void Record(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    seen_.body = req.body;
    seen_.contentType = req.get_header_value("Content-Type");
    seen_.hasAuthorization = req.has_header("authorization");
    seen_.authorization = req.get_header_value("authorization");
  }
  Seen seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

  // The manager on its object, started (so it has read the stored token).
  EngineNetworkManager& Manager(const std::optional<std::string>& storedToken) {
    if (storedToken) engine::storage::CredentialStore::Current().Set(EngineNetworkManager::kTokenKey, *storedToken);
    manager_ = world.CreateWith<EngineNetworkManager>("network");
    manager_->SetHttpClient(client_);
    managers_.push_back(manager_);
    world.Step();
    return *manager_;
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Frames until `done`, waiting on transfer completions in between (never sleeping).
  bool FramesUntil(const std::function<bool()>& done) {
    int seen = 0;
    for (int round = 0; round < 20; ++round) {
      world.Step();
      if (done()) return true;
      seen = transport_->WaitBeyond(seen);
    }
    return false;
  }

  EngineNetworkManager::TextResult Into(TextOutcome& out) {
    return [&out](bool failed, const std::optional<std::string>& text) {
      ++out.calls;
      out.failed = failed;
      out.text = text;
    };
  }

  std::shared_ptr<SignallingTransport> transport_ = std::make_shared<SignallingTransport>();
  std::shared_ptr<engine::net::HttpClient> client_ = std::make_shared<engine::net::HttpClient>(transport_);
  EngineNetworkManager* manager_ = nullptr;
  std::vector<EngineNetworkManager*> managers_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  Seen seen_;
  std::string reply_;
  std::string picture_;
  int status_ = 200;
};

std::string EnvelopeOf(bool success, const std::string& data) {
  return std::string("{\"success\":") + (success ? "true" : "false") + ",\"data\":\"" + data + "\"}";
}

TEST_F(WebEnvelope, PostSendsTheEnciphedPayloadAsAnEnvelopeWithItsHeaders) {
  auto& manager = Manager("tok-17");
  reply_ = EnvelopeOf(true, *AES::Encode("{\"ok\":1}"));
  TextOutcome out;
  manager.Post(Url("/api"), "{\"level\":3}", Into(out));
  ASSERT_TRUE(FramesUntil([&] { return out.calls > 0; }));
  const Seen s = seen();
  EXPECT_EQ(s.body, "{\"success\":false,\"data\":\"" + *AES::Encode("{\"level\":3}") + "\"}");
  EXPECT_EQ(s.contentType, "application/json");
  EXPECT_TRUE(s.hasAuthorization);
  EXPECT_EQ(s.authorization, "tok-17");  // the token as stored, no scheme word
  EXPECT_EQ(out.calls, 1);
  EXPECT_FALSE(out.failed);
  EXPECT_EQ(out.text, "{\"ok\":1}");
}

TEST_F(WebEnvelope, AnEmptyPayloadIsSentAsAnEmptyDataText) {
  auto& manager = Manager("tok");
  reply_ = EnvelopeOf(true, "");
  TextOutcome out;
  manager.Post(Url("/api"), std::nullopt, Into(out));
  ASSERT_TRUE(FramesUntil([&] { return out.calls > 0; }));
  EXPECT_EQ(seen().body, "{\"success\":false,\"data\":\"\"}");
  EXPECT_FALSE(out.failed);
  EXPECT_EQ(out.text, std::nullopt);
}

TEST_F(WebEnvelope, NoAuthorizationHeaderIsSentWithoutAToken) {
  for (bool post : {false, true}) {
    SCOPED_TRACE(post ? "Post" : "Get");
    auto& manager = Manager(std::nullopt);
    EXPECT_FALSE(manager.isLogin());
    reply_ = EnvelopeOf(true, "");
    TextOutcome out;
    if (post) manager.Post(Url("/api"), "x", Into(out));
    else manager.Get(Url("/api"), Into(out), false);
    ASSERT_TRUE(FramesUntil([&] { return out.calls > 0; }));
    EXPECT_FALSE(seen().hasAuthorization);
  }
}

TEST_F(WebEnvelope, GetCarriesTheTokenAndPassesTheRawBodyForARealAddress) {
  auto& manager = Manager("tok-3");
  EXPECT_TRUE(manager.isLogin());
  reply_ = "plain words";
  TextOutcome out;
  manager.Get(Url("/api"), Into(out), true);
  ASSERT_TRUE(FramesUntil([&] { return out.calls > 0; }));
  EXPECT_EQ(seen().authorization, "tok-3");
  EXPECT_FALSE(out.failed);
  EXPECT_EQ(out.text, "plain words");
}

// How each reply reaches the caller of Get (envelope) and Post.
struct ReplyCase {
  const char* name;
  std::string body;
  int status;
  bool failed;
  std::optional<std::string> text;  // when `checkText`
  bool checkText;
};

TEST_F(WebEnvelope, RepliesReachTheCallerAsTheirSuccessFlagAndFormSay) {
  const ReplyCase cases[] = {
      {"decoded", EnvelopeOf(true, *AES::Encode("你好")), 200, false, "你好", true},
      {"success false is a failure", EnvelopeOf(false, *AES::Encode("refused")), 200, true, "refused", true},
      {"no success member is not a failure", "{\"data\":\"" + *AES::Encode("你好") + "\"}", 200, false, "你好", true},
      {"success true without data", "{\"success\":true}", 200, false, std::nullopt, true},
      {"not JSON is a failure", "<html>oops</html>", 200, true, std::nullopt, true},
      {"a JSON array is a failure", "[1,2]", 200, true, std::nullopt, true},
      {"undecipherable data is a null text", EnvelopeOf(true, "bm90IGNpcGhlcg=="), 200, false, std::nullopt, true},
      {"an HTTP error is a failure", EnvelopeOf(true, *AES::Encode("x")), 500, true, {}, false},
  };
  auto& manager = Manager("tok");
  for (const auto& c : cases) {
    for (bool post : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (post ? " (Post)" : " (Get)"));
      reply_ = c.body;
      status_ = c.status;
      TextOutcome out;
      if (post) manager.Post(Url("/api"), "payload", Into(out));
      else manager.Get(Url("/api"), Into(out), false);
      ASSERT_TRUE(FramesUntil([&] { return out.calls > 0; }));
      EXPECT_EQ(out.calls, 1);
      EXPECT_EQ(out.failed, c.failed);
      if (c.checkText) {
        EXPECT_EQ(out.text, c.text);
      }
    }
  }
}

TEST_F(WebEnvelope, AnHttpErrorPassesTheClientsErrorText) {
  auto& manager = Manager("tok");
  status_ = 500;
  reply_ = "broken";
  TextOutcome out;
  manager.Get(Url("/api"), Into(out), true);
  ASSERT_TRUE(FramesUntil([&] { return out.calls > 0; }));
  EXPECT_TRUE(out.failed);
  ASSERT_TRUE(out.text);
  EXPECT_NE(out.text->find("500"), std::string::npos) << *out.text;
  EXPECT_TRUE(world.log().Contains("Make sure INTERNET available or you may lose data"));
}

TEST_F(WebEnvelope, DownloadsHandBackBytesOrTheError) {
  auto& manager = Manager("tok");
  int calls = 0;
  std::optional<std::vector<uint8_t>> bytes;
  manager.GetBytes(Url("/bytes"), [&](bool failed, const std::optional<std::string>& error, auto b) {
    ++calls;
    EXPECT_FALSE(failed);
    EXPECT_FALSE(error);
    bytes = std::move(b);
  });
  ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 0xFF}));

  bool failed = false;
  std::optional<std::string> error;
  bool gotImage = true;
  manager.GetTexture(Url("/missing"), [&](bool f, const std::optional<std::string>& e, auto image) {
    ++calls;
    failed = f;
    error = e;
    gotImage = image != nullptr;
  });
  ASSERT_TRUE(FramesUntil([&] { return calls > 1; }));
  EXPECT_TRUE(failed);
  EXPECT_TRUE(error && error->find("404") != std::string::npos);
  EXPECT_FALSE(gotImage);

  // Bytes that are not an image are a failure, not an empty success.
  manager.GetTexture(Url("/bytes"), [&](bool f, const std::optional<std::string>&, auto image) {
    ++calls;
    failed = f;
    gotImage = image != nullptr;
  });
  ASSERT_TRUE(FramesUntil([&] { return calls > 2; }));
  EXPECT_TRUE(failed);
  EXPECT_FALSE(gotImage);
}

// A picture download is decoded whether the server sends a PNG or a JPEG: an 8 x 4 picture whose top half
// is blue and bottom half red, rows kept from the bottom up.
TEST_F(WebEnvelope, PicturesAreDecodedFromPngAndJpegDownloads) {
  engine::ui::Texture2D source(8, 4, engine::ui::Color32{200, 30, 20, 255});
  for (int x = 0; x < 8; ++x)
    for (int y = 2; y < 4; ++y) source.SetPixel32(x, y, engine::ui::Color32{20, 40, 210, 255});
  const std::vector<uint8_t> png = source.EncodeToPng();
  const std::vector<uint8_t> jpeg = engine::platform::JpegEncoder::Encode(
      source.pixels().data(), 8, 4, 95, engine::platform::RowOrder::BottomUp);
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(jpeg.empty());
  auto& manager = Manager("tok");
  for (const auto& [what, bytes] : {std::pair{"PNG", png}, std::pair{"JPEG", jpeg}}) {
    SCOPED_TRACE(what);
    {
      std::lock_guard lock(mutex_);
      picture_.assign(bytes.begin(), bytes.end());
    }
    int calls = 0;
    bool failed = true;
    std::shared_ptr<engine::ui::Texture2D> image;
    manager.GetTexture(Url("/picture"), [&](bool f, const std::optional<std::string>&, auto i) {
      ++calls;
      failed = f;
      image = std::move(i);
    });
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    EXPECT_FALSE(failed);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 8);
    EXPECT_EQ(image->height(), 4);
    const engine::ui::Color32 bottom = image->GetPixel32(3, 0), top = image->GetPixel32(3, 3);
    EXPECT_GT(bottom.r, 150);
    EXPECT_LT(bottom.b, 80);
    EXPECT_GT(top.b, 150);
    EXPECT_LT(top.r, 80);
    EXPECT_EQ(top.a, 255);
  }
}

TEST_F(WebEnvelope, PackagesAndClipsAreDecodedFromTheirDownloads) {
  auto& manager = Manager("tok");
  std::shared_ptr<engine::assets::BundleReader> package;
  std::shared_ptr<engine::audio::AudioClip> clip;
  int calls = 0;
  manager.GetAssetBundle(Url("/package"), [&](bool failed, const std::optional<std::string>&, auto p) {
    ++calls;
    EXPECT_FALSE(failed);
    package = std::move(p);
  });
  manager.GetAudioClip(Url("/clip.wav"), [&](bool failed, const std::optional<std::string>&, auto c) {
    ++calls;
    EXPECT_FALSE(failed);
    clip = std::move(c);
  }, AudioType::WAV);
  ASSERT_TRUE(FramesUntil([&] { return calls == 2; }));
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->Read("Assets/Notes/a.txt"), "hello");  // read after the downloaded file's name is gone
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length(), 0.1, 1e-6);
  // Bytes that are not a package are a failure.
  bool failed = false;
  manager.GetAssetBundle(Url("/clip.wav"), [&](bool f, const std::optional<std::string>&, auto p) {
    ++calls;
    failed = f && !p;
  });
  ASSERT_TRUE(FramesUntil([&] { return calls == 3; }));
  EXPECT_TRUE(failed);
}

TEST_F(WebEnvelope, UploadSendsTheRawBytesWithoutToken) {
  auto& manager = Manager("tok");
  int calls = 0;
  bool failed = true;
  manager.UploadByPut(Url("/upload"), std::string("\x89PNG\0\x01", 6), [&](bool f) {
    ++calls;
    failed = f;
  });
  ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
  EXPECT_FALSE(failed);
  EXPECT_EQ(seen().body, std::string("\x89PNG\0\x01", 6));
  EXPECT_FALSE(seen().hasAuthorization);
}

TEST_F(WebEnvelope, RequestsOfADestroyedManagerEndWithoutCallback) {
  auto& manager = Manager("tok");
  reply_ = EnvelopeOf(true, "");
  TextOutcome out;
  manager.Get(Url("/api"), Into(out), true);
  manager.SetHttpClient(nullptr);  // as the manager's own client would go with it
  engine::SceneObject::DestroyImmediate(manager.sceneObject());
  manager_ = nullptr;
  managers_.clear();
  transport_->WaitBeyond(0);
  world.Step(3);
  EXPECT_EQ(out.calls, 0);
}

TEST(WebEnvelopeTimeouts, EveryRequestHasATimeOut) {
  engine::testing::TestWorld world;
  auto fake = std::make_shared<engine::net::FakeHttpTransport>();
  auto* manager = world.CreateWith<EngineNetworkManager>("network");
  manager->SetHttpClient(std::make_shared<engine::net::HttpClient>(fake));
  world.Step();
  manager->Get("http://127.0.0.1:1/a", nullptr, true);
  manager->Post("http://127.0.0.1:1/b", "p", nullptr);
  manager->GetBytes("http://127.0.0.1:1/c", nullptr);
  manager->GetTexture("http://127.0.0.1:1/d", nullptr);
  manager->GetAssetBundle("http://127.0.0.1:1/e", nullptr);
  manager->GetAudioClip("http://127.0.0.1:1/f", nullptr, AudioType::MPEG);
  manager->UploadByPut("http://127.0.0.1:1/g", "bytes", nullptr);
  const auto sent = fake->SentRequests();
  ASSERT_EQ(sent.size(), 7u);
  EXPECT_EQ(sent[0].request.timeout, std::chrono::seconds(NetworkSetting::NetConnectTimeout));
  EXPECT_EQ(sent[1].request.timeout, std::chrono::seconds(NetworkSetting::NetConnectTimeout));
  for (size_t i = 2; i < sent.size(); ++i) {
    SCOPED_TRACE(sent[i].request.url);
    EXPECT_EQ(sent[i].request.timeout, std::chrono::seconds(NetworkSetting::NetTransferTimeout));
  }
  // Answering after the manager is gone calls nothing (null callbacks are allowed in any case).
  for (const auto& s : sent) fake->Complete(s.id, engine::net::HttpResponse{});
  world.Step();
}

TEST(WebEnvelopeHeaders, TheTokenHeaderGoesOnlyWithAToken) {
  struct Case {
    std::optional<std::string> stored;
    bool header;
  };
  for (const auto& c : {Case{std::nullopt, false}, Case{"", false}, Case{"tok-9", true}}) {
    SCOPED_TRACE(c.stored.value_or("(nothing stored)"));
    engine::testing::TestWorld world;
    engine::storage::CredentialStore::Install(nullptr);
    if (c.stored) engine::storage::CredentialStore::Current().Set(EngineNetworkManager::kTokenKey, *c.stored);
    auto fake = std::make_shared<engine::net::FakeHttpTransport>();
    auto* manager = world.CreateWith<EngineNetworkManager>("network");
    manager->SetHttpClient(std::make_shared<engine::net::HttpClient>(fake));
    world.Step();
    manager->Get("http://127.0.0.1:1/a", nullptr, false);
    manager->Post("http://127.0.0.1:1/b", "p", nullptr);
    for (const auto& sent : fake->SentRequests()) {
      SCOPED_TRACE(sent.request.url);
      int found = 0;
      for (const auto& [name, value] : sent.request.headers) {
        if (name != "authorization") continue;
        ++found;
        EXPECT_EQ(value, *c.stored);
      }
      EXPECT_EQ(found, c.header ? 1 : 0);
    }
    manager->SetHttpClient(nullptr);
    engine::storage::CredentialStore::Install(nullptr);
  }
}

TEST(EnvelopeCipher, DecodeGivesBackWhatEncodeEnciphered) {
  const std::string texts[] = {"a", "hello", "0123456789abcdef", "0123456789abcdef0", "小朋友你好，世界！",
                               std::string(1000, 'z'), "{\"success\":false}"};
  for (const auto& t : texts) {
    SCOPED_TRACE(t);
    auto code = AES::Encode(t);
    ASSERT_TRUE(code);
    EXPECT_EQ(AES::Decode(code), t);
  }
}

TEST(EnvelopeCipher, IsAes256EcbWithPkcs7UnderTheBuildKey) {
  EXPECT_EQ(AES::key(), "mopfvnebwdoz48kmopfvnebwdoz48k07");
  // Reference cipher texts made with `openssl enc -aes-256-ecb` under that key.
  EXPECT_EQ(AES::Encode("hello"), "AaqAKHnJe1jOES02GCSEkA==");
  EXPECT_EQ(AES::Encode("小朋友你好，世界！0123456789abcdef"),
            "KFyffKBvNIsquFDkI9fr6BomLX7D3B0ECFLme33y5hezVz17v73KXkl9BwZTr5FZ");
}

TEST(EnvelopeCipher, EmptyAndBrokenTextsGiveNothing) {
  engine::LogCapture log;
  EXPECT_EQ(AES::Encode(""), std::nullopt);
  EXPECT_EQ(AES::Encode(std::nullopt), std::nullopt);
  EXPECT_EQ(AES::Decode(""), std::nullopt);
  EXPECT_EQ(AES::Decode("not base64!"), std::nullopt);
  EXPECT_EQ(AES::Decode("AAAAAAAAAAAAAAAAAAAAAA=="), std::nullopt);  // one block with bad padding
  EXPECT_EQ(AES::Decode("AaqAKHnJe1jOES02GCSE"), std::nullopt);      // cut short
  EXPECT_GE(log.Count("AES.Decode"), 3u);
}

TEST(EnvelopeCipher, AnotherKeyCannotReadTheText) {
  const auto code = AES::Encode("secret payload");
  AES::SetKey("abcdefghijklmnopqrstuvwxyz012345");
  EXPECT_NE(AES::Decode(code), "secret payload");
  AES::SetKey("");
  EXPECT_EQ(AES::Decode(code), "secret payload");
}

TEST(WebRecords, IpAvailabilityExcludesReviewerAddresses) {
  struct Case {
    const char* name;
    std::function<void(IpInfoGroup&)> set;
    bool available;
  };
  const Case cases[] = {
      {"fresh group", [](IpInfoGroup&) {}, true},
      {"second record SG", [](IpInfoGroup& g) { g.IPInfo_2 = Models::IPInfo{}; g.IPInfo_2->countryCode = "SG"; }, false},
      {"second record country SG only", [](IpInfoGroup& g) { g.IPInfo_2 = Models::IPInfo{}; g.IPInfo_2->country = "SG"; }, true},
      {"first record country SG", [](IpInfoGroup& g) { g.IPInfo_1->country = "SG"; }, false},
      {"first record countryCode SG only", [](IpInfoGroup& g) { g.IPInfo_1->countryCode = "SG"; }, true},
      {"city", [](IpInfoGroup& g) { g.IPInfo_1->city = "San José"; }, false},
      {"company in capitals", [](IpInfoGroup& g) { g.IPInfo_1->org = "AS714 Apple Inc."; }, false},
      {"company on second", [](IpInfoGroup& g) { g.IPInfo_2 = Models::IPInfo{}; g.IPInfo_2->org = "Google LLC"; }, false},
      {"no records", [](IpInfoGroup& g) { g.IPInfo_1.reset(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IpInfoGroup group;
    c.set(group);
    EXPECT_EQ(group.IsIPAvailable(), c.available);
  }
  IpInfoGroup group;
  EXPECT_TRUE(group.HaveValidIp());
  EXPECT_EQ(group.GetValidIp(), &*group.IPInfo_1);
  group.IPInfo_1.reset();
  EXPECT_FALSE(group.HaveValidIp());
  EXPECT_EQ(group.GetValidIp(), nullptr);
}

TEST(WebRecords, ListsReadFromTheirBracketedText) {
  Models::LottoData lotto;
  EXPECT_EQ(lotto.GetRewardedLevels(), std::nullopt);
  Models::Reward reward;
  EXPECT_TRUE(reward.GetRewardedLevels().empty());
  const nlohmann::json j = nlohmann::json::parse(
      R"({"achivement":"[3,14,15]","levelReward":"[]","updated_at":"2024-02-29T12:00:05","id":9})");
  j.get_to(lotto);
  EXPECT_EQ(lotto.id, 9);
  EXPECT_EQ(lotto.GetAchivementIDs(), (std::vector<int>{3, 14, 15}));
  EXPECT_EQ(lotto.GetRewardedLevels(), std::nullopt);
  EXPECT_EQ(lotto.GetOpenDate(), 1709208005LL);
  Models::LottoData copy;
  copy.Clone(lotto);
  EXPECT_EQ(copy.achivement, lotto.achivement);
  reward.levelsReward = "[1, 2]";
  EXPECT_EQ(reward.GetRewardedLevels(), (std::vector<int>{1, 2}));
  Models::OpenLottoResponse open;
  open.puzzle = 25;
  EXPECT_FLOAT_EQ(open.RealPuzzle(), 2.5f);
}

TEST(WebRecords, ARedDotShowsForFinishedTasksButNotCheckInOrExtra) {
  DailyTask task;
  EXPECT_FALSE(task.needRedot());
  task.checkin_done = 1;
  task.extra_done = 1;
  EXPECT_FALSE(task.needRedot());
  for (int DailyTask::*done : {&DailyTask::scratch_done, &DailyTask::lotto_done, &DailyTask::reward_done,
                               &DailyTask::video_done, &DailyTask::share_done}) {
    DailyTask t;
    t.*done = 1;
    EXPECT_TRUE(t.needRedot());
  }
}

}  // namespace
}  // namespace orvo::services
