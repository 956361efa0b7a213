#pragma once
// The side modes' start and menu scenes: the start scene with its animated title and login gate, the main
// menu with its banner and four entries, the intermediate menu leading to the racer and the word-card
// browser, and the town scene. Every entry is one request to the scene loader.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "subgames/excavator/core/EventDispatcher.h"
#include "subgames/excavator/story/SceneBase.h"
#include "subgames/kit/widgets/WalkingText.h"

namespace orvo::excavator {

// Scene names the side modes ask the scene loader for.
struct SideScenes {
  static constexpr std::string_view Start = "StartScene";
  static constexpr std::string_view MainMenu = "MainMenuScene";
  static constexpr std::string_view Intermediate = "ExcessiveScene";
  static constexpr std::string_view Story = "StoryScene";
  static constexpr std::string_view Garden = "garden";
  static constexpr std::string_view Comic = "PictureBook";
  static constexpr std::string_view Racer = "DiggerRun";
  static constexpr std::string_view WordCards = "WordCardScene";
};

// Asks the scene loader for `scene` on behalf of `handler`, logged; nothing when there is no loader.
void RequestScene(std::string_view handler, std::string_view scene);

class StartScene : public SceneBase {
 public:
  static constexpr std::string_view kScreenNode = "orvo_game_screen_01";
  static constexpr int kPlayerFigures = 9;
  static constexpr float kReenableSeconds = 2.0f;
  static constexpr float kTitleY = 156.0f;
  static constexpr const char* kBgm = "开始场景背景音乐";

  engine::Ref<engine::ui::Button> _nextSceneBut;
  engine::Ref<engine::ui::RawImage> _nameImage;
  std::vector<engine::Ref<engine::SceneObject>> _Items;
  engine::Ref<engine::anim::Animator> _carAni;
  std::vector<std::shared_ptr<engine::TemplateAsset>> _playerBaseTemplateList;
  // Settings: the start scene's background track and the website-filing lookup page.
  std::string _bgmName = kBgm;
  std::string _filingUrl = "https://beian.miit.gov.cn/";

  void InitScene() override;
  void ExitScene() override;

  void EnterMainMenuScene(engine::ui::Button* button);
  void ClickURL();

  // The figure made at the start (the scene script's third child).
  engine::SceneObject* player() const { return player_.get(); }

 private:
  void LoginSuccess(const EventArgs& objs);
  void LoginFail(const EventArgs& objs);
  MyEventHandler SuccessHandler();
  MyEventHandler FailHandler();
  void MakePlayer();
  void PlayEntrance();

  engine::Ref<engine::SceneObject> player_;
  bool registered_ = false;
};

class MainMenuScene : public SceneBase {
 public:
  static constexpr std::string_view kScreenNode = "orvo_game_screen_02";
  static constexpr const char* kBgm = "场景2背景音乐";

  engine::Ref<kit::WalkingText> _walkingText;

  void InitScene() override;
  void ExitScene() override {}

  void EnterMainStory() { RequestScene("EnterMainStory", SideScenes::Story); }
  void EnterWordCard() { RequestScene("EnterWordCard", SideScenes::Intermediate); }
  void EnterMyHome() { RequestScene("EnterMyHome", SideScenes::Garden); }
  void EnterComic() { RequestScene("EnterComic", SideScenes::Comic); }
};

// The intermediate menu of "ExcessiveScene" (the class keeps the scene's name without its "S").
class Excessivecene : public SceneBase {
 public:
  void InitScene() override;
  void ExitScene() override {}

  void EnterGame() { RequestScene("EnterGame", SideScenes::Racer); }
  void EnterWordCard() { RequestScene("EnterWordCard", SideScenes::WordCards); }
};

class OrvoTown : public SceneBase {
 public:
  static constexpr std::string_view kScreenNode = "orvo_game_screen_16";

  void InitScene() override;
  void ExitScene() override {}
};

// Markers scenes may carry; they do nothing.
class Empty : public engine::Behaviour {};
class PathDefine : public engine::Behaviour {};
class TextProM {};

}  // namespace orvo::excavator
