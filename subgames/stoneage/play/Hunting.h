#pragma once
// The parts of the hunting page: the line that is cast and reeled in, the hunter, the caught animal's
// short show, the attacker with its loss display, the tool buttons, and an earlier form of the attacker's
// animation that the page keeps hidden.
#include <functional>
#include <memory>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/kernel/IEventManager.h"
#include "subgames/stoneage/models/HomelandModels.h"
#include "subgames/stoneage/play/AnimalItem.h"

namespace orvo::stoneage {

class HuntingPage;

using ClipPtr = std::shared_ptr<engine::audio::AudioClip>;
using SkeletonDataPtr = std::shared_ptr<engine::anim::SkeletonDataAsset>;

// The line: cast out to scale 2 over 2 s with the prey at its end, then reeled in by 0.1 a tap.
class HuntLine : public engine::Behaviour {
 public:
  static constexpr float kCastScale = 2.0f;
  static constexpr float kCastSeconds = 2.0f;
  static constexpr float kStep = 0.1f;
  static constexpr float kStepSeconds = 0.1f;

  engine::Ref<engine::anim::SkeletonGraphic> animal;
  engine::Ref<engine::ui::RectTransform> line;
  ClipPtr clickAudio, clickTipsAudio, chickenAudio, sheepAudio, hslAudio, tigerAudio;
  SkeletonDataPtr chickenSkeletonData, sheepSkeletonData, hslSkeletonData, tigerSkeletonData;

  engine::ui::RectTransform* animalRect = nullptr;
  engine::tween::TweenHandle sequence;
  float lineWidth = 0;
  int curAnimalID = 0;

  void Awake() override;
  void OnDestroy() override { sequence.Kill(); }
  // The prey goes with its line when the line is taken in.
  void OnDisable() override;
  void HuntingLine(int animalID, std::function<void()> callBack);
  void HuntingResLoaded(std::function<void()> callBack);
  // One reel step; `huntingEndCallBack` runs when the prey is in.
  void OnClickScreen(std::function<void()> huntingEndCallBack);
  void PlayAnimalAudio();
  SkeletonDataPtr GetSkeleton(int id) const;
};

class HuntPerson : public engine::Behaviour {
 public:
  engine::tween::TweenHandle sequence;
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::SceneObject> line1, line2;
  engine::Ref<engine::anim::SkeletonGraphic> skeleton;

  void PlayIdleAnimation() { Set("idle", true); }
  void PlayAttackIdleAnimation() { Set("attack_idle", true); }
  void PlayPullAnimation() { Set("pull", false); }
  // Ends when the "attack" animation completes, at once when there is none.
  engine::Routine PlayAttackAnimation();
  void OnDestroy() override { sequence.Kill(); }

 private:
  std::shared_ptr<engine::anim::TrackEntry> Set(const char* name, bool loop);
};

class NormalAnimalAnimation : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 1.0f;
  ClipPtr animalGetAudio, animalSuccAudio;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::SceneObject> Chicken, Sheep;

  void ChangeAnimal(int id);
  engine::Routine PlayAnimation(int id, engine::Vec3 endPos);
};

class AttackAnimalTween : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> CntJi201, CntJi202, CntYang202, CntZhu202;
  engine::Ref<engine::SceneObject> Tween201, Tween202;
  void UpdateTween(bool is201);
};

class AttackAnimalAnimation : public engine::Behaviour {
 public:
  static constexpr float kComingSeconds = 5.0f;
  static constexpr float kAttackSeconds = 0.2f;
  static constexpr float kDriveAwaySeconds = 2.0f;
  static constexpr float kLossSeconds = 1.0f;

  ClipPtr animalGetAudio;
  engine::Ref<engine::SceneObject> Lang, Tiger;
  int HuntingAnimalID = 0;
  engine::Ref<engine::Transform> StartPos, EndPos, AttackPos;
  engine::Ref<HuntingPage> huntingPage;
  engine::tween::TweenHandle comingTween, attackTween, driveAwayTween;
  engine::Ref<orvo::stoneage::AttackAnimalTween> AttackAnimalTween;

  void ChangeAnimal();
  engine::SceneObject* GetAnimal() const;
  bool IsLang() const { return HuntingAnimalID == 201; }
  engine::Vec2 GetAnimalPos() const;
  void SetAttackComing(int huntingAnimalID, engine::Vec3 position);
  void SetAttackLoseEnd();
  void SetAttackWinEnd();
  void OnDestroy() override { KillTweens(); }

 private:
  void KillTweens();
  engine::Routine Loss();
};

// A tool button of the hunting page's tool window: the owned count, a throw on a tap, damage pips.
class HuntToolItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> cnt;
  int toolID = 0;
  engine::Ref<engine::ui::Button> btn;
  engine::Ref<HuntingPage> page;
  HLToolDataModel* mToolDataModel = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void UpdateCnt();
  void OnClickBtn();
  // Pip i of "Tips/1".."Tips/4" is shown when the tool's damage on `animalID` reaches i.
  void UpdateDamage(int animalID);

 private:
  OrvoFramework::EventObjectCallback onTools_;
};

// An earlier form of the attacker's animation; the page keeps it hidden and nothing calls it.
class HuntingAnimalRet : public engine::Behaviour {
 public:
  engine::Ref<AnimalItem> animal;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::ui::Text> tipsText;
  ClipPtr animalGetAudio, animalSuccAudio, hslAttackAudio, hslAttackEndAudio;
  int curAnimalID = 0;
  engine::ui::RectTransform* rectTransform = nullptr;
  engine::tween::TweenHandle comingTween, attackTween;
  int normalEndTimer = -1, movingTimer = -1, attackEndTimer = -1;

  void Awake() override;
  void OnDestroy() override;
  void DefaultTween(int animalID, engine::Transform& tagetTran);
  void SetAttackAnimalTween(int animalID, engine::Transform& tagetTran, std::function<void()> callback);
  void AttackAnimalMoving(std::function<void()> callback);
  void AttackComing(std::function<void()> callback);
  void AttackAnimalEnd(engine::ui::RectTransform& personTran, engine::ui::RectTransform& dogTran,
                       std::function<void()> callback);

 private:
  void KillTweens();
};

}  // namespace orvo::stoneage
