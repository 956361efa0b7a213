#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/testing/TempDir.h"

namespace engine::storage {
namespace {
namespace fs = std::filesystem;

unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

class FailingFileLayer : public FileLayer {
 protected:
  bool WriteBytes(int, std::string_view, std::string* error) override {
    if (error) *error = "simulated";
    return false;
  }
};

constexpr const char* kToken = "tok-SECRET-8f2a91";

TEST(FileCredentialStore, KeepsSecretsOwnerOnlyAcrossARestart) {
  testing::TempDir dir;
  const fs::path folder = dir.path() / "credentials";
  LogCapture log;
  {
    FileCredentialStore store(folder);
    ASSERT_TRUE(store.Set("UserToken", kToken));
    ASSERT_TRUE(store.Set("Other", "x"));
    ASSERT_TRUE(store.Delete("Other"));
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(store.file()), 0600u);
  }
  FileCredentialStore again(folder);
  EXPECT_EQ(again.Get("UserToken"), kToken);
  EXPECT_EQ(again.Get("Other"), std::nullopt);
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

  FailingFileLayer failing;
  FileCredentialStore broken(dir.path() / "other", failing);
  EXPECT_FALSE(broken.Set("UserToken", kToken));
  EXPECT_EQ(broken.Get("UserToken"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not write")) << log.Joined();
  EXPECT_FALSE(log.Contains(kToken)) << log.Joined();
}

TEST(CredentialStore, TheProcessStoreIsReplaceable) {
  auto memory = std::make_shared<MemoryCredentialStore>();
  CredentialStore::Install(memory);
  CredentialStore::Current().Set("UserToken", kToken);
  EXPECT_EQ(memory->Get("UserToken"), kToken);
  CredentialStore::Install(nullptr);
  EXPECT_EQ(CredentialStore::Current().Get("UserToken"), std::nullopt);
}

}  // namespace
}  // namespace engine::storage
