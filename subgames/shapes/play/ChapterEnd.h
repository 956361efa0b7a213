#pragma once
// How a chapter ends, under the mask the chapter already shows: the great sound with the reward shown
// for its length, the chapter's closing narration for its length, a pause, then the chapter's completion
// event (its page records itself and moves on).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace OrvoFramework {
class EventHandlerBase;
}

namespace orvo::shapes {

class ChapterEnd {
 public:
  ChapterEnd() = delete;
  static constexpr double kPauseSeconds = 3.0;
  using Show = std::function<void()>;

  // Shows each of the objects that is there, in this order.
  static Show Objects(std::vector<engine::Ref<engine::SceneObject>> objects);

  // `reward` runs as the great sound starts, `withNarration` (when given) as the narration starts; the
  // chapter's `Event` is published at the end.
  template <class Event>
  static engine::Routine Play(Show reward, std::string narration, Show withNarration = {}) {
    return Run(std::move(reward), std::move(narration), std::move(withNarration),
               [] { return static_cast<OrvoFramework::EventHandlerBase*>(Event::Create(true)); });
  }

 private:
  static engine::Routine Run(Show reward, std::string narration, Show withNarration,
                             std::function<OrvoFramework::EventHandlerBase*()> complete);
};

}  // namespace orvo::shapes
