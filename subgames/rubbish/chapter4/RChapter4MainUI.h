#pragma once
// Chapter 4: the four rubbish trucks by colour; the child drags each driver into the cab of his colour,
// where he sits and introduces himself. All four cabs taken end the chapter.
#include <vector>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"
#include "subgames/rubbish/shell/RDragItem.h"

namespace orvo::rubbish {

class RChapter4MainUI;
class RChapter4MainPlay;

enum class EChapter4Type : int { Red = 0, Blue = 1, Yellow = 2, Green = 3 };

class RChapter4ResponseItem : public RResponseItem {
 public:
  static constexpr double kAfterVoiceSeconds = 1.0;

  engine::Ref<RChapter4MainPlay> play;
  EChapter4Type type = EChapter4Type::Red;
  engine::Ref<engine::SceneObject> noneState;
  engine::Ref<engine::SceneObject> hasPeopleState;
  engine::Ref<engine::SceneObject> EffNode;

  void Awake() override;
  void Succ() override;
  void SetHasPeople(bool isHave);
  engine::Routine PlayCompleteEff();
  // The driver's voice of a colour; a value outside Blue to Green gives the red driver's.
  static const char* VoiceOf(EChapter4Type type);
  const char* GetVoiceByType() const { return VoiceOf(type); }
};

class RChapter4DragItem : public RDragItemOf<RChapter4ResponseItem> {
 protected:
  engine::Routine OnCorrectDrop(RResponseItem& target) override;
  engine::Routine OnWrongDrop() override;
};

class RChapter4MainPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kBeforeCompleteSeconds = 3.0;

  std::vector<engine::Ref<RChapter4ResponseItem>> items;
  engine::Ref<RChapter4MainUI> mainUI;

  void GameStart() {}
  void CheckAllComplete();
  engine::Routine GameOver();
};

class RChapter4MainUI : public RChapterPageOf<RChapter4CompleteEvent> {
 public:
  RChapter4MainUI();
  RChapter4MainPlay* play() const;
};

}  // namespace orvo::rubbish
