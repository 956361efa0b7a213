// Download throughput: 200 files of 64 KiB from the loopback content server, 10 in parallel, through
// the engine's Downloader and through `curl --parallel --parallel-max 10` on the same files.
// Also into a package cache, as the app does (a stamp beside every file). Prints the throughputs (median
// of several rounds) and the ratio downloader / curl.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/assets/ContentServer.h"
#include "engine/assets/Downloader.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/Sha256.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace engine::assets;
using orvo::bench::Median;

constexpr int kFiles = 200;
constexpr size_t kFileBytes = 64 * 1024;
constexpr int kParallel = 10;
constexpr int kRounds = 7;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// `stamped`: into a package cache, as the app downloads, with a verified-hash stamp beside every file.
double RunDownloader(const std::vector<DownloadItem>& items, const fs::path& cache, bool stamped = false) {
  // Starts from an empty cache, so that files left by the round before cannot shorten this one.
  fs::remove_all(cache);
  std::mutex mutex;
  std::condition_variable posted;
  long count = 0;
  DownloaderOptions options;
  options.maxParallel = kParallel;
  options.retries = 0;
  // The function is queued before the count goes up. The other way round, the waiting loop could
  // wake, drain an empty queue and go back to sleep with the last function still undelivered.
  options.post = [&](std::function<void()> fn) {
    engine::MainThread::Post(std::move(fn));
    std::lock_guard lock(mutex);
    ++count;
    posted.notify_one();
  };
  // Plain flags without a lock: this relies on OnFinish being called on the thread that runs the
  // loop below.
  bool finished = false;
  bool succeeded = false;
  const PackageCache packageCache(cache, "BenchPackage");
  // Declared after the mutex, the condition variable and the package cache, so it is destroyed
  // before them and its post callback never outlives what it captures by reference.
  Downloader downloader = stamped ? Downloader(packageCache, items, options)
                                  : Downloader(cache / "files", cache / "temp", items, options);
  downloader.OnFinish([&](bool ok) {
    finished = true;
    succeeded = ok;
  });
  // Clearing the cache and building the downloader stay outside the measured time.
  const auto start = Clock::now();
  downloader.Begin();
  long seen = 0;
  while (!finished) {
    {
      std::unique_lock lock(mutex);
      // Comparing counts also catches posts made before the wait began. If three arrive at once,
      // count is 3 against seen 0, and one pass of the loop drains them together.
      posted.wait(lock, [&] { return count != seen; });
      seen = count;
    }
    // Runs after the lock is released, because a drained function may itself post, and that takes
    // the same mutex.
    engine::MainThread::Drain();
  }
  const double seconds = Seconds(Clock::now() - start);
  if (!succeeded) std::fprintf(stderr, "downloader round failed\n");
  return seconds;
}

double RunCurl(const std::vector<DownloadItem>& items, const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The config lies beside the download folder, for example curl.curlrc next to curl, so the
  // output folder holds nothing but downloads.
  const fs::path config = folder.string() + ".curlrc";
  {
    // The inner scope closes the stream, so the whole config is on disk before curl reads it.
    std::ofstream out(config);
    for (const DownloadItem& item : items)
      out << "url = \"" << item.url << "\"\noutput = \"" << (folder / item.name).string() << "\"\n";
  }
  const std::string command =
      "curl --silent --show-error --no-progress-meter --fail --parallel --parallel-max " +
      std::to_string(kParallel) + " --config " + config.string();
  // The measured time includes starting the shell and the curl process, which the downloader
  // rounds do not have.
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  const double seconds = Seconds(Clock::now() - start);
  if (status != 0) std::fprintf(stderr, "curl round failed (%d)\n", status);
  return seconds;
}

}  // namespace

int main() {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  const orvo::bench::ScratchFolder scratch("orvo-download-bench-");
  if (!scratch.ok()) return 1;
  const fs::path& root = scratch.path();
  const fs::path served = root / "served" / "BenchPackage";
  fs::create_directories(served);

  // A fixed seed gives the same file contents on every run, and random bytes leave nothing to gain
  // from compression.
  std::mt19937 random(7);
  std::vector<DownloadItem> items;
  for (int i = 0; i < kFiles; ++i) {
    std::string bytes(kFileBytes, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    const std::string name = "file_" + std::to_string(i) + ".bundle";
    std::ofstream(served / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The address stays empty until the server has started and can give the package URL; the loop
    // after Start fills it in.
    items.push_back({name, bytes.size(), Sha256::Of(bytes), ""});
  }

  ContentServerOptions options;
  options.root = root / "served";
  ContentServer server(options);
  if (!server.Start()) return 1;
  const std::string packageUrl = server.PackageUrl("PC", "1.0.0", "BenchPackage");
  for (DownloadItem& item : items) item.url = packageUrl + "/" + item.name;

  std::vector<double> ours;
  std::vector<double> stamped;
  std::vector<double> theirs;
  RunDownloader(items, root / "warm");  // first connections and page cache
  // The three variants take turns within each round, so a slow spell of the machine falls on all
  // of them and not on one.
  for (int round = 0; round < kRounds; ++round) {
    ours.push_back(RunDownloader(items, root / "cache"));
    stamped.push_back(RunDownloader(items, root / "stamped", true));
    theirs.push_back(RunCurl(items, root / "curl"));
  }
  server.Stop();

  // 200 files of 65,536 bytes make 12.5 MiB, so a median of 0.125 s would print as 100 MiB/s.
  const double megabytes = static_cast<double>(kFiles * kFileBytes) / (1024.0 * 1024.0);
  const double oursRate = megabytes / Median(ours);
  const double curlRate = megabytes / Median(theirs);
  std::printf("files: %d x %zu KiB, %d in parallel, median of %d rounds\n", kFiles, kFileBytes / 1024,
              kParallel, kRounds);
  std::printf("downloader: %.3f s  %.1f MiB/s\n", Median(ours), oursRate);
  std::printf("stamped:    %.3f s  %.1f MiB/s (into a package cache)\n", Median(stamped),
              megabytes / Median(stamped));
  std::printf("curl:       %.3f s  %.1f MiB/s\n", Median(theirs), curlRate);
  // Above 1 the downloader is faster than curl; both rates share the same size, so this equals
  // curl's median time divided by the downloader's.
  std::printf("throughput ratio (downloader / curl): %.2f\n", oursRate / curlRate);
  return 0;
}
