#pragma once
// The two-player board game's pages: the selection of the two avatars, the board with one control per
// side (mask, die, back button, four counters), the turns and the die routine, and the win page.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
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

}  // namespace orvo::stoneage
