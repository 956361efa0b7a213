#pragma once
// Act 11, half past eight: act 7's three scenes with the half hour, pick the face that shows half past
// eight, find the face for three half hours, then turn the minute hand from half past eight to nine.
#include "subgames/bus/act7/ClockScenes.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusEvents.h"

namespace orvo::bus {

class Task11GameScene1;
class Task11GameScene2;
class Task11GameScene2ClockNum;
class Task11GameScene3;
class Task11MinHandDrag;

struct Act11Clock {
  using Scene1 = Task11GameScene1;
  using Scene2 = Task11GameScene2;
  using Scene3 = Task11GameScene3;
  using Face = Task11GameScene2ClickClock;
  using Num = Task11GameScene2ClockNum;
  using Drag = Task11MinHandDrag;
  using ClickEvent = Task11GameScene2ClickResultEvent;
  using BusyEvent = Task11GameScene3DragClockBusyEvent;
  using DragEvent = Task11GameScene3DragDataEvent;
  static constexpr ClockActSettings kSettings = {11,
                                                 ":30",
                                                 -15.0f,
                                                 8.96f,
                                                 90.0f,
                                                 false,
                                                 true,
                                                 true,
                                                 Constants::Task11Prompt,
                                                 Constants::Task11Reading,
                                                 Constants::Task11Digital,
                                                 Constants::Task7Colon,
                                                 Constants::Task11Scene2Prompt,
                                                 Constants::Task11Scene3Prompt};
};

// Made once, in the act's own source file.
extern template class ClockScene1<Act11Clock>;
extern template class ClockFace<Act11Clock>;
extern template class ClockNum<Act11Clock>;
extern template class ClockScene2<Act11Clock>;
extern template class ClockScene3<Act11Clock>;
extern template class MinHandDrag<Act11Clock>;
extern template class ClockActPage<Act11Clock>;

class Task11GameScene1 : public ClockScene1<Act11Clock> {
 public:
  engine::Ref<engine::anim::Animator> clockNum30Anim;

 protected:
  engine::anim::Animator* MinuteDigitsAnimator() const override { return clockNum30Anim.get(); }
};

class Task11GameScene2ClickClock : public ClockFace<Act11Clock> {};
class Task11GameScene2ClockNum : public ClockNum<Act11Clock> {};

class Task11GameScene2 : public ClockScene2<Act11Clock> {
 public:
  using Task11ClickClockData = Data;
};

class Task11GameScene3 : public ClockScene3<Act11Clock> {};
class Task11MinHandDrag : public MinHandDrag<Act11Clock> {};

// After scene 3: the closing clip, then the full bus drives off to the right before the act is recorded.
class Task11Page : public ClockActPage<Act11Clock> {
 public:
  static constexpr float kCarsDistance = 800.0f;
  static constexpr float kCarsSeconds = 3.0f;

  engine::Ref<engine::ui::RectTransform> Cars;

  void OnInit() override;

 protected:
  engine::Routine AfterScenes() override;
};

}  // namespace orvo::bus
