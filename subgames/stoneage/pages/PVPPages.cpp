// The two-player board game: avatar selection, the board's turns and die routine, and the win page.
#include "subgames/stoneage/pages/PVPPages.h"

#include <algorithm>
#include <any>
#include <string>

#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Sprite.h"
#include "framework/sound/Sound.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/stoneage/pages/PageHelpers.h"
#include "subgames/stoneage/pages/StoneAgeProcedures.h"
#include "subgames/stoneage/shell/HuxGameUtility.h"

namespace orvo::stoneage {

using namespace detail;

namespace {
// Anything other than 1 leads to 1, so the result is a valid player number even for a bad input.
int OtherSide(int playerID) { return playerID == 1 ? 2 : 1; }
// The four herd kinds occupy 101 to 104 without a gap. Only landing on one of them brings up the
// reward window.
bool IsAnimalCell(EPVPCellType kind) {
  const int k = static_cast<int>(kind);
  return k >= 101 && k <= 104;
}
// Works for event types whose Create takes the player number. Without an event hub nothing is
// sent.
template <class E>
void Publish(int playerID) {
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(E::Create(playerID));
}
// Takes the handler that was registered, which is why the classes here keep their handlers as
// members rather than building them on the spot.
template <class E>
void Unsubscribe(const OrvoFramework::EventObjectCallback& handler) {
  if (auto* events = OrvoFramework::GameMain::Event()) events->RemoveListener<E>(handler);
}
}  // namespace

// The picture arrives later through a callback, so the image is held by a handle and tested again
// then. A failed load is logged and leaves the current picture in place.
void LoadPictureOnto(const std::string& address, engine::Ref<engine::ui::Image> image) {
  kit::OrvolandMiddleWare::LoadAsync<engine::ui::Sprite>(address, [address, image](std::shared_ptr<engine::ui::Sprite> sprite) {
    if (sprite == nullptr) {
      engine::Log::Error("加载头像失败: " + address);
      return;
    }
    if (image) image->sprite = std::move(sprite);
  });
}

// Only names from AvatarNames reach the loader; an unknown one, such as from a damaged save, is
// logged and the image stays as it is. Folder and name are simply joined, so the folder must bring
// its own separator.
void LoadAvatarOnto(int playerID, const std::string& folder, const std::string& avatar, engine::Ref<engine::ui::Image> image) {
  const std::vector<std::string> known = AvatarNames();
  if (std::find(known.begin(), known.end(), avatar) == known.end()) {
    engine::Log::Error("玩家" + std::to_string(playerID) + "的头像" + avatar + "不在头像里");
    return;
  }
  LoadPictureOnto(folder + avatar, std::move(image));
}

void PVPPlayerSelectItem::Awake() {
  engine::Ref<PVPPlayerSelectItem> self(this);
  if (leftBtn) leftBtn->onClick.AddListener([self] {
      if (self) self->OnClickLeft();
    });
  if (rightBtn) rightBtn->onClick.AddListener([self] {
      if (self) self->OnClickRight();
    });
}

void PVPPlayerSelectItem::OnClickLeft() {
  const int count = static_cast<int>(imgPathList.size());
  if (count == 0) return;
  // Adding count before the remainder keeps the result from going negative, as -1 % 4 is -1 in
  // C++. From index 0 of 4 this gives (0 - 1 + 4) % 4 = 3, the last picture.
  curSelectIndex = (curSelectIndex - 1 + count) % count;
  UpdateIcon();
}

void PVPPlayerSelectItem::OnClickRight() {
  const int count = static_cast<int>(imgPathList.size());
  if (count == 0) return;
  // Wraps at the end: from index 3 of 4 to (3 + 1) % 4 = 0.
  curSelectIndex = (curSelectIndex + 1) % count;
  UpdateIcon();
}

void PVPPlayerSelectItem::UpdateIcon() { LoadPictureOnto(path + GetImgPath(), curImg); }

// Returns the bare file name without the folder, which is the form that the model stores and
// LoadAvatarOnto checks. An empty list or an index outside it gives an empty string.
std::string PVPPlayerSelectItem::GetImgPath() const {
  if (curSelectIndex < 0 || curSelectIndex >= static_cast<int>(imgPathList.size())) return {};
  return imgPathList[static_cast<size_t>(curSelectIndex)];
}

void PVPSelectPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  mPvpDataModel = Model<PVPDataModel>();
  engine::Ref<PVPSelectPage> self(this);
  AddButtonClick("mBackBtn", [self] {
    if (self) self->OnClickClose();
  });
  AddButtonClick("mGoBtn", [self] {
    if (self) self->OnClickGo();
  });
  if (BGMAudio) OrvoFramework::Sound::PlayBackgroundMusic(BGMAudio, true, 1.0f);
}

void PVPSelectPage::OnClickClose() { SwitchTo<StoneAgeStartProcedure>(); }

void PVPSelectPage::OnClickGo() {
  if (mPvpDataModel == nullptr) return;
  // The new game must exist before the board opens, because the board reads players and positions
  // from the model while opening. A missing selector falls back to the first avatar.
  mPvpDataModel->InitNewGame(mPlayer1 ? mPlayer1->GetImgPath() : "头像1.png", mPlayer2 ? mPlayer2->GetImgPath() : "头像1.png");
  Open<PVPMainPage>();
}

// Both controls must be subscribed before InitializedGame publishes the first round start, since
// the waiting side needs that event too, to put up its mask.
void PVPPlayerControl::Awake() {
  mDataModel = Model<PVPDataModel>();
  engine::Ref<PVPPlayerControl> self(this);
  onRoundStart_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase& e) {
    if (self) self->OnPVPRoundStart(e);
  });
  onRoundEnd_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase& e) {
    if (self) self->OnPVPRoundEnd(e);
  });
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->AddListener<EventPVPRoundStart>(onRoundStart_);
    events->AddListener<EventPVPRoundEnd>(onRoundEnd_);
  }
}

void PVPPlayerControl::Start() {
  engine::Ref<PVPPlayerControl> self(this);
  if (mDiceBtn) mDiceBtn->onClick.AddListener([self] {
      if (self) self->StartRoutine(self->OnDiceBtnClick());
    });
  if (mBackBtn) mBackBtn->onClick.AddListener([self] {
      if (self) self->OnBackBtnClick();
    });
}

// Takes back what Awake and Start registered, so neither the event hub nor the buttons keep a
// callback to a control that is gone.
void PVPPlayerControl::OnDestroy() {
  Unsubscribe<EventPVPRoundStart>(onRoundStart_);
  Unsubscribe<EventPVPRoundEnd>(onRoundEnd_);
  if (mDiceBtn) mDiceBtn->onClick.RemoveAllListeners();
  if (mBackBtn) mBackBtn->onClick.RemoveAllListeners();
}

void PVPPlayerControl::InitializedData(int playerID) {
  // Stored before the data test: InitializedGame and both round events compare against this
  // number.
  mPlayerID = playerID;
  if (mDataModel == nullptr || !mDataModel->mPVPData) return;
  LoadAvatarOnto(mPlayerID, avatarPath, mDataModel->GetPlayerData(mPlayerID).Avatar, mAvatarImg);
}

// Called for both controls, but only the current player's goes on, so a round is started once. A
// game saved in the middle of a trade returns to the trade page, not to a fresh roll of the die.
void PVPPlayerControl::InitializedGame() {
  if (mDataModel == nullptr || !mDataModel->mPVPData || mDataModel->GetCurPlayer() != mPlayerID) return;
  if (mDataModel->GetExchangeProgress(mPlayerID)) {
    Open<PVPExchangePage>({std::any(mPlayerID)});
  } else {
    Publish<EventPVPRoundStart>(mPlayerID);
  }
}

// Both controls hear each start: the one whose number matches opens its die, the other locks
// itself. An event of another type counts as not its own.
void PVPPlayerControl::OnPVPRoundStart(OrvoFramework::EventHandlerBase& obj) {
  auto* e = dynamic_cast<EventPVPRoundStart*>(&obj);
  if (e != nullptr && e->PlayerID == mPlayerID) SelfRoundStart();
  else NotSelfRoundStart();
}

// Finds the tween on the die button's object, or on this object if there is no button, and adds
// one when it is missing. Callers can therefore use the reference without a test.
PVPDiceTween& PVPPlayerControl::DiceTween() {
  engine::SceneObject& dice = mDiceBtn ? mDiceBtn->object() : object();
  auto* tween = dice.GetComponent<PVPDiceTween>();
  return tween != nullptr ? *tween : *dice.AddComponent<PVPDiceTween>();
}

void PVPPlayerControl::SelfRoundStart() {
  if (mMask) mMask->SetActive(false);
  DiceTween().StartAnimation();
  // Opens the die for one click. OnDiceBtnClick sets the flag again, and without this reset the
  // player could roll in the first turn only.
  isDiceClick = false;
}

void PVPPlayerControl::NotSelfRoundStart() {
  if (mMask) mMask->SetActive(true);
  DiceTween().StopAnimation();
}

void PVPPlayerControl::OnPVPRoundEnd(OrvoFramework::EventHandlerBase& obj) {
  auto* e = dynamic_cast<EventPVPRoundEnd*>(&obj);
  if (e != nullptr && e->PlayerID == mPlayerID) SelfRoundEnd();
  else NotSelfRoundEnd();
}

// Only the control whose round has ended publishes the next start, so it goes out once. The player
// is read from the model, so whoever publishes a round end must have changed the current player
// before.
void PVPPlayerControl::SelfRoundEnd() {
  if (mDataModel != nullptr) Publish<EventPVPRoundStart>(mDataModel->GetCurPlayer());
}

// Gives the counter that the reward flies to, or null for cells that hold no animal.
engine::ui::RectTransform* PVPPlayerControl::GetTargetTransform(EPVPCellType cellType) const {
  switch (cellType) {
    case EPVPCellType::Chicken: return mJi.get();
    case EPVPCellType::Sheep: return mYang.get();
    case EPVPCellType::Pig: return mZhu.get();
    case EPVPCellType::Cow: return mNiu.get();
    default: return nullptr;
  }
}

void PVPPlayerControl::OnBackBtnClick() {
  // Saved before the switch takes the board down. A move still under way has not been written to
  // the model, so the saved game has the player at the old cell with the turn still open.
  if (mDataModel != nullptr) mDataModel->SaveGame();
  SwitchTo<StoneAgeStartProcedure>();
}

// Runs a whole turn: roll, move, effect of the cell, change of player. The model is not written
// until the move has been shown, apart from GetPlayerCell mending a position off the board.
engine::Routine PVPPlayerControl::OnDiceBtnClick() {
  engine::Ref<PVPPlayerControl> self(this);
  PVPDataModel* model = mDataModel;
  if (model == nullptr || !model->mPVPData) co_return;
  if (model->GetCurPlayer() != mPlayerID) {
    engine::Log::Error("当前不是" + std::to_string(mPlayerID) + "的回合");
    co_return;
  }
  if (isDiceClick) co_return;
  // Set before the first wait, so further clicks during the move return at once.
  isDiceClick = true;
  DiceTween().StopAnimation();
  const int randomStep = engine::Random::Range(1, 7);
  engine::Ref<PVPMainPage> page = mPvpMainPage;
  const int side = mPlayerID;
  // Looked up before the move because its kind decides which counter is passed along.
  // GlobalMoveTween works out the same cell again, which holds only while the stored step is
  // unchanged.
  engine::Ref<PVPCellItem> target(page ? page->GetTargetCell(side, randomStep) : nullptr);
  if (!target) {
    // Without a track there is nowhere to go; the turn still passes.
    engine::Log::Error("棋盘没有格子，玩家" + std::to_string(side) + "的回合结束");
    model->SetCurPlayer(OtherSide(side));
    Publish<EventPVPRoundEnd>(side);
    co_return;
  }
  co_await page->GlobalMoveTween(side, randomStep, engine::Ref<engine::ui::RectTransform>(GetTargetTransform(target->CellType)));
  // A board taken down during the move (a back button) leaves the game as it was saved.
  if (!self || !page || !target) co_return;
  const EPVPCellType kind = target->CellType;
  const int step = target->Step;
  if (kind == EPVPCellType::ExchangeCenter) {
    // Position and trade flag are stored before the page opens, so a save during the trade can
    // resume it. The turn is not passed here; PVPExchangePage::OnClose does that and clears the
    // flag.
    model->SetStep(side, step);
    model->SetExchangeProgress(side, true);
    Open<PVPExchangePage>({std::any(side)});
    co_return;
  }
  // A wolf costs the player the sheep and a weasel the chickens. Every kind not handled before
  // goes to AddTaskNum with an amount of 1.
  if (kind == EPVPCellType::Wolf) model->SubAllSheep(side);
  else if (kind == EPVPCellType::Weasel) model->SubAllChicken(side);
  else model->AddTaskNum(side, kind, 1);
  model->SetStep(side, step);
  // Must come before the round end, whose listener starts the next round for the player found in
  // the model.
  model->SetCurPlayer(OtherSide(side));
  Publish<EventPVPRoundEnd>(side);
}

// The last three calls depend on their order: cell numbers are corrected before anyone moves, and
// both controls learn their player number before PlayerInitializedGame compares it with the
// current player.
void PVPMainPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  mPVPDataModel = Model<PVPDataModel>();
  engine::Ref<PVPMainPage> self(this);
  onWin_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase& e) {
    if (self) self->OnGameWin(e);
  });
  if (auto* events = OrvoFramework::GameMain::Event()) events->AddListener<EventPVPPlayerWin>(onWin_);
  if (BGMAudio) OrvoFramework::Sound::PlayBackgroundMusic(BGMAudio, true, 1.0f);
  CheckCellSteps();
  PlayerInitializedData();
  PlayerInitializedGame();
}

// The win listener is removed with the page; a board opened later registers its own.
void PVPMainPage::OnClose() {
  UILogicBase::OnClose();
  OrvoFramework::Sound::StopBackgroundMusic();
  Unsubscribe<EventPVPPlayerWin>(onWin_);
}

void PVPMainPage::OnGameWin(OrvoFramework::EventHandlerBase&) { Open<PVPWinPage>(); }

void PVPMainPage::PlayerInitializedData() {
  if (mPlayer1) mPlayer1->InitializedData(1);
  if (mPlayer2) mPlayer2->InitializedData(2);
}

void PVPMainPage::PlayerInitializedGame() {
  if (mPlayer1) mPlayer1->InitializedGame();
  if (mPlayer2) mPlayer2->InitializedGame();
}

// Makes each cell's Step equal to its index, because GetTargetCell adds the roll to Step and uses
// the sum to look up a cell. If the cell at index 7 carried Step 9, a roll of 2 would ask for cell
// 11 instead of 9. Empty slots are skipped.
void PVPMainPage::CheckCellSteps() {
  if (!mGlobalControl) return;
  auto& cells = mGlobalControl->mCellItems;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i] || cells[i]->Step == static_cast<int>(i)) continue;
    engine::Log::Error("棋盘格" + std::to_string(i) + "的Step是" + std::to_string(cells[i]->Step) + "，改为" +
                       std::to_string(i));
    cells[i]->Step = static_cast<int>(i);
  }
}

// Turns a player's stored step into a cell. A step off the board, say 40 with 30 cells, is logged
// and reset to 0 in the model as well, so later lookups agree with the cell returned here. Null
// means there is no board or no game.
PVPCellItem* PVPMainPage::GetPlayerCell(int mPlayerID) {
  if (!mGlobalControl || mPVPDataModel == nullptr || !mPVPDataModel->mPVPData) return nullptr;
  const int step = mPVPDataModel->GetPlayerStep(mPlayerID);
  const int count = static_cast<int>(mGlobalControl->mCellItems.size());
  if (step >= 0 && step < count) return mGlobalControl->GetTargetCell(step);
  engine::Log::Error("玩家" + std::to_string(mPlayerID) + "的位置" + std::to_string(step) + "不在棋盘上，从第一格走");
  mPVPDataModel->SetStep(mPlayerID, 0);
  return mGlobalControl->GetTargetCell(0);
}

// A null start cell is passed on as null, which OnDiceBtnClick treats as a board without a track.
// From step 5 a roll of 3 asks for 8; the sum can exceed the last index and is not reduced here.
PVPCellItem* PVPMainPage::GetTargetCell(int mPlayerID, int randomStep) {
  PVPCellItem* from = GetPlayerCell(mPlayerID);
  return from == nullptr ? nullptr : mGlobalControl->GetTargetCell(from->Step + randomStep);
}

// Plays a turn's pictures in order: the die, the walk, then the reward if the cell holds an
// animal. It leaves counting to OnDiceBtnClick. Handles are tested after each wait because the
// back button can remove the board in between.
engine::Routine PVPMainPage::GlobalMoveTween(int mPlayerID, int randomStep, engine::Ref<engine::ui::RectTransform> playerAnim) {
  engine::Ref<PVPMainPage> self(this);
  engine::Ref<PVPGlobalControl> track = mGlobalControl;
  engine::Ref<PVPCellItem> source(GetPlayerCell(mPlayerID));
  engine::Ref<PVPCellItem> target(GetTargetCell(mPlayerID, randomStep));
  if (!track || !target) co_return;
  co_await track->PlayRollAnimation(mPlayerID, randomStep);
  if (!self || !track) co_return;
  co_await track->GlobalMoveTween(mPlayerID, source.get(), target.get());
  if (!self || !target) co_return;
  if (IsAnimalCell(target->CellType)) co_await GetAnimalTween(mPlayerID, target, playerAnim);
}

// Shows the reward window, waits for its flight to the player's counter and for the stars there,
// then hides it. A player without a matching counter gets the window without the stars.
engine::Routine PVPMainPage::GetAnimalTween(int mPlayerID, engine::Ref<PVPCellItem> targetCell,
                                            engine::Ref<engine::ui::RectTransform> playerAnim) {
  engine::Ref<PVPMainPage> self(this);
  engine::Ref<RewardWindow> window = mRewardWindow;
  if (!window) co_return;
  // The two players face each other across the screen, so the window is turned by half a circle
  // for player 2.
  window->transform().SetLocalEulerAngles({0, 0, mPlayerID == 1 ? 0.0f : 180.0f});
  // The window gets its cell and destination while still to be shown, so it does not appear with
  // the previous reward.
  window->InitRewardWindow(targetCell.get(), playerAnim.get());
  window->object().SetActive(true);
  co_await window->GlobalMoveTween();
  if (!self) co_return;
  if (playerAnim) {
    if (auto* counter = playerAnim->sceneObject()->GetComponent<PVPAnimalItem>()) co_await counter->StarShow();
  }
  if (!self) co_return;
  if (window) window->object().SetActive(false);
}

// Derives the die's text from the running animation's name: whatever follows the last "_roll" is
// shown, so a name ending in "_roll5" gives 5. The 5 added to the position is the length of
// "_roll". Names without it, or no animation, clear the text.
void PVPDiceFace::LateUpdate() {
  auto* skeleton = GetComponent<engine::anim::SkeletonGraphic>();
  auto* state = skeleton == nullptr ? nullptr : skeleton->state();
  const auto entry = state == nullptr ? nullptr : state->GetCurrent(0);
  const std::string name = entry == nullptr ? std::string() : entry->animationName();
  const size_t roll = name.rfind("_roll");
  if (face) face->text = roll == std::string::npos ? std::string() : name.substr(roll + 5);
}

void PVPWinPage::OnOpen(const OrvoFramework::UIArgs& args) {
  UILogicBase::OnOpen(args);
  mPvpDataModel = Model<PVPDataModel>();
  StartRoutine(Win());
}

engine::Routine PVPWinPage::Win() {
  // The finished game is deleted before the waits, so leaving during the win clip cannot bring it
  // back.
  if (mPvpDataModel != nullptr) mPvpDataModel->DeleteGame();
  if (WinSource) {
    OrvoFramework::Sound::PlayMultipleSound(WinSource, false, 1.0f);
    co_await engine::Seconds(OrvoFramework::HuxGameUtility::GetAudioClipLength(WinSource));
  }
  // This pause applies with or without a clip; then the routine returns to the start by itself.
  co_await engine::Seconds(kAfterClipSeconds);
  SwitchTo<StoneAgeStartProcedure>();
}

void PVPWinPage::OnClose() {
  UILogicBase::OnClose();
  // The page can be closed while the win clip is still playing, so sounds are stopped here and not
  // only at the end of Win.
  OrvoFramework::Sound::StopAllMultipleSound();
}

}  // namespace orvo::stoneage

namespace S = orvo::stoneage;

ENGINE_REGISTER_TYPE(S::PVPPlayerSelectItem, "PVPPlayerSelectItem") {
  using P = S::PVPPlayerSelectItem;
  // Only the buttons and the image are registered; the folder and the list of names do not come
  // through here.
  t.Base<engine::Behaviour>();
  t.Field("leftBtn", &P::leftBtn);
  t.Field("rightBtn", &P::rightBtn);
  t.Field("curImg", &P::curImg);
}
ENGINE_REGISTER_TYPE(S::PVPSelectPage, "PVPSelectPage") {
  S::detail::RegisterPage(t, "PVPSelectPage");
  t.Field("mPlayer1", &S::PVPSelectPage::mPlayer1);
  t.Field("mPlayer2", &S::PVPSelectPage::mPlayer2);
  t.Field("BGMAudio", &S::PVPSelectPage::BGMAudio);
}
ENGINE_REGISTER_TYPE(S::PVPPlayerControl, "PVPPlayerControl") {
  using C = S::PVPPlayerControl;
  t.Base<engine::Behaviour>();
  t.Field("mMask", &C::mMask);
  t.Field("mAvatarImg", &C::mAvatarImg);
  t.Field("mDiceBtn", &C::mDiceBtn);
  t.Field("mBackBtn", &C::mBackBtn);
  // The control needs this link to the board to find target cells and play the move. Without it a
  // roll only passes the turn.
  t.Field("mPvpMainPage", &C::mPvpMainPage);
  t.Field("mJi", &C::mJi);
  t.Field("mYang", &C::mYang);
  t.Field("mZhu", &C::mZhu);
  t.Field("mNiu", &C::mNiu);
}
ENGINE_REGISTER_TYPE(S::PVPMainPage, "PVPMainPage") {
  using M = S::PVPMainPage;
  S::detail::RegisterPage(t, "PVPMainPage");
  t.Field("mPlayer1", &M::mPlayer1);
  t.Field("mPlayer2", &M::mPlayer2);
  // The track that holds the cells. While it is unset, GetPlayerCell returns null and no move is
  // played.
  t.Field("mGlobalControl", &M::mGlobalControl);
  t.Field("BGMAudio", &M::BGMAudio);
  // Optional: without a window GetAnimalTween returns at once, and the animal is still counted by
  // OnDiceBtnClick.
  t.Field("mRewardWindow", &M::mRewardWindow);
}
ENGINE_REGISTER_TYPE(S::PVPDiceFace, "PVPDiceFace") {
  t.Base<engine::Behaviour>();
  t.Field("face", &S::PVPDiceFace::face);
}
ENGINE_REGISTER_TYPE(S::PVPWinPage, "PVPWinPage") {
  S::detail::RegisterPage(t, "PVPWinPage");
  t.Field("WinSource", &S::PVPWinPage::WinSource);
}
