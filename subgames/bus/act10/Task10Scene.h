#pragma once
// What act 10's task-node scenes share: the guide hand shown for a while before the child may act, and the
// close once the scene's success event arrives (a second's pause, a clip on the single channel, and the
// scene ends when the clip has played).
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "framework/kernel/EventHandlerBase.h"
#include "subgames/bus/shell/EventListeners.h"
#include "subgames/bus/shell/TaskNodeBase.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

namespace task10 {

void SetShown(engine::SceneObject* node, bool shown);

// Shows `hand` for `seconds`, then hides it.
engine::Routine ShowGuideFor(engine::Ref<engine::SceneObject> hand, float seconds);

}  // namespace task10

// SuccEvent: the act's event with a `Succ` flag that tells the scene the child is done.
template <class SuccEvent>
class Task10DragScene : public TaskNodeBase {
 public:
  static constexpr float kCloseDelaySeconds = 1.0f;

  void Awake() override { listeners_.Add<SuccEvent>(this, &Task10DragScene::OnSucc); }
  void OnDestroy() override { listeners_.RemoveAll(); }

 protected:
  // The clip that closes the scene.
  virtual std::string ClosingClip() const = 0;

 private:
  void OnSucc(OrvoFramework::EventHandlerBase& event);
  EventListeners listeners_;
  bool closing_ = false;
};

template <class SuccEvent>
void Task10DragScene<SuccEvent>::OnSucc(OrvoFramework::EventHandlerBase& event) {
  auto* succ = dynamic_cast<SuccEvent*>(&event);
  if (succ == nullptr || !succ->Succ || closing_) return;
  closing_ = true;
  engine::Ref<Task10DragScene> self(this);
  kit::TimeToolkit::SetTimeout(
      kCloseDelaySeconds,
      [self] {
        if (!self) return;
        self->StartRoutine(self->PlaySingleAudioClip(self->ClosingClip(), [self](float length) {
          kit::TimeToolkit::SetTimeout(
              length,
              [self] {
                if (self) self->GameEnd = true;
              },
              engine::Ref<engine::Object>(self.get()));
        }));
      },
      engine::Ref<engine::Object>(this));
}

}  // namespace orvo::bus
