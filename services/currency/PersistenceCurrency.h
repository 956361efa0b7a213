/*
 * Holds a balance in persistent storage and lets game code raise, test and lower it. Add, Consume
 * and TryConsume all end in Change, which computes the new balance, limits it and stores it
 * through the base's SetValue. Only TryConsume tests the balance first. The position and source
 * arguments are accepted but have no effect on the result.
 */
#pragma once
// An in-game currency kept as a persistent value: added to, tested and spent, never below zero, and
// kept across restarts. T is the 32-bit int or float. Integer sums saturate at the int range.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "foundation/store/PersistenceData.h"

namespace orvo::services {

enum class CurrencyType { Coin = 0, Star = 1 };
enum class RewardAddPos { PassLevel = 0, Debug = 1, Sign = 2 };
enum class CurrencyConsumePos { BuyProps = 0, Decorate = 1, Revive = 2, BuyPower = 3 };
enum class RewardItemType { None = 0 };

template <class T>
class PersistenceCurrency : public Dox44::Utils::PersistenceData<T> {
  using Base = Dox44::Utils::PersistenceData<T>;

 public:
  PersistenceCurrency(std::string key, T defaultValue, CurrencyType type)
      : Base(CheckedKey(std::move(key)), defaultValue), Type(type), _defaultValue(defaultValue) {}

  const CurrencyType Type;

  T Value() const { return Base::Value(); }
  bool CanConsume(T amount) const { return Value() >= amount; }
  bool TryConsume(T amount, CurrencyConsumePos /*pos*/, RewardItemType /*source*/ = RewardItemType::None) {
    if (!CanConsume(amount)) return false;
    Change(amount, -1);
    return true;
  }
  // Takes what there is when the balance is short: 30 less 50 leaves 0, with no sign of it to the
  // caller.
  void Consume(T amount, CurrencyConsumePos /*pos*/, RewardItemType /*source*/ = RewardItemType::None) {
    Change(amount, -1);
  }
  void Add(T amount, RewardAddPos /*pos*/, RewardItemType /*source*/ = RewardItemType::None) { Change(amount, 1); }
  void ResetValue() { Base::SetValue(_defaultValue); }
  float GetFloatValueToStatic() const { return static_cast<float>(Value()); }

 private:
  // Runs while the base's argument is built, so an unsupported T throws before the base is
  // constructed.
  static std::string CheckedKey(std::string key) {
    if constexpr (!std::is_same_v<T, int32_t> && !std::is_same_v<T, float>)
      throw std::invalid_argument("Type set error. PersistenceCurrency can only use for int or float.");
    return key;
  }
  void Change(T amount, int sign) {
    if constexpr (std::is_same_v<T, int32_t>) {
      // Widened to 64 bits so the sum can't overflow before the clamp: 2147483647 plus 1 is held
      // at 2147483647.
      const int64_t next = static_cast<int64_t>(Value()) + sign * static_cast<int64_t>(amount);
      Base::SetValue(static_cast<int32_t>(std::clamp<int64_t>(next, 0, std::numeric_limits<int32_t>::max())));
    } else {
      Base::SetValue(std::max(amount * static_cast<float>(sign) + Value(), 0.0f));
    }
  }

  T _defaultValue;
};

}  // namespace orvo::services
