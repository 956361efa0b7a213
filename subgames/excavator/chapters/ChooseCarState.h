#pragma once
// The assembly chapter: the excavator is built from five parts in a fixed order (body, base, upper arm,
// lower arm, bucket). For each part a row of options slides in; the child may swipe it and drags one
// option onto the glowing install point. The chosen body, lower arm and bucket choose the player bar, the
// rig's arm and its bucket. Left early, the missing parts are the rows' default options; the assembled
// panel survives the chapter as the controller's car.
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision2D.h"
#include "subgames/excavator/core/Singleton.h"
#include "subgames/excavator/story/CanvasMgr.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class SpriteRenderer;
}
namespace engine {
class Camera;
}
namespace orvo::kit {
class SlideDetection;
}

namespace orvo::excavator {

class DragItem;

class ChooseCarState : public Singleton<ChooseCarState>, public IStateExit {
 public:
  static constexpr std::string_view kTypeName = "ChooseCarState";
  static constexpr const char* kMusic = "5、场景5_组装挖掘机_bgm";
  static constexpr const char* kOpening = "5、场景5_组装挖掘机_开场白_voice";
  static constexpr const char* kSteps = "脚步声01";
  static constexpr const char* kConveyor = "001、履带传送声";
  static constexpr const char* kWeld = "002、把部件拖动到指定位置后，出现焊接的声音";
  static constexpr const char* kReturn = "003、拖动到一半松手组件自动回去，出现这个声音";
  static constexpr const char* kClimbIn = "01、开场进场";
  static constexpr int kLastStep = 4;
  // A row's options start after its nine leading children; the first option is the row's default.
  static constexpr int kFirstOption = 9;
  static constexpr std::array<float, 5> _groupMaxX{-6.6f, -6.6f, -6.0f, -3.2f, -3.2f};
  static constexpr engine::Vec3 _endPos{-40, 0, 0};
  static constexpr float kManStandX = -10.75f;
  static constexpr double kManWalkSeconds = 2.8;
  static constexpr engine::Vec3 kCarHandOver{-25, 4.1f, 0};
  static constexpr float kCarHandOverScale = 1.5f;

  std::vector<engine::Ref<engine::SceneObject>> _optionGroups;
  std::vector<engine::Ref<engine::SceneObject>> _dragTriggerGroups;
  engine::Ref<engine::SceneObject> ChoosePanel;
  engine::Ref<engine::SceneObject> _choosePanel;
  engine::Ref<kit::SlideDetection> _slideDetection;
  engine::Ref<engine::SceneObject> _man;
  // The chapter's world objects (rows, markers, panel, worker), held under the page in the template and
  // put at the scene's root when the chapter starts, so that they stand in camera units.
  engine::Ref<engine::SceneObject> _stage;
  engine::Ref<engine::SceneObject> _curDragPoint;
  engine::Ref<engine::SceneObject> _chooseBody;
  engine::Ref<engine::SceneObject> _chooseBase;
  engine::Ref<engine::SceneObject> _chooseUpperArm;
  engine::Ref<engine::SceneObject> _chooseDownArm;
  engine::Ref<engine::SceneObject> _chooseBasket;
  bool IsReady = false;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void ExitHandle() override;

  void Init();
  void ChangeNextStep();
  void ConveyorMove();
  void PutItemToConnectPoint(engine::SceneObject* item, int index, engine::Vec3 aimPos, int stepIndex);
  engine::Vec3 GetInstallPartPoint(int index) const;
  void AssembleDefaultCar();
  engine::Vec3 GetCurrentConnectPoint() const;
  int CurrentStepIndex() const { return _curStepIndex; }

  // The swipes, given the pointer's world y.
  void SlideRight(float pointerWorldY);
  void SlideLeft(float pointerWorldY);

 private:
  engine::Routine Opening();
  void SlideTo(float worldX, float pointerWorldY);
  void DriveOff();
  void InstallDefault(int step);
  engine::SceneObject* Row(int step) const;
  engine::SceneObject* Marker(int step) const;

  int _curStepIndex = -1;
  engine::Ref<engine::audio::AudioSource> _manWalkAudioSource;
};

// The drag input of the assembly chapter, one pointer in world points.
class ChooseCardInput : public engine::Behaviour {
 public:
  void Update() override;

  void Press(engine::Vec2 world);
  void Hold(engine::Vec2 world);
  void Release();
  DragItem* Target() const;

 private:
  engine::Camera* _camera = nullptr;
  engine::Ref<DragItem> _dragTarget;
  engine::Vec2 _dragOffset{0, 0};
  engine::Vec2 _originPos{0, 0};
};

// An option of a row: it knows whether it lies on the current install-point marker.
class DragItem : public engine::Behaviour,
                 public engine::physics::ITriggerEnter2D,
                 public engine::physics::ITriggerExit2D {
 public:
  bool IsTriggerSuccess() const { return _isTrigger; }
  void SetInstalling();

  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
  void OnTriggerExit2D(engine::physics::Collider2D* other) override;

 private:
  static bool IsCurrentMarker(engine::physics::Collider2D* other);
  bool _isTrigger = false;
};

// Pictures that pulse while the object is enabled.
class ChooseCardAnim : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::ui::SpriteRenderer>> _renderers;
  void OnEnable() override;
};

// Attach points of the parts.
class CarBody : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> UpperArmPoint;
  engine::Ref<engine::SceneObject> BasePoint;
};

class CarUpperArm : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> DownPoint;
  engine::Ref<engine::SceneObject> UpPoint;
};

class CarDownArm : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> DownPoint;
  engine::Ref<engine::SceneObject> UpPoint;
};

}  // namespace orvo::excavator
