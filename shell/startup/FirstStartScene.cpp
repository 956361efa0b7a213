/*
 * Carries the app from the splash to its first hot-loaded object. The first scene waits out the
 * splash and then either loads the next scene or shows the consent panel, whose agree button
 * stores the consent and takes the same way on. The loading scene runs the loading process, then
 * loads a template by its configured location and instantiates it; each step is started by the
 * completion callback of the one before. The registrations at the end expose the fields by name.
 */
#include "shell/startup/FirstStartScene.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tween/UiTweens.h"
#include "foundation/elements/SceneElementManager.h"
#include "shell/browser/BrowserWrapper.h"
#include "shell/loading/GameLoadingProcess.h"

#ifndef ORVO_USER_AGREEMENT_URL
#error "ORVO_USER_AGREEMENT_URL must be set by the build"
#endif

namespace orvo::shell {

namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

// --- FirstStartScene --------------------------------------------------------------------------------------

void FirstStartScene::IsAgreeLaunch() {
  if (engine::storage::StoredSettings::HasKey(AgreeLaunchKey)) isAgreeOrvoLaunch = true;
}

void FirstStartScene::SaveAgreeLaunchInfoData() {
  // The stored 0 still means agreed, because IsAgreeLaunch only asks whether the key exists.
  // Reading the value instead would put the panel before users who have already agreed.
  engine::storage::StoredSettings::SetInt(AgreeLaunchKey, 0);
  // Written out before LaunchGame leaves the scene.
  engine::storage::StoredSettings::Save();
}

void FirstStartScene::LaunchGame() {
  isPlay = true;
  if (fristLaunchUI) fristLaunchUI->SetActive(false);
  if (mTexture) mTexture->object().SetActive(false);
  engine::Runtime::Current().scenes().LoadScene(nextSceneName, engine::LoadSceneMode::Single);
}

void FirstStartScene::Next() {
  engine::Log::Info(std::string("使用须知 授权成功") + BoolText(isAgreeOrvoLaunch));
  isAgreeOrvoLaunch = true;
  SaveAgreeLaunchInfoData();
  LaunchGame();
}

// Plays the sequence again without clearing the flag, so consent given earlier in this session
// still holds.
void FirstStartScene::Launch() { StartRoutine(StartUp()); }

void FirstStartScene::Start() {
  // Cleared here because IsAgreeLaunch can only turn the flag on.
  isAgreeOrvoLaunch = false;
  if (fristLaunchUI) fristLaunchUI->SetActive(false);
  StartRoutine(StartUp());
}

// Consent is read from the settings before the wait, but the branch is chosen after it, from the
// flag as it stands then.
engine::Routine FirstStartScene::StartUp() {
  if (fristLaunchUI) fristLaunchUI->SetActive(false);
  IsAgreeLaunch();
  if (mTexture) {
    // Back to opaque, so that a second run through Launch fades from the start again.
    mTexture->color.a = 1.0f;
    mTexture->object().SetActive(true);
    engine::tween::FadeTo(*mTexture, 0.0f, SplashSeconds);
  }
  // The wait is as long as the fade, so the branch comes as the splash is gone. It also runs when
  // there is no splash image.
  co_await engine::Seconds(SplashSeconds);
  if (isAgreeOrvoLaunch) {
    engine::Log::Info(std::string("使用须知 已授权") + BoolText(isAgreeOrvoLaunch));
    LaunchGame();
  } else {
    engine::Log::Info(std::string("?使用须知 未授权") + BoolText(isAgreeOrvoLaunch));
    if (fristLaunchUI) fristLaunchUI->SetActive(true);
  }
}

// --- LaunchInfoUIBehaviour --------------------------------------------------------------------------------

const std::string LaunchInfoUIBehaviour::UserAgreement = ORVO_USER_AGREEMENT_URL;
const std::string LaunchInfoUIBehaviour::PrivacyPolicy = ORVO_PRIVACY_POLICY_URL;
const std::string LaunchInfoUIBehaviour::ChildProtectionStatement = ORVO_CHILD_PROTECTION_URL;

void LaunchInfoUIBehaviour::AgreeEvent() {
  if (firstStartScene) firstStartScene->Next();
}

// Stores nothing, so the next start asks for consent again.
void LaunchInfoUIBehaviour::QuitGame() {
  engine::Log::Info("LaunchInfoUIBehaviour: consent refused, quitting");
  engine::platform::Platform::Quit();
}

void LaunchInfoUIBehaviour::Start() {
  using Handler = engine::Delegate<void()>;
  if (NoBtn) NoBtn->onClick.AddListener(Handler::Bind(this, &LaunchInfoUIBehaviour::QuitGame));
  if (YesBtn) YesBtn->onClick.AddListener(Handler::Bind(this, &LaunchInfoUIBehaviour::AgreeEvent));
  // The handler outlives this call, so it captures its own copy of the address. The browser is
  // looked up at the click, not here: one created later still serves, and with none the click does
  // nothing.
  auto link = [](const engine::Ref<engine::ui::Button>& button, const std::string& address) {
    if (!button) return;
    button->onClick.AddListener(Handler([address] {
      if (auto* browser = BrowserWrapper::Instance()) browser->OpenBrowserWithNoAAR(address);
    }));
  };
  link(userAgreementBtn, UserAgreement);
  link(privacyPolicyBtn, PrivacyPolicy);
  link(childProtectionStatementBtn, ChildProtectionStatement);
}

// --- GameLoadingScene -------------------------------------------------------------------------------------

void GameLoadingScene::Start() {
  // Without a process nothing would ever call HotfixCompleted, so the scene reports this and
  // stops.
  auto* process = Dox44::SElement::SceneElementManager::Instance().Resolve<GameLoadingProcess>();
  if (!process) {
    engine::Log::Error("GameLoadingScene: the scene has no GameLoadingProcess");
    return;
  }
  // The callback may come after this component is destroyed. The Ref then tests false and the
  // callback does nothing, where a plain this would dangle.
  engine::Ref<GameLoadingScene> self(this);
  process->StartLoading([self] {
    if (self) self->HotfixCompleted();
  });
}

void GameLoadingScene::HotfixCompleted() {
  engine::Log::Info("Loading " + hotFixedEntranceLocation);
  // Kept in a member because the completion callback reads the handle from there, after this
  // function has returned.
  entranceHandle_ = engine::assets::AssetSystem::Current().LoadAssetAsync<engine::TemplateAsset>(hotFixedEntranceLocation);
  engine::Ref<GameLoadingScene> self(this);
  entranceHandle_->OnCompleted([self](engine::AsyncOperation&) {
    if (self && self->entranceHandle_) self->EntranceObjectCompleted(*self->entranceHandle_);
  });
}

void GameLoadingScene::EntranceObjectCompleted(engine::assets::AssetHandle& handle) {
  // A load that succeeded but holds no TemplateAsset is treated as a failure too.
  if (!handle.succeeded() || !handle.GetAsset<engine::TemplateAsset>()) {
    // Reported, so that start-up never stops here without a word.
    engine::Log::Error("GameLoadingScene: the entrance template '" + hotFixedEntranceLocation +
                       "' could not be loaded: " + handle.error());
    return;
  }
  engine::Log::Info("Instantiate " + hotFixedEntranceLocation);
  // The operation is held in a member so that this object keeps its share of it after the call
  // returns.
  instantiate_ = handle.InstantiateAsync(nullptr);
}

void GameInit::Start() { engine::Log::Info("Start vent game scene flow"); }

}  // namespace orvo::shell

// The run-time flags isPlay and isAgreeOrvoLaunch are left out; two references and the scene name
// are registered. The strings are the registered names, so the spelling "fristLaunchUI" is part of
// them and a change in C++ alone does not alter it.
ENGINE_REGISTER_TYPE(orvo::shell::FirstStartScene, "FirstStartScene") {
  using orvo::shell::FirstStartScene;
  t.Base<engine::Behaviour>();
  t.Field("fristLaunchUI", &FirstStartScene::fristLaunchUI);
  t.Field("nextSceneName", &FirstStartScene::nextSceneName);
  t.Field("mTexture", &FirstStartScene::mTexture);
}

ENGINE_REGISTER_TYPE(orvo::shell::LaunchInfoUIBehaviour, "LaunchInfoUIBehaviour") {
  using orvo::shell::LaunchInfoUIBehaviour;
  t.Base<engine::Behaviour>();
  t.Field("firstStartScene", &LaunchInfoUIBehaviour::firstStartScene);
  t.Field("YesBtn", &LaunchInfoUIBehaviour::YesBtn);
  t.Field("NoBtn", &LaunchInfoUIBehaviour::NoBtn);
  t.Field("userAgreementBtn", &LaunchInfoUIBehaviour::userAgreementBtn);
  t.Field("privacyPolicyBtn", &LaunchInfoUIBehaviour::privacyPolicyBtn);
  t.Field("childProtectionStatementBtn", &LaunchInfoUIBehaviour::childProtectionStatementBtn);
}

// The location has no default in the class, so it has to be filled in before HotfixCompleted uses
// it.
ENGINE_REGISTER_TYPE(orvo::shell::GameLoadingScene, "GameLoadingScene") {
  t.Base<engine::Behaviour>();
  t.Field("hotFixedEntranceLocation", &orvo::shell::GameLoadingScene::hotFixedEntranceLocation);
}

ENGINE_REGISTER_TYPE(orvo::shell::GameInit, "GameInit") { t.Base<engine::Behaviour>(); }
