#pragma once
// Named sorting layers in drawing order: a renderer or canvas on a later layer draws (and is hit)
// above every one on an earlier layer, whatever their orders within the layer. "Default" exists
// from the start; content adds the others.
#include <string>
#include <vector>

namespace engine::ui {

class SortingLayers {
 public:
  // Appends a layer above all defined ones; defining a known name keeps its place.
  static void Define(const std::string& name);
  // Replaces the list (must contain "Default"; it is added at the bottom otherwise).
  static void SetLayers(std::vector<std::string> names);
  static const std::vector<std::string>& names();
  // Position relative to "Default" (negative below it); an unknown name counts as "Default".
  static int ValueOf(const std::string& name);
  static bool Exists(const std::string& name);
};

}  // namespace engine::ui
