#pragma once
// The sixth building site: a truck brings six windows (four square, a circle, a rectangle). One at a
// time the excavator lifts a window on its rope, a voice names its shape, and the child taps the wall
// opening of that shape; the excavator carries the window there, on some trips through a gust that
// spins it. After the sixth window the truck leaves and the chapter ends.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::tween {
class Sequence;
}
namespace engine::ui {
class ParticleSystem;
class SpriteRenderer;
class PointerEventData;
}  // namespace engine::ui

namespace orvo::excavator {

struct S6Points {
  // The rig's place relative to a window it takes and to an opening it delivers to.
  static constexpr float PlayerOffsetX = 2.54f;
  static constexpr float PlayerOffsetY = 4.495f;
  // The rope's place relative to the window.
  static constexpr float RopeOffsetX = 0.08f;
  static constexpr float RopeOffsetY = 0.395f;
  // The rectangular window (the last) hangs this much higher, taken and delivered.
  static constexpr float doorOffsetY = 0.75f;
  static constexpr engine::Vec3 CarEnterPos{-6.7f, 0, 0};
  static constexpr engine::Vec3 CarEndPos{-24, 0, 0};
};

class S6State : public Singleton<S6State> {
 public:
  static constexpr std::string_view kTypeName = "S6State";
  static constexpr int kWindows = 6;
  static constexpr const char* kOpening = "开场白：为什么要安装门窗_voice";
  static constexpr const char* kMusic = "场景6背景音乐_bgm";
  static constexpr const char* kTruck = "【公共音效】【其他进场车发动机声】搅拌机进场形式音效_sound";
  static constexpr const char* kSquareVoice = "语音：选择正方形的窗户，安装吧_voice";
  static constexpr const char* kCircleVoice = "语音：选择圆形的窗户，安装吧_voice";
  static constexpr const char* kRectangleVoice = "语音：选择长方形的窗户，安装吧_voice";
  static constexpr const char* kWrongVoice = "语音：门窗选择错误，注意它们的形状哦_voice";
  static constexpr const char* kFitted = "房顶安装好，不灵不灵，魔法音效_sound";
  static constexpr const char* kWindSound = "安装门窗-落叶风声_sound";
  static constexpr const char* kSurprise = "车被抬起后，司机发出惊讶音效_sound";
  // Seconds of the carry to opening i's window, by window.
  static constexpr float kTravel[kWindows] = {3, 3, 5, 5, 4, 4};
  // A gust's spins: each half turn out and back.
  static constexpr float kSpinHalf = 0.5f;

  engine::Ref<engine::SceneObject> _car;
  engine::Ref<engine::SceneObject> _man;
  std::vector<engine::Ref<engine::SceneObject>> _windowsGroup;
  std::vector<engine::Ref<engine::SceneObject>> _optionsGroup;
  engine::Ref<engine::SceneObject> _rope;
  engine::Ref<engine::ui::ParticleSystem> _effect;
  engine::Ref<engine::ui::ParticleSystem> _wind;
  engine::Ref<engine::ui::SpriteRenderer> _darkCover;
  // The site's world objects, raised to the scene's root when the chapter starts.
  engine::Ref<engine::SceneObject> _stage;

  int _curWindowIndex = 0;
  bool _isReady = false;
  engine::tween::TweenHandle _windowRotateSeq;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Init();
  void CarEnter();
  void GetWindow();
  void OptionClick(int index);
  void WindowClickEvent(engine::ui::PointerEventData& data);
  void DropWindow(engine::Vec3 pos);
  void StopAndRotateWindow(engine::tween::TweenHandle dropWindowSeq);

  // Whether opening `option` takes window `window`.
  static bool Accepts(int window, int option);
  // The seconds of one half turn of a tapped window standing at y angle `degrees`.
  static float SpinTime(float degrees);

 private:
  engine::Routine ArriveAfterOpening();
  engine::Routine JudgeEnd();
  engine::Routine ShineOptions();
  engine::SceneObject* Window() const;
  void Fitted();
  void Spin(engine::tween::Sequence& sequence, float half);

  engine::Ref<engine::audio::AudioSource> _truckSource;
};

}  // namespace orvo::excavator
