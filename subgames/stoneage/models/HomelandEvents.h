#pragma once
// The events the homeland models publish (and three that nothing publishes yet).
#include "framework/kernel/EventHandlerBase.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/ReferencePool.h"

namespace orvo::stoneage {

// Publishes a new field-less event of type E (nothing without an event component).
template <class E>
void PublishEvent() {
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(E::Create());
}

// An event without fields: Create takes one from the reference pool.
template <class Derived>
class FieldlessEvent : public OrvoFramework::EventHandlerBase {
 public:
  static Derived* Create() { return OrvoFramework::ReferencePool::Acquire<Derived>(); }
  void Clear() override {}
};

class EventDogEnergyChanged : public FieldlessEvent<EventDogEnergyChanged> {};
class EventDogFoodNumChanged : public FieldlessEvent<EventDogFoodNumChanged> {};
class EventGetDogChanged : public FieldlessEvent<EventGetDogChanged> {};
class EventHomeLandDogRestart : public FieldlessEvent<EventHomeLandDogRestart> {};
class EventHomeLandTaskRestart : public FieldlessEvent<EventHomeLandTaskRestart> {};
class EventToolsNumChange : public FieldlessEvent<EventToolsNumChange> {};

class EventBagChange : public OrvoFramework::EventHandlerBase {
 public:
  int id = 0;
  int num = 0;
  static EventBagChange* Create(int id, int num) {
    auto* e = OrvoFramework::ReferencePool::Acquire<EventBagChange>();
    e->id = id;
    e->num = num;
    return e;
  }
  void Clear() override { id = num = 0; }
};

class EventDogHpChange : public OrvoFramework::EventHandlerBase {
 public:
  int hp = 0;
  static EventDogHpChange* Create(int hp) {
    auto* e = OrvoFramework::ReferencePool::Acquire<EventDogHpChange>();
    e->hp = hp;
    return e;
  }
  void Clear() override {}
};

class EventHuntAttackHpChange : public OrvoFramework::EventHandlerBase {
 public:
  int toolID = 0;
  static EventHuntAttackHpChange* Create(int toolID) {
    auto* e = OrvoFramework::ReferencePool::Acquire<EventHuntAttackHpChange>();
    e->toolID = toolID;
    return e;
  }
  void Clear() override {}
};

}  // namespace orvo::stoneage
