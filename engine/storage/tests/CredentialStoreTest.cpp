/*
 * Tests the credential stores: the owner-only file, the replaceable process-wide store and the
 * desktop's secret service. The file cases work on real folders below a temporary directory and
 * open a second store on the same folder to stand for a restart. Several cases capture the log
 * from before the store is opened, so that they can also check that the token never shows up in
 * it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/SaveAllStores.h"
#include "engine/testing/TempDir.h"

namespace engine::storage {
namespace {
namespace fs = std::filesystem;

// The mask drops the file-type bits, leaving a number to compare with 0600 or 0700. EXPECT is used
// because a gtest ASSERT needs a void function; after a failed stat the zeroed struct gives mode
// 0.
unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

// Fails each write before a byte reaches the disk.
class FailingFileLayer : public FileLayer {
 protected:
  bool WriteBytes(int, std::string_view, std::string* error) override {
    if (error) *error = "simulated";
    return false;
  }
};

// Distinctive enough that finding it in a log or a file means the secret itself got there.
constexpr const char* kToken = "tok-SECRET-8f2a91";

TEST(FileCredentialStore, KeepsSecretsOwnerOnlyAcrossARestart) {
  testing::TempDir dir;
  const fs::path folder = dir.path() / "credentials";
  LogCapture log;
  {
    FileCredentialStore store(folder);
    // There is no separate save step: a Set or Delete that returned true must already be in the
    // file, as the second store below relies on it.
    ASSERT_TRUE(store.Set("UserToken", kToken));
    ASSERT_TRUE(store.Set("Other", "x"));
    ASSERT_TRUE(store.Delete("Other"));
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(store.file()), 0600u);
  }
  FileCredentialStore again(folder);
  EXPECT_EQ(again.Get("UserToken"), kToken);
  EXPECT_EQ(again.Get("Other"), std::nullopt);
  // The capture spans both openings, yet the notice is expected just once.
  EXPECT_EQ(log.Count("no secret service"), 1u) << log.Joined();
  EXPECT_FALSE(log.Contains(kToken)) << log.Joined();
}

TEST(FileCredentialStore, TightensAWideFolderAndNeverLogsSecretsOnFailure) {
  testing::TempDir dir;
  const fs::path folder = dir.path() / "credentials";
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 0755);
  // A damaged file whose text holds the secret: the parser's message would quote it.
  std::ofstream(folder / FileCredentialStore::kFileName) << "{\"UserToken\": \"" << kToken << "\" oops";
  LogCapture log;
  FileCredentialStore store(folder);
  EXPECT_EQ(store.Get("UserToken"), std::nullopt);
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged")) << log.Joined();

  // Uses a folder of its own, so the damaged file above plays no part in the failed write.
  FailingFileLayer failing;
  FileCredentialStore broken(dir.path() / "other", failing);
  EXPECT_FALSE(broken.Set("UserToken", kToken));
  // A value that could not be written must not be readable from memory either.
  EXPECT_EQ(broken.Get("UserToken"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not write")) << log.Joined();
  // One capture covers both the damaged file and the failed write, so this checks the messages of
  // both.
  EXPECT_FALSE(log.Contains(kToken)) << log.Joined();
}

// A write killed part of the way leaves a temporary holding secrets; the next open removes those of the
// store's file, and nothing else in its folder.
TEST(FileCredentialStore, OpeningRemovesStaleTemporariesOfItsFile) {
  testing::TempDir dir;
  const fs::path folder = dir.path() / "credentials";
  fs::create_directories(folder);
  const std::string name = FileCredentialStore::kFileName;
  // A temporary is named by a dot, the file name, a dot and six letters or digits. Among the
  // others, "short" has five letters, the ".corrupt" file lacks the leading dot, and ".other"
  // belongs to a different file.
  const std::vector<std::string> stale = {"." + name + ".a1B2c3", "." + name + ".Q9w8E7"};
  const std::vector<std::string> others = {"." + name + ".short", name + ".corrupt", ".other.a1B2c3", "notes"};
  for (const auto& f : stale) std::ofstream(folder / f) << "{\"UserToken\": \"" << kToken;
  for (const auto& f : others) std::ofstream(folder / f) << "keep";
  FileCredentialStore store(folder);
  // The leftovers hold the token, but they must be removed, not read as credentials.
  EXPECT_EQ(store.Get("UserToken"), std::nullopt);
  for (const auto& f : stale) EXPECT_FALSE(fs::exists(folder / f)) << f;
  for (const auto& f : others) EXPECT_TRUE(fs::exists(folder / f)) << f;
}

// The test keeps its own pointer to the installed store, so it can see that a Set through Current
// reached that very object.
TEST(CredentialStore, TheProcessStoreIsReplaceable) {
  auto memory = std::make_shared<MemoryCredentialStore>();
  CredentialStore::Install(memory);
  CredentialStore::Current().Set("UserToken", kToken);
  EXPECT_EQ(memory->Get("UserToken"), kToken);
  CredentialStore::Install(nullptr);
  EXPECT_EQ(CredentialStore::Current().Get("UserToken"), std::nullopt);
}

// Runs with DBUS_SESSION_BUS_ADDRESS unset, so that no secret service can answer, and restores it.
class WithoutSessionBus : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because the pointer from getenv may not outlive the unsetenv. An empty
    // optional records that the variable was not set, and TearDown then leaves it unset.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = bus;
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  void TearDown() override {
    if (saved_) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
    // The test's temporary folder is gone by now, so the process must not keep a store that points
    // into it.
    CredentialStore::Install(nullptr);
  }

 private:
  std::optional<std::string> saved_;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(WithoutSessionBus, TheAppKeepsTheTokenInTheOwnerOnlyFileAndNowhereElse) {
  testing::TempDir dir;
  LogCapture log;
  InstallFileStores(dir.path());
  ASSERT_TRUE(CredentialStore::Current().Set("UserToken", kToken));
  // Gives the other stores their chance to write before the folder is searched for the token.
  ASSERT_TRUE(SaveAllStores());
  const fs::path file = dir.path() / "credentials" / FileCredentialStore::kFileName;
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ModeOf(file.parent_path()), 0700u);
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    // The credentials file is the one place where the token may be, so it is left out of the
    // search.
    if (!entry.is_regular_file() || entry.path() == file) continue;
    EXPECT_EQ(ReadAll(entry.path()).find(kToken), std::string::npos) << entry.path();
  }
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no secret service"));
  EXPECT_FALSE(log.Contains(kToken));
  // A restart finds it again.
  CredentialStore::Install(nullptr);
  // The old store was dropped just before, so the token can now come only from the file.
  InstallFileStores(dir.path());
  EXPECT_EQ(CredentialStore::Current().Get("UserToken"), kToken);
}

// The secret-service path. It needs a session bus with a secret service on it: the ctest entry
// "SecretServiceCredentialStore.OnAPrivateBus" starts a private bus and gnome-keyring for it and runs these
// cases there; anywhere else they are skipped.
class SecretService : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running at all.
  void SetUp() override {
    if (!SecretServiceCredentialStore::Available()) GTEST_SKIP() << "no secret service on the session bus";
  }
};

TEST_F(SecretService, OpenDefaultKeepsSecretsInTheServiceAndNotInAFile) {
  testing::TempDir dir;
  const fs::path fallback = dir.path() / "credentials";
  LogCapture log;
  auto store = CredentialStore::OpenDefault(fallback);
  // Checks the concrete type, since a file store would pass the set and get steps below just as
  // well.
  ASSERT_TRUE(dynamic_cast<SecretServiceCredentialStore*>(store.get()));
  ASSERT_TRUE(store->Set("UserToken", kToken));
  ASSERT_TRUE(store->Set("UserToken", std::string(kToken) + "-renewed")) << "replacing an item";
  EXPECT_EQ(store->Get("UserToken"), std::string(kToken) + "-renewed");
  // Opens a second store while the first still exists, so the renewed value has to come from the
  // service and not from the first store's memory.
  EXPECT_EQ(CredentialStore::OpenDefault(fallback)->Get("UserToken"), std::string(kToken) + "-renewed")
      << "another store (a restart) reads it from the service";
  EXPECT_EQ(store->Get("NeverSet"), std::nullopt);
  EXPECT_TRUE(store->Delete("UserToken"));
  EXPECT_EQ(store->Get("UserToken"), std::nullopt);
  // A missing item counts as success, so a caller need not check for it first.
  EXPECT_TRUE(store->Delete("UserToken")) << "deleting what is not there";
  // The fallback folder was offered, but no credentials file may appear in it while the service is
  // in use.
  EXPECT_FALSE(fs::exists(fallback / FileCredentialStore::kFileName));
  EXPECT_FALSE(log.Contains("no secret service"));
  EXPECT_FALSE(log.Contains(kToken));
}

}  // namespace
}  // namespace engine::storage
