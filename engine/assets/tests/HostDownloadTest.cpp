// Host mode against a real content server on loopback: version, manifest, downloads into the cache,
// through the AssetSystem's operations (and, for the checks below them, the downloader itself).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <time.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/assets/AssetSystem.h"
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
#include "engine/testing/TestWorld.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// Must equal the name inside the package.json written by SetUp; some expected log lines spell it
// out as well.
constexpr const char* kPackage = "HostPackage";
// Version of the app, which is part of the server's URL. It is unrelated to the package's version,
// 2.0.0.
constexpr const char* kAppVersion = "1.0.0";

// Each level gets a folder of its own, and as the packer makes one bundle per folder, each level
// also gets its own bundle.
std::string LevelAddress(int i) { return "Assets/ProjectSpace/Level" + std::to_string(i) + "/关卡.json"; }

// Waits (a clock tick at most) until the kernel's coarse clock has passed the change times of every file
// under `folder`, so that stamps written from now on are not racy.
void PassTheChangeTimesOf(const fs::path& folder) {
  // Nanoseconds since the epoch, so that seconds and fraction compare as one number.
  int64_t newest = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) == 0)
      newest = std::max(newest, int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec);
  }
  for (;;) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    // Strictly later, not equal: within the same tick a further write could leave the change time
    // as it was, and a stamp could not tell the two states apart.
    if (int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec > newest) return;
    std::this_thread::yield();
  }
}

// Changes a file's contents but not its size or name, as damage on disk would. A check of the size
// alone cannot notice it.
void FlipByteInPlace(const fs::path& path, std::streamoff position) {
  // Opening for both reading and writing keeps the existing bytes; opening for writing alone would
  // empty the file.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(position);
  char byte = 0;
  file.get(byte);
  // Reading moved the position one byte on, so go back. A seek is also required when a file stream
  // changes from reading to writing.
  file.seekp(position);
  // Flipping the lowest bit gives a different byte whatever the old value was.
  file.put(static_cast<char>(byte ^ 0x01));
}

// What a downloader's callbacks reported in one run. finishCalls is a count and not a flag, so
// that a finish reported twice would show.
struct Record {
  std::vector<std::string> started;
  std::vector<std::pair<std::string, std::string>> errors;
  DownloadProgress lastProgress;
  int finishCalls = 0;
  bool succeeded = false;
};

// Packs 25 small bundles, serves them over loopback and plays the app against that server. The
// cache folder belongs to the fixture and not to the world, so calling Start again is a restart of
// the app with its cache intact.
class HostDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
    // 25 assets in 25 folders: the packer makes one bundle per folder, so 25 files to download.
    const fs::path source = temp_.path() / "content" / kPackage;
    WriteFile(source / "package.json", std::string(R"({"name": "HostPackage", "version": "2.0.0"})"));
    // The padding grows by 100 characters a level, from none in level 0 to 2400 in level 24. The
    // bundles thus differ in size, and the largest is big enough to be sent in many pieces.
    for (int i = 0; i < 25; ++i)
      WriteFile(source / LevelAddress(i),
                "{\"level\": " + std::to_string(i) + ", \"pad\": \"" + std::string(100 * i, 'x') + "\"}");
    // Packed straight into the folder that the server offers, so a test can publish a new version
    // just by writing files there.
    const PackResult packed = Packer().Pack(source, served());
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
    world_.reset();
    MainThread::Drain();
  }

  fs::path served() const { return temp_.path() / "served" / kPackage; }
  fs::path cacheRoot() const { return temp_.path() / "cache"; }

  // A start of the app: a fresh runtime whose asset system initializes the host-mode package.
  std::shared_ptr<ResourcePackage> Start(fs::path builtinFolder = {}) {
    // Drops the old runtime first. Assignment alone would build the new world while the old one
    // still existed, and AssetSystem::Current() is reached through a global accessor.
    world_.reset();
    world_ = std::make_unique<engine::testing::TestWorld>();
    AssetSystem& system = AssetSystem::Current();
    // Results from worker threads go through the pump, which runs them on the test's thread while
    // Await steps.
    system.SetPoster(pump_.Poster());
    auto package = system.CreatePackage(kPackage);
    InitializeParameters parameters;
    parameters.mode = PlayMode::Host;
    parameters.hostUrl = packageUrl_;
    parameters.cacheRoot = cacheRoot();
    // Unless a test supplies one, the folder named here does not exist, which stands for an app
    // shipped without built-in files.
    parameters.builtinFolder = builtinFolder.empty() ? temp_.path() / "no-builtin" : builtinFolder;
    auto init = package->Initialize(parameters);
    // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT.
    EXPECT_TRUE(Await(*init));
    EXPECT_TRUE(init->succeeded()) << init->error();
    return package;
  }

  // Steps the world and the pump together until the operation is done; the result says whether
  // that happened in time. Tests that use a Downloader without a world call PumpUntil instead.
  bool Await(const AsyncOperation& op) {
    return pump_.StepUntil(*world_, [&] { return op.isDone(); });
  }

  std::string RequestVersion(ResourcePackage& package) {
    auto op = package.RequestPackageVersion(5000, std::string("frame 42"));
    EXPECT_TRUE(Await(*op));
    EXPECT_TRUE(op->succeeded()) << op->error();
    return op->packageVersion();
  }

  // Registers the callbacks before Begin so that no event is missed, then runs the download to its
  // end. The record is filled by reference, so it is complete only once Await has returned.
  Record Download(ResourceDownloader& downloader) {
    Record record;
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
    EXPECT_TRUE(Await(downloader));
    // The finish callback and the operation itself must agree about the outcome.
    EXPECT_EQ(downloader.succeeded(), record.succeeded);
    return record;
  }

  // Version, then the manifest of that version (cached or fetched), then every missing file.
  Record StartUp(ResourcePackage& package, bool* fetched = nullptr) {
    auto manifest = package.UpdatePackageManifest(RequestVersion(package), 5000);
    EXPECT_TRUE(Await(*manifest));
    EXPECT_TRUE(manifest->succeeded()) << manifest->error();
    // False when the manifest of that version was already in the cache and no request was needed.
    if (fetched) *fetched = manifest->fetched();
    auto downloader = package.CreateResourceDownloader(10, 3, 5000);
    return Download(*downloader);
  }

  testing::MainThreadPump pump_;  // first: outlives every worker that posts through it
  engine::testing::TempDir temp_;
  Manifest manifest_;
  std::unique_ptr<ContentServer> server_;
  std::string packageUrl_;
  std::unique_ptr<engine::testing::TestWorld> world_;
};

// Covers a first start with two bad bundles. One fails twice and then arrives, the other arrives
// damaged each time; with two retries both are requested three times, but only the damaged one
// counts as failed.
TEST_F(HostDownload, FromAnEmptyCacheWithRetriesAndACorruptFile) {
  const std::string flaky = manifest_.files[3].name;
  const std::string corrupt = manifest_.files[7].name;
  server_->FailFile(flaky, 2);
  server_->CorruptFile(corrupt);

  auto package = Start();
  // Nothing is cached and nothing was shipped, so no manifest is active until the first update.
  EXPECT_EQ(package->activeManifest(), nullptr);
  const std::string version = RequestVersion(*package);
  EXPECT_EQ(version, "2.0.0");
  auto manifest = package->UpdatePackageManifest(version, 5000);
  ASSERT_TRUE(Await(*manifest));
  ASSERT_TRUE(manifest->succeeded()) << manifest->error();
  EXPECT_TRUE(manifest->fetched());
  ASSERT_NE(package->activeManifest(), nullptr);

  // Ten transfers at once, two retries, and a time-out of 60 s so that requests held by the server
  // below do not run into it.
  auto downloader = package->CreateResourceDownloader(10, 2, 60'000, 20);
  EXPECT_EQ(downloader->totalDownloadCount(), 25);
  uint64_t bytes = 0;
  for (const ManifestFile& file : manifest_.files) bytes += file.size;
  EXPECT_EQ(downloader->totalDownloadBytes(), bytes);

  // Hold the bundle requests until ten are in flight: the downloader must reach its limit, not pass it.
  server_->ResetCounters();
  server_->HoldUntilInFlight(10);
  LogCapture log;
  const Record record = Download(*downloader);

  EXPECT_EQ(server_->MaxInFlight(), 10);
  EXPECT_EQ(record.started.size(), 25u);
  EXPECT_EQ(server_->RequestCount(flaky), 3);
  EXPECT_EQ(server_->RequestCount(corrupt), 3);
  // Failed attempts that are retried are not reported. The flaky file leaves no error, and the
  // corrupt one leaves a single error after its third attempt.
  ASSERT_EQ(record.errors.size(), 1u);
  EXPECT_EQ(record.errors[0].first, corrupt);
  EXPECT_NE(record.errors[0].second.find("SHA-256"), std::string::npos) << record.errors[0].second;
  EXPECT_EQ(record.finishCalls, 1);
  EXPECT_FALSE(record.succeeded);
  EXPECT_FALSE(downloader->succeeded());
  EXPECT_EQ(downloader->failedFiles(), std::vector<std::string>{corrupt});
  EXPECT_EQ(record.lastProgress.totalCount, 25);
  // 25 files less the corrupt one. The flaky file counts as done because its last attempt
  // succeeded.
  EXPECT_EQ(record.lastProgress.doneCount, 24);
  EXPECT_EQ(downloader->currentDownloadCount(), 24);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "download of " + corrupt + " failed"));

  // Exactly the good files are cached, with the manifest's bytes; nothing is left half-written.
  PackageCache& cache = *package->cache();
  std::vector<std::string> expected;
  for (const ManifestFile& file : manifest_.files) {
    if (file.name == corrupt) continue;
    expected.push_back(file.name);
    EXPECT_EQ(Sha256::OfFile(cache.FilesFolder() / file.name), file.sha256) << file.name;
  }
  // CachedFileNames answers in sorted order, so the expected names are sorted the same way.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(cache.CachedFileNames(), expected);
  // Rejected bytes must not stay behind either, though the corrupt bundle was received three
  // times.
  EXPECT_TRUE(fs::is_empty(cache.TempFolder()));

  // The downloaded assets load; the one whose bundle failed its check does not.
  auto inCorrupt = std::find_if(manifest_.assets.begin(), manifest_.assets.end(),
                               [&](const ManifestAsset& a) { return a.bundle == corrupt; });
  ASSERT_NE(inCorrupt, manifest_.assets.end());
  auto good = package->LoadAssetAsync<TextAsset>(LevelAddress(3));
  auto missing = package->LoadAssetAsync<TextAsset>(inCorrupt->address);
  ASSERT_TRUE(Await(*good));
  ASSERT_TRUE(Await(*missing));
  ASSERT_TRUE(good->succeeded()) << good->error();
  // Twelve characters reach up to and including the comma, so a level 30 would not pass for level
  // 3.
  EXPECT_EQ(good->GetAsset<TextAsset>()->text().substr(0, 12), "{\"level\": 3,");
  EXPECT_FALSE(missing->succeeded());
  EXPECT_NE(missing->error().find("not downloaded"), std::string::npos) << missing->error();

  // The active manifest survives into a fresh cache object.
  auto active = PackageCache(cacheRoot(), kPackage).LoadActiveManifest();
  // Read by a new cache object, so the manifest can only have come from disk.
  ASSERT_TRUE(active);
  EXPECT_EQ(active->ToJson(), manifest_.ToJson());
}

// Restarts with the cache of a finished first run. The manifest and all bundles are reused, which
// leaves one request, asking the server for its current version.
TEST_F(HostDownload, SecondStartWithTheSameVersionDownloadsNothing) {
  bool fetched = false;
  const Record initial = StartUp(*Start(), &fetched);
  EXPECT_TRUE(initial.succeeded);
  EXPECT_TRUE(fetched);
  EXPECT_EQ(initial.lastProgress.doneCount, 25);

  // Forgets the first run's requests, so the counts below belong to the second start alone.
  server_->ResetCounters();
  auto again = Start();
  EXPECT_EQ(again->activeVersion(), "2.0.0");  // the saved manifest, before any request
  const Record second = StartUp(*again, &fetched);
  EXPECT_TRUE(second.succeeded);
  EXPECT_FALSE(fetched);
  EXPECT_TRUE(second.started.empty());
  EXPECT_EQ(server_->TotalRequests(), 1);  // the version file only
  EXPECT_EQ(server_->RequestCount(Manifest::VersionFileName(kPackage)), 1);
}

TEST_F(HostDownload, BuiltInFilesAreUsedInsteadOfDownloaded) {
  // The app ships the same version with five of its bundles.
  const fs::path builtin = temp_.path() / "builtin" / kPackage;
  fs::create_directories(builtin);
  for (const std::string& file :
       std::vector<std::string>{Manifest::VersionFileName(kPackage), Manifest::ManifestFileName(kPackage, "2.0.0")})
    fs::copy_file(served() / file, builtin / file);
  // Copies only five of the 25 bundles; the other 20 are known from the shipped manifest but still
  // have to be downloaded.
  for (int i = 0; i < 5; ++i) fs::copy_file(served() / manifest_.files[i].name, builtin / manifest_.files[i].name);

  auto package = Start(builtin);
  EXPECT_EQ(package->activeVersion(), "2.0.0");  // the built-in manifest until one is saved
  const Record record = StartUp(*package);
  EXPECT_TRUE(record.succeeded);
  EXPECT_EQ(record.started.size(), 20u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(server_->RequestCount(manifest_.files[i].name), 0);

  const std::string shipped = manifest_.assets[0].address;
  // Makes sure that the asset loaded next lies in the first bundle, one of the five shipped, and
  // so comes from the built-in folder.
  ASSERT_EQ(manifest_.assets[0].bundle, manifest_.files[0].name);
  auto handle = package->LoadAssetAsync<TextAsset>(shipped);
  ASSERT_TRUE(Await(*handle));
  EXPECT_TRUE(handle->succeeded()) << handle->error();
}

TEST_F(HostDownload, ManifestWithAnEscapingNameIsRefusedAndNothingIsWrittenOutside) {
  auto package = Start();
  // One name climbs out of the folder and the other is absolute; joined to the cache folder,
  // either would point somewhere else.
  for (const std::string bad : {"../x", "/etc/x"}) {
    SCOPED_TRACE(bad);
    Manifest evil = manifest_;
    evil.version = "6.6.6";
    evil.files[0].name = bad;
    // The asset's reference follows the renamed bundle, so the manifest stays consistent and its
    // name is the only reason to refuse it.
    evil.assets[0].bundle = bad;
    WriteFile(served() / Manifest::ManifestFileName(kPackage, "6.6.6"), evil.ToJson());

    LogCapture log;
    auto op = package->UpdatePackageManifest("6.6.6", 5000);
    ASSERT_TRUE(Await(*op));
    EXPECT_FALSE(op->succeeded());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"" + bad + "\" is not a plain file name")) << log.Joined();
    // The refusal comes before saving: neither the disk nor the running package keeps any part of
    // this manifest.
    EXPECT_FALSE(package->cache()->LoadActiveManifest());
    EXPECT_EQ(package->activeManifest(), nullptr);
  }

  // A downloader handed such names directly refuses them before touching the disk.
  PackageCache cache(cacheRoot(), kPackage);
  const ManifestFile& real = manifest_.files[0];
  // Size, digest and URL belong to a real bundle, so the download would succeed if the name were
  // accepted.
  std::vector<DownloadItem> items = {{"../x", real.size, real.sha256, packageUrl_ + "/" + real.name},
                                     {"/etc/x", real.size, real.sha256, packageUrl_ + "/" + real.name}};
  DownloaderOptions options;
  options.post = pump_.Poster();
  Downloader downloader(cache, items, options);
  std::vector<std::string> errors;
  downloader.OnError([&](const std::string& name, const std::string&) { errors.push_back(name); });
  downloader.Begin();
  ASSERT_TRUE(pump_.PumpUntil([&] { return downloader.IsDone(); }));
  EXPECT_EQ(downloader.Status(), DownloadStatus::Failed);
  EXPECT_EQ(errors.size(), 2u);
  // No request at all: the name is checked before the transfer starts.
  EXPECT_EQ(server_->RequestCount(real.name), 0);
  // Taken from the files folder, "../x" would land in the package's folder, and one level further
  // up in the cache root. Both places are checked, and the loop below finds no file anywhere in
  // the cache.
  EXPECT_FALSE(fs::exists(cache.Folder() / "x"));
  EXPECT_FALSE(fs::exists(cacheRoot() / "x"));
  EXPECT_FALSE(fs::exists("/etc/x"));
  for (const auto& entry : fs::recursive_directory_iterator(cacheRoot()))
    EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

TEST_F(HostDownload, ClearUnusedFilesRemovesExactlyWhatTheActiveManifestNoLongerLists) {
  ASSERT_TRUE(StartUp(*Start()).succeeded);
  // An old bundle that no manifest lists, and below it a download left half-finished. The clearing
  // must remove both.
  WriteFile(cacheRoot() / kPackage / "files" / "stale_old.bundle", "old");
  WriteFile(cacheRoot() / kPackage / "temp" / "half.bundle.part", "half");

  // Without an active manifest nothing may go: every file could still be needed.
  PackageCache other(cacheRoot(), "OtherPackage");
  WriteFile(other.FilesFolder() / "kept.bundle", "kept");
  EXPECT_TRUE(other.ClearUnusedFiles().empty());
  EXPECT_TRUE(fs::exists(other.FilesFolder() / "kept.bundle"));

  // The server's next version drops two bundles.
  Manifest next = manifest_;
  next.version = "2.1.0";
  // Copies the names instead of keeping references, because erase_if moves and removes the
  // elements of next.files.
  const std::string droppedA = next.files[4].name;
  const std::string droppedB = next.files[20].name;
  std::erase_if(next.files, [&](const ManifestFile& f) { return f.name == droppedA || f.name == droppedB; });
  std::erase_if(next.assets,
                [&](const ManifestAsset& a) { return a.bundle == droppedA || a.bundle == droppedB; });
  // The dropped bundles stay on the server; only the new manifest stops listing them.
  WriteFile(served() / Manifest::ManifestFileName(kPackage, "2.1.0"), next.ToJson());
  WriteFile(served() / Manifest::VersionFileName(kPackage), "2.1.0\n");

  auto package = Start();
  bool fetched = false;
  const Record update = StartUp(*package, &fetched);
  EXPECT_TRUE(fetched);
  EXPECT_TRUE(update.started.empty());  // the kept bundles are cached already
  auto clear = package->ClearUnusedCacheFiles();
  ASSERT_TRUE(Await(*clear));
  ASSERT_TRUE(clear->succeeded());

  // Only bundles from the files folder are reported. The half-finished download is deleted too,
  // but does not appear in this list.
  std::vector<std::string> expected = {droppedA, droppedB, "stale_old.bundle"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(clear->removedFiles(), expected);
  std::vector<std::string> kept;
  for (const ManifestFile& file : next.files) kept.push_back(file.name);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(package->cache()->CachedFileNames(), kept);
  EXPECT_FALSE(fs::exists(package->cache()->TempFolder() / "half.bundle.part"));
}

TEST_F(HostDownload, ServerThatNeverAnswersFailsAtTheTimeOut) {
  server_->HangPath(Manifest::VersionFileName(kPackage));
  // Starting needs no answer from the server, so it succeeds even while the version file hangs.
  auto package = Start();
  LogCapture log;
  auto version = package->RequestPackageVersion(300);
  ASSERT_TRUE(Await(*version));
  EXPECT_FALSE(version->succeeded());
  EXPECT_TRUE(version->packageVersion().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "version request of package HostPackage failed")) << log.Joined();

  // A hung bundle is a failed attempt at the downloader's time-out, then retried.
  const ManifestFile& hung = manifest_.files[0];
  server_->HangPath(hung.name);
  PackageCache cache(cacheRoot(), kPackage);
  DownloaderOptions options;
  options.stallTimeoutMs = 300;
  options.retryDelayMs = 20;
  options.retries = 1;
  options.post = pump_.Poster();
  std::vector<std::string> errors;
  // One bundle that hangs and one that does not, to show that a stuck transfer does not keep the
  // other from finishing.
  Downloader downloader(cache, Downloader::ItemsFor({hung, manifest_.files[1]}, packageUrl_), options);
  downloader.OnError([&](const std::string& name, const std::string&) { errors.push_back(name); });
  downloader.Begin();
  ASSERT_TRUE(pump_.PumpUntil([&] { return downloader.IsDone(); }));
  EXPECT_EQ(errors, std::vector<std::string>{hung.name});
  // The first attempt and the one retry, each ended by the 300 ms time-out. The error above is
  // reported once, after the second.
  EXPECT_EQ(server_->RequestCount(hung.name), 2);
  EXPECT_EQ(downloader.Progress().doneCount, 1);
  // Lets the server let go of the requests it still holds before the fixture stops it.
  server_->ReleaseHeld();
}

TEST_F(HostDownload, CancelStopsTransfersAndLeavesNoTemporaryFiles) {
  server_->HangPath(manifest_.files[0].name);
  auto package = Start();
  auto manifest = package->UpdatePackageManifest("2.0.0", 5000);
  ASSERT_TRUE(Await(*manifest));
  // No retries and a time-out of a minute: the hung transfer does not end by itself in the time of
  // this test, so the end must come from Cancel.
  auto downloader = package->CreateResourceDownloader(10, 0, 60'000);
  bool finished = false;
  // Starts as true, so the later check proves that the callback really reported a failure.
  bool succeeded = true;
  downloader->OnFinish([&](bool ok) {
    finished = true;
    succeeded = ok;
  });
  downloader->Begin();
  // Waits for the exact state to be tested: 24 bundles done and the hung one still in flight.
  ASSERT_TRUE(pump_.StepUntil(*world_, [&] { return server_->InFlight() == 1 && downloader->currentDownloadCount() == 24; }));
  downloader->Cancel();
  ASSERT_TRUE(Await(*downloader));
  EXPECT_TRUE(finished);
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(downloader->error(), "cancelled");
  EXPECT_TRUE(fs::is_empty(package->cache()->TempFolder()));
  // Files completed before the cancel stay in the cache, so a later download has only one left.
  EXPECT_EQ(package->cache()->CachedFileNames().size(), 24u);
}

// The bundle of level `level` in the packed manifest (one bundle per level folder).
const ManifestFile& BundleOfLevel(const Manifest& manifest, int level) {
  // Found by address, so callers need not know the order of the manifest's files. The address has
  // to be in the manifest, and the reference points into it, so the manifest must outlive its use.
  return *manifest.BundleOf(LevelAddress(level));
}

// Name and size stay the same, so only the digest in the new manifest says that the cached bundle
// is out of date. A comparison by name and size would keep the old bytes.
TEST_F(HostDownload, ASameSizeContentUpdateDownloadsTheNewBytes) {
  ASSERT_TRUE(StartUp(*Start()).succeeded);

  // The next version changes one padding byte of level 6: same bundle name, same size, new digest.
  const ManifestFile& old = BundleOfLevel(manifest_, 6);
  std::string bytes = ReadFile(served() / old.name);
  // The last padding character of the level's text, the one just before its closing quote.
  const size_t at = bytes.rfind('x');
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'y';
  WriteFile(served() / old.name, bytes);
  Manifest next = manifest_;
  next.version = "2.0.1";
  for (ManifestFile& file : next.files)
    if (file.name == old.name) file.sha256 = Sha256::Of(bytes);
  WriteFile(served() / Manifest::ManifestFileName(kPackage, "2.0.1"), next.ToJson());
  WriteFile(served() / Manifest::VersionFileName(kPackage), "2.0.1\n");

  auto package = Start();
  const Record update = StartUp(*package);
  EXPECT_TRUE(update.succeeded);
  // Only the changed bundle is fetched; the other 24 still match the new manifest.
  EXPECT_EQ(update.started, std::vector<std::string>{old.name});
  EXPECT_EQ(ReadFile(package->cache()->FilesFolder() / old.name), bytes);
  auto handle = package->LoadAssetAsync<TextAsset>(LevelAddress(6));
  ASSERT_TRUE(Await(*handle));
  ASSERT_TRUE(handle->succeeded()) << handle->error();
  // The text now ends its padding with x, then the changed y, then the quote; the old bytes have
  // no y there.
  EXPECT_NE(handle->GetAsset<TextAsset>()->text().find("xy\""), std::string::npos);
}

// Damage after a verified download has to be noticed both in the same run and after a restart. The
// load fails and the next downloader fetches that one bundle again.
TEST_F(HostDownload, AByteFlippedInPlaceIsNotServed) {
  struct Case {
    const char* when;
    bool restart;  // a new start of the app, or at once in the run that downloaded the file
  };
  const Case cases[] = {{"at once", false}, {"after a restart", true}};
  // Each round damages another bundle, level 8 and then level 9, so the second does not depend on
  // the repair made in the first.
  int level = 8;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    auto package = Start();
    ASSERT_TRUE(StartUp(*package).succeeded);
    const ManifestFile& bundle = BundleOfLevel(manifest_, level);
    const fs::path cached = package->cache()->FilesFolder() / bundle.name;
    // The third byte from the end. The size stays as the manifest gives it.
    FlipByteInPlace(cached, static_cast<std::streamoff>(bundle.size - 3));
    if (c.restart) package = Start();

    LogCapture log;
    auto handle = package->LoadAssetAsync<TextAsset>(LevelAddress(level));
    ASSERT_TRUE(Await(*handle));
    EXPECT_FALSE(handle->succeeded());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "cached " + bundle.name + " does not have the manifest's SHA-256"))
        << log.Joined();

    // The downloader fetches it again, and then it loads.
    auto downloader = package->CreateResourceDownloader(10, 0, 5000);
    // The failed load has marked the bundle as missing, so it is the only one to fetch.
    EXPECT_EQ(downloader->totalDownloadCount(), 1);
    EXPECT_TRUE(Download(*downloader).succeeded);
    EXPECT_EQ(Sha256::OfFile(cached), bundle.sha256);
    auto again = package->LoadAssetAsync<TextAsset>(LevelAddress(level));
    ASSERT_TRUE(Await(*again));
    EXPECT_TRUE(again->succeeded()) << again->error();
    ++level;
  }
}

// Hashing the whole cache at each start would be slow, so a stamp remembers the state of a file
// that has been verified. A file is hashed again only if its state no longer fits the stamp.
TEST_F(HostDownload, AStartWithAVerifiedCacheHashesNothing) {
  auto first = Start();
  ASSERT_TRUE(StartUp(*first).succeeded);
  // From here on a new stamp is later than the last change of the file it describes, so the second
  // start can write stamps that the third may rely on.
  PassTheChangeTimesOf(cacheRoot());
  // The first look after the download may hash the files whose stamps fell into the clock tick of
  // their writing; from then on the stamps hold.
  auto second = Start();
  EXPECT_TRUE(StartUp(*second).started.empty());
  auto third = Start();
  EXPECT_TRUE(StartUp(*third).started.empty());
  EXPECT_EQ(third->cache()->HashedCount(), 0);
  for (const ManifestFile& file : manifest_.files)
    EXPECT_TRUE(fs::exists(third->cache()->StampsFolder() / file.name)) << file.name;

  // A stamp that does not match the file's state is not trusted: the file is hashed again.
  const ManifestFile& touched = manifest_.files[2];
  // Writes the same bytes again. The contents still match the manifest, but the file's change time
  // does not match the stamp.
  WriteFile(third->cache()->FilesFolder() / touched.name, ReadFile(served() / touched.name));
  auto fourth = Start();
  EXPECT_TRUE(fourth->cache()->Has(touched));
  // Only the touched file is asked about, and it is hashed once; Has still says yes because the
  // digest is right.
  EXPECT_EQ(fourth->cache()->HashedCount(), 1);
}

// Downloads `items` with the downloader itself; returns the errors and every progress report.
struct DirectRun {
  std::vector<std::pair<std::string, std::string>> errors;
  std::vector<DownloadProgress> reports;
  DownloadStatus status = DownloadStatus::Idle;
  // When the last report and the finish reached the main thread.
  std::chrono::steady_clock::time_point lastReportAt;
  std::chrono::steady_clock::time_point finishedAt;
};

// Drives a Downloader directly, without a world or a package, so that a test can set each option
// and see exact errors and progress reports.
class HostTransfer : public HostDownload {
 protected:
  // Cache and downloader live only for this call. The status is read after the downloader is done,
  // and everything a test needs is copied into the result.
  DirectRun Run(std::vector<DownloadItem> items, DownloaderOptions options) {
    options.post = pump_.Poster();
    PackageCache cache(cacheRoot(), kPackage);
    Downloader downloader(cache, std::move(items), options);
    DirectRun run;
    downloader.OnError([&](const std::string& name, const std::string& error) {
      run.errors.push_back({name, error});
    });
    downloader.OnProgress([&](const DownloadProgress& progress) {
      run.reports.push_back(progress);
      run.lastReportAt = std::chrono::steady_clock::now();
    });
    downloader.OnFinish([&](bool) { run.finishedAt = std::chrono::steady_clock::now(); });
    downloader.Begin();
    EXPECT_TRUE(pump_.PumpUntil([&] { return downloader.IsDone(); }));
    run.status = downloader.Status();
    return run;
  }
  // Takes the URL from ItemsFor, so that direct runs ask for the same addresses as a package's own
  // downloader.
  DownloadItem Item(const ManifestFile& file) const { return Downloader::ItemsFor({file}, packageUrl_)[0]; }
};

TEST_F(HostTransfer, ASlowButLiveTransferRunsPastTheStallTimeOutAndReportsItsBytes) {
  // Level 24 with its 2400 characters of padding; the next line makes sure that it is large enough
  // to be cut up.
  const ManifestFile& big = *std::max_element(manifest_.files.begin(), manifest_.files.end(),
                                              [](const auto& a, const auto& b) { return a.size < b.size; });
  ASSERT_GT(big.size, 2000u);
  // Ten steps 60 ms apart: about 0.6 s in all, twice the stall time-out.
  server_->TricklePath(big.name, big.size / 10 + 1, std::chrono::milliseconds(60));
  // A piece is a tenth of the file plus one byte, so ten are always enough: 2430 bytes would go as
  // nine pieces of 244 and one of 234. The pause of 60 ms is well below the 300 ms stall limit,
  // which starts afresh with each piece.
  DownloaderOptions options;
  options.stallTimeoutMs = 300;
  options.retries = 0;
  // No minimum time between reports, so that the partial ones are not held back.
  options.progressIntervalMs = 0;
  const DirectRun run = Run({Item(big)}, options);
  EXPECT_EQ(run.status, DownloadStatus::Succeeded);
  EXPECT_TRUE(run.errors.empty()) << run.errors[0].second;
  // Bytes are reported while the file is still on its way, never going back.
  int partial = 0;
  uint64_t last = 0;
  for (const DownloadProgress& p : run.reports) {
    EXPECT_GE(p.receivedBytes, last);
    last = p.receivedBytes;
    // Counts reports made in the middle of the file: some bytes, but not all, and the file not yet
    // done.
    if (p.doneCount == 0 && p.receivedBytes > 0 && p.receivedBytes < big.size) ++partial;
  }
  // Asks for three of about ten possible, which leaves room for pieces that arrive together.
  EXPECT_GE(partial, 3);
  ASSERT_FALSE(run.reports.empty());
  EXPECT_EQ(run.reports.back().receivedBytes, big.size);
  EXPECT_EQ(run.reports.back().doneBytes, big.size);
}

TEST_F(HostTransfer, TheFinishComesAsSoonAsTheLastFileIsDone) {
  std::vector<DownloadItem> items;
  for (const ManifestFile& file : manifest_.files) items.push_back(Item(file));
  DownloaderOptions options;
  options.retries = 0;
  // Run notes when the last report and the finish arrive, and the gap between the two is what this
  // test measures.
  const DirectRun run = Run(items, options);
  EXPECT_EQ(run.status, DownloadStatus::Succeeded);
  ASSERT_FALSE(run.reports.empty());
  EXPECT_EQ(run.reports.back().doneCount, static_cast<int>(items.size()));
  // Not after an idle wait of the transfer thread (a second) with nothing left to do.
  EXPECT_LT(run.finishedAt - run.lastReportAt, std::chrono::milliseconds(300));
}

// The counterpart of the slow transfer: here bytes arrive and then stop. The stall limit must end
// it, and the message gives both the limit and the 100 bytes received.
TEST_F(HostTransfer, ATransferThatStopsMovingFailsAtTheStallTimeOut) {
  const ManifestFile& file = manifest_.files.back();
  server_->StallPathAfter(file.name, 100);
  DownloaderOptions options;
  options.stallTimeoutMs = 300;
  options.retries = 0;
  const DirectRun run = Run({Item(file)}, options);
  // Run has already returned, so letting go of the held request cannot change the result.
  server_->ReleaseHeld();
  EXPECT_EQ(run.status, DownloadStatus::Failed);
  ASSERT_EQ(run.errors.size(), 1u);
  EXPECT_EQ(run.errors[0].second, "no data for 300 ms after 100 bytes");
  EXPECT_TRUE(fs::is_empty(PackageCache(cacheRoot(), kPackage).TempFolder()));
}

TEST_F(HostTransfer, AConnectionThatIsNeverAcceptedFailsAtTheConnectTimeOut) {
  // A listening socket that never accepts, its queue already full: a further connection attempt hangs.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so bind takes any free one; getsockname then reads back which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::vector<int> fillers;
  // These connections take up the listener's queue. They are non-blocking, so that connect returns
  // at once even when it cannot complete.
  for (int i = 0; i < 3; ++i) {
    fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    ::connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), length);
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/a.bundle";
  DownloaderOptions options;
  options.connectTimeoutMs = 300;
  // Much longer than the five seconds allowed at the end, so passing proves that the connect limit
  // of 300 ms ended the attempt and not the stall limit.
  options.stallTimeoutMs = 20'000;
  options.retries = 0;
  const auto start = std::chrono::steady_clock::now();
  const DirectRun run = Run({{"a.bundle", 3, Sha256::Of("abc"), url}}, options);
  const auto took = std::chrono::steady_clock::now() - start;
  // Closed only after the run, because the queue has to stay full while the downloader tries to
  // connect.
  for (int fd : fillers) ::close(fd);
  ::close(listener);
  EXPECT_EQ(run.status, DownloadStatus::Failed);
  ASSERT_EQ(run.errors.size(), 1u);
  EXPECT_EQ(run.errors[0].second.find("no data for"), std::string::npos) << run.errors[0].second;
  // Checks only the first digit of the time, as the attempt ends at or slightly after 300 ms, at
  // 304 ms for instance.
  EXPECT_NE(run.errors[0].second.find("after 3"), std::string::npos) << run.errors[0].second;
  EXPECT_LT(took, std::chrono::seconds(5));
}

// Two failures and two retries make three requests. With a delay of 150 ms the waits are 150 and
// then 300 ms. Only lower bounds are checked, since a busy machine may add to either.
TEST_F(HostTransfer, ARetryWaitsForABackOffThatDoubles) {
  const ManifestFile& file = manifest_.files[1];
  server_->FailFile(file.name, 2);
  DownloaderOptions options;
  options.retries = 2;
  options.retryDelayMs = 150;
  const DirectRun run = Run({Item(file)}, options);
  EXPECT_EQ(run.status, DownloadStatus::Succeeded);
  const auto times = server_->RequestTimes(file.name);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_GE(times[1] - times[0], std::chrono::milliseconds(150));
  EXPECT_GE(times[2] - times[1], std::chrono::milliseconds(300));
}

// Zero and negative limits are replaced by the defaults with a warning, for the downloader as well
// as for the version request. Taken literally, a limit of 0 ms would leave no time for an answer.
TEST_F(HostTransfer, ATimeOutThatIsNotPositiveFallsBackToTheDefault) {
  DownloaderOptions options;
  options.stallTimeoutMs = 0;
  options.connectTimeoutMs = -1;
  LogCapture log;
  const DirectRun run = Run({Item(manifest_.files[0])}, options);
  EXPECT_EQ(run.status, DownloadStatus::Succeeded);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "stall time-out of 0 ms is not positive; using 30000 ms"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "connect time-out of -1 ms is not positive; using 15000 ms"));

  auto package = Start();
  // A second capture, so that the downloader's warnings above cannot satisfy the check on the
  // request.
  LogCapture requestLog;
  auto version = package->RequestPackageVersion(0);
  ASSERT_TRUE(Await(*version));
  EXPECT_TRUE(version->succeeded()) << version->error();
  EXPECT_TRUE(requestLog.Contains(LogLevel::Warning, "time-out of 0 ms is not positive"))
      << requestLog.Joined();
}

TEST_F(HostTransfer, AFileNameOfTheLongestAcceptedLengthDownloads) {
  // 251 letters and ".bin" make 255 bytes, the usual limit for one file name on Linux. A suffix
  // added to such a name on disk would no longer fit, so this also covers the temporary file.
  const std::string name = std::string(251, 'n') + ".bin";
  ASSERT_EQ(name.size(), 255u);
  ASSERT_TRUE(Manifest::IsSafeName(name));
  const std::string bytes = "the longest name";
  WriteFile(served() / name, bytes);
  ManifestFile file{name, bytes.size(), Sha256::Of(bytes), Decryption::None, {}};
  const DirectRun run = Run({Item(file)}, {});
  EXPECT_EQ(run.status, DownloadStatus::Succeeded);
  EXPECT_TRUE(run.errors.empty()) << run.errors[0].second;
  PackageCache cache(cacheRoot(), kPackage);
  EXPECT_EQ(ReadFile(cache.FilesFolder() / name), bytes);
  EXPECT_TRUE(cache.Has(file));
}

// Some hosts here only begin like a loopback address but are ordinary names, so comparing the
// start of the text is not enough. Plain http goes to real loopback hosts, and other schemes are
// refused even there.
TEST_F(HostTransfer, PlainHttpGoesOnlyToLoopbackLikeTheHttpClient) {
  const std::string port = std::to_string(server_->Port());
  const ManifestFile& file = manifest_.files[0];
  const std::string path = "/orvoland/PC/" + std::string(kAppVersion) + "/" + kPackage + "/" + file.name;
  struct Case {
    std::string url;
    bool sent;
  };
  const Case cases[] = {
      {"http://localhost:" + port + path, true},
      {"http://127.attacker.example:" + port + path, false},
      {"http://127.0.0.1.example.com:" + port + path, false},
      {"http://content.example.com:" + port + path, false},
      {"ftp://127.0.0.1:" + port + path, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    server_->ResetCounters();
    // Without this the bundle cached by the first case would still be there in the later ones.
    fs::remove_all(cacheRoot());
    DownloadItem item{file.name, file.size, file.sha256, c.url};
    DownloaderOptions options;
    options.retries = 0;
    const DirectRun run = Run({item}, options);
    EXPECT_EQ(run.status, c.sent ? DownloadStatus::Succeeded : DownloadStatus::Failed);
    EXPECT_EQ(server_->TotalRequests(), c.sent ? 1 : 0);
    if (!c.sent) {
      ASSERT_EQ(run.errors.size(), 1u);
      // The message tells a refusal from a host name that merely could not be resolved, which
      // would also fail without a request.
      EXPECT_NE(run.errors[0].second.find("refused URL"), std::string::npos) << run.errors[0].second;
    }
  }

  // The version and manifest requests follow the same rule.
  for (const std::string host : {"127.attacker.example", "127.0.0.1.example.com"}) {
    SCOPED_TRACE(host);
    server_->ResetCounters();
    // The same host rule is tried on the request objects themselves, with no package around them.
    RemoteVersionRequest request("http://" + host + ":" + port + "/orvoland/PC/1.0.0/" + kPackage, kPackage,
                                 5000, std::nullopt, pump_.Poster());
    ASSERT_TRUE(pump_.PumpUntil([&] { return request.IsDone(); }));
    EXPECT_EQ(request.Status(), RequestStatus::Failed);
    EXPECT_NE(request.Error().find("refused URL"), std::string::npos) << request.Error();
    RemoteManifestRequest manifest("http://" + host + ":" + port + "/orvoland/PC/1.0.0/" + kPackage, kPackage,
                                   "2.0.0", 5000, std::nullopt, pump_.Poster());
    ASSERT_TRUE(pump_.PumpUntil([&] { return manifest.IsDone(); }));
    EXPECT_NE(manifest.Error().find("refused URL"), std::string::npos) << manifest.Error();
    EXPECT_EQ(server_->TotalRequests(), 0);
  }
}

TEST_F(HostTransfer, AManifestPastTheByteBoundFailsWithTheLimitNamed) {
  std::string text = manifest_.ToJson();
  // Pads with spaces to one byte past the limit, 8388609 in all. Trailing spaces leave the JSON
  // valid, so the length is the only reason to refuse it.
  text.append(Manifest::kMaxBytes + 1 - text.size(), ' ');
  WriteFile(served() / Manifest::ManifestFileName(kPackage, "2.0.0"), text);
  RemoteManifestRequest request(packageUrl_, kPackage, "2.0.0", 5000, std::nullopt, pump_.Poster());
  ASSERT_TRUE(pump_.PumpUntil([&] { return request.IsDone(); }));
  EXPECT_EQ(request.Status(), RequestStatus::Failed);
  EXPECT_EQ(request.Error(), "answer longer than the limit of 8388608 bytes");
}

}  // namespace
}  // namespace engine::assets
