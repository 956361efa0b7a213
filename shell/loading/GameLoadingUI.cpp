/*
 * Drives the loading view: the intro video, the info line and the percentage text. While enabled
 * it listens to the model's text and to the player's end and error events. The end of the clip, a
 * playback error and a missing player all lead to FinishVideo, which hides the video panel and
 * starts the loading process. The view must be attached to its element before it is enabled, since
 * OnEnable reaches the model through _context.
 */
#include "shell/loading/GameLoadingUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/elements/SceneElementManager.h"
#include "framework/kernel/UtilityText.h"

namespace orvo::shell {

namespace {
using TextHandler = engine::Delegate<void(std::string, std::string)>;
using VideoHandler = engine::Delegate<void(engine::video::VideoPlayer&)>;
using VideoErrorHandler = engine::Delegate<void(engine::video::VideoPlayer&, const std::string&)>;
}  // namespace

void GameLoadingUI::SetVideoPanelActive(bool active) {
  // Switches the player's parent object rather than the player itself; without a player or a
  // parent nothing happens.
  if (videoPlayer && videoPlayer->object().parent()) videoPlayer->object().parent()->SetActive(active);
}

void GameLoadingUI::HandleAwake() { SetVideoPanelActive(true); }

void GameLoadingUI::OnEnable() {
  pointNum = 0;
  ResetProgress();
  if (loadingInfoText) loadingInfoText->text = "";
  if (_context && _context->Model && !subscribed_) {
    _context->Model->LoadingText.OnValueChange.Add(TextHandler::Bind(this, &GameLoadingUI::LoadingTextChange));
    // Remembered so that OnDisable unsubscribes from the element used here, whatever _context
    // holds by then.
    subscribedTo_ = _context;
    if (videoPlayer) {
      videoPlayer->loopPointReached.Add(VideoHandler::Bind(this, &GameLoadingUI::OnVideoFinished));
      videoPlayer->errorReceived.Add(VideoErrorHandler::Bind(this, &GameLoadingUI::OnVideoError));
    }
    subscribed_ = true;
  }
  // Without a player no end or error event can arrive, so a routine ends the video phase instead.
  // Enabling the view again after that phase does not repeat it.
  if (!videoPlayer && !isVideoPlayEnd) StartRoutine(EndMissingVideo());
}

void GameLoadingUI::OnDisable() {
  if (!subscribed_) return;
  // The element may already be gone when its scene unloads.
  if (subscribedTo_ && subscribedTo_->Model)
    subscribedTo_->Model->LoadingText.OnValueChange.Remove(TextHandler::Bind(this, &GameLoadingUI::LoadingTextChange));
  subscribedTo_ = nullptr;
  if (videoPlayer) {
    videoPlayer->loopPointReached.Remove(VideoHandler::Bind(this, &GameLoadingUI::OnVideoFinished));
    videoPlayer->errorReceived.Remove(VideoErrorHandler::Bind(this, &GameLoadingUI::OnVideoError));
  }
  subscribed_ = false;
}

engine::Routine GameLoadingUI::EndMissingVideo() {
  // OnInit itself activates this view, so without the wait StartLoading could be called before the
  // element's initialisation has finished.
  co_await engine::NextFrame();
  engine::Log::Warning("GameLoadingUI: there is no intro video; loading starts at once");
  FinishVideo();
}

void GameLoadingUI::OnVideoError(engine::video::VideoPlayer& player, const std::string& error) {
  engine::Log::Warning("GameLoadingUI: the intro video cannot play (" + error + "); loading starts at once");
  OnVideoFinished(player);
}

void GameLoadingUI::OnVideoFinished(engine::video::VideoPlayer&) { FinishVideo(); }

void GameLoadingUI::FinishVideo() {
  if (isVideoPlayEnd) return;  // an error and the end of the clip both report it
  engine::Log::Info("视频播放完成");
  isVideoPlaying = false;
  // Set before the process is looked up, so a later event does not try again even if none was
  // found.
  isVideoPlayEnd = true;
  SetVideoPanelActive(false);
  auto* process = Dox44::SElement::SceneElementManager::Instance().Resolve<GameLoadingProcess>();
  if (!process) {
    engine::Log::Error("GameLoadingUI: no GameLoadingProcess to start");
    return;
  }
  process->StartLoading();
}

// Ignores both arguments and reads the text from the model. A text that arrives before the video
// has ended also marks it as playing and shows the panel.
void GameLoadingUI::LoadingTextChange(std::string, std::string) {
  if (!isVideoPlayEnd && !isVideoPlaying) {
    isVideoPlaying = true;
    SetVideoPanelActive(true);
  }
  if (!_context || !_context->Model) return;
  const std::string& text = _context->Model->LoadingText.Value();
  if (loadingInfoText) loadingInfoText->text = text;
  engine::Log::Info("[loading] " + text);
}

void GameLoadingUI::ResetProgress() {
  if (bar) bar->ResetToZero();
}

void GameLoadingUI::HandleUpdate() {
  if (loadingText) {
    const float value = bar ? bar->CurrentPercentage() : 0.0f;
    // The cast drops the fraction: with two dots and the bar at 0.429 the text is "..(42)%".
    loadingText->text = std::string(static_cast<size_t>(pointNum), '.') +
                        OrvoFramework::Utility::Text::Format("({0})%", static_cast<int>(value * 100.0f));
  }
  // The dots go through 0, 1, 2, 3 and back to 0, one step every 30 frames, so their pace follows
  // the frame rate.
  if (engine::Time::frameCount() % 30 == 0) pointNum = pointNum >= 3 ? 0 : pointNum + 1;
}

}  // namespace orvo::shell

// Registers the view's four object references by name; running state such as pointNum is left out.
ENGINE_REGISTER_TYPE(orvo::shell::GameLoadingUI, "GameLoadingUI") {
  using orvo::shell::GameLoadingUI;
  t.Base<engine::Behaviour>();
  t.Field("loadingInfoText", &GameLoadingUI::loadingInfoText);
  t.Field("loadingText", &GameLoadingUI::loadingText);
  t.Field("bar", &GameLoadingUI::bar);
  t.Field("videoPlayer", &GameLoadingUI::videoPlayer);
}
