// How long a package keeps what it loaded: pictures go with their last user, configuration assets stay
// until UnloadUnusedAssets; and the pictures a template names are loaded off the main thread before the
// template is handed over.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/Packer.h"
#include "engine/assets/tests/Files.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/testing/TestWorld.h"

namespace lifetimetest {

// Stands in for a decoded picture (the picture loaders live in the UI library): the file's bytes.
class TestPicture : public engine::Asset {
 public:
  std::string pixels;
  // Opts out of being kept until UnloadUnusedAssets: once unreferenced, the package tracks the
  // picture only weakly, so it lives as long as someone outside holds it.
  bool FreedWithLastUser() const override { return true; }
};

class Note : public engine::ConfigAsset {
 public:
  std::string text;
};
ENGINE_REGISTER_TYPE(Note, "Tests.LifetimeNote") { t.Field("text", &Note::text); }

class PictureView : public engine::Behaviour {
 public:
  // A strong pointer, which makes the view a user of the picture: it stays alive after the handles
  // are gone and is freed with the last such view.
  std::shared_ptr<TestPicture> picture;
};
ENGINE_REGISTER_TYPE(PictureView, "Tests.PictureView") {
  t.Base<engine::Behaviour>();
  t.Field("picture", &PictureView::picture);
}

// Loads on which thread: counted, so that a test sees a load skipped.
inline std::atomic<int> gPictureLoads{0};

// The lambda runs while the program's globals are set up, so the loader is in place before a test
// body needs it; nothing reads the value itself.
[[maybe_unused]] const bool kPictureLoader = [] {
  engine::AssetLoaderRegistry::Register(".pic", [](const engine::AssetLoadInput& in) {
    // Atomic because the loader may run on pool threads while a test reads the count from the main
    // thread.
    ++gPictureLoads;
    auto picture = std::make_shared<TestPicture>();
    picture->pixels = in.bytes;
    return std::static_pointer_cast<engine::Asset>(picture);
  });
  // Off-thread loading depends on the loader's consent; without it the tests below would find no
  // picture jobs in their queues.
  engine::AssetLoaderRegistry::AllowOffMainThread(".pic");
  return true;
}();

}  // namespace lifetimetest

namespace engine::assets {
namespace {

namespace fs = std::filesystem;
using lifetimetest::Note;
using lifetimetest::PictureView;
using lifetimetest::TestPicture;

constexpr const char* kSun = "Assets/Pics/sun.pic";
constexpr const char* kMoon = "Assets/Pics/moon.pic";
constexpr const char* kNote = "Assets/Config/note.asset";
constexpr const char* kPage = "Assets/UI/Page.template";

// Jobs held until the test runs them: a worker thread whose timing the test decides.
struct QueuedJobs {
  std::deque<std::function<void()>> jobs;
  void RunAll() {
    while (!jobs.empty()) {
      // Taken off the queue before it runs, so a job may add further jobs, which this same loop
      // then runs.
      auto job = std::move(jobs.front());
      jobs.pop_front();
      job();
    }
  }
};

// Packs a small package with two pictures, a configuration asset and a page naming both pictures.
void PackPackage(const fs::path& content) {
  const fs::path source = content / "source" / "LifetimePackage";
  testing::WriteFile(source / "package.json", R"({"name": "LifetimePackage", "version": "1.0.0", "bundles": [
      {"name": "pics", "prefix": "Assets/Pics/"}, {"name": "config", "prefix": "Assets/Config/"},
      {"name": "ui", "prefix": "Assets/UI/"}]})");
  testing::WriteFile(source / kSun, "SUN-PIXELS");
  testing::WriteFile(source / kMoon, "MOON-PIXELS");
  testing::WriteFile(source / kNote, R"({"type": "Tests.LifetimeNote", "fields": {"text": "kept"}})");
  // The picture fields hold plain addresses. Such strings are what StartBackgroundLoads looks for,
  // so this page leads to two picture loads.
  testing::WriteFile(source / kPage, R"({"name": "Page", "children": [
      {"name": "Sun", "components": [{"type": "Tests.PictureView", "picture": "Assets/Pics/sun.pic"}]},
      {"name": "Moon", "components": [{"type": "Tests.PictureView", "picture": "Assets/Pics/moon.pic"}]}]})");
  // The target is the default built-in folder of offline mode, <content root>/packages/<package>,
  // so the package can be initialized without naming a folder.
  const PackResult packed = Packer().Pack(source, content / "packages" / "LifetimePackage");
  ASSERT_TRUE(packed.ok) << packed.error;
}

class AssetLifetime : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    PackPackage(content());
    system().SetContentRoot(content());
    package_ = system().CreatePackage("LifetimePackage");
    // Empty parameters select offline mode and its default folder, which is derived from the
    // content root; the root therefore has to be set, and the bundles packed, before this call.
    auto init = package_->Initialize({});
    ASSERT_TRUE(world.RunUntil([&] { return init->isDone(); }, 5.0));
    ASSERT_TRUE(init->succeeded()) << init->error();
  }

  fs::path content() const { return temp_.path() / "content"; }
  AssetSystem& system() { return AssetSystem::Current(); }
  ResourcePackage& package() { return *package_; }

  // Steps the world until the load ends, for at most 5 seconds. The checks are EXPECT because a
  // gtest ASSERT returns no value and cannot be used in a function that returns a handle.
  std::shared_ptr<AssetHandle> Loaded(const std::string& address) {
    auto handle = package_->LoadAssetAsync(address);
    EXPECT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 5.0));
    EXPECT_TRUE(handle->succeeded()) << handle->error();
    return handle;
  }

  engine::testing::TempDir temp_;
  std::shared_ptr<ResourcePackage> package_;
};

TEST_F(AssetLifetime, APictureGoesWithItsLastUserAndAConfigurationAssetWaitsForUnloadUnused) {
  auto sunHandle = Loaded(kSun);
  std::shared_ptr<TestPicture> user = sunHandle->GetAsset<TestPicture>();
  // Watches the picture without counting as a user, so it can show the moment the picture is
  // freed.
  std::weak_ptr<Asset> sun = user;
  sunHandle->Release();
  EXPECT_TRUE(package().IsLoaded(kSun)) << "a user still holds it";
  // The handle made here is a temporary that dies at the end of the statement, which leaves `user`
  // as the last holder again for the reset below.
  EXPECT_EQ(Loaded(kSun)->asset(), user) << "a load while it is held shares it";
  user.reset();
  EXPECT_TRUE(sun.expired()) << "the last user freed it";
  EXPECT_FALSE(package().IsLoaded(kSun));

  auto noteHandle = Loaded(kNote);
  std::weak_ptr<Asset> note = noteHandle->asset();
  // Nothing in the test holds the note from here on, so the weak pointer stays valid only through
  // the package's own strong pointer.
  noteHandle.reset();
  EXPECT_FALSE(note.expired()) << "kept for a later load";
  auto unload = package().UnloadUnusedAssets();
  ASSERT_TRUE(world.RunUntil([&] { return unload->isDone(); }, 5.0));
  EXPECT_TRUE(note.expired());
}

TEST_F(AssetLifetime, APagesPicturesArriveBeforeItsTemplateAndLeaveWithThePage) {
  QueuedJobs worker;
  // Jobs are put aside instead of run, so the pictures cannot finish loading until the test calls
  // RunAll.
  system().SetBackgroundExecutor([&](std::function<void()> job) { worker.jobs.push_back(std::move(job)); });
  auto page = package().LoadAssetAsync<TemplateAsset>(kPage);
  world.Step(3);
  EXPECT_FALSE(page->isDone()) << "the template waits for its pictures";
  // One job for each picture the page names; the template itself is not among them.
  EXPECT_EQ(worker.jobs.size(), 2u);
  worker.RunAll();
  ASSERT_TRUE(world.RunUntil([&] { return page->isDone(); }, 1.0));
  ASSERT_TRUE(page->succeeded()) << page->error();

  // Taken once the page is done and both pictures are loaded, so an increase after this point
  // could only come from instantiating.
  const int loadsBefore = lifetimetest::gPictureLoads;
  SceneObject* instance = Instantiate(*page->GetAsset<TemplateAsset>());
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(lifetimetest::gPictureLoads, loadsBefore) << "instantiating decoded nothing on the main thread";
  auto* sunView = instance->FindChild("Sun")->GetComponent<PictureView>();
  auto* moonView = instance->FindChild("Moon")->GetComponent<PictureView>();
  ASSERT_TRUE(sunView->picture && moonView->picture);
  EXPECT_EQ(sunView->picture->pixels, "SUN-PIXELS");
  EXPECT_EQ(moonView->picture->pixels, "MOON-PIXELS");

  // Weak again: a strong pointer here would itself be a user and keep the picture alive past the
  // page.
  std::weak_ptr<TestPicture> sun = sunView->picture;
  page.reset();  // the page's template is released
  EXPECT_FALSE(sun.expired()) << "the page still shows it";
  // Destroys the instance within the call, so the checks below need no world step; its views held
  // the last references to the pictures.
  Object::DestroyImmediate(instance);
  EXPECT_TRUE(sun.expired()) << "gone with the page";
  EXPECT_FALSE(package().IsLoaded(kSun));
  EXPECT_FALSE(package().IsLoaded(kPage));
}

// Covers a page released between the queuing of its picture jobs and their running: the jobs still
// run, but neither the pictures nor the page may end up stored in the package.
TEST_F(AssetLifetime, PicturesOfAPageGivenUpWhileTheyDecodeAreDropped) {
  QueuedJobs worker;
  system().SetBackgroundExecutor([&](std::function<void()> job) { worker.jobs.push_back(std::move(job)); });
  {
    auto page = package().LoadAssetAsync<TemplateAsset>(kPage);
    // One step is enough to begin the load and queue both jobs; releasing earlier would test a
    // load that had not reached its pictures.
    world.Step();
    ASSERT_EQ(worker.jobs.size(), 2u);
    page->Release();
  }  // nobody waits for the page any more; the system still drives its load
  worker.RunAll();
  world.Step(2);
  // Shows that the abandoned load came to an end and is not left waiting in the system.
  EXPECT_EQ(system().RunningCount(), 0u);
  EXPECT_FALSE(package().IsLoaded(kSun)) << "a result nobody takes is not kept";
  EXPECT_FALSE(package().IsLoaded(kMoon));
  EXPECT_FALSE(package().IsLoaded(kPage));
}

// Uses no fixture, because the world has to be destroyed in the middle of the test. The queue is
// declared outside the inner block, so its jobs outlive the world and the package and can be run
// afterwards.
TEST(AssetLifetimeShutdown, ALoadNotBegunWhenTheSystemGoesIsSkipped) {
  engine::testing::TempDir temp;
  QueuedJobs worker;
  {
    engine::testing::TestWorld world;
    PackPackage(temp.path() / "content");
    auto& system = AssetSystem::Current();
    system.SetContentRoot(temp.path() / "content");
    auto package = system.CreatePackage("LifetimePackage");
    auto init = package->Initialize({});
    ASSERT_TRUE(world.RunUntil([&] { return init->isDone(); }, 5.0));
    system.SetBackgroundExecutor([&](std::function<void()> job) { worker.jobs.push_back(std::move(job)); });
    package->LoadAssetAsync<TemplateAsset>(kPage);
    world.Step();
    ASSERT_EQ(worker.jobs.size(), 2u);
  }
  // The world is gone and both jobs are still queued, so an unchanged count after RunAll means
  // that each returned without calling the loader.
  const int loadsBefore = lifetimetest::gPictureLoads;
  worker.RunAll();  // what a worker does after the runtime went
  EXPECT_EQ(lifetimetest::gPictureLoads, loadsBefore);
}

// The same path on real threads, where the order of the two decodes is open; the test relies only
// on both being finished before the second step.
TEST_F(AssetLifetime, OnTheSystemsWorkersAPagesPicturesAreDecodedOffTheMainThread) {
  WorkerPool pool(2);
  system().SetBackgroundExecutor([&](std::function<void()> job) { pool.Submit(std::move(job)); });
  auto page = package().LoadAssetAsync<TemplateAsset>(kPage);
  world.Step();
  // Blocks until the pool has run the jobs submitted by the first step. The next step then lets
  // the main thread collect the results and complete the page, so no timed wait is needed.
  pool.WaitIdle();
  world.Step();
  ASSERT_TRUE(page->succeeded()) << page->error();
  SceneObject* instance = Instantiate(*page->GetAsset<TemplateAsset>());
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->FindChild("Moon")->GetComponent<PictureView>()->picture->pixels, "MOON-PIXELS");
}

}  // namespace
}  // namespace engine::assets
