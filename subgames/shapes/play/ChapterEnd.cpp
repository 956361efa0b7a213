/*
 * Chains two clips and their side effects, waiting out each clip's reported length because
 * ClipPlayback::Play ends when a clip starts, not when it stops.
 */
#include "subgames/shapes/play/ChapterEnd.h"

#include "framework/kernel/EventComponent.h"
#include "framework/kernel/GameMain.h"
#include "subgames/shapes/play/ClipPlayback.h"
#include "subgames/shapes/play/SceneObjects.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

ChapterEnd::Show ChapterEnd::Objects(std::vector<engine::Ref<engine::SceneObject>> objects) {
  // The closure owns the list, since it may run long after this call has returned.
  return [objects = std::move(objects)] {
    for (const auto& object : objects) SetActive(object, true);
  };
}

engine::Routine ChapterEnd::Run(Show reward, std::string narration, Show withNarration,
                                std::function<OrvoFramework::EventHandlerBase*()> complete) {
  double length = 0;
  engine::Routine great = ClipPlayback::Play(GraphConstants::GreatVoice, &length);
  co_await great;
  if (reward) reward();
  co_await engine::Seconds(length);

  engine::Routine closing = ClipPlayback::Play(std::move(narration), &length);
  co_await closing;
  if (withNarration) withNarration();
  if (length > 0) co_await engine::Seconds(length);
  co_await engine::Seconds(kPauseSeconds);

  // The event is created only when there is a manager to publish it, so none is taken from the
  // pool for nothing.
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(complete());
}

}  // namespace orvo::shapes
