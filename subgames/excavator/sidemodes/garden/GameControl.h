#pragma once
// The garden scene's controller: which house stands on each plot, the bin, and the start prompts (the
// welcome narration and up to three "start" prompts at about 1, 2 and 3 s unless the menu is tapped).
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "subgames/excavator/core/Singleton.h"

namespace orvo::excavator {

class ItemMoveControl;

class GameControl : public Singleton<GameControl> {
 public:
  static constexpr std::string_view kTypeName = "GameControl";

  engine::Ref<ItemMoveControl> home1PosItem, home2PosItem, home3PosItem, home4PosItem;
  engine::Ref<engine::SceneObject> RubishObj;
  float gardenStart = 0;
  bool playhuanying = true;
  bool playmusic1 = true;
  bool playmusic2 = true;
  bool playmusic3 = true;

  void Start() override;
  void Update() override;

  void EnableRubishObj();
  void DisableRubishObj();
  void DisPlaymusic1() { playmusic1 = false; }
  void DisPlaymusic2() { playmusic2 = false; }
  void DisPlaymusic3() { playmusic3 = false; }
  void SetGardenGameStart();
  void Init() { SetGardenGameStart(); }

  // The house standing on plot 1 to 4 (null for none or another number).
  engine::Ref<ItemMoveControl>* PlotHouse(int plot);

 private:
  void Prompt(std::string_view clip);
};

}  // namespace orvo::excavator
