// The loading state machine end to end: against the loopback content server (three files, two code
// modules), with the server down, offline with nothing to download, without modules and with a foreign
// module; the download notices; and the size format.
#include <gtest/gtest.h>


#include "engine/assets/AssetSystem.h"
#include "engine/assets/ContentServer.h"
#include "engine/assets/Packer.h"
#include "engine/assets/tests/Files.h"
#include "engine/assets/tests/MainThreadPump.h"
#include "engine/core/MainThread.h"
#include "engine/storage/DataFolders.h"
#include "foundation/extensions/TextStrHelper.h"
#include "framework/kernel/UtilityText.h"
#include "services/config/ConfigAssetCache.h"
#include "services/packages/BundleAssetInitializer.h"
#include "services/packages/HostProvider.h"
#include "services/packages/StreamingAssetsConfig.h"
#include "services/tests/ServicesTestSupport.h"
#include "shell/config/tables/TableConfigManager.h"
#include "shell/loading/CodeModules.h"
#include "shell/loading/GameLoadingStates.h"
#include "shell/tests/LoadingTestSupport.h"

namespace orvo::shell {
namespace {

namespace fs = std::filesystem;
namespace assets = engine::assets;
using assets::testing::WriteFile;

// SetUp registers only kModuleB. This module is expected to load without that, so the runtime has
// to know it already after ResetForTests.
constexpr const char* kModuleA = "OrvolandHotfix";
constexpr const char* kModuleB = "OrvolandExtra";

// Runs a whole loading sequence over a temporary content folder. A test prepares the package with
// ServeHost or ShipOffline, builds the rig, which starts loading at once, and then calls
// RunToCompletion. Everything the loading reads at start must therefore be in place before Build.
class LoadingFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops work that an earlier test left queued for the main thread, before this test's world
    // exists.
    engine::MainThread::Clear();
    world_ = std::make_unique<engine::testing::TestWorld>();
    services::testing::UseWorldDataFolder(*world_);
    auto& system = assets::AssetSystem::Current();
    // The poster must belong to the same pump that RunToCompletion drives, or work posted by the
    // asset system would not be run there.
    system.SetPoster(pump_.Poster());
    system.SetContentRoot(content());
    services::FenrowStreamingAssetsHelper::ClearCache();
    services::BundleResourcesHelper::ResetForTests();
    TableConfigManager::Instance().Dispose();
    CodeModules::ResetForTests();
    CodeModules::Runtime().RegisterBuiltIn(kModuleB, "1.0.0");
    // The module config also lists "Missing.bytes", which gets no file. That pair lets a test see
    // one metadata load succeed and the other not.
    WriteBuiltin("AOTMetadata/OrvolandCore.bytes", "metadata");
    SetModules({kModuleA, kModuleB});
  }
  // The server stops first so that nothing is served while the state is taken down. Registered
  // elements are cleared before the world that owns them is destroyed, and the last Drain runs
  // whatever that destruction left queued.
  void TearDown() override {
    if (server_) server_->Stop();
    services::HostProvider::SetServerHosts("", "");
    services::BundleResourcesHelper::ResetForTests();
    services::FenrowStreamingAssetsHelper::ClearCache();
    TableConfigManager::Instance().Dispose();
    CodeModules::ResetForTests();
    Dox44::SElement::SceneElementManager::Instance().ClearElements();
    engine::storage::DataFolders::Reset();
    world_.reset();
    engine::MainThread::Drain();
  }

  fs::path content() const { return temp_.path() / "content"; }
  void WriteBuiltin(const std::string& path, const std::string& bytes) { WriteFile(content() / "builtin" / path, bytes); }
  // Writes the names as a quoted JSON list, with a comma before each name but the first; an empty
  // vector gives []. A later call overwrites the list from SetUp, so it has to come before Build.
  void SetModules(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
    WriteBuiltin("HotfixDllConfig.asset", R"({"type": "HotfixDllConfig", "fields": {"HotfixDLLNames": [)" + list +
                                              R"(], "AotPatchDLLNames": ["OrvolandCore.bytes", "Missing.bytes"]}})");
  }
  // The package source: three bundles (tables, modules, templates); `foreignModule` adds a descriptor of
  // a module the app does not have.
  fs::path WriteSource(const std::string& foreignModule = "") {
    const fs::path source = temp_.path() / "source" / "MainPackage";
    // Each file written below falls under one of the three prefixes, so the package packs into
    // three bundles. The download checks count in thirds and depend on that number.
    WriteFile(source / "package.json", R"({"name": "MainPackage", "version": "1.0.0", "bundles": [
      {"name": "tables", "prefix": "Assets/ProjectSpace/Main/Tables/", "tags": ["Table"]},
      {"name": "modules", "prefix": "Assets/HotUpdateGenerate/Dll/"},
      {"name": "templates", "prefix": "Assets/ProjectSpace/Main/Templates/"}]})");
    WriteFile(source / "Assets/ProjectSpace/Main/Tables/config_tagdataconfig.json",
              R"([{"id": 1, "tagContent": "益智", "id表格用": "a", "systemTag": 1}])");
    WriteFile(source / "Assets/ProjectSpace/Main/Tables/config_tvdataconfig.json", "[]");
    // The descriptor repeats the module's name and carries version 1.0.0, the same version that
    // SetUp registers for kModuleB.
    for (const char* name : {kModuleA, kModuleB})
      WriteFile(source / "Assets/HotUpdateGenerate/Dll" / (std::string(name) + ".bytes"),
                std::string(R"({"name": ")") + name + R"(", "version": "1.0.0"})");
    // The extra descriptor lands in the existing modules bundle, so the package still has three
    // files.
    if (!foreignModule.empty())
      WriteFile(source / "Assets/HotUpdateGenerate/Dll" / (foreignModule + ".bytes"),
                R"({"name": ")" + foreignModule + R"(", "version": "9.9.9"})");
    WriteFile(source / "Assets/ProjectSpace/Main/Templates/Entrance.template", R"({"name": "Entrance"})");
    return source;
  }
  // The host is set only once the server has started, because its root address is read from the
  // running server. ASSERT failures leave just this function, not the calling test.
  void ServeHost(const std::string& foreignModule = "") {
    const auto packed = assets::Packer().Pack(WriteSource(foreignModule), temp_.path() / "served" / "MainPackage");
    ASSERT_TRUE(packed.ok) << packed.error;
    ASSERT_EQ(packed.manifest.files.size(), 3u);
    assets::ContentServerOptions options;
    options.root = temp_.path() / "served";
    options.platform = "PC";
    options.version = "1.0.0";
    server_ = std::make_unique<assets::ContentServer>(options);
    ASSERT_TRUE(server_->Start());
    services::HostProvider::SetServerHosts(server_->RootUrl(), "");
    WriteBuiltin("BaseConfigToolRes.asset", R"({"type": "BaseConfigToolRes", "fields": {"UrlType": 1, "Version": "1.0.0"}})");
  }
  // Packs straight into the app's own content folder and starts no server, so all files are
  // present and the download list is empty.
  void ShipOffline() {
    const auto packed = assets::Packer().Pack(WriteSource(), content() / "packages" / "MainPackage");
    ASSERT_TRUE(packed.ok) << packed.error;
    WriteBuiltin("BaseConfigToolRes.asset", R"({"type": "BaseConfigToolRes", "fields": {"UrlType": 0, "Version": "1.0.0"}})");
  }

  // Frames until the completion action ran; waits for the workers only while an operation runs.
  bool RunToCompletion(double maxSeconds = 60.0) {
    // Samples the slider and its target while frames run, whereas the rig records a step only when
    // the model's progress is set. False means the time ran out before the completion action.
    return pump_.RunUntil(*world_, [this] { return rig_.completed; }, maxSeconds, [this] {
      barValues_.push_back(rig_.slider->value());
      barTargets_.push_back(rig_.bar->currentTargetPercentage);
    });
  }
  // The values between `from` (exclusive) and `to` (exclusive) of the progress sequence.
  static bool NonDecreasing(const std::vector<float>& values) {
    // Starts at the second value, so an empty or one-value list passes. Callers that need real
    // data check for emptiness separately.
    for (size_t i = 1; i < values.size(); ++i)
      if (values[i] < values[i - 1]) return false;
    return true;
  }
  engine::LogCapture& log() { return world_->log(); }

  // Declared first and so destroyed last: the folder outlives the world, the server and the pump
  // that may use its files.
  engine::testing::TempDir temp_;
  std::unique_ptr<engine::testing::TestWorld> world_;
  std::unique_ptr<assets::ContentServer> server_;
  testing::LoadingRig rig_;
  std::vector<float> barValues_;
  std::vector<float> barTargets_;
  assets::testing::MainThreadPump pump_;
};

void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected) {
  // The sizes must match before the loop, which indexes both lists by the expected length.
  ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "value " << i;
}

TEST_F(LoadingFlowTest, ProgressValuesAgainstTheContentServer) {
  ServeHost();
  rig_.Build(*world_);
  ASSERT_TRUE(RunToCompletion()) << log().Joined();
  EXPECT_EQ(rig_.State(), GameLoadingProcessState::Completed);

  // The download part: one value per notice, 0.48 + 0.1 x the finished share, ending at 0.58.
  std::vector<float> values = rig_.Values();
  // The model's values do go back, from 0.3 to 0.2 and from 0.5 to 0.4. The leading 0.0 is the
  // value Build records before loading starts.
  const std::vector<float> head = {0.0f, 0.1f, 0.2f, 0.3f, 0.2f, 0.5f, 0.4f, 0.4f, 0.44f, 0.48f};
  const std::vector<float> tail = {0.59f, 0.60f, 0.8f, 1.0f};
  // Strictly greater, so at least one download value lies between the two fixed parts and the
  // slices below cannot overlap.
  ASSERT_GT(values.size(), head.size() + tail.size());
  std::vector<float> download(values.begin() + static_cast<long>(head.size()), values.end() - static_cast<long>(tail.size()));
  std::vector<float> outer(values.begin(), values.begin() + static_cast<long>(head.size()));
  outer.insert(outer.end(), values.end() - static_cast<long>(tail.size()), values.end());
  std::vector<float> expected = head;
  expected.insert(expected.end(), tail.begin(), tail.end());
  ExpectValues(outer, expected);
  ASSERT_FALSE(download.empty());
  EXPECT_TRUE(NonDecreasing(download));
  EXPECT_NEAR(download.back(), 0.58f, 1e-4f);
  for (float v : download) {
    // Undoes the progress formula: 0.48 + 0.1 x 1/3 is about 0.5133, which gives 1 here, and 0.58
    // gives 3. A value that is not close to a whole number would mean progress was reported within
    // a file.
    const float share = (v - 0.48f) / 0.1f * 3.0f;  // files done of three
    EXPECT_NEAR(share, std::round(share), 1e-3f) << v;
  }
  EXPECT_EQ(rig_.steps.front().speed, ProgressSpeed::Middle);
  EXPECT_EQ(rig_.steps.back().speed, ProgressSpeed::Fast);

  // The bar only moves forward: after 0.5, the 0.4 keeps its target at 0.5.
  ASSERT_FALSE(barValues_.empty());
  EXPECT_TRUE(NonDecreasing(barValues_));
  EXPECT_TRUE(NonDecreasing(barTargets_));
  // The completion action runs half a second after Completed.
  EXPECT_NEAR(rig_.completedAt - rig_.completedStateAt, 0.5, world_->dt() + 1e-6);

  EXPECT_TRUE(log().Contains("待下载资源: 3个"));
  EXPECT_TRUE(log().Contains("所有下载完成"));
  EXPECT_TRUE(log().Contains("热更 OrvolandHotfix 成功"));
  EXPECT_TRUE(log().Contains("热更 OrvolandExtra 成功"));
  EXPECT_TRUE(log().Contains("热更DLL进度: 2/2 (总进度:60.0%)"));
  EXPECT_TRUE(log().Contains("Load OrvolandCore.bytes 成功 mode:SuperSet ret:0"));
  EXPECT_FALSE(log().Contains("Load Missing.bytes 成功"));
  EXPECT_TRUE(log().Contains("热更阶段完成，当前进度: 80.0%"));
  EXPECT_TRUE(CodeModules::Runtime().IsEnabled(kModuleA));
  EXPECT_TRUE(CodeModules::Runtime().IsEnabled(kModuleB));
  EXPECT_TRUE(TableConfigManager::Instance().HasInit());
  EXPECT_TRUE(services::BundleResourcesHelper::HasInitialized());
  auto package = assets::AssetSystem::Current().defaultPackage();
  ASSERT_TRUE(package);
  EXPECT_EQ(package->name(), "MainPackage");
  EXPECT_EQ(rig_.info->text, "正在解析，请耐心等待");
}

TEST_F(LoadingFlowTest, ServerDownShowsTheRedLinesWaitsTenSecondsAndStillCompletes) {
  ServeHost();
  // Stopped after the host and config were set, so the loading still tries to reach a server and
  // gets no answer.
  server_->Stop();
  rig_.Build(*world_);
  ASSERT_TRUE(RunToCompletion(90.0)) << log().Joined();
  EXPECT_EQ(rig_.State(), GameLoadingProcessState::Completed);
  const std::string red = Dox44::Utils::TextStrHelper::IncludeColor("获取版本失败: ", engine::Color(1, 0, 0, 1));
  // The message goes on with the error text before its closing tag, so only the part up to that
  // tag can be matched.
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, red.substr(0, red.find("</color>"))));
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "清单更新失败: "));
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "加载程序集失败: OrvolandHotfix"));
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "加载程序集失败: OrvolandExtra"));
  // The wait: from the start of the content step (0.4, Slow) to the version step's end (0.44).
  double hotfixStart = -1, versionDone = -1;
  // 0.4 is set more than once, and the Slow speed tells the content step apart. The -1 start
  // values stay when a step was never seen, which the ASSERTs below catch.
  for (const auto& s : rig_.steps) {
    if (std::fabs(s.value - 0.4f) < 1e-4f && s.speed == ProgressSpeed::Slow) hotfixStart = s.time;
    if (std::fabs(s.value - 0.44f) < 1e-4f) versionDone = s.time;
  }
  ASSERT_GE(hotfixStart, 0);
  ASSERT_GE(versionDone, 0);
  EXPECT_GE(versionDone - hotfixStart, 10.0);
  // The upper limit leaves two seconds for the failing requests and frames around the ten-second
  // wait.
  EXPECT_LT(versionDone - hotfixStart, 12.0);
}

TEST_F(LoadingFlowTest, NothingToDownloadHoldsTheBarAndRunsNoNotice) {
  ShipOffline();
  rig_.Build(*world_);
  ASSERT_TRUE(RunToCompletion()) << log().Joined();
  EXPECT_TRUE(log().Contains("没有需要下载的资源"));
  EXPECT_FALSE(log().Contains("开始下载: "));
  EXPECT_FALSE(log().Contains("下载进度:"));
  EXPECT_TRUE(log().Contains("当前模式离线"));
  // The same sequence as with the server but with no download values: 0.48 is followed directly by
  // 0.59.
  ExpectValues(rig_.Values(), {0.0f, 0.1f, 0.2f, 0.3f, 0.2f, 0.5f, 0.4f, 0.4f, 0.44f, 0.48f, 0.59f, 0.60f, 0.8f, 1.0f});
}

TEST_F(LoadingFlowTest, NoModulesLoadsNoneAndDividesByNothing) {
  SetModules({});
  ShipOffline();
  rig_.Build(*world_);
  ASSERT_TRUE(RunToCompletion()) << log().Joined();
  EXPECT_FALSE(log().Contains("热更DLL进度"));
  EXPECT_FALSE(log().Contains("加载程序集 "));
  // The values 0.59 and 0.60 are gone because they belong to the two modules, one step for each.
  // The sequence goes from 0.48 to 0.8.
  ExpectValues(rig_.Values(), {0.0f, 0.1f, 0.2f, 0.3f, 0.2f, 0.5f, 0.4f, 0.4f, 0.44f, 0.48f, 0.8f, 1.0f});
}

TEST_F(LoadingFlowTest, AForeignModuleFailsWithTheRedLineAndTheLoopGoesOn) {
  // The foreign module comes first, so the success of kModuleA shows that the loop went on after a
  // failure.
  SetModules({"Stranger", kModuleA});
  ServeHost("Stranger");
  rig_.Build(*world_);
  ASSERT_TRUE(RunToCompletion()) << log().Joined();
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "加载程序集失败: Stranger，请检查Collection资源是否包含该程序集"));
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "not built into"));
  EXPECT_FALSE(CodeModules::Runtime().IsEnabled("Stranger"));
  EXPECT_TRUE(log().Contains("热更 OrvolandHotfix 成功"));
  // A failed module still counts as handled, so the count reaches 2/2 with only one enabled.
  EXPECT_TRUE(log().Contains("热更DLL进度: 2/2"));
  EXPECT_EQ(rig_.State(), GameLoadingProcessState::Completed);
}

// The progress notice measures the speed over windows of more than half a second of real time.
TEST_F(LoadingFlowTest, ANoticeWithinHalfASecondShowsNoSpeedYet) {
  ShipOffline();
  rig_.Build(*world_);
  // The state's handler is called directly, without running the loading up to it, so the total and
  // the window start are set by hand.
  auto& state = *rig_.process->StateMachine().getState<GameLoadingHotfixState>();
  state.totalDownloadBytes = 2048;
  state.lastUpdateTime = engine::Time::realtimeSinceStartup();
  // Arguments are files in total, files done, bytes in total and bytes done. The bar follows
  // files: 0.48 + 0.1 x 1/2 = 0.53.
  state.OnDownloadProgress(2, 1, 2048, 1024);
  EXPECT_EQ(rig_.process->Model->LoadingText.Value(), "下载进度:1.0KB/2.0KB 0.0KB/s ");
  EXPECT_NEAR(rig_.process->Model->LoadProgress, 0.53f, 1e-4f);
  world_->RunFor(0.6);
  state.OnDownloadProgress(2, 2, 2048, 2048);
  // 2048 bytes since the start of the window, over a little more than 0.6 s.
  EXPECT_GT(state.downloadSpeed, 2.0f / 0.7f);
  // 2 KB over 0.6 s is about 3.33 KB/s and over 0.7 s about 2.86. Counting all 2048 bytes holds
  // only because the first notice neither moved the window nor took its 1024 bytes off.
  EXPECT_LE(state.downloadSpeed, 2.0f / 0.6f + 1e-3f);
  EXPECT_EQ(rig_.process->Model->LoadingText.Value(),
            "下载进度:2.0KB/2.0KB " + OrvoFramework::Utility::Text::Format("{0:F1}KB/s ", state.downloadSpeed));
  // A notice with no files is ignored.
  const std::string before = rig_.process->Model->LoadingText.Value();
  // With zero files in total, the finished share would be a division by zero.
  state.OnDownloadProgress(0, 0, 0, 0);
  EXPECT_EQ(rig_.process->Model->LoadingText.Value(), before);
}

TEST(FormatFileSize, Table) {
  // Cases sit on both sides of each unit limit. The unit is chosen from the bytes before rounding:
  // 1048575 is under 1 MB, so it stays in KB, and 1023.999 then rounds to "1024.0KB". Plain bytes
  // show no decimals.
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {0, "0B"},          {1023, "1023B"},       {1024, "1.0KB"},          {1536, "1.5KB"},
      {1048575, "1024.0KB"}, {1048576, "1.0MB"}, {1073741823, "1024.0MB"}, {1073741824, "1.0GB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatFileSize(bytes), text) << bytes;
}

}  // namespace
}  // namespace orvo::shell
