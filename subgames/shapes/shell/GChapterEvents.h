#pragma once
// The completion event of each chapter page: published by the chapter's play when it is done.
#include "framework/kernel/EventHandlerBase.h"
#include "framework/kernel/ReferencePool.h"

namespace orvo::shapes {

template <int N>
class GChapterCompleteEvent : public OrvoFramework::EventHandlerBase {
 public:
  bool isComplete = false;
  static GChapterCompleteEvent* Create(bool complete) {
    auto* e = OrvoFramework::ReferencePool::Acquire<GChapterCompleteEvent>();
    e->isComplete = complete;
    return e;
  }
  void Clear() override {}
};

using GChapter1CompleteEvent = GChapterCompleteEvent<1>;
using GChapter2CompleteEvent = GChapterCompleteEvent<2>;
using GChapter3CompleteEvent = GChapterCompleteEvent<3>;
using GChapter4CompleteEvent = GChapterCompleteEvent<4>;
using GChapter5CompleteEvent = GChapterCompleteEvent<5>;
using GChapter6CompleteEvent = GChapterCompleteEvent<6>;

}  // namespace orvo::shapes
