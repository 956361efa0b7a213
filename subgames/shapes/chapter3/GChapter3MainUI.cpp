/*
 * Opens chapter 3 and supplies its idle hint. StartGame speaks two clips, shows the guide hand and
 * then starts the play's hint timer, which runs GuideEff when the child stays idle.
 */
#include "subgames/shapes/chapter3/GChapter3MainUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "framework/assets/GameUtility.h"
#include "subgames/shapes/chapter3/GChapter3Play.h"
#include "subgames/shapes/shell/GraphConstants.h"

namespace orvo::shapes {

using OrvoFramework::GameUtility;
using C = GraphConstants;

GChapter3Play* GChapter3MainUI::Play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<GChapter3Play>() : nullptr;
}

void GChapter3MainUI::ResolveNodes() {
  guideDrag = engine::Ref<engine::anim::Animator>(GetVariableComponent<engine::anim::Animator>("mGuideDrag"));
}

void GChapter3MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

void GChapter3MainUI::ShowGuide(bool active) {
  if (auto* hand = GetVariable("mGuideDrag")) hand->SetActive(active);
}

engine::Routine GChapter3MainUI::StartGame() {
  engine::Ref<GChapter3Play> play(Play());
  engine::Routine first = GameUtility::PlayAndWaitAudioClip(C::GChapter3KCB1);
  co_await first;
  engine::Routine second = GameUtility::PlayAndWaitAudioClip(C::GChapter3KCB2);
  co_await second;
  ShowGuide(true);
  co_await engine::Seconds(1.0);
  // The mask lifts halfway through the hand's two seconds, so the child can already drag while the
  // hand is still showing.
  SetMaskActive(false);
  co_await engine::Seconds(1.0);
  ShowGuide(false);
  if (auto* p = play.get()) p->RefreshTimer();
}

// Leaves the mask alone, so dragging stays possible during the hint.
engine::Routine GChapter3MainUI::GuideEff() {
  engine::Routine again = GameUtility::PlayAndWaitAudioClip(C::GChapter3KCB2);
  co_await again;
  ShowGuide(true);
  co_await engine::Seconds(1.0);
  ShowGuide(false);
}

}  // namespace orvo::shapes
