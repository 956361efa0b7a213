#pragma once
// The first building site: the child presses the green lever four times and the excavator digs four
// foundation holes in a fixed scoop each; while the child hesitates a hint points at the lever every
// 5 s. Then a cement mixer drives in, its driver opens the chute and for 20 s cement pours into the
// trench while a ring counts down and the child may drag the truck along the trench; the driver closes
// the chute and the truck leaves.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace engine::ui

namespace orvo::excavator {

class ControlButton;
class MixCar;

class S1State : public Singleton<S1State> {
 public:
  static constexpr std::string_view kTypeName = "S1State";
  using Action = std::function<void()>;
  static constexpr const char* kMusic = "挖掘机-场景7背景音乐_bgm";
  static constexpr const char* kOpening = "9、场景7_挖地基_开场白_voice";
  static constexpr const char* kLeverVoice = "小朋友，让我们点击右侧的绿色操作杆，开始挖地基吧。_voice";
  static constexpr const char* kTruckEngine = "【公共音效】【其他进场车发动机声】搅拌机进场形式音效_sound";
  static constexpr const char* kPourVoice = "小朋友，拖动搅拌车开始浇灌水泥吧。_voice";
  static constexpr const char* kPourSound = "水泥搅拌车开始浇灌水泥声_sound";
  static constexpr int kHoles = 4;
  static constexpr float kPourSeconds = 20;
  static constexpr float kCementRise = 0.083f;
  static constexpr float kHintEvery = 5;
  static constexpr float kHintSeconds = 3;
  static constexpr engine::Vec3 _cementsOg{0, -1.66f, 0};

  engine::Ref<MixCar> _car;
  engine::Ref<engine::ui::SpriteRenderer> _man;
  engine::Ref<engine::SceneObject> _timeCount;
  engine::Ref<engine::SceneObject> _pipe;
  std::vector<engine::Ref<engine::ui::SpriteRenderer>> _holes;
  std::vector<engine::Ref<engine::SceneObject>> _mounds;
  engine::Ref<engine::SceneObject> _macadam;
  engine::Ref<engine::SceneObject> _cements;
  // The site's world objects, held under the page in the template and put at the scene's root when the
  // chapter starts, so that they stand in camera units beside the rig.
  engine::Ref<engine::SceneObject> _stage;

  int _digTimes = 0;
  float _mixTime = 0;
  float tipwaitTime = 0;
  bool _isCount = false;
  bool _isCurDigFinish = true;
  engine::Ref<engine::audio::AudioSource> _mixCarAudioSource;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Init();
  void PushButton();
  void CarMove(float intervaltime, Action action, bool isOpen);
  // The countdown ring's fill (1 full, 0 empty).
  float RingFill() const;

 private:
  ControlButton* Lever() const;
  void Dig(int d);
  void Pour();
  void Leave();
  engine::ui::Image* Ring() const;
};

// The cement mixer: draggable along the trench while it pours, its two truck frames and two pouring
// frames swapping while it works.
class MixCar : public engine::Behaviour,
               public engine::ui::IPointerDownHandler,
               public engine::ui::IPointerUpHandler,
               public engine::ui::IBeginDragHandler,
               public engine::ui::IDragHandler,
               public engine::ui::IEndDragHandler {
 public:
  static constexpr float kMinX = -6.5f;
  static constexpr float kMaxX = 8.8f;
  static constexpr float kFollow = 0.4f;
  static constexpr float kRoadY = 1;

  std::vector<std::shared_ptr<engine::ui::Sprite>> _carSprites;
  engine::Ref<engine::ui::SpriteRenderer> _spriteRenderer;
  std::vector<engine::Ref<engine::SceneObject>> _comentLiquid;
  bool m_isReady = false;
  float _curWaitTime = 0;
  float _curLiquidTime = 0;

  void Awake() override;
  void Update() override;
  void Init();
  void MixcarAni();
  void ComentMoveAni();
  // A drag to the given pointer world x: the truck heads there, within the trench's ends.
  void DragTo(float worldX);
  void StopDrag() { _dragging = false; }

  void OnPointerDown(engine::ui::PointerEventData&) override {}
  void OnPointerUp(engine::ui::PointerEventData&) override {}
  void OnBeginDrag(engine::ui::PointerEventData& e) override { OnDrag(e); }
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData&) override { StopDrag(); }

 private:
  void ToggleLiquid();
  float _targetX = 0;
  bool _dragging = false;
};

}  // namespace orvo::excavator
