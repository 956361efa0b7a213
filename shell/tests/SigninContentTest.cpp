/*
 * Checks the main package's sign-in panel, service object and poster as they lie in the source
 * tree. The fixture starts the package and loads assets by address, and templates are then
 * instantiated so that their components can be inspected. Two tests follow the references inside
 * the built objects. The third puts the poster into the shared config asset, shares it through
 * ActivityManager, and reads the JPEG header back from a bridge peer that records its calls. That
 * peer is installed process-wide, so teardown removes it.
 */
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Template.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/tests/ServicesTestSupport.h"
#include "shell/activity/ActivityManager.h"
#include "shell/activity/SigninActivity.h"
#include "shell/activity/SigninActivityUI.h"
#include "shell/config/ConfigObjectManager.h"

namespace orvo::shell {
namespace {

using engine::platform::AndroidBridge;
using engine::platform::DesktopBridgePeer;

constexpr const char* kPanel = "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/SigninActivityUI.template";
constexpr const char* kServiceObject =
    "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Utils/AfterHotfixBasicComponent.template";

// The main package's shipped sign-in panel, poster and service object.
class ShippedSigninContentTest : public services::testing::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    engine::assets::AssetSystem::Current().SetContentRoot(std::filesystem::path(ORVO_SOURCE_DIR) / "content");
    StartSourcePackage("MainPackage");
  }
  void TearDown() override {
    // Runs even when an ASSERT ends the poster test early, so its peer does not stay installed for
    // the next test.
    AndroidBridge::InstallPeer(nullptr);
    ContentTest::TearDown();
  }
  template <class T>
  std::shared_ptr<T> Load(const std::string& address) {
    auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<T>(address);
    // Loading is asynchronous, so the world has to run until the handle is done, here for at most
    // 2 seconds.
    EXPECT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 2.0));
    EXPECT_TRUE(handle->succeeded()) << address << ": " << handle->error();
    // The checks above are EXPECTs because ASSERT cannot be used in a function that returns a
    // value. A failed load therefore comes back as null, and callers have to test for it.
    return handle->succeeded() ? handle->template GetAsset<T>() : nullptr;
  }
  engine::SceneObject* Make(const std::string& address) {
    auto made = Load<engine::TemplateAsset>(address);
    if (!made) return nullptr;
    std::string error;
    auto* object = engine::Instantiate(*made, nullptr, &error);
    EXPECT_NE(object, nullptr) << error;
    return object;
  }
};

TEST_F(ShippedSigninContentTest, ThePanelHasEightDayTogglesTheButtonAndAClosableGiftPanel) {
  auto* root = Make(kPanel);
  ASSERT_NE(root, nullptr);
  auto* panel = root->GetComponent<SigninActivityUI>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->activityType, ActivityType::Signin);
  ASSERT_EQ(panel->Toggles.size(), 8u);
  for (const auto& toggle : panel->Toggles) {
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isOn());
  }
  ASSERT_TRUE(panel->signinBtn && panel->signinBtnImage && panel->GfitPanelObj);
  // Image and button must sit on the same object, as the two references could be set separately to
  // different ones.
  EXPECT_EQ(panel->signinBtnImage->object().GetComponent<engine::ui::Button>(), panel->signinBtn.get());
  auto* label = panel->signinBtn->GetComponentInChildren<engine::ui::Text>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "签到");
  ASSERT_FALSE(panel->GfitPanelObj->activeSelf());

  // Eight is the toggle count asserted above, so this is the last day. The panel was inactive just
  // before, so the call below must be what shows it.
  panel->cur_SigninDayNum = panel->maxSigninDayNum = 8;
  panel->CheckAndShowGiftPanel();
  ASSERT_TRUE(panel->GfitPanelObj->activeSelf());
  auto* close = panel->GfitPanelObj->GetComponentInChildren<engine::ui::Button>();
  ASSERT_NE(close, nullptr);
  close->onClick.Invoke();
  EXPECT_FALSE(panel->GfitPanelObj->activeSelf());
}

TEST_F(ShippedSigninContentTest, TheServiceObjectCarriesTheActivityManagerWithItsSignInActivity) {
  auto* root = Make(kServiceObject);
  ASSERT_NE(root, nullptr);
  auto* manager = root->GetComponent<ActivityManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->SigninActivity);
  EXPECT_EQ(&manager->SigninActivity->object(), root);
  EXPECT_TRUE(manager->SigninActivity->isActive);
  EXPECT_EQ(ActivityManager::Find(), manager);
}

TEST_F(ShippedSigninContentTest, TheShippedPosterIsSharedAsAJpegOfItsWholePicture) {
  auto posters = Load<ActivityAssetsConfigAsset>(ConfigObjectManager::ConfigActivityAssetPath);
  ASSERT_TRUE(posters);
  ASSERT_EQ(posters->ActivityAssets.size(), 1u);
  auto& poster = posters->ActivityAssets[0];
  EXPECT_EQ(poster.activityType, ActivityAssetsConfigAsset::ActivityType::Signin);
  // The entry is a reference into the shared asset, so the sprite stored here is also what the
  // manager finds through ConfigObjectManager.
  poster.image = Load<engine::ui::Sprite>(poster.imagePath);
  ASSERT_TRUE(poster.image && poster.image->texture);

  auto* services = world.Create("Services");
  services->AddComponent<ConfigObjectManager>()->ActivityAssetsConfigAsset = posters;
  services->AddComponent<ShareManager>();
  auto* manager = services->AddComponent<ActivityManager>();
  auto peer = std::make_shared<DesktopBridgePeer>();
  // The answer and the peer must both be in place before ActivityShare, which makes its bridge
  // call before returning.
  peer->Answer("shareContent", {});
  AndroidBridge::InstallPeer(peer);
  manager->ActivityShare(ActivityType::Signin, SharePlatformType::WEIXIN_CIRCLE, "每日签到", true);
  const auto calls = peer->Calls();
  ASSERT_EQ(calls.size(), 1u);
  // The third argument holds the encoded picture; std::get throws if it was passed as another
  // type.
  const auto& jpeg = std::get<std::vector<uint8_t>>(calls[0].args.at(2));
  tjhandle tj = tjInitDecompress();
  int w = 0, h = 0, sub = 0, space = 0;
  // Reading the header is enough to prove the bytes are a JPEG and to get its size; no pixels are
  // decoded.
  ASSERT_EQ(tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &sub, &space), 0);
  tjDestroy(tj);
  // Equal width and height rule out a cropped or scaled copy.
  EXPECT_EQ(w, poster.image->texture->width());
  EXPECT_EQ(h, poster.image->texture->height());
}

}  // namespace
}  // namespace orvo::shell
