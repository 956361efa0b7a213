#pragma once
// Act 7, eight o'clock: pick the face that shows eight o'clock, find the face for three whole hours,
// then turn the minute hand of a clock at seven a full turn until the hour hand reaches eight.
#include "subgames/bus/act7/ClockScenes.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/BusEvents.h"

namespace orvo::bus {

class Task7GameScene1;
class Task7GameScene2;
class Task7GameScene2ClockNum;
class Task7GameScene3;
class Task7MinHandDrag;

struct Act7Clock {
  using Scene1 = Task7GameScene1;
  using Scene2 = Task7GameScene2;
  using Scene3 = Task7GameScene3;
  using Face = Task7GameScene2ClickClock;
  using Num = Task7GameScene2ClockNum;
  using Drag = Task7MinHandDrag;
  using ClickEvent = Task7GameScene2ClickResultEvent;
  using BusyEvent = Task7GameScene3DragClockBusyEvent;
  using DragEvent = Task7GameScene3DragDataEvent;
  static constexpr ClockActSettings kSettings = {
      7,     ":00", 0.0f,  7.96f, 120.0f, true, false, false, Constants::Task7Prompt, Constants::Task7Reading,
      Constants::Task7Digital, Constants::Task7Colon, Constants::Task7Scene2Prompt, Constants::Task7Scene3Prompt};
};

// Made once, in the act's own source file.
extern template class ClockScene1<Act7Clock>;
extern template class ClockFace<Act7Clock>;
extern template class ClockNum<Act7Clock>;
extern template class ClockScene2<Act7Clock>;
extern template class ClockScene3<Act7Clock>;
extern template class MinHandDrag<Act7Clock>;
extern template class ClockActPage<Act7Clock>;

class Task7GameScene1 : public ClockScene1<Act7Clock> {
 public:
  engine::Ref<engine::anim::Animator> clockNum00Anim;

 protected:
  engine::anim::Animator* MinuteDigitsAnimator() const override { return clockNum00Anim.get(); }
};

class Task7GameScene2ClickClock : public ClockFace<Act7Clock> {};
class Task7GameScene2ClockNum : public ClockNum<Act7Clock> {};

class Task7GameScene2 : public ClockScene2<Act7Clock> {
 public:
  using ClickClockData = Data;
};

class Task7GameScene3 : public ClockScene3<Act7Clock> {
 public:
  engine::Ref<engine::SceneObject> RotateHand;
  engine::Ref<engine::anim::Animator> AniDragClock;

 protected:
  void ShowHintHand(bool shown) override;
  // The closing animation and its clip, then the scene ends.
  engine::Routine GameEndAction() override;
};

class Task7MinHandDrag : public MinHandDrag<Act7Clock> {};

}  // namespace orvo::bus
