#pragma once
// The element model that holds the state enum value. Setting a new value asks the owning element to
// enter the bound state; a refused change leaves the value as it was and raises nothing.
#include <functional>
#include <string>
#include <type_traits>

#include "foundation/runtime/SafeEvent.h"
#include "foundation/elements/ElementParts.h"

namespace Dox44::SElement {

namespace detail {
template <class E>
concept HasEnumToString = requires(E v) {
  { ToString(v) } -> std::convertible_to<std::string>;
};
}  // namespace detail

// Name of an enum value: a `ToString(E)` found next to the enum, else its number.
template <class E>
std::string EnumName(E value) {
  if constexpr (detail::HasEnumToString<E>)
    return ToString(value);
  else
    return std::to_string(static_cast<long long>(value));
}

template <class TEnum>
class ElementStateModel : public ElementModel {
 public:
  static_assert(std::is_enum_v<TEnum>);

  TEnum CurrentState() const { return _currentState; }
  void SetCurrentState(TEnum value) {
    if (value == _currentState) return;
    const TEnum oldPrevious = PreviousState;
    PreviousState = _currentState;
    _currentState = value;
    if (_onStateChangeInternal && !_onStateChangeInternal(value)) {
      // The machine refused: model and machine must keep agreeing.
      _currentState = PreviousState;
      PreviousState = oldPrevious;
      return;
    }
    OnStateChange.Invoke(PreviousState, _currentState);
  }
  // The owning element decides here whether the machine accepted the value.
  void SetOnChangeStateInternal(std::function<bool(TEnum)> callback) { _onStateChangeInternal = std::move(callback); }

  Utils::SafeEvent<TEnum, TEnum> OnStateChange;
  TEnum PreviousState{};

 private:
  std::function<bool(TEnum)> _onStateChangeInternal;
  TEnum _currentState{};
};

}  // namespace Dox44::SElement
