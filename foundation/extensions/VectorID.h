#pragma once
// A pair of whole numbers edited in content (an id and its value).
#include <cstdint>

#include "engine/core/TypeBuilder.h"

namespace Dox44::Utils {

struct VectorID {
  int32_t ID = 0;
  int32_t Value = 0;

  static void Describe(engine::StructSchema<VectorID>& s) {
    s.Field("ID", &VectorID::ID);
    s.Field("Value", &VectorID::Value);
  }
};

}  // namespace Dox44::Utils
