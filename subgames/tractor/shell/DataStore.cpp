/*
 * Finds cab templates by a linear search on their root's name and switches the task 2 backdrop.
 */
#include "subgames/tractor/shell/DataStore.h"

#include "engine/core/TypeBuilder.h"

namespace orvo::tractor {

std::shared_ptr<engine::TemplateAsset> DataStore::GetTemplate(const std::string& name) const {
  for (const auto& entry : Templates) {
    // The tests run left to right, so null entries and roots that are not objects are passed over
    // before the name is read.
    if (entry && entry->root.is_object() && entry->root.value("name", std::string()) == name) return entry;
  }
  return nullptr;
}

void DataStore::SetTask2BGActive(bool active) {
  if (auto* backdrop = Task2BG.get()) backdrop->SetActive(active);
}

}  // namespace orvo::tractor

ENGINE_REGISTER_TYPE(orvo::tractor::DataStore, "Tractor.DataStore") {
  t.Base<engine::Behaviour>();
  t.Field("Templates", &orvo::tractor::DataStore::Templates);
  t.Field("Task2BG", &orvo::tractor::DataStore::Task2BG);
}
