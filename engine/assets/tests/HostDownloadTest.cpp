// Host mode against a real content server on loopback: version, manifest, downloads into the cache.
#include <gtest/gtest.h>

#include "engine/assets/ContentServer.h"
#include "engine/assets/Downloader.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/Packer.h"
#include "engine/assets/RemoteRequest.h"
#include "engine/assets/Sha256.h"
#include "engine/assets/tests/Files.h"
#include "engine/assets/tests/MainThreadPump.h"
#include "engine/core/Log.h"
#include "engine/testing/TempDir.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

constexpr const char* kPackage = "HostPackage";
constexpr const char* kAppVersion = "1.0.0";

struct Record {
  std::vector<std::string> started;
  std::vector<std::pair<std::string, std::string>> errors;
  DownloadProgress lastProgress;
  int finishCalls = 0;
  bool succeeded = false;
};

class HostDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
    // 25 assets in 25 folders: the packer makes one bundle per folder, so 25 files to download.
    const fs::path source = temp_.path() / "content" / kPackage;
    WriteFile(source / "package.json", std::string(R"({"name": "HostPackage", "version": "2.0.0"})"));
    for (int i = 0; i < 25; ++i) {
      WriteFile(source / ("Assets/ProjectSpace/Level" + std::to_string(i) + "/关卡.json"),
                "{\"level\": " + std::to_string(i) + ", \"pad\": \"" + std::string(100 * i, 'x') + "\"}");
    }
    const PackResult packed = Packer().Pack(source, temp_.path() / "served" / kPackage);
    ASSERT_TRUE(packed.ok) << packed.error;
    manifest_ = packed.manifest;
    ASSERT_EQ(manifest_.files.size(), 25u);

    ContentServerOptions options;
    options.root = temp_.path() / "served";
    options.platform = "PC";
    options.version = kAppVersion;
    server_ = std::make_unique<ContentServer>(options);
    ASSERT_TRUE(server_->Start());
    packageUrl_ = server_->PackageUrl("PC", kAppVersion, kPackage);
  }

  void TearDown() override {
    server_->Stop();
    MainThread::Drain();
  }

  std::string RequestVersion(int timeoutMs = 5000) {
    RemoteVersionRequest request(packageUrl_, kPackage, timeoutMs, std::string("frame 42"), pump_.Poster());
    EXPECT_TRUE(pump_.PumpUntil([&] { return request.IsDone(); }));
    EXPECT_EQ(request.Status(), RequestStatus::Succeeded) << request.Error();
    return request.Version();
  }

  std::optional<Manifest> RequestManifest(const std::string& version) {
    RemoteManifestRequest request(packageUrl_, kPackage, version, 5000, std::nullopt, pump_.Poster());
    EXPECT_TRUE(pump_.PumpUntil([&] { return request.IsDone(); }));
    return request.Result();
  }

  Record Download(PackageCache& cache, std::vector<DownloadItem> items, DownloaderOptions options) {
    Record record;
    options.post = pump_.Poster();
    Downloader downloader(cache, std::move(items), options);
    downloader.OnStartFile([&](const std::string& name, uint64_t) { record.started.push_back(name); });
    downloader.OnError([&](const std::string& name, const std::string& error) {
      record.errors.push_back({name, error});
    });
    downloader.OnProgress([&](const DownloadProgress& progress) { record.lastProgress = progress; });
    downloader.OnFinish([&](bool succeeded) {
      ++record.finishCalls;
      record.succeeded = succeeded;
    });
    downloader.Begin();
    EXPECT_TRUE(pump_.PumpUntil([&] { return record.finishCalls > 0; }));
    EXPECT_EQ(downloader.IsDone(), true);
    return record;
  }

  // A start of the app: version, then the cached manifest when it is that version, else the remote
  // one (saved as active); then every missing file.
  Record StartUp(PackageCache& cache, DownloaderOptions options) {
    const std::string version = RequestVersion();
    std::optional<Manifest> manifest = cache.LoadActiveManifest();
    if (!manifest || manifest->version != version) {
      manifest = RequestManifest(version);
      EXPECT_TRUE(manifest);
      if (!manifest) return {};
      EXPECT_TRUE(cache.SaveActiveManifest(*manifest));
    }
    return Download(cache, Downloader::ItemsFor(cache.MissingFiles(*manifest), packageUrl_), options);
  }

  testing::MainThreadPump pump_;  // first: outlives every worker that posts through it
  engine::testing::TempDir temp_;
  Manifest manifest_;
  std::unique_ptr<ContentServer> server_;
  std::string packageUrl_;
};

TEST_F(HostDownload, FromAnEmptyCacheWithRetriesAndACorruptFile) {
  const std::string flaky = manifest_.files[3].name;
  const std::string corrupt = manifest_.files[7].name;
  server_->FailFile(flaky, 2);
  server_->CorruptFile(corrupt);

  PackageCache cache(temp_.path() / "cache", kPackage);
  const std::string version = RequestVersion();
  EXPECT_EQ(version, "2.0.0");
  auto manifest = RequestManifest(version);
  ASSERT_TRUE(manifest);
  ASSERT_TRUE(cache.SaveActiveManifest(*manifest));
  const auto missing = cache.MissingFiles(*manifest);
  ASSERT_EQ(missing.size(), 25u);

  // Hold the bundle requests until ten are in flight: the downloader must reach its limit, not pass it.
  server_->ResetCounters();
  server_->HoldUntilInFlight(10);
  LogCapture log;
  DownloaderOptions options;
  options.maxParallel = 10;
  options.retries = 2;
  const Record record = Download(cache, Downloader::ItemsFor(missing, packageUrl_), options);

  EXPECT_EQ(server_->MaxInFlight(), 10);
  EXPECT_EQ(record.started.size(), 25u);
  EXPECT_EQ(server_->RequestCount(flaky), 3);
  EXPECT_EQ(server_->RequestCount(corrupt), 3);
  ASSERT_EQ(record.errors.size(), 1u);
  EXPECT_EQ(record.errors[0].first, corrupt);
  EXPECT_NE(record.errors[0].second.find("SHA-256"), std::string::npos) << record.errors[0].second;
  EXPECT_EQ(record.finishCalls, 1);
  EXPECT_FALSE(record.succeeded);
  EXPECT_EQ(record.lastProgress.totalCount, 25);
  EXPECT_EQ(record.lastProgress.doneCount, 24);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "download of " + corrupt + " failed"));

  // Exactly the good files are cached, with the manifest's bytes; nothing is left half-written.
  std::vector<std::string> expected;
  for (const ManifestFile& file : manifest->files) {
    if (file.name == corrupt) continue;
    expected.push_back(file.name);
    EXPECT_EQ(Sha256::OfFile(cache.FilesFolder() / file.name), file.sha256) << file.name;
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(cache.CachedFileNames(), expected);
  EXPECT_TRUE(fs::is_empty(cache.TempFolder()));

  // The active manifest survives into a fresh cache object.
  auto active = PackageCache(temp_.path() / "cache", kPackage).LoadActiveManifest();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->ToJson(), manifest->ToJson());
}

TEST_F(HostDownload, SecondStartWithTheSameVersionDownloadsNothing) {
  PackageCache first(temp_.path() / "cache", kPackage);
  const Record initial = StartUp(first, {});
  EXPECT_TRUE(initial.succeeded);
  EXPECT_EQ(initial.lastProgress.doneCount, 25);

  server_->ResetCounters();
  PackageCache again(temp_.path() / "cache", kPackage);
  const Record second = StartUp(again, {});
  EXPECT_TRUE(second.succeeded);
  EXPECT_TRUE(second.started.empty());
  EXPECT_EQ(server_->TotalRequests(), 1);  // the version file only
  EXPECT_EQ(server_->RequestCount(Manifest::VersionFileName(kPackage)), 1);
}

TEST_F(HostDownload, ManifestWithAnEscapingNameIsRefusedAndNothingIsWrittenOutside) {
  for (const std::string bad : {"../x", "/etc/x"}) {
    SCOPED_TRACE(bad);
    Manifest evil = manifest_;
    evil.version = "6.6.6";
    evil.files[0].name = bad;
    evil.assets[0].bundle = bad;
    WriteFile(temp_.path() / "served" / kPackage / Manifest::ManifestFileName(kPackage, "6.6.6"),
              evil.ToJson());

    PackageCache cache(temp_.path() / "cache", kPackage);
    LogCapture log;
    EXPECT_FALSE(RequestManifest("6.6.6"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"" + bad + "\" is not a plain file name")) << log.Joined();
    EXPECT_FALSE(cache.LoadActiveManifest());
  }

  // A downloader handed such names directly refuses them before touching the disk.
  PackageCache cache(temp_.path() / "cache", kPackage);
  const ManifestFile& real = manifest_.files[0];
  std::vector<DownloadItem> items = {{"../x", real.size, real.sha256, packageUrl_ + "/" + real.name},
                                     {"/etc/x", real.size, real.sha256, packageUrl_ + "/" + real.name}};
  const Record record = Download(cache, items, {});
  EXPECT_FALSE(record.succeeded);
  EXPECT_EQ(record.errors.size(), 2u);
  EXPECT_EQ(server_->RequestCount(real.name), 0);
  EXPECT_FALSE(fs::exists(cache.Folder() / "x"));
  EXPECT_FALSE(fs::exists(temp_.path() / "cache" / "x"));
  EXPECT_FALSE(fs::exists("/etc/x"));
  for (const auto& entry : fs::recursive_directory_iterator(temp_.path() / "cache"))
    EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

TEST_F(HostDownload, ClearUnusedFilesRemovesExactlyWhatTheActiveManifestNoLongerLists) {
  PackageCache cache(temp_.path() / "cache", kPackage);
  ASSERT_TRUE(StartUp(cache, {}).succeeded);
  WriteFile(cache.FilesFolder() / "stale_old.bundle", "old");
  WriteFile(cache.TempFolder() / "half.bundle.part", "half");

  // Without an active manifest nothing may go: every file could still be needed.
  PackageCache other(temp_.path() / "cache", "OtherPackage");
  WriteFile(other.FilesFolder() / "kept.bundle", "kept");
  EXPECT_TRUE(other.ClearUnusedFiles().empty());
  EXPECT_TRUE(fs::exists(other.FilesFolder() / "kept.bundle"));

  // The next version drops two bundles.
  Manifest next = manifest_;
  next.version = "2.1.0";
  const std::string droppedA = next.files[4].name;
  const std::string droppedB = next.files[20].name;
  std::erase_if(next.files, [&](const ManifestFile& f) { return f.name == droppedA || f.name == droppedB; });
  std::erase_if(next.assets,
                [&](const ManifestAsset& a) { return a.bundle == droppedA || a.bundle == droppedB; });
  ASSERT_TRUE(cache.SaveActiveManifest(next));

  std::vector<std::string> expected = {droppedA, droppedB, "stale_old.bundle"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(cache.ClearUnusedFiles(), expected);
  std::vector<std::string> kept;
  for (const ManifestFile& file : next.files) kept.push_back(file.name);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(cache.CachedFileNames(), kept);
  EXPECT_FALSE(fs::exists(cache.TempFolder() / "half.bundle.part"));
}

TEST_F(HostDownload, ServerThatNeverAnswersFailsAtTheTimeOut) {
  server_->HangPath(Manifest::VersionFileName(kPackage));
  LogCapture log;
  RemoteVersionRequest request(packageUrl_, kPackage, 300, std::nullopt, pump_.Poster());
  ASSERT_TRUE(pump_.PumpUntil([&] { return request.IsDone(); }));
  EXPECT_EQ(request.Status(), RequestStatus::Failed);
  EXPECT_TRUE(request.Version().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "version request of package HostPackage failed")) << log.Joined();

  // A hung bundle is a failed attempt at the downloader's time-out, then retried.
  const ManifestFile& hung = manifest_.files[0];
  server_->HangPath(hung.name);
  PackageCache cache(temp_.path() / "cache", kPackage);
  DownloaderOptions options;
  options.timeoutMs = 300;
  options.retries = 1;
  const Record record =
      Download(cache, Downloader::ItemsFor({hung, manifest_.files[1]}, packageUrl_), options);
  ASSERT_EQ(record.errors.size(), 1u);
  EXPECT_EQ(record.errors[0].first, hung.name);
  EXPECT_EQ(server_->RequestCount(hung.name), 2);
  EXPECT_EQ(record.lastProgress.doneCount, 1);
  server_->ReleaseHeld();
}

TEST_F(HostDownload, CancelStopsTransfersAndLeavesNoTemporaryFiles) {
  server_->HangPath(manifest_.files[0].name);
  PackageCache cache(temp_.path() / "cache", kPackage);
  Record record;
  DownloaderOptions options;
  options.post = pump_.Poster();
  Downloader downloader(cache, Downloader::ItemsFor({manifest_.files[0]}, packageUrl_), options);
  downloader.OnFinish([&](bool succeeded) {
    ++record.finishCalls;
    record.succeeded = succeeded;
  });
  downloader.Begin();
  ASSERT_TRUE(pump_.PumpUntil([&] { return server_->InFlight() == 1; }));
  downloader.Cancel();
  EXPECT_EQ(downloader.Status(), DownloadStatus::Cancelled);
  ASSERT_TRUE(pump_.PumpUntil([&] { return record.finishCalls == 1; }));
  EXPECT_FALSE(record.succeeded);
  EXPECT_TRUE(fs::is_empty(cache.TempFolder()));
  EXPECT_TRUE(cache.CachedFileNames().empty());
}

}  // namespace
}  // namespace engine::assets
