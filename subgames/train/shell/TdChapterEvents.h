#pragma once
// The completion event of each chapter page: published by the chapter's play when it is done, handled
// by its page only.
#include "framework/kernel/EventHandlerBase.h"
#include "framework/kernel/ReferencePool.h"

namespace orvo::train {

template <int N>
class ChapterCompleteEvent : public OrvoFramework::EventHandlerBase {
 public:
  bool isComplete = false;
  static ChapterCompleteEvent* Create(bool complete) {
    auto* e = OrvoFramework::ReferencePool::Acquire<ChapterCompleteEvent>();
    e->isComplete = complete;
    return e;
  }
  // Every publication goes through Create, which sets the flag.
  void Clear() override {}
};

using Chapter1CompleteEvent = ChapterCompleteEvent<1>;
using Chapter2CompleteEvent = ChapterCompleteEvent<2>;
using Chapter3CompleteEvent = ChapterCompleteEvent<3>;
using Chapter4CompleteEvent = ChapterCompleteEvent<4>;
using Chapter5CompleteEvent = ChapterCompleteEvent<5>;
using Chapter6CompleteEvent = ChapterCompleteEvent<6>;
using Chapter7CompleteEvent = ChapterCompleteEvent<7>;
using Chapter8CompleteEvent = ChapterCompleteEvent<8>;
using Chapter9CompleteEvent = ChapterCompleteEvent<9>;
using Chapter10CompleteEvent = ChapterCompleteEvent<10>;
using Chapter11CompleteEvent = ChapterCompleteEvent<11>;
using Chapter12CompleteEvent = ChapterCompleteEvent<12>;
using Chapter13CompleteEvent = ChapterCompleteEvent<13>;
using Chapter14CompleteEvent = ChapterCompleteEvent<14>;
using Chapter15CompleteEvent = ChapterCompleteEvent<15>;
using Chapter16CompleteEvent = ChapterCompleteEvent<16>;
using Chapter17CompleteEvent = ChapterCompleteEvent<17>;
using Chapter18CompleteEvent = ChapterCompleteEvent<18>;
using Chapter19CompleteEvent = ChapterCompleteEvent<19>;

}  // namespace orvo::train
