// The racer's totals on the device: every increment saves, the file loads into the shown and the
// cross-scene totals, damaged files are set aside and kept, and totals add up across races and restarts.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/Text.h"
#include "subgames/excavator/sidemodes/Totals.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"
#include "subgames/excavator/sidemodes/tests/HalfWrites.h"

namespace orvo::excavator {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) { return engine::storage::FileLayer::Default().Read(path).bytes; }
// ASSERT_TRUE returns from this helper only, so a failed write marks the test as failed while the
// test body carries on.
void WriteAll(const fs::path& path, const std::string& bytes) {
  ASSERT_TRUE(engine::storage::FileLayer::Default().WriteAtomically(path, bytes));
}

class TotalsTest : public testing::ExcavatorWorld {
 protected:
  // The racer scene's totals display and save component, with the display's two texts.
  struct Race {
    // Plain pointers into the objects under `root`. EndRace destroys `root` without clearing them,
    // so a Race must not be read after it has ended.
    engine::SceneObject* root = nullptr;
    TotalAcctOnScene* shown = nullptr;
    DiggerRunCreateSave* save = nullptr;
    engine::ui::Text* gems = nullptr;
    engine::ui::Text* stars = nullptr;
  };
  Race StartRace() {
    Race race;
    race.root = world.Create("DiggerRun");
    race.gems = world.CreateWith<engine::ui::Text>("textGemstone", race.root);
    race.stars = world.CreateWith<engine::ui::Text>("textStar", race.root);
    race.save = race.root->AddComponent<DiggerRunCreateSave>();
    race.shown = race.root->AddComponent<TotalAcctOnScene>();
    // Both texts are assigned before the world runs, so they are in place when the loads fire.
    race.shown->textGemstone = race.gems;
    race.shown->textStar = race.stars;
    world.RunFor(0.2);  // both loads run 0.1 s after the start
    return race;
  }
  void EndRace(Race& race) {
    engine::Object::DestroyImmediate(race.root);
    world.Step();
  }
  // Created outside any race's root, so EndRace leaves it alive and its totals can pass to the
  // next race.
  TotalAccount* CrossSceneAccount() { return world.CreateWith<TotalAccount>("TotalAccount"); }

  // An empty optional equals no DiggerRunSave, so a file that cannot be decoded fails the
  // comparison in the tests instead of passing as zero totals.
  std::optional<DiggerRunSave> Saved() { return DecodeDiggerRunSave(ReadAll(DiggerRunCreateSave::SavePath())); }
  // Counts the direct entries of the save's folder. The iterator throws when the folder does not
  // exist, so call this only after something was written there.
  size_t FilesInDataFolder() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(DiggerRunCreateSave::SavePath().parent_path())) ++n;
    return n;
  }
};

TEST_F(TotalsTest, EveryIncrementSavesTheShownTotalsAsTheFormatsBytes) {
  Race race = StartRace();
  EXPECT_TRUE(world.log().Contains("start main"));
  EXPECT_TRUE(world.log().Contains("No game saved!"));
  EXPECT_FALSE(fs::exists(DiggerRunCreateSave::SavePath()));
  for (int i = 0; i < 7; ++i) AddGemsToTotals(1);
  AddStarsToTotals(3);
  // Read with no world step after the calls: the save happens inside the increment itself. The
  // whole file is compared, so stray bytes would fail too.
  EXPECT_EQ(ReadAll(DiggerRunCreateSave::SavePath()), EncodeDiggerRunSave({7, 3}));
  AddGemsToTotals(1);
  EXPECT_EQ(Saved(), (DiggerRunSave{8, 3}));
  // The file already holds 8 gems at this point; the texts are read only after a frame has passed.
  world.Step();
  EXPECT_EQ(race.gems->text, "8");
  EXPECT_EQ(race.stars->text, "3");
  // One save for each call, not for each unit: seven single gems, one call for three stars and one
  // last gem make 9, although 11 units were added.
  EXPECT_EQ(world.log().Count("DiggerRunSave saved"), 9u);
  EXPECT_EQ(FilesInDataFolder(), 1u) << "the atomic write leaves no temporary beside the file";
}

TEST_F(TotalsTest, ALoadedFileSetsTheCrossSceneTotalsTooSoTheyNeitherHideNorZeroIt) {
  WriteAll(DiggerRunCreateSave::SavePath(), EncodeDiggerRunSave({7, 3}));
  TotalAccount* account = CrossSceneAccount();
  Race race = StartRace();
  world.Step(3);
  EXPECT_EQ(race.shown->gemstone, 7);
  EXPECT_EQ(race.gems->text, "7");
  EXPECT_EQ(race.stars->text, "3");
  EXPECT_EQ(account->GetTotalGemstone(), 7);
  AddGemsToTotals(1);
  world.Step();
  // Only a gem was added, yet the stars must still be 3: each save writes both totals, so a total
  // that was not loaded would be lost here.
  EXPECT_EQ(Saved(), (DiggerRunSave{8, 3}));
  EXPECT_EQ(race.gems->text, "8");
}

TEST_F(TotalsTest, TwoRacesAndARestartAddUp) {
  CrossSceneAccount();
  Race first = StartRace();
  AddGemsToTotals(5);
  AddStarsToTotals(2);
  EndRace(first);
  Race second = StartRace();  // the cross-scene totals carried over
  EXPECT_EQ(second.shown->gemstone, 5);
  AddGemsToTotals(3);
  AddStarsToTotals(1);
  // Race one leaves 5 gems and 2 stars; race two adds 3 and 1 on top of them, which gives 8 and 3.
  EXPECT_EQ(Saved(), (DiggerRunSave{8, 3}));
  EndRace(second);

  // A new run: a fresh cross-scene account at zero, the totals come back from the file.
  engine::Object::DestroyImmediate(TotalAccount::Instance()->sceneObject());
  CrossSceneAccount();
  Race third = StartRace();
  world.Step();
  EXPECT_EQ(third.gems->text, "8");
  AddGemsToTotals(1);
  EXPECT_EQ(Saved(), (DiggerRunSave{9, 3}));
}

TEST_F(TotalsTest, ADamagedFileIsLoggedSetAsideAndKeptWhileTheTotalsStay) {
  // Begins with the bytes of a valid save and is filled up with 'x', so a good beginning alone
  // must not get a file accepted.
  std::string oversized = EncodeDiggerRunSave({1, 1});
  oversized.resize(70000, 'x');
  std::string foreign = EncodeDiggerRunSave({1, 1});
  // The length stays the same and one byte differs. The index counts from the start of the file,
  // so it has to move with any change to the layout before it; the truncated case ends at byte
  // 100, ahead of this letter.
  foreign[105] = 'X';  // the class name's last letter
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"garbage", "not a save"},
      {"truncated", EncodeDiggerRunSave({4, 4}).substr(0, 100)},
      {"foreign class", foreign},
      {"oversized", oversized},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = DiggerRunCreateSave::SavePath();
    fs::path aside = path;
    aside += ".corrupt";
    // Drops the copy set aside by the previous case, so the one read below can only come from this
    // case. Removing a path that does not exist is no error, which covers the first round.
    fs::remove(aside);
    WriteAll(path, c.bytes);
    world.log().Clear();
    Race race = StartRace();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "DiggerRunSave: the save file cannot be used"));
    // No cross-scene account exists in this test, so each case starts at zero and the two gems
    // added below give {2, 0}.
    EXPECT_EQ(race.shown->gemstone, 0);
    EXPECT_EQ(ReadAll(aside), c.bytes);
    EXPECT_FALSE(fs::exists(path));
    AddGemsToTotals(2);
    EXPECT_EQ(Saved(), (DiggerRunSave{2, 0}));
    EXPECT_EQ(ReadAll(aside), c.bytes) << "the damaged file is never written over";
    EndRace(race);
    fs::remove(path);
  }
}

using testing::HalfWrites;

TEST_F(TotalsTest, AFailedWriteKeepsTheOldFileAndTheNewTotalsWhichTheNextIncrementWrites) {
  WriteAll(DiggerRunCreateSave::SavePath(), EncodeDiggerRunSave({7, 3}));
  HalfWrites failing;
  engine::SceneObject* root = world.Create("DiggerRun");
  auto* save = root->AddComponent<DiggerRunCreateSave>();
  // Set before the world runs, so the load goes through `failing` as well. The total of 8 below
  // shows that its reads still deliver the saved 7. StartRace cannot be used here because it runs
  // the load itself.
  save->UseFiles(failing);
  // Its texts stay unassigned, so loading and adding must also work without a display.
  root->AddComponent<TotalAcctOnScene>();
  world.RunFor(0.2);
  AddGemsToTotals(1);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "DiggerRunSave: the save failed (no space left)"));
  EXPECT_FALSE(world.log().Contains("DiggerRunSave saved"));
  EXPECT_EQ(ReadAll(DiggerRunCreateSave::SavePath()), EncodeDiggerRunSave({7, 3}));
  EXPECT_EQ(TotalAcctOnScene::Instance()->gemstone, 8);
  EXPECT_EQ(FilesInDataFolder(), 1u);
  save->UseFiles(engine::storage::FileLayer::Default());
  // Memory kept 8 after the failed write, so this gem makes 9 and the file catches up on both
  // increments at once.
  AddGemsToTotals(1);
  EXPECT_EQ(Saved(), (DiggerRunSave{9, 3}));
}

TEST_F(TotalsTest, AnIncrementBeforeTheFileLoadedNeverWritesOverIt) {
  WriteAll(DiggerRunCreateSave::SavePath(), EncodeDiggerRunSave({7, 3}));
  engine::SceneObject* root = world.Create("DiggerRun");
  root->AddComponent<DiggerRunCreateSave>();
  root->AddComponent<TotalAcctOnScene>();
  world.Step();
  AddGemsToTotals(1);  // before the load 0.1 s after the start
  EXPECT_EQ(Saved(), (DiggerRunSave{7, 3}));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "not saved before the saved totals were loaded"));
  world.RunFor(0.2);
  // The load replaces the total held in memory, so the early gem is dropped: 7 here, not 8, and
  // the next gem gives 8.
  EXPECT_EQ(TotalAcctOnScene::Instance()->gemstone, 7);
  AddGemsToTotals(1);
  EXPECT_EQ(Saved(), (DiggerRunSave{8, 3}));
}

}  // namespace
}  // namespace orvo::excavator
