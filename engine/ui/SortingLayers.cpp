/*
 * Keeps one process-wide ordered list of layer names and derives sorting values from positions in
 * it.
 */
#include "engine/ui/SortingLayers.h"

#include <algorithm>

namespace engine::ui {

namespace {
std::vector<std::string>& List() {
  // Built on first use, so code running during static initialisation can already define layers.
  static std::vector<std::string> list{"Default"};
  return list;
}
int IndexOf(const std::string& name) {
  auto& l = List();
  auto it = std::find(l.begin(), l.end(), name);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}
}  // namespace

void SortingLayers::Define(const std::string& name) {
  if (IndexOf(name) < 0) List().push_back(name);
}

void SortingLayers::SetLayers(std::vector<std::string> names) {
  // Keeps "Default" present, which ValueOf relies on as its zero point.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  List() = std::move(names);
}

const std::vector<std::string>& SortingLayers::names() { return List(); }

int SortingLayers::ValueOf(const std::string& name) {
  const int i = IndexOf(name);
  const int d = IndexOf("Default");
  // For the list Back, Default, Front this gives -1, 0 and 1; adding a layer at the end leaves
  // existing values unchanged.
  return i < 0 ? 0 : i - d;
}

bool SortingLayers::Exists(const std::string& name) { return IndexOf(name) >= 0; }

}  // namespace engine::ui
