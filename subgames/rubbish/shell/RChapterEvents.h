/*
 * Gives each chapter its own completion event type from one template. A play calls Create, which
 * takes an object from the reference pool and sets its flag, and publishes it; the chapter's page
 * listens by type and moves on when the flag is true.
 */
#pragma once
// The completion event of each chapter page: its play publishes Create(true) when the chapter is done.
#include "framework/kernel/EventHandlerBase.h"
#include "framework/kernel/ReferencePool.h"

namespace orvo::rubbish {

// N is not used in the body; it only makes the types differ. RChapterCompleteEvent<9> and
// RChapterCompleteEvent<10> have different typeids, so a page listening for one does not receive
// the other.
template <int N>
class RChapterCompleteEvent : public OrvoFramework::EventHandlerBase {
 public:
  bool isComplete = false;
  static RChapterCompleteEvent* Create(bool complete) {
    auto* e = OrvoFramework::ReferencePool::Acquire<RChapterCompleteEvent>();
    // A pooled object may still hold the value of its last use, so this is set on every call.
    e->isComplete = complete;
    return e;
  }
  // Every Create sets the field again.
  void Clear() override {}
};

using RChapter1CompleteEvent = RChapterCompleteEvent<1>;
using RChapter2CompleteEvent = RChapterCompleteEvent<2>;
using RChapter3CompleteEvent = RChapterCompleteEvent<3>;
using RChapter4CompleteEvent = RChapterCompleteEvent<4>;
using RChapter5CompleteEvent = RChapterCompleteEvent<5>;
using RChapter6CompleteEvent = RChapterCompleteEvent<6>;
using RChapter7CompleteEvent = RChapterCompleteEvent<7>;
using RChapter8CompleteEvent = RChapterCompleteEvent<8>;
using RChapter9CompleteEvent = RChapterCompleteEvent<9>;
using RChapter10CompleteEvent = RChapterCompleteEvent<10>;
using RChapter13CompleteEvent = RChapterCompleteEvent<13>;
using RChapter14CompleteEvent = RChapterCompleteEvent<14>;
using RChapter15CompleteEvent = RChapterCompleteEvent<15>;
using RChapter18CompleteEvent = RChapterCompleteEvent<18>;
using RChapter19CompleteEvent = RChapterCompleteEvent<19>;
using RChapter20CompleteEvent = RChapterCompleteEvent<20>;

}  // namespace orvo::rubbish
