#pragma once
// Loads whose loader may run off the main thread (pictures): the package reads the files on the main
// thread, a worker runs the loader on a copy of them, and the main thread takes the result when the
// handle that asked polls it.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Asset.h"

namespace engine::assets {

// Runs a job somewhere: at once (inline), on a worker pool, or when a test says so.
using BackgroundExecutor = std::function<void(std::function<void()>)>;

struct BackgroundLoad {
  std::string address;
  // Set by the worker once `asset` (null after a failure, logged) is written.
  std::atomic<bool> done{false};
  // The one who asked went away: a load not begun yet is skipped, and its result is never taken.
  std::atomic<bool> abandoned{false};
  std::shared_ptr<Asset> asset;
};

// Files read ahead for one load: the address and the side files or descriptors its loader reads.
class BytesSource : public AssetSource {
 public:
  void Add(std::string address, std::string bytes) { files_.emplace_back(std::move(address), std::move(bytes)); }
  std::optional<std::string> ReadBytes(const std::string& address) const override;
  bool Exists(const std::string& address) const override;

 private:
  std::vector<std::pair<std::string, std::string>> files_;
};

// A few worker threads taking jobs in order. The destructor drops the jobs not begun and joins.
class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Submit(std::function<void()> job);
  // Blocks until every job submitted so far has run.
  void WaitIdle();

 private:
  void Work();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  int busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Starts one load of `address` from `files` through `executor`.
std::shared_ptr<BackgroundLoad> StartBackgroundLoad(const BackgroundExecutor& executor, std::string address,
                                                    std::shared_ptr<const BytesSource> files);

}  // namespace engine::assets
