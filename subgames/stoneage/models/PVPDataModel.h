#pragma once
// The two-player board game's state (whose turn, each side's cell, trade and animals) and its save file.
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/EventHandlerBase.h"
#include "framework/kernel/GlobalControlBase.h"
#include "framework/kernel/ReferencePool.h"
#include "subgames/stoneage/models/HomelandEvents.h"
#include "subgames/stoneage/models/HomelandModels.h"

namespace orvo::stoneage {

// The kinds of board cell; the four animals share their numbers with the animal item ids.
enum class EPVPCellType : int {
  Chicken = 101,
  Sheep = 102,
  Pig = 103,
  Cow = 104,
  Weasel = 905,
  Wolf = 906,
  ExchangeCenter = 907,
};

struct PlayerData {
  std::string Avatar;
  int Step = 0;
  bool ExchangeProgress = false;
  std::vector<HLTaskData> Items;
  // Owns at least one of each animal.
  bool IsWin() const;
  ORVO_JSON_RECORD(PlayerData, Avatar, Step, ExchangeProgress, Items)
};

struct PVPData {
  int CurrentPlayer = 1;
  PlayerData Player1;
  PlayerData Player2;
  ORVO_JSON_RECORD(PVPData, CurrentPlayer, Player1, Player2)
};

class EventPVPItemsChange : public FieldlessEvent<EventPVPItemsChange> {};
class EventPVPPlayerWin : public FieldlessEvent<EventPVPPlayerWin> {};

template <class Derived>
class PlayerEvent : public OrvoFramework::EventHandlerBase {
 public:
  int PlayerID = 0;
  static Derived* Create(int playerID) {
    auto* e = OrvoFramework::ReferencePool::Acquire<Derived>();
    e->PlayerID = playerID;
    return e;
  }
  void Clear() override { PlayerID = 0; }
};
class EventPVPRoundStart : public PlayerEvent<EventPVPRoundStart> {};
class EventPVPRoundEnd : public PlayerEvent<EventPVPRoundEnd> {};

class PVPDataModel : public OrvoFramework::GlobalControlBase {
 public:
  // The held game; none before one is started or loaded.
  std::optional<PVPData> mPVPData;

  void InitNewGame(const std::string& avatar1, const std::string& avatar2);
  // Writes the held game unless there is none or it was ended by DeleteGame.
  void SaveGame();
  // Holds the saved game; true when the file held one (a damaged or null file is set aside or ignored
  // and the held game stays as it was).
  bool LoadGame();
  static bool IsNewGame();
  void DeleteGame();
  void OnShutdown() override { SaveGame(); }
  void OnApplicationPause(bool paused) override {
    if (paused) SaveGame();
  }

  // Side 1 for the id 1, side 2 for every other id; both need a held game (an empty side without one).
  PlayerData& GetPlayerData(int player);
  int GetCurPlayer() const { return mPVPData ? mPVPData->CurrentPlayer : 1; }
  void SetCurPlayer(int p0);
  int GetPlayerStep(int mPlayerID) { return GetPlayerData(mPlayerID).Step; }
  void SetStep(int mPlayerID, int targetCellStep) { GetPlayerData(mPlayerID).Step = targetCellStep; }
  bool GetExchangeProgress(int playerID) { return GetPlayerData(playerID).ExchangeProgress; }
  void SetExchangeProgress(int mPlayerID, bool b) { GetPlayerData(mPlayerID).ExchangeProgress = b; }
  int GetItemNum(int mPlayerID, int id);
  void AddTaskNum(int mPlayerID, EPVPCellType targetCellCellType, int num);
  void SubTaskNum(int mPlayerID, EPVPCellType targetCellCellType, int num);
  void SubAllChicken(int mPlayerID) { ZeroAll(mPlayerID, 101); }
  void SubAllSheep(int mPlayerID) { ZeroAll(mPlayerID, 102); }

 private:
  void ZeroAll(int mPlayerID, int id);
  bool ended_ = false;
  PlayerData none_;
};

}  // namespace orvo::stoneage
