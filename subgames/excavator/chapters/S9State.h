#pragma once
// The last chapter: the car wash. The site's vehicles drive one by one into the wash bay, covered in
// dirt; while a finger is held the water jet follows it, the hose is drawn to it and the dirt under the
// finger rubs off. A vehicle is clean once nine tenths of its dirt layer are gone: it sparkles, drives
// out and the next comes in. After the last one the vehicles parade past, and 14 s later the sub-game
// reports its end to the hub. The story ends here: this chapter is never recorded as finished.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::anim {
class Animation;
}
namespace engine::audio {
class AudioSource;
}
namespace engine::ui {
class LineRenderer;
class ParticleSystem;
class ScratchMask;
class Sprite;
}  // namespace engine::ui

namespace orvo::excavator {

// A vehicle's local x before it drives in, and where it drives out to; it stops in the bay at x 0.
struct S9Points {
  static constexpr float CarEnterPosX = -24;
  static constexpr float CarExitPosX = 24;
};

class S9State : public Singleton<S9State> {
 public:
  static constexpr std::string_view kTypeName = "S9State";
  static constexpr const char* kMusic = "15洗车_bgm";
  static constexpr const char* kOpening = "开场白，给车洗澡澡_voice";
  static constexpr const char* kEngine = "【公共音效】【其他进场车发动机声】搅拌机进场形式音效_sound";
  static constexpr const char* kWater = "洗车水声音效_sound";
  static constexpr const char* kSparkle = "008.树种好后，布灵布灵，魔法音效_sound";
  static constexpr const char* kParadeSound = "6辆车行驶通过的音效_sound";
  // Share of a vehicle's dirt layer that must be gone for it to count as clean.
  static constexpr float kCleanAt = 0.9f;
  // The jet changes frame when more than this has passed since its last change.
  static constexpr float kJetFrameSeconds = 0.2f;
  static constexpr float kTitleSeconds = 2;
  static constexpr float kDriveSeconds = 5;
  static constexpr float kPauseSeconds = 5;
  // From the start of the parade to the end report.
  static constexpr float kParadeSeconds = 14;

  engine::Ref<engine::SceneObject> _startSprite;
  std::vector<std::shared_ptr<engine::ui::Sprite>> _waterSprites;
  engine::Ref<engine::ui::LineRenderer> _waterLine;
  engine::Ref<engine::ui::ParticleSystem> _washDoneEffect;
  engine::Ref<engine::anim::Animation> _Animation;
  engine::Ref<engine::SceneObject> _ropeHead;
  engine::Ref<engine::SceneObject> _water;
  engine::Ref<engine::SceneObject> _waterStartPoint;
  engine::Ref<engine::SceneObject> _waterEndPoint;
  std::vector<engine::Ref<engine::SceneObject>> _cars;
  engine::Ref<engine::SceneObject> _man;
  engine::Ref<engine::audio::AudioSource> _waterAudio;
  int _carIndex = 0;
  float _changeSpriteCoolTime = 0;
  bool _isReady = false;
  // The bay's world objects, raised to the scene's root when the chapter starts.
  engine::Ref<engine::SceneObject> _stage;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Init();
  void CarEnter();
  void UpdateRopeRotation();
  void CarExit();
  // Switches to the side modes' menu scene; nothing in the chapter binds it.
  void ClickEnd();

  // The dirt layer on child 0 of the vehicle being washed (null when there is none).
  engine::ui::ScratchMask* CurrentLayer() const;
  // Whether the water has been turned on in this chapter (the first held finger does it).
  bool WaterStarted() const { return _waterStarted; }

 private:
  engine::SceneObject* Car() const;
  void WashStep();
  void CheckCurWashDone();
  engine::Routine AfterClean(int index);
  engine::Routine Parade();
  // The vehicle's engine sound; the source, once known, is stopped when the drive ends.
  void PlayEngine(std::function<void()> started);
  void StopEngine();

  engine::Ref<engine::audio::AudioSource> _engineSource;
  bool _waterStarted = false;
};

}  // namespace orvo::excavator
