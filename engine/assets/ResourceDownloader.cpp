/*
 * Wraps a Downloader in an operation that the asset system updates. Begin starts the transfers and
 * enqueues the operation; the downloader's callbacks only record state and relay events. Update
 * turns the recorded end into the finish callback and the operation's completion.
 */
#include "engine/assets/ResourceDownloader.h"

#include "engine/assets/AssetSystem.h"
#include "engine/assets/ResourcePackage.h"
#include "engine/core/Log.h"

namespace engine::assets {

ResourceDownloader::ResourceDownloader(std::shared_ptr<ResourcePackage> package, std::vector<DownloadItem> items,
                                       DownloaderOptions options)
    : package_(std::move(package)), items_(std::move(items)), options_(std::move(options)) {
  totalCount_ = static_cast<int>(items_.size());
  for (const DownloadItem& item : items_) totalBytes_ += item.size;
  progress_.totalCount = totalCount_;
  progress_.totalBytes = totalBytes_;
}

ResourceDownloader::~ResourceDownloader() = default;

void ResourceDownloader::Begin() {
  if (begun_ || isDone()) return;
  begun_ = true;
  if (items_.empty()) {
    finished_ = true;
    succeeded_ = true;
  } else {
    PackageCache* cache = package_->cache();
    if (!cache) {
      Log::Error("package " + package_->name() + ": nothing to download into outside host mode");
      finished_ = true;
    } else {
      downloader_ = std::make_unique<Downloader>(*cache, items_, options_);
      // The downloader's callbacks run on the main thread; they are relayed as they come.
      downloader_->OnStartFile([this](const std::string& name, uint64_t size) {
        if (onStart_) onStart_(name, size);
      });
      downloader_->OnProgress([this](const DownloadProgress& progress) {
        progress_ = progress;
        // 250 of 1000 bytes gives 0.25; a total of 0 would divide by zero, so it reports 0.
        SetProgress(totalBytes_
                        ? static_cast<float>(static_cast<double>(progress.receivedBytes) / totalBytes_)
                        : 0.f);
        if (onProgress_) onProgress_(progress);
      });
      downloader_->OnError([this](const std::string& name, const std::string& error) {
        failed_.push_back(name);
        if (onError_) onError_(name, error);
      });
      // Only notes the outcome; onFinish_ is called from Update, just before the operation
      // completes.
      downloader_->OnFinish([this](bool succeeded) {
        finished_ = true;
        succeeded_ = succeeded;
      });
      downloader_->Begin();
    }
  }
  // Reached with an empty list or a missing cache too, so these cases also complete through
  // Update.
  package_->system().Enqueue(std::static_pointer_cast<AssetOperation>(shared_from_this()));
}

// A running downloader is told to stop, and finished_ is left to its finish callback. Without one
// the operation ends here; if it was never begun it is enqueued now, and begun_ makes a later
// Begin do nothing.
void ResourceDownloader::Cancel() {
  if (isDone() || cancelled_) return;
  cancelled_ = true;
  if (downloader_) {
    downloader_->Cancel();
  } else {
    finished_ = true;
    if (!begun_) {
      begun_ = true;
      package_->system().Enqueue(std::static_pointer_cast<AssetOperation>(shared_from_this()));
    }
  }
}

void ResourceDownloader::Update() {
  if (!finished_) return;
  // A cancel that arrives after the last file but before this update still counts as a failure.
  const bool ok = succeeded_ && !cancelled_;
  if (onFinish_) onFinish_(ok);
  if (cancelled_) {
    Complete("cancelled");
  } else if (!ok) {
    Complete(std::to_string(failed_.size()) + " of " + std::to_string(totalCount_) + " files of package " +
             package_->name() + " failed to download");
  } else {
    Complete();
  }
}

}  // namespace engine::assets
