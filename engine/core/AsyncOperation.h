#pragma once
// An operation that completes later on the main thread (scene load, asset load, request, download).
// Completion callbacks run when it completes, before any routine awaiting it resumes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  virtual ~AsyncOperation() = default;

  bool isDone() const { return done_; }
  bool succeeded() const { return done_ && error_.empty(); }
  const std::string& error() const { return error_; }
  float progress() const { return progress_; }
  int priority = 0;
  // A scene load waits at progress 0.9 while this is false.
  bool allowSceneActivation = true;

  // Runs at once when already done.
  void OnCompleted(std::function<void(AsyncOperation&)> fn);

  // For implementers.
  void SetProgress(float p) { progress_ = p; }
  void Complete(std::string error = {});

 private:
  bool done_ = false;
  float progress_ = 0;
  std::string error_;
  std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

}  // namespace engine
