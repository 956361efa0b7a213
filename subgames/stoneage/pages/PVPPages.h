#pragma once
// The two-player board game's pages: the selection of the two avatars, the board with one control per
// side (mask, die, back button, four counters), the turns and the die routine, the trade page with its
// launcher, shell and targets, and the win page.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/physics/Collision2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/kernel/IEventManager.h"
#include "framework/pages/UILogicBase.h"
#include "subgames/stoneage/models/PVPDataModel.h"
#include "subgames/stoneage/play/Board.h"

namespace orvo::stoneage {

inline constexpr const char* kPVPSelectTextures = "Assets/ProjectSpace/StoneEra/BundlePacks/Textures/PVP/Select/";
inline constexpr const char* kPVPPlayTextures = "Assets/ProjectSpace/StoneEra/BundlePacks/Textures/PVP/Play/";

// The four avatars' file names, in the order the arrows step through them.
inline std::vector<std::string> AvatarNames() { return {"头像1.png", "头像2.png", "头像3.png", "头像4.png"}; }

// Puts the picture at `address` on `image` when it arrives; a picture that does not load is logged and
// the image keeps what it shows.
void LoadPictureOnto(const std::string& address, engine::Ref<engine::ui::Image> image);
// Side `playerID`'s avatar from `folder` onto `image`; a name that is none of the four avatars (a damaged
// save) is logged and the image keeps what it shows.
void LoadAvatarOnto(int playerID, const std::string& folder, const std::string& avatar, engine::Ref<engine::ui::Image> image);

// One side's avatar choice on the selection page: the arrows step through the four avatars round.
class PVPPlayerSelectItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> leftBtn, rightBtn;
  engine::Ref<engine::ui::Image> curImg;
  std::vector<std::string> imgPathList = AvatarNames();
  int curSelectIndex = 0;
  std::string path = kPVPSelectTextures;

  void Awake() override;
  void OnClickLeft();
  void OnClickRight();
  void UpdateIcon();
  // The chosen file name (without its folder).
  std::string GetImgPath() const;
};

class PVPSelectPage : public OrvoFramework::UILogicBase {
 public:
  engine::Ref<PVPPlayerSelectItem> mPlayer1, mPlayer2;
  std::shared_ptr<engine::audio::AudioClip> BGMAudio;
  PVPDataModel* mPvpDataModel = nullptr;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClickClose();
  void OnClickGo();
};

class PVPMainPage;

// One side of the board: its mask while it is not its turn, its avatar, die, back button and counters.
class PVPPlayerControl : public engine::Behaviour {
 public:
  PVPDataModel* mDataModel = nullptr;
  int mPlayerID = 1;
  engine::Ref<engine::SceneObject> mMask;
  engine::Ref<engine::ui::Image> mAvatarImg;
  engine::Ref<engine::ui::Button> mDiceBtn, mBackBtn;
  engine::Ref<PVPMainPage> mPvpMainPage;
  engine::Ref<engine::ui::RectTransform> mJi, mYang, mZhu, mNiu;
  std::string avatarPath = kPVPPlayTextures;
  bool isDiceClick = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void InitializedData(int playerID);
  void InitializedGame();
  void OnPVPRoundStart(OrvoFramework::EventHandlerBase& obj);
  void SelfRoundStart();
  void NotSelfRoundStart();
  void OnPVPRoundEnd(OrvoFramework::EventHandlerBase& obj);
  void SelfRoundEnd();
  void NotSelfRoundEnd() {}
  // The counter of an animal cell's kind; none for the other kinds.
  engine::ui::RectTransform* GetTargetTransform(EPVPCellType cellType) const;
  void OnBackBtnClick();
  engine::Routine OnDiceBtnClick();

 private:
  PVPDiceTween& DiceTween();
  OrvoFramework::EventObjectCallback onRoundStart_, onRoundEnd_;
};

class PVPMainPage : public OrvoFramework::UILogicBase {
 public:
  engine::Ref<PVPPlayerControl> mPlayer1, mPlayer2;
  engine::Ref<PVPGlobalControl> mGlobalControl;
  std::shared_ptr<engine::audio::AudioClip> BGMAudio;
  engine::Ref<RewardWindow> mRewardWindow;
  PVPDataModel* mPVPDataModel = nullptr;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;
  void OnGameWin(OrvoFramework::EventHandlerBase& obj);
  void PlayerInitializedData();
  void PlayerInitializedGame();
  // The cell `randomStep` ahead of the side's cell, round the track; none without a track.
  PVPCellItem* GetTargetCell(int mPlayerID, int randomStep);
  // The cell the side stands on; a position off the track is logged and read as the first cell.
  PVPCellItem* GetPlayerCell(int mPlayerID);
  // The roll, the walk, and for an animal cell the reward flown to `playerAnim`, one after another.
  engine::Routine GlobalMoveTween(int mPlayerID, int randomStep, engine::Ref<engine::ui::RectTransform> playerAnim);
  engine::Routine GetAnimalTween(int mPlayerID, engine::Ref<PVPCellItem> targetCell,
                                 engine::Ref<engine::ui::RectTransform> playerAnim);
  // Every cell's Step is its index on the track; one that is not is logged and set to it.
  void CheckCellSteps();

 private:
  OrvoFramework::EventObjectCallback onWin_;
};

// On the die's picture: the number of the roll it shows ("up_roll4" shows 4), so a child can read it.
class PVPDiceFace : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> face;
  void LateUpdate() override;
};

class PVPWinPage : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kAfterClipSeconds = 5.0;
  PVPDataModel* mPvpDataModel = nullptr;
  std::shared_ptr<engine::audio::AudioClip> WinSource;

  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;

 private:
  engine::Routine Win();
};

class PVPExchangePage;
class PVPPaoFly;

// An animal target of the trade page; the shell that touches it decides the trade.
class PVPExchangeTargetItem : public engine::Behaviour {
 public:
  int id = 101;  // the animal's item id
};

// One of the trading side's animals: its count and the button that loads one into the launcher.
class PVPExchangeItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> mCntTxt;
  engine::Ref<engine::ui::Button> mAddButton;
  EPVPCellType id = EPVPCellType::Chicken;
  engine::Ref<PVPExchangePage> mExchangePage;
  int mDataStoreNum = 0;  // not yet loaded
  int mDisplayNum = 0;    // when the page opened
  std::shared_ptr<engine::audio::AudioClip> clickClip;

  void Start() override;
  void AddButtonClicked();
  void UpdateNum(int num);
  void UpdateDataStoreNum(int num);
};

// The launcher's load: the kind's icon and how many are loaded.
class PVPSelectObj : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> RowObj, ChickenObj, PigObj, SheepObj;
  engine::Ref<engine::ui::Text> NumTxt;
  void UpdateIcon(EPVPCellType itemID);
  void UpdateNum(int num);
};

// The shell: flies straight at `speed` world units a second for at most `maxFlightDistance`, casting its box
// along each frame's step so that it cannot pass through a target between two frames.
class PVPPaoFly : public engine::Behaviour, public engine::physics::ITriggerEnter2D {
 public:
  float speed = 200.0f;
  float maxFlightDistance = 20.0f;
  engine::Vec3 flightDirection{0, 0, 0};
  engine::Vec3 startPosition{0, 0, 0};
  bool isMoving = false;
  bool FlyEnd = false;
  engine::Ref<PVPExchangeTargetItem> TargetItem;

  // Flies from `start` toward `end`; the target it hit, or none for a miss (or when the shell goes).
  engine::Task<engine::Ref<PVPExchangeTargetItem>> StartFly(engine::Ref<engine::Transform> start, engine::Ref<engine::Transform> end);
  void StartFly(engine::Vec2 direction, engine::Vec3 startPos);
  void Update() override;
  void StopFly();
  void OnTriggerEnter2D(engine::physics::Collider2D* other) override;
};

// The launcher: a finger on it shows the shell, a drag turns it (±25°), the release fires once.
class PVPPaoComp : public engine::Behaviour,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IDragHandler,
                   public engine::ui::IPointerUpHandler {
 public:
  static constexpr float kMaxAngle = 25.0f;
  engine::Ref<PVPExchangePage> mExchangePage;
  engine::Ref<engine::SceneObject> paodanPre;
  engine::Ref<PVPPaoFly> paodanFly;
  engine::Ref<engine::ui::RectTransform> startRect, endRect;
  float rotationSensitivity = 0.5f;
  bool isDown = false;
  float rotateAngle = 0;
  engine::ui::RectTransform* rectTransform = nullptr;
  bool CanMove = false;
  PVPDataModel* mDataModel = nullptr;
  int dir = 1;
  std::shared_ptr<engine::audio::AudioClip> flyClip;

  void Start() override;
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void ChangeCanMove(bool canMove) { CanMove = canMove; }
  engine::Routine PaoFly();
};

// The trade: the side loads animals of one kind into the launcher and shoots at a target; a target one
// rung up or down the ladder chicken - sheep - pig - cow trades the load. Every way out passes the turn.
class PVPExchangePage : public OrvoFramework::UILogicBase {
 public:
  static constexpr double kFlySeconds = 1.0;
  static constexpr double kBetweenSeconds = 0.3;
  static constexpr double kAfterHitSeconds = 0.5;

  int CurItemID = -1;
  int ItemCount = 0;
  PVPDataModel* PVPModel = nullptr;
  int mPlayerID = 1;
  bool CanMove = false;
  PVPExchangeItem *mChickenItem = nullptr, *mSheepItem = nullptr, *mPigItem = nullptr, *mRowItem = nullptr;
  PVPSelectObj* mItemObj = nullptr;
  PVPPaoComp* mPaoComp = nullptr;
  engine::ui::Image* imgTemplate = nullptr;
  std::string avatarPath = kPVPPlayTextures;
  std::shared_ptr<engine::audio::AudioClip> explainClip, hitClip;

  // The load limit of a kind: 3 chickens, 2 sheep, 3 pigs, 1 cow; none without a kind.
  static int MaxItemOf(int id);
  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;
  void OnClose() override;
  void RegisterButtonEvents();
  void InitializedGame();
  void UpdateAnimalNum();
  int GetMaxItem() const { return MaxItemOf(CurItemID); }
  bool AddAnimalToPaoTong(int id);
  void RuleBtnClicked();
  void BackBtnClicked();
  void PaoEnd(PVPExchangeTargetItem* targetItem);
  void ExchangeError();
  bool ExchangeItem(int targetId, int exchangeID, int exchangeNum, int& exCount);
  PVPExchangeItem* GetItem(int id) const;
  void OnGameWin(OrvoFramework::EventHandlerBase&);

 private:
  engine::Routine InitializedGameAudio();
  engine::Routine ExchangeSuccess(engine::Ref<PVPExchangeTargetItem> target, int count);
  void ClosePage();
};

}  // namespace orvo::stoneage
