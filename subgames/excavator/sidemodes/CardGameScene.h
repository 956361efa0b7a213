#pragma once
// The racer's scene script: the car choice before the race, the chosen car put on the road at the start,
// and the way back to the side-mode menu; and the bootstrap that loads the racer scene by itself.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "subgames/excavator/story/SceneBase.h"

namespace orvo::excavator {

class CardGameScene : public SceneBase {
 public:
  static constexpr std::string_view kScreenNode = "orvo_game_screen_paoku";
  static constexpr std::string_view kMenuScene = "ExcessiveScene";
  // The child of a car button that marks it chosen.
  static constexpr size_t kMarkChild = 3;

  engine::Ref<engine::SceneObject> _car;
  std::vector<engine::Ref<engine::ui::Button>> _buttons;
  engine::Ref<engine::ui::RawImage> _carImage;
  std::vector<std::shared_ptr<engine::ui::Sprite>> _carTexture;
  std::vector<std::shared_ptr<engine::ui::Sprite>> _moveCarTextur;
  int _curCarIndex = -1;

  void InitScene() override;
  void ExitScene() override {}

  void ChooseCar(int index);
  void StartGame();
  void BackToExcessiveScene();

 private:
  void ShowMark(int index, bool shown);
};

// Loads the racer scene on its own, beside whatever is loaded, outside the excavator's scene loader.
class GameStart : public engine::Behaviour {
 public:
  static constexpr std::string_view kRacerScene = "Resources/ResScenes/diggerRun";

  void Awake() override;
};

}  // namespace orvo::excavator
