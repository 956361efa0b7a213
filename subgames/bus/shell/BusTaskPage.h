#pragma once
// What every act page shares: its act number, the event listeners it adds through Listen (removed when
// it closes), the common close (tweens killed, routines stopped, kit timers cancelled, every Bus sound
// stopped) and AutoNextTask, which records the act finished and moves the navigator on.
#include "engine/core/Routine.h"
#include "framework/kernel/EventHandlerBase.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/bus/shell/EventListeners.h"

namespace orvo::bus {

class TaskNodeBase;

class BusTaskPage : public OrvoFramework::UILogicBase {
 public:
  explicit BusTaskPage(int act) : act_(act) {}

  int Act() const { return act_; }

  void OnClose() override;
  // Records this act finished, then opens the next act (the navigator reports the end after act 15).
  // Once per page: an act with two ways to end (the last answer, the clock) may reach it twice in one
  // frame, and a second call would skip the next act.
  void AutoNextTask();

  // Publishes on the scene's event component (nothing when there is none; the object goes back to the
  // pool either way).
  static void Publish(OrvoFramework::EventHandlerBase* event);

 protected:
  // Shows the node of an in-page scene, waits a frame when `frameFirst`, starts the scene and waits until
  // it has ended (or is gone).
  engine::Routine PlayGame(const char* node, TaskNodeBase* game, bool frameFirst);
  // Listens to event class E with `handler` until the page closes.
  template <class E, class Page>
  void Listen(void (Page::*handler)(OrvoFramework::EventHandlerBase&)) {
    listeners_.Add<E>(static_cast<Page*>(this), handler);
  }

 private:
  int act_;
  bool ended_ = false;
  EventListeners listeners_;
};

}  // namespace orvo::bus
