// The cache's stamps of verified files, written by hand here to pin the rule that decides when one is
// trusted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <thread>

#include "engine/assets/PackageCache.h"
#include "engine/assets/Sha256.h"
#include "engine/assets/tests/Files.h"
#include "engine/testing/TempDir.h"

namespace engine::assets {
namespace {

int64_t Ns(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

// Waits (a clock tick at most) until the kernel's coarse clock is past the file's change time.
void PassTheChangeTime(const std::filesystem::path& path) {
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  for (timespec now{}; ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 && Ns(now) <= Ns(info.st_ctim);)
    std::this_thread::yield();
}

TEST(PackageCache, AStampIsTrustedOnlyForAFileUnchangedSinceBeforeItsVerification) {
  struct Case {
    const char* what;
    int64_t verifiedAfterChange;  // verification time minus the file's change time, in ns
    int64_t sizeDelta;            // recorded size minus the real one
    bool trusted;
  };
  const Case cases[] = {
      {"verified after the last change", 1, 0, true},
      {"verified in the tick of the last change", 0, 0, false},
      {"verified before the last change", -1'000'000, 0, false},
      {"recorded for another size", 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::testing::TempDir temp;
    PackageCache cache(temp.path(), "StampPackage");
    // The bytes on disk are not the manifest's: only a trusted stamp makes the cache report the file.
    testing::WriteFile(cache.FilesFolder() / "a.bundle", "abc");
    const ManifestFile file{"a.bundle", 3, Sha256::Of("xyz"), Decryption::None, {}};
    struct stat info {};
    ASSERT_EQ(::stat((cache.FilesFolder() / "a.bundle").c_str(), &info), 0);
    const int64_t changed = Ns(info.st_ctim);
    testing::WriteFile(cache.StampsFolder() / "a.bundle",
                       "1 " + file.sha256 + " " + std::to_string(3 + c.sizeDelta) + " " +
                           std::to_string(info.st_ino) + " " + std::to_string(Ns(info.st_mtim)) + " " +
                           std::to_string(changed) + " " + std::to_string(changed + c.verifiedAfterChange) +
                           "\n");
    EXPECT_EQ(cache.Has(file), c.trusted);
    EXPECT_EQ(cache.HashedCount(), c.trusted ? 0 : 1);
  }
}

TEST(PackageCache, AFileThatDoesNotMatchIsHashedAndLoggedOnceUntilItChanges) {
  engine::testing::TempDir temp;
  PackageCache cache(temp.path(), "StampPackage");
  testing::WriteFile(cache.FilesFolder() / "a.bundle", "abc");
  const ManifestFile file{"a.bundle", 3, Sha256::Of("xyz"), Decryption::None, {}};
  PassTheChangeTime(cache.FilesFolder() / "a.bundle");
  EXPECT_FALSE(cache.Has(file));
  EXPECT_FALSE(cache.Has(file));
  EXPECT_EQ(cache.HashedCount(), 1);
  testing::WriteFile(cache.FilesFolder() / "a.bundle", "xyz");
  EXPECT_TRUE(cache.Has(file));
  EXPECT_EQ(cache.HashedCount(), 2);
}

}  // namespace
}  // namespace engine::assets
