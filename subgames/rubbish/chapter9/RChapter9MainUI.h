#pragma once
// Chapter 9: after two explanation pictures (harmful rubbish, recyclables) the child sorts the rubbish on
// the ground into two bins. Each bin takes five pieces and lights a star per piece; the first piece into
// a bin is named aloud, and a thermometer or a medicine opens its information card. Both bins full end
// the chapter.
#include <vector>

#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RChapterPage.h"
#include "subgames/rubbish/shell/RDragItem.h"
#include "subgames/rubbish/shell/RTwoLevelPlay.h"

namespace orvo::rubbish {

class RChapter9MainUI;
class RChapter9MainPlay;

enum class RChapter9RubbishType : int { Common = 0, TiWenJi = 1, YaoPin = 2 };

class RChapter9ResponseItem : public RResponseItem {
 public:
  std::vector<engine::Ref<engine::SceneObject>> star;
  engine::Ref<RChapter9MainPlay> mainPlay;
  int type = 0;
  int totalCounts = 5;
  int curCounts = 0;

  // The sentence naming a piece by its index; empty for an index without one.
  static const char* GetVoiceByIndex(int index);

  void Awake() override;
  void InitStar();
  // A correct drop reaches the bin with the piece's kind and index (the plain Succ is unused here).
  using RResponseItem::Succ;
  void Succ(RChapter9RubbishType pieceType, int index);
  engine::Routine PlayEff(RChapter9RubbishType pieceType, int index);
};

class RChapter9DragItem : public RDragItemOf<RChapter9ResponseItem> {
 public:
  RChapter9RubbishType RubbishType = RChapter9RubbishType::Common;
  int index = 0;

 protected:
  engine::Routine OnCorrectDrop(RResponseItem& target) override;
  engine::Routine OnWrongDrop() override;
};

class RChapter9Card : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> card1;  // medicine
  engine::Ref<engine::SceneObject> card2;  // thermometer
  engine::Ref<RChapter9MainPlay> play;
  RChapter9RubbishType curType = RChapter9RubbishType::Common;

  void OpenCard(RChapter9RubbishType type);
  engine::Routine ShowCard();
};

class RChapter9MainPlay : public RTwoLevelPlay {
 public:
  static constexpr double kBeforeCompleteSeconds = 3.0;

  engine::Ref<RChapter9MainUI> mainUI;
  engine::Ref<RChapter9Card> card;
  std::vector<int> completeLv;

  void GameStart();
  void StartLeve12Turn(int index) { ShowLevel2Stage(index); }
  void Complete(int type);
  engine::Routine GameOver();
  void ShowCard(RChapter9RubbishType type);
  void HideCard();
  void SetPageMask(bool active);
};

class RChapter9MainUI : public RChapterPageOf<RChapter9CompleteEvent> {
 public:
  RChapter9MainUI();
  RChapter9MainPlay* play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

}  // namespace orvo::rubbish
