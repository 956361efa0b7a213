/*
 * Fetches a list of files over HTTP on one worker thread and checks each before it is renamed into
 * place. The main thread sets the callbacks and calls Begin, which runs a Worker over a state
 * block both sides own. An item goes from the queue to the active transfers, and from there to
 * success, to the list of waiting retries or to a final failure. The worker changes the
 * main-thread half of the shared state only through closures it posts. Stopping means setting the
 * cancel flag, waking the poll and joining, in that order.
 */
#include "engine/assets/Downloader.h"

#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <system_error>

#include "engine/assets/Curl.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/Sha256.h"
#include "engine/core/Log.h"
#include "engine/net/TransferRules.h"

namespace engine::assets {

namespace fs = std::filesystem;

// Owned jointly by the Downloader, the worker and the posted closures, so a closure that runs
// after the Downloader is gone still finds valid memory and sees alive as false.
struct Downloader::Shared {
  // Fixed before the worker starts.
  fs::path filesFolder;
  fs::path tempFolder;
  fs::path stampsFolder;  // empty: files are not stamped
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

using Clock = std::chrono::steady_clock;

// One attempt at one file; a retry gets a new one, with a fresh hash and temporary file. libcurl
// keeps raw pointers to it, so it sits behind a unique_ptr and its address holds while ownership
// moves.
struct Transfer {
  size_t index = 0;
  CURL* easy = nullptr;
  FILE* file = nullptr;
  Sha256 hash;
  uint64_t expected = 0;
  uint64_t received = 0;
  bool tooLarge = false;
  bool writeFailed = false;
  Clock::time_point lastActivity;
  fs::path temp;
  char errorText[CURL_ERROR_SIZE] = {};
};

// Returning fewer bytes than given makes libcurl end the transfer with a write error; the flags
// tell Complete which cause it was. The size test comes before the write: with expected 10 and
// received 8, a chunk of 3 makes 11 and none of it is written.
size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  transfer->lastActivity = Clock::now();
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

// Header lines are progress too: a server that answers keeps the attempt alive.
size_t OnHeader(char*, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->lastActivity = Clock::now();
  return size * count;
}

// A stall time-out of 0 would make every transfer count as stalled at once, so such values fall
// back to the default.
int Positive(int value, int fallback, const char* what) {
  if (value > 0) return value;
  Log::Warning(std::string("downloader: ") + what + " of " + std::to_string(value) +
               " ms is not positive; using " + std::to_string(fallback) + " ms");
  return fallback;
}

// The worker's side: the queue, the transfers in flight and the counts it reports.
class Worker {
 public:
  // The worker counts in its own DownloadProgress, since the shared one belongs to the main
  // thread. The totals are needed here too because each report replaces the shared copy whole.
  explicit Worker(std::shared_ptr<Downloader::Shared> shared)
      : shared_(std::move(shared)), attempts_(shared_->items.size(), 0) {
    progress_.totalCount = static_cast<int>(shared_->items.size());
    for (const DownloadItem& item : shared_->items) progress_.totalBytes += item.size;
    const DownloaderOptions defaults;
    const DownloaderOptions& options = shared_->options;
    connectTimeout_ = std::chrono::milliseconds(
        Positive(options.connectTimeoutMs, defaults.connectTimeoutMs, "connect time-out"));
    stallTimeout_ = std::chrono::milliseconds(
        Positive(options.stallTimeoutMs, defaults.stallTimeoutMs, "stall time-out"));
    retryDelay_ = std::chrono::milliseconds(std::max(0, options.retryDelayMs));
    progressInterval_ = std::chrono::milliseconds(std::max(0, options.progressIntervalMs));
  }

  // Each pass queues due retries, fills free slots, lets libcurl move data, settles finished and
  // stalled transfers, reports, then sleeps. The finish closure is posted last, so it follows
  // every other one.
  void Run() {
    std::error_code error;
    fs::create_directories(shared_->filesFolder, error);
    fs::create_directories(shared_->tempFolder, error);
    for (size_t i = 0; i < shared_->items.size(); ++i) {
      const DownloadItem& item = shared_->items[i];
      // A bad name or URL stays bad, so these items skip the retries. The name matters because
      // Complete joins it to the files folder as a path.
      if (!Manifest::IsSafeName(item.name)) {
        GiveUp(i, "refused file name \"" + item.name + "\"");
      } else if (std::string refusal = net::TransferRefusal(item.url, shared_->options.plainHttpHosts);
                 !refusal.empty()) {
        GiveUp(i, "refused URL: " + refusal);
      } else {
        queue_.push_back(i);
      }
    }
    const size_t maxParallel = static_cast<size_t>(std::max(1, shared_->options.maxParallel));
    while (!shared_->cancel) {
      ReleaseDueRetries();
      while (active_.size() < maxParallel && !queue_.empty() && !shared_->cancel) {
        const size_t index = queue_.front();
        queue_.pop_front();
        Start(index);
      }
      if (active_.empty() && queue_.empty() && waiting_.empty()) break;
      int running = 0;
      curl_multi_perform(shared_->multi, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(shared_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = active_.find(message->easy_handle);
        if (it == active_.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active_.erase(it);
        // The transfer has already left active_, so its bytes are not counted twice once Complete
        // adds the size to doneBytes. The result goes by value because removing the handle in
        // Complete invalidates message.
        Complete(*transfer, message->data.result, {});
      }
      EndStalledTransfers();
      ReportBytes(false);
      if (active_.size() < maxParallel && !queue_.empty()) continue;  // a slot came free: fill it first
      // The last file is done: finish now rather than after an idle wait with nothing to wake it.
      if (active_.empty() && queue_.empty() && waiting_.empty()) break;
      // Sleeps until socket activity, a wake-up (cancel), the next due retry, stall check or report.
      curl_multi_poll(shared_->multi, nullptr, 0, NextWaitMs(), nullptr);
    }
    // Transfers are left here only after a cancel; the other ways out of the loop need active_ to
    // be empty.
    for (auto& [easy, transfer] : active_) Discard(*transfer);
    active_.clear();
    // The status is tested again on the main thread: Cancel may have run after the worker read the
    // flag but before this closure, and Cancelled must then stand. After Cancel the finish
    // callback still comes, with false.
    Post([cancelled = shared_->cancel.load(), failed = anyFailed_](Downloader::Shared& s) {
      if (!cancelled && s.status == DownloadStatus::Running)
        s.status = failed ? DownloadStatus::Failed : DownloadStatus::Succeeded;
      if (s.onFinish) s.onFinish(s.status == DownloadStatus::Succeeded);
    });
  }

 private:
  // alive is read when the closure runs, not when it is posted, so closures still waiting at
  // destruction do nothing.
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
    // A name of its own, not derived from the file's: every name a manifest may hold (255 bytes
    // included) downloads, and two downloaders of one package never share a temporary file.
    std::string pattern = (shared_->tempFolder / "download-XXXXXX.part").string();
    // mkstemps fills in the six X's in place; 5 is the length of the ".part" suffix it must keep.
    const int fd = ::mkstemps(pattern.data(), 5);
    if (fd >= 0) {
      transfer->temp = pattern;
      transfer->file = ::fdopen(fd, "wb");
      if (transfer->file == nullptr) ::close(fd);
    }
    if (transfer->file == nullptr) {
      std::error_code error;
      if (!transfer->temp.empty()) fs::remove(transfer->temp, error);
      Failed(index, "cannot create a temporary file in " + shared_->tempFolder.string());
      return;
    }
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    // The stall clock starts here, so it also covers connecting and the wait for the first header.
    // With the defaults, the 15 s connect time-out acts before the 30 s stall.
    transfer->lastActivity = Clock::now();
    curl_easy_setopt(easy, CURLOPT_URL, item.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Turns statuses of 400 and up into a libcurl error, so an error page is not taken for file
    // content.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_multi_add_handle(shared_->multi, easy);
    active_.emplace(easy, std::move(transfer));
  }

  // Fails every transfer that has received nothing for the stall time-out.
  void EndStalledTransfers() {
    const auto now = Clock::now();
    // Collected first, because erasing from active_ inside the loop over it would invalidate the
    // loop's iterator.
    std::vector<CURL*> stalled;
    for (const auto& [easy, transfer] : active_)
      if (now - transfer->lastActivity >= stallTimeout_) stalled.push_back(easy);
    for (CURL* easy : stalled) {
      auto it = active_.find(easy);
      std::unique_ptr<Transfer> transfer = std::move(it->second);
      active_.erase(it);
      Complete(*transfer, CURLE_OPERATION_TIMEDOUT,
               "no data for " + std::to_string(stallTimeout_.count()) + " ms after " +
                   std::to_string(transfer->received) + " bytes");
    }
  }

  // Posts the bytes received so far, at most once per progress interval unless forced.
  uint64_t ReceivedBytes() const {
    // The sum can fall: when an attempt fails, its bytes go with it, so 400 done plus 300 in
    // flight drops from 700 to 400.
    uint64_t received = progress_.doneBytes;
    for (const auto& [easy, transfer] : active_) received += transfer->received;
    return received;
  }

  void ReportBytes(bool force) {
    const uint64_t received = ReceivedBytes();
    const auto now = Clock::now();
    if (!force && (received == progress_.receivedBytes || now - lastReport_ < progressInterval_)) return;
    progress_.receivedBytes = received;
    lastReport_ = now;
    Post([progress = progress_](Downloader::Shared& s) {
      s.progress = progress;
      if (s.onProgress) s.onProgress(progress);
    });
  }

  // Scans the whole list, which is not sorted by time: a file's third failure waits longer than
  // another file's first one that came later.
  void ReleaseDueRetries() {
    const auto now = Clock::now();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
      if (it->first <= now) {
        queue_.push_back(it->second);
        it = waiting_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Takes the nearest deadline, at most 1000 ms away; one already past gives 0. Rounding up
  // matters: 0.4 ms left becomes 1, where rounding down to 0 would spin the loop until the time
  // came.
  int NextWaitMs() const {
    auto wait = std::chrono::milliseconds(1000);
    const auto now = Clock::now();
    auto until = [&](Clock::time_point at) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(at - now);
      wait = std::min(wait, std::max(left, std::chrono::milliseconds(0)));
    };
    for (const auto& [at, index] : waiting_) until(at);
    for (const auto& [easy, transfer] : active_) until(transfer->lastActivity + stallTimeout_);
    // Without unreported bytes this deadline is left out; once past, it would give a wait of 0 on
    // every pass.
    if (ReceivedBytes() != progress_.receivedBytes) until(lastReport_ + progressInterval_);
    return static_cast<int>(wait.count());
  }

  void Complete(Transfer& transfer, CURLcode result, const std::string& stall) {
    const DownloadItem& item = shared_->items[transfer.index];
    long httpStatus = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &httpStatus);
    curl_multi_remove_handle(shared_->multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
    // Closing flushes buffered data, so a write error may show only here, and it has to happen
    // before the rename.
    const bool closed = std::fclose(transfer.file) == 0;
    transfer.file = nullptr;

    std::string fault;
    // Tests run from the specific cause to the general one. tooLarge and writeFailed both arrive
    // as a libcurl write error, so testing result first would hide the reason.
    if (!stall.empty()) {
      fault = stall;
    } else if (transfer.tooLarge) {
      fault = "more bytes than the manifest's size " + std::to_string(item.size);
    } else if (transfer.writeFailed || !closed) {
      fault = "cannot write " + transfer.temp.string();
    } else if (result != CURLE_OK) {
      fault = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);
    } else if (httpStatus != 200) {
      // Catches statuses below 400 other than 200, such as a redirect, which is not followed
      // because that option is not set.
      fault = "HTTP status " + std::to_string(httpStatus);
    } else if (transfer.received != item.size) {
      fault = "size " + std::to_string(transfer.received) + " instead of " + std::to_string(item.size);
    } else if (transfer.hash.HexDigest() != item.sha256) {
      fault = "SHA-256 does not match the manifest";
    }
    std::error_code error;
    const fs::path target = shared_->filesFolder / item.name;
    if (fault.empty()) {
      // Replaces an older file of that name in one step, so the folder does not show a
      // half-written one. Both folders must be on one filesystem; otherwise the rename fails and
      // so does the attempt.
      fs::rename(transfer.temp, target, error);
      if (error) fault = "cannot move into the cache: " + error.message();
    }
    if (!fault.empty()) {
      fs::remove(transfer.temp, error);
      Failed(transfer.index, fault);
      return;
    }
    if (!shared_->stampsFolder.empty() &&
        !PackageCache::WriteStamp(shared_->stampsFolder, shared_->tempFolder, item.name, target, item.sha256))
      Log::Warning("download of " + item.name +
                   ": no stamp written; the file will be hashed again at its next use");
    progress_.doneCount += 1;
    progress_.doneBytes += item.size;
    ReportBytes(true);
  }

  void Failed(size_t index, const std::string& fault) {
    attempts_[index] += 1;
    const int allowed = 1 + std::max(0, shared_->options.retries);
    Log::Warning("download of " + shared_->items[index].name + " failed (attempt " +
                 std::to_string(attempts_[index]) + " of " + std::to_string(allowed) + "): " + fault);
    if (attempts_[index] < allowed) {
      // With a 500 ms delay the waits are 500, 1000 and 2000 ms, then 4000 ms for each later one.
      // With 3 retries the fourth failure gives up instead.
      const int doublings = std::min(attempts_[index] - 1, 3);
      waiting_.emplace_back(Clock::now() + retryDelay_ * (1 << doublings), index);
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

  // Drops an attempt without counting a failure. The handle goes first, so libcurl is done with
  // the file before it is closed.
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
  std::vector<std::pair<Clock::time_point, size_t>> waiting_;  // retries not due yet
  std::map<CURL*, std::unique_ptr<Transfer>> active_;
  DownloadProgress progress_;
  Clock::time_point lastReport_;
  std::chrono::milliseconds connectTimeout_{0};
  std::chrono::milliseconds stallTimeout_{0};
  std::chrono::milliseconds retryDelay_{0};
  std::chrono::milliseconds progressInterval_{0};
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
    : Downloader(cache.FilesFolder(), cache.TempFolder(), std::move(items), std::move(options)) {
  shared_->stampsFolder = cache.StampsFolder();
}

// The worker uses multi until it ends, so the join must come before the cleanup. The wake-up cuts
// short a poll that could otherwise sleep for up to a second.
Downloader::~Downloader() {
  shared_->alive = false;
  shared_->cancel = true;
  curl_multi_wakeup(shared_->multi);
  if (thread_.joinable()) thread_.join();
  curl_multi_cleanup(shared_->multi);
}

// Only the URL gets the escaped name: "a b.bundle" is requested as "a%20b.bundle" but stored under
// its plain name.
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

// The status does not return to Idle, so a Downloader runs once.
void Downloader::Begin() {
  if (shared_->status != DownloadStatus::Idle) return;
  shared_->status = DownloadStatus::Running;
  thread_ = std::thread([shared = shared_]() { Worker(shared).Run(); });
}

// The status changes at once, then the call blocks until the worker has discarded its transfers.
// Closures already posted still run afterwards.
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
