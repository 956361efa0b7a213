#include "subgames/excavator/sidemodes/garden/GardenCreateSave.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/DataFolders.h"

namespace orvo::excavator {

std::filesystem::path GardenCreateSave::SavePath() { return engine::storage::DataFolders::PersistentData() / kSaveFile; }
std::filesystem::path GardenCreateSave::CountPath() { return engine::storage::DataFolders::PersistentData() / kCountFile; }
std::filesystem::path GardenCreateSave::ItemPath(int index) {
  return engine::storage::DataFolders::PersistentData() / ("GardenItem" + std::to_string(index) + ".sav");
}
std::filesystem::path GardenCreateSave::OldestPath() {
  return engine::storage::DataFolders::PersistentData() / kOldestFile;
}

void GardenCreateSave::Start() {}
void GardenCreateSave::saveAndLoadGame() {}
GardenSave GardenCreateSave::CreateSaveSceneObjectNew() { return {}; }
void GardenCreateSave::LoadGameNew() {}
bool GardenCreateSave::parseItem(const GardenSaveItem& /*item*/) { return false; }
GardenSave GardenCreateSave::CreateSaveSceneObject() { return {}; }
void GardenCreateSave::LoadGame() {}
void GardenCreateSave::LoadGame_old() {}

std::shared_ptr<engine::TemplateAsset> GardenCreateSave::TemplateForTag(std::string_view tag) const {
#define ORVO_GARDEN_TEMPLATE_FOR_TAG(kind) \
  if (tag == #kind) return kind;
  ORVO_GARDEN_ITEM_KINDS(ORVO_GARDEN_TEMPLATE_FOR_TAG)
#undef ORVO_GARDEN_TEMPLATE_FOR_TAG
  return nullptr;
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::GardenCreateSave, "GardenCreateSave") {
  using M = orvo::excavator::GardenCreateSave;
  t.Base<engine::Behaviour>();
  t.Field("BG", &M::BG);
  t.Field("BGInitPosition", &M::BGInitPosition);
  t.Field("ItemGroup", &M::ItemGroup);
#define ORVO_GARDEN_TEMPLATE_REGISTER(kind) t.Field(#kind, &M::kind);
  ORVO_GARDEN_ITEM_KINDS(ORVO_GARDEN_TEMPLATE_REGISTER)
#undef ORVO_GARDEN_TEMPLATE_REGISTER
  t.Field("saveText", &M::saveText);
  t.Field("loadText", &M::loadText);
  t.Field("shownull", &M::shownull);
  t.Method("saveAndLoadGame", &M::saveAndLoadGame);
  t.Method("SaveGame", &M::SaveGame);
  t.Method("LoadGameNew", &M::LoadGameNew);
  t.Method("LoadGame", &M::LoadGame);
  t.Method("LoadGame_old", &M::LoadGame_old);
}
