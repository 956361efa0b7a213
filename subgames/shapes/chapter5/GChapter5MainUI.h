#pragma once
// Chapter 5's page: it places the map scene under "MapNode", narrates, shows the drag guide and then
// lets the child move the robot.
#include "subgames/shapes/shell/GChapterEvents.h"
#include "subgames/shapes/shell/GChapterPage.h"

namespace orvo::shapes {

class GChapter5Play;
class GChapter5Scene;

class GChapter5MainUI : public GChapterPageOf<GChapter5CompleteEvent> {
 public:
  static constexpr const char* kSceneTemplate =
      "Assets/ProjectSpace/Graph/BundlePacks/Templates/GChapterScene5.template";
  static constexpr const char* kMapNode = "MapNode";
  static constexpr double kIntroSeconds = 5.0;
  static constexpr double kGuideSeconds = 2.0;

  GChapter5MainUI() : GChapterPageOf(5) {}

  engine::Ref<engine::SceneObject> sceneTemplate;
  GChapter5Scene* GetSceneManager() const { return sceneManager.get(); }
  GChapter5Play* play() const { return play_.get(); }

 protected:
  void ResolveNodes() override;
  void StartPlay() override;
  engine::Routine StartGame() override;
  bool ClearsTimersOnClose() const override { return false; }
  void OnChapterClosed() override;

 private:
  void LoadSceneTemplate();

  engine::Ref<GChapter5Scene> sceneManager;
  engine::Ref<GChapter5Play> play_;
  bool open_ = false;
  bool sceneFailed_ = false;
};

}  // namespace orvo::shapes
