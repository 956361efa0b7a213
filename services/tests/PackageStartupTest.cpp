// Starting a content package: the content-host address table, the shipped-file query, the code-module
// path, the main package offline from the built packages, and host play against a loopback content
// server with an offset-protected and a stream-scrambled bundle.
#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/ContentServer.h"
#include "engine/assets/Packer.h"
#include "engine/assets/tests/Files.h"
#include "engine/assets/tests/MainThreadPump.h"
#include "engine/core/Template.h"
#include "engine/testing/TestWorld.h"
#include "services/packages/BundleAssetInitializer.h"
#include "services/packages/HostProvider.h"
#include "services/packages/StreamingAssetsConfig.h"
#include "services/tests/ServicesTestSupport.h"

namespace orvo::services {
namespace {

namespace fs = std::filesystem;
namespace assets = engine::assets;

using testing::RoutineHost;

// Checks package start-up from address building to loaded assets. The address and shipped-file
// tests call static helpers directly, while the offline and host fixtures run the Initialize
// routine in a world and wait for its flag. Host play then follows a fixed order: request the
// version, update the manifest to it, download the missing bundles, load assets. Hosts, caches and
// initialization flags are static state shared by the whole process, so fixtures reset them before
// and after each test.
struct AddressCase {
  HostUrlType type;
  std::string platform;
  std::string version;
  std::string expected;
};

TEST(HostProvider, AddressTable) {
  HostProvider::SetServerHosts("http://127.0.0.1:9088", "https://cdn.test");
  // Local uses the first host and Release the second. The development type also uses the second
  // but puts "Dev/" before the version. Offline and the undefined value 7 both give an empty
  // address.
  const std::vector<AddressCase> cases = {
      {HostUrlType::Offline, "PC", "1.0.0", ""},
      {HostUrlType::Local, "PC", "1.0.0", "http://127.0.0.1:9088/orvoland/PC/1.0.0/"},
      {HostUrlType::Release, "Android", "1.2.0", "https://cdn.test/orvoland/Android/1.2.0/"},
      {HostUrlType::OnLineDev, "Android", "1.0.3", "https://cdn.test/orvoland/Android/Dev/1.0.3/"},
      {static_cast<HostUrlType>(7), "PC", "1.0.0", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HostProvider::GetFullPath(c.type, c.platform, c.version), c.expected) << static_cast<int>(c.type);
  // The hosts outlive this test, so they are cleared for the ones that follow.
  HostProvider::SetServerHosts("", "");
}

TEST(HostProvider, PlatformPartIsPcOffTheMobilePlatforms) {
  // This expectation holds where the tests run on a desktop platform.
  EXPECT_EQ(HostProvider::GetHostServerPlatform(), "PC");
  EXPECT_EQ(HostProvider::PlatformPartFor("Android"), "Android");
  EXPECT_EQ(HostProvider::PlatformPartFor("IPhone"), "IPhone");
  EXPECT_EQ(HostProvider::PlatformPartFor("WebGL"), "WebGL");
  // A name outside the three mobile and web ones falls back to "PC" instead of being passed
  // through.
  EXPECT_EQ(HostProvider::PlatformPartFor("Linux"), "PC");
}

TEST(BundlePathHelper, CodeModulePath) {
  EXPECT_EQ(Dox44::Framework::BundlePathHelper::GetHotfixDllPath("HotfixMain"),
            "Assets/HotUpdateGenerate/Dll/HotfixMain.bytes");
}

class ShippedFiles : public testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // Answers cached by an earlier test would otherwise hide the list written next.
    FenrowStreamingAssetsHelper::ClearCache();
    WriteBuiltin("StreamingAssetsConfig.asset",
                 R"({"type": "StreamingAssetsConfig", "fields": {"FileNames": ["MainPackage/ui.bundle"]}})");
  }
  void TearDown() override {
    FenrowStreamingAssetsHelper::ClearCache();
    ContentTest::TearDown();
  }
};

TEST_F(ShippedFiles, MatchPackageAndFileExactly) {
  EXPECT_TRUE(FenrowStreamingAssetsHelper::FileExists("MainPackage/ui.bundle"));
  // A longer name that merely contains a listed one is not shipped.
  EXPECT_FALSE(FenrowStreamingAssetsHelper::FileExists("MainPackage/ui.bundle.old"));
  EXPECT_FALSE(FenrowStreamingAssetsHelper::FileExists("OtherMainPackage/ui.bundle"));
  // The package and file names are joined with a slash to form the listed entry.
  EXPECT_TRUE(BundleAssetInitializer::QueryBuildinFile("MainPackage", "ui.bundle"));
  // "u" is the beginning of a listed name, so a prefix match would wrongly accept it.
  EXPECT_FALSE(BundleAssetInitializer::QueryBuildinFile("MainPackage", "u"));
}

TEST_F(ShippedFiles, AnswersComeFromTheCacheOnceAsked) {
  EXPECT_TRUE(FenrowStreamingAssetsHelper::FileExists("MainPackage/ui.bundle"));
  // Emptying the loaded list separates the two sources: the name asked about before is still
  // found, so its answer comes from the cache.
  StreamingAssetsConfig::Instance()->FileNames.clear();
  EXPECT_TRUE(FenrowStreamingAssetsHelper::FileExists("MainPackage/ui.bundle"));
  EXPECT_FALSE(FenrowStreamingAssetsHelper::FileExists("MainPackage/other.bundle"));
}

class MainPackageOffline : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    // The initialized flag is static; left set by another test, it would make Initialize do
    // nothing.
    BundleResourcesHelper::ResetForTests();
    testing::UseWorldDataFolder(world);
    // These tests read the packages from the build output, so that content must have been built
    // before they run.
    assets::AssetSystem::Current().SetContentRoot(fs::path(ORVO_BINARY_DIR) / "app" / "content");
  }
  void TearDown() override {
    BundleResourcesHelper::ResetForTests();
    engine::storage::DataFolders::Reset();
  }
};

TEST_F(MainPackageOffline, StartsFromTheBuiltPackagesAndLoadsATemplate) {
  auto* host = world.CreateWith<RoutineHost>("host");
  host->StartRoutine(BundleResourcesHelper::Initialize());
  ASSERT_TRUE(world.RunUntil([] { return BundleResourcesHelper::HasInitialized(); }, 2.0));
  EXPECT_TRUE(BundleResourcesHelper::IsBundleAssetsDefaultPackageInitCompleted());
  auto package = assets::AssetSystem::Current().defaultPackage();
  ASSERT_TRUE(package);
  EXPECT_EQ(package->name(), "MainPackage");
  EXPECT_EQ(package->mode(), assets::PlayMode::Offline);
  // The host address line belongs to host play, so its absence confirms that the offline path was
  // taken.
  EXPECT_FALSE(world.log().Contains("PlayableInitializeBundleAsset host:"));
  // The request goes through the asset system and not the package, so it also shows that the
  // default package serves plain addresses.
  auto handle = assets::AssetSystem::Current().LoadAssetAsync<engine::TemplateAsset>(
      "Assets/ProjectSpace/Main/Hello.template");
  ASSERT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 2.0));
  ASSERT_TRUE(handle->succeeded()) << handle->error();
  EXPECT_NE(engine::Instantiate(*handle->GetAsset<engine::TemplateAsset>()), nullptr);
}

TEST_F(MainPackageOffline, InitializeAfterSetInitializedDoesNothing) {
  // Setting the flag by hand marks start-up as done without creating a package. That is why the
  // package lookup gives null and the separate completion flag stays false.
  BundleResourcesHelper::SetInitialized();
  auto* host = world.CreateWith<RoutineHost>("host");
  host->StartRoutine(BundleResourcesHelper::Initialize());
  world.Step(5);
  EXPECT_EQ(assets::AssetSystem::Current().GetPackage("MainPackage"), nullptr);
  EXPECT_FALSE(BundleResourcesHelper::IsBundleAssetsDefaultPackageInitCompleted());
}

// Host play against the content server: the version, the manifest and the two bundles come over
// loopback HTTP, and assets load from both.
class MainPackageHost : public ::testing::Test {
 protected:
  // The folder of each asset matches one bundle's prefix below, which decides the bundle, and so
  // the protection, that it is packed with.
  static constexpr const char* kOffsetAsset = "Assets/ProjectSpace/Offset/tips.txt";
  static constexpr const char* kXorAsset = "Assets/ProjectSpace/Xor/Item.template";

  void SetUp() override {
    // Drops work that an earlier test may have left queued for the main thread.
    engine::MainThread::Clear();
    world_ = std::make_unique<engine::testing::TestWorld>();
    testing::UseWorldDataFolder(*world_);
    auto& system = assets::AssetSystem::Current();
    // The asset system posts its work to the pump, so waits in this fixture go through the pump
    // together with the world; stepping the world alone would leave that work waiting.
    system.SetPoster(pump_.Poster());
    system.SetContentRoot(content());
    FenrowStreamingAssetsHelper::ClearCache();
    BundleResourcesHelper::ResetForTests();

    const fs::path source = temp_.path() / "source" / "MainPackage";
    using assets::testing::WriteFile;
    // The package version 1.0.7 differs on purpose from the 1.0.0 in the server address. The first
    // comes from the content, the second only selects the folder to ask.
    WriteFile(source / "package.json", R"({"name": "MainPackage", "version": "1.0.7", "bundles": [
      {"name": "offset", "prefix": "Assets/ProjectSpace/Offset/", "decryption": "offset"},
      {"name": "xor", "prefix": "Assets/ProjectSpace/Xor/", "decryption": "xor"}]})");
    WriteFile(source / kOffsetAsset, "小朋友好");
    WriteFile(source / kXorAsset, R"({"name": "Item"})");
    const auto packed = assets::Packer().Pack(source, temp_.path() / "served" / "MainPackage");
    ASSERT_TRUE(packed.ok) << packed.error;
    ASSERT_EQ(packed.manifest.files.size(), 2u);

    assets::ContentServerOptions options;
    options.root = temp_.path() / "served";
    options.platform = "PC";
    options.version = "1.0.0";
    server_ = std::make_unique<assets::ContentServer>(options);
    ASSERT_TRUE(server_->Start());
    // The server's own address becomes the first host, and the second stays empty because this
    // configuration does not use it.
    HostProvider::SetServerHosts(server_->RootUrl(), "");
    // Written before any test calls Initialize. With these values the host address resolves to the
    // first host, platform PC and version 1.0.0.
    WriteFile(content() / "builtin" / "BaseConfigToolRes.asset",
              R"({"type": "BaseConfigToolRes", "fields": {"UrlType": 1, "Version": "1.0.0"}})");
  }
  void TearDown() override {
    // The server is stopped before the state it was used with is reset, and the main-thread queue
    // is drained last, after the world is gone.
    server_->Stop();
    HostProvider::SetServerHosts("", "");
    BundleResourcesHelper::ResetForTests();
    FenrowStreamingAssetsHelper::ClearCache();
    engine::storage::DataFolders::Reset();
    world_.reset();
    engine::MainThread::Drain();
  }
  fs::path content() const { return temp_.path() / "content"; }
  // Takes the operation by reference, so the caller must hold its handle until this returns. It
  // reports completion only, so success has to be checked separately.
  bool Await(const engine::AsyncOperation& op) {
    return pump_.StepUntil(*world_, [&] { return op.isDone(); });
  }

  assets::testing::MainThreadPump pump_;
  // Members are destroyed in reverse order, so the server goes before the temporary folder that it
  // serves.
  engine::testing::TempDir temp_;
  std::unique_ptr<assets::ContentServer> server_;
  std::unique_ptr<engine::testing::TestWorld> world_;
};

TEST_F(MainPackageHost, StartsAgainstTheContentServerAndReadsOffsetAndXorBundles) {
  EXPECT_EQ(HostProvider::GetServerHost(), server_->RootUrl() + "/orvoland/PC/1.0.0/");
  auto* host = world_->CreateWith<RoutineHost>("host");
  host->StartRoutine(BundleResourcesHelper::Initialize());
  ASSERT_TRUE(pump_.StepUntil(*world_, [] { return BundleResourcesHelper::HasInitialized(); }));
  EXPECT_TRUE(world_->log().Contains("PlayableInitializeBundleAsset host:" + server_->RootUrl() + "/orvoland/PC/1.0.0/"));
  EXPECT_TRUE(world_->log().Contains(engine::LogLevel::Info, "资源包初始化成功！"));
  auto package = assets::AssetSystem::Current().GetPackage("MainPackage");
  ASSERT_TRUE(package);
  EXPECT_EQ(package->mode(), assets::PlayMode::Host);

  auto version = package->RequestPackageVersion(5000);
  ASSERT_TRUE(Await(*version));
  ASSERT_TRUE(version->succeeded()) << version->error();
  // The version comes from the packed package, not from the 1.0.0 in the address.
  EXPECT_EQ(version->packageVersion(), "1.0.7");
  // The manifest is requested for the version just received, so the version request must have
  // succeeded first.
  auto manifest = package->UpdatePackageManifest(version->packageVersion(), 5000);
  ASSERT_TRUE(Await(*manifest));
  ASSERT_TRUE(manifest->succeeded()) << manifest->error();
  auto downloader = package->CreateResourceDownloader(10, 3, 5000);
  // No bundle is listed as shipped here, so both have to be downloaded.
  EXPECT_EQ(downloader->totalDownloadCount(), 2);
  downloader->Begin();
  ASSERT_TRUE(Await(*downloader));
  ASSERT_TRUE(downloader->succeeded());

  auto text = package->LoadAssetAsync<engine::TextAsset>(kOffsetAsset);
  auto item = package->LoadAssetAsync<engine::TemplateAsset>(kXorAsset);
  ASSERT_TRUE(Await(*text));
  ASSERT_TRUE(Await(*item));
  ASSERT_TRUE(text->succeeded()) << text->error();
  ASSERT_TRUE(item->succeeded()) << item->error();
  // The exact text returns only if the 32 leading bytes of the offset bundle are skipped; the
  // template below likewise needs the other bundle unscrambled.
  EXPECT_EQ(text->GetAsset<engine::TextAsset>()->text(), "小朋友好");
  EXPECT_EQ(item->GetAsset<engine::TemplateAsset>()->name, "Item");
}

TEST_F(MainPackageHost, ShippedBundlesAreUsedOnlyWhenTheShippedListNamesThem) {
  // The app ships both bundles, but its shipped-file list names only the offset one.
  const fs::path source = temp_.path() / "source" / "MainPackage";
  // Packing the same source again gives local copies under the same bundle names that the server
  // offers.
  ASSERT_TRUE(assets::Packer().Pack(source, content() / "packages" / "MainPackage").ok);
  assets::testing::WriteFile(content() / "builtin" / "StreamingAssetsConfig.asset",
                             R"({"type": "StreamingAssetsConfig", "fields": {"FileNames": ["MainPackage/offset.bundle"]}})");
  auto* host = world_->CreateWith<RoutineHost>("host");
  host->StartRoutine(BundleResourcesHelper::Initialize());
  ASSERT_TRUE(pump_.StepUntil(*world_, [] { return BundleResourcesHelper::HasInitialized(); }));
  auto package = assets::AssetSystem::Current().GetPackage("MainPackage");
  auto version = package->RequestPackageVersion(5000);
  ASSERT_TRUE(Await(*version));
  auto manifest = package->UpdatePackageManifest(version->packageVersion(), 5000);
  ASSERT_TRUE(Await(*manifest));
  ASSERT_TRUE(manifest->succeeded()) << manifest->error();
  auto downloader = package->CreateResourceDownloader(10, 3, 5000);
  // Of the two bundles the listed one is left out, which leaves 1. The other is downloaded
  // although a local copy exists.
  EXPECT_EQ(downloader->totalDownloadCount(), 1);
  downloader->Begin();
  ASSERT_TRUE(Await(*downloader));
  // The server's own counters confirm it: the listed bundle was not requested at all, the unlisted
  // one exactly once.
  EXPECT_EQ(server_->RequestCount("offset.bundle"), 0);
  EXPECT_EQ(server_->RequestCount("xor.bundle"), 1);
  // With no download for this bundle, the asset has to come from the shipped copy.
  auto text = package->LoadAssetAsync<engine::TextAsset>(kOffsetAsset);
  ASSERT_TRUE(Await(*text));
  EXPECT_TRUE(text->succeeded()) << text->error();
}

}  // namespace
}  // namespace orvo::services
