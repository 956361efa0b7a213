#include "shell/home/HomeScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/elements/SceneElementManager.h"
#include "services/scenes/SceneManagerOrvo.h"
#include "services/scenes/TransitionManager.h"
#include "shell/config/ConfigObjectManager.h"
#include "shell/gamebox/GameBox.h"
#include "shell/gamebox/HubActions.h"
#include "shell/gamebox/OrvoGameManager.h"
#include "shell/home/Home.h"
#include "shell/home/HubServices.h"
#include "shell/middleware/OrvolandMiddleWare.h"

namespace orvo::shell {

using Dox44::PMiddleWare::OrvolandMiddleWare;

// --- AfterHotfixBasicComponent ------------------------------------------------------------------------------

void AfterHotfixBasicComponent::Awake() {
  GameBox::Instance().IsAfterHotfixBasicComponentLoad = true;
  OrvolandMiddleWare::SetMainPackageName(GameBox::MainPackageName);
  engine::Object::DontDestroyOnLoad(object().root());
}

// --- HotfixSceneEntrance ------------------------------------------------------------------------------------

void HotfixSceneEntrance::Start() {
  engine::Log::Info("This is HotfixScene Entrance, load template success. start next scene.");
  StartRoutine(EnterMainGameScene());
}

namespace {

// The hub scene's load outlives the entrance object, which goes with the scene it sits in.
std::shared_ptr<engine::assets::SceneHandle>& HubSceneLoad() {
  static std::shared_ptr<engine::assets::SceneHandle> load;
  return load;
}

void LoadHubScene() {
  auto load = services::SceneManagerOrvo::LoadScene(services::SceneManagerOrvo::HomeScene,
                                                    engine::LoadSceneMode::Single);
  HubSceneLoad() = load;
  load->OnCompleted([](engine::AsyncOperation&) {
    if (Orvoland::TransitionManager::IsInited()) Orvoland::TransitionManager::Instance()->BlackTransitionEnd();
    HubSceneLoad().reset();
  });
}

}  // namespace

engine::Routine HotfixSceneEntrance::EnterMainGameScene() {
  co_await GameBox::TryLoadAHBComponent();
  engine::Log::Info(std::string("Load scene ") + services::SceneManagerOrvo::HomeScene + " ...");
  // Only a cover placed in a scene is used; none is made on the fly.
  Orvoland::TransitionManager* cover = nullptr;
  if (Orvoland::TransitionManager::IsInited() ||
      engine::SceneObject::FindObjectOfType<Orvoland::TransitionManager>(true))
    cover = Orvoland::TransitionManager::Instance();
  if (!cover || !cover->_transitionImage) {
    // Without a cover the hub still loads; the road never stops here.
    engine::Log::Error("There is no transition cover; the hub scene loads without it");
    LoadHubScene();
    co_return;
  }
  cover->BlackTransitionStart(0, LoadHubScene, true);
}

// --- HomeScene ---------------------------------------------------------------------------------------------

void HomeScene::Start() { StartRoutine(SetUp()); }

engine::Routine HomeScene::SetUp() {
  HubServices& hub = HubServices::Current();
  engine::Ref<HomeScene> self(this);

  // 1. Clips of the last sub-game's package are not served again; then the configuration objects.
  hub.clearClipCache();
  co_await hub.configInit();

  // 2. The carrier login, then the user store with its automatic re-login.
  hub.umInit();
  co_await hub.userDataInit();

  // 3. The sub-task information. A missing asset leaves the list empty and the set-up goes on.
  OrvolandMiddleWare::AssetCallback<SubTaskInfoConfigAsset> subTasks = [](std::shared_ptr<SubTaskInfoConfigAsset> asset) {
    engine::Log::Info("ConfigInit ParseSubTaskConfig 22");
    ConfigObjectManager* configs = OrvoGameManager::Held(&OrvoGameManager::configObjectManager);
    if (!configs) return;
    if (asset) {
      configs->ParseSubTaskConfig(*asset);
    } else {
      engine::Log::Error(std::string("The sub-task information cannot be loaded: ") + SubTaskInfoConfigPath +
                         "; the game list stays empty");
      configs->subTaskDataList.clear();
    }
  };
  co_await OrvolandMiddleWare::IELoadAsync<SubTaskInfoConfigAsset>(SubTaskInfoConfigPath, subTasks);
  if (!self) co_return;

  // 4. The pool of sound points.
  co_await hub.audioInit();

  // 5. The hub music.
  hub.playBGM();
  co_await engine::EndOfFrame();
  if (!self) co_return;

  // 6. The last sub-game goes; the project list arrives. A missing list is logged and leaves the hub
  //    without projects (every entrance then finds none).
  Home* home = Dox44::SElement::SceneElementManager::Instance().Resolve<Home>();
  engine::Ref<Home> homeRef(home);
  if (!home) engine::Log::Error("HomeScene: there is no Home element");
  co_await hub.resetOpener();
  OrvolandMiddleWare::AssetCallback<OrvolandMergeConfig> projects = [homeRef](std::shared_ptr<OrvolandMergeConfig> list) {
    if (!list)
      engine::Log::Error(std::string("The project list cannot be loaded: ") + OrvolandMergeConfig::AssetPath);
    if (Home* h = homeRef.get()) h->SetMergeConfig(std::move(list));
  };
  co_await OrvolandMiddleWare::IELoadAsync<OrvolandMergeConfig>(OrvolandMergeConfig::AssetPath, projects);
  if (!self) co_return;

  // 7. Activities, the element's state, the loading page away, "Home" as the current sub-task, the hub page.
  hub.activityInit();
  if (Home* h = homeRef.get()) h->StateModel().SetCurrentState(HomeState::Standby);
  HubActions& pages = HubActions::Current();
  if (pages.isPageOpen("loding")) pages.closePage("loding");
  if (OrvoGameManager* manager = OrvoGameManager::Instance()) manager->OnInit();
  pages.openPageWithoutArgument("home");
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::AfterHotfixBasicComponent, "AfterHotfixBasicComponent") {
  t.Base<engine::Behaviour>();
}
ENGINE_REGISTER_TYPE(orvo::shell::HotfixSceneEntrance, "HotfixSceneEntrance") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::shell::HomeScene, "HomeScene") {
  t.Base<engine::Behaviour>();
  t.Field("elementConfig", &orvo::shell::HomeScene::elementConfig);
}
