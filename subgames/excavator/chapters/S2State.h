#pragma once
// The second building site: a forklift is stuck in a mud pit. Of three highlighted spots, two have the
// excavator tilt the forklift up at its front or rear and let it fall back; the third has it push from
// behind. The fourth push frees the forklift, which drives off, and the chapter ends.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class Button;
}

namespace orvo::excavator {

class Player;

class S2State : public Singleton<S2State> {
 public:
  static constexpr std::string_view kTypeName = "S2State";
  static constexpr const char* kMusic = "场景8_bgm";
  static constexpr const char* kSpinning = "叉车轰油门空转出不来_sound";
  static constexpr const char* kHintVoice =
      "【人声】【司机空转3-4秒后，播放这个音效，播完后开始高亮提示3个位置】小朋友，叉车陷在泥坑里出不来了，让我们去帮一帮吧_voice";
  static constexpr const char* kHint3 = "【公共音效】【提示通用】3秒闪动提示_sound";
  static constexpr const char* kHint2 = "【公共音效】【提示通用】2秒闪动提示_sound";
  static constexpr const char* kSurprise = "车被抬起后，司机发出惊讶音效_sound";
  static constexpr const char* kOut = "叉车泥坑里出来了_sound";
  static constexpr float kPushStep = 1.5f;
  static constexpr float kDriveOffX = -24;

  std::vector<engine::Ref<engine::SceneObject>> _manStates;
  std::vector<engine::Ref<engine::SceneObject>> _muds;
  std::vector<engine::Ref<engine::ui::Button>> buttons;
  std::vector<engine::Ref<engine::SceneObject>> _pivots;
  engine::Ref<engine::SceneObject> _car;
  // The site's world objects, raised to the scene's root when the chapter starts.
  engine::Ref<engine::SceneObject> _stage;

  engine::Vec3 _frontPos{-11.14f, 2.87f, 0};
  engine::Vec3 _downPos{1.92f, 1.71f, 0};
  engine::Vec3 _upPos{0.21f, 4.12f, 0};
  engine::Ref<engine::SceneObject> _curPivot;
  engine::Ref<engine::SceneObject> _curManState;
  bool _isMove = false;
  int _pushTimes = 0;
  engine::tween::TweenHandle CurPlayerBackTweener;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ManAni(int index);
  void UpdatePlayerAimPos();
  void LiftFront() { Lift(0); }
  void LiftRear() { Lift(1); }
  void Push();

 private:
  engine::Routine Intro();
  engine::Routine BtnShining(int times);
  void Lift(int side);
  void Pushed(Player& rig);
  void Freed(Player& rig);
  void ShowMud(bool shown);
  void BackHome(Player& rig, float seconds, bool turnBack);

  engine::Ref<engine::audio::AudioSource> _spinSource;
};

}  // namespace orvo::excavator
