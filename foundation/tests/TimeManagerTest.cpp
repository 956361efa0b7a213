/*
 * Checks countdown items in a simulated world with two kinds of time: the wall clock decides how
 * much is left when an item is read back from stored settings, and frame time counts a live item
 * down in whole seconds. Creating an item with a duration stores it under its id, while creating
 * it by id alone restores it or gives null. Settings and clocks come from the test world; storage
 * and manager are reached through Instance calls.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/storage/StoredSettings.h"
#include "engine/testing/TestWorld.h"
#include "foundation/store/Storage.h"
#include "foundation/store/TimeManager.h"

using namespace Dox44::Utils;
using namespace Dox44::Utils::TimeTool;

namespace {

class TimeManagerTest : public engine::testing::WorldTest {};

TEST_F(TimeManagerTest, RestoresAfterRestartFromTheClock) {
  std::map<std::string, engine::storage::SettingValue> saved;
  int64_t wallAtClose = 0;
  {
    // A restart is played by copying the settings and the closing time out of this world, ending
    // it, and loading both into a second world with a later clock.
    engine::testing::TestWorld first;
    auto item = TimeItem::Create("chest", 10);
    first.wallClock().AdvanceSeconds(4);
    WXStorage::Storage::Instance().SaveStorage();
    saved = first.settings().values();
    wallAtClose = first.wallClock().UnixMillis();
  }
  struct Case {
    int reopenAfter;
    int remain;
  };
  // Of 10 s, 4 pass before closing and 3 while closed, which leaves 3. After 20 s closed the
  // difference is negative, so it is held at 0 and the item does not join the manager's list.
  for (const Case c : {Case{3, 3}, Case{20, 0}}) {
    engine::testing::TestWorld second;
    for (auto& [k, v] : saved) second.settings().Set(k, v);
    second.wallClock().SetUnixMillis(wallAtClose + c.reopenAfter * 1000);
    int expired = 0;
    auto item = TimeItem::Create("chest");
    ASSERT_NE(item, nullptr);
    item->OnExpire += [&] { ++expired; };
    EXPECT_EQ(item->MaxTime, 10);
    EXPECT_EQ(item->RemainTime, c.remain);
    EXPECT_EQ(TimeManager::Instance()->items().size(), c.remain > 0 ? 1u : 0u);
    second.RunFor(5);
    EXPECT_EQ(expired, c.remain > 0 ? 1 : 0);  // an expired restore raises nothing
  }
}

TEST_F(TimeManagerTest, NeverSavedIdGivesNull) { EXPECT_EQ(TimeItem::Create("nothing"), nullptr); }

TEST_F(TimeManagerTest, StoresTheThreeEntries) {
  TimeItem::Create("egg", 30);
  auto& store = WXStorage::Storage::Instance();
  EXPECT_TRUE(store.GetBool("egg_haveData", false));
  EXPECT_EQ(store.GetInt("egg_MaxTime", 0), 30);
  EXPECT_EQ(store.GetInt("egg_StartDate", 0), 1704067200);
}

TEST_F(TimeManagerTest, ExpiresOnceOnTheThirdSecond) {
  auto three = TimeItem::Create("three", 3);
  auto zero = TimeItem::Create("zero", 0);
  std::vector<int64_t> expiredAt;
  int zeroExpired = 0;
  three->OnExpire += [&] { expiredAt.push_back(engine::Time::frameCount()); };
  zero->OnExpire += [&] { ++zeroExpired; };
  world.SetDt(0.5);
  world.Step(2);  // one second counted: the empty countdown leaves silently
  EXPECT_EQ(TimeManager::Instance()->items().size(), 1u);
  EXPECT_EQ(three->RemainTime, 2);
  world.Step(10);
  // At 0.5 s a frame the third second ends with frame 6; the later frames must not raise the event
  // again.
  EXPECT_EQ(expiredAt, (std::vector<int64_t>{6}));
  EXPECT_EQ(zeroExpired, 0);
  EXPECT_TRUE(TimeManager::Instance()->items().empty());
}

TEST_F(TimeManagerTest, LowFrameRateKeepsTheFractionOfASecond) {
  auto item = TimeItem::Create("slow", 100);
  // Ten frames make 4 s. Dropping the leftover at each count would count on every third frame and
  // reach only 3.
  world.SetDt(0.4);
  std::vector<int> counted;
  for (int i = 0; i < 10; ++i) {
    world.Step();
    counted.push_back(100 - item->RemainTime);
  }
  // 0.4, 0.8, 1.2 (count, 0.2 kept), 0.6, 1.0 (count), 0.4, 0.8, 1.2 (count), 0.6, 1.0 (count)
  EXPECT_EQ(counted, (std::vector<int>{0, 0, 1, 1, 2, 2, 2, 3, 3, 4}));
}

TEST_F(TimeManagerTest, AddRemainTimeIsNotSaved) {
  auto item = TimeItem::Create("x", 10);
  item->AddRemainTime(5);
  EXPECT_EQ(item->RemainTime, 15);
  // A second item with the same id sees just what was stored, so the 5 added seconds are missing
  // from it.
  TimeItem copy("x");
  copy.ReadState();
  EXPECT_EQ(copy.RemainTime, 10);
}

}  // namespace
