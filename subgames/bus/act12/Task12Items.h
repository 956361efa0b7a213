/*
 * Declares the note, piece, target and scene classes of both games. Pieces derive from
 * BusDragItem, which is given their target type and busy event, and override its hooks to choose
 * targets and react to a drop. The first scene reads the notes directly through clickMoneyItems,
 * while the second hears of drops through an event and tells its target which picture to show.
 */
#pragma once
// Act 12's games: paying 12 yuan from the father's wallet in two different ways, and cutting a
// watermelon and handing him three pieces.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "subgames/bus/shell/BusDragItem.h"
#include "subgames/bus/shell/BusEvents.h"
#include "subgames/bus/shell/EventListeners.h"
#include "subgames/bus/shell/TaskNodeBase.h"

namespace engine::ui {
// Named only, since this header just holds Refs to them; the source file includes the full types.
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace orvo::bus {

class Task12Game1ClickItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> moneyBtn;
  engine::Ref<engine::SceneObject> highLight;
  // Holds the selection itself, which isSelect returns; the highlight node merely follows it.
  bool _highLightActive = false;
  engine::Ref<engine::anim::Animator> _flyAnimator;

  void Start() override;
  void OnDestroy() override;

  void ClickHandler();
  void SetHighLight();
  bool isSelect() const { return _highLightActive; }
  void ResetItem();
  void PlayAnim();
  void StopAnim();
};

// A marker: where a banknote piece may be dropped.
class Task12Game1ResponseItem : public engine::Behaviour {};

class Task12Game1DragItem : public BusDragItem<Task12Game1ResponseItem, Task12Game1BusyEvent> {
 public:
  int MoneyID = 0;
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;

  void Start() override;

 protected:
  bool Counts(const Task12Game1ResponseItem& target) const override;
  bool PlaysSelectClip() const override { return false; }
  void OnDropped() override;
};

class Task12GameScene1 : public TaskNodeBase {
 public:
  // The highlighted notes must add up to exactly this.
  static constexpr int kPrice = 12;
  static constexpr float kWalletX = -610.0f;
  static constexpr float kMoveSeconds = 1.0f;
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr float kSchemeSeconds = 1.0f;
  static constexpr float kEndViewSeconds = 2.0f;

  engine::Ref<engine::ui::RectTransform> QianBao;
  engine::Ref<engine::ui::CanvasGroup> DragItems;
  engine::Ref<engine::SceneObject> GamePanel;
  engine::Ref<engine::SceneObject> EndPanel;
  engine::Ref<engine::ui::Button> BtnSureScheme;
  // Values of the first accepted scheme. Empty until then, which is how OnNewScheme tells the
  // first success from the second.
  std::vector<int> CompleteScheme;
  // Rebuilt on each confirm press that is not ignored, in slot order.
  std::vector<int> CurrentScheme;
  // Slot order carries meaning: 0 and 1 are fives, 2 and 3 tens, 4 and 5 ones.
  std::vector<engine::Ref<Task12Game1ClickItem>> clickMoneyItems;
  engine::Ref<engine::SceneObject> GuideClickObj;
  bool CanClick = false;
  bool ClickedQianBao = false;

  void Awake() override;
  void StartGame() override;

  void BtnQianBaoClicked();
  void BtnSureSchemeClicked();
  void ResetItem();
  bool CurrentSchemeCorrect();
  bool CurrentSchemeExisted() const;
  static int GetMoneyPriceByIndex(int index);
  void OpenMessageBox(const std::string& message, std::function<void()> sure, std::function<void()> cancel,
                      const std::string& sureText, const std::string& cancelText, const std::string& title);
  engine::Routine SetGameEnd();
  // True from a new exact scheme until its second has passed.
  bool SchemePending() const { return schemePending_; }

 private:
  engine::Routine IEStart();
  void OnNewScheme();
  void StartEnd();
  bool schemePending_ = false;
  // Never goes back to false, so a scene that has begun to end cannot take another scheme.
  bool ending_ = false;
};

class Task12Game2ResponseItem : public engine::Behaviour {
 public:
  // Indexed by the number of pieces handed over. Counts 0 to 3 need four pictures; a missing one
  // falls back to the first.
  std::vector<engine::Ref<engine::SceneObject>> imgs;

  void Start() override { SetImgActive(0); }
  void SetImgActive(int index);
};

class Task12Game2DragItem : public BusDragItem<Task12Game2ResponseItem, Task12Game2BusyEvent> {
 public:
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;

  void Start() override;

 protected:
  bool Counts(const Task12Game2ResponseItem& target) const override;
  void OnDropped() override;
};

class Task12GameScene2 : public TaskNodeBase {
 public:
  static constexpr int kPieces = 3;
  // Anchored x that the whole melon moves to before it is hidden.
  static constexpr float kMelonX = -712.0f;
  static constexpr float kEndSeconds = 1.5f;

  engine::Ref<engine::ui::RectTransform> XiGua;
  engine::Ref<engine::ui::CanvasGroup> DragItems;
  engine::Ref<engine::SceneObject> GuideClickObj;
  engine::Ref<engine::SceneObject> GuideDragObj;
  engine::Ref<Task12Game2ResponseItem> TargetObj;
  // Pieces handed over so far, raised only by the drag result event.
  int Count = 0;
  bool CanClick = false;
  bool ClickedXiGua = false;

  void Awake() override;
  // Undoes the subscription made in Awake.
  void OnDestroy() override { listeners_.RemoveAll(); }
  void StartGame() override;

  void BtnXiGuaClicked();
  void OnTask12Game2DragResultEvent(OrvoFramework::EventHandlerBase& event);
  engine::Routine SetGameEnd();

 private:
  engine::Routine IEStart();
  EventListeners listeners_;
};

}  // namespace orvo::bus
