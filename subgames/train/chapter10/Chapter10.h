#pragma once
// Chapter 10: seating passengers by their tickets. The carriage's ten rows of five seats (A, B, C, D,
// F) are built from the row template one after another; then five passengers come one at a time in a
// random order, each with a ticket for a random free seat of carriage 19. A drop on the right seat
// seats the passenger, who thanks the child in a voice that suits them; a drop on a wrong seat plays
// the error and shakes the ticket. 3 s after the fifth passenger sits, the chapter completes.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/shell/TdChapterPage.h"
#include "subgames/train/shell/TdDragItem.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace orvo::train {

class Chapter10LevelPlay;

class Chapter10MainUI : public TdChapterPageOf<Chapter10CompleteEvent> {
 public:
  Chapter10MainUI() : TdChapterPageOf(10, "mask") {}
  Chapter10LevelPlay* Play() const;

 protected:
  void StartPlay() override;
  engine::Routine StartGame() override;
};

// A seat of a row; its seat name is its row's number and its letter.
class Chapter10ResponseItem : public engine::Behaviour {
 public:
  static constexpr double kEffectSeconds = 1.5;

  int index = 0;
  int row = 0;
  engine::Ref<engine::SceneObject> effNode;
  engine::Ref<engine::ui::Text> seatID;
  engine::Ref<engine::ui::Image> haveGo;
  engine::Ref<engine::ui::Image> noneGo;
  engine::Ref<engine::ui::Image> roleImg;
  // The seated value of the passenger given this seat: the seated picture, "_", the voice group.
  std::string url;

  void Awake() override;
  void Init();
  void SetSeatState(bool isHaveRole);
  void SetSprite(const std::string& value);
  // "01A" to "10F"; a seat past the fifth has no letter.
  std::string GetSeatEnglishName() const;
  // The thank-you clip for the voice group in `url`, or "" for none.
  std::string GetVoiceName() const;
  static std::string RandomVoice(int sex);
  void SetEffNodeActive(bool active);
  engine::Routine PlayEff();
};

class Chapter10LevelPlay : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kEndAfter = 3.0;
  static constexpr const char* kTicketAnim = "TicketNumAnim";

  engine::Ref<engine::ui::RectTransform> itemParents;
  engine::Ref<engine::ui::Image> dragImg;
  engine::Ref<engine::ui::Text> ticketNum;
  int columCount = 10;
  std::vector<engine::Ref<Chapter10ResponseItem>> list;
  std::map<std::string, std::string> dragItemSpriteDic;
  engine::Ref<class Chapter10DragItem> dragItem;
  std::vector<int> resultIndex;
  std::string mCurKey;
  engine::Ref<engine::anim::Animator> anim;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;

  void GameStart();
  void CheckNext();
  std::string RandomRole() const;
  // A free seat position, taken; -1 (logged) when every seat is taken.
  int RandomPos();
  void SetSprite();
  void PlayErrorAnim();
  void SetDragImgActive(bool active);
  engine::Routine CreateSeatItems();
  engine::Routine CreateSeatItem(int row);
  engine::Routine WaitForEff();
};

// The passenger being placed; its Posobj is the seat on its ticket.
class Chapter10DragItem : public TdSingleDragItem<Chapter10ResponseItem> {
 public:
  static constexpr const char* kTargetArea = "TriggerArea";
  static constexpr double kReactionSeconds = 1.0;

  engine::Ref<Chapter10LevelPlay> play;
  bool _isEnterTargetArea = false;

  engine::Routine PlayCompleteEffect(bool hit, bool entered);

 protected:
  void OnDropped() override;
  void Touch(engine::physics::Collider2D* other) override;
};

}  // namespace orvo::train
