#pragma once
// The seventh building site: planting a tree. Three pulls of the lever dig the planting hole, each
// piling one mound of earth; a tap on the sapling has the excavator lift it and swing it over the site;
// a tap while it hangs over the hole lowers it in; three taps on the bulldozer push the mounds back. A
// hand tip points at the next thing to tap after 10 s without one.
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
class PointerEventData;
class SpriteMask;
class SpriteRenderer;
}  // namespace engine::ui

namespace orvo::excavator {

class ItmeEvent;

// World places of the rig (z 0) unless noted.
struct S7Points {
  static constexpr engine::Vec3 PlayerDigPos{-3.48f, -0.38f, 0};
  static constexpr engine::Vec3 PlayerDropDigPos{-1.65f, 3.09f, 0};
  static constexpr engine::Vec3 PlayerGetTreePos{4.3f, 6.27f, 0};
  static constexpr engine::Vec3 PlayerTreeMoveMaxPosX{2, 8.27f, 0};
  static constexpr engine::Vec3 PlayerTreeMoveMinPosX{-11, 8.27f, 0};
  // The rig's x range (inclusive) in which the sapling hangs over the hole.
  static constexpr float PlayerTreeDoneMinPosX = -6.8f;
  static constexpr float PlayerTreeDoneMaxPosX = -4.2f;
  static constexpr float PlayerTreeDonePosY = 4.75f;
  // The bulldozer's waiting place and where it leaves to (local x).
  static constexpr float CarAimPosX = 8.5f;
  static constexpr float CarEndPosX = -24;
};

// Where the idle tip points.
enum class S7Step { DigHole = 0, GetTree = 1, PushMounds = 2 };

class S7State : public Singleton<S7State> {
 public:
  static constexpr std::string_view kTypeName = "S7State";
  static constexpr const char* kMusic = "000.场景13：种树_bgm";
  static constexpr const char* kOpening = "001.小朋友，让我们开始种树吧，等小树长大了。。。.voice";
  static constexpr const char* kEngine = "【公共音效】【其他进场车发动机声】搅拌机进场形式音效_sound";
  static constexpr const char* kLeverVoice = "002.点击操作杆，让我们给小树建一个家吧.voice";
  static constexpr const char* kTreeVoice = "004.让我们把小树放到树洞里吧.voice";
  static constexpr const char* kMissVoice = "005.失败：把小树对准树洞，才能成功放进去哦_voice";
  static constexpr const char* kPlacedVoice = "006.成功：你成功了，你真厉害！_voice";
  static constexpr const char* kPushVoice = "007.让推土机把土推回树洞里吧_voice";
  static constexpr const char* kGrown = "008.树种好后，布灵布灵，魔法音效_sound";
  static constexpr float kIdleTip = 10;

  engine::Ref<engine::SceneObject> _car;
  engine::Ref<engine::SceneObject> _tree;
  engine::Ref<engine::SceneObject> _rope;
  engine::Ref<engine::SceneObject> _moundTip;
  std::vector<engine::Ref<engine::ui::SpriteRenderer>> _pits;
  std::vector<engine::Ref<engine::SceneObject>> _Mounds;
  engine::Ref<engine::ui::SpriteMask> _mask;
  engine::Ref<ItmeEvent> _clickRange;
  bool _isReady = false;
  // The site's world objects, raised to the scene's root when the chapter starts.
  engine::Ref<engine::SceneObject> _stage;

  bool _isCountTipTime = false;
  int _curDigTime = 0;
  float _coolTime = 0;
  engine::tween::TweenHandle _moveTreeSeq;
  S7Step _curS7Step = S7Step::DigHole;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Init();
  void DigHole();
  void GetTree(engine::ui::PointerEventData& data);
  void DropTree(engine::ui::PointerEventData& data);
  void CarFillPit(engine::ui::PointerEventData& data);
  // Whether a lowering with the rig at x puts the sapling in the hole.
  static bool OverHole(float x);

 private:
  engine::Routine CarEnter();
  engine::Routine DropTreeDone();
  void OpenTipAt(engine::Vec3 worldPoint, bool onScreen, float seconds);
  void OpenTipAtStep(float seconds);
  void Dug();
  void Lowered(bool placed);
  void Pushed();
  bool VoicePlaying() const;

  engine::Ref<engine::audio::AudioSource> _engineSource;
};

}  // namespace orvo::excavator
