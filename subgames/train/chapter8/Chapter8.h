#pragma once
// Chapter 8: the ticket check and the gate choice. Three levels, each a spoken prompt and a set of
// buttons of which one is right: a right press sparkles and moves on, a wrong press plays the error,
// asks the child to look again and plays the level's error animation; after the third level the
// chapter completes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim
namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace orvo::train {

class Chapter8LevelPlay;

class Chapter8MainUI : public TdChapterPageOf<Chapter8CompleteEvent> {
 public:
  Chapter8MainUI() : TdChapterPageOf(8, "mask") {}
  Chapter8LevelPlay* Play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

// One level: its right button, its wrong ones, its error animation and its success effect.
class Chapter8ResponseItem : public engine::Behaviour {
 public:
  static constexpr double kAfterSuccess = 0.5;

  engine::Ref<Chapter8LevelPlay> play;
  engine::Ref<engine::ui::Button> correctBtn;
  std::vector<engine::Ref<engine::ui::Button>> errorBtn;
  std::string errorAnimName;
  engine::Ref<engine::SceneObject> effNode;

  void Awake() override;
  void Start() override;
  engine::Routine PlaySound(std::string soundName, std::string soundName2);
  engine::Routine PlaySuccEffect();
  void SetLevelStart(const std::string& audioName);
  void SetEffNodeActive(bool active);

 private:
  void OnRight();
  void OnWrong();
};

class Chapter8LevelPlay : public OrvoFramework::UILogicBase {
 public:
  std::vector<engine::Ref<Chapter8ResponseItem>> levels;
  engine::Ref<engine::anim::Animator> anim;
  int _curLevelsIndex = -1;
  const std::vector<std::string> audioNames;

  Chapter8LevelPlay();
  void GameStart() { _curLevelsIndex = -1; }
  void CheckNextLevel();

 private:
  bool completed_ = false;
};

}  // namespace orvo::train
