/*
 * Places the map template in the scene, starts level 1 on it and unlocks input once the
 * introduction is over. StartPlay prepares the play's data and begins the load, while StartGame
 * narrates and then waits for what the load callback leaves behind: sceneManager on success or
 * sceneFailed_ on failure. OnChapterClosed undoes the placement and closes the play.
 */
#include "subgames/shapes/chapter5/GChapter5MainUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "framework/assets/GameUtility.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/shapes/chapter5/GChapter5Play.h"
#include "subgames/shapes/chapter5/GChapter5Scene.h"
#include "subgames/shapes/play/ClipPlayback.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

void GChapter5MainUI::ResolveNodes() {
  play_ = mainPlay != nullptr ? mainPlay->GetComponent<GChapter5Play>() : nullptr;
}

void GChapter5MainUI::StartPlay() {
  // Both flags are set before the load begins, because its callback tests open_ and may raise
  // sceneFailed_.
  open_ = true;
  sceneFailed_ = false;
  // The part lists and the switch listener have to exist before the load callback calls
  // StartLevel(1).
  if (play_) play_->GameStart();
  LoadSceneTemplate();
}

void GChapter5MainUI::LoadSceneTemplate() {
  engine::Ref<GChapter5MainUI> self(this);
  kit::OrvolandMiddleWare::LoadAsync<engine::TemplateAsset>(
      kSceneTemplate, [self](std::shared_ptr<engine::TemplateAsset> asset) {
        if (!self || !self->open_) return;
        engine::SceneObject* mapNode = engine::SceneObject::Find(kMapNode);
        if (!asset || mapNode == nullptr) {
          engine::Log::Error(
              std::string("[shapes] chapter 5 cannot place its map: ") +
              (!asset ? "no template at " + std::string(kSceneTemplate) : "no \"MapNode\" in the scene"));
          self->sceneFailed_ = true;
          return;
        }
        engine::SceneObject* clone = OrvoFramework::GameUtility::Clone(*asset, mapNode);
        if (clone == nullptr) {
          self->sceneFailed_ = true;
          return;
        }
        // The clone is stored before its component is checked, so OnChapterClosed can still remove
        // it when GChapter5Scene is absent.
        self->sceneTemplate = clone;
        self->sceneManager = clone->GetComponent<GChapter5Scene>();
        if (!self->sceneManager) {
          engine::Log::Error("[shapes] chapter 5: the map template has no GChapter5Scene");
          self->sceneFailed_ = true;
          return;
        }
        if (self->play_) self->play_->StartLevel(1);
      });
}

engine::Routine GChapter5MainUI::StartGame() {
  co_await ClipPlayback::Play(GraphConstants::GChapter5KCB1);
  co_await engine::Seconds(kIntroSeconds);
  // Input starts only once the map is there: a slow template load must not leave the robot dead.
  auto sceneThere = engine::Until([this] { return sceneManager || sceneFailed_; });
  co_await sceneThere;
  if (sceneManager) {
    sceneManager->StartRoutine(sceneManager->StartGuideDrag());
    co_await engine::Seconds(kGuideSeconds);
    // Closing the chapter during the guide clears sceneManager, hence the second test after the
    // wait.
    if (sceneManager) sceneManager->SetIsStart(true);
  }
  SetMaskActive(false);
}

void GChapter5MainUI::OnChapterClosed() {
  open_ = false;
  if (sceneTemplate) OrvoFramework::GameUtility::Kill(sceneTemplate.get());
  sceneTemplate = nullptr;
  sceneManager = nullptr;
  if (play_) play_->OnClose();
}

}  // namespace orvo::shapes
