#include "engine/assets/Downloader.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <system_error>

#include "engine/assets/Curl.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/Sha256.h"
#include "engine/core/Log.h"

namespace engine::assets {

namespace fs = std::filesystem;

struct Downloader::Shared {
  // Fixed before the worker starts.
  fs::path filesFolder;
  fs::path tempFolder;
  std::vector<DownloadItem> items;
  DownloaderOptions options;
  CURLM* multi = nullptr;
  std::atomic<bool> cancel{false};

  // Main thread only.
  bool alive = true;
  DownloadStatus status = DownloadStatus::Idle;
  DownloadProgress progress;
  std::vector<std::string> failed;
  std::function<void(const std::string&, uint64_t)> onStartFile;
  std::function<void(const DownloadProgress&)> onProgress;
  std::function<void(const std::string&, const std::string&)> onError;
  std::function<void(bool)> onFinish;
};

namespace {

struct Transfer {
  size_t index = 0;
  CURL* easy = nullptr;
  FILE* file = nullptr;
  Sha256 hash;
  uint64_t expected = 0;
  uint64_t received = 0;
  bool tooLarge = false;
  bool writeFailed = false;
  fs::path temp;
  char errorText[CURL_ERROR_SIZE] = {};
};

size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer->received + bytes > transfer->expected) {
    transfer->tooLarge = true;
    return 0;
  }
  if (std::fwrite(data, 1, bytes, transfer->file) != bytes) {
    transfer->writeFailed = true;
    return 0;
  }
  transfer->hash.Update(data, bytes);
  transfer->received += bytes;
  return bytes;
}

// The worker's side: the queue, the transfers in flight and the counts it reports.
class Worker {
 public:
  explicit Worker(std::shared_ptr<Downloader::Shared> shared)
      : shared_(std::move(shared)), attempts_(shared_->items.size(), 0) {
    progress_.totalCount = static_cast<int>(shared_->items.size());
    for (const DownloadItem& item : shared_->items) progress_.totalBytes += item.size;
  }

  void Run() {
    std::error_code error;
    fs::create_directories(shared_->filesFolder, error);
    fs::create_directories(shared_->tempFolder, error);
    for (size_t i = 0; i < shared_->items.size(); ++i) {
      if (Manifest::IsSafeName(shared_->items[i].name)) {
        queue_.push_back(i);
      } else {
        GiveUp(i, "refused file name \"" + shared_->items[i].name + "\"");
      }
    }
    const size_t maxParallel = static_cast<size_t>(std::max(1, shared_->options.maxParallel));
    while (!shared_->cancel) {
      while (active_.size() < maxParallel && !queue_.empty() && !shared_->cancel) {
        const size_t index = queue_.front();
        queue_.pop_front();
        Start(index);
      }
      if (active_.empty() && queue_.empty()) break;
      int running = 0;
      curl_multi_perform(shared_->multi, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(shared_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = active_.find(message->easy_handle);
        if (it == active_.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active_.erase(it);
        Complete(*transfer, message->data.result);
      }
      if (active_.size() < maxParallel && !queue_.empty()) continue;  // a slot came free: fill it first
      if (!active_.empty()) curl_multi_poll(shared_->multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, transfer] : active_) Discard(*transfer);
    active_.clear();
    Post([cancelled = shared_->cancel.load(), failed = anyFailed_](Downloader::Shared& s) {
      if (!cancelled && s.status == DownloadStatus::Running)
        s.status = failed ? DownloadStatus::Failed : DownloadStatus::Succeeded;
      if (s.onFinish) s.onFinish(s.status == DownloadStatus::Succeeded);
    });
  }

 private:
  template <typename Fn>
  void Post(Fn fn) {
    Deliver(shared_->options.post, [shared = shared_, fn = std::move(fn)]() {
      if (shared->alive) fn(*shared);
    });
  }

  void Start(size_t index) {
    const DownloadItem& item = shared_->items[index];
    if (attempts_[index] == 0) {
      Post([name = item.name, size = item.size](Downloader::Shared& s) {
        if (s.onStartFile) s.onStartFile(name, size);
      });
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->index = index;
    transfer->expected = item.size;
    transfer->temp = shared_->tempFolder / (item.name + ".part");
    transfer->file = std::fopen(transfer->temp.c_str(), "wb");
    if (transfer->file == nullptr) {
      Failed(index, "cannot create " + transfer->temp.string());
      return;
    }
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, item.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(shared_->options.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_multi_add_handle(shared_->multi, easy);
    active_.emplace(easy, std::move(transfer));
  }

  void Complete(Transfer& transfer, CURLcode result) {
    const DownloadItem& item = shared_->items[transfer.index];
    long httpStatus = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &httpStatus);
    curl_multi_remove_handle(shared_->multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
    const bool closed = std::fclose(transfer.file) == 0;
    transfer.file = nullptr;

    std::string fault;
    if (transfer.tooLarge) {
      fault = "more bytes than the manifest's size " + std::to_string(item.size);
    } else if (transfer.writeFailed || !closed) {
      fault = "cannot write " + transfer.temp.string();
    } else if (result != CURLE_OK) {
      fault = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);
    } else if (httpStatus != 200) {
      fault = "HTTP status " + std::to_string(httpStatus);
    } else if (transfer.received != item.size) {
      fault = "size " + std::to_string(transfer.received) + " instead of " + std::to_string(item.size);
    } else if (transfer.hash.HexDigest() != item.sha256) {
      fault = "SHA-256 does not match the manifest";
    }
    std::error_code error;
    if (fault.empty()) {
      fs::rename(transfer.temp, shared_->filesFolder / item.name, error);
      if (error) fault = "cannot move into the cache: " + error.message();
    }
    if (!fault.empty()) {
      fs::remove(transfer.temp, error);
      Failed(transfer.index, fault);
      return;
    }
    progress_.doneCount += 1;
    progress_.doneBytes += item.size;
    Post([progress = progress_](Downloader::Shared& s) {
      s.progress = progress;
      if (s.onProgress) s.onProgress(progress);
    });
  }

  void Failed(size_t index, const std::string& fault) {
    attempts_[index] += 1;
    const int allowed = 1 + std::max(0, shared_->options.retries);
    Log::Warning("download of " + shared_->items[index].name + " failed (attempt " +
                 std::to_string(attempts_[index]) + " of " + std::to_string(allowed) + "): " + fault);
    if (attempts_[index] < allowed) {
      queue_.push_back(index);
    } else {
      GiveUp(index, fault);
    }
  }

  void GiveUp(size_t index, const std::string& fault) {
    anyFailed_ = true;
    const std::string& name = shared_->items[index].name;
    Log::Error("download of " + name + " failed: " + fault);
    Post([name, fault](Downloader::Shared& s) {
      s.failed.push_back(name);
      if (s.onError) s.onError(name, fault);
    });
  }

  void Discard(Transfer& transfer) {
    curl_multi_remove_handle(shared_->multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    std::fclose(transfer.file);
    std::error_code error;
    fs::remove(transfer.temp, error);
  }

  std::shared_ptr<Downloader::Shared> shared_;
  std::vector<int> attempts_;
  std::deque<size_t> queue_;
  std::map<CURL*, std::unique_ptr<Transfer>> active_;
  DownloadProgress progress_;
  bool anyFailed_ = false;
};

}  // namespace

Downloader::Downloader(fs::path filesFolder, fs::path tempFolder, std::vector<DownloadItem> items,
                       DownloaderOptions options)
    : shared_(std::make_shared<Shared>()) {
  Curl::EnsureReady();
  shared_->filesFolder = std::move(filesFolder);
  shared_->tempFolder = std::move(tempFolder);
  shared_->items = std::move(items);
  shared_->options = std::move(options);
  shared_->multi = curl_multi_init();
  shared_->progress.totalCount = static_cast<int>(shared_->items.size());
  for (const DownloadItem& item : shared_->items) shared_->progress.totalBytes += item.size;
}

Downloader::Downloader(const PackageCache& cache, std::vector<DownloadItem> items, DownloaderOptions options)
    : Downloader(cache.FilesFolder(), cache.TempFolder(), std::move(items), std::move(options)) {}

Downloader::~Downloader() {
  shared_->alive = false;
  shared_->cancel = true;
  curl_multi_wakeup(shared_->multi);
  if (thread_.joinable()) thread_.join();
  curl_multi_cleanup(shared_->multi);
}

std::vector<DownloadItem> Downloader::ItemsFor(const std::vector<ManifestFile>& files,
                                               const std::string& packageUrl) {
  std::vector<DownloadItem> items;
  items.reserve(files.size());
  for (const ManifestFile& file : files)
    items.push_back({file.name, file.size, file.sha256, packageUrl + "/" + Curl::Escape(file.name)});
  return items;
}

void Downloader::OnStartFile(std::function<void(const std::string&, uint64_t)> fn) {
  shared_->onStartFile = std::move(fn);
}
void Downloader::OnProgress(std::function<void(const DownloadProgress&)> fn) {
  shared_->onProgress = std::move(fn);
}
void Downloader::OnError(std::function<void(const std::string&, const std::string&)> fn) {
  shared_->onError = std::move(fn);
}
void Downloader::OnFinish(std::function<void(bool)> fn) { shared_->onFinish = std::move(fn); }

void Downloader::Begin() {
  if (shared_->status != DownloadStatus::Idle) return;
  shared_->status = DownloadStatus::Running;
  thread_ = std::thread([shared = shared_]() { Worker(shared).Run(); });
}

void Downloader::Cancel() {
  if (shared_->status != DownloadStatus::Running) return;
  shared_->status = DownloadStatus::Cancelled;
  shared_->cancel = true;
  curl_multi_wakeup(shared_->multi);
  if (thread_.joinable()) thread_.join();
}

DownloadStatus Downloader::Status() const { return shared_->status; }
bool Downloader::IsDone() const {
  return shared_->status == DownloadStatus::Succeeded || shared_->status == DownloadStatus::Failed ||
         shared_->status == DownloadStatus::Cancelled;
}
int Downloader::TotalCount() const { return shared_->progress.totalCount; }
uint64_t Downloader::TotalBytes() const { return shared_->progress.totalBytes; }
DownloadProgress Downloader::Progress() const { return shared_->progress; }
const std::vector<std::string>& Downloader::FailedFiles() const { return shared_->failed; }

}  // namespace engine::assets
