// Per-class pools and counted references, and the page-template loader's cache and shared loads.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Template.h"
#include "services/tests/ServicesTestSupport.h"
#include "services/ui/loader/ResourceManager.h"
#include "services/ui/pool/Reference.h"
#include "services/ui/pool/TypePool.h"

namespace {

// Dispose puts value back to 0, so a reused Record that still holds an earlier number shows that
// it was not cleared.
struct Record {
  int value = 0;
  void Dispose() { value = 0; }
};

TEST(TypePool, ReleasedObjectIsHandedOutAgainCleared) {
  Record* first = Pool::TypePool::Acquire<Record>();
  Record* second = Pool::TypePool::Acquire<Record>();
  // Two takes with no return between them must give different objects, or two users would write to
  // the same Record.
  EXPECT_NE(first, second);
  first->value = 7;
  Pool::TypePool::Release(first);
  Record* again = Pool::TypePool::Acquire<Record>();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->value, 0);
  // The pool is reached through static calls and can outlive this test, so both objects are given
  // back.
  Pool::TypePool::Release(again);
  Pool::TypePool::Release(second);
}

TEST(TypePool, ReturningTwiceIsRefused) {
  Record* record = Pool::TypePool::Acquire<Record>();
  Pool::TypePool::Release(record);
  // Accepting the same pointer a second time would let two later Acquire calls share one object,
  // so the second return throws.
  EXPECT_THROW(Pool::TypePool::Release(record), std::logic_error);
}

TEST(PoolReference, CountsSpawnsAndRefusesGoingBelowZero) {
  Record* record = Pool::TypePool::Acquire<Record>();
  auto* reference = Pool::Reference<Record>::Create(record);
  // The reference already counts one use on creation. Spawn raises that to 2, which is why two
  // UnSpawn calls are needed before IsUse turns false.
  EXPECT_TRUE(reference->IsUse());
  EXPECT_EQ(reference->Spawn(), record);
  EXPECT_EQ(reference->Count, 2);
  reference->UnSpawn();
  reference->UnSpawn();
  EXPECT_FALSE(reference->IsUse());
  // Caught by hand because the message is checked as well as the type. FAIL ends the test if the
  // third UnSpawn goes through.
  try {
    reference->UnSpawn();
    FAIL() << "no exception";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("spawn count is less then 0."), std::string::npos);
  }
  // The refused call leaves the count at 0 and not at -1.
  EXPECT_EQ(reference->Count, 0);
  EXPECT_THROW(Pool::Reference<Record>::Create(nullptr), std::invalid_argument);
  // The reference is released only after its count has come down to 0.
  reference->Release();
  // Both went back: the next takes are the same objects.
  EXPECT_EQ(Pool::TypePool::Acquire<Record>(), record);
}

using UI::Framework::ResourceManager;
constexpr const char* kPage = "Assets/UI/Page.template";

// The loader's cache is static, so it is emptied both before and after each test. A page left over
// from an earlier test would be answered at once and hide the loading path.
class Loader : public orvo::services::testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    ResourceManager::ReleaseAllAssets();
    WritePackageFile("MainPackage", kPage, R"({"name": "Page"})");
    StartSourcePackage("MainPackage");
    entry = std::make_shared<engine::TemplateAsset>();
  }
  void TearDown() override {
    ResourceManager::ReleaseAllAssets();
    ContentTest::TearDown();
  }
  // Builds a callback pair that writes one row per answer, such as "ok third asset at once". The
  // journal is captured by reference and must outlive every pending request. Requests must pass
  // userData as a std::string, since any_cast throws on another type, a string literal included.
  ResourceManager::LoadAssetCallbacks Journal(std::vector<std::string>& journal) {
    return ResourceManager::LoadAssetCallbacks(
        [&journal](const std::string&, const std::shared_ptr<engine::Asset>& asset, float duration,
                   const std::any& userData) {
          journal.push_back("ok " + std::any_cast<std::string>(userData) + (asset ? " asset" : " none") +
                            (duration == 0.0f ? " at once" : " later"));
        },
        [&journal](const std::string&, ResourceManager::LoadResourceStatus status, const std::string& error,
                   const std::any& userData) {
          journal.push_back("fail " + std::any_cast<std::string>(userData) + " " +
                            ResourceManager::StatusName(status) + " " + error);
        });
  }
  std::shared_ptr<engine::TemplateAsset> entry;
};

TEST_F(Loader, RequestsDuringALoadShareItAndCompleteInOrderThenCachedAnswersAtOnce) {
  std::vector<std::string> journal;
  ResourceManager::LoadAsset<engine::TemplateAsset>(entry, kPage, Journal(journal), std::string("first"));
  ResourceManager::LoadAsset<engine::TemplateAsset>(entry, kPage, Journal(journal), std::string("second"));
  // Neither answer arrives inside LoadAsset; the world has to run before the callbacks do.
  EXPECT_TRUE(journal.empty());
  ASSERT_TRUE(world.RunUntil([&] { return journal.size() == 2; }, 2.0));
  // Only the start is compared, because the end of the row depends on the measured duration. "ok
  // first asset " is 15 characters long.
  EXPECT_EQ(journal[0].substr(0, 15), "ok first asset ");
  EXPECT_EQ(journal[1].substr(0, 16), "ok second asset ");
  ResourceManager::LoadAsset<engine::TemplateAsset>(entry, kPage, Journal(journal), std::string("third"));
  // No frame runs between the request and this check, so the cached answer must have come inside
  // the LoadAsset call.
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[2], "ok third asset at once");
}

TEST_F(Loader, MissingEntryAndFailedLoadReportAndKeepNoHandle) {
  std::vector<std::string> journal;
  // A null entry is reported inside the call itself and never becomes a load, so no waiting is
  // needed.
  ResourceManager::LoadAsset<engine::TemplateAsset>(nullptr, kPage, Journal(journal), std::string("a"));
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0], "fail a NotExist AssetInfo is null");
  EXPECT_FALSE(ResourceManager::IsLoading(kPage));

  ResourceManager::LoadAsset<engine::TemplateAsset>(entry, "Assets/UI/Missing.template", Journal(journal),
                                                    std::string("b"));
  ASSERT_TRUE(world.RunUntil([&] { return journal.size() == 2; }, 2.0));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // loader's own error text follows it.
  EXPECT_EQ(journal[1].rfind("fail b AssetError ", 0), 0u) << journal[1];
  // The failed handle is gone: the next request starts a new load instead of answering at once.
  ResourceManager::LoadAsset<engine::TemplateAsset>(entry, "Assets/UI/Missing.template", Journal(journal),
                                                    std::string("c"));
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_TRUE(ResourceManager::IsLoading("Assets/UI/Missing.template"));
  // The callbacks of request c refer to the local journal, so its answer is awaited before the
  // test returns.
  ASSERT_TRUE(world.RunUntil([&] { return journal.size() == 3; }, 2.0));
}

TEST(LoadAssetCallbacks, SuccessCallbackIsRequired) {
  // The check happens on construction, before any LoadAsset call could use the callbacks.
  EXPECT_THROW(ResourceManager::LoadAssetCallbacks(ResourceManager::SuccessCallback{}, ResourceManager::FailureCallback{}),
               std::invalid_argument);
}

}  // namespace
