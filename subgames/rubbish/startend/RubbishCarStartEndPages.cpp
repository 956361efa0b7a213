/*
 * Runs two pages that each pause the music, play a video and move the visit on when it ends. The
 * start page waits for its clip to load before it subscribes to the player; the end page uses the
 * clip already on its player and loads a voice alongside. A normal end goes through OnVideoEnd,
 * where `ended_` lets only the first call pass. The end page then runs EndEff, which waits for the
 * voice before it records.
 */
#include "subgames/rubbish/startend/RubbishCarStartEndPages.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/rubbish/shell/RChapterPage.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"
#include "subgames/rubbish/shell/RubbishCarMainTaskHelperPage.h"

namespace orvo::rubbish {
namespace {

using Player = engine::video::VideoPlayer;
using PlayerHandler = engine::Delegate<void(Player&)>;

void PauseMusic() {
  auto* audio = OrvoFramework::GameMain::Audio();
  if (audio != nullptr && audio->IsBackgroundPlaying()) audio->PauseBackgroundMusic(true);
}

engine::Ref<Player> PlayerOf(const OrvoFramework::UILogicBase& page) {
  return engine::Ref<Player>(page.GetVariableComponent<Player>("mVideo"));
}

// True when the player can reach its end: it has something to play and is on the screen.
bool CanPlay(Player* player) {
  // An inactive player would never report its end and the page would wait for good, so being on
  // screen counts as much as having a clip.
  return player != nullptr && player->clip() != nullptr && player->sceneObject()->activeInHierarchy();
}

}  // namespace

// ---- start ----

void RubbishCarMainTaskStart::OnOpen(const OrvoFramework::UIArgs&) {
  UILogicBase::OnOpen({});
  ended_ = false;
  PauseMusic();
  video = PlayerOf(*this);
  // The page may be gone when the clip arrives; the reference then tests false and the clip is
  // dropped.
  engine::Ref<RubbishCarMainTaskStart> self(this);
  kit::OrvolandMiddleWare::LoadAsync<engine::video::VideoClip>(
      RubbishCarConstants::OpeningVideo, [self](std::shared_ptr<engine::video::VideoClip> clip) {
        if (self) self->OnClipArrived(std::move(clip));
      });
}

void RubbishCarMainTaskStart::OnClipArrived(std::shared_ptr<engine::video::VideoClip> clip) {
  Player* player = video.get();
  if (clip == nullptr || player == nullptr) {
    OrvoFramework::Log::Error("[rubbish] opening video {0} is missing; it counts as ended",
                              std::string(RubbishCarConstants::OpeningVideo));
    // With a player present the failure takes the normal end path, which also stops and hides it;
    // without one there is nothing to release.
    if (player != nullptr) {
      OnVideoEnd(*player);
    } else {
      RecordAndPressNext(kKey);
    }
    return;
  }
  player->SetClip(std::move(clip));
  // The handler goes on before Play, so the end can't be missed however short the video is.
  player->loopPointReached += PlayerHandler::Bind(this, &RubbishCarMainTaskStart::OnVideoEnd);
  player->Play();
}

void RubbishCarMainTaskStart::Release(Player& player) {
  player.Stop();
  player.sceneObject()->SetActive(false);
  player.loopPointReached -= PlayerHandler::Bind(this, &RubbishCarMainTaskStart::OnVideoEnd);
}

void RubbishCarMainTaskStart::OnVideoEnd(Player& player) {
  if (ended_) return;
  ended_ = true;
  OrvoFramework::Log::Info("[rubbish] opening video ended");
  Release(player);
  RecordAndPressNext(kKey);
}

// ---- end ----

void RubbishCarMainTaskEnd::OnOpen(const OrvoFramework::UIArgs&) {
  UILogicBase::OnOpen({});
  ended_ = false;
  // The flag and the clip are cleared before LoadVoice starts, so EndEff can't take an earlier
  // opening's voice for this one's.
  voiceLoaded_ = false;
  PauseMusic();
  BGMStart = nullptr;
  whiteStar = engine::Ref<engine::SceneObject>(GetVariable("mWhiteStar"));
  if (auto* star = whiteStar.get()) star->SetActive(false);
  video = PlayerOf(*this);
  StartRoutine(LoadVoice());
  Player* player = video.get();
  if (CanPlay(player)) {
    player->loopPointReached += PlayerHandler::Bind(this, &RubbishCarMainTaskEnd::OnVideoEnd);
    player->Play();
    return;
  }
  OrvoFramework::Log::Error("[rubbish] closing video is missing; it counts as ended");
  ended_ = true;
  // Release also runs here with no handler attached, since the subscription above was skipped.
  if (player != nullptr) Release(*player);
  StartRoutine(EndEff());
}

engine::Routine RubbishCarMainTaskEnd::LoadVoice() {
  engine::Ref<RubbishCarMainTaskEnd> self(this);
  // The clip is handed over through a callback that may outlive the page, so it holds a reference
  // and checks it.
  std::function<void(OrvoFramework::GameUtility::AudioClipPtr)> keep = [self](auto clip) {
    if (self) self->BGMStart = std::move(clip);
  };
  engine::Routine load =
      OrvoFramework::GameUtility::GetAudioClipByResources(RubbishCarConstants::ChapterEndVideoVoice, std::move(keep));
  co_await load;
  // Set whether or not a clip came; otherwise a failed load would keep EndEff waiting forever.
  voiceLoaded_ = true;
}

void RubbishCarMainTaskEnd::Release(Player& player) {
  player.Stop();
  player.loopPointReached -= PlayerHandler::Bind(this, &RubbishCarMainTaskEnd::OnVideoEnd);
}

void RubbishCarMainTaskEnd::OnVideoEnd(Player& player) {
  if (ended_) return;
  ended_ = true;
  OrvoFramework::Log::Info("[rubbish] closing video ended");
  Release(player);
  StartRoutine(EndEff());
}

engine::Routine RubbishCarMainTaskEnd::EndEff() {
  // The voice normally arrives long before the video ends; a video shorter than its load waits here.
  while (!voiceLoaded_) co_await engine::NextFrame();
  if (auto* star = whiteStar.get()) star->SetActive(true);
  float length = 0.0f;
  // Without a clip the length stays 0 and the page moves on with no pause for a voice. With a 2.5
  // s clip the next page comes 2.5 s after the star shows, even when there is no audio service to
  // play it.
  if (BGMStart) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(BGMStart, false, 1.0f);
    length = OrvoFramework::GameUtility::GetAudioClipLength(BGMStart);
  }
  co_await engine::Seconds(length);
  RecordAndPressNext(kKey);
}

void RubbishCarMainTaskEnd::OnClose() {
  UILogicBase::OnClose();
  // Covers a page left while its video is still running; after a normal end the player has already
  // been released once.
  if (auto* player = video.get()) Release(*player);
  // As the last page the sub-game is over and the music stays paused under the hub's result page.
  auto* ui = OrvoFramework::GameMain::UI();
  auto* navigator = ui == nullptr ? nullptr : ui->GetUI<RubbishCarMainTaskHelperPage>();
  // Both tests are needed. With recyclables chosen first the end page is number 11 and the hub
  // follows as 12, so the music resumes; number 12 is then the last page, but its key is
  // "rChapter5". With recyclables third the end page is number 22 and last, and the music stays
  // paused.
  const bool last = navigator != nullptr && navigator->IsLastProcedure() &&
                    navigator->KeyOf(navigator->CurrentProcedure) == kKey;
  if (auto* audio = OrvoFramework::GameMain::Audio(); audio != nullptr && !last) audio->ResumeBackgroundMusic(true);
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

// The registered name is the one the navigator's page list looks up; the template has a different
// name, InitWindow.
ENGINE_REGISTER_TYPE(R::RubbishCarMainTaskStart, "RubbishCarMainTaskStart") {
  t.Base<OrvoFramework::UILogicBase>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("InitWindow"),
                                      OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(R::RubbishCarMainTaskEnd, "RubbishCarMainTaskEnd") {
  t.Base<OrvoFramework::UILogicBase>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("EndWindow"),
                                      OrvoFramework::UIType::RootUILayer);
}
