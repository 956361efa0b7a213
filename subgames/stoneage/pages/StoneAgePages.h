#pragma once
// The stone-age sub-game's pages (the two-player board's in PVPPages.h) and the table of every page's
// template and layer.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"
#include "framework/kernel/IEventManager.h"
#include "framework/pages/UILogicBase.h"
#include "framework/pages/UIType.h"
#include "engine/ui/EventInterfaces.h"
#include <functional>
#include "subgames/stoneage/models/HomelandModels.h"
#include "subgames/stoneage/models/ItemTable.h"
#include "subgames/stoneage/pages/PVPPages.h"

namespace engine::ui {
class Button;
class Image;
class InputField;
class RectTransform;
class Text;
class PointerEventData;
}  // namespace engine::ui

namespace orvo::stoneage {

inline constexpr const char* kTemplates = "Assets/ProjectSpace/StoneEra/BundlePacks/Templates/";
inline constexpr const char* kStartBgm = "Assets/ProjectSpace/StoneEra/BundlePacks/Audio/startBgm.mp3";

// One page class: its catalogue name, template address (with ".template") and layer.
struct PageEntry {
  const char* type;
  std::string address;
  OrvoFramework::UIType layer;
};
// Every page of the sub-game, in declaration order (for the content checks).
const std::vector<PageEntry>& AllPages();

// The two big buttons: "mHomelandBtn" to the homeland, "mPvpBtn" to the two-player game; plays the
// start music while open.
class StartPage : public OrvoFramework::UILogicBase {
 public:
  std::shared_ptr<engine::audio::AudioClip> bgm;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

 private:
  engine::Routine PlayMusic();
};

// A second start page: its music once, then after 20 s the continue page.
class StartPage1 : public OrvoFramework::UILogicBase {
 public:
  int CurrentProcedure = 1;
  int DefaultProcedure = 2;
  void OnInit() override;
  void OnClose() override;

 private:
  engine::Routine StartMusic();
};

class ContinuePage : public OrvoFramework::UILogicBase {};

// The homeland: a background larger than the screen that the child drags about, the herd (one walking
// animal per owned chicken, sheep, pig and cow, each kind in its pen), the dog when owned, and the
// buttons to the other homeland pages and back to the start.
class HomelandPage : public OrvoFramework::UILogicBase {
 public:
  static constexpr float kAnimalSeconds = 0.4f;  // between two animals of one kind
  // The pens of 101 to 104, in that order.
  static constexpr const char* kPens[4] = {"mChickenNode", "mSheepNode", "mPigNode", "mRowNode"};

  // Set on the template.
  std::shared_ptr<engine::TemplateAsset> animalGO;
  std::shared_ptr<engine::audio::AudioClip> clickAudio;
  std::shared_ptr<engine::audio::AudioClip> startBgmClip;

  engine::ui::RectTransform* bgRectTran = nullptr;
  engine::Vec2 mouseOffset{0, 0};
  engine::Vec2 bgStartPos{0, 0};
  bool isClickBgDown = false;
  float widthMax = 0;
  float heightMax = 0;
  HLTaskDataModel* taskDataModel = nullptr;

  // How many pointer pixels move the background by one unit: 5 times as many off a phone.
  static float DragFactor(bool mobile, float screenWidth);

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;
  void InitAllAnimals();
  void OnPointerDown(engine::ui::PointerEventData* eventData);
  void OnPointerUp(engine::ui::PointerEventData* eventData);
  void OnDrag(engine::ui::PointerEventData* eventData);

 private:
  void ShowDog();
  void RefreshFeedButton();
  void RestartHerd();
  engine::Routine AddAnimals(ItemID id, int count, engine::Ref<engine::SceneObject> pen);
  void PlayClick() const;

  std::vector<engine::RoutineHandle> herd_;
  OrvoFramework::EventObjectCallback onFood_, onEnergy_, onGetDog_, onDogRestart_, onTaskRestart_;
};
// The debug pages: the first leads to the item list; the list shows one row per item-table row.
class GMAddItemPage : public OrvoFramework::UILogicBase {
 public:
  engine::Ref<engine::ui::Button> addBagItemBtn;
  engine::Ref<engine::ui::Button> setDogHpBtn;
  void OnInit() override;
  void Close();
};

class GMBagItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::InputField> numText;
  engine::Ref<engine::ui::Button> confirmBtn;
  ItemTableData tableData;
  void SetItemTableData(const ItemTableData& row);
  void Start() override;
  void OnClickConfirmBtn() {}
};

class GMAddBagItemPage : public OrvoFramework::UILogicBase {
 public:
  engine::Ref<engine::SceneObject> bagItem;
  engine::Ref<engine::SceneObject> contentGO;
  void OnInit() override;
  // Leaving the list opens the homeland afresh.
  void OnClose() override;
  void Close();
};

// The reward for meeting every quota: five hunting tools, split one of twelve fixed ways.
struct ToolSplit {
  int stick;
  int stoneAxe;
  int spear;
};
inline constexpr std::array<ToolSplit, 12> kToolSplits = {{{3, 2, 0},
                                                           {3, 1, 1},
                                                           {2, 2, 1},
                                                           {2, 3, 0},
                                                           {3, 0, 2},
                                                           {2, 1, 2},
                                                           {1, 3, 1},
                                                           {1, 2, 2},
                                                           {0, 3, 2},
                                                           {2, 0, 3},
                                                           {1, 1, 3},
                                                           {0, 2, 3}}};
// One split drawn uniformly from the seeded source, as tool id to count.
std::map<ItemID, int> DrawToolSplit();

// One row of the quota page: the animal's picture and "owned/target".
class HLTaskItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> progress;
  void UpdateData(const HLTaskData& data);
};

// The four quotas with the child's progress; the change button rolls new quotas. Opened with `true` it
// closes itself after 5 s.
class HLTaskPage : public OrvoFramework::UILogicBase {
 public:
  static constexpr float kAutoCloseSeconds = 5.0f;
  static constexpr float kRewardSeconds = 2.0f;
  std::vector<engine::Ref<HLTaskItem>> taskItems;
  HLTaskDataModel* taskDataModel = nullptr;
  HLDogDataModel* mDogDataModel = nullptr;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void UpdateTaskData();
  void OnClickChangeBtn();
  void OnClickCloseBtn();
  void OnClickRewardBtn();
  static std::map<ItemID, int> GenerateWeaponCounts() { return DrawToolSplit(); }

 private:
  engine::Routine AutoClose();
  engine::Routine RewardThenHomeland();
};

// Opens when the last quota is met: new quotas, no dog, five tools, and the two win calls.
class HLWinPage : public OrvoFramework::UILogicBase {
 public:
  std::shared_ptr<engine::audio::AudioClip> WinSource;
  std::shared_ptr<engine::audio::AudioClip> MissionComplete;
  HLTaskDataModel* taskDataModel = nullptr;
  HLDogDataModel* mDogDataModel = nullptr;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;
  static std::map<ItemID, int> GenerateWeaponCounts() { return DrawToolSplit(); }

 private:
  engine::Routine Reward();
};

// The child's tools; its "get" button leads on to the hunt unless opened from the hunt.
class HLToolsPage : public OrvoFramework::UILogicBase {
 public:
  HLToolDataModel* ToolDDataModel = nullptr;
  bool LinkHunt = true;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClickChangeBtn();
  void OnClickCloseBtn();
};
class AnimalItem;

// Where a dragged item on the exchange page was taken from.
enum class OperateType { None = 0, Store = 1, All = 2, Left = 3, Right = 4 };

// The balance-scale exchange: herd animals go onto the left pan, store items onto the right; when both
// pans weigh the same the exchange button trades them.
class ExchangePage : public OrvoFramework::UILogicBase {
 public:
  using Clip = std::shared_ptr<engine::audio::AudioClip>;
  static constexpr float kBeamDegrees = 15.0f;
  static constexpr float kBeamSeconds = 1.0f;
  static constexpr float kGuideSeconds = 2.0f;
  static constexpr float kHintWaitSeconds = 5.0f;

  // Set on the template: the areas, the item view, the clips, the guide hand and the store slots.
  engine::Ref<engine::ui::RectTransform> allAnimalsNode, leftAnimalsNode, rightAnimalsNode, storeNode, dragNode,
      poolNode, seesaw;
  std::shared_ptr<engine::TemplateAsset> animalItem;
  Clip startBgmAudio, btnClickAudio, exchangeSuccessAudio, operaErrorAudio, operaSuccessAudio, ruleClickAudio,
      storeErrAudio, animalErrAudio, exchangeAudio, exchangeStartAudio;
  engine::Ref<engine::SceneObject> operaGuide;
  engine::Ref<engine::ui::RectTransform> storeChicken, storeSheep, storePig, storeRow, storeDog;

  AnimalItem* dragItem = nullptr;
  bool isStoreDrag = false;
  int rightWeight = 0;
  int leftWeight = 0;
  OperateType operateType = OperateType::None;
  engine::Vec2 pointDownPos{0, 0};
  HLTaskDataModel* _taskDataModel = nullptr;
  HLDogDataModel* _dogDataModel = nullptr;
  bool isNothingClick = false;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;
  void CreateAllHaveAnimalItems();
  static engine::Vec2 GetRandomPosition(const engine::ui::RectTransform& rect);
  static engine::Vec2 GetPointerUpPosition(const engine::ui::PointerEventData& pointer, const engine::ui::RectTransform& rect);
  void RuleBtnClicked();
  void TaskBtnClicked();
  void ClosePage();
  void OnClickExchange();
  engine::ui::RectTransform* GetStoreAnimal(ItemID id) const;
  void EnqueuePool(AnimalItem& item);
  void OnPointerDown(engine::ui::PointerEventData& eventData, ItemID id, AnimalItem* view);
  void OnDrag(engine::ui::PointerEventData& eventData, ItemID id);
  void OnPointerUp(engine::ui::PointerEventData& eventData, ItemID id);
  void CheckAndTimer();
  // Whether the right pan holds the dog already (a second one cannot be bought).
  bool DogOnRightPan() const;
  // Whether every animal on the left pan is in the herd's counts, so paying with them can succeed.
  bool LeftPanPayable() const;

 private:
  void Wire(AnimalItem& view);
  void Place(AnimalItem& item, engine::ui::RectTransform& area, engine::Vec2 at);
  void TurnBeam();
  void Rebuild();
  int WeightOf(ItemID id) const;
  engine::Routine ShowOperaGuide(bool isLeft);
  engine::Routine Hint();
  engine::Routine DiaphragmControl();

  engine::RoutineHandle sequence_;
  engine::RoutineHandle diaphragm_;
  OrvoFramework::EventObjectCallback onTaskRestart_, onDogRestart_;
};

// One item of the exchange page's store; its pointer goes to the page with the item's id, except the
// dog's while the child owns one or one is on the right pan.
class StoreAnimalItem : public engine::Behaviour,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::IDragHandler {
 public:
  ItemID id = ItemID::Chicken;
  engine::Ref<ExchangePage> exchangePage;
  std::function<void(engine::ui::PointerEventData&, ItemID)> dragAction;
  std::function<void(engine::ui::PointerEventData&, ItemID)> pointerDownAction;
  std::function<void(engine::ui::PointerEventData&, ItemID)> pointerUpAction;

  void Awake() override;
  bool Locked() const;
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
};

// Explains the trade; opened with true it closes itself after 5 s.
class ExchangeRulePage : public OrvoFramework::UILogicBase {
 public:
  static constexpr float kAutoCloseSeconds = 5.0f;
  engine::Ref<engine::ui::Button> closeBtn;
  std::shared_ptr<engine::audio::AudioClip> btnClickAudio;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void ClosePage();

 private:
  engine::Routine AutoClose();
};
// The notice of bones bought: "mNum" shows the count it was opened with.
class GetBonePage : public OrvoFramework::UILogicBase {
 public:
  void OnOpen(const OrvoFramework::UIArgs& args) override;
};

// The feeding page: the child drags the bone onto the dog; each drop on the dog spends one bone for one
// pip of energy, up to full. The bone always goes back to where it started.
class FeedDogPage : public OrvoFramework::UILogicBase {
 public:
  // Set on the template.
  engine::Ref<engine::ui::RectTransform> dogBodyTran;
  std::shared_ptr<engine::audio::AudioClip> boneAudio;
  std::shared_ptr<engine::audio::AudioClip> dogHpAudio;

  engine::ui::RectTransform* boneTran = nullptr;
  HLDogDataModel* dogDataModel = nullptr;
  int boneNum = 0;
  bool startMove = false;
  engine::Vec2 mouseOffset{0, 0};
  engine::Vec2 boneInitPos{0, 0};

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;
  void SetNumText();
  void OnPointerDown(engine::ui::PointerEventData* eventData);
  void OnPointerUp(engine::ui::PointerEventData* eventData);
  void OnDrag(engine::ui::PointerEventData* eventData);
  // Whether the bone, where it is now, lies on the dog's body.
  bool BoneOnDog() const;

 private:
  OrvoFramework::EventObjectCallback onFood_, onEnergy_;
};
class HuntLine;
class HuntPerson;
class NormalAnimalAnimation;
class AttackAnimalAnimation;

enum class HuntingState { None = 0, StartHunting = 1, Hunting = 2, AttackComing = 3, AttackEnd = 4, AttackMoving = 5, HuntingEnd = 6 };

// The hunt: a tap on the hunter casts the line for a prey drawn by weight; the reel button brings it in.
// A chicken or sheep is caught; a weasel or tiger comes at the child and is driven off by thrown tools or
// the dog, or takes animals from the herd when it arrives.
class HuntingPage : public OrvoFramework::UILogicBase {
 public:
  static constexpr float FLY_DURATION = 0.8f;
  static constexpr float PARABOLA_HEIGHT = 3.0f;
  static constexpr float kTipsSeconds = 8.0f;
  static constexpr float kToolWindowSeconds = 0.3f;
  using Clip = std::shared_ptr<engine::audio::AudioClip>;

  // Set on the template.
  Clip startBgmAudio, lineTipsAudio, huntTipsAudio, lineStartAudio, clickTipsAudio;
  engine::Ref<engine::ui::RectTransform> toolsRectTran;
  engine::Ref<engine::ui::Image> flyImage;
  engine::Ref<engine::ui::RectTransform> startRectTransform, endRectTransform;

  HuntingState state = HuntingState::None;
  engine::tween::TweenHandle flySequence;
  int huntingAttackAnimalHp = 0;
  HLTaskDataModel* mTaskDataModel = nullptr;
  HLDogDataModel* mDogDataModel = nullptr;
  HLToolDataModel* mToolDataModel = nullptr;
  SAStaticConfigGlobalControl* mConfigDataModel = nullptr;
  HuntLine* huntLine = nullptr;
  HuntPerson* huntPerson = nullptr;
  NormalAnimalAnimation* mNormalAnimalAnimation = nullptr;
  AttackAnimalAnimation* mAttackAnimalAnimation = nullptr;
  int huntingAnimalID = 0;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;
  void OnEventDogFoodNumChanged();
  void ShowToolWindow(bool isShow, bool withAni);
  void SetStateNone();
  void HunPersonClicked();
  void LineAnimationComplete();
  void HuntingBtnClicked();
  void OnHuntLineEnd();
  static bool IsHuntingAttackAnimal(int id) { return id == 201 || id == 202; }
  int GetHuntingAnimalID() const { return huntingAnimalID; }
  // The prey for a draw r in [0, 60): chicken below 25, sheep below 45, weasel below 55, else tiger.
  static int AnimalForDraw(int r);
  int GetRandomAnimalID();
  int GetAttackAnimalHp() const;
  bool CanUseTool(int toolID) const;
  void UseTool(int toolID);
  void OnClickDog();
  void AttackComingLoseEnd();
  void AttackComingWinEnd();
  void LoseSettlement();
  void WinSettlement();
  void AttackAnimalAward();
  void NormalAnimalAward();

 private:
  engine::Routine Hunt();
  engine::Routine GetNormalAnimal();
  void GetAttackAnimal();
  void FlyImage(int toolID);
  void CancelCurrentTimer();
  void CancelCurrentHuntingTimer();
  engine::Routine TipsLoopAsync();
  engine::Routine TipsHuntingLoopAsync();
  // From the tap on a tool until its throw lands: the icon may still be loading.
  bool ThrowInAir() const { return throwing_ || (flySequence.IsActive() && !flySequence.IsComplete()); }
  bool throwing_ = false;

  engine::RoutineHandle tipsHunt_, tipsHunting_;
  OrvoFramework::EventObjectCallback onFood_;
};

// Stops the start music, the single channel and every multiple-sound source, and the interval timers.
void StopStartSound();

}  // namespace orvo::stoneage
