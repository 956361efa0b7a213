// The AssetSystem in offline, editor-simulation and web modes, with a test package packed in the test:
// typed loads, templates with nested templates and asset fields, clips, configuration assets, scenes,
// raw files, tags, reference counts, decryption hooks, the frame budget and built-in resources.
#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/Packer.h"
#include "engine/assets/tests/Files.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

namespace assettest {

// Configuration asset used by the typed loads. Its two fields are registered by name below, and
// the tests expect the packed file to fill them with 3.5 and 森林，第一关.
class LevelConfig : public engine::ConfigAsset {
 public:
  float speed = 0;
  std::string title;
};
ENGINE_REGISTER_TYPE(LevelConfig, "Tests.LevelConfig") {
  t.Field("speed", &LevelConfig::speed);
  t.Field("title", &LevelConfig::title);
}

// Behaviour with an asset-typed field. The page template carries one, so instantiating the page
// has to load a LevelConfig from another bundle and put it into `level`.
class LevelHolder : public engine::Behaviour {
 public:
  std::shared_ptr<LevelConfig> level;
};
ENGINE_REGISTER_TYPE(LevelHolder, "Tests.LevelHolder") {
  t.Base<engine::Behaviour>();
  t.Field("level", &LevelHolder::level);
}

// Stands in for the audio library's clip loader, which this test does not link.
class TestClip : public engine::Asset {
 public:
  float length = 0;
};
// The lambda runs during static initialization, so the loader is registered before a test starts.
// Its result exists only to give the constant an initializer, and as nothing reads it the
// attribute keeps the compiler quiet.
[[maybe_unused]] const bool kClipLoader = [] {
  // With this suffix registered, Audio/hello.mp3.clip answers for the address Audio/hello.mp3,
  // although no hello.mp3 exists.
  engine::AssetLoaderRegistry::RegisterDescriptorSuffix(".clip");
  engine::AssetLoaderRegistry::Register(".mp3.clip", [](const engine::AssetLoadInput& in) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next line turns into a null asset.
    auto json = nlohmann::json::parse(in.bytes, nullptr, false);
    if (json.is_discarded() || !json.contains("length")) return std::shared_ptr<engine::Asset>();
    auto clip = std::make_shared<TestClip>();
    clip->length = json["length"].get<float>();
    return std::static_pointer_cast<engine::Asset>(clip);
  });
  return true;
}();

}  // namespace assettest

namespace engine::assets {
namespace {

namespace fs = std::filesystem;
using assettest::LevelConfig;
using assettest::LevelHolder;
using assettest::TestClip;

constexpr const char* kPage = "Assets/ProjectSpace/UI/Page.template";
constexpr const char* kItem = "Assets/ProjectSpace/UI/Item.template";
constexpr const char* kClip = "Assets/ProjectSpace/Audio/hello.mp3";
// The file name holds Chinese characters and two spaces in a row, so loading it also checks that
// addresses pass through packing and lookup unchanged.
constexpr const char* kLevel = "Assets/ProjectSpace/Config/森林  关卡.asset";
constexpr const char* kScene = "Assets/ProjectSpace/Scenes/Forest.engine";
constexpr const char* kNotes = "Assets/ProjectSpace/Data/notes.txt";
// Used on both sides: SetUp packs with it and AppDecryption reads with it. If the two differed,
// the Xor bundle would not read.
constexpr uint8_t kScrambleKey = 0x3C;

// Input of the packer and also the folder that editor simulation reads, so both modes can be held
// to the same expected contents.
fs::path SourceFolder() { return fs::path(ORVO_TEST_DATA_DIR) / "OfflinePackage"; }

// Packs the source folder afresh into a temporary directory for each test, so a test can open,
// release and unload what it likes without touching the next one. Tests call Init for a package
// and then Wait or Done to step the world until an operation ends.
class OfflineAssets : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    PackOptions options;
    options.scrambleKey = kScrambleKey;
    const PackResult packed = Packer(options).Pack(SourceFolder(), content() / "packages" / "OfflinePackage");
    // A fatal failure in SetUp makes gtest skip the test body, so a broken pack is reported once
    // here and not as a row of failed loads.
    ASSERT_TRUE(packed.ok) << packed.error;
    // The one built-in resource. It lies beside the packages folder and is loaded as
    // "Config/app.json", relative to the builtin folder.
    testing::WriteFile(content() / "builtin" / "Config" / "app.json", R"({"server": "none"})");
    system().SetContentRoot(content());
  }

  fs::path content() const { return temp_.path() / "content"; }
  AssetSystem& system() { return AssetSystem::Current(); }

  // The app's choice of scramble key, handed to every stream-scrambled bundle.
  static DecryptionChoice AppDecryption(const ManifestFile& bundle) {
    // The method comes from the bundle's own manifest entry and only the key from the app, so one
    // hook serves the offset bundle and the Xor bundle alike.
    return {bundle.decryption, kScrambleKey};
  }

  // Creates the package and steps the world until its initialization has ended, well or badly.
  // Success is not checked here, as some tests want the failure; they look at lastInit_. Call it
  // once per test: a second CreatePackage with a name already taken gives null.
  std::shared_ptr<ResourcePackage> Init(PlayMode mode = PlayMode::Offline, DecryptionHook hook = AppDecryption) {
    auto package = system().CreatePackage("OfflinePackage");
    InitializeParameters parameters;
    parameters.mode = mode;
    parameters.decryption = std::move(hook);
    // Offline mode finds the package under the content root set in SetUp, so only editor
    // simulation is told a folder.
    if (mode == PlayMode::EditorSimulation) parameters.sourceFolder = SourceFolder();
    lastInit_ = package->Initialize(parameters);
    Wait(*lastInit_);
    return package;
  }

  // Returns void because the ASSERT macros need it. A time-out therefore leaves only this helper:
  // the failure is recorded, but the calling test carries on with an operation that is not done.
  void Wait(const AsyncOperation& op) { ASSERT_TRUE(world.RunUntil([&] { return op.isDone(); }, 5.0)); }

  // Waits and hands back the operation itself, so that a check fits on one line. When the argument
  // is a temporary, as in Done(package->UnloadUnusedAssets()), the reference holds only until the
  // end of that full expression.
  template <class Op>
  Op& Done(const std::shared_ptr<Op>& op) {
    Wait(*op);
    return *op;
  }

  engine::testing::TempDir temp_;
  std::shared_ptr<InitializeOperation> lastInit_;
};

TEST_F(OfflineAssets, LoadsATemplateAClipAConfigurationAssetAndASceneFromBuiltInBundles) {
  auto package = Init();
  ASSERT_TRUE(lastInit_->succeeded()) << lastInit_->error();
  EXPECT_EQ(package->activeVersion(), "1.2.0");
  EXPECT_EQ(Done(package->RequestPackageVersion()).packageVersion(), "1.2.0");
  // Without a server only the version already active can be asked for; 1.2.0 is that version, so
  // the update has nothing to fetch and succeeds.
  EXPECT_TRUE(Done(package->UpdatePackageManifest("1.2.0")).succeeded());

  // A template whose nested template and asset-typed field resolve through the default package.
  SceneObject* parent = world.Create("Parent");
  auto page = package->LoadAssetAsync<TemplateAsset>(kPage);
  ASSERT_TRUE(Done(page).succeeded()) << page->error();
  EXPECT_EQ(page->status(), HandleStatus::Succeeded);
  auto made = page->InstantiateAsync(parent);
  ASSERT_TRUE(Done(made).succeeded()) << made->error();
  SceneObject* instance = made->instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->parent(), parent);
  // Icon belongs to the nested item template, so finding it under FirstItem proves that the inner
  // template was expanded and not left as an empty object.
  EXPECT_NE(instance->FindChild("FirstItem/Icon"), nullptr);
  auto* holder = instance->GetComponent<LevelHolder>();
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->level, nullptr);  // from the stream-scrambled bundle
  EXPECT_FLOAT_EQ(holder->level->speed, 3.5f);
  EXPECT_EQ(holder->level->title, "森林，第一关");

  // The configuration asset the template used is the package's one.
  auto level = package->LoadAssetAsync<LevelConfig>(kLevel);
  ASSERT_TRUE(Done(level).succeeded()) << level->error();
  // Compares pointers, not contents: a load by address and a reference inside a template must
  // share one object.
  EXPECT_EQ(level->GetAsset<LevelConfig>(), holder->level);

  // A clip by its address, through the placeholder descriptor in the offset-protected bundle.
  auto clip = package->LoadAssetAsync<TestClip>(kClip);
  ASSERT_TRUE(Done(clip).succeeded()) << clip->error();
  EXPECT_FLOAT_EQ(clip->GetAsset<TestClip>()->length, 2.4f);

  auto notes = package->LoadRawFileAsync(kNotes);
  ASSERT_TRUE(Done(notes).succeeded());
  // The double space and the final newline would show up trimming or any other treatment of raw
  // files as text.
  EXPECT_EQ(notes->bytes(), "raw  bytes\n");

  // A scene, additive, held before activation, then switched in.
  const size_t scenesBefore = world.runtime().scenes().sceneCount();
  auto scene = package->LoadSceneAsync(kScene, LoadSceneMode::Additive);
  // Set before the first step, while the load cannot have activated yet.
  scene->allowSceneActivation = false;
  // Four steps are enough for the load to reach its hold. It then stays at progress 0.9 and not
  // done, however often the world steps, until the flag is set again.
  world.Step(4);
  EXPECT_FALSE(scene->isDone());
  EXPECT_FLOAT_EQ(scene->progress(), 0.9f);
  scene->allowSceneActivation = true;
  ASSERT_TRUE(Done(scene).succeeded()) << scene->error();
  EXPECT_EQ(world.runtime().scenes().sceneCount(), scenesBefore + 1);
  ASSERT_NE(scene->scene(), nullptr);
  EXPECT_EQ(scene->scene()->name(), "Forest");
  EXPECT_NE(SceneObject::Find("Tree/Apple/Icon"), nullptr);

  // And single: the forest becomes the only scene.
  auto single = package->LoadSceneAsync(kScene);
  // The default mode replaces what is loaded. Both the world's earlier scene and the additive
  // Forest go, which is why the count falls to 1.
  ASSERT_TRUE(Done(single).succeeded()) << single->error();
  EXPECT_EQ(world.runtime().scenes().activeScene()->name(), "Forest");
  EXPECT_EQ(world.runtime().scenes().sceneCount(), 1u);
}

// A tag selects assets across bundles, and each result carries its address, its bundle and its
// full list of tags, not just the tag asked for. An unknown tag gives an empty list and no error.
TEST_F(OfflineAssets, TagsListTheirAssets) {
  auto package = Init();
  const std::vector<AssetInfo> levels = package->GetAssetInfos("level");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].address, kLevel);
  EXPECT_EQ(levels[0].bundle, "config.bundle");
  EXPECT_EQ(levels[0].tags, (std::vector<std::string>{"config", "level"}));
  EXPECT_EQ(package->GetAssetInfos("ui").size(), 2u);
  EXPECT_TRUE(package->GetAssetInfos("nothing").empty());
}

// Follows one asset's count from 2 to 1 to 0. Each handle holds one reference, and dropping the
// last does not unload by itself: the asset and its bundle stay until UnloadUnusedAssets runs.
TEST_F(OfflineAssets, TwoLoadsOfOneAddressBothCompleteAndReleasingOneKeepsTheAssetForTheOther) {
  auto package = Init();
  auto first = package->LoadAssetAsync<LevelConfig>(kLevel);
  auto second = package->LoadAssetAsync<LevelConfig>(kLevel);
  Wait(*first);
  Wait(*second);
  ASSERT_TRUE(first->succeeded());
  ASSERT_TRUE(second->succeeded());
  EXPECT_EQ(first->asset(), second->asset());
  EXPECT_EQ(package->ReferenceCount(kLevel), 2);

  // Watches the asset without holding it, so that its expiry at the end proves that nobody kept a
  // shared pointer.
  std::weak_ptr<Asset> watch = second->asset();
  first->Release();
  // Release has to count once per handle. Were it to count twice, the number would reach 0 here
  // and the asset would be freed under `second`.
  first->Release();  // a second release changes nothing
  EXPECT_EQ(first->status(), HandleStatus::Released);
  EXPECT_EQ(first->asset(), nullptr);
  EXPECT_EQ(package->ReferenceCount(kLevel), 1);
  // One reference is left, so nothing qualifies and the freed count is 0.
  EXPECT_EQ(Done(package->UnloadUnusedAssets()).freedCount(), 0);
  EXPECT_TRUE(package->IsLoaded(kLevel));
  EXPECT_EQ(second->GetAsset<LevelConfig>()->speed, 3.5f);
  // The bundle stays open as long as an asset from it is loaded; it closes below together with the
  // asset.
  EXPECT_EQ(package->OpenBundleCount(), 1u);

  second.reset();  // a handle that goes away releases too
  EXPECT_EQ(package->ReferenceCount(kLevel), 0);
  // Now the count is 0, so this call frees one asset and closes the bundle.
  EXPECT_EQ(Done(package->UnloadUnusedAssets()).freedCount(), 1);
  EXPECT_FALSE(package->IsLoaded(kLevel));
  EXPECT_EQ(package->OpenBundleCount(), 0u);
  EXPECT_TRUE(watch.expired());

  // Loadable again afterwards.
  EXPECT_TRUE(Done(package->LoadAssetAsync<LevelConfig>(kLevel)).succeeded());
}

// Whatever the reason for a failure, the handle ends as Failed with no asset, the error is logged
// with the address, and no reference is counted, even while the failed handle is still alive.
TEST_F(OfflineAssets, BadLoadsFailCleanlyAndHoldNothing) {
  auto package = Init();
  struct Case {
    std::string address;
    AssetType type;
    std::string error;
  };
  // The first three addresses exist but hold another type. The last three are an unknown address,
  // one that climbs out of the package and an absolute path; both paths are treated as plain
  // unknown addresses and not opened from disk.
  const std::vector<Case> cases = {
      {kLevel, AssetType::Of<TemplateAsset>(), "not of the requested type"},
      {kPage, AssetType::Of<LevelConfig>(), "not of the requested type"},
      {kNotes, AssetType::Of<TestClip>(), "not of the requested type"},
      {"Assets/ProjectSpace/UI/Missing.template", {}, "not found"},
      {"../OfflinePackage/package.json", {}, "not found"},
      {"/etc/passwd", {}, "not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // A new capture for each case, so that a message from an earlier round cannot satisfy the
    // check.
    LogCapture log;
    auto handle = package->LoadAssetAsync(c.address, c.type);
    Wait(*handle);
    EXPECT_FALSE(handle->succeeded());
    EXPECT_EQ(handle->status(), HandleStatus::Failed);
    EXPECT_EQ(handle->asset(), nullptr);
    EXPECT_NE(handle->error().find(c.error), std::string::npos) << handle->error();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "loading '" + c.address + "' failed")) << log.Joined();
    EXPECT_EQ(package->ReferenceCount(c.address), 0);
    // Not a template: instantiating gives nothing.
    EXPECT_FALSE(Done(handle->InstantiateAsync()).succeeded());
  }
  EXPECT_FALSE(Done(package->LoadRawFileAsync("../x")).succeeded());
  // The notes file exists in the package, but it is not a scene.
  EXPECT_FALSE(Done(package->LoadSceneAsync(kNotes)).succeeded());
}

// The offset bundle still loads without a hook, since its manifest entry says enough. The Xor
// bundle needs the key, and without it the load must fail with a message and not hand out garbage.
TEST_F(OfflineAssets, EachBundleIsReadThroughTheDecryptionItsHookChooses) {
  // Without the app's key the scrambled bundle does not read: a clean failure, the other bundles fine.
  auto package = Init(PlayMode::Offline, nullptr);
  ASSERT_TRUE(lastInit_->succeeded());
  const Manifest& manifest = *package->activeManifest();
  EXPECT_EQ(manifest.FindFile("audio.bundle")->decryption, Decryption::Offset);
  EXPECT_EQ(manifest.FindFile("config.bundle")->decryption, Decryption::Xor);
  LogCapture log;
  EXPECT_FALSE(Done(package->LoadAssetAsync<LevelConfig>(kLevel)).succeeded());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "read with the wrong decryption")) << log.Joined();
  EXPECT_TRUE(Done(package->LoadAssetAsync<TestClip>(kClip)).succeeded());
}

// Completion has a fixed order: callbacks run first, then routines waiting on the same handle go
// on. Code that prepares something in a callback can rely on it.
TEST_F(OfflineAssets, AwaitingRoutineResumesAfterTheCompletionCallback) {
  auto package = Init();
  std::vector<std::string> order;
  auto handle = package->LoadAssetAsync<TemplateAsset>(kItem);
  handle->OnCompleted([&](AsyncOperation&) { order.push_back("callback"); });
  auto* behaviour = world.CreateWith<Behaviour>("Waiter");
  // The handle and the list come in as parameters, not as captures. A coroutine keeps its
  // parameters in its own frame, while captures would live in this temporary lambda, which is gone
  // by the time the routine resumes.
  behaviour->StartRoutine([](std::shared_ptr<AssetHandle> h, std::vector<std::string>& out) -> Routine {
    co_await h;
    out.push_back(h->succeeded() ? "routine" : "routine after failure");
  }(handle, order));
  // Waits for both entries and not for the handle, because the routine may still be suspended when
  // the handle reports done.
  ASSERT_TRUE(world.RunUntil([&] { return order.size() == 2; }, 2.0));
  EXPECT_EQ(order, (std::vector<std::string>{"callback", "routine"}));
}

// A load may be asked for before Initialize is even called. It has to wait for the initialization
// instead of failing or blocking the queue in front of it.
TEST_F(OfflineAssets, LoadsAskedForBeforeInitializationWaitForIt) {
  auto package = system().CreatePackage("OfflinePackage");
  auto early = package->LoadAssetAsync<TemplateAsset>(kItem);  // ahead of the initialization in line
  InitializeParameters parameters;
  parameters.decryption = AppDecryption;
  auto init = package->Initialize(parameters);
  // Waiting for the load is enough: it can only succeed after the initialization has, which the
  // next line confirms.
  Wait(*early);
  EXPECT_TRUE(init->succeeded());
  EXPECT_TRUE(early->succeeded()) << early->error();
}

// With a made-up clock the number of operations per frame is exact. A 30 ms budget at 10 ms a
// reading lets three finish in each step: 3, then 6, and after two more steps 9 and the last one,
// 10.
TEST_F(OfflineAssets, OperationsShareTheFrameBudgetInTurn) {
  auto package = Init();
  double now = 0;
  system().SetBudgetClock([&] { return now += 0.010; });  // every reading is 10 ms later
  system().SetFrameBudget(0.030);
  std::vector<std::shared_ptr<AssetHandle>> handles;
  for (int i = 0; i < 10; ++i) handles.push_back(package->LoadAssetAsync<TemplateAsset>(i % 2 ? kItem : kPage));
  auto doneCount = [&] {
    return std::count_if(handles.begin(), handles.end(), [](const auto& h) { return h->isDone(); });
  };
  world.Step();
  EXPECT_EQ(doneCount(), 3);
  // They finish in the order they were asked for, so the first step completes handles 0, 1 and 2.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(handles[i]->isDone()) << i;
  world.Step();
  EXPECT_EQ(doneCount(), 6);
  world.Step(2);
  EXPECT_EQ(doneCount(), 10);
  EXPECT_EQ(system().RunningCount(), 0u);
}

// The same addresses work without packing anything, read straight from the source folder.
TEST_F(OfflineAssets, EditorSimulationReadsTheSourceFolder) {
  auto package = Init(PlayMode::EditorSimulation);
  ASSERT_TRUE(lastInit_->succeeded()) << lastInit_->error();
  EXPECT_EQ(Done(package->RequestPackageVersion()).packageVersion(), "1.2.0");
  auto page = package->LoadAssetAsync<TemplateAsset>(kPage);
  ASSERT_TRUE(Done(page).succeeded()) << page->error();
  auto made = page->InstantiateAsync();
  ASSERT_TRUE(Done(made).succeeded()) << made->error();
  EXPECT_NE(made->instance()->FindChild("FirstItem/Icon"), nullptr);
  // The expected bytes are read from the source file directly, past the asset system.
  EXPECT_EQ(Done(package->LoadRawFileAsync(kNotes)).bytes(), testing::ReadFile(SourceFolder() / kNotes));
  EXPECT_EQ(package->GetAssetInfos("audio").size(), 1u);
  // The folder's own description is not an asset, so it must not be readable by address.
  EXPECT_FALSE(Done(package->LoadRawFileAsync("package.json")).succeeded());
  // Another version cannot be made active without a server.
  EXPECT_FALSE(Done(package->UpdatePackageManifest("9.9.9")).succeeded());
}

// The clip's address is served by its descriptor alone, read from the folder or from a bundle.
class DescriptorAddresses : public OfflineAssets, public ::testing::WithParamInterface<PlayMode> {};

TEST_P(DescriptorAddresses, AreContainedWhereTheyLoadAndHaveNoFileOfTheirOwn) {
  auto package = Init(GetParam());
  ASSERT_TRUE(lastInit_->succeeded()) << lastInit_->error();
  // Here "Assets/ProjectSpace/Audio/hello.mp3.clip", the one file behind the clip's address.
  const std::string descriptor = std::string(kClip) + ".clip";
  EXPECT_TRUE(package->HasFile(descriptor));
  // HasFile asks about stored files, Contains about addresses that load. For the clip the two
  // answers differ, and code that wants to load must ask Contains.
  EXPECT_FALSE(package->HasFile(kClip));
  EXPECT_TRUE(package->Contains(kClip));
  EXPECT_FALSE(package->Contains("Assets/ProjectSpace/Audio/goodbye.mp3"));
  std::string error;
  // LoadAssetNow returns the asset from the call itself; no step of the world lies in between.
  EXPECT_NE(package->LoadAssetNow(kClip, &error), nullptr) << error;
  EXPECT_FALSE(package->ReadFileNow(kClip, &error));

  // The runtime's assets agree: the address exists and loads; only the descriptor has bytes.
  AssetProvider& assets = world.runtime().assets();
  EXPECT_TRUE(assets.Exists(kClip));
  EXPECT_FALSE(assets.Exists("Assets/ProjectSpace/Audio/goodbye.mp3"));
  EXPECT_NE(assets.LoadAs<TestClip>(kClip), nullptr);
  EXPECT_FALSE(assets.ReadBytes(kClip));
  EXPECT_TRUE(assets.ReadBytes(descriptor));
}

INSTANTIATE_TEST_SUITE_P(PlayModes, DescriptorAddresses,
                         ::testing::Values(PlayMode::Offline, PlayMode::EditorSimulation),
                         [](const ::testing::TestParamInfo<PlayMode>& info) {
                           // gtest needs a distinct name for each parameter. A third mode added to
                           // the values would also be called "EditorSimulation" here, so extend
                           // this choice along with the list.
                           return info.param == PlayMode::Offline ? "Offline" : "EditorSimulation";
                         });

// While a sub-game's package is the default, a page of another package (the hub's result page) still finds
// the pictures and templates it names in its own package; the default package's files come first.
TEST_F(OfflineAssets, AddressesOutsideTheDefaultPackageComeFromTheOtherPackages) {
  auto first = Init();
  ASSERT_TRUE(lastInit_->succeeded()) << lastInit_->error();
  const fs::path folder = temp_.path() / "Other";
  // Lists no bundles; in editor simulation the files below are still found by their paths in the
  // folder.
  testing::WriteFile(folder / "package.json", R"({"name": "Other", "version": "1.0.0", "bundles": []})");
  testing::WriteFile(folder / "Assets/ProjectSpace/Other/readme.txt", "other");
  // The same address as the clip of the first package, but with length 9 where that one has 2.4,
  // so the length tells which package answered.
  testing::WriteFile(folder / "Assets/ProjectSpace/Audio/hello.mp3.clip", R"({"length": 9})");
  auto second = system().CreatePackage("Other");
  InitializeParameters parameters;
  parameters.mode = PlayMode::EditorSimulation;
  parameters.sourceFolder = folder;
  auto init = second->Initialize(parameters);
  Wait(*init);
  ASSERT_TRUE(init->succeeded()) << init->error();
  system().SetDefaultPackage(second);

  AssetProvider& assets = world.runtime().assets();
  EXPECT_EQ(assets.ReadBytes("Assets/ProjectSpace/Other/readme.txt"), "other");
  EXPECT_TRUE(assets.Exists(kPage));
  EXPECT_NE(assets.LoadAs<TemplateAsset>(kPage), nullptr);
  EXPECT_TRUE(assets.ReadBytes(std::string(kClip) + ".clip"));
  EXPECT_NE(InstantiateAddress(kPage), nullptr);
  EXPECT_FALSE(assets.Exists("Assets/ProjectSpace/None.template"));
  EXPECT_EQ(assets.LoadAs<TemplateAsset>("Assets/ProjectSpace/None.template"), nullptr);
  // An address both hold comes from the default package, whichever that is.
  ASSERT_NE(assets.LoadAs<assettest::TestClip>(kClip), nullptr);
  EXPECT_EQ(assets.LoadAs<assettest::TestClip>(kClip)->length, 9);
  system().SetDefaultPackage(first);
  // The clip was already loaded from the other package. Changing the default must change the
  // answer too, not return the earlier object.
  EXPECT_NE(assets.LoadAs<assettest::TestClip>(kClip)->length, 9);
  EXPECT_EQ(assets.ReadBytes("Assets/ProjectSpace/Other/readme.txt"), "other");
}

TEST_F(OfflineAssets, WebModeAndAMissingBuiltInPackageAreRefused) {
  LogCapture log;
  auto package = Init(PlayMode::Web);
  EXPECT_FALSE(lastInit_->succeeded());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "web play mode is not supported")) << log.Joined();
  EXPECT_FALSE(package->isInitialized());
  // After a failed initialization a load must end in failure; it may not wait for an
  // initialization that will not come.
  auto handle = package->LoadAssetAsync<TemplateAsset>(kPage);
  EXPECT_FALSE(Done(handle).succeeded());
  EXPECT_FALSE(Done(package->RequestPackageVersion()).succeeded());

  auto absent = system().CreatePackage("AbsentPackage");
  // Nothing was packed under this name, so the first thing missed is the version file, and the
  // error names it.
  auto init = absent->Initialize({});
  EXPECT_FALSE(Done(init).succeeded());
  EXPECT_NE(init->error().find("version file"), std::string::npos) << init->error();
  // The name is still taken even though its initialization failed. The next line shows that a name
  // which is a path is refused as well.
  EXPECT_EQ(system().CreatePackage("AbsentPackage"), nullptr);
  EXPECT_EQ(system().CreatePackage("../Evil"), nullptr);
}

TEST_F(OfflineAssets, BuiltInResourcesLoadByPathAndBackTheRuntimeAssets) {
  auto package = Init();
  std::string error;
  auto config = system().LoadBuiltin<TextAsset>("Config/app.json", &error);
  ASSERT_NE(config, nullptr) << error;
  EXPECT_EQ(config->text(), R"({"server": "none"})");
  // A built-in resource is checked against the requested type too: the file exists, but the result
  // is null and the reason is in `error`.
  EXPECT_EQ(system().LoadBuiltin<TemplateAsset>("Config/app.json", &error), nullptr);
  EXPECT_NE(error.find("not of the requested type"), std::string::npos);

  auto async = system().LoadBuiltinAsync<TextAsset>("Config/app.json");
  ASSERT_TRUE(Done(async).succeeded());
  EXPECT_EQ(async->GetAsset<TextAsset>()->text(), config->text());
  EXPECT_FALSE(Done(system().LoadBuiltinAsync<TextAsset>("Config/none.json")).succeeded());

  // The runtime's assets: the default package first, then the built-in resources.
  AssetProvider& assets = world.runtime().assets();
  EXPECT_NE(assets.LoadAs<TemplateAsset>(kPage), nullptr);
  EXPECT_NE(assets.LoadAs<TextAsset>("Config/app.json"), nullptr);
  EXPECT_TRUE(assets.Exists(kLevel));
  EXPECT_FALSE(assets.Exists("Assets/ProjectSpace/None.template"));
  EXPECT_NE(InstantiateAddress(kPage), nullptr);
  // Through the runtime's scene manager too.
  auto scene = world.runtime().scenes().LoadSceneAsync(kScene);
  Wait(*scene);
  EXPECT_TRUE(scene->succeeded()) << scene->error();
  EXPECT_EQ(world.runtime().scenes().activeScene()->name(), "Forest");
}

}  // namespace
}  // namespace engine::assets
