#pragma once
// The hub's in-game overlay (its home and task buttons) as it shows over a sub-game's pages: the shipped
// overlay page, made from the main package's template and laid over the sub-game's page root as its last
// child, so a layout check of that root sees the overlay drawn above the sub-game as the hub draws it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"
#include "shell/pages/SubTaskUI.h"

namespace orvo::shell::testing {

inline const char* const kInGameOverlayTemplate =
    "/content/MainPackage/Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/subTaskMain.template";

// The overlay page under `pageRoot`; null (and a test failure) when the shipped template does not load.
inline engine::SceneObject* ShowInGameOverlay(engine::testing::TestWorld& world, engine::SceneObject& pageRoot) {
  std::ifstream in(std::string(ORVO_SOURCE_DIR) + kInGameOverlayTemplate);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << kInGameOverlayTemplate;
  engine::SceneObject* overlay = world.FromJson(text.str(), &pageRoot);
  if (overlay == nullptr) return nullptr;
  EXPECT_NE(overlay->GetComponent<SubTaskUI>(), nullptr) << "not the overlay page";
  overlay->transform().SetAsLastSibling();
  world.Step();
  return overlay;
}

}  // namespace orvo::shell::testing
