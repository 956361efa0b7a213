#pragma once
// The fourth building site, in two stages. The child taps the sand bucket on the material table and the
// rig pours it into the cement; then taps the cement pile (a drop of cement falls on the next brick place)
// and the brick pile (the next brick is laid) until the wall of three courses stands. A dog chases a cat
// over the wall: every brick laid without cement falls with the bricks it carries, and the fallen ones are
// laid again. Once no brick lacks cement the house fades in and the chapter ends.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "subgames/excavator/core/Singleton.h"

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class ParticleSystem;
class PointerEventData;
}  // namespace engine::ui

namespace orvo::excavator {

class ItmeEvent;

// The wall's places and the pile's, as local points of the site (z 0), and the pour.
struct S4Points {
  static constexpr int kBricks = 15;
  static constexpr std::array<engine::Vec3, kBricks> BrickOgPos{{
      {17.307f, -0.43f, 0}, {18.265f, -0.844f, 0}, {17.307f, -0.844f, 0}, {16.357f, -0.844f, 0},
      {18.265f, -1.258f, 0}, {17.307f, -1.258f, 0}, {16.357f, -1.258f, 0}, {18.758f, -1.666f, 0},
      {17.808f, -1.666f, 0}, {16.85f, -1.666f, 0}, {15.9f, -1.666f, 0}, {18.758f, -2.08f, 0},
      {17.808f, -2.08f, 0}, {16.85f, -2.08f, 0}, {15.9f, -2.08f, 0}}};
  static constexpr std::array<engine::Vec3, kBricks> BrickAimPos{{
      {10.07f, 3.59f, 0}, {11.02f, 3.59f, 0}, {11.98f, 3.59f, 0}, {12.93f, 3.59f, 0},
      {9.57f, 3.994f, 0}, {10.52f, 3.994f, 0}, {11.478f, 3.994f, 0}, {12.428f, 3.994f, 0}, {13.383f, 3.994f, 0},
      {9.123f, 4.4f, 0}, {10.063f, 4.4f, 0}, {11.01f, 4.4f, 0}, {11.96f, 4.4f, 0}, {12.918f, 4.4f, 0},
      {13.87f, 4.4f, 0}}};
  // The rig's place relative to the bucket it holds.
  static constexpr engine::Vec3 BucketOffset{2.3f, 4.4f, 0};
  // Where the bucket is poured (world), and its turn while pouring.
  static constexpr engine::Vec3 BucketAimPos{5.7f, 3.85f, 0};
  static constexpr engine::Vec3 BucketAimRot{0, 0, 120};
};

// A state a brick object may carry; the site itself neither reads nor writes it.
class Brick : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "Brick";
  enum class state { Ready = 0, WellDone = 1, Broken = 2 };
  state State = state::Ready;
  static inline int Flag = 0;
};

class S4State : public Singleton<S4State> {
 public:
  static constexpr std::string_view kTypeName = "S4State";
  enum class Stage { Bucket = 0, Brick = 1 };
  static constexpr const char* kMusic = "12、场景10背景音乐_bgm";
  static constexpr const char* kOpening = "01、把沙桶里的沙子倒进水泥里吧_voice";
  static constexpr const char* kPourSound = "04、倒沙子哗啦声_sound";
  static constexpr const char* kMagicSound = "房顶安装好，不灵不灵，魔法音效_sound";
  static constexpr const char* kWallVoice = "07、让我们用水泥和红砖把房子砌起来吧_voice";
  static constexpr const char* kDropSound = "08、滴水泥声_sound";
  static constexpr const char* kBrickSound = "09、放砖块声_sound";
  static constexpr const char* kChaseSound = "10、狗追猫音效_sound";
  static constexpr const char* kFallSound = "11、墙倒塌音效_sound";
  static constexpr const char* kHouseSound = "008.树种好后，布灵布灵，魔法音效_sound";
  static constexpr const char* kChaseKey = "M";
  static constexpr const char* kJump = "isJump";

  std::vector<engine::Ref<engine::SceneObject>> _bricksTips;
  engine::Ref<engine::SceneObject> _doneHouse;
  std::vector<engine::Ref<engine::SceneObject>> _bricks;
  std::vector<engine::Ref<engine::SceneObject>> _buckets;
  engine::Ref<engine::SceneObject> _cementDroplet;
  engine::Ref<engine::SceneObject> _noSandCement;
  engine::Ref<engine::SceneObject> _sandCement;
  engine::Ref<ItmeEvent> _bucketEvent;
  engine::Ref<ItmeEvent> _brickEvent;
  engine::Ref<ItmeEvent> _cementEvent;
  engine::Ref<engine::ui::ParticleSystem> _pourEffect;
  engine::Ref<engine::ui::ParticleSystem> _bucketDoneEffect;
  engine::Ref<engine::ui::ParticleSystem> _brickDoneEffect;
  engine::Ref<engine::anim::Animator> _catAni;
  engine::Ref<engine::anim::Animator> _dogAni;
  // The site's world objects, raised to the scene's root when the chapter starts.
  engine::Ref<engine::SceneObject> _stage;
  bool _isReady = false;
  bool firstFloorDone = false;
  bool secondFloorDone = false;
  bool thirdFloorDone = false;
  int _curBucketIndex = 4;
  int curbrickIndex = 0;
  int curcementIndex = 0;
  std::vector<int> _bricksIndexList;
  std::vector<int> _nocementBrickList;
  Stage _curStage = Stage::Bucket;
  engine::tween::TweenHandle _runSeq;
  engine::tween::TweenHandle _dogTweener;
  bool _isDone = false;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ClickBucket(engine::ui::PointerEventData& data);
  void ClickCement(engine::ui::PointerEventData& data);
  void ClickBrick(engine::ui::PointerEventData& data);
  void PlaySoundCompleted();
  void CatDogAni();
  void JudgeAllWEllDone();
  void ResetBricks();

 private:
  engine::Task<> Init(engine::CancellationToken token);
  engine::Routine AfterSoundPlayIE();
  engine::Task<> Pour(engine::Ref<engine::SceneObject> bucket, engine::CancellationToken token);
  void EndPour(engine::SceneObject* bucket);
  // The tip over a world point, open for `seconds`.
  static void TipAt(engine::Vec3 world, float seconds);
  engine::SceneObject* Place(int index) const;
  engine::SceneObject* Cement(int index) const;
  engine::SceneObject* BrickAt(int index) const;
  void Register(const engine::Ref<ItmeEvent>& area, void (S4State::*handler)(engine::ui::PointerEventData&),
                const char* what);
  engine::Task<> _init;
  engine::Task<> _pour;
};

}  // namespace orvo::excavator
