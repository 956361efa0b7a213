#pragma once
// Helpers of the loading scene that the start-up road does not use: a fade-through-colour cover, a
// yes/no panel and a network-reachability check.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/elements/ElementParts.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "shell/loading/GameLoadingProcess.h"

namespace engine::anim {
class Animator;
}

namespace orvo::shell {

class HofixTransitionUI : public Dox44::Utils::BehaviourSingleton<HofixTransitionUI> {
 public:
  engine::Ref<engine::ui::Image> transitionImage;
  engine::Color white{1, 1, 1, 1};
  engine::Color black{0, 0, 0, 1};
  std::function<void()> onTransitionComplete;
  std::function<void()> onWaitComplete;
  float fadeinDuration = 0.0f;

  // Fades the cover in over fadeoutDuration, runs onTransitionComplete (required), fades it out over
  // fadeinDuration, runs onWaitComplete when set and hides the cover.
  void Transition(float fadeoutDuration, std::function<void()> transitionComplete, float fadeIn,
                  std::function<void()> waitComplete, bool useBlack);
};

class LoadingYesNoPage : public engine::Behaviour {
 public:
  static constexpr float HideDelay = 0.15f;
  engine::Ref<engine::ui::Button> btnOk;
  engine::Ref<engine::ui::Button> btnNo;
  engine::Ref<engine::ui::Text> textTitle;
  engine::Ref<engine::ui::Text> textDes;
  engine::Ref<engine::ui::Text> okText;
  engine::Ref<engine::ui::Text> noText;
  engine::Ref<engine::anim::Animator> animator;  // optional
  std::function<void()> onOk;
  std::function<void()> onCancel;

  // The No button shows only with a cancel action.
  void Show(const std::string& info, std::function<void()> ok, std::function<void()> cancel);
  void Show(const std::string& title, const std::string& info, std::function<void()> ok, const std::string& okCaption);
  void Show(const std::string& title, const std::string& info, std::function<void()> ok, const std::string& okCaption,
            std::function<void()> no, const std::string& noCaption);
  void Activate();
  void Deactivate();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ClickOk();
  void ClickNo();
};

// Not registered with the loading element; nothing starts its check.
class GameLoadingProcessNetworkCheckControl : public Dox44::SElement::ElementBehavior<GameLoadingProcess> {
 public:
  engine::Ref<LoadingYesNoPage> tileYesNoPage;
  bool isCheckCompleted = false;

  static bool IsNetworkReachability();
  void CheckAndCompleted() { isCheckCompleted = IsNetworkReachability(); }
  engine::Routine HandleCheck();
  void OnEnable() override;
};

}  // namespace orvo::shell
