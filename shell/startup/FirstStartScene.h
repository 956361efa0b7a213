#pragma once
// The first scene: the splash fades out over one second, then the consent panel (until the user has
// agreed once) or straight on to the loading scene. Consent is the stored setting "isAgreeLaunch".
#include <memory>
#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace orvo::shell {

class FirstStartScene : public engine::Behaviour {
 public:
  static constexpr const char* AgreeLaunchKey = "isAgreeLaunch";
  static constexpr double SplashSeconds = 1.0;

  engine::Ref<engine::SceneObject> fristLaunchUI;  // the consent panel
  std::string nextSceneName = "Loading";
  engine::Ref<engine::ui::Image> mTexture;  // the splash
  bool isPlay = false;
  bool isAgreeOrvoLaunch = false;

  // Any stored value counts as consent.
  void IsAgreeLaunch();
  void SaveAgreeLaunchInfoData();
  void LaunchGame();
  // The agree path.
  void Next();
  void Launch();

  void Start() override;

 private:
  engine::Routine StartUp();
};

// The consent panel's buttons.
class LaunchInfoUIBehaviour : public engine::Behaviour {
 public:
  // The makers' policy pages (deployment settings).
  static const std::string UserAgreement;
  static const std::string PrivacyPolicy;
  static const std::string ChildProtectionStatement;

  engine::Ref<FirstStartScene> firstStartScene;
  engine::Ref<engine::ui::Button> YesBtn;
  engine::Ref<engine::ui::Button> NoBtn;
  engine::Ref<engine::ui::Button> userAgreementBtn;
  engine::Ref<engine::ui::Button> privacyPolicyBtn;
  engine::Ref<engine::ui::Button> childProtectionStatementBtn;

  void AgreeEvent();
  void QuitGame();
  void Start() override;
};

// The entry component of the loading scene: when loading completes it loads the entrance template and
// instantiates it.
class GameLoadingScene : public engine::Behaviour {
 public:
  std::string hotFixedEntranceLocation;

  void HotfixCompleted();
  void EntranceObjectCompleted(engine::assets::AssetHandle& handle);
  void Start() override;

 private:
  std::shared_ptr<engine::assets::AssetHandle> entranceHandle_;
  std::shared_ptr<engine::assets::InstantiateOperation> instantiate_;
};

class GameInit : public engine::Behaviour {
 public:
  void Start() override;
};

}  // namespace orvo::shell
