/*
 * Plays a chapter that needs no input: Start posts the chapter's node, starts the timed routine
 * and the music and shows the back button, and the routine then speaks and moves the story on.
 * OnDestroy hides the button again.
 */
#include "subgames/excavator/chapters/EnterState.h"

#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/TotalMgr.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/CanvasMgr.h"

namespace orvo::excavator {

void EnterState::Start() {
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode("orvo_game_screen_03");
  StartRoutine(Run());
  if (auto* audio = AudioManager::Instance()) audio->PlayBGM(kMusic, 0.8f, true);
  if (auto* overlay = TotalMgr::Instance()) overlay->ShowBackButton();
}

void EnterState::OnDestroy() {
  if (auto* overlay = TotalMgr::Instance()) overlay->HideBackButton();
}

engine::Routine EnterState::Run() {
  co_await engine::Seconds(1.5);
  if (auto* audio = AudioManager::Instance()) audio->PlayVoice(kVoice, 1, false, false);
  co_await engine::Seconds(8);
  // The 8 s run from the moment the voice is asked for, so a narration longer than that is still
  // going when the story moves on.
  if (auto* canvas = CanvasMgr::Instance()) canvas->NextState(false);
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::EnterState, "EnterState") { t.Base<engine::Behaviour>(); }
