#pragma once
// The loading element built in code the way the loading scene holds it: a hidden view with a bar and
// two texts (and optionally an intro video), the element with its two controllers, registered with the
// element manager; and a recorder of every progress value the model receives.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/elements/SceneElementManager.h"
#include "shell/loading/GameLoadingProcess.h"
#include "shell/loading/GameLoadingProgressControl.h"
#include "shell/loading/GameLoadingUI.h"
#include "shell/loading/LoadingMProgressBar.h"

namespace orvo::shell::testing {

struct ProgressStep {
  float value;
  ProgressSpeed speed;
  double time;  // scaled seconds when it was set
};

struct LoadingRig {
  GameLoadingProcess* process = nullptr;
  GameLoadingUI* view = nullptr;
  LoadingMProgressBar* bar = nullptr;
  engine::ui::Slider* slider = nullptr;
  engine::ui::Text* dots = nullptr;
  engine::ui::Text* info = nullptr;
  std::vector<ProgressStep> steps;
  bool completed = false;
  double completedAt = -1;
  double completedStateAt = -1;

  // `withVideo`: an intro video player on a panel under the view, playing `videoUrl` on its own.
  void Build(engine::testing::TestWorld& world, bool withVideo = false, const std::string& videoUrl = "") {
    auto* viewObject = world.Create("GameLoadingUI");
    viewObject->SetActive(false);
    auto* barObject = world.Create("Bar", viewObject);
    slider = barObject->AddComponent<engine::ui::Slider>();
    bar = barObject->AddComponent<LoadingMProgressBar>();
    bar->progressBar = slider;
    dots = world.Create("LoadingText", viewObject)->AddComponent<engine::ui::Text>();
    info = world.Create("LoadingInfoText", viewObject)->AddComponent<engine::ui::Text>();
    view = viewObject->AddComponent<GameLoadingUI>();
    view->bar = bar;
    view->loadingText = dots;
    view->loadingInfoText = info;
    if (withVideo) {
      auto* panel = world.Create("VideoPanel", viewObject);
      panel->SetActive(false);
      auto* player = world.Create("IntroVideo", panel)->AddComponent<engine::video::VideoPlayer>();
      player->SetUrl(videoUrl);
      player->SetPlayOnAwake(true);
      view->videoPlayer = player;
    }
    auto* processObject = world.Create("GameLoadingProcess");
    processObject->AddComponent<GameLogin>();
    processObject->AddComponent<GameLoadingProgressControl>();
    process = processObject->AddComponent<GameLoadingProcess>();
    process->ID = "GameLoadingProcess";
    process->ventGameUI = view;
    Dox44::SElement::SceneElementManager::Instance().RegisterElement(process);
    steps.push_back({process->Model->LoadProgress, process->Model->Speed, engine::Time::timeAsDouble()});
    process->Model->OnLoadProgressSet.Add(engine::Delegate<void(float, ProgressSpeed)>([this](float v, ProgressSpeed s) {
      steps.push_back({v, s, engine::Time::timeAsDouble()});
    }));
    process->StateModel().OnStateChange.Add(
        engine::Delegate<void(GameLoadingProcessState, GameLoadingProcessState)>(
            [this](GameLoadingProcessState, GameLoadingProcessState now) {
              if (now == GameLoadingProcessState::Completed) completedStateAt = engine::Time::timeAsDouble();
            }));
    process->StartLoading([this] {
      completed = true;
      completedAt = engine::Time::timeAsDouble();
    });
  }

  std::vector<float> Values() const {
    std::vector<float> out;
    for (const auto& s : steps) out.push_back(s.value);
    return out;
  }
  GameLoadingProcessState State() const { return process->StateModel().CurrentState(); }
};

}  // namespace orvo::shell::testing
