#pragma once
// The racer's root object and race flow: GameRoot starts the services on its object and forwards tips to
// the tip strip; GameProcess runs the start tap, the 3-2-1 countdown, the race start, the finish and the
// opening of the result window.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "subgames/excavator/core/Singleton.h"
#include "subgames/excavator/sidemodes/RaceServices.h"
#include "subgames/excavator/sidemodes/RaceWindows.h"

namespace orvo::excavator {

class GameRoot : public Singleton<GameRoot> {
 public:
  static constexpr std::string_view kTypeName = "GameRoot";

  engine::Ref<LoadingWnd> loadingWnd;
  engine::Ref<DynamicWnd> dynamicWnd;
  engine::Ref<engine::Transform> cardParent;
  engine::Ref<AudioSvc> _audioSvc;
  engine::Ref<engine::SceneObject> card;

  void Start() override;

  // Safe from any thread once the root has started.
  static void AddTips(std::string text);
};

class GameProcess : public Singleton<GameProcess> {
 public:
  static constexpr std::string_view kTypeName = "GameProcess";
  static constexpr double kFirstGroupAfter = 0.7;
  static constexpr double kResultsAfter = 2.0;
  static constexpr float kRewardAfter = 0.5f;

  engine::Ref<engine::SceneObject> startBtn;
  bool startNumber321 = false;
  bool DisableShowNumber = false;
  bool gameStartToSet = false;
  bool gameStart = false;
  bool toShow1stWord = true;
  bool getEndLine = false;
  bool haveGetEndLine = false;
  engine::Ref<engine::SceneObject> number321;
  engine::Ref<TimeSvc> timeSvc;
  engine::Ref<engine::ui::Text> textNumber;
  float TimefromReady = 0;
  engine::Ref<engine::SceneObject> RewardWind;
  int gemstoneNumber = 0;

  void Start() override;
  void Update() override;

  void DisableStartBtnAndStartGame();
  void EnableStartBtn();
  void EatGemStone(int n) { gemstoneNumber += n; }
  void DropGemStone(int n) { gemstoneNumber -= n; }
  int GetGemStone() const { return gemstoneNumber; }
  void EnableGetEndLine() { getEndLine = true; }
  void Init() { getEndLine = true; }
  void showStarNumberAni();
  void GameStartSet();

 private:
  TimeSvc* Clock();
};

}  // namespace orvo::excavator
