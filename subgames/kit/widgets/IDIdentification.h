#pragma once
// An identifier tag read by other scene code (a keypad key's text); without an ID it is a plain marker.
#include <string>

#include "engine/core/Component.h"

namespace orvo::kit {

class IDIdentification : public engine::Behaviour {
 public:
  std::string ID;
};

}  // namespace orvo::kit
