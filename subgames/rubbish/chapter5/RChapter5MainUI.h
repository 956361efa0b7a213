#pragma once
// Chapter 5, the route hub: the child taps a truck to choose it (it says its motto), may change the
// choice, and presses go; the chosen route's pages join the navigator's list, the truck sounds its horn
// and drives off, and the hub moves on. A truck whose route is done already is refused with a voice.
// The hub records nothing.
#include <vector>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"
#include "subgames/rubbish/shell/RubbishType.h"

namespace engine::anim {
class SkeletonGraphic;
class TrackEntry;
}  // namespace engine::anim
namespace engine::ui {
class Button;
}

namespace orvo::rubbish {

class RChapter5MainUI;
class RChapter5MainPlay;

class RChapter5ResponseItem : public engine::Behaviour {
 public:
  static constexpr double kStarSeconds = 1.33;

  engine::Ref<engine::SceneObject> star;
  engine::Ref<RChapter5MainPlay> play;
  int index = 0;
  bool isSelected = false;
  engine::Ref<engine::anim::SkeletonGraphic> skeleAnim;
  engine::Ref<engine::ui::Button> carBtn;
  RubbishType type = RubbishType::None;

  // The truck's motto by its index; empty for any other index.
  static const char* MottoOf(int index);

  void Awake() override;
  void OnDestroy() override;
  void _HandleClickState();
  void _SetSelected(bool selected);
  void RefreshSelected();
  void PlayInAndLoopAnimation();
  void OnAnimationComplete(engine::anim::TrackEntry& entry);
  engine::Routine ClickVoice(bool wasSelected);
  engine::Routine UnSelectedVoice();
  engine::Routine SetGoEff();

 private:
  void Listen();
  int completeHandler_ = 0;
  engine::Ref<engine::ui::Button> bound_;
};

class RChapter5MainPlay : public OrvoFramework::UILogicBase {
 public:
  std::vector<engine::Ref<RChapter5ResponseItem>> responseItems;
  engine::Ref<engine::SceneObject> grayGo;
  engine::Ref<engine::SceneObject> go;
  engine::Ref<engine::ui::Button> goBtn;
  engine::Ref<RChapter5MainUI> mainUI;
  int curSelect = -1;
  bool isEnd = false;
  bool isCanClick = true;

  void GameStart();
  void _HandleClickGoBtn();
  void CloseAllBtn();
  void RefreshAll(int index, bool isSelected);
  // The routes chosen so far (the navigator's list; none without a navigator).
  static std::vector<RubbishType> ChosenRoutes();

  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Button> bound_;
};

class RChapter5MainUI : public RChapterPageOf<RChapter5CompleteEvent> {
 public:
  RChapter5MainUI();
  RChapter5MainPlay* play() const;
  // The opening voice for the number of routes chosen so far.
  static const char* OpeningVoiceOf(size_t routesDone);

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::rubbish
