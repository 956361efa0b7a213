/*
 * Drives the progress bar, its percentage and its state line from a current state and at most one
 * running band routine. Initialize and SetState start a band, and starting one stops the one
 * before. When a band ends, the callback given to Initialize receives its state, and the owner
 * decides what follows. The two progress messages switch to their own state if needed, and a full
 * scene load moves on to Completed by itself.
 */
#include "shell/download/DownloadProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/kernel/UtilityText.h"
#include "shell/download/DownloadLanguage.h"

namespace orvo::shell {

using Text = OrvoFramework::Utility::Text;

DownloadProgress::Band DownloadProgress::BandOf(LoadState state) {
  switch (state) {
    case LoadState::Initializing: return {INIT_START, INIT_END, 2.0f};
    case LoadState::Checking: return {CHECK_START, CHECK_END, 2.0f};
    case LoadState::Downloading: return {DOWNLOAD_START, DOWNLOAD_END, 1.0f};
    case LoadState::LoadingScene: return {LOAD_SCENE_START, LOAD_SCENE_END, 2.0f};
    case LoadState::Completed: break;
  }
  // Completed gets an empty band at the end of the bar: the bar catches up to 1, stays there for
  // one second, and then the callback is told.
  return {1.0f, 1.0f, 1.0f};
}

std::string DownloadProgress::StateLine(LoadState state) {
  const bool zh = DownloadTextIsChinese();
  switch (state) {
    case LoadState::Initializing: return zh ? "初始化中..." : "Initializing...";
    case LoadState::Checking: return zh ? "检查更新中..." : "Checking for updates...";
    case LoadState::Downloading: return zh ? "下载中..." : "Downloading...";
    case LoadState::LoadingScene: return zh ? "加载场景中..." : "Loading scene...";
    case LoadState::Completed: return zh ? "完成" : "Completed";
  }
  return "";
}

std::string DownloadProgress::Megabytes(int64_t bytes) {
  return Text::Format("{0:F1}", static_cast<double>(bytes) / 1048576.0);
}

float DownloadProgress::Value() const {
  const engine::ui::Slider* slider = progressSlider.get();
  return slider ? slider->value() : 0.0f;
}

void DownloadProgress::SetSlider(float value) {
  if (engine::ui::Slider* slider = progressSlider.get()) slider->SetValue(value);
}

// Calls StartBand itself, because currentState is already Initializing here and SetState would see
// no change and start nothing.
void DownloadProgress::Initialize(std::function<void(LoadState)> callback) {
  onStateComplete = std::move(callback);
  currentState = LoadState::Initializing;
  SetSlider(0.0f);
  UpdateInfoText(StateLine(currentState));
  UpdateProgressText();
  StartBand();
}

void DownloadProgress::SetState(LoadState newState) {
  const bool changed = newState != currentState;
  currentState = newState;
  UpdateInfoText(StateLine(currentState));
  // Repeating the current state only rewrites its line; restarting the band would throw the bar
  // back and delay the callback.
  if (!changed) return;
  engine::Log::Info("DownloadProgress state: " + StateLine(currentState));
  StartBand();
}

void DownloadProgress::UpdateDownloadProgress(int currentCount, int totalCount, int64_t currentSizeBytes,
                                              int64_t totalSizeBytes) {
  if (currentState != LoadState::Downloading) SetState(LoadState::Downloading);
  // A total of 0 counts as 1, so that an empty download neither divides by nothing nor overshoots.
  const float share = std::min(1.0f, static_cast<float>(currentCount) / static_cast<float>(std::max(1, totalCount)));
  // The bar follows the file count, and the sizes appear only in the text: 3 of 4 files give 0.4 +
  // 0.4 * 0.75 = 0.7. A negative count stays at the start of the band.
  SetSlider(share < 0 ? DOWNLOAD_START : DOWNLOAD_START + (DOWNLOAD_END - DOWNLOAD_START) * share);
  UpdateProgressText();
  const bool zh = DownloadTextIsChinese();
  UpdateInfoText(std::string(zh ? "文件 " : "File ") + Megabytes(currentSizeBytes) + "MB / " +
                 Megabytes(totalSizeBytes) + "MB");
}

void DownloadProgress::UpdateLoadSceneProgress(float progress) {
  if (currentState != LoadState::LoadingScene) SetState(LoadState::LoadingScene);
  const float share = std::min(1.0f, progress);
  // Half a scene load gives 0.8 + 0.2 * 0.5 = 0.9.
  SetSlider(share < 0 ? LOAD_SCENE_START : LOAD_SCENE_START + (LOAD_SCENE_END - LOAD_SCENE_START) * share);
  UpdateProgressText();
  UpdateInfoText(DownloadTextIsChinese() ? "加载场景中... " : "Loading scene... ");
  // Comes last because SetState writes the Completed line, which the loading text above would
  // otherwise overwrite.
  if (progress >= 1.0f) SetState(LoadState::Completed);
}

void DownloadProgress::UpdateProgressText() {
  if (engine::ui::Text* text = progressText.get())
    text->text = Text::Format("{0}%", static_cast<int>(Value() * 100.0f));
}

void DownloadProgress::UpdateInfoText(const std::string& info) {
  if (engine::ui::Text* text = stateText.get()) text->text = info;
}

// The band is stopped first, or its next frame would overwrite the value. The state and its line
// stay as they are, and the stopped band no longer reports to the callback.
void DownloadProgress::SetProgressImmediate(float progress) {
  StopBand();
  SetSlider(std::clamp(progress, 0.0f, 1.0f));
  UpdateProgressText();
}

void DownloadProgress::StopBand() {
  if (bandRoutine_.IsRunning()) StopRoutine(bandRoutine_);
  bandRoutine_ = {};
}

void DownloadProgress::StartBand() {
  StopBand();
  // Without a scene object that is active in the hierarchy no routine is started, so the callback
  // is not called for this state.
  if (!sceneObject() || !object().activeInHierarchy()) return;
  bandRoutine_ = StartRoutine(BandRoutine());
}

engine::Routine DownloadProgress::BandRoutine() {
  const LoadState state = currentState;
  const float from = Value();
  const Band band = BandOf(state);
  // Catch-up happens only when the bar is behind: entering Checking at 0.1, it stands at 0.15
  // after 0.25 of the 0.5 seconds.
  if (from < band.start) {
    float t = 0;
    while (t < STATE_TRANSITION_DURATION) {
      t += engine::Time::deltaTime();
      SetSlider(from + std::min(1.0f, t / STATE_TRANSITION_DURATION) * (band.start - from));
      co_await engine::NextFrame();
    }
  }
  if (state != LoadState::Downloading) {
    float t = 0;
    while (t < band.duration) {
      t += engine::Time::deltaTime();
      // One second into Checking gives 0.2 + 0.5 * 0.2 = 0.3. The cap at 1 keeps a long last frame
      // from carrying the bar past the end of the band.
      SetSlider(band.start + std::min(1.0f, t / band.duration) * (band.end - band.start));
      UpdateProgressText();
      co_await engine::NextFrame();
    }
  }
  SetSlider(band.end);
  UpdateProgressText();
  if (onStateComplete) {
    // Called through a copy, because a callback that calls Initialize replaces onStateComplete and
    // would destroy the function while it is running.
    auto callback = onStateComplete;
    callback(state);
  }
}

void DownloadProgress::OnDestroy() { StopBand(); }

}  // namespace orvo::shell

// Only the three widget references are registered; the state, the routine handle and the callback
// exist at run time alone.
ENGINE_REGISTER_TYPE(orvo::shell::DownloadProgress, "DownloadProgress") {
  using orvo::shell::DownloadProgress;
  t.Base<engine::Behaviour>();
  t.Field("progressSlider", &DownloadProgress::progressSlider);
  t.Field("progressText", &DownloadProgress::progressText);
  t.Field("stateText", &DownloadProgress::stateText);
}
