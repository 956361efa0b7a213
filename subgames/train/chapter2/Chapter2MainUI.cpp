/*
 * Runs the introduction of a chapter page and hands the game itself to Chapter2MainPlay. StartPlay
 * shows the current level, while StartGame keeps the mask up through two voices and lifts it last.
 */
#include "subgames/train/chapter2/Chapter2MainUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "framework/pages/UIType.h"
#include "subgames/train/chapter2/Chapter2Play.h"
#include "subgames/train/shell/TdConstants.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

// Gives null when there is no play node or it lacks the component; StartPlay then shows no level.
Chapter2MainPlay* Chapter2MainUI::Play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<Chapter2MainPlay>() : nullptr;
}

void Chapter2MainUI::ResolveNodes() {
  guideClick = engine::Ref<engine::anim::Animator>(GetVariableComponent<engine::anim::Animator>("guideClick"));
}

void Chapter2MainUI::StartPlay() {
  if (auto* play = Play()) play->StartLevel();
}

// The hand appears before the second voice is awaited and goes when it ends. The reference is read
// again after the wait, since the object may have been destroyed meanwhile.
engine::Routine Chapter2MainUI::StartGame() {
  engine::Routine first = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter2KCB);
  co_await first;
  engine::Routine second = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter2Guide);
  if (auto* g = guideClick.get()) g->sceneObject()->SetActive(true);
  co_await second;
  if (auto* g = guideClick.get()) g->sceneObject()->SetActive(false);
  SetMaskActive(false);
}

}  // namespace orvo::train

ENGINE_REGISTER_TYPE(orvo::train::Chapter2MainUI, "Chapter2MainUI") {
  t.Base<orvo::train::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), orvo::train::TdConstants::Chapter2Template,
                                      OrvoFramework::UIType::RootUILayer);
}
