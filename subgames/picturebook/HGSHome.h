#pragma once
// The reader's home page: six covers, a pen that spins to one of them (each book once per cycle), a
// hint hand every 10 s until the pen is first tapped, and the two language mascots. Tapping the cover
// the pen points at opens the book page; another cover only logs.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/picturebook/HGSTypes.h"

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui
namespace orvo::kit {
class SkeletonControl;
}

namespace orvo::picturebook {

// On each cover of the home page.
class BookIdentification : public engine::Behaviour {
 public:
  HGSBookName BookName = HGSBookName::Bus;
};

// The two mascots; each offers the other language.
class LanguageLogic : public engine::Behaviour {
 public:
  engine::Ref<kit::SkeletonControl> CNSkeletonControl;
  engine::Ref<kit::SkeletonControl> ENSkeletonControl;

  // Shows the mascot of the other language, plays its entrance once, then loops its idle.
  engine::Routine ChangeSkeleton();
  engine::Routine PlaySkeletonCNClickAni();
  engine::Routine PlaySkeletonENClickAni();
};

class HGSHome : public OrvoFramework::UILogicBase {
 public:
  static constexpr const char* kAddress =
      "Assets/ProjectSpace/HarwickGoodStory/BundlePacks/Templates/HGSHome.template";
  static constexpr float kHintSeconds = 10.0f;
  static constexpr float kHandSeconds = 2.0f;

  std::vector<engine::Ref<BookIdentification>> targetObjects;
  std::vector<engine::Ref<engine::ui::Button>> targetButtons;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

  // Draws the next book of the cycle, makes it the chosen one and spins the pen to it.
  void MoveTarget(std::function<void()> callback);
  void SetHandAni(engine::ui::RectTransform* position);
  void ShuffleList(std::vector<engine::Ref<BookIdentification>>& list) const;
  void ResetAvailableObjects();
  void StartAutoHandAnimation();
  void PenClicked();
  void BtnCNClicked();
  void BtnEnClicked();
  void CoverClicked(size_t index);

  bool FristClickPen = false;
  const std::vector<engine::Ref<BookIdentification>>& availableObjects() const { return availableObjects_; }

 private:
  engine::Routine HintRoutine();
  engine::Routine HandRoutine(engine::Ref<engine::ui::RectTransform> hand);
  engine::Routine LanguageRoutine(HGSLanguage language);

  std::vector<engine::Ref<BookIdentification>> availableObjects_;
  engine::RoutineHandle hint_;
  std::vector<std::function<void()>> coverRemovers_;
};

}  // namespace orvo::picturebook
