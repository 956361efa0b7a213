#pragma once
// The refuelling chapter: the excavator built in assembly drives into a fuel station with three pumps,
// the driver gets out, the pumps flash and the narration asks for the yellow one. A wrong pump gets a
// puzzled look; the right one sends the driver for the nozzle, whose hose stretches as he walks back.
// Fuelling runs for 20 s of counted time while the fill level rises and a two-digit counter rolls up to
// 10; each speed tap takes 0.4 s off and kicks the gauge needle. Then the nozzle goes back, the driver
// climbs in and the excavator drives off.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::anim {
class Animation;
}
namespace engine::physics {
class Collider2D;
}
namespace engine::ui {
class Material;
class ParticleSystem;
}  // namespace engine::ui
namespace orvo::kit {
class Rope;
}

namespace orvo::excavator {

class FillGasState : public Singleton<FillGasState> {
 public:
  static constexpr std::string_view kTypeName = "FillGasState";
  static constexpr const char* kMusic = "场景6背景音乐_bgm";
  static constexpr const char* kOpening = "6、场景6_加油_开场白_voice";
  static constexpr const char* kInstruction = "7、场景6_点击黄色的挖掘机开始加油吧_voice";
  static constexpr const char* kWrongVoice = "8、场景6_这台不是黄色的，要选择黄色的加油机_voice";
  static constexpr const char* kWrongSound = "点击错误的加油机，司机发出的疑惑音效";
  static constexpr const char* kRightSound = "点击正确的加油机，司机发出的确认音效";
  static constexpr const char* kArrive = "01、开场进场";
  static constexpr const char* kDoor = "开关车门";
  static constexpr const char* kDriverDown = "02、司机从车上落地声音";
  static constexpr const char* kFlash = "05、加油机闪动3次";
  static constexpr const char* kWalk = "04、司机走路去拿加油枪";
  static constexpr const char* kTakeNozzle = "拿加油枪（改版）";
  static constexpr const char* kPressVoice = "语音04（女声）：点击中间的按钮，开始给挖掘机加油吧。";
  static constexpr const char* kGurgle = "06、加油时，水管咕噜声";
  static constexpr const char* kSpeedSound = "10、点击加速按钮的声音";
  static constexpr const char* kDone = "08、加完油成功叮一声";
  static constexpr const char* kPraise = "语音05（女声）：小朋友，你真棒！";
  static constexpr const char* kLeave = "09、加完油，自己开走";
  static constexpr const char* kCarMoveAni = "DigCarMoveAni";
  static constexpr const char* kManWalkAni = "ManStandWalk";
  static constexpr const char* kManWrongAni = "ChooseWrongGas";
  static constexpr const char* kGlow = "GLOW_ON";
  static constexpr double kStartDelay = 0.333;
  static constexpr float kFuelSeconds = 20;
  static constexpr float kSpeedTapSeconds = 0.4f;
  static constexpr float kSpeedTapFill = 0.0368f;
  static constexpr float kFillPerSecond = 0.092f;
  static constexpr float kFillStartY = -1.8f;
  static constexpr float kFillTopY = 0.04f;
  static constexpr float kHoseStart = 0.01f;
  static constexpr float kHoseLongest = 0.3f;
  static constexpr float kHoseGrowth = 0.1f;
  static constexpr float kCarStopX = -6;
  static constexpr float kManFetchX = 8.31f;

  engine::Ref<engine::SceneObject> _car;
  engine::Ref<engine::anim::Animation> _animation;
  engine::Ref<engine::ui::ParticleSystem> _offGas;
  engine::Ref<engine::SceneObject> _manStand;
  engine::Ref<engine::SceneObject> _manHand;
  engine::Ref<engine::anim::Animation> _manAnimation;
  std::vector<engine::Ref<engine::SceneObject>> _gasGun;
  engine::Ref<engine::SceneObject> _ogRoot;
  std::shared_ptr<engine::ui::Material> _gasGunMaterial;
  engine::Ref<engine::SceneObject> _pointer;
  engine::Ref<engine::SceneObject> _btnMask;
  std::vector<engine::Ref<engine::SceneObject>> _texts;
  engine::Ref<engine::SceneObject> _SpeedButton;
  engine::Ref<kit::Rope> _hose;
  // The station's world objects, held under the page in the template and put at the scene's root when
  // the chapter starts, so that they stand in camera units beside the car.
  engine::Ref<engine::SceneObject> _stage;
  // What rides with the car while it is here (exhaust and engine rumble), moved onto it at the start.
  engine::Ref<engine::SceneObject> _carRider;

  float _countTime = 0;
  int _curGasText = 0;
  bool _isWalking = false;
  bool _isGas = false;
  bool _isReady = false;
  engine::tween::TweenHandle _pointerRotate;
  engine::tween::TweenHandle moveLoop;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Init();
  void ChooseWrong();
  void MoveToGas();
  void ClickSpeed();
  void PointerRotation();
  void NumJump(int num);
  void StartGas();
  // The pumps may be tapped (their colliders are on).
  bool PumpsEnabled() const;

 private:
  engine::Task<> DelayedStart(engine::CancellationToken token);
  void CarMove(bool arriving);
  engine::Routine GasgunLight();
  engine::Routine MoveGas();
  engine::Routine Depart();
  void FinishGas();
  void SetPumps(bool enabled);
  void SetHose(float length);
  float HoseLength() const;
  void SetExhaust(bool shown, float speedMin, float speedMax, float sizeMin, float sizeMax);
  void PlayCarAnimation(bool play);
  void SetCarLayer(const char* layer, bool withOrder);

  std::vector<engine::Ref<engine::physics::Collider2D>> _pumps;
  engine::Task<> _start;
};

}  // namespace orvo::excavator
