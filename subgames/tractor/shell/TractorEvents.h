#pragma once
// The sub-game's pooled events: the busy lock a task page sends its drag pieces, the outcomes the pieces
// send back, and the messages of tasks 12 and 13. Each is handed to the handlers of its exact class and
// goes back to the pool after them. Create sets every field, so an event taken from the pool never
// carries what its last use left in it.
#include "framework/kernel/EventHandlerBase.h"
#include "framework/kernel/ReferencePool.h"

namespace orvo::tractor {

template <class Self>
class BusyEvent : public OrvoFramework::EventHandlerBase {
 public:
  bool IsBusy = false;
  static Self* Create(bool isBusy) {
    auto* e = OrvoFramework::ReferencePool::Acquire<Self>();
    e->IsBusy = isBusy;
    return e;
  }
  void Clear() override {}
};

template <class Self>
class ResponseEvent : public OrvoFramework::EventHandlerBase {
 public:
  bool IsWin = false;
  float WaitTime = 0;  // seconds
  static Self* Create(bool isWin, float waitTime) {
    auto* e = OrvoFramework::ReferencePool::Acquire<Self>();
    e->IsWin = isWin;
    e->WaitTime = waitTime;
    return e;
  }
  void Clear() override {}
};

class ReloadingMainBusyEvent : public BusyEvent<ReloadingMainBusyEvent> {};
class ReloadingDragResponseEvent : public ResponseEvent<ReloadingDragResponseEvent> {};
class SelectModMainBusyEvent : public BusyEvent<SelectModMainBusyEvent> {};
class SelectModDragResponseEvent : public ResponseEvent<SelectModDragResponseEvent> {};
class Task9GettingWheatBusyEvent : public BusyEvent<Task9GettingWheatBusyEvent> {};
class Task9ResponseEvent : public ResponseEvent<Task9ResponseEvent> {};
class HayStackBusyEvent : public BusyEvent<HayStackBusyEvent> {};
class Task14WashClothesBusyEvent : public BusyEvent<Task14WashClothesBusyEvent> {};
class Task14WashClothesResponseEvent : public ResponseEvent<Task14WashClothesResponseEvent> {};

class Task12ChangeIDEvent : public OrvoFramework::EventHandlerBase {
 public:
  int32_t ID = 0;
  static Task12ChangeIDEvent* Create(int32_t id) {
    auto* e = OrvoFramework::ReferencePool::Acquire<Task12ChangeIDEvent>();
    e->ID = id;
    return e;
  }
  void Clear() override {}
};

enum class DragType { StartDrag = 0, Draging = 1, EndDrag = 2 };

class Task12DragEvent : public OrvoFramework::EventHandlerBase {
 public:
  DragType dragType = DragType::StartDrag;
  float AwaitTime = 0;
  bool IsSuss = false;
  // The fields a call does not give take their defaults.
  static Task12DragEvent* Create(DragType type, float awaitTime = 0, bool isSucc = false) {
    auto* e = OrvoFramework::ReferencePool::Acquire<Task12DragEvent>();
    e->dragType = type;
    e->AwaitTime = awaitTime;
    e->IsSuss = isSucc;
    return e;
  }
  void Clear() override {}
};

class Task13DogMoveEvent : public OrvoFramework::EventHandlerBase {
 public:
  bool CanMove = false;
  bool IsFrist = false;
  static Task13DogMoveEvent* Create(bool canMove, bool isFrist) {
    auto* e = OrvoFramework::ReferencePool::Acquire<Task13DogMoveEvent>();
    e->CanMove = canMove;
    e->IsFrist = isFrist;
    return e;
  }
  void Clear() override {}
};

class Task13SheelMoveEvent : public OrvoFramework::EventHandlerBase {
 public:
  bool CanMove = false;
  static Task13SheelMoveEvent* Create(bool canMove) {
    auto* e = OrvoFramework::ReferencePool::Acquire<Task13SheelMoveEvent>();
    e->CanMove = canMove;
    return e;
  }
  void Clear() override {}
};

}  // namespace orvo::tractor
