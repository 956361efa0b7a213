#pragma once
// The loading view: the intro video, then the bar with dots and a percentage, and the info line that
// follows the model. The view's object starts hidden; the loading element shows it once attached.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/elements/ElementParts.h"
#include "shell/loading/GameLoadingProcess.h"
#include "shell/loading/LoadingMProgressBar.h"

namespace orvo::shell {

class GameLoadingUI : public Dox44::SElement::ElementUI<GameLoadingProcess> {
 public:
  int pointNum = 0;
  bool isVideoPlaying = false;
  bool isVideoPlayEnd = false;
  engine::Ref<engine::ui::Text> loadingInfoText;
  engine::Ref<engine::ui::Text> loadingText;
  engine::Ref<LoadingMProgressBar> bar;
  engine::Ref<engine::video::VideoPlayer> videoPlayer;

  // Starts loading; a video that cannot play counts as ended, so start-up never waits for it.
  void OnVideoFinished(engine::video::VideoPlayer& player);
  void LoadingTextChange(std::string oldText, std::string newText);
  void ResetProgress();
  LoadingMProgressBar* MProgressBar() const { return bar.get(); }

  void HandleAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void HandleUpdate() override;

 private:
  void OnVideoError(engine::video::VideoPlayer& player, const std::string& error);
  void FinishVideo();
  void SetVideoPanelActive(bool active);
  engine::Routine EndMissingVideo();
  bool subscribed_ = false;
  engine::Ref<GameLoadingProcess> subscribedTo_;
};

}  // namespace orvo::shell
