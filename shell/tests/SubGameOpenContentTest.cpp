// The shipped content of a sub-game visit: the page table's "download" entry opens the shipped page with
// its bar, texts and message box, and the permanent service object carries the opener (offline play
// mode for the packages shipped with the app) and the Android receiver.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "services/config/AppUIConfigAsset.h"
#include "services/tests/ServicesTestSupport.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/manager/UIManager.h"
#include "shell/android/AndroidAddListener.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/download/DownloadUI.h"
#include "shell/patch/PatchEvents.h"
#include "shell/patch/SubTaskOpenManager.h"
#include "shell/patch/host/EventModule.h"
#include "shell/patch/host/SingletonModule.h"

namespace orvo::shell::testing {
namespace {

namespace assets = engine::assets;
using UI::Framework::UIManager;

// Starts the shipped main package with the event module for each test. Asset, module and folder
// state is static, so SetUp and TearDown clear it to keep the tests independent.
class VisitContentTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    services::testing::UseWorldDataFolder(world);
    UI::Framework::ResourceManager::ReleaseAllAssets();
    auto& system = assets::AssetSystem::Current();
    system.SetContentRoot(std::string(ORVO_SOURCE_DIR) + "/content");
    main = services::testing::StartSourcePackage(world, "MainPackage");
    // A failed check inside the helper only leaves the helper; this stops SetUp as well.
    ASSERT_FALSE(HasFailure());
    EventModule::Initialize();
  }
  void TearDown() override {
    SingletonModule::Destroy();
    EventModule::Destroy();
    UI::Framework::ResourceManager::ReleaseAllAssets();
    engine::storage::DataFolders::Reset();
  }
  std::shared_ptr<assets::ResourcePackage> main;
};

TEST_F(VisitContentTest, ThePageTableOpensTheShippedDownloadPageWithItsNamedNodes) {
  std::string error;
  // The cast gives null both when the load fails and when the asset is of another type; the error
  // text tells the two apart.
  auto table = std::dynamic_pointer_cast<services::AppUIConfigAsset>(
      main->LoadAssetNow(ConfigObjectManager::ConfigUIAssetPath, &error));
  ASSERT_TRUE(table) << error;
  ASSERT_TRUE(table->download.asset);
  EXPECT_NE(table->download.group, services::AppUIConfigAsset::Group::Main) << "the overlay page would cover it";
  auto* manager = world.CreateWith<UIManager>("UIRoot");
  manager->SetPortrait(table);
  // The page is opened without user data, hence the empty any.
  manager->OpenUIForm(table->download, std::any{});
  // Opening takes some steps, so the test waits up to 2 seconds and prints the whole log if the
  // page does not appear.
  ASSERT_TRUE(world.RunUntil([&] { return manager->HasUIForm(table->download.Path); }, 2.0)) << world.log().Joined();
  auto* form = dynamic_cast<UI::Framework::UIForm*>(manager->GetUIForm(table->download.Path));
  auto* page = dynamic_cast<DownloadUI*>(form->Logic());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->downloadProgress);
  EXPECT_TRUE(page->downloadProgress->progressSlider);
  EXPECT_TRUE(page->downloadProgress->progressText);
  EXPECT_TRUE(page->downloadProgress->stateText);
  ASSERT_TRUE(page->messageBoxObj);
  // The box object in the page serves as a template and stays hidden; the one shown later is a
  // clone of it.
  EXPECT_FALSE(page->messageBoxObj->activeSelf());
  EXPECT_EQ(page->downloadProgress->stateText->text, "初始化中...");

  // Sends the failure event directly, with no download running. The box is checked without a step
  // in between, so the page must handle the event before this call returns.
  PatchEventDefine::WebFileDownloadFailed::SendEventMessage("art.bundle", "HTTP 500");
  ASSERT_EQ(page->MessageBoxes().size(), 1u);
  // This refers to the box in the page's own list and is used until the end of the test, so
  // opening the overlay must not remove it.
  const auto& box = *page->MessageBoxes()[0];
  ASSERT_TRUE(box.content);
  ASSERT_TRUE(box.btnOK);
  ASSERT_TRUE(box.btnNO);
  EXPECT_EQ(box.content->text, "下载文件失败 : art.bundle");
  EXPECT_TRUE(box.ActiveSelf());
  // The box covers the page as a page of its own would, and keeps the layout rules on its own.
  world.Step();
  // Looking it up below the page's handle also proves that the clone was attached to this page.
  engine::Transform* shown = form->Handle()->transform().Find("MessageBox(Clone)");
  ASSERT_NE(shown, nullptr);
  // Each finding is added as its own failure and the loop goes on, so one run lists them all.
  for (const std::string& finding : engine::ui::testing::CheckLayout(shown->object()))
    ADD_FAILURE() << "download's box: " << finding;
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "message box lacks"));

  // A visit opens the in-game overlay after the download page: the page and its box stay shown above it.
  manager->OpenUIForm(table->subTaskMain, std::any{});
  ASSERT_TRUE(world.RunUntil([&] { return manager->HasUIForm(table->subTaskMain.Path); }, 2.0)) << world.log().Joined();
  world.Step();
  auto* overlay = manager->GetUIForm(table->subTaskMain.Path);
  EXPECT_TRUE(overlay->Handle()->activeInHierarchy());
  // Being active shows that the overlay did not hide the page; the depth comparison below shows
  // that the page is also in front.
  EXPECT_TRUE(form->Handle()->activeInHierarchy()) << "the overlay covers the download page";
  EXPECT_TRUE(box.btnOK->object().activeInHierarchy());
  EXPECT_GT(form->UIGroup()->Depth(), overlay->UIGroup()->Depth()) << "the download page is drawn below the overlay";
}

TEST_F(VisitContentTest, TheServiceObjectCarriesTheOfflineOpenerAndTheAndroidReceiver) {
  // Reads the template straight from the source tree, without going through the package.
  std::ifstream in(std::string(ORVO_SOURCE_DIR) +
                   "/content/MainPackage/Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Utils/AfterHotfixBasicComponent.template");
  std::stringstream text;
  text << in.rdbuf();
  // A missing file also ends up as empty text and is caught here.
  ASSERT_FALSE(text.str().empty());
  world.FromJson(text.str());
  // Both instances must be available as soon as the objects are built, since no step is run first.
  SubTaskOpenManager* opener = SubTaskOpenManager::Instance();
  ASSERT_NE(opener, nullptr);
  EXPECT_EQ(opener->PlayMode, assets::PlayMode::Offline);
  ASSERT_NE(AndroidAddListener::Instance(), nullptr);
  EXPECT_EQ(AndroidAddListener::Instance()->object().name(), "AndroidAddListener");
  // The whole object outlives scene loads.
  EXPECT_TRUE(opener->object().root()->scene()->IsPersistent());
}

}  // namespace
}  // namespace orvo::shell::testing
