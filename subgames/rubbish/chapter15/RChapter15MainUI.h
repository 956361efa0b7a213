#pragma once
// Chapter 15: composting kitchen waste, step by step. The child taps the waste and the powder bottle in
// turn three times, then the bucket (stirring) and the valve; each tap plays one animation of the
// composting scene, whose events sound its effects and explanations. Then a blackboard shows, arrow by
// arrow, how other waste is burnt to make electricity, and the chapter completes. The page's mask stays
// up for the whole chapter; the four buttons lie above it.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"

namespace engine::anim {
class Animator;
class SkeletonGraphic;
class TrackEntry;
struct SkeletonEvent;
}  // namespace engine::anim
namespace engine::ui {
class Button;
}

namespace orvo::rubbish {

enum class EChapter15Guide : int { None = 0, step1, step2, step3, step4, step5, step6, step7, step8 };

class RChapter15MainPlay : public engine::Behaviour {
 public:
  static constexpr double kBeforeBoardSeconds = 3.0;
  static constexpr double kBeforeSuccessSeconds = 2.0;
  static constexpr double kBeforeCompleteSeconds = 3.0;
  static constexpr const char* kArrowState = "Chapter15ArrowAnim";

  engine::Ref<engine::anim::SkeletonGraphic> skeleton;
  engine::Ref<engine::ui::Button> guideClickRubbishBtn;
  engine::Ref<engine::ui::Button> pingziBtn;
  engine::Ref<engine::ui::Button> famenBtn;
  engine::Ref<engine::ui::Button> tongBtn;
  engine::Ref<engine::SceneObject> blackBoard;
  std::vector<engine::Ref<engine::anim::Animator>> RedArrowAnim;
  engine::Ref<engine::SceneObject> succImg;
  EChapter15Guide curStep = EChapter15Guide::None;
  bool isCanClick = false;

  // The clip an animation event sounds and whether on the single channel; null for any other name.
  static const char* EventClip(const std::string& name, bool* isSingle);
  // The animation a guide button plays at a step; empty where the button is not shown.
  static std::string AnimationOf(int button, EChapter15Guide step);

  void Awake() override;
  void OnDestroy() override;
  void GameStart();
  void SetGuideBtnShow(int type);
  void StartGuide();
  void NextStep();
  void HandleRubbishClick();
  void HandlePingziClick();
  void HandleTongClick();
  void HandleFamenClick();
  void PlaySkeleton(const std::string& name);
  void OnSkeletonAnimationComplete(engine::anim::TrackEntry& entry);
  void HandleSkeletonEvent(engine::anim::TrackEntry& entry, const engine::anim::SkeletonEvent& event);
  engine::Routine PlayVoice(std::string voiceName, bool isSingle, bool isWait);
  void PlayAnim(engine::anim::Animator* animator);
  engine::Routine ShowBlackBoard();

 private:
  void HandleGuideClick(int button);
  void BindGuideClicks(bool add);
  void StopListening();
  void Advance(const std::string& finished);
  int completeHandler_ = 0;
  int eventHandler_ = 0;
};

class RChapter15MainUI : public RChapterPageOf<RChapter15CompleteEvent> {
 public:
  RChapter15MainUI();
  RChapter15MainPlay* play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::rubbish
