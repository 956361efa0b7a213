#pragma once
// The racer's gem and star totals: TotalAccount keeps them across scene loads (zero when the application
// starts), TotalAcctOnScene shows them on the racer scene and saves after every increment, and
// DiggerRunCreateSave reads and writes the save file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/storage/FileLayer.h"
#include "engine/ui/Text.h"
#include "subgames/excavator/core/Singleton.h"
#include "subgames/excavator/sidemodes/DiggerRunSave.h"
#include "subgames/excavator/sidemodes/SaveFiles.h"

namespace orvo::excavator {

// Plays the player whose turn it is and passes the turn on; false (and logged) when there are none.
bool PlayInTurn(const std::vector<engine::Ref<engine::anim::Animation>>& players, int& next);

class TotalAccount : public Singleton<TotalAccount> {
 public:
  static constexpr std::string_view kTypeName = "TotalAccount";

  int totalGemstone = 0;
  int totoalStar = 0;

  void Awake() override;

  void AddTotoalStar(int n) { totoalStar += n; }
  void AddTotoalGemstone(int n) { totalGemstone += n; }
  int GetTotoalStar() const { return totoalStar; }
  int GetTotalGemstone() const { return totalGemstone; }
};

class TotalAcctOnScene : public Singleton<TotalAcctOnScene> {
 public:
  static constexpr std::string_view kTypeName = "TotalAcctOnScene";

  engine::Ref<engine::ui::Text> textGemstone;
  engine::Ref<engine::ui::Text> textStar;
  int gemstone = 0;
  int star = 0;
  std::vector<engine::Ref<engine::anim::Animation>> ani;
  int overlap = 0;
  std::vector<engine::Ref<engine::anim::Animation>> AddtotalStar;
  int overlap1 = 0;

  void Start() override;
  void Update() override;

  void AddTotoalGemstone(int n);
  void AddTotoalStar(int n);
  void LoadTotalAcctFromDB();
  void PlayOverlapGemAniOnce() { PlayInTurn(ani, overlap); }
  void PlayOverlapStarAniOnce() { PlayInTurn(AddtotalStar, overlap1); }
  void PlayUIAudio(const std::string& name);

 private:
  void TakeCrossSceneTotals();
  void Show();
};

// What the result window adds: to the shown totals when they exist, then to the cross-scene ones.
void AddGemsToTotals(int n);
void AddStarsToTotals(int n);

class DiggerRunCreateSave : public Singleton<DiggerRunCreateSave> {
 public:
  static constexpr std::string_view kTypeName = "DiggerRunCreateSave";

  // Texts of the scene that nothing fills.
  engine::Ref<engine::ui::Text> saveText;
  engine::Ref<engine::ui::Text> loadText;
  engine::Ref<engine::ui::Text> shownull;

  static std::filesystem::path SavePath();

  void Start() override;

  DiggerRunSave CreateSaveSceneObjectNew();
  void SaveGame() { CreateSaveSceneObjectNew(); }
  void saveAndLoadGame();
  void LoadGameNew();

  // The file operations this component goes through (tests fail writes through their own).
  void UseFiles(engine::storage::FileLayer& files) { files_.UseFiles(files); }

 private:
  // Reads the file; a damaged one is logged and set aside. The record when one was read.
  std::optional<DiggerRunSave> ReadFile();

  SaveFiles files_{"DiggerRunSave", 1 << 16};
};

}  // namespace orvo::excavator
