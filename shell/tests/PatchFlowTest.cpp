// The sub-game visit against a packed package: host mode served by the loopback content server (with
// files to download, then with nothing to download and stale cache files), offline mode, the failures
// of each step by fault injection with their boxes, retries and the way home, the smoothed scene-load
// progress, the refused second request and the real-time waits at time scale 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <typeindex>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/ContentServer.h"
#include "engine/assets/Packer.h"
#include "engine/assets/tests/Files.h"
#include "engine/assets/tests/MainThreadPump.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/SaveGameStore.h"
#include "engine/ui/Button.h"
#include "services/packages/HostProvider.h"
#include "services/packages/StreamingAssetsConfig.h"
#include "services/tests/ServicesTestSupport.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/HubActions.h"
#include "shell/patch/PatchManager.h"
#include "shell/patch/PatchNodes.h"
#include "shell/patch/SubTaskOpenManager.h"
#include "shell/patch/host/SingletonModule.h"
#include "shell/tests/VisitTestSupport.h"

namespace orvo::shell::testing {
namespace {

namespace fs = std::filesystem;
namespace assets = engine::assets;
using assets::testing::WriteFile;

// WriteSource writes the entrance scene at this path inside the package source, and kGraph hands
// the same path to the opener. It must also begin with the prefix of the "scenes" bundle in
// package.json.
constexpr const char* kEntrance = "Assets/ProjectSpace/Graph/Scenes/GraphEntrance.engine";
// Falls under the prefix of the "art" bundle, so the scene and this file pack into two separate
// bundles.
constexpr const char* kArt = "Assets/ProjectSpace/Graph/BundlePacks/Art/board.txt";
// The tests expect the English name "Graph" to lead to a package called "GraphPackage", which is
// why the source, served, shipped and cache folders below carry that name.
const OrvolandMergeSubLevelData kGraph{"图形", "Graph", kEntrance};

// Turns the type of a machine node into the short name used in the expected sequences. The node
// observer looks names up with at(), which throws for a type that has no row, so a node added to
// the machine needs a row here too.
const std::map<std::type_index, std::string>& NodeNames() {
  static const std::map<std::type_index, std::string> names = {
      {typeid(FsmPatchPrepare), "Prepare"},         {typeid(FsmInitialize), "Initialize"},
      {typeid(FsmUpdateVersion), "UpdateVersion"},  {typeid(FsmUpdateManifest), "UpdateManifest"},
      {typeid(FsmCreateDownloader), "CreateDownloader"}, {typeid(FsmDownloadFiles), "DownloadFiles"},
      {typeid(FsmDownloadOver), "DownloadOver"},    {typeid(FsmClearCache), "ClearCache"},
      {typeid(FsmPatchDone), "PatchDone"}};
  return names;
}

using Nodes = std::vector<std::string>;
// The sequence when the downloader finds files: the machine goes from DownloadFiles straight to
// PatchDone and does not clear the cache.
const Nodes kWithFiles = {"Prepare",          "Initialize",    "UpdateVersion", "UpdateManifest",
                          "CreateDownloader", "DownloadFiles", "PatchDone"};
// The sequence when nothing needs downloading: DownloadOver takes the place of DownloadFiles, and
// ClearCache runs before PatchDone.
const Nodes kWithoutFiles = {"Prepare",          "Initialize",   "UpdateVersion", "UpdateManifest",
                             "CreateDownloader", "DownloadOver", "ClearCache",    "PatchDone"};

// One sample for each OpenSceneProgressUpdate message: the progress sent out, the progress of the
// scene handle at that moment (-1 when there is no handle) and the frame's delta time. Together
// they let a test recompute the smoothing step by step.
struct SceneStep {
  float shown;
  float loadProgress;
  float dt;
};

// A test first chooses where the package comes from with Serve or Ship, starts a visit with Visit,
// then steps frames with RunUntil until a condition such as VisitOver holds. Meanwhile the
// observer and listeners set up here record the nodes, the progress messages and the scene
// requests for the checks afterwards.
class PatchFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainThread::Clear();
    world_ = std::make_unique<engine::testing::TestWorld>();
    services::testing::UseWorldDataFolder(*world_);
    // Saves go to memory during the test; the store that was installed before is kept and put back
    // in TearDown.
    previousStore_ = engine::storage::SaveGameStore::Install(std::make_shared<engine::storage::MemorySaveGameBackend>());
    auto& system = assets::AssetSystem::Current();
    // The asset system posts through the fixture's own pump, the same object that RunUntil steps
    // the world with. Loads would not complete in RunUntil if the two were different.
    system.SetPoster(pump_.Poster());
    system.SetContentRoot(content());
    // These caches are static and outlive a test, so they are emptied both here and in TearDown;
    // otherwise a configuration or page loaded by one test could answer the next.
    services::FenrowStreamingAssetsHelper::ClearCache();
    UI::Framework::ResourceManager::ReleaseAllAssets();
    // The main package with the download page, from its source folder.
    WriteFile(content() / "MainPackage" / "package.json", R"({"name": "MainPackage", "version": "1.0.0"})");
    WriteFile(content() / "MainPackage" / kDownloadPage, DownloadPageJson());
    services::testing::StartSourcePackage(*world_, "MainPackage");
    // A fatal assertion inside a helper returns from that helper alone. This check turns a failed
    // package start into a fatal failure of SetUp, so the test body does not run without its main
    // package.
    ASSERT_FALSE(HasFailure());
    manager_ = world_->CreateWith<UI::Framework::UIManager>("UIRoot");
    manager_->SetPortrait(DownloadPageTable());

    // GameBox is a singleton, so a sub-level entered by an earlier test has to be left before this
    // one begins.
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    HubActions actions;
    actions.closeBGM = [] {};
    actions.recordScene = [this](const std::string& path, bool load) {
      journal_.push_back(std::string(load ? "load " : "record ") + path);
    };
    HubActions::Install(std::move(actions));
    // Keeps both the order of the nodes and the time each was entered. A node entered again
    // overwrites its earlier time, so nodeTimes_ holds the latest entry, also across two visits.
    StateMachine::SetNodeObserver([this](std::type_index node) {
      nodes_.push_back(NodeNames().at(node));
      nodeTimes_[NodeNames().at(node)] = engine::Time::timeAsDouble();
    });
    opener_ = world_->CreateWith<SubTaskOpenManager>("SubTaskOpenManager");
    world_->Step();  // its Start: the modules and the scene-load subscription
    // Subscribed after the step above, because the opener's Start sets up the modules that this
    // listener relies on.
    scene_ = std::make_unique<EventGroup>();
    scene_->AddListener<PatchEventDefine::OpenSceneProgressUpdate>([this](const IEventMessage& m) {
      const auto& update = static_cast<const PatchEventDefine::OpenSceneProgressUpdate&>(m);
      const auto& handle = opener_->currentSceneHandle;
      sceneSteps_.push_back({update.Progress, handle ? handle->progress() : -1.0f, engine::Time::deltaTime()});
      // Notes whether the updater still exists when the message arrives, which shows that it is
      // destroyed after the last progress message and not before.
      updaterAtSceneMessage_.push_back(SingletonModule::GetSingleton<PatchManager>() != nullptr);
    });
  }
  // The order matters: the listener goes before the event module it is registered with, the
  // observer goes while the fixture its lambda captures is still alive, and the world goes before
  // the save store and data folders its objects may use are put back.
  void TearDown() override {
    scene_.reset();
    // Tests that never call Serve have no server.
    if (server_) server_->Stop();
    StateMachine::SetNodeObserver(nullptr);
    SingletonModule::Destroy();
    EventModule::Destroy();
    HubActions::Install({});
    GameBox::Instance().BoxLevelModel.SetExitSubLevel();
    services::HostProvider::SetServerHosts("", "");
    services::FenrowStreamingAssetsHelper::ClearCache();
    UI::Framework::ResourceManager::ReleaseAllAssets();
    engine::Time::SetTimeScale(1.0f);
    world_.reset();
    engine::storage::SaveGameStore::Install(previousStore_);
    engine::storage::DataFolders::Reset();
    // Comes last so that work queued by the teardown above does not wait for the next test.
    engine::MainThread::Drain();
  }

  fs::path content() const { return temp_.path() / "content"; }
  // The sub-game package: its entrance scene and, unless left out, a second bundle of art.
  fs::path WriteSource(const std::string& version, bool withArt = true) {
    // Each version has a source folder of its own. With a shared one, the board file written for
    // 1.0.0 would still lie there when 1.0.1 is packed without art.
    const fs::path source = temp_.path() / ("source-" + version) / "GraphPackage";
    // The art bundle is declared even when the art file is left out; then no file of the source
    // falls under its prefix.
    WriteFile(source / "package.json", R"({"name": "GraphPackage", "version": ")" + version + R"(", "bundles": [
      {"name": "scenes", "prefix": "Assets/ProjectSpace/Graph/Scenes/"},
      {"name": "art", "prefix": "Assets/ProjectSpace/Graph/BundlePacks/Art/", "decryption": "xor"}]})");
    WriteFile(source / kEntrance, R"({"name": "GraphEntrance", "roots": [{"name": "GraphRoot"}]})");
    if (withArt) WriteFile(source / kArt, "a board of shapes");
    return source;
  }
  // Can be called again in the same test: the new version is packed into the folder the running
  // server already serves, and the server is started and its address registered just the first
  // time.
  void Serve(const std::string& version = "1.0.0", bool withArt = true) {
    const auto packed = assets::Packer().Pack(WriteSource(version, withArt), temp_.path() / "served" / "GraphPackage");
    ASSERT_TRUE(packed.ok) << packed.error;
    if (!server_) {
      assets::ContentServerOptions options;
      options.root = temp_.path() / "served";
      options.platform = "PC";
      server_ = std::make_unique<assets::ContentServer>(options);
      ASSERT_TRUE(server_->Start());
      services::HostProvider::SetServerHosts(server_->RootUrl(), "");
    }
    // This configuration keeps version 1.0.0 even when 1.0.1 is served, so the sub-game's version
    // has to come from the server's own version file.
    WriteFile(content() / "builtin" / "BaseConfigToolRes.asset",
              R"({"type": "BaseConfigToolRes", "fields": {"UrlType": 1, "Version": "1.0.0"}})");
    // Overwrites the play mode, so a test that wants another mode must set it after calling Serve.
    opener_->PlayMode = assets::PlayMode::Host;
  }
  // Packs version 1.0.0 into the content folder, as a package delivered with the app. It leaves
  // the play mode alone; the callers set Offline themselves.
  void Ship() {
    const auto packed = assets::Packer().Pack(WriteSource("1.0.0"), content() / "packages" / "GraphPackage");
    ASSERT_TRUE(packed.ok) << packed.error;
  }
  // The folder on disk that holds the downloaded bundles. Going up two parents from it gives the
  // PackageCache root, which the PackageCache constructor takes together with the package name.
  fs::path CacheFiles() const {
    return engine::storage::DataFolders::PersistentData() / "PackageCache" / "GraphPackage" / "files";
  }

  // The way every entrance opens a project.
  bool Visit(const OrvolandMergeSubLevelData& project = kGraph) {
    // Cleared before the request is made, so a refused visit also wipes what the running one has
    // recorded. The log, the journal and nodeTimes_ carry on from one visit to the next.
    nodes_.clear();
    sceneSteps_.clear();
    updaterAtSceneMessage_.clear();
    openedAt_ = engine::Time::timeAsDouble();
    // A refusal returns before EnterGame, so the box keeps the sub-level it already had.
    if (!opener_->OpenSubTask(project.ProjectEnName, project.EntranceScenePath)) return false;
    GameBox::Instance().EnterGame(project);
    return true;
  }
  // Frames until `done`; waits for the workers only while an operation runs.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30.0) {
    // Gives false when the time runs out before `done` holds; the tests assert on it and print the
    // log to show how far the visit came.
    return pump_.RunUntil(*world_, done, maxSeconds);
  }
  // Finds the scene by the "name" in its JSON, not by its asset path.
  bool EntranceLoaded() const {
    return engine::Runtime::Current().scenes().GetSceneByName("GraphEntrance") != nullptr;
  }
  // The scene can be loaded a little before the page closes and the updater goes, so a visit
  // counts as over when all three have happened.
  bool VisitOver() const {
    return EntranceLoaded() && !manager_->HasUIForm(kDownloadPage) &&
           !SingletonModule::Contains<PatchManager>();
  }
  // The page keeps a dismissed box hidden and uses it again, so the boxes are filtered by whether
  // they are active. The list is empty when no download page is open.
  std::vector<std::shared_ptr<DownloadUI::MessageBox>> ShownBoxes() const {
    std::vector<std::shared_ptr<DownloadUI::MessageBox>> shown;
    if (DownloadUI* page = OpenDownloadPage())
      for (const auto& box : page->MessageBoxes())
        if (box->ActiveSelf()) shown.push_back(box);
    return shown;
  }
  // False while there is no updater or it has no machine yet, so it can be polled from the first
  // frame of a visit.
  template <class Node>
  bool MachineIn() const {
    auto* updater = SingletonModule::GetSingleton<PatchManager>();
    return updater && updater->Machine() && updater->Machine()->IsIn<Node>();
  }
  engine::LogCapture& log() { return world_->log(); }

  // Declared first and therefore destroyed last, after the world and the server that work on its
  // files.
  engine::testing::TempDir temp_;
  std::unique_ptr<engine::testing::TestWorld> world_;
  std::shared_ptr<engine::storage::SaveGameBackend> previousStore_;
  // Null until the first Serve.
  std::unique_ptr<assets::ContentServer> server_;
  // This pointer and opener_ are not owned here: the objects belong to world_ and end when
  // TearDown resets it.
  UI::Framework::UIManager* manager_ = nullptr;
  SubTaskOpenManager* opener_ = nullptr;
  std::unique_ptr<EventGroup> scene_;
  Nodes nodes_;
  std::map<std::string, double> nodeTimes_;
  std::vector<SceneStep> sceneSteps_;
  std::vector<bool> updaterAtSceneMessage_;
  std::vector<std::string> journal_;
  double openedAt_ = 0;
  assets::testing::MainThreadPump pump_;
};

// Two visits in one world: the first fills an empty cache, the second meets a newer version with
// one bundle fewer. They cover both node sequences and the removal of a cached file that the new
// manifest no longer lists.
TEST_F(PatchFlowTest, HostVisitDownloadsThenAVisitWithNothingNewClearsTheStaleCacheFiles) {
  Serve();
  ASSERT_TRUE(Visit());
  ASSERT_TRUE(RunUntil([&] { return VisitOver(); })) << log().Joined();
  EXPECT_EQ(nodes_, kWithFiles);
  // The log lines follow the nodes in order. The "2 files" are the scenes bundle and the art
  // bundle, neither of them cached yet.
  for (const char* line : {"开启补丁更新流程...", "初始化资源包！", "获取最新的资源版本 !", "远端最新版本为: 1.0.0",
                           "更新资源清单！", "创建补丁下载器！", "Found total 2 files that need download ！",
                           "Found update patch files, Total count 2", "开始下载补丁文件！",
                           "FsmPatchDone 下载完成啦，开始游戏", "FoundUpdateFilesOver:下载完成啦，开始游戏", "开始游戏！",
                           "FsmPatchDone 下载完成啦，开始游戏11", "子游戏场景加载完成: "})
    EXPECT_TRUE(log().Contains(line)) << line;
  EXPECT_FALSE(log().Contains("清理未使用的缓存文件！"));
  EXPECT_EQ(assets::AssetSystem::Current().defaultPackage()->name(), "GraphPackage");
  EXPECT_EQ(opener_->LoadSubTaskPackageName, "GraphPackage");
  EXPECT_FALSE(opener_->IsUpdating());
  EXPECT_TRUE(opener_->IsSceneHandleValid());
  const auto cached = assets::PackageCache(CacheFiles().parent_path().parent_path(), "GraphPackage").CachedFileNames();
  // The second visit is compared with this list, so the test stops here if the first did not cache
  // exactly two files.
  ASSERT_EQ(cached.size(), 2u);

  // Version 1.0.1 drops the art bundle: nothing to download, and its cached file goes.
  Serve("1.0.1", false);
  ASSERT_TRUE(Visit());
  // The entrance scene of the first visit may still be loaded, so VisitOver alone could hold too
  // early. The last node recorded since Visit cleared the list shows that the new visit got
  // through.
  ASSERT_TRUE(RunUntil([&] { return VisitOver() && !nodes_.empty() && nodes_.back() == "PatchDone"; }))
      << log().Joined();
  EXPECT_EQ(nodes_, kWithoutFiles);
  EXPECT_TRUE(log().Contains("Not found any download files !"));
  EXPECT_TRUE(log().Contains("清理未使用的缓存文件！"));
  const auto left = assets::PackageCache(CacheFiles().parent_path().parent_path(), "GraphPackage").CachedFileNames();
  // The scenes bundle is the same in both versions and stays; the art bundle goes.
  EXPECT_EQ(left.size(), 1u);
  // A name missing from the cache's list must have no file left on disk either: dropping just the
  // list entry would not free the space.
  for (const auto& name : cached) {
    if (std::find(left.begin(), left.end(), name) == left.end()) {
      EXPECT_FALSE(fs::exists(CacheFiles() / name));
    }
  }
  // An initialised package reaches the version check after the 1 s wait.
  EXPECT_NEAR(nodeTimes_.at("UpdateVersion") - nodeTimes_.at("Initialize"), 1.0, world_->dt() + 1e-6);
}

// Replays the smoothing from the recorded samples: each message moves the shown value towards the
// load's progress by dt * 5 of the gap, clamped to 0..1. With dt 0.02 and a load at 0.5, the shown
// value goes from 0 to 0.05 and then to 0.05 + 0.45 * 0.1 = 0.095.
TEST_F(PatchFlowTest, SceneLoadProgressApproachesTheLoadAndEndsAtExactlyOne) {
  Serve();
  ASSERT_TRUE(Visit());
  ASSERT_TRUE(RunUntil([&] { return VisitOver(); })) << log().Joined();
  // The loop leaves out the last message, so at least one smoothed step has to come before it.
  ASSERT_GE(sceneSteps_.size(), 2u);
  float shown = 0;
  for (size_t i = 0; i + 1 < sceneSteps_.size(); ++i) {
    const auto& step = sceneSteps_[i];
    const float expected = shown + (step.loadProgress - shown) * std::min(1.0f, std::max(0.0f, step.dt * 5.0f));
    EXPECT_NEAR(step.shown, expected, 1e-6) << "step " << i;
    // Smoothing alone stays below 1; the final message is what brings the bar to its end.
    EXPECT_LT(step.shown, 1.0f);
    shown = step.shown;
    EXPECT_TRUE(updaterAtSceneMessage_[i]);
  }
  // Compared exactly: a value that merely comes near 1 would not do as the sign of the end.
  EXPECT_EQ(sceneSteps_.back().shown, 1.0f);
  // The updater is destroyed right after the last message, which a new request then shows.
  EXPECT_TRUE(updaterAtSceneMessage_.back());
  EXPECT_FALSE(SingletonModule::Contains<PatchManager>());
  EXPECT_TRUE(log().Contains("PatchManager reset"));
}

TEST_F(PatchFlowTest, ASecondRequestWhileTheUpdateRunsIsRefusedBeforeItRecordsAnything) {
  Serve();
  ASSERT_TRUE(Visit());
  // The second request is made in the middle of the update, when the opener's fields already
  // describe the first project and a careless request could overwrite them.
  ASSERT_TRUE(RunUntil([&] { return MachineIn<FsmUpdateManifest>(); })) << log().Joined();
  const OrvolandMergeSubLevelData other{"公交车", "Bus", "Assets/ProjectSpace/Bus/Scenes/BusEntrance.engine"};
  EXPECT_FALSE(Visit(other));
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "OpenSubTask Bus refused"));
  EXPECT_EQ(opener_->DoweloadSubTaskName, "Graph");
  EXPECT_EQ(opener_->DoweloadSubTaskPath, kEntrance);
  EXPECT_EQ(opener_->LoadSubTaskPackageName, "GraphPackage");
  EXPECT_EQ(GameBox::Instance().BoxLevelModel.CurrentSubLevel->ProjectEnName, "Graph");
  ASSERT_TRUE(RunUntil([&] { return VisitOver(); })) << log().Joined();
  // Visit(other) cleared nodes_, so the sequence cannot be compared here. The single start line in
  // the log shows that the refused request began no second update.
  EXPECT_EQ(log().Count("开启补丁更新流程..."), 1u);
  // Once the scene has loaded the next request is served.
  EXPECT_TRUE(Visit());
}

TEST_F(PatchFlowTest, RealTimeWaitsPassAtTimeScaleZero) {
  Serve();
  ASSERT_TRUE(Visit());
  ASSERT_TRUE(RunUntil([&] { return MachineIn<FsmUpdateVersion>(); })) << log().Joined();
  engine::Time::SetTimeScale(0.0f);
  // Stops at PatchDone and not at VisitOver, as the test is about the waits between the nodes. A
  // wait on scaled time would stand still here until RunUntil gave up.
  ASSERT_TRUE(RunUntil([&] { return !nodes_.empty() && nodes_.back() == "PatchDone"; })) << log().Joined();
  EXPECT_EQ(nodes_, kWithFiles);
}

// The hub's set-up resets the opener on every return: before any visit there is nothing to unload and
// the log stays quiet; a visited scene that went away on its own is worth the warning.
TEST_F(PatchFlowTest, ResetWarnsOfAnUnloadableSceneOnlyWhenOneWasLoaded) {
  const std::string warning = "场景句柄已失效，无法卸载！";
  opener_->Reset();
  // Nothing has been visited, so there is no handle whose loss would be worth reporting.
  EXPECT_FALSE(log().Contains(engine::LogLevel::Warning, warning)) << log().Joined();

  Ship();
  opener_->PlayMode = assets::PlayMode::Offline;
  ASSERT_TRUE(Visit());
  ASSERT_TRUE(RunUntil([&] { return VisitOver(); })) << log().Joined();
  // Another scene takes over, as the hub's does when the child goes back.
  auto& scenes = engine::Runtime::Current().scenes();
  // The new scene becomes active first, so the entrance is no longer the active scene when it is
  // unloaded.
  scenes.SetActiveScene(scenes.CreateScene("Hub"));
  // Unloads the scene behind the opener's back, so the handle the opener still holds goes stale.
  scenes.UnloadSceneAsync(scenes.GetSceneByName("GraphEntrance"));
  ASSERT_TRUE(RunUntil([&] { return !EntranceLoaded(); }));
  opener_->Reset();
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, warning));
}

TEST_F(PatchFlowTest, OfflineVisitUsesTheShippedPackage) {
  Ship();
  opener_->PlayMode = assets::PlayMode::Offline;
  ASSERT_TRUE(Visit());
  ASSERT_TRUE(RunUntil([&] { return VisitOver(); })) << log().Joined();
  // The shipped bundles are already on the device, so there is nothing to download and the machine
  // takes the DownloadOver path.
  EXPECT_EQ(nodes_, kWithoutFiles);
  EXPECT_EQ(assets::AssetSystem::Current().GetPackage("GraphPackage")->mode(), assets::PlayMode::Offline);
}

TEST_F(PatchFlowTest, AnAppOnAContentServerUpdatesSubGamesFromItWhateverTheScenesPlayMode) {
  Serve();
  // Set after Serve, which would otherwise put the mode back to Host.
  opener_->PlayMode = assets::PlayMode::Offline;  // as the shipped service object says
  ASSERT_TRUE(Visit());
  ASSERT_TRUE(RunUntil([&] { return VisitOver(); })) << log().Joined();
  EXPECT_EQ(nodes_, kWithFiles);
  EXPECT_EQ(assets::AssetSystem::Current().GetPackage("GraphPackage")->mode(), assets::PlayMode::Host);
  // One request means the version was fetched at the first attempt, and from this server.
  EXPECT_EQ(server_->RequestCount("GraphPackage.version"), 1);
  EXPECT_FALSE(fs::is_empty(CacheFiles()));
}

// ---- failures ----

enum class Fault { Initialize, Version, Manifest, File, ServerDown, CorruptFile };

// One row per fault. The name becomes part of the test's name, and afterOk stays empty for the two
// faults that a retry cannot mend.
struct FailureCase {
  const char* name;
  Fault fault;
  Nodes afterOk;  // the whole node sequence when OK mends the fault
};

// The repeated node shows where OK resumes: at the failed step itself, except after a failed file,
// where the machine goes back to CreateDownloader to work out again what is missing. The
// initialise case ends on the DownloadOver path because it is mended by a shipped package.
const FailureCase kFailureCases[] = {
    {"initialise", Fault::Initialize,
     {"Prepare", "Initialize", "Initialize", "UpdateVersion", "UpdateManifest", "CreateDownloader", "DownloadOver",
      "ClearCache", "PatchDone"}},
    {"version", Fault::Version,
     {"Prepare", "Initialize", "UpdateVersion", "UpdateVersion", "UpdateManifest", "CreateDownloader",
      "DownloadFiles", "PatchDone"}},
    {"manifest", Fault::Manifest,
     {"Prepare", "Initialize", "UpdateVersion", "UpdateManifest", "UpdateManifest", "CreateDownloader",
      "DownloadFiles", "PatchDone"}},
    {"file", Fault::File,
     {"Prepare", "Initialize", "UpdateVersion", "UpdateManifest", "CreateDownloader", "DownloadFiles",
      "CreateDownloader", "DownloadFiles", "PatchDone"}},
    {"server down", Fault::ServerDown, {}},
    {"corrupt file", Fault::CorruptFile, {}},
};

class PatchFailureTest : public PatchFlowTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  // Sets the fault up; gives the box's text.
  std::string Arrange(Fault fault) {
    // Returns before Serve, so this case has neither a server nor a shipped package.
    if (fault == Fault::Initialize) {
      opener_->PlayMode = assets::PlayMode::Offline;  // nothing shipped yet
      return "Failed to initialize package !";
    }
    Serve();
    switch (fault) {
      case Fault::Version:
        // One failed request: the first attempt shows the box and the retry after OK succeeds.
        server_->FailFile("GraphPackage.version", 1);
        return "无法更新静态版本，请检查网络状态。";
      case Fault::ServerDown:
        // The registered address stays, but nothing answers there any more, so each retry fails as
        // well.
        server_->Stop();
        return "无法更新静态版本，请检查网络状态。";
      case Fault::Manifest:
        // The manifest's file name contains the version, so this relies on Serve having packed its
        // default, 1.0.0.
        server_->FailFile("GraphPackage_1.0.0.manifest", 1);
        return "无法更新补丁清单，请检查网络状态。";
      case Fault::File:
      case Fault::CorruptFile: {
        // The bundle's file name comes from the manifest of the same source that Serve packed,
        // since both the fault and the text of the box need the exact name.
        const std::string art = assets::Packer::Describe(WriteSource("1.0.0")).manifest.assets.back().bundle;
        if (fault == Fault::File)
          server_->FailFile(art, 4);  // the first attempt and its three retries
        else
          server_->CorruptFile(art);  // every time: the check of its digest fails
        return "下载文件失败 : " + art;
      }
      // Already handled above; listed so that the switch names each fault.
      case Fault::Initialize:
        break;
    }
    return "";
  }
  // The stopped server shows in the version step, the first to need the network, and a corrupt
  // file shows in the download step like a missing one.
  bool InFailedNode(Fault fault) const {
    switch (fault) {
      case Fault::Initialize: return MachineIn<FsmInitialize>();
      case Fault::Version:
      case Fault::ServerDown: return MachineIn<FsmUpdateVersion>();
      case Fault::Manifest: return MachineIn<FsmUpdateManifest>();
      case Fault::File:
      case Fault::CorruptFile: return MachineIn<FsmDownloadFiles>();
    }
    return false;
  }
  // Runs until the failure's box shows; checks its text and that the machine waits in the failed node.
  std::shared_ptr<DownloadUI::MessageBox> RunToBox(const std::string& text) {
    // Non-fatal checks, because a fatal assertion cannot be used in a function that returns a
    // value. The null returned below is what makes the caller stop.
    EXPECT_TRUE(RunUntil([&] { return !ShownBoxes().empty(); })) << log().Joined();
    auto shown = ShownBoxes();
    if (shown.size() != 1) {
      ADD_FAILURE() << "boxes shown: " << shown.size();
      return nullptr;
    }
    EXPECT_EQ(shown[0]->content->text, text);
    // One more second of frames: the machine must wait for the player's answer and not move on by
    // itself.
    world_->RunFor(1.0);
    EXPECT_TRUE(InFailedNode(GetParam().fault)) << "the machine left the failed node";
    EXPECT_FALSE(EntranceLoaded());
    return shown[0];
  }
};

TEST_P(PatchFailureTest, OkRetriesTheFailedStepAndTheVisitGoesOn) {
  const FailureCase& c = GetParam();
  const std::string text = Arrange(c.fault);
  ASSERT_TRUE(Visit());
  auto box = RunToBox(text);
  ASSERT_TRUE(box);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "")) << "the failure is logged as a warning";
  // The missing package is supplied before OK is pressed, so the retry finds it.
  if (c.fault == Fault::Initialize) Ship();
  box->btnOK->onClick.Invoke();
  EXPECT_FALSE(box->ActiveSelf());
  if (c.fault == Fault::ServerDown || c.fault == Fault::CorruptFile) {
    // Still failing: the retry fails again and shows the same, hidden, box.
    auto again = RunToBox(text);
    EXPECT_EQ(again, box);
    // The page brought back its first box and did not stack a second on top.
    EXPECT_EQ(OpenDownloadPage()->MessageBoxes().size(), 1u);
    // The fault persists, so this visit has no successful end to wait for.
    return;
  }
  ASSERT_TRUE(RunUntil([&] { return VisitOver(); })) << log().Joined();
  EXPECT_EQ(nodes_, c.afterOk);
  // One bundle arrived before the other failed, so the second downloader counts 1 file where the
  // first counted 2.
  if (c.fault == Fault::File) {
    EXPECT_TRUE(log().Contains("Found total 1 files that need download ！"));
  }
}

TEST_P(PatchFailureTest, NoClosesThePagesGoesHomeAndTheNextRequestIsServedAfterTheReset) {
  const FailureCase& c = GetParam();
  const std::string text = Arrange(c.fault);
  ASSERT_TRUE(Visit());
  auto box = RunToBox(text);
  ASSERT_TRUE(box);
  box->btnNO->onClick.Invoke();
  // The pages close over the next frames, not within the click.
  world_->Step(2);
  EXPECT_TRUE(manager_->GetAllLoadedUIForms().empty());
  EXPECT_FALSE(GameBox::Instance().BoxLevelModel.IsInSubLevel());
  EXPECT_EQ(assets::AssetSystem::Current().defaultPackage()->name(), "MainPackage");
  ASSERT_FALSE(journal_.empty());
  // Going home is asked for through the hub's recordScene action, so it appears in the journal and
  // no scene is loaded for it.
  EXPECT_EQ(journal_.back(), std::string("load ") + services::SceneManagerOrvo::HomeScene);
  // The hub's set-up resets the opener, which ends the update.
  opener_->Reset();
  EXPECT_FALSE(SingletonModule::Contains<PatchManager>());
  // No scene was ever loaded, so there was nothing to unload: no warning.
  EXPECT_FALSE(log().Contains(engine::LogLevel::Warning, "场景句柄已失效，无法卸载！"));
  // The fault may still be there; what counts is that the opener accepts a request again.
  EXPECT_TRUE(Visit());
}

// Test names may not contain spaces, so "server down" becomes "server_down".
INSTANTIATE_TEST_SUITE_P(Faults, PatchFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST_F(PatchFlowTest, AProjectWithoutAPackageOnTheServerShowsTheVersionBox) {
  Serve();
  const OrvolandMergeSubLevelData stranger{"未知", "Nowhere", "Assets/ProjectSpace/Nowhere/Scenes/NowhereEntrance.engine"};
  // The request is accepted, because the opener cannot know that the package is missing; that
  // comes out when its version file is asked for.
  ASSERT_TRUE(Visit(stranger));
  ASSERT_TRUE(RunUntil([&] { return !ShownBoxes().empty(); })) << log().Joined();
  EXPECT_EQ(ShownBoxes()[0]->content->text, "无法更新静态版本，请检查网络状态。");
  EXPECT_TRUE(MachineIn<FsmUpdateVersion>());
}

TEST_F(PatchFlowTest, ANameThatCannotBeAPackageShowsTheInitialiseBox) {
  // Fails while the package is being created, before the network is needed, so no server is set
  // up.
  const OrvolandMergeSubLevelData broken{"坏", "../x", "Assets/x.engine"};
  ASSERT_TRUE(Visit(broken));
  ASSERT_TRUE(RunUntil([&] { return !ShownBoxes().empty(); })) << log().Joined();
  EXPECT_EQ(ShownBoxes()[0]->content->text, "Failed to initialize package !");
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "cannot be created"));
}

TEST_F(PatchFlowTest, AnEntranceSceneTheLoadCannotFindGoesBackHome) {
  Serve();
  const OrvolandMergeSubLevelData wrong{"图形", "Graph", "Assets/ProjectSpace/Graph/Scenes/Missing.engine"};
  ASSERT_TRUE(Visit(wrong));
  // VisitOver would never hold without the entrance scene, so the test waits for the updater to
  // go.
  ASSERT_TRUE(RunUntil([&] { return !SingletonModule::Contains<PatchManager>(); })) << log().Joined();
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "子游戏场景加载失败: Assets/ProjectSpace/Graph/Scenes/Missing.engine"));
  EXPECT_FALSE(GameBox::Instance().BoxLevelModel.IsInSubLevel());
  EXPECT_EQ(assets::AssetSystem::Current().defaultPackage()->name(), "MainPackage");
  // This failure cleans up after itself: the next request is accepted without a Reset.
  EXPECT_TRUE(Visit());
}

}  // namespace
}  // namespace orvo::shell::testing
