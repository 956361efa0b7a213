/*
 * Chapter page that puts the connecting board into the scene and decides when it accepts input.
 * Loading the board and playing the narration run independently, and the board opens only when
 * both are done, whichever comes last. introDone_ carries the narration's end over to a board that
 * arrives late. Closing the chapter removes the board.
 */
#include "subgames/rubbish/chapter3/RChapter3MainUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/rubbish/chapter3/RChapter3Board.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

RChapter3MainUI::RChapter3MainUI() : RChapterPageOf({3, "rChapter3", {C::Chapter3KCB, C::Chapter3KCB2}, kCloseNothing}) {}

RChapter3SceneManager* RChapter3MainUI::SceneManager() const { return sceneManager.get(); }

void RChapter3MainUI::StartPlay() {
  // Reset before loading, so a flag left from an earlier run cannot open the new board during the
  // narration.
  introDone_ = false;
  LoadeScene();
}

void RChapter3MainUI::LoadeScene() {
  engine::Ref<RChapter3MainUI> self(this);
  kit::OrvolandMiddleWare::LoadAsync<engine::TemplateAsset>(
      kBoardTemplate, [self](std::shared_ptr<engine::TemplateAsset> asset) {
        if (!self) return;
        // The board is a world object and hangs under the scene's map node, not under this page,
        // which is why OnChapterClosed has to remove it.
        engine::SceneObject* mapNode = engine::SceneObject::Find(kMapNode);
        if (!asset || mapNode == nullptr) {
          engine::Log::Error(std::string("[rubbish] chapter 3 cannot place its board: ") +
                             (!asset ? "no template at " + std::string(kBoardTemplate) : "no \"MapNode\" in the scene"));
          return;
        }
        engine::SceneObject* clone = OrvoFramework::GameUtility::Clone(*asset, mapNode);
        if (clone == nullptr) return;
        self->sceneTemplate = engine::Ref<engine::SceneObject>(clone);
        self->sceneManager = engine::Ref<RChapter3SceneManager>(clone->GetComponent<RChapter3SceneManager>());
        if (!self->sceneManager) {
          engine::Log::Error("[rubbish] chapter 3: the board template has no RChapter3SceneManager");
          return;
        }
        // A board that arrives after the narration opens at once.
        self->sceneManager->SetCanDrag(self->introDone_);
      });
}

engine::Routine RChapter3MainUI::StartGame() {
  // The qualified call runs the base page's version; an unqualified one would call this override
  // again.
  engine::Routine narration = RChapterPage::StartGame();
  co_await narration;
  introDone_ = true;
  // If the board is not there yet, nothing happens here and the load callback reads introDone_
  // instead.
  if (sceneManager) sceneManager->SetCanDrag(true);
}

void RChapter3MainUI::OnChapterClosed() {
  if (sceneTemplate) OrvoFramework::GameUtility::Kill(sceneTemplate.get());
  // Both references are dropped with the board, so a StartGame that resumes later finds no manager
  // to open.
  sceneTemplate = nullptr;
  sceneManager = nullptr;
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter3MainPlay, "RChapter3MainPlay") { t.Base<OrvoFramework::UILogicBase>(); }
ENGINE_REGISTER_TYPE(R::RChapter3MainUI, "RChapter3MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter3UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
