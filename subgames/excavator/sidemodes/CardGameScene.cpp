/*
 * Lets the player pick a car and puts its picture on the road when the race starts. ChooseCar
 * keeps the pick in _curCarIndex, which indexes three parallel lists: the buttons, the previews
 * and the race pictures StartGame reads. InitScene picks car 0, so a start without a tap still has
 * a choice. GameStart shares none of this state; it loads the racer scene when it awakes.
 */
#include "subgames/excavator/sidemodes/CardGameScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/SceneMgr.h"

namespace orvo::excavator {

namespace {

// Returns null for an index outside the list, including the -1 that means no car is chosen yet. A
// non-null result may still point at an empty slot.
template <class T>
const T* At(const std::vector<T>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

}  // namespace

void CardGameScene::InitScene() {
  if (auto* connect = ConnectMgr::Instance()) connect->PostGameNode(std::string(kScreenNode));
  ChooseCar(0);
}

void CardGameScene::ShowMark(int index, bool shown) {
  auto* button = At(_buttons, index);
  if (button == nullptr || !*button) return;
  auto& t = (*button)->transform();
  // Child 3 exists only with four or more children.
  if (t.childCount() > kMarkChild) t.GetChild(kMarkChild)->sceneObject()->SetActive(shown);
}

void CardGameScene::ChooseCar(int index) {
  if (index == _curCarIndex) return;
  if (At(_buttons, index) == nullptr) {
    engine::Log::Warning("CardGameScene: there is no car " + std::to_string(index));
    return;
  }
  // Going from car 0 to 2 hides mark 0 and shows mark 2; on the first pick the index is -1 and
  // there is nothing to hide.
  if (_curCarIndex >= 0) ShowMark(_curCarIndex, false);
  _curCarIndex = index;
  ShowMark(index, true);
  auto* preview = At(_carTexture, index);
  if (auto* image = _carImage.get(); image != nullptr && preview != nullptr) image->SetTexture(*preview);
}

void CardGameScene::StartGame() {
  auto* car = _car.get();
  auto* picture = At(_moveCarTextur, _curCarIndex);
  if (car == nullptr || picture == nullptr) {
    engine::Log::Warning("CardGameScene: no race picture for car " + std::to_string(_curCarIndex));
    // Without a race picture the car still appears, with the picture it already has.
    if (car != nullptr) car->SetActive(true);
    return;
  }
  if (auto* image = car->GetComponent<engine::ui::RawImage>()) {
    image->SetTexture(*picture);
    // Must follow SetTexture, because the native size is that of the current picture.
    image->SetNativeSize();
  }
  car->SetActive(true);
}

void CardGameScene::BackToExcessiveScene() {
  if (auto* scenes = SceneMgr::Instance()) {
    scenes->ChangeScene(std::string(kMenuScene));
  } else {
    engine::Log::Error("CardGameScene: no scene manager to go back to " + std::string(kMenuScene));
  }
}

void GameStart::Awake() {
  // Scene files carry the engine's extension.
  const std::string address = std::string(kRacerScene) + ".engine";
  auto& scenes = engine::Runtime::Current().scenes();
  if (!scenes.CanLoad(address)) {
    engine::Log::Error("GameStart: the racer scene " + address + " cannot be loaded");
    return;
  }
  scenes.LoadSceneAsync(address, engine::LoadSceneMode::Additive);
}

}  // namespace orvo::excavator

// _curCarIndex is not registered; it is run-time state that starts at -1.
ENGINE_REGISTER_TYPE(orvo::excavator::CardGameScene, "CardGameScene") {
  using M = orvo::excavator::CardGameScene;
  t.Base<engine::Behaviour>();
  t.Field("_car", &M::_car);
  t.Field("_buttons", &M::_buttons);
  t.Field("_carImage", &M::_carImage);
  t.Field("_carTexture", &M::_carTexture);
  t.Field("_moveCarTextur", &M::_moveCarTextur);
  t.Method("ChooseCar", &M::ChooseCar);
  t.Method("StartGame", &M::StartGame);
  t.Method("BackToExcessiveScene", &M::BackToExcessiveScene);
}

ENGINE_REGISTER_TYPE(orvo::excavator::GameStart, "GameStart") { t.Base<engine::Behaviour>(); }
