#pragma once
// The bar of the download page: one slider in four bands (initialising, checking, downloading, loading
// the scene), a percentage and a state line in Chinese or English. Each state change starts a band
// routine that first catches the bar up to the band's start and then moves it across the band; the
// download and scene-load messages set the bar to their share of their band.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace orvo::shell {

class DownloadProgress : public engine::Behaviour {
 public:
  enum class LoadState { Initializing = 0, Checking = 1, Downloading = 2, LoadingScene = 3, Completed = 4 };

  static constexpr float INIT_START = 0.0f;
  static constexpr float INIT_END = 0.2f;
  static constexpr float CHECK_START = 0.2f;
  static constexpr float CHECK_END = 0.4f;
  static constexpr float DOWNLOAD_START = 0.4f;
  static constexpr float DOWNLOAD_END = 0.8f;
  static constexpr float LOAD_SCENE_START = 0.8f;
  static constexpr float LOAD_SCENE_END = 1.0f;
  static constexpr float STATE_TRANSITION_DURATION = 0.5f;

  struct Band {
    float start;
    float end;
    float duration;
  };
  static Band BandOf(LoadState state);
  // The state line of a state in the current language ("" for a value outside the enumeration).
  static std::string StateLine(LoadState state);
  // Bytes as megabytes with one decimal.
  static std::string Megabytes(int64_t bytes);

  engine::Ref<engine::ui::Slider> progressSlider;
  engine::Ref<engine::ui::Text> progressText;
  engine::Ref<engine::ui::Text> stateText;

  void Initialize(std::function<void(LoadState)> onStateComplete);
  void SetState(LoadState newState);
  void UpdateDownloadProgress(int currentCount, int totalCount, int64_t currentSizeBytes, int64_t totalSizeBytes);
  void UpdateLoadSceneProgress(float progress);
  void UpdateProgressText();
  void UpdateInfoText(const std::string& info);
  void SetProgressImmediate(float progress);
  LoadState CurrentState() const { return currentState; }
  float Value() const;

  void OnDestroy() override;

 private:
  engine::Routine BandRoutine();
  void StartBand();
  void StopBand();
  void SetSlider(float value);

  LoadState currentState = LoadState::Initializing;
  engine::RoutineHandle bandRoutine_;
  std::function<void(LoadState)> onStateComplete;
};

}  // namespace orvo::shell
