#pragma once
// Scene components that each play one tween on a target from a ready pose to an end pose, with a
// completion callback; by default they start by themselves whenever their object is enabled. A player
// whose target is not set ends at once (logged), so whoever waits on it goes on.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace orvo::services {

class DX44F_Base : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  Action OnComplete = [] {};
  bool EnablePlay = true;  // play whenever the object is enabled
  bool IsPlaying = false;

  // Takes the ready pose and starts the tween; `onCompleted` runs after OnComplete when it ends.
  virtual void PlayAnim(Action onCompleted);
  // Kills the current tween without completing it.
  virtual void InterruptPlay();
  virtual void EnterReadyPlay() {}
  virtual void OnEndPlay() {}

  void StopPlaying();
  void EndPlay();

  void Awake() override { IsPlaying = false; }
  void OnEnable() override;

 protected:
  // The tween's completion: EndPlay on this player while it lives.
  engine::tween::TweenCallback EndPlayWhenDone();
  // Plays `tween` to EndPlay (unless `endless`) and keeps it as the current one.
  void Run(engine::tween::Tween& tween, bool endless = false);
  // Ends the play at once when the target is missing; true when it did.
  bool EndIfMissing(bool present, const char* field);

  Action _onPlayEnd;
  engine::tween::TweenHandle _tween;
};

class DX44F_BlinkScroll : public DX44F_Base {
 public:
  engine::Ref<engine::Transform> TargetBgRect;
  engine::Ref<engine::ui::CanvasGroup> Content;
  float ScrollUpHeight = 0.2f;
  engine::tween::Ease Ease01 = engine::tween::Ease::OutQuad;
  float SpandDuration = 0.5f;
  float SpandDuration2 = 0.3f;
  engine::tween::Ease Ease02 = engine::tween::Ease::OutQuad;
  float FadeDuration = 0.3f;

  void PlayAnim(Action onCompleted) override;
  void EnterReadyPlay() override;
};

class DX44F_GameActive : public DX44F_Base {
 public:
  engine::Ref<engine::SceneObject> TargetObj;
  bool Zero = false;
  bool One = true;
  float Duartion = 0;

  void PlayAnim(Action onCompleted) override;
  void EnterReadyPlay() override;
};

class DX44F_ImageColor : public DX44F_Base {
 public:
  engine::Ref<engine::ui::Image> TargetObj;
  float Duartion = 0;
  engine::Color RemapZero;
  engine::Color RemapOne;
  bool IsLoop = false;  // back and forth for ever, never completing
  engine::tween::Ease Ease = engine::tween::Ease::OutQuad;

  void PlayAnim(Action onCompleted) override;
  void EnterReadyPlay() override;
};

class DX44F_MaskScale : public DX44F_Base {
 public:
  static constexpr float kMaskAlpha = 0.8f;
  static constexpr float kScaleSeconds = 0.3f;
  engine::Ref<engine::Transform> ScaleTarget;
  engine::Ref<engine::ui::Image> ImageTarget;
  engine::tween::Ease Ease = engine::tween::Ease::OutQuad;
  float FadeDuartion = 0.4f;

  void PlayAnim(Action onCompleted) override;
  void EnterReadyPlay() override;
};

class DX44F_Pos : public DX44F_Base {
 public:
  engine::Ref<engine::Transform> TargetObj;
  float Duartion = 0;
  engine::Vec2 RemapZero{0, 0};
  engine::Vec2 RemapOne{0, 0};
  engine::tween::Ease Ease = engine::tween::Ease::OutQuad;

  void PlayAnim(Action onCompleted) override;
  void EnterReadyPlay() override;
};

class DX44F_RectPos : public DX44F_Base {
 public:
  engine::Ref<engine::ui::RectTransform> TargetObj;
  float Duartion = 0;
  engine::Vec2 RemapZero{0, 0};
  engine::Vec2 RemapOne{0, 0};
  engine::tween::Ease Ease = engine::tween::Ease::OutQuad;

  void PlayAnim(Action onCompleted) override;
  void EnterReadyPlay() override;
};

class DX44F_Scale : public DX44F_Base {
 public:
  engine::Ref<engine::Transform> TargetObj;
  float Duartion = 0;
  float RemapZero = 0;
  float RemapOne = 1;
  engine::tween::Ease Ease = engine::tween::Ease::OutQuad;
  bool StopDisable = false;  // switch its own object off when the play ends

  void PlayAnim(Action onCompleted) override;
  void EnterReadyPlay() override;
  void OnEndPlay() override;
};

class DX44F_WaitDuration : public DX44F_Base {
 public:
  float Duartion = 0;

  void PlayAnim(Action onCompleted) override;
};

}  // namespace orvo::services
