#pragma once
// The fifth building site, a timing game: a crane truck drives in and its front arm swings the hook above
// the roof beams. A tap drops the hook; it catches the beam only when the arm is inside a window as the
// hook reaches it. A caught beam is hoisted, carried over the house and set on the roof, and the crane
// comes back for the next. After the fourth beam the roof is whole and the chapter ends.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tween.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::anim {
class Animation;
}
namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class PointerEventData;
}

namespace orvo::excavator {

class ItmeEvent;

// The crane's geometry: x values are local places of the front arm or the truck, y values local heights
// of the hook.
struct S5Points {
  static constexpr float FrontArmMaxPosX = 6.34f;
  static constexpr float FrontArmMinPosX = 1.6f;
  static constexpr float FrontArmAimMaxPosX = 6.0f;
  static constexpr float FrontArmAimMinPosX = 3.0f;
  static constexpr float FrontArmCatchPosX = 4.43f;
  static constexpr float HookMaxPosY = 4.72f;
  static constexpr float HookMinPosY = 0.69f;
  static constexpr float HookAimPosY = 3.13f;
  static constexpr float HookCatchPosY = 3.1f;
  static constexpr float ArmMaxRotationZ = 48;
  static constexpr float CarStartPosX = -24;
  static constexpr float CarScenePosX = -9.2f;
  static constexpr std::array<float, 4> CarPutPosX{0.92f, 0.22f, -0.48f, -1.18f};
};

class S5State : public Singleton<S5State> {
 public:
  static constexpr std::string_view kTypeName = "S5State";
  static constexpr const char* kMusic = "场景11：安装房梁_bgm";
  static constexpr const char* kOpening = "10、场景11_安装房梁_开场白_voice";
  static constexpr const char* kFlash = "【公共音效】【提示通用】2秒闪动提示_sound";
  static constexpr const char* kTruckSound = "吊车进场运动音效_sound";
  static constexpr const char* kArmSound = "吊车1-2级伸缩臂运动音效_sound";
  static constexpr const char* kArrivedVoice = "voice02：吊车来了，让我们开始吧_voice";
  static constexpr const char* kTapVoice = "voice03：点击铁钩，把房梁安全吊起来吧。_voice";
  static constexpr const char* kHookSound = "挂钩垂直下降吊房梁运动音效_sound";
  static constexpr const char* kCaughtVoice = "voice04：【成功】钩子吊起了房梁_voice";
  static constexpr const char* kMissedVoice = "voice05：【失败】钩子没有钩中房梁_voice";
  static constexpr const char* kSetSound = "房梁摆放好后的音效_sound";
  static constexpr const char* kRoofSound = "房顶安装好，不灵不灵，魔法音效_sound";
  static constexpr const char* kAim = "Aim";
  static constexpr const char* kUntagged = "Untagged";

  engine::Ref<engine::SceneObject> _car;
  engine::Ref<engine::SceneObject> _hookRotatePivot;
  engine::Ref<engine::SceneObject> _hook;
  engine::Ref<engine::SceneObject> _backArm;
  engine::Ref<engine::SceneObject> _frontArm;
  engine::Ref<engine::SceneObject> _beamTip;
  engine::Ref<engine::SceneObject> _beamParent;
  engine::Ref<engine::SceneObject> _beamFinishedEffect;
  std::vector<engine::Ref<engine::SceneObject>> _beams;
  engine::Ref<engine::SceneObject> _WholeRoof;
  engine::Ref<engine::anim::Animation> _manAni;
  engine::Ref<ItmeEvent> _touchEvent;
  // The site's world objects, raised to the scene's root when the chapter starts.
  engine::Ref<engine::SceneObject> _stage;
  bool _isArmRotate = false;
  engine::tween::TweenHandle _hookMoveAni;
  engine::tween::TweenHandle _hookDownAni;
  int _hasTakenNum = 0;
  bool _isReady = false;
  engine::Ref<engine::audio::AudioSource> _hookDownAudioSource;
  engine::Ref<engine::audio::AudioSource> _armMoveAudioSource;
  engine::Ref<engine::audio::AudioSource> _carMoveAudioSource;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void CarEnter();
  void TryGetBeam(engine::ui::PointerEventData& data);
  // The hook touched the current beam: caught when the arm is inside the window, else missed.
  void JudgeGetBeam();
  void ReStartBeam();
  float FrontArmX() const;
  float HookY() const;

 private:
  engine::Routine Init();
  engine::Routine JudgeEnd();
  void Caught(engine::SceneObject* beam);
  void Missed();
  // The current beam is the one to catch (tag "Aim", collider on) or no longer (untagged, collider off).
  void OfferBeam(engine::SceneObject* beam, bool offered);
  engine::SceneObject* CurrentBeam() const;
  void StartSwing();
  // True from a tap until its drop is judged: further taps are ignored meanwhile.
  bool _dropping = false;
};

// The hook's trigger: a touch on the beam to catch starts the judgement half a second later.
class Hook : public engine::Behaviour, public engine::physics::ITriggerEnter2D {
 public:
  static constexpr std::string_view kTypeName = "Hook";
  engine::Ref<S5State> _s5State;
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;

 private:
  engine::Routine Judge();
};

}  // namespace orvo::excavator
