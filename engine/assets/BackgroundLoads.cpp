/*
 * Runs queued jobs on a fixed set of threads and turns one asset load into such a job.
 * StartBackgroundLoad gives the executor a closure that shares the BackgroundLoad record with the
 * caller, so the record outlives whichever side lets go first. The job writes the asset before it
 * raises done; a reader must see done before touching the asset.
 */
#include "engine/assets/BackgroundLoads.h"

namespace engine::assets {

std::optional<std::string> BytesSource::ReadBytes(const std::string& address) const {
  for (const auto& [file, bytes] : files_)
    if (file == address) return bytes;
  return std::nullopt;
}

bool BytesSource::Exists(const std::string& address) const { return ReadBytes(address).has_value(); }

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::Submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Tested before the queue, so a stopping pool starts no further job.
    if (stopping_) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Raised under the same lock as the pop; otherwise WaitIdle could see an empty queue while
    // this job is still to run.
    ++busy_;
    lock.unlock();
    job();
    job = nullptr;  // what it holds goes here, off the lock
    lock.lock();
    --busy_;
    if (jobs_.empty() && busy_ == 0) idle_.notify_all();
  }
}

std::shared_ptr<BackgroundLoad> StartBackgroundLoad(const BackgroundExecutor& executor, std::string address,
                                                    std::shared_ptr<const BytesSource> files) {
  auto load = std::make_shared<BackgroundLoad>();
  load->address = std::move(address);
  executor([load, files = std::move(files)] {
    if (!load->abandoned.load(std::memory_order_acquire)) {
      // A failure is left to the load on the main thread that follows, which reports it.
      load->asset = AssetLoaderRegistry::LoadFrom(*files, load->address, nullptr);
    }
    // The release store publishes the asset write to a thread that reads done with acquire. An
    // abandoned load is marked done too, with a null asset.
    load->done.store(true, std::memory_order_release);
  });
  return load;
}

}  // namespace engine::assets
