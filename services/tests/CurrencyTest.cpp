// Persistent currencies: spending at the boundary, clamping at zero, change notices and restarts.
#include <gtest/gtest.h>

#include <map>

#include "engine/storage/StoredSettings.h"
#include "engine/testing/TestWorld.h"
#include "foundation/store/Storage.h"
#include "services/currency/PersistenceCurrency.h"
#include "services/currency/WXModule.h"

namespace orvo::services {
namespace {

// Adds to and spends from stored amounts, checking the balance after each step, then carries the
// saved settings from one test world into another to imitate a restart. A currency is built from a
// storage key, a default amount and a kind, and the key is what ties a new object to an amount
// saved earlier. The last test covers the start-up state and show hooks of WXModule, which are
// static and so are put back by hand.
class Currency : public engine::testing::WorldTest {};

TEST_F(Currency, TryConsumeAtTheBoundary) {
  PersistenceCurrency<int32_t> coins("GameBoxCurrencyModel_Coin", 0, CurrencyType::Coin);
  coins.Add(5, RewardAddPos::PassLevel);
  // A refused spend leaves the balance alone: 6 from 5 fails and 5 remains, while exactly 5
  // succeeds and leaves 0.
  EXPECT_FALSE(coins.TryConsume(6, CurrencyConsumePos::BuyProps));
  EXPECT_EQ(coins.Value(), 5);
  EXPECT_TRUE(coins.TryConsume(5, CurrencyConsumePos::BuyProps));
  EXPECT_EQ(coins.Value(), 0);
}

TEST_F(Currency, NegativeAddAndConsumeClampAtZero) {
  PersistenceCurrency<int32_t> coins("C", 3, CurrencyType::Coin);
  coins.Add(-10, RewardAddPos::Debug);
  EXPECT_EQ(coins.Value(), 0);
  PersistenceCurrency<float> stars("S", 1.5f, CurrencyType::Star);
  EXPECT_TRUE(stars.CanConsume(1.5f));
  // Consume does not refuse as TryConsume does: 1.5 - 2.0 would be -0.5, and the balance stops at
  // 0.
  stars.Consume(2.0f, CurrencyConsumePos::Revive);
  EXPECT_EQ(stars.Value(), 0.0f);
  EXPECT_EQ(stars.Type, CurrencyType::Star);
  PersistenceCurrency<int32_t> big("B", 2147483000, CurrencyType::Coin);
  // 2147483000 + 10000 would pass the 32-bit maximum, so the sum stops at 2147483647 instead of
  // wrapping to a negative amount.
  big.Add(10000, RewardAddPos::Sign);
  EXPECT_EQ(big.Value(), 2147483647);
}

TEST_F(Currency, AddingZeroRaisesNothingAndResetRestoresTheDefault) {
  PersistenceCurrency<int32_t> coins("C", 4, CurrencyType::Coin);
  int changes = 0;
  coins.OnValueChange.Add([&](int32_t, int32_t) { ++changes; });
  coins.Add(0, RewardAddPos::PassLevel);
  EXPECT_EQ(changes, 0);
  coins.Add(2, RewardAddPos::PassLevel);
  EXPECT_EQ(changes, 1);
  // The balance is 6 here, and the reset returns it to the constructor's default of 4, not to
  // zero.
  coins.ResetValue();
  EXPECT_EQ(coins.Value(), 4);
  EXPECT_FLOAT_EQ(coins.GetFloatValueToStatic(), 4.0f);
}

TEST_F(Currency, OnlyIntAndFloatAreAllowed) {
  // An unsupported value type still compiles, and it is the constructor that rejects it at run
  // time.
  EXPECT_THROW(PersistenceCurrency<bool>("B", false, CurrencyType::Coin), std::invalid_argument);
}

TEST(CurrencyRestart, TheAmountSurvivesARestart) {
  std::map<std::string, engine::storage::SettingValue> saved;
  {
    engine::testing::TestWorld first;
    PersistenceCurrency<int32_t> coins("GameBoxCurrencyModel_Coin", 0, CurrencyType::Coin);
    PersistenceCurrency<int32_t> cash("GameBoxCurrencyModel_Cash", 0, CurrencyType::Star);
    EXPECT_EQ(coins.Value(), 0);
    EXPECT_EQ(cash.Value(), 0);
    coins.Add(7, RewardAddPos::PassLevel);
    // Flushes the amounts into the world's settings, which are then copied out because the first
    // world ends with this block.
    Dox44::Utils::WXStorage::Storage::Instance().SaveStorage();
    saved = first.settings().values();
  }
  engine::testing::TestWorld second;
  for (const auto& [key, value] : saved) second.settings().Set(key, value);
  PersistenceCurrency<int32_t> coins("GameBoxCurrencyModel_Coin", 0, CurrencyType::Coin);
  EXPECT_EQ(coins.Value(), 7);
}

TEST(WXModule, KeepsItsStateAndHooks) {
  WXModule::SDKInitCompleted(3);
  EXPECT_TRUE(WXModule::HasInitSDK);
  EXPECT_EQ(WXModule::Code, 3);
  int calls = 0;
  WXModule::Hook hook([&] { ++calls; });
  WXModule::RegisterOnShow(hook);
  WXModule::OnShowHooks().Invoke();
  WXModule::unregisterOnShow(hook);
  WXModule::unregisterOnShow(hook);  // absent: nothing
  WXModule::OnShowHooks().Invoke();
  EXPECT_EQ(calls, 1);
  // These statics outlive the test, so they are cleared for whatever runs next in the same
  // process.
  WXModule::HasInitSDK = false;
  WXModule::Code = 0;
}

}  // namespace
}  // namespace orvo::services
