// The sign-in window's fields come from the stored account name and the protected password; a password
// in the plain settings moves across once; no password reaches the log.
#include <gtest/gtest.h>

#include "engine/storage/CredentialStore.h"
#include "engine/storage/StoredSettings.h"
#include "engine/testing/TestWorld.h"
#include "subgames/excavator/sidemodes/LoginWnd.h"

namespace orvo::excavator {
namespace {

using engine::storage::CredentialStore;
using engine::storage::StoredSettings;

constexpr const char* kSecret = "s3cret-Pw";

// A protected storage that refuses every write.
class RefusingStore : public engine::storage::MemoryCredentialStore {
 public:
  // Returning false without storing anything models a failed save. Reads still come from the
  // memory store, which therefore stays empty.
  bool Set(const std::string&, const std::string&) override { return false; }
};

// Each test starts with a fresh default credential store and puts the earlier one back afterwards.
class LoginWndTest : public engine::testing::WorldTest {
 protected:
  // Install hands back the store it replaces. That one is kept for TearDown, since the current
  // store is shared by the whole process.
  void SetUp() override { previous_ = CredentialStore::Install(nullptr); }
  void TearDown() override {
    CredentialStore::Install(previous_);
    // Checked after each test, so a path that logs the password fails even if its own expectations
    // pass.
    EXPECT_FALSE(world.log().Contains(kSecret)) << "a password reached the log";
  }
  LoginWnd* Window() {
    auto* wnd = world.CreateWith<LoginWnd>("LoginWnd");
    wnd->iptAcct = world.CreateWith<engine::ui::InputField>("iptAcct", wnd->sceneObject());
    wnd->iptPass = world.CreateWith<engine::ui::InputField>("iptPass", wnd->sceneObject());
    return wnd;
  }
  std::shared_ptr<CredentialStore> previous_;
};

TEST_F(LoginWndTest, FieldsShowTheAccountAndTheProtectedPasswordOnlyWhenBothExist) {
  const struct {
    const char* what;
    bool account, password;
  } cases[] = {{"both", true, true}, {"account only", true, false}, {"password only", false, true}, {"none", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both storages are emptied for each case. Otherwise the account or password set for "both"
    // would still be there in "account only" and "none".
    StoredSettings::DeleteAll();
    CredentialStore::Install(nullptr);
    if (c.account) StoredSettings::SetString("Acct", "orvo");
    if (c.password) CredentialStore::Current().Set("Pass", kSecret);
    LoginWnd* wnd = Window();
    // The old text proves that InitWnd clears the fields itself: with only one value stored, both
    // must end up empty, not merely untouched.
    wnd->iptAcct->SetTextWithoutNotify("left over");
    wnd->iptPass->SetTextWithoutNotify("left over");
    wnd->InitWnd();
    const bool both = c.account && c.password;
    EXPECT_EQ(wnd->iptAcct->text(), both ? "orvo" : "");
    EXPECT_EQ(wnd->iptPass->text(), both ? kSecret : "");
  }
}

TEST_F(LoginWndTest, APlainStoredPasswordMovesToTheProtectedStorageOnce) {
  StoredSettings::SetString("Acct", "orvo");
  StoredSettings::SetString("Pass", kSecret);
  LoginWnd* wnd = Window();
  wnd->InitWnd();
  EXPECT_FALSE(StoredSettings::HasKey("Pass"));
  EXPECT_EQ(CredentialStore::Current().Get("Pass"), kSecret);
  EXPECT_EQ(wnd->iptPass->text(), kSecret);
  EXPECT_EQ(world.log().Count("moved to the protected storage"), 1u);

  // The protected value now differs from the one that was moved, so a second move of the old
  // password would show as kSecret coming back.
  CredentialStore::Current().Set("Pass", "changed later");
  wnd->InitWnd();
  EXPECT_EQ(CredentialStore::Current().Get("Pass"), "changed later") << "nothing moves a second time";
  EXPECT_EQ(world.log().Count("moved to the protected storage"), 1u);
}

TEST_F(LoginWndTest, APasswordTheProtectedStorageRefusesStaysInPlaceAndIsNotShown) {
  CredentialStore::Install(std::make_shared<RefusingStore>());
  StoredSettings::SetString("Acct", "orvo");
  StoredSettings::SetString("Pass", kSecret);
  LoginWnd* wnd = Window();
  wnd->InitWnd();
  // The plain copy may go only after the protected storage has accepted the password. Here Set
  // returns false, so deleting it would lose the only copy.
  EXPECT_EQ(StoredSettings::GetString("Pass"), kSecret) << "never lost";
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "could not be moved"));
  EXPECT_EQ(wnd->iptPass->text(), "");
}

}  // namespace
}  // namespace orvo::excavator
