#pragma once
// Brings a host-mode package's cache up to its active manifest: the files neither cached nor shipped
// built in, through a Downloader (see Downloader.h for limits, retries and checks). An operation that
// completes when the downloader finishes; it fails when a file failed or the download was cancelled.
// Offline and editor-simulation packages get an empty downloader that succeeds at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetOperation.h"
#include "engine/assets/Downloader.h"

namespace engine::assets {

class ResourcePackage;

class ResourceDownloader : public AssetOperation {
 public:
  ResourceDownloader(std::shared_ptr<ResourcePackage> package, std::vector<DownloadItem> items,
                     DownloaderOptions options);
  ~ResourceDownloader() override;

  int totalDownloadCount() const { return totalCount_; }
  uint64_t totalDownloadBytes() const { return totalBytes_; }
  int currentDownloadCount() const { return progress_.doneCount; }
  // Bytes received so far, the files still in flight included.
  uint64_t currentDownloadBytes() const { return progress_.receivedBytes; }
  const std::vector<std::string>& failedFiles() const { return failed_; }
  const std::vector<DownloadItem>& items() const { return items_; }

  // Callbacks run on the main thread; set them before Begin.
  void OnStartFile(std::function<void(const std::string& name, uint64_t size)> fn) { onStart_ = std::move(fn); }
  void OnProgress(std::function<void(const DownloadProgress&)> fn) { onProgress_ = std::move(fn); }
  void OnError(std::function<void(const std::string& name, const std::string& error)> fn) {
    onError_ = std::move(fn);
  }
  void OnFinish(std::function<void(bool succeeded)> fn) { onFinish_ = std::move(fn); }

  // Starts downloading; a second call does nothing.
  void Begin();
  // Stops every transfer; the operation then completes as failed ("cancelled").
  void Cancel();
  bool isBegun() const { return begun_; }

  void Update() override;

 private:
  std::shared_ptr<ResourcePackage> package_;
  std::vector<DownloadItem> items_;
  DownloaderOptions options_;
  int totalCount_ = 0;
  uint64_t totalBytes_ = 0;
  DownloadProgress progress_;
  std::vector<std::string> failed_;
  std::function<void(const std::string&, uint64_t)> onStart_;
  std::function<void(const DownloadProgress&)> onProgress_;
  std::function<void(const std::string&, const std::string&)> onError_;
  std::function<void(bool)> onFinish_;
  std::unique_ptr<Downloader> downloader_;
  bool begun_ = false;
  bool cancelled_ = false;
  bool finished_ = false;
  bool succeeded_ = false;
};

}  // namespace engine::assets
