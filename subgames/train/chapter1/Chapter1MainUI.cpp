/*
 * Drives the timed opening of chapter 1 and the idle hint that follows it. StartGame steps through
 * narration, guide hands and drawings by fixed waits, then lowers the mask and arms the hint
 * through RefreshTimer. A drag that begins calls RefreshTimer again, which hides the hand and
 * restarts the countdown. Level and part type are read from Chapter1Play, which in turn calls back
 * here for the mask and for ClearTimer.
 */
#include "subgames/train/chapter1/Chapter1MainUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/TimeToolkit.h"
#include "subgames/train/chapter1/Chapter1Play.h"
#include "subgames/train/shell/TdConstants.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

Chapter1Play* Chapter1MainUI::Play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<Chapter1Play>() : nullptr;
}

void Chapter1MainUI::ResolveNodes() {
  AddButtonClick("mUpBtn", Action([this] { SetDesignImgActive(0); }));
  AddButtonClick("mLeftBtn", Action([this] { SetDesignImgActive(1); }));
  AddButtonClick("mRightBtn", Action([this] { SetDesignImgActive(2); }));
  guideClick = engine::Ref<engine::anim::Animator>(GetVariableComponent<engine::anim::Animator>("mGuideClick"));
  guideDrag = engine::Ref<engine::anim::Animator>(GetVariableComponent<engine::anim::Animator>("mGuideDrag"));
}

void Chapter1MainUI::StartPlay() {
  if (auto* play = Play()) play->StartLevel();
}

void Chapter1MainUI::SetDesignImgActive(int view) {
  if (auto* play = Play()) play->SetDesignImgActive(view);
}

void Chapter1MainUI::ShowGuide(const engine::Ref<engine::anim::Animator>& guide, bool active) {
  if (auto* g = guide.get()) g->sceneObject()->SetActive(active);
}

// The waits form one clock: the drag hand shows from 2 s to 4 s, the second clip and the click
// hand start at 7 s, the left drawing replaces the hand at 9 s, and the mask falls at 10 s. The
// clips are not awaited, so their lengths do not move these times.
engine::Routine Chapter1MainUI::StartGame() {
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter1KCB));
  co_await engine::Seconds(2.0);
  ShowGuide(guideDrag, true);
  if (auto* g = guideDrag.get()) {
    g->Rebind();
    g->Play("HandDrag1Anim");
  }
  co_await engine::Seconds(2.0);
  ShowGuide(guideDrag, false);
  co_await engine::Seconds(3.0);
  StartRoutine(GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter1GuanCha));
  ShowGuide(guideClick, true);
  co_await engine::Seconds(2.0);
  ShowGuide(guideClick, false);
  SetDesignImgActive(1);
  co_await engine::Seconds(1.0);
  SetMaskActive(false);
  RefreshTimer();
}

// Old timers are cleared before the new one is set, so hints do not pile up. A hint that has
// appeared stays until the next drag begins or ClearTimer runs.
void Chapter1MainUI::RefreshTimer() {
  kit::TimeToolkit::ClearAllTimer();
  StopDragGuide();
  engine::Ref<Chapter1MainUI> self(this);
  kit::TimeToolkit::SetTimeout(
      kHintSeconds,
      [self] {
        auto* page = self.get();
        if (page == nullptr) return;
        Chapter1Play* play = page->Play();
        Chapter1LevelPlay* level = play != nullptr ? play->CurrentLevel() : nullptr;
        const int type = level != nullptr ? level->type : 1;
        // The opening showed the first hand; the first level's hint for its first type shows the second.
        const bool first = play == nullptr || play->levelIndex == 0;
        // In the first level type 1 plays HandDrag2Anim and type 2 plays HandDrag1Anim; in a later
        // level type 2 plays HandDrag2Anim.
        page->PlayDragGuide(first ? (type == 1 ? 2 : 1) : type);
      },
      engine::Ref<engine::Object>(this));
}

void Chapter1MainUI::StopDragGuide() { ShowGuide(guideDrag, false); }

// Unlike RefreshTimer this arms no new countdown, so the hint stays away until something calls
// RefreshTimer again.
void Chapter1MainUI::ClearTimer() {
  StopDragGuide();
  kit::TimeToolkit::ClearAllTimer();
}

void Chapter1MainUI::PlayDragGuide(int animType) {
  ShowGuide(guideDrag, true);
  if (auto* g = guideDrag.get()) {
    g->Rebind();
    g->Play("HandDrag" + std::to_string(animType) + "Anim");
  }
}

}  // namespace orvo::train

ENGINE_REGISTER_TYPE(orvo::train::Chapter1MainUI, "Chapter1MainUI") {
  t.Base<orvo::train::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), orvo::train::TdConstants::Chapter1Template,
                                      OrvoFramework::UIType::RootUILayer);
}
