#pragma once
// Downloads a list of files into a package cache with libcurl's multi interface on one worker thread.
// At most maxParallel files are in flight; each goes to a temporary file of its own name, is checked
// against its size and SHA-256, then renamed into the cache folder (and stamped as verified). A failed
// check counts as a failed attempt; a file is tried 1 + retries times, after a back-off that doubles from
// retryDelayMs, before it is reported through the error callback. The other files go on.
// An attempt fails when the connection is not made within connectTimeoutMs or when no byte arrives for
// stallTimeoutMs; a slow transfer that keeps moving runs as long as it needs. URLs follow the transfer
// rules of engine::net (plain HTTP only to loopback or to plainHttpHosts).
// Callbacks run on the main thread (see Delivery.h), in the order the worker produced them; the polled
// state changes with them. Destroying the downloader cancels it and drops callbacks not yet run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Delivery.h"
#include "engine/assets/Manifest.h"

namespace engine::assets {

class PackageCache;

struct DownloadItem {
  std::string name;  // file name in the cache; must be a plain name
  uint64_t size = 0;
  std::string sha256;
  std::string url;
};

struct DownloaderOptions {
  int maxParallel = 10;
  int retries = 3;                // extra attempts after the first failed one
  int connectTimeoutMs = 15'000;  // to open the connection; 0 or less: this default
  int stallTimeoutMs = 30'000;    // no byte for this long fails the attempt; 0 or less: this default
  int retryDelayMs = 500;         // before the first retry of a file, doubling up to 8 times as long
  int progressIntervalMs = 100;   // progress while bytes arrive is reported at most this often
  std::set<std::string> plainHttpHosts;
  PostToMain post;
};

enum class DownloadStatus { Idle, Running, Succeeded, Failed, Cancelled };

struct DownloadProgress {
  int totalCount = 0;
  int doneCount = 0;
  uint64_t totalBytes = 0;
  uint64_t doneBytes = 0;      // of the finished files
  uint64_t receivedBytes = 0;  // doneBytes plus what the files in flight have received so far
};

class Downloader {
 public:
  Downloader(std::filesystem::path filesFolder, std::filesystem::path tempFolder,
             std::vector<DownloadItem> items, DownloaderOptions options = {});
  // Into the cache's folders, stamping each file it verified.
  Downloader(const PackageCache& cache, std::vector<DownloadItem> items, DownloaderOptions options = {});
  ~Downloader();
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;

  // The manifest's files at packageUrl + "/" + name.
  static std::vector<DownloadItem> ItemsFor(const std::vector<ManifestFile>& files,
                                            const std::string& packageUrl);

  void OnStartFile(std::function<void(const std::string& name, uint64_t size)> fn);
  void OnProgress(std::function<void(const DownloadProgress&)> fn);
  void OnError(std::function<void(const std::string& name, const std::string& error)> fn);
  void OnFinish(std::function<void(bool succeeded)> fn);

  // Starts the worker; a second call does nothing. With no files the finish callback still comes.
  void Begin();
  // Stops every transfer, removes their temporary files and ends with status Cancelled.
  void Cancel();

  DownloadStatus Status() const;
  bool IsDone() const;
  int TotalCount() const;
  uint64_t TotalBytes() const;
  DownloadProgress Progress() const;
  // Names that failed all their attempts, in the order they were reported.
  const std::vector<std::string>& FailedFiles() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace engine::assets
