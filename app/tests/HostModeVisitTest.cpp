// The app in host mode against the content server serving the packed packages: a visit from the hub
// brings the sub-game's package from the server into the cache, a later visit with nothing new downloads
// nothing, and a bundle changed on the server is downloaded again (and only that one). While a package
// downloads, the download page's bar is drawn above the sub-game's overlay.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "app/tests/AppRun.h"
#include "engine/assets/ContentServer.h"
#include "engine/assets/Packer.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Texture2D.h"

namespace orvoland::testing {
namespace {

namespace fs = std::filesystem;
namespace assets = engine::assets;

constexpr const char* kPackage = "HarwickGoodStoryPackage";
constexpr const char* kBar = "AfterHotfixBasicComponent(Clone)/UIRoot/Popup/download(Clone)/Bar";

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> Bundles(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".bundle") names.insert(entry.path().filename().string());
  return names;
}

class HostModeVisit : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path built = fs::path(ORVO_BINARY_DIR) / "app" / "content";
    if (!fs::exists(AppPath()) || !fs::exists(built / "packages" / kPackage)) GTEST_SKIP() << "the app is not built";
    // The app's content with its build configuration on the local content server; no package is shipped
    // beside it, so whatever the app opens comes from the server.
    fs::create_directories(content());
    fs::copy(built / "builtin", content() / "builtin", fs::copy_options::recursive);
    std::ofstream(content() / "builtin" / "BaseConfigToolRes.asset", std::ios::trunc)
        << R"({"type": "BaseConfigToolRes", "fields": {"SDK_DefineSymbol": "BRANCH_SDK", "UrlType": 1,)"
        << R"( "Version": "1.0.0", "BuildNum": "1"}})";
    fs::copy(built / "packages", served(), fs::copy_options::recursive);
    assets::ContentServerOptions options;
    options.root = served();
    options.platform = "PC";
    server_ = std::make_unique<assets::ContentServer>(options);
    ASSERT_TRUE(server_->Start());
  }

  fs::path content() const { return temp_.path() / "content"; }
  fs::path served() const { return temp_.path() / "served"; }
  fs::path cache() const { return temp_.path() / "data" / "PackageCache" / kPackage / "files"; }

  AppRun Visit(const std::string& script, int number, const std::string& more = "") {
    return RunApp("--headless --seed 12345 --script " + TestFile(script) + " --content " + content().string() +
                      " --local-server " + server_->RootUrl() + " --data-dir " + (temp_.path() / "data").string() +
                      more,
                  temp_.path() / ("visit" + std::to_string(number) + ".log"));
  }
  static void ExpectEntered(const AppRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("[script] found GameFramework/UIRoot/RootUINode/HGSHome(Clone)"), std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("[ui] page home opened"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("[scene] loaded 'HarwickGoodStoryEntrance'"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("failed to initialize"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find(std::string("package ") + kPackage + " initialized in host mode"), std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("offline mode"), std::string::npos) << "nothing is opened offline\n" << run.log;
  }
  // Requests for each bundle of a package, by file name.
  std::map<std::string, int> Requests(const std::string& package) const {
    std::map<std::string, int> requests;
    for (const std::string& bundle : Bundles(served() / package)) requests[bundle] = server_->RequestCount(bundle);
    return requests;
  }
  static std::map<std::string, int> Each(const std::set<std::string>& bundles, int count) {
    std::map<std::string, int> expected;
    for (const std::string& bundle : bundles) expected[bundle] = count;
    return expected;
  }

  engine::testing::TempDir temp_{"orvo-host-visit"};
  std::unique_ptr<assets::ContentServer> server_;
};

TEST_F(HostModeVisit, ASubGameComesFromTheServerOnceAndAgainOnlyWhereItChanged) {
  const std::set<std::string> first = Bundles(served() / kPackage);
  ASSERT_FALSE(first.empty());

  // First visit.
  const AppRun visit = Visit("host_visit_first.script", 1);
  ExpectEntered(visit);
  EXPECT_NE(visit.log.find(std::string("[script] found ") + kBar), std::string::npos) << "the bar was on screen\n"
                                                                                      << visit.log;
  EXPECT_GE(server_->RequestCount(std::string(kPackage) + ".version"), 1);
  EXPECT_EQ(Requests(kPackage), Each(first, 1)) << "every bundle of the sub-game, once";
  for (const std::string& bundle : first) EXPECT_TRUE(fs::exists(cache() / bundle)) << bundle;

  // Second visit, nothing new.
  server_->ResetCounters();
  ExpectEntered(Visit("host_visit_again.script", 2));
  EXPECT_GE(server_->RequestCount(std::string(kPackage) + ".version"), 1) << "the version is asked for again";
  EXPECT_EQ(Requests(kPackage), Each(first, 0));
  EXPECT_EQ(Requests("MainPackage"), Each(Bundles(served() / "MainPackage"), 0));

  // Third visit, the entrance scene changed on the server.
  const fs::path source = temp_.path() / "source" / kPackage;
  fs::create_directories(source.parent_path());
  fs::copy(fs::path(ORVO_SOURCE_DIR) / "content" / kPackage, source, fs::copy_options::recursive);
  std::ofstream(source / "package.json", std::ios::trunc) << R"({"name": ")" << kPackage << R"(", "version": "1.0.1"})";
  std::ofstream(source / "Assets/ProjectSpace/HarwickGoodStory/Scenes/HarwickGoodStoryEntrance.engine", std::ios::app)
      << "\n";
  const fs::path before = temp_.path() / "before";
  fs::rename(served() / kPackage, before);
  const auto packed = assets::Packer().Pack(source, served() / kPackage);
  ASSERT_TRUE(packed.ok) << packed.error;
  const std::set<std::string> second = Bundles(served() / kPackage);
  std::set<std::string> changed;
  for (const std::string& bundle : second)
    if (!first.count(bundle) || Bytes(before / bundle) != Bytes(served() / kPackage / bundle)) changed.insert(bundle);
  ASSERT_EQ(changed.size(), 1u) << "the scene's bundle";
  server_->ResetCounters();
  ExpectEntered(Visit("host_visit_again.script", 3));
  std::map<std::string, int> expected = Each(second, 0);
  expected[*changed.begin()] = 1;
  EXPECT_EQ(Requests(kPackage), expected);
  EXPECT_TRUE(fs::exists(cache() / *changed.begin()));
}

// The screen colour of `over` drawn at `alpha` over `under`.
engine::ui::Color32 Blend(engine::ui::Color32 under, std::array<float, 3> over, float alpha) {
  auto channel = [&](uint8_t below, float above) {
    return static_cast<uint8_t>(std::lround(alpha * above * 255.0f + (1.0f - alpha) * below));
  };
  return {channel(under.r, over[0]), channel(under.g, over[1]), channel(under.b, over[2]), 255};
}

std::string Show(engine::ui::Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

TEST_F(HostModeVisit, TheDownloadBarIsOnScreenAboveTheOverlayWhileASubGameDownloads) {
  // One bundle answers late, so the run's end (and its screenshot) comes while the package downloads.
  const std::set<std::string> bundles = Bundles(served() / kPackage);
  ASSERT_FALSE(bundles.empty());
  server_->DelayPath(*bundles.begin(), std::chrono::seconds(30));
  const fs::path shot = temp_.path() / "bar.png";
  const AppRun run = Visit("host_visit_bar.script", 1, " --screenshot " + shot.string());
  EXPECT_EQ(run.exitCode, 0) << "a run may end during a download\n" << run.log;
  const size_t overlay = run.log.find("[ui] page subTaskMain opened");
  const size_t found = run.log.find(std::string("[script] found ") + kBar);
  const size_t taken = run.log.find("[screenshot] wrote");
  ASSERT_NE(overlay, std::string::npos) << run.log;
  EXPECT_NE(found, std::string::npos) << "the bar's node was active";
  ASSERT_NE(taken, std::string::npos) << run.log;
  EXPECT_LT(overlay, taken) << "the overlay was open";
  EXPECT_EQ(run.log.find("[scene] loaded 'HarwickGoodStoryEntrance'"), std::string::npos)
      << "the picture was taken while the package downloaded\n" << run.log;

  const auto png = engine::ui::Texture2D::LoadPngFile(shot.string());
  ASSERT_TRUE(png.has_value()) << run.log;
  ASSERT_EQ(png->width(), 1920);
  ASSERT_EQ(png->height(), 1080);
  // The page's colours: a nearly opaque dark backdrop over the whole screen, the bar's track a quarter
  // white over it, and its fill green from the left. The bar is 1200 x 48, centred 120 below the middle;
  // after a second on screen some of it is filled.
  const std::array<float, 3> backdrop{0.12f, 0.16f, 0.24f}, fill{0.35f, 0.8f, 0.4f}, white{1.0f, 1.0f, 1.0f};
  const engine::ui::Color32 beside = png->GetPixel32(200, 420);
  EXPECT_LE(ChannelGap(beside, Blend({}, backdrop, 0.92f)), 21) << "beside the bar " << Show(beside);
  const engine::ui::Color32 track = Blend(beside, white, 0.25f), green = Blend({}, fill, 1.0f);
  constexpr int kLeft = 360, kRight = 1560, kBottom = 396, kTop = 444;
  for (const int y : {kBottom + 4, (kBottom + kTop) / 2, kTop - 4}) {
    // Along a row: fill, then track to the bar's end, and nothing else (a page hidden behind the overlay
    // leaves the hub's own pixels here).
    int trackFrom = -1;
    for (int x = kLeft + 2; x < kRight - 2; ++x) {
      const engine::ui::Color32 c = png->GetPixel32(x, y);
      const bool isFill = ChannelGap(c, green) <= 4, isTrack = ChannelGap(c, track) <= 4;
      ASSERT_TRUE(isFill || isTrack) << "at " << x << ", " << y << " " << Show(c) << ", not the fill " << Show(green)
                                     << " or the track " << Show(track);
      if (isTrack && trackFrom < 0) trackFrom = x;
      ASSERT_FALSE(isFill && trackFrom >= 0) << "fill right of the track at " << x << ", " << y;
    }
    EXPECT_GT(trackFrom, kLeft + 12) << "the fill shows, row " << y;
    EXPECT_GT(trackFrom, 0) << "the track shows, row " << y;
  }
}

}  // namespace
}  // namespace orvoland::testing
