#pragma once
// The package's story scene in a test world: opened until its first chapter shows with the next one
// loaded, and stepped on by the front arrow.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestWorld.h"
#include "subgames/excavator/story/CanvasMgr.h"

namespace orvo::excavator::testing {

inline const std::string kShippedStory = "Assets/ProjectSpace/Excavator/Scenes/StoryScene.engine";

// The story's chapter controller once the first chapter shows and the next has arrived; null when it
// does not come within 3 s.
inline CanvasMgr* OpenShippedStory(engine::testing::TestWorld& world) {
  world.runtime().scenes().LoadScene(kShippedStory, engine::LoadSceneMode::Additive);
  CanvasMgr* canvas = nullptr;
  if (!world.RunUntil([&] {
        canvas = CanvasMgr::Instance();
        return canvas && canvas->CurStory && canvas->_nextStory;
      }, 3.0))
    return nullptr;
  return canvas;
}

// Steps on with the front arrow, each step once the chapter ahead has arrived, until `index` shows.
inline bool FrontArrowTo(engine::testing::TestWorld& world, CanvasMgr& canvas, int index) {
  while (canvas._curStateIndex < index) {
    if (!world.RunUntil([&] { return static_cast<bool>(canvas._nextStory); }, 2.0)) return false;
    canvas.NextState(true);
  }
  return true;
}

// The scene as it stands, drawn once through the headless renderer and read back.
inline std::optional<engine::ui::Texture2D> DrawnFrame(const std::shared_ptr<engine::render::GlRenderer>& renderer) {
  auto* render = engine::render::RenderSystem::Current();
  render->SetBackend(renderer);
  render->RenderNow();
  auto frame = renderer->ReadScreen();
  render->SetBackend(nullptr);
  return frame;
}

}  // namespace orvo::excavator::testing
