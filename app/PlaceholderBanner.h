#pragma once
// Stands in the first scene until the hub exists: says hello and reports how long it ran.
#include <string>

#include "engine/core/Component.h"

namespace orvo::app {

class PlaceholderBanner : public engine::Behaviour {
 public:
  std::string message;
  void Start() override;
  void OnDestroy() override;
};

// Writes a line to the log when a button bound to it is clicked.
class ClickLogger : public engine::Behaviour {
 public:
  void LogClick(std::string what);
};

}  // namespace orvo::app
