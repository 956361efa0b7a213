/*
 * Checks values kept in Storage under typed keys, the in-memory WrapperData, and
 * PersistenceRefreshTime, a countdown that stores its deadline. Constructing a PersistenceData
 * reads an existing entry or else stores the default; a later SetValue updates the store first and
 * then raises OnValueChange. Many tests read Storage directly with the key spelled out, so they
 * check what was really stored and not just what the object remembers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/testing/TestWorld.h"
#include "foundation/store/PersistenceData.h"
#include "foundation/store/DataFormater.h"
#include "foundation/store/PersistenceRefreshTime.h"

using namespace Dox44::Utils;
using Dox44::Utils::WXStorage::Storage;

namespace {

class PersistenceDataTest : public engine::testing::WorldTest {};

// A key is the prefix, the catalogue type name and the given name joined by underscores. Values
// already stored are found only through this exact text, so changing a type name or the layout
// would lose them.
TEST_F(PersistenceDataTest, KeysCarryTheCatalogueTypeName) {
  EXPECT_EQ(PersistenceData<int32_t>("OfflineTimeManager", 0).GetKey(), "PersistenceData_System.Int32_OfflineTimeManager");
  EXPECT_EQ(PersistenceData<bool>("k", false).GetKey(), "PersistenceData_System.Boolean_k");
  EXPECT_EQ(PersistenceData<std::string>("k", "").GetKey(), "PersistenceData_System.String_k");
  EXPECT_EQ(PersistenceData<float>("k", 0).GetKey(), "PersistenceData_System.Single_k");
}

TEST_F(PersistenceDataTest, FirstConstructionStoresDefaultSecondReadsIt) {
  PersistenceData<int32_t> first("Coins", 10);
  EXPECT_EQ(Storage::Instance().GetInt("PersistenceData_System.Int32_Coins", -1), 10);
  first.SetValue(25);
  // The stored 25 wins, and the default of 99 is ignored because the entry exists.
  PersistenceData<int32_t> second("Coins", 99);
  EXPECT_EQ(second.Value(), 25);
  // Same name, other type: an entry of its own.
  PersistenceData<std::string> text("Coins", "abc");
  EXPECT_EQ(text.Value(), "abc");
  EXPECT_EQ(Storage::Instance().GetString("PersistenceData_System.String_Coins", ""), "abc");
  EXPECT_EQ(Storage::Instance().GetInt("PersistenceData_System.Int32_Coins", -1), 25);
}

TEST_F(PersistenceDataTest, EqualSetWritesNothingAndRaisesNothing) {
  PersistenceData<bool> flag("Flag", true);
  // Construction has just written the default. Saving clears the changed flag, so the check at the
  // end sees only what the equal SetValue does.
  Storage::Instance().SaveStorage();
  int raised = 0;
  flag.OnValueChange += [&](bool, bool) { ++raised; };
  flag.SetValue(true);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(Storage::Instance().changed());
}

TEST_F(PersistenceDataTest, EventGetsOldAndNewAfterTheStoreUpdate) {
  PersistenceData<float> volume("Volume", 0.5f);
  std::vector<std::tuple<float, float, float>> seen;  // old, new, stored at the time
  // Reads the store from inside the handler: finding 0.75 there proves that the write came before
  // the event. These values are exact in binary, so comparing the tuples for equality is fine.
  volume.OnValueChange += [&](float o, float n) {
    seen.emplace_back(o, n, Storage::Instance().GetFloat("PersistenceData_System.Single_Volume", -1));
  };
  volume.OnValueChange += [&](float, float n) { seen.emplace_back(-2.0f, n, -2.0f); };
  volume.SetValue(0.75f);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_tuple(0.5f, 0.75f, 0.75f));
  EXPECT_EQ(std::get<0>(seen[1]), -2.0f);  // handlers in the order they were added
}

TEST_F(PersistenceDataTest, ObserverIsToldKeyAndType) {
  struct Recorder : IPersistenceConstructor {
    std::vector<std::pair<std::string, std::type_index>> calls;
    void DoConstructor(const std::string& key, std::type_index type) override { calls.emplace_back(key, type); }
  } recorder;
  PersistenceDataConstructor::SetDelegate(&recorder);
  PersistenceData<int32_t> v("Seen", 1);
  // The delegate is a plain pointer to a local object, so it is taken out again before later code
  // could construct a value and call it.
  PersistenceDataConstructor::SetDelegate(nullptr);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].first, "PersistenceData_System.Int32_Seen");
  EXPECT_EQ(recorder.calls[0].second, std::type_index(typeid(int32_t)));
}

TEST_F(PersistenceDataTest, UnsupportedTypeIsLoggedAndKeptInMemory) {
  // A type without storage support still works as a variable: the error is logged, the value reads
  // back, and no entry is made.
  PersistenceData<double> d("D", 1.5);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "System.Double is not support type."));
  EXPECT_EQ(d.Value(), 1.5);
  EXPECT_FALSE(Storage::Instance().HasKey(d.GetKey()));
}

TEST_F(PersistenceDataTest, WrapperDataRaisesOnRealChangesOnly) {
  WrapperData<int> w(1);
  std::vector<std::pair<int, int>> seen;
  w.OnValueChange += [&](int o, int n) { seen.emplace_back(o, n); };
  w.SetValue(1);
  // ResetValue goes from 1 to 5 silently. The SetValue(5) after it is then no change, which leaves
  // 5 to 6 as the only event.
  w.ResetValue(5);
  w.SetValue(5);
  w.SetValue(6);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{5, 6}}));

  WrapperData<std::shared_ptr<int>> ref;
  int raised = 0;
  ref.OnValueChange += [&](std::shared_ptr<int>, std::shared_ptr<int>) { ++raised; };
  // A default-constructed wrapper already holds null, so setting null is an equal set.
  ref.SetValue(nullptr);
  EXPECT_EQ(raised, 0);
  ref.SetValue(std::make_shared<int>(3));
  EXPECT_EQ(raised, 1);
}

TEST_F(PersistenceDataTest, RefreshTimeFormatTable) {
  struct Case {
    int ahead;
    const char* text;
  };
  // The two largest units are shown, the second padded to two digits: 86400 + 7200 seconds is one
  // day and two hours, "1D02H". Below a minute only padded seconds remain, as in "05S". Zero and
  // past deadlines share the fixed text "0M0S".
  const Case cases[] = {{90, "1M30S"},        {3600, "1H00M"},         {36000, "10H00M"},       {45, "45S"},
                        {5, "05S"},           {600, "10M00S"},         {86400 + 7200, "1D02H"}, {10 * 86400, "10D00H"},
                        {0, "0M0S"},          {-30, "0M0S"}};
  for (const auto& c : cases) {
    // A name per row gives each its own stored deadline, so no row reads the one before it.
    PersistenceRefreshTime t("Refresh" + std::to_string(c.ahead), 0);
    t.refreshTimePoint().SetValue(DataFormater::NowTimeStamp() + c.ahead);
    EXPECT_EQ(t.GetFormatString(), c.text) << c.ahead;
    // The deadline itself already counts as due: at 0 seconds ahead NeedRefresh is true.
    EXPECT_EQ(t.NeedRefresh(), c.ahead <= 0) << c.ahead;
  }
}

TEST_F(PersistenceDataTest, RefreshTimeDeadlineSurvivesAndResets) {
  {
    // This timer is gone before the clock moves, so the next one can learn the deadline only from
    // the store.
    PersistenceRefreshTime t("Daily", 100);
    EXPECT_EQ(t.RemainSecond(), 100);
  }
  world.wallClock().AdvanceSeconds(40);
  PersistenceRefreshTime again("Daily", 100);
  // 100 - 40 = 60: the stored deadline holds, and constructing again with 100 does not restart the
  // count.
  EXPECT_EQ(again.RemainSecond(), 60);
  int raised = 0;
  again.refreshTimePoint().OnValueChange += [&](int, int) { ++raised; };
  // Reset sets the deadline a full 100 seconds from now, 40 later than the stored one, and so
  // raises one change.
  again.Reset();
  EXPECT_EQ(again.RemainSecond(), 100);
  EXPECT_EQ(raised, 1);
}

}  // namespace
