/*
 * Runs the sub-game from entry to win: the entry brings up the scene element, waits for the level
 * list and loads the configured level. A load passes from the scene to the loader, which
 * instantiates the level asynchronously, installs its map on the stage, places the car, aims the
 * camera and then calls back to start play. A win passes through the Win state and a covering
 * transition, which moves on to the next level or ends the task. The level model's current item
 * must be set before a load, because the car setup reads it, and Busy holds off restarts and wins
 * while a transition or load runs.
 */
#include "subgames/balancebridge/scene/BalanceBridgeScene.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/elements/InjectElement.h"
#include "foundation/elements/SceneElementManager.h"
#include "subgames/balancebridge/pages/BalanceBridgePages.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"
#include "subgames/kit/shellapi/OrvoGameManager.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"

namespace orvo::balancebridge {

using Dox44::SElement::SceneElementManager;

std::string ToString(BalanceBridgeSceneState state) {
  switch (state) {
    case BalanceBridgeSceneState::Null: return "Null";
    case BalanceBridgeSceneState::Standby: return "Standby";
    case BalanceBridgeSceneState::Playing: return "Playing";
    case BalanceBridgeSceneState::Win: return "Win";
  }
  // Reached for a value outside the enum, which prints as its number: 7 gives "7".
  return std::to_string(static_cast<int>(state));
}

void BalanceBridgeSceneLevelModel::HandleUpdate() {
  if (mLevelPlaying) CurrentTimer += static_cast<float>(engine::Time::deltaTime());
}

namespace {
// Registers the page of type V found under the UI root. A missing root or page is logged and
// skipped, so the scene still initialises and code that needs the page has to cope without it.
template <class V>
void AddViewFromUIRoot(BalanceBridgeScene& scene) {
  V* view = nullptr;
  if (scene.UIRoot) view = scene.UIRoot->GetComponentInChildren<V>(true);
  if (view)
    scene.Views().Add(view);
  else
    engine::Log::Error("[balancebridge] the UI root has no " + engine::TypeNameOf<V>());
}

// Returns null before initialisation or when the page was not registered, so callers test the
// result instead of assuming the UI is complete.
template <class V>
V* ViewOf(const BalanceBridgeScene& constScene) {
  auto& scene = const_cast<BalanceBridgeScene&>(constScene);
  return scene.IsInit && scene.Views().template Contains<V>() ? scene.template GetView<V>() : nullptr;
}
}  // namespace

void BalanceBridgeScene::OnInit(std::any) {
  LevelModel = Models().Add(std::make_unique<BalanceBridgeSceneLevelModel>());
  if (auto* loader = GetComponent<BalanceBridgeSceneLevelLoader>())
    Controllers().Add(loader);
  else
    engine::Log::Error("[balancebridge] the scene element has no BalanceBridgeSceneLevelLoader");
  AddViewFromUIRoot<BalanceBridgeControlUI>(*this);
  AddViewFromUIRoot<BalanceBridgeRuleUI>(*this);
  AddViewFromUIRoot<BalanceBridgeSettlementUI>(*this);
  AddViewFromUIRoot<LoaderMapTransitionUI>(*this);
  AddViewFromUIRoot<Level3TimerUI>(*this);
  AddViewFromUIRoot<BalanceBridgeWarningHintUI>(*this);
  AddState<BalanceBridgeSceneStandbyState>(BalanceBridgeSceneState::Standby);
  AddState<BalanceBridgeScenePlayingState>(BalanceBridgeSceneState::Playing);
  AddState<BalanceBridgeSceneWinState>(BalanceBridgeSceneState::Win);
  // Play starts from Standby, and from then on the scene alternates between Playing and Win. No
  // transition leads back to Standby.
  AddStateTransition<BalanceBridgeSceneStandbyState, BalanceBridgeScenePlayingState>();
  AddStateTransition<BalanceBridgeScenePlayingState, BalanceBridgeSceneWinState>();
  AddStateTransition<BalanceBridgeSceneWinState, BalanceBridgeScenePlayingState>();
}

BalanceBridgeSceneState BalanceBridgeScene::State() const {
  return const_cast<BalanceBridgeScene*>(this)->StateModel().CurrentState();
}
void BalanceBridgeScene::SetState(BalanceBridgeSceneState state) {
  if (IsInit) StateModel().SetCurrentState(state);
}

// Answers for the level model's current item, not for the object now on the stage. It is false
// while no item is set.
bool BalanceBridgeScene::UsesCar() const {
  return LevelModel && LevelModel->CurrentBalanceBridgeLevel && LevelModel->CurrentBalanceBridgeLevel->Data.UseCar;
}

bool BalanceBridgeScene::Busy() const {
  auto& self = const_cast<BalanceBridgeScene&>(*this);
  auto* loader = IsInit && self.Controllers().Contains<BalanceBridgeSceneLevelLoader>()
                     ? GetController<BalanceBridgeSceneLevelLoader>()
                     : nullptr;
  // The two conditions overlap during a win: the transition flag covers the time until the screen
  // is hidden, and the loader's flag takes over once the next level is requested.
  return _inTransition || (loader && loader->Loading);
}

bool BalanceBridgeScene::IsLastLevel() const {
  return SubSystem.LevelSystem && LevelModel &&
         SubSystem.LevelSystem->IsLastLevel(LevelModel->CurrentBalanceBridgeLevel.get());
}

Clip BalanceBridgeScene::GetBGMClip() const {
  // The stage's mapID is -1 without a stage or after an unload, which selects the level 1 music
  // like any other ID without its own case. Ask for the clip after LoadLevel has written the new
  // ID.
  const int mapID = BalanceBridgeGameStage::IsInited() ? BalanceBridgeGameStage::Instance()->mapID : -1;
  switch (mapID) {
    case 2: return BalanceBridgeAudioClip::Level2BGM;
    case 3: return BalanceBridgeAudioClip::Level3BGM;
    default: return BalanceBridgeAudioClip::Level1BGM;
  }
}

namespace {
void PlayLevelMusic(const BalanceBridgeScene& scene) {
  if (auto* audio = BalanceBridgeAudio::Instance()) audio->PlayBackgroundMusic(scene.GetBGMClip(), true, 1.0f);
}
}  // namespace

// Hands a level to the loader. With a null item, or without a loader, onCompleted does not run, so
// nothing that must happen in any case belongs in it.
void BalanceBridgeScene::Load(std::shared_ptr<BalanceBridgeLevelItem> item, std::function<void()> onCompleted) {
  if (!IsInit || !Controllers().Contains<BalanceBridgeSceneLevelLoader>()) return;
  if (!item) {
    // A stopped timer and an empty stage: Restart tries again.
    engine::Log::Error("[balancebridge] no level to load (level ID " + std::to_string(LoadLevelID) + ")");
    LevelModel->StopLevel();
    return;
  }
  GetController<BalanceBridgeSceneLevelLoader>()->LoadLevel(std::move(item), std::move(onCompleted));
}

void BalanceBridgeScene::LoadFirstLevel() {
  if (!IsInit) return;
  if (auto* control = ViewOf<BalanceBridgeControlUI>(*this)) control->SetNextBtnActive(true);
  auto item = SubSystem.LevelSystem ? SubSystem.LevelSystem->GetLevelByID(LoadLevelID) : nullptr;
  // Set before Load, since SetCarState asks UsesCar about this item when the level arrives. The
  // item may be null here; Load reports that.
  LevelModel->SetItem(item);
  // The load can outlast the scene, so the callback holds a Ref and tests it rather than using a
  // raw this.
  engine::Ref<BalanceBridgeScene> self(this);
  Load(item, [self] {
    if (!self) return;
    self->SetState(BalanceBridgeSceneState::Playing);
    if (self->Car && self->UsesCar()) self->Car->SetState(BalanceBridgeCardState::Moving);
    PlayLevelMusic(*self);
    self->LevelModel->StartLevel();
  });
}

void BalanceBridgeScene::RestartCurrentLevel() {
  if (!IsInit || Busy()) return;
  auto item = LevelModel->CurrentBalanceBridgeLevel;
  if (!item && SubSystem.LevelSystem) {
    // The first load found no row: try the configured level again.
    item = SubSystem.LevelSystem->GetLevelByID(LoadLevelID);
    LevelModel->SetItem(item);
  }
  // A restart during the win's wait drops that win, and its settlement page with it.
  if (auto* settlement = ViewOf<BalanceBridgeSettlementUI>(*this)) settlement->Deactivate();
  GetController<BalanceBridgeSceneLevelLoader>()->UnLoad();
  engine::Ref<BalanceBridgeScene> self(this);
  // A restart after a load that never arrived brings the scene into play as the first load does.
  const bool notPlaying = State() != BalanceBridgeSceneState::Playing;
  Load(item, [self, notPlaying] {
    if (!self) return;
    if (notPlaying) {
      self->SetState(BalanceBridgeSceneState::Playing);
      if (self->Car && self->UsesCar()) self->Car->SetState(BalanceBridgeCardState::Moving);
      PlayLevelMusic(*self);
    }
    self->LevelModel->StartLevel();
  });
}

void BalanceBridgeScene::ChangeNextLevel() {
  if (!IsInit || !SubSystem.LevelSystem) return;
  GetController<BalanceBridgeSceneLevelLoader>()->UnLoad();
  // The model still holds the finished level here and shares ownership of it, so it survives the
  // unload. It must be read before SetItem replaces it.
  auto item = SubSystem.LevelSystem->GetNextLevelItem(LevelModel->CurrentBalanceBridgeLevel.get());
  LevelModel->SetItem(item);
  // Comes before Load because Load stops the level again when the item is null. In the other order
  // a missing level would leave the model started with an empty stage.
  LevelModel->StartLevel();
  engine::Ref<BalanceBridgeScene> self(this);
  Load(item, [self] {
    if (!self) return;
    PlayLevelMusic(*self);
    self->SetState(BalanceBridgeSceneState::Playing);
    self->LevelModel->StartLevel();
  });
}

// Accepts a win in the Playing state and drops it otherwise. If a manual win comes during the
// automatic win's delay, the automatic one that follows finds the scene busy or already in Win and
// has no effect.
void BalanceBridgeScene::SetGameWin(EBalanceBridgeWinType kind) {
  if (!IsInit || Busy() || State() != BalanceBridgeSceneState::Playing) return;
  // Stored before the state changes, because OnWin picks its transition from this value.
  mBalanceBridgeWinType = kind;
  SetState(BalanceBridgeSceneState::Win);
}

void BalanceBridgeScene::OnWin() {
  if (UsesCar() && Car) Car->SetState(BalanceBridgeCardState::Standby);
  switch (mBalanceBridgeWinType) {
    case EBalanceBridgeWinType::Manual: RunWinTransition(false); break;
    case EBalanceBridgeWinType::Auto: RunWinTransition(true); break;
  }
}

// Leaves the won level in two steps: middle swaps the level while the screen is covered, and end
// restores the controls once it is uncovered. The Next button stays disabled in between.
void BalanceBridgeScene::RunWinTransition(bool automatic) {
  LevelModel->StopLevel();
  auto* control = ViewOf<BalanceBridgeControlUI>(*this);
  if (control) control->SetNextBtnActive(false);
  auto* transition = ViewOf<LoaderMapTransitionUI>(*this);
  engine::Ref<BalanceBridgeScene> self(this);
  auto middle = [self, automatic] {
    if (!self) return;
    // The manual win hides the settlement page too: a Next during the win wait must not leave it up.
    if (auto* settlement = ViewOf<BalanceBridgeSettlementUI>(*self)) settlement->Deactivate();
    self->_inTransition = false;
    // An automatic win on the last level ends the task, while a manual one goes on to
    // ChangeNextLevel. With levels 1 to 3, a manual win on level 3 therefore loads level 1 again.
    if (automatic && self->IsLastLevel()) {
      engine::Log::Info("[balancebridge] the last level is won: SubTaskOver");
      kit::OrvoGameManager::Instance().SubTaskOver();
    } else {
      self->ChangeNextLevel();
    }
  };
  // Does not wait for the new level, which may still be loading when the cover lifts. Busy keeps
  // refusing wins and restarts until it arrives.
  auto end = [self] {
    if (!self) return;
    if (auto* c = ViewOf<BalanceBridgeControlUI>(*self)) c->SetNextBtnActive(true);
    if (auto* t = ViewOf<LoaderMapTransitionUI>(*self)) t->Deactivate();
  };
  // Without a transition page the level changes at once, with no cover.
  if (!transition) {
    middle();
    end();
    return;
  }
  // Set before the transition starts so that middle is sure to clear it afterwards, even if it
  // were to run at once.
  _inTransition = true;
  transition->Activate();
  // An empty handle means no routine will run the actions, so they run here. Otherwise the
  // transition flag would stay set and Busy would block every later restart and win. The actions
  // are passed as copies and remain usable.
  if (!transition->StartTransition(middle, end)) {
    middle();
    end();
  }
}

void BalanceBridgeScene::SetCarState(engine::Transform* spawnPoint) {
  auto* control = ViewOf<BalanceBridgeControlUI>(*this);
  if (control) control->RefreshCarControlUI();
  if (!Car) {
    if (UsesCar()) engine::Log::Error("[balancebridge] the scene has no car for a car level");
    return;
  }
  if (UsesCar()) {
    if (!Car->object().activeSelf()) Car->object().SetActive(true);
    // The car is activated before it is placed. A level without a spawn point leaves it at its
    // present position.
    Car->EnableSceneObject(spawnPoint ? spawnPoint->position() : Car->transform().position());
  } else {
    if (Car->object().activeSelf()) {
      Car->object().SetActive(false);
      if (control) control->RefreshCarControlUI();
    }
    Car->DisableSceneObject();
  }
}

// Loader.

void BalanceBridgeSceneLevelLoader::LoadLevel(std::shared_ptr<BalanceBridgeLevelItem> item,
                                              std::function<void()> onCompleted) {
  // Replaces the callback of a load still under way, which then will not run. The item must not be
  // null; Load checks that.
  OnLoadCompleted = std::move(onCompleted);
  engine::Log::Info(std::string(kLoadLevelLog) + item->Data.Name);
  if (auto* stage = BalanceBridgeGameStage::Instance()) {
    // Written after any UnLoad, which resets it to -1, and before the level arrives, because the
    // music choice in the completion callback depends on it.
    stage->mapID = item->Data.ID;
    stage->MapTemplateName = item->Data.TemplateLocation;
  }
  Loading = true;
  // Numbers each request so that a late arrival can be recognised. If load 1 is still pending when
  // load 2 starts, the counter is 2, and the object arriving with ticket 1 is destroyed.
  const int ticket = ++_ticket;
  engine::Ref<BalanceBridgeSceneLevelLoader> self(this);
  const std::string location = item->GetLevelLocation();
  kit::OrvolandMiddleWare::InstantiateSceneObjectAsync(location, [self, item, ticket, location](engine::SceneObject* level) {
    if (!self) {
      // The instantiated level belongs to whoever receives it, so with the loader gone it has to
      // be destroyed here or it would stay in the scene.
      if (level) engine::Object::Destroy(level);
      return;
    }
    if (!level) engine::Log::Error("[balancebridge] the level " + location + " did not arrive");
    self->Arrived(level, item, ticket);
  });
}

void BalanceBridgeSceneLevelLoader::Arrived(engine::SceneObject* level, std::shared_ptr<BalanceBridgeLevelItem> item,
                                            int ticket) {
  // Loading stays set on this path, because the newer request is still pending.
  if (ticket != _ticket) {
    // A later load replaced this one.
    if (level) engine::Object::Destroy(level);
    return;
  }
  Loading = false;
  if (LevelObject) {
    // Elements are unregistered before their object is destroyed, so the element manager is not
    // left with entries for a dying level.
    if (auto* map = LevelObject->GetComponent<BalanceBridgeStageMap>()) map->UnregisterElements();
    engine::Object::Destroy(LevelObject.get());
  }
  LevelObject = level;
  auto* map = level ? level->GetComponent<BalanceBridgeStageMap>() : nullptr;
  // Covers both a level that did not arrive and one without a map. The stage is emptied, the timer
  // stopped and the callback dropped, so play does not start. Loading is already false, which lets
  // a restart through.
  if (!map) {
    if (level) {
      engine::Log::Error("[balancebridge] the level " + item->GetLevelLocation() + " has no BalanceBridgeStageMap");
      engine::Object::Destroy(level);
    }
    LevelObject = nullptr;
    if (auto* stage = BalanceBridgeGameStage::Instance()) stage->UnLoad();
    if (_context && _context->LevelModel) _context->LevelModel->StopLevel();
    OnLoadCompleted = nullptr;
    return;
  }
  // Comes before the car is placed: installing moves the map under the stage, and the spawn
  // point's position is right only after that move.
  if (auto* stage = BalanceBridgeGameStage::Instance()) stage->InstallMap(*map);
  if (_context) _context->SetCarState(map->SpawnPoint.get());
  if (VirtualCamera) {
    // The camera follows the car on car levels. Otherwise, or if the car is missing, it follows
    // the spawn point, and nothing when the map has none.
    if (item->Data.UseCar && _context && _context->Car)
      VirtualCamera->follow = &_context->Car->object();
    else
      VirtualCamera->follow = map->SpawnPoint ? &map->SpawnPoint->object() : nullptr;
    VirtualCamera->confinerShape = map->CameraBoundCollider.get();
    VirtualCamera->lens.fieldOfView = map->CameraFieldofView;
  }
  // Taken out of the field before the call, because the callback may start another load. Clearing
  // the field afterwards would wipe that load's callback.
  auto done = std::move(OnLoadCompleted);
  OnLoadCompleted = nullptr;
  if (done) done();
}

void BalanceBridgeSceneLevelLoader::UnLoad() {
  if (auto* stage = BalanceBridgeGameStage::Instance()) stage->UnLoad();
  // The stage has normally just destroyed this same object through its map, so the pending check
  // avoids a second destroy. The branch does the work when there was no stage or the map was not
  // installed on it.
  if (LevelObject && !LevelObject->IsDestroyPending()) {
    if (auto* map = LevelObject->GetComponent<BalanceBridgeStageMap>()) map->UnregisterElements();
    engine::Object::Destroy(LevelObject.get());
  }
  LevelObject = nullptr;
}

// Stage.

void BalanceBridgeGameStage::InstallMap(BalanceBridgeStageMap& map) {
  Map = &map;
  // The map takes the stage's place, rotation and scale: whatever transform the level was saved
  // with is reset to neutral below.
  map.object().SetParent(&object(), false);
  map.transform().SetLocalPosition({0, 0, 0});
  map.transform().SetLocalEulerAngles({0, 0, 0});
  map.transform().SetLocalScale({1, 1, 1});
}

void BalanceBridgeGameStage::UnLoad() {
  if (Map) {
    Map->UnregisterElements();
    engine::Object::Destroy(&Map->object());
  }
  Map = nullptr;
  mapID = -1;
  MapTemplateName.clear();
}

void BalanceBridgeStageMap::Awake() {
  _registered = true;
  auto& manager = SceneElementManager::Instance();
  for (auto& element : SceneElements)
    if (element) manager.RegisterElement(element.get());
}

void BalanceBridgeStageMap::UnregisterElements() {
  // Both the stage and the loader may call this for the same map. The flag makes the second call
  // do nothing, as it does for a map that has not yet registered its elements.
  if (!_registered) return;
  _registered = false;
  auto& manager = SceneElementManager::Instance();
  for (auto& element : SceneElements)
    if (element) manager.UnregisterElement(element.get());
}

// Entry.

void BalanceBridgeSceneEnter::Start() { StartRoutine(Enter()); }

engine::Routine BalanceBridgeSceneEnter::Enter() {
  if (!mElementConfig) {
    engine::Log::Error("[balancebridge] the entry has no element config");
    co_return;
  }
  // Has to run before the lookup below, which expects the scene element to be registered by then.
  mElementConfig->TriggerInit();
  auto* scene = SceneElementManager::Instance().Resolve<BalanceBridgeScene>();
  if (!scene) {
    engine::Log::Error("[balancebridge] no BalanceBridgeScene is registered");
    co_return;
  }
  scene->SetState(BalanceBridgeSceneState::Standby);
  // The wait runs on this entry object, so the scene may be destroyed meanwhile. Init also
  // finishes without a configuration; LoadFirstLevel then finds no item and logs it.
  engine::Ref<BalanceBridgeScene> held(scene);
  co_await scene->SubSystem.Init();
  if (held) held->LoadFirstLevel();
}

// Win.

namespace {
engine::Routine LevelWin() {
  co_await engine::Seconds(kWinDelay);
  // The scene is looked up again after the delay instead of being carried across it, since it may
  // have gone in the meantime.
  if (auto* scene = SceneElementManager::Instance().Resolve<BalanceBridgeScene>())
    scene->SetGameWin(EBalanceBridgeWinType::Auto);
}
}  // namespace

void StartLevelWin(engine::Behaviour& host) {
  auto* scene = SceneElementManager::Instance().Resolve<BalanceBridgeScene>();
  if (!scene) {
    engine::Log::Error("[balancebridge] a level won without a BalanceBridgeScene");
    return;
  }
  if (auto* audio = BalanceBridgeAudio::Instance())
    audio->PlayMultipleSound(BalanceBridgeAudioClip::Level1WinSound, false, 1.0f);
  if (scene->IsInit && scene->Views().Contains<BalanceBridgeSettlementUI>())
    scene->GetView<BalanceBridgeSettlementUI>()->Activate();
  // The sound and the settlement page come at once, the change of state after the delay. The wait
  // belongs to the host, so destroying the host with its level also cancels the pending win.
  host.StartRoutine(LevelWin());
}

void BalanceBridgeWinLevelTrigger::HandlePlayerEnter(BalanceBridgeCar&) {
  // The car can enter the trigger more than once, for instance by rolling back and forth; the
  // first entry alone starts the win.
  if (_started) return;
  _started = true;
  StartLevelWin(*this);
}

}  // namespace orvo::balancebridge

namespace B = orvo::balancebridge;

ENGINE_REGISTER_TYPE(B::BalanceBridgeScene, "BalanceBridgeScene") {
  t.Base<Dox44::SElement::SceneElement>();
  t.Field("PrintStateLog", &B::BalanceBridgeScene::PrintStateLog);
  t.Field("UIRoot", &B::BalanceBridgeScene::UIRoot);
  t.Field("LoadLevelID", &B::BalanceBridgeScene::LoadLevelID);
  // The car is injected as an element rather than listed as a plain field. It may be absent, which
  // is why its uses test for null.
  Dox44::SElement::InjectElement(t, "Car", &B::BalanceBridgeScene::Car);
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeSceneLevelLoader, "BalanceBridgeSceneLevelLoader") {
  t.Base<engine::Behaviour>();
  t.Field("VirtualCamera", &B::BalanceBridgeSceneLevelLoader::VirtualCamera);
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeGameStage, "BalanceBridgeGameStage") { t.Base<engine::Behaviour>(); }
// Arrived reads these from a loaded level: the collider and field of view go to the camera, the
// spawn point to the car or the camera. A level whose root lacks this component is rejected.
ENGINE_REGISTER_TYPE(B::BalanceBridgeStageMap, "BalanceBridgeStageMap") {
  t.Base<engine::Behaviour>();
  t.Field("SceneElements", &B::BalanceBridgeStageMap::SceneElements);
  t.Field("CameraBoundCollider", &B::BalanceBridgeStageMap::CameraBoundCollider);
  t.Field("SpawnPoint", &B::BalanceBridgeStageMap::SpawnPoint);
  t.Field("CameraFieldofView", &B::BalanceBridgeStageMap::CameraFieldofView);
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeSceneEnter, "BalanceBridgeSceneEnter") {
  t.Base<engine::Behaviour>();
  t.Field("mElementConfig", &B::BalanceBridgeSceneEnter::mElementConfig);
}
ENGINE_REGISTER_TYPE(B::BalanceBridgeWinLevelTrigger, "BalanceBridgeWinLevelTrigger") {
  t.Base<B::BalanceBridgeCarTrigger>();
}
