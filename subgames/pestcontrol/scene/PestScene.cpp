/*
 * Carries the game from the entry to a playable level and on through the later ones.
 * PestSceneEnter readies the scene element, loads the two lists, puts the selected car in place
 * and asks for the first level. Each level change goes through PestScene::Load to the loader,
 * which requests the template and, on arrival, swaps the level object, sets up the camera and
 * places the car. The callback given to the load then moves the scene to Playing, and the states
 * call back into PestScene to start or halt the car. The loader's Loading flag keeps level changes
 * from overlapping.
 */
#include "subgames/pestcontrol/scene/PestScene.h"

#include <cstdio>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/elements/InjectElement.h"
#include "foundation/elements/SceneElementManager.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/pestcontrol/audio/PestAudio.h"
#include "subgames/pestcontrol/pages/PestPages.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

using Dox44::SElement::SceneElementManager;

std::string ToString(PestSceneState state) {
  switch (state) {
    case PestSceneState::Null: return "Null";
    case PestSceneState::Standby: return "Standby";
    case PestSceneState::Playing: return "Playing";
    case PestSceneState::Win: return "Win";
  }
  return std::to_string(static_cast<int>(state));
}

namespace {
// A view that is not found is logged and left out while the setup goes on, so users of a view must
// ask Contains first, as OnWin does.
template <class V>
void AddViewFromUIRoot(PestScene& scene) {
  V* view = scene.UIRoot ? scene.UIRoot->GetComponentInChildren<V>(true) : nullptr;
  if (view) scene.Views().Add(view);
  else engine::Log::Error("[pestcontrol] the UI root has no " + engine::TypeNameOf<V>());
}

// A position as the log shows it: "(1.50, -2.00, 0.00)".
std::string VectorText(engine::Vec3 v) {
  // Very large coordinates can need more than 96 characters; snprintf then cuts the text off
  // instead of writing past the end.
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return text;
}

// Null before the scene is initialised or when OnInit found no loader, so callers need only this
// one check.
PestSceneLevelLoader* LoaderOf(const PestScene& constScene) {
  auto& scene = const_cast<PestScene&>(constScene);
  return scene.IsInit && scene.Controllers().Contains<PestSceneLevelLoader>()
             ? scene.GetController<PestSceneLevelLoader>()
             : nullptr;
}
}  // namespace

void PestScene::OnInit(std::any) {
  LevelModel = Models().Add(std::make_unique<PestSceneLevelModel>());
  if (auto* loader = GetComponent<PestSceneLevelLoader>()) Controllers().Add(loader);
  else engine::Log::Error("[pestcontrol] the scene element has no PestSceneLevelLoader");
  AddViewFromUIRoot<PestControlUI>(*this);
  AddViewFromUIRoot<CarChooseUI>(*this);
  AddViewFromUIRoot<PestLevelPassUI>(*this);
  AddState<PestSceneStandbyState>(PestSceneState::Standby);
  AddState<PestScenePlayingState>(PestSceneState::Playing);
  AddState<PestSceneWinState>(PestSceneState::Win);
  AddStateTransition<PestSceneStandbyState, PestScenePlayingState>();
  AddStateTransition<PestScenePlayingState, PestSceneWinState>();
  // Win leads back to Playing for the next level; no transition leads back to Standby.
  AddStateTransition<PestSceneWinState, PestScenePlayingState>();
}

PestSceneState PestScene::State() const { return const_cast<PestScene*>(this)->StateModel().CurrentState(); }
void PestScene::SetState(PestSceneState state) {
  if (IsInit) StateModel().SetCurrentState(state);
}

bool PestScene::Loading() const {
  auto* loader = LoaderOf(*this);
  return loader && loader->Loading;
}

// False while the level list or the model does not exist yet.
bool PestScene::IsLastLevel() const {
  return SubSystem.LevelSystem && LevelModel && SubSystem.LevelSystem->IsLastLevel(LevelModel->CurrentLevel.get());
}

// True means that the load was started, not that the level has arrived.
bool PestScene::Load(std::shared_ptr<LevelItem> item, std::function<void()> onCompleted) {
  auto* loader = LoaderOf(*this);
  if (!loader) return false;
  if (!item) {
    engine::Log::Error("[pestcontrol] no level to load");
    return false;
  }
  // Set when the load starts and not on arrival, so a restart after a failed load asks for this
  // same level again.
  LevelModel->CurrentLevel = item;
  loader->LoadLevel(std::move(item), std::move(onCompleted));
  return true;
}

namespace {
// Holds the scene by Ref, so a level that arrives after the scene is gone changes nothing.
std::function<void()> PlayOnArrival(PestScene& scene) {
  engine::Ref<PestScene> self(&scene);
  return [self] {
    if (self) self->SetState(PestSceneState::Playing);
  };
}
}  // namespace

void PestScene::EnterFirstScene() {
  if (!IsInit) return;
  if (!SubSystem.LevelSystem) {
    engine::Log::Error("[pestcontrol] no level list: the first level cannot load");
    return;
  }
  auto item = SubSystem.LevelSystem->GetLevelByID(LoadLevelID);
  if (!item) engine::Log::Error("[pestcontrol] the level list has no level " + std::to_string(LoadLevelID));
  Load(std::move(item), PlayOnArrival(*this));
}

// Looks up the next level before unloading, so after the last one the level on screen stays.
void PestScene::ChangeNextLevel() {
  if (!IsInit || Loading() || !SubSystem.LevelSystem) return;
  auto next = SubSystem.LevelSystem->GetNextLevelItem(LevelModel->CurrentLevel.get());
  if (!next) {
    engine::Log::Error("[pestcontrol] the level after the current one does not exist");
    return;
  }
  if (auto* loader = LoaderOf(*this)) loader->UnLoad();
  Load(std::move(next), PlayOnArrival(*this));
}

// Unlike ChangeNextLevel it unloads first and wraps round: with the IDs 1 to 3, the search after 3
// finds no 4 and takes 1. UnLoad leaves CurrentLevel alone, so the lookup after it still works.
engine::Routine PestScene::ChangeNextLevelGame() {
  if (!IsInit || Loading() || !SubSystem.LevelSystem) co_return;
  if (auto* loader = LoaderOf(*this)) loader->UnLoad();
  auto next = SubSystem.LevelSystem->GetNextLevelItem(LevelModel->CurrentLevel.get());
  if (!next) next = SubSystem.LevelSystem->GetLevelByID(1);
  if (!Load(std::move(next), PlayOnArrival(*this))) co_return;
  engine::Ref<PestScene> self(this);
  // Loading also ends when a load fails, so the end of the wait does not prove that a level is
  // there.
  auto landed = engine::Until([self] { return !self || !self->Loading(); });
  co_await landed;
}

void PestScene::ChangeNextLevel2() {
  if (IsInit) StartRoutine(ChangeNextLevelGame());
}

void PestScene::RestartCurrentLevel() {
  if (!IsInit || Loading()) return;
  if (auto* audio = PestSceneAudio::Instance()) audio->PlayResetLevel();
  // No callback, since the scene's state is to stay as it is; LoadCompleted resets the car by
  // itself.
  Load(LevelModel->CurrentLevel, nullptr);
}

void PestScene::SetGameWin() { SetState(PestSceneState::Win); }

void PestScene::ChangeCar(std::shared_ptr<CarItem> item) {
  if (Car) Car->ChangeCar(std::move(item), false);
}

void PestScene::OnPlaying() {
  if (Car) Car->SetState(PestCardState::Moving);
}

void PestScene::OnWin() {
  // Comes before the check for the last level, so the car halts there too, although no pass view
  // is shown.
  if (Car) Car->SetState(PestCardState::Standby);
  if (IsLastLevel()) return;
  if (Views().Contains<PestLevelPassUI>()) {
    auto* pass = GetView<PestLevelPassUI>();
    pass->UseScreenCapture();
    pass->Activate();
  }
}

// Loader.

void PestSceneLevelLoader::LoadLevel(std::shared_ptr<LevelItem> item, std::function<void()> onCompleted) {
  // There is one slot for the callback, so a second load before the first arrives would replace
  // it.
  OnLoadCompleted = std::move(onCompleted);
  engine::Log::Info(std::string(kLoadLevelLog) + item->Data.Name);
  // The stage gets its names before the request, because LoadCompleted reads MapTemplateName to
  // choose the projection. UnLoad clears both, so it has to run before LoadLevel.
  if (auto* stage = GameStage::Instance()) {
    stage->mapID = item->Data.ID;
    stage->MapTemplateName = item->Data.TemplateLocation;
  }
  // Set before the request: were the callback to run at once, setting it afterwards would leave it
  // true for good.
  Loading = true;
  engine::Ref<PestSceneLevelLoader> self(this);
  kit::OrvolandMiddleWare::InstantiateSceneObjectAsync(item->GetLevelLocation(), [self, item](engine::SceneObject* level) {
    if (!self) {
      // The scene went while the level was on its way.
      if (level) engine::Object::Destroy(level);
      return;
    }
    self->LoadCompleted(level, item);
  });
}

void PestSceneLevelLoader::LoadCompleted(engine::SceneObject* instance, std::shared_ptr<LevelItem> item) {
  // Cleared ahead of the checks, so a failed load does not block the next one.
  Loading = false;
  // The callback is taken out and the slot emptied before it runs, so it may itself start a load
  // that fills the slot again.
  auto done = std::move(OnLoadCompleted);
  OnLoadCompleted = nullptr;
  auto* map = instance ? instance->GetComponent<StageMap>() : nullptr;
  if (!map) {
    // The step stops here; the old level, if any, stays as it was.
    if (instance) {
      engine::Log::Error("[pestcontrol] the level " + item->GetLevelLocation() + " has no StageMap");
      engine::Object::Destroy(instance);
    } else {
      engine::Log::Error("[pestcontrol] the level " + item->GetLevelLocation() + " did not arrive");
    }
    // The callback is dropped here, so the scene does not go to Playing for a level that failed.
    return;
  }
  // After UnLoad there is nothing left to destroy; after a restart this is where the old level
  // goes.
  if (LevelObject && !LevelObject->IsDestroyPending()) engine::Object::Destroy(LevelObject.get());
  LevelObject = instance;
  if (auto* stage = GameStage::Instance()) stage->InstallMap(*map);

  bool orthographic = false;
  const std::string& name = GameStage::IsInited() ? GameStage::Instance()->MapTemplateName : item->Data.TemplateLocation;
  // One mark anywhere in the name is enough, also in the middle of a longer word.
  for (auto mark : kOrthographicMarks) orthographic = orthographic || name.find(mark) != std::string::npos;
  if (auto* camera = engine::Camera::main()) camera->orthographic = orthographic;
  if (VirtualCamera) {
    VirtualCamera->lens.orthographic = orthographic;
    VirtualCamera->confinerShape = map->CameraBoundCollider.get();
  }

  auto* car = _context ? _context->Car.get() : nullptr;
  if (car && map->SpawnPoint) {
    // Read after InstallMap, which moves the map under the stage; read earlier, it would be the
    // place from before that move.
    const auto position = map->SpawnPoint->position();
    car->transform().SetPosition(position);
    engine::Log::Info(std::string(kSpawnPointLog) + VectorText(position));
  } else if (!map->SpawnPoint) {
    engine::Log::Error("[pestcontrol] the level " + item->GetLevelLocation() + " has no SpawnPoint");
  }
  // Runs without a spawn point too; the car then stays where it was.
  if (car) car->ResetState();
  if (VirtualCamera) VirtualCamera->lens.fieldOfView = map->CameraFieldofView;
  // Last, because it may set the scene to Playing, which sets the car moving; by then the car is
  // placed and reset and the camera is set.
  if (done) done();
}

// The stage's map sits on the level object itself, so the stage has usually destroyed that object
// already; the check for a pending destroy keeps it from being destroyed twice. Without a stage
// the loader does it here.
void PestSceneLevelLoader::UnLoad() {
  if (auto* stage = GameStage::Instance()) stage->UnLoad();
  if (LevelObject && !LevelObject->IsDestroyPending()) engine::Object::Destroy(LevelObject.get());
  LevelObject = nullptr;
}

// Stage.

void GameStage::InstallMap(StageMap& map) {
  Map = &map;
  map.object().SetParent(&object(), false);
  map.transform().SetLocalPosition({0, 0, 0});
  map.transform().SetLocalEulerAngles({0, 0, 0});
  map.transform().SetLocalScale({1, 1, 1});
}

void GameStage::UnLoad() {
  if (Map && !Map->object().IsDestroyPending()) engine::Object::Destroy(&Map->object());
  Map = nullptr;
  // An ID of -1 and an empty name stand for no level.
  mapID = -1;
  MapTemplateName.clear();
}

// Entry.

void PestSceneEnter::Start() {
  engine::Log::Info(std::string(kStartFlowLog));
  // Without the middleware's host, the scene loaded here opens the entrance again, and this Start
  // then runs a second time with the host there. The return keeps the game from starting in the
  // meantime.
  if (!kit::OrvolandMiddleWareSceneObject::IsInited()) {
    engine::Log::Info("[pestcontrol] opened without the hub: loading " + std::string(kBeforeGameScene));
    engine::Runtime::Current().scenes().LoadScene(std::string(kBeforeGameSceneAddress));
    return;
  }
  StartRoutine(Enter());
}

engine::Routine PestSceneEnter::Enter() {
  if (!mElementConfig) {
    engine::Log::Error("[pestcontrol] the entry has no element config");
    co_return;
  }
  mElementConfig->TriggerInit();
  auto* scene = SceneElementManager::Instance().Resolve<PestScene>();
  if (!scene) {
    engine::Log::Error("[pestcontrol] no PestScene is registered");
    co_return;
  }
  scene->SetState(PestSceneState::Standby);
  // The scene can be destroyed while the lists load, so after the wait it is reached only through
  // this Ref.
  engine::Ref<PestScene> held(scene);
  co_await scene->SubSystem.Init();
  if (!held) co_return;
  // Init reports no failure of its own; an empty member is the only sign.
  if (!held->SubSystem.CarSystem || !held->SubSystem.LevelSystem) {
    engine::Log::Error("[pestcontrol] the car list or the level list did not load: the game cannot start");
    co_return;
  }
  // The car is set before the first level is requested, so it is in place when the level arrives.
  // An empty car list gives null; the car is then left as it is, and the level still loads.
  auto selected = held->SubSystem.CarSystem->GetSelectedItem();
  if (held->Car && selected) held->Car->ChangeCar(selected, true);
  held->EnterFirstScene();
}

void PestBeforeGameOpener::Start() {
  kit::OrvolandMiddleWare::LoadSceneAsync(EntranceScene, engine::LoadSceneMode::Single);
}

}  // namespace orvo::pestcontrol

namespace P = orvo::pestcontrol;

ENGINE_REGISTER_TYPE(P::PestScene, "PestScene") {
  t.Base<Dox44::SElement::SceneElement>();
  t.Field("PrintStateLog", &P::PestScene::PrintStateLog);
  t.Field("UIRoot", &P::PestScene::UIRoot);
  t.Field("LoadLevelID", &P::PestScene::LoadLevelID);
  Dox44::SElement::InjectElement(t, "Car", &P::PestScene::Car);
}
// Only the rig is registered; the level object, the callback and the Loading flag are filled at
// run time.
ENGINE_REGISTER_TYPE(P::PestSceneLevelLoader, "PestSceneLevelLoader") {
  t.Base<engine::Behaviour>();
  t.Field("VirtualCamera", &P::PestSceneLevelLoader::VirtualCamera);
}
// No fields are listed, because LoadLevel, InstallMap and UnLoad write them while the game runs.
ENGINE_REGISTER_TYPE(P::GameStage, "PestControlPlan.GameStage") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(P::StageMap, "PestControlPlan.StageMap") {
  t.Base<engine::Behaviour>();
  t.Field("CameraBoundCollider", &P::StageMap::CameraBoundCollider);
  t.Field("SpawnPoint", &P::StageMap::SpawnPoint);
  t.Field("CameraFieldofView", &P::StageMap::CameraFieldofView);
}
ENGINE_REGISTER_TYPE(P::PestSceneEnter, "PestSceneEnter") {
  t.Base<engine::Behaviour>();
  t.Field("mElementConfig", &P::PestSceneEnter::mElementConfig);
}
ENGINE_REGISTER_TYPE(P::PestBeforeGameOpener, "PestControlPlan.PestBeforeGameOpener") {
  t.Base<engine::Behaviour>();
  t.Field("EntranceScene", &P::PestBeforeGameOpener::EntranceScene);
}
