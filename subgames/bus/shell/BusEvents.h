/*
 * Defines the message classes of the acts, nearly all of them stamped out by macros that differ in
 * how many payload fields they take; Task2ResponseEvent is written out by hand in the same shape.
 * A sender fills an event through Create and hands it to a publisher such as BusTaskPage::Publish,
 * and a handler gets it as the base class and casts it to the class it expects, as BusDragItem
 * does. The macros are undefined at the end, so their names do not reach the files that include
 * this header.
 */
#pragma once
// The pooled events by which the parts of an act talk: a page tells its drag pieces that dragging is
// locked or free, a piece tells its page what the child just did. Create takes an object from the
// reference pool and sets every payload field; the event component gives it back after publishing, so
// a handler never keeps one.
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "framework/kernel/EventHandlerBase.h"
#include "framework/kernel/ReferencePool.h"

namespace orvo::bus {

// Forward declarations are enough here, because the payloads hold these classes through Ref and no
// code in this header uses their members. A handler that calls into one of them has to include its
// full definition.
class Task1DragItem;
class Task1ResponseItem;
class Task2DragItem;
class Task2ResponseItem;
class Task7GameScene2ClickClock;
class Task11GameScene2ClickClock;

// Tells the listener of Task2ResponseEvent which phase of a drag is reported, so one event class
// serves all three. StartDrag is zero and is also the value a newly built event holds.
enum class Task2DragType : int { StartDrag = 0, Draging = 1, EndDrag = 2 };

// Each class: its payload fields, Create setting them all in field order, and Clear resetting them.
#define BUS_EVENT_0(Name)                                                           \
  class Name : public OrvoFramework::EventHandlerBase {                             \
   public:                                                                          \
    static Name* Create() { return OrvoFramework::ReferencePool::Acquire<Name>(); } \
    void Clear() override {}                                                        \
  };
// For example, the arguments Task8Game1BusyEvent, bool, Busy give a class with the field Busy, a
// Create(bool) and a Clear that puts Busy back to false. The field name matters for an event used
// as the BusyEvent of BusDragItem: that template reads IsBusy if the class has it and Busy
// otherwise, so a third name would not compile there. A type with a comma outside parentheses,
// such as a map, would be split into two macro arguments and needs an alias first.
#define BUS_EVENT_1(Name, T1, F1)                              \
  class Name : public OrvoFramework::EventHandlerBase {        \
   public:                                                     \
    T1 F1{};                                                   \
    static Name* Create(T1 a1) {                               \
      auto* e = OrvoFramework::ReferencePool::Acquire<Name>(); \
      e->F1 = a1;                                              \
      return e;                                                \
    }                                                          \
    void Clear() override { F1 = T1{}; }                       \
  };
// The pairs fix the argument order of Create: Task9DragResultEvent::Create(true, 2) sets IsSucc to
// true and ID to 2. The compiler does not catch a swap of bool and int, since both convert:
// Create(2, true) would give IsSucc true and ID 1.
#define BUS_EVENT_2(Name, T1, F1, T2, F2)                      \
  class Name : public OrvoFramework::EventHandlerBase {        \
   public:                                                     \
    T1 F1{};                                                   \
    T2 F2{};                                                   \
    static Name* Create(T1 a1, T2 a2) {                        \
      auto* e = OrvoFramework::ReferencePool::Acquire<Name>(); \
      e->F1 = a1;                                              \
      e->F2 = a2;                                              \
      return e;                                                \
    }                                                          \
    void Clear() override {                                    \
      F1 = T1{};                                               \
      F2 = T2{};                                               \
    }                                                          \
  };
// Used for Task1ResponseEvent alone. Its last two fields are Refs, for which the reset to T3{} and
// T4{} means empty, so an event waiting in the pool no longer points at a piece or a target.
#define BUS_EVENT_4(Name, T1, F1, T2, F2, T3, F3, T4, F4)      \
  class Name : public OrvoFramework::EventHandlerBase {        \
   public:                                                     \
    T1 F1{};                                                   \
    T2 F2{};                                                   \
    T3 F3{};                                                   \
    T4 F4{};                                                   \
    static Name* Create(T1 a1, T2 a2, T3 a3, T4 a4) {          \
      auto* e = OrvoFramework::ReferencePool::Acquire<Name>(); \
      e->F1 = a1;                                              \
      e->F2 = a2;                                              \
      e->F3 = a3;                                              \
      e->F4 = a4;                                              \
      return e;                                                \
    }                                                          \
    void Clear() override {                                    \
      F1 = T1{};                                               \
      F2 = T2{};                                               \
      F3 = T3{};                                               \
      F4 = T4{};                                               \
    }                                                          \
  };

// Act 1.
BUS_EVENT_1(EventTask1DragBusy, bool, IsBusy)
BUS_EVENT_4(Task1ResponseEvent, bool, IsSucc, float, WaitTime, engine::Ref<Task1DragItem>, DragItem,
            engine::Ref<Task1ResponseItem>, ResponseItem)

// Act 2.
BUS_EVENT_1(EventBtnStartHandAnimation, bool, PlayAni)
BUS_EVENT_1(EventTask2DragBusy, bool, IsBusy)
BUS_EVENT_1(EventTask2DragItemReset, engine::Ref<Task2DragItem>, DragItem)
BUS_EVENT_1(EventTask2NumericKeypad, std::string, InputNum)
BUS_EVENT_0(EventTask2RestartTGame)

class Task2ResponseEvent : public OrvoFramework::EventHandlerBase {
 public:
  bool IsSucc = false;
  float WaitTime = 0.0f;
  // Both Refs can be empty, either because the sender passed none or because the object has gone
  // since, so a handler tests them before use.
  engine::Ref<Task2DragItem> DragItem;
  engine::Ref<Task2ResponseItem> ResponseItem;
  Task2DragType DragType = Task2DragType::StartDrag;
  static Task2ResponseEvent* Create(bool isSucc, float waitTime, engine::Ref<Task2DragItem> dragItem,
                                    engine::Ref<Task2ResponseItem> responseItem, Task2DragType dragType) {
    // The pool may hand back an object that served before, so all five fields are assigned. A
    // field added to this class must be set here too, or a value from an earlier event could show
    // through.
    auto* e = OrvoFramework::ReferencePool::Acquire<Task2ResponseEvent>();
    e->IsSucc = isSucc;
    e->WaitTime = waitTime;
    e->DragItem = dragItem;
    e->ResponseItem = responseItem;
    e->DragType = dragType;
    return e;
  }
  // Lets go of the two scene references. The flag, the wait time and the drag type keep their old
  // values until the next Create overwrites them, so they mean nothing on a cleared event.
  void Clear() override {
    DragItem = {};
    ResponseItem = {};
  }
};

// Acts 3 to 14.
BUS_EVENT_1(Task3TimeEvent, bool, IsTimeOver)
BUS_EVENT_1(Task5DragBusyEvent, bool, IsBusy)
BUS_EVENT_2(Task5DragResponseEvent, bool, IsWin, float, WaitTime)
BUS_EVENT_1(Task6DragBusyEvent, bool, IsBusy)
BUS_EVENT_2(Task6DragResponseEvent, bool, IsWin, float, WaitTime)
BUS_EVENT_2(Task7GameScene2ClickResultEvent, bool, SelectCorrect, engine::Ref<Task7GameScene2ClickClock>,
            ClickClock)
BUS_EVENT_1(Task7GameScene3DragClockBusyEvent, bool, Busy)
BUS_EVENT_2(Task7GameScene3DragDataEvent, engine::Quat, StartQuaternion, engine::Quat, EndQuaternion)
BUS_EVENT_1(Task8Game1BusyEvent, bool, Busy)
BUS_EVENT_1(Task8Game1ResultEvent, bool, Finished)
BUS_EVENT_1(Task8Game2BusyEvent, bool, Busy)
BUS_EVENT_1(Task8Game2ResultEvent, bool, Finished)
BUS_EVENT_2(Task9DragIDBusyEvent, bool, CanDrag, int, ID)
BUS_EVENT_2(Task9DragResultEvent, bool, IsSucc, int, ID)
BUS_EVENT_1(Task10Scene1DragBusyEvent, bool, IsBusy)
BUS_EVENT_1(Task10Scene1DragSuccEvent, bool, Succ)
BUS_EVENT_1(Task10NewScene2ClickSuccEvent, bool, Succ)
BUS_EVENT_1(Task10Scene2DragBusyEvent, bool, IsBusy)
BUS_EVENT_1(Task10Scene2DragSuccEvent, bool, Succ)
BUS_EVENT_1(Task10NewScene3DragSuccEvent, bool, Succ)
BUS_EVENT_2(Task11GameScene2ClickResultEvent, bool, SelectCorrect, engine::Ref<Task11GameScene2ClickClock>,
            ClickClock)
BUS_EVENT_1(Task11GameScene3DragClockBusyEvent, bool, Busy)
BUS_EVENT_2(Task11GameScene3DragDataEvent, engine::Quat, StartQuaternion, engine::Quat, EndQuaternion)
BUS_EVENT_1(Task12Game1BusyEvent, bool, IsBusy)
BUS_EVENT_1(Task12Game2BusyEvent, bool, IsBusy)
BUS_EVENT_0(Task12Game2DragResultEvent)
BUS_EVENT_1(Task13Game1BusyEvent, bool, IsBusy)
BUS_EVENT_0(Task13Game2DragStartEvent)
BUS_EVENT_1(Task13Game2BusyEvent, bool, IsBusy)
BUS_EVENT_1(Task13Game2DragResultEvent, bool, IsCorrect)
BUS_EVENT_1(Task14Game2BusyEvent, bool, IsBusy)
BUS_EVENT_1(Task14Game2DragResultEvent, bool, IsCorrect)

#undef BUS_EVENT_0
#undef BUS_EVENT_1
#undef BUS_EVENT_2
#undef BUS_EVENT_4

}  // namespace orvo::bus
