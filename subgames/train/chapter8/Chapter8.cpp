/*
 * Runs spoken question levels one after another, with a single level counter as the shared state.
 * The page resets the counter through GameStart, plays its two opening clips and then calls
 * CheckNextLevel, which shows the first level. A right press leads back to the same call once its
 * effect is over, while a wrong press leaves the counter alone. When the counter passes the last
 * level, the play publishes the completion event, and the page base answers it by moving on.
 */
#include "subgames/train/chapter8/Chapter8.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdLevels.h"
#include "subgames/train/shell/TdNodes.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

// ---- the page ----

Chapter8LevelPlay* Chapter8MainUI::Play() const { return MainPlayAs<Chapter8LevelPlay>(); }

void Chapter8MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

engine::Routine Chapter8MainUI::StartGame() {
  engine::Routine first = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter8KCB1);
  co_await first;
  engine::Routine second = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter8KCB2);
  co_await second;
  // CheckNextLevel only starts the level's prompt and does not wait for it, so the mask goes while
  // the prompt may still be playing.
  if (auto* play = Play()) play->CheckNextLevel();
  SetMaskActive(false);
}

// ---- a level ----

void Chapter8ResponseItem::Awake() { SetEffNodeActive(false); }

void Chapter8ResponseItem::Start() {
  // The listeners hold a Ref and test it at press time instead of capturing a bare this.
  engine::Ref<Chapter8ResponseItem> self(this);
  if (auto* right = correctBtn.get()) {
    right->onClick.AddListener([self] {
      if (auto* item = self.get()) item->OnRight();
    });
  }
  for (const auto& button : errorBtn) {
    if (auto* wrong = button.get()) {
      wrong->onClick.AddListener([self] {
        if (auto* item = self.get()) item->OnWrong();
      });
    }
  }
}

void Chapter8ResponseItem::SetEffNodeActive(bool active) { Show(effNode, active); }

void Chapter8ResponseItem::SetLevelStart(const std::string& audioName) { StartRoutine(PlaySound(audioName, {})); }

engine::Routine Chapter8ResponseItem::PlaySound(std::string soundName, std::string soundName2) {
  engine::Routine first = GameUtility::PlayAndWaitAudioClip(std::move(soundName));
  co_await first;
  // A level prompt passes no second clip and ends here; a wrong press passes two, played in order.
  if (soundName2.empty()) co_return;
  engine::Routine second = GameUtility::PlayAndWaitAudioClip(std::move(soundName2));
  co_await second;
}

// The effect stays up for the sound's length plus 0.5 s, so a 1.2 s sound gives 1.7 s. It is
// hidden before CheckNextLevel switches the level.
engine::Routine Chapter8ResponseItem::PlaySuccEffect() {
  SetEffNodeActive(true);
  engine::Routine sound = GameUtility::PlayAndWaitAudioClip(TdConstants::SuccSound);
  co_await sound;
  co_await engine::Seconds(kAfterSuccess);
  SetEffNodeActive(false);
  if (auto* p = play.get()) p->CheckNextLevel();
}

void Chapter8ResponseItem::OnRight() { StartRoutine(PlaySuccEffect()); }

void Chapter8ResponseItem::OnWrong() {
  // The sounds start before the animator is looked up, so a missing animator costs only the
  // animation.
  StartRoutine(PlaySound(TdConstants::ErrorSound, TdConstants::Chapter8Error));
  auto* p = play.get();
  auto* animator = p != nullptr ? p->anim.get() : nullptr;
  if (animator == nullptr) {
    OrvoFramework::Log::Error("chapter 8: no animator for " + errorAnimName);
    return;
  }
  // Rebinding and playing from time 0 make a repeated mistake show the animation from its
  // beginning again.
  animator->Rebind();
  animator->Play(errorAnimName, -1, 0.0f);
}

// ---- the play ----

Chapter8LevelPlay::Chapter8LevelPlay()
    : audioNames{TdConstants::Chapter8Level1, TdConstants::Chapter8Level2, TdConstants::Chapter8Level3} {}

void Chapter8LevelPlay::CheckNextLevel() {
  // The counter starts at -1, so with three levels the calls give 0, 1 and 2, and the fourth gives
  // 3 and completes the chapter. completed_ keeps a further call from publishing again.
  ++_curLevelsIndex;
  if (_curLevelsIndex >= static_cast<int>(levels.size())) {
    if (completed_) return;
    completed_ = true;
    if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter8CompleteEvent::Create(true));
    return;
  }
  ShowOnlyLevel(levels, _curLevelsIndex);
  auto* level = levels[static_cast<size_t>(_curLevelsIndex)].get();
  if (level == nullptr) return;
  // The levels are a registered field and the names are fixed in the constructor, so their lengths
  // can differ: a fourth level would be shown without a prompt.
  if (_curLevelsIndex < static_cast<int>(audioNames.size())) level->SetLevelStart(audioNames[static_cast<size_t>(_curLevelsIndex)]);
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter8MainUI, "Chapter8MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter8Template, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::Chapter8ResponseItem, "Chapter8ResponseItem") {
  using R = T::Chapter8ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("play", &R::play);
  t.Field("correctBtn", &R::correctBtn);
  t.Field("errorBtn", &R::errorBtn);
  t.Field("errorAnimName", &R::errorAnimName);
  t.Field("effNode", &R::effNode);
}
ENGINE_REGISTER_TYPE(T::Chapter8LevelPlay, "Chapter8LevelPlay") {
  using L = T::Chapter8LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  // Nothing in this class assigns these two; they are filled through the registration.
  t.Field("levels", &L::levels);
  t.Field("anim", &L::anim);
}
