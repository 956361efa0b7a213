#pragma once
// Chapter 3's page: it places the material-connecting board under the scene's "MapNode", narrates, and
// then opens the board for input. Closing the page destroys the board with every cell item on it.
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"

namespace orvo::rubbish {

class RChapter3SceneManager;

class RChapter3MainPlay : public OrvoFramework::UILogicBase {
 public:
  void GameStart() {}
};

class RChapter3MainUI : public RChapterPageOf<RChapter3CompleteEvent> {
 public:
  static constexpr const char* kBoardTemplate = "Assets/ProjectSpace/RubbishCar/BundlePacks/Prefebs/RChapter3Scene.template";
  static constexpr const char* kMapNode = "MapNode";

  RChapter3MainUI();

  engine::Ref<engine::SceneObject> sceneTemplate;
  RChapter3SceneManager* SceneManager() const;
  void LoadeScene();

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
  void OnChapterClosed() override;

 private:
  engine::Ref<RChapter3SceneManager> sceneManager;
  bool introDone_ = false;
};

}  // namespace orvo::rubbish
