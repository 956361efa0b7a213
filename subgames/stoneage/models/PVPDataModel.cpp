/*
 * Keeps one two-player game in memory and in its save file. InitNewGame or LoadGame supplies the
 * game; the count methods then change a side through GetPlayerData and publish events. DeleteGame
 * sets ended_ while the game stays held, so the save on shutdown does not bring the file back;
 * starting or loading a game clears the flag.
 */
#include "subgames/stoneage/models/PVPDataModel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "subgames/stoneage/shell/HuxGameUtility.h"

namespace orvo::stoneage {

namespace {

PlayerData NewSide(const std::string& avatar) {
  PlayerData side;
  side.Avatar = avatar;
  // Each animal starts at 0 with a target of 1, so IsWin needs one of each.
  for (int id = 101; id <= 104; ++id) side.Items.push_back(HLTaskData{id, 0, 1});
  return side;
}

bool FileExists(const std::string& path) {
  // The error_code form does not throw; a path that cannot be checked counts as absent.
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

bool PlayerData::IsWin() const {
  // all_of is true for an empty list, so a side without items would otherwise win.
  return !Items.empty() && std::all_of(Items.begin(), Items.end(), [](const HLTaskData& t) { return t.curNum >= t.targetNum; });
}

void PVPDataModel::InitNewGame(const std::string& avatar1, const std::string& avatar2) {
  mPVPData = PVPData{1, NewSide(avatar1), NewSide(avatar2)};
  // Must precede SaveGame, which writes nothing while ended_ is set.
  ended_ = false;
  SaveGame();
}

void PVPDataModel::SaveGame() {
  if (!mPVPData || ended_) return;
  OrvoFramework::HuxGameUtility::SaveJson(Constants::PVPDataPath(), *mPVPData);
}

bool PVPDataModel::LoadGame() {
  const std::string path = Constants::PVPDataPath();
  if (!FileExists(path)) return false;
  // A damaged file is set aside as "<name>.corrupt" and read as none, as the JSON null is.
  auto read = OrvoFramework::HuxGameUtility::OpenJson<Nullable<PVPData>>(path);
  if (!read.value) return false;
  for (auto* side : {&read.value->Player1, &read.value->Player2}) {
    // Negative values are raised to 0 in the loaded copy before it replaces the held game.
    for (auto& item : side->Items) item.curNum = std::max(0, item.curNum);
    side->Step = std::max(0, side->Step);
  }
  mPVPData = std::move(read.value);
  ended_ = false;
  return true;
}

bool PVPDataModel::IsNewGame() { return !FileExists(Constants::PVPDataPath()); }

void PVPDataModel::DeleteGame() {
  std::error_code ec;
  std::filesystem::remove(Constants::PVPDataPath(), ec);
  if (ec) engine::Log::Error("Two-player save cannot be deleted: " + ec.message());
  ended_ = true;
}

PlayerData& PVPDataModel::GetPlayerData(int player) {
  if (!mPVPData) {
    // Emptied on every call, so whatever a caller wrote into it earlier does not show up later.
    none_ = PlayerData{};
    return none_;
  }
  return player == 1 ? mPVPData->Player1 : mPVPData->Player2;
}

void PVPDataModel::SetCurPlayer(int p0) {
  if (mPVPData) mPVPData->CurrentPlayer = p0;
}

int PVPDataModel::GetItemNum(int mPlayerID, int id) {
  for (const auto& item : GetPlayerData(mPlayerID).Items) {
    if (item.id == id) return item.curNum;
  }
  return 0;
}

void PVPDataModel::AddTaskNum(int mPlayerID, EPVPCellType targetCellCellType, int num) {
  PlayerData& side = GetPlayerData(mPlayerID);
  for (auto& item : side.Items) {
    // A cell kind that is no animal, such as Weasel (905), matches no item of a new game and
    // changes no count.
    if (item.id != static_cast<int>(targetCellCellType)) continue;
    item.curNum = std::max(0, item.curNum + num);
    PublishEvent<EventPVPItemsChange>();
  }
  if (side.IsWin()) PublishEvent<EventPVPPlayerWin>();
}

void PVPDataModel::SubTaskNum(int mPlayerID, EPVPCellType targetCellCellType, int num) {
  for (auto& item : GetPlayerData(mPlayerID).Items) {
    if (item.id != static_cast<int>(targetCellCellType)) continue;
    item.curNum -= num;
    // Taking 3 from 1 gives -2, which is logged and stored as 0.
    if (item.curNum < 0) {
      engine::Log::Error("SubTaskNum curCount < 0");
      item.curNum = 0;
    }
    PublishEvent<EventPVPItemsChange>();
  }
}

void PVPDataModel::ZeroAll(int mPlayerID, int id) {
  for (auto& item : GetPlayerData(mPlayerID).Items) {
    if (item.id != id) continue;
    item.curNum = 0;
    PublishEvent<EventPVPItemsChange>();
  }
}

}  // namespace orvo::stoneage

ENGINE_REGISTER_TYPE(orvo::stoneage::PVPDataModel, "PVPDataModel") { t.Base<OrvoFramework::GlobalControlBase>(); }
