#pragma once
// The marker every pooled object carries. Available means resting in the pool, so the object is off.
#include "engine/core/Component.h"

namespace Dox44::Utils {

class RecyclableObject : public engine::Behaviour {
 public:
  bool IsAvailabe() const { return _isAvailable; }
  // Stores the flag, then switches the object to the opposite (available -> inactive, taken -> active).
  void SetIsAvailabe(bool value);

 private:
  bool _isAvailable = false;
};

}  // namespace Dox44::Utils
