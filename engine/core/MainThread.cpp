/*
 * Keeps callbacks in one mutex-guarded queue, which Drain empties in posting order on whichever
 * thread calls it.
 */
#include "engine/core/MainThread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::mutex gMutex;
std::deque<std::function<void()>>& Queue() {
  static std::deque<std::function<void()>> q;
  return q;
}
std::thread::id& MainId() {
  // Set on the first call to MainId, so until BindToCurrentThread runs, the first thread to ask
  // counts as the main one.
  static std::thread::id id = std::this_thread::get_id();
  return id;
}
}  // namespace

void MainThread::Post(std::function<void()> fn) {
  std::lock_guard lock(gMutex);
  Queue().push_back(std::move(fn));
}

int MainThread::Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(gMutex);
    // Swapping lets callbacks run without the lock; otherwise one that calls Post would deadlock
    // on gMutex.
    batch.swap(Queue());
  }
  int n = 0;
  for (auto& fn : batch) {
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("main-thread callback failed: ") + e.what());
    } catch (...) {
      Log::Error("main-thread callback failed with an unknown exception");
    }
    // Empty and throwing callbacks count too.
    ++n;
  }
  return n;
}

void MainThread::Clear() {
  std::lock_guard lock(gMutex);
  Queue().clear();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == MainId(); }
void MainThread::BindToCurrentThread() { MainId() = std::this_thread::get_id(); }

}  // namespace engine
