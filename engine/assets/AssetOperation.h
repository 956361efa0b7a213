#pragma once
// Base of the asset system's operations. The AssetSystem advances every running operation on the main
// thread, one Update per frame while the frame's time budget lasts, until it completes. Each is an
// engine::AsyncOperation, so routines and tasks await it, and its completion callbacks run before an
// awaiting routine resumes.
#include "engine/core/AsyncOperation.h"

namespace engine::assets {

class AssetOperation : public AsyncOperation {
 public:
  // One bounded step of work; never blocks. Completes the operation when there is nothing left to do.
  virtual void Update() = 0;
};

}  // namespace engine::assets
