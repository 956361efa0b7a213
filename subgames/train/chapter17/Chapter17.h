#pragma once
// Chapter 17: the level crossing. On a road that scrolls sideways the child first drags each of six
// vehicles to its stop position in the queue (each position names its place by voice); then a voice names
// a parked vehicle three times and the child taps it. After the third right answer the train passes, the
// light turns green, the barrier opens and the vehicles drive off; then the chapter completes.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"
#include "subgames/train/shell/TdDragItem.h"

namespace engine::anim {
class SkeletonGraphic;
}  // namespace engine::anim
namespace engine::ui {
class Button;
class CanvasGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace orvo::train {

class Chapter17MainPlay;

class Chapter17MainUI : public TdChapterPageOf<Chapter17CompleteEvent> {
 public:
  Chapter17MainUI() : TdChapterPageOf(17, "mask") {}
  Chapter17MainPlay* Play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
  // Timers of the prompts die with the page.
  void OnChapterClosed() override;
};

// A part-2 prompt: its clip and the `index` of the stop position whose vehicle answers it.
class CarDataInfo {
 public:
  CarDataInfo(std::string voice, int position) : voiceUrl(std::move(voice)), index(position) {}
  std::string voiceUrl;
  int index;
};

// A stop position in the queue; once filled it shows its vehicle, which is tapped in part 2.
class Chapter17ResponseItem : public engine::Behaviour {
 public:
  static constexpr double kVoiceWait = 2.0;
  static constexpr double kAfterEffect = 1.0;
  static constexpr double kStarSeconds = 1.333;
  static constexpr double kAfterAnswer = 0.5;

  engine::Ref<engine::SceneObject> car;
  engine::Ref<engine::SceneObject> line;
  engine::Ref<engine::SceneObject> effNode;
  engine::Ref<engine::anim::SkeletonGraphic> star;
  int index = 0;
  engine::Ref<Chapter17MainUI> mainUI;
  engine::Ref<Chapter17MainPlay> level;
  bool isCompleteDrag = false;
  std::string audioName;
  engine::Ref<engine::ui::Button> btnCar;
  std::vector<std::string> voiceList;

  void Awake() override;
  void SetShowState(bool showLine);
  engine::Routine PlaySuccEff();
  void SetVoice(std::string voice) { audioName = std::move(voice); }
  std::string GetRandomVoice() const;
  engine::Routine PlayClickEff();
  engine::Routine PlayClickVoice(bool isCorrect);
  engine::Routine SetStarShow(float time);
  void ShowStar(bool shown);
};

// A vehicle the child drags to its stop position; it keeps its place among its siblings.
class Chapter17DragItem : public TdSingleDragItem<Chapter17ResponseItem> {
 protected:
  void Raise() override {}
  void OnDropped() override;
};

class Chapter17MainPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr int kPrompts = 3;
  static constexpr double kOpeningScroll = 2.0;
  static constexpr float kRepeatAfter = 5.0f;
  static constexpr double kEndScroll = 0.5;
  static constexpr double kBeforeBarrier = 0.5;
  static constexpr float kBarrierShift = 437.0f;
  static constexpr double kBarrierSeconds = 2.0;
  static constexpr double kFirstDrive = 2.7;
  static constexpr double kSecondDrive = 12.0;

  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::ui::RectTransform> scrollContent;
  engine::Ref<engine::SceneObject> carRoot;
  engine::Ref<Chapter17MainUI> mainUI;
  engine::Ref<engine::SceneObject> redLight;
  engine::Ref<engine::SceneObject> greenLight;
  engine::Ref<engine::SceneObject> zhanLan;
  std::vector<std::string> voiceUrl;
  std::vector<CarDataInfo> lv2VoiceInfo;
  int curLv2Index = 0;
  std::vector<engine::Ref<Chapter17ResponseItem>> targetItem;
  bool isCanClickCar = false;

  void GameStart();
  void SetLightState(bool showGreen);
  void RandomSelectThree();
  void MoveToScrollLimitAndStartEffect(std::function<void()> cb);
  bool CheckAllDrag() const;
  void PlayGame2Start();
  const CarDataInfo* GetCurLvData() const;
  void Game2Next();
  void ReStartTimer();
  void ClearTimer();
  void MoveToScrollLimitAndEndEffect();
  engine::Routine PlayLv2Voice(std::string clip);
  engine::Routine PlayStartVoice(std::string clip);
  engine::Routine ActivateLightAndMoveZhanLan();
  engine::Routine PlayCarPassSoundAndMoveCar();
  engine::Routine PlayCarPassSoundAndMoveCar2();
  void SetMask(bool shown);

 private:
  void SetScrolling(bool on);
  bool departed_ = false;
};

}  // namespace orvo::train
