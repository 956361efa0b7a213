/*
 * Moves the garden between the scene and its save files. Saving walks the children of ItemGroup,
 * turns each into a record with a position relative to the picture, and writes the encoded list;
 * loading decodes the list and rebuilds each record from the template its tag names. The live file
 * is loaded once per component, tracked by loaded_, and a save triggers that load first if it has
 * not happened. The older formats share Collect and parseItem, so all of them use the same
 * position conversion.
 */
#include "subgames/excavator/sidemodes/garden/GardenCreateSave.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/storage/DataFolders.h"
#include "subgames/excavator/sidemodes/garden/ItemMoveControl.h"
#include "subgames/excavator/sidemodes/garden/ItemState.h"

namespace orvo::excavator {
namespace {

// More items than the garden could hold: a count file that says so is damaged.
constexpr int32_t kMaxItemFiles = 10000;

void Show(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (auto* t = text.get()) t->text = value;
}

// Matches on length and prefix alone: home1 to home6 pass, while a longer tag such as home10 would
// not.
bool IsHouseTag(std::string_view tag) { return tag.size() == 5 && tag.substr(0, 4) == "home"; }

// A state read from a file; values the item states do not have become planted.
ItemState StateFromFile(int32_t value, const std::string& tag) {
  // The known values are listed one by one so that a number from the file is cast only when it
  // names a real state.
  switch (value) {
    case int32_t(ItemState::None):
    case int32_t(ItemState::Created):
    case int32_t(ItemState::MovingStateInTheScene):
    case int32_t(ItemState::PlantedInTheScene):
    case int32_t(ItemState::ToBeDestroy): return ItemState(value);
    default:
      engine::Log::Warning("GardenSave: " + tag + " has no item state " + std::to_string(value) + "; planted");
      return ItemState::PlantedInTheScene;
  }
}

}  // namespace

std::filesystem::path GardenCreateSave::SavePath() { return engine::storage::DataFolders::PersistentData() / kSaveFile; }
std::filesystem::path GardenCreateSave::CountPath() { return engine::storage::DataFolders::PersistentData() / kCountFile; }
std::filesystem::path GardenCreateSave::ItemPath(int index) {
  return engine::storage::DataFolders::PersistentData() / ("GardenItem" + std::to_string(index) + ".sav");
}
std::filesystem::path GardenCreateSave::OldestPath() {
  return engine::storage::DataFolders::PersistentData() / kOldestFile;
}

// The picture's position is recorded before the delayed load, because both position conversions
// depend on it.
void GardenCreateSave::Start() {
  engine::Log::Info("start main");
  if (auto* bg = BG.get()) BGInitPosition = bg->position();
  // Invoke takes the method by name, so a rename has to reach this string too.
  Invoke("LoadGameNew", 0.1f);
}

void GardenCreateSave::saveAndLoadGame() { Invoke("SaveGame", 0.1f); }

std::optional<GardenCreateSave::Frame> GardenCreateSave::PictureNow() const {
  const auto* bg = BG.get();
  if (bg == nullptr) return std::nullopt;
  // The x scale stands for the whole zoom and is applied to y as well, so the conversions assume
  // equal scaling on both axes.
  const float s = bg->localScale().x;
  // A picture shrunk to nothing has no positions on it: keep the offset unscaled.
  return Frame{bg->position(), std::abs(s) > 1e-6f ? s : 1.0f};
}

// Removes the picture's present shift and zoom. With the start at x 0, the picture now at x 100
// and scale 2, an item at x 300 is stored as (300 - 100) / 2 + 0 = 100. Depth is shifted but not
// scaled. Without a picture the position is stored unchanged.
engine::Vec3 GardenCreateSave::StoredPosition(const engine::Vec3& world) const {
  const auto frame = PictureNow();
  if (!frame) return world;
  const engine::Vec3 offset = world - frame->at;
  return {offset.x / frame->scale + BGInitPosition.x, offset.y / frame->scale + BGInitPosition.y,
          offset.z + BGInitPosition.z};
}

// The exact reverse of StoredPosition, so the two must change together: the stored 100 becomes 100
// * 2 + 100 = 300 again.
engine::Vec3 GardenCreateSave::WorldPosition(const engine::Vec3& stored) const {
  const auto frame = PictureNow();
  if (!frame) return stored;
  const engine::Vec3 offset = stored - BGInitPosition;
  return {offset.x * frame->scale + frame->at.x, offset.y * frame->scale + frame->at.y, offset.z + frame->at.z};
}

GardenSaveItem GardenCreateSave::ItemOf(const engine::Transform& child) const {
  GardenSaveItem item;
  item.position.Fill(StoredPosition(child.position()));
  // The scale is the local one, untouched by the picture's zoom, and parseItem sets it back as
  // local scale.
  item.scale.Fill(child.localScale());
  // Written as planted whatever state the item is in, so one saved in the middle of a drag comes
  // back planted.
  item.itemState = int32_t(ItemState::PlantedInTheScene);
  item.tag = child.sceneObject()->tag();
  if (const auto* control = child.sceneObject()->GetComponent<ItemMoveControl>()) {
    item.home1CanBePlanted = control->home1CanBePlanted;
    item.home2CanBePlanted = control->home2CanBePlanted;
    item.home3CanBePlanted = control->home3CanBePlanted;
    item.home4CanBePlanted = control->home4CanBePlanted;
  }
  return item;
}

GardenSave GardenCreateSave::Collect() {
  GardenSave save;
  std::vector<const engine::Transform*> planted;
  if (const auto* group = ItemGroup.get()) {
    for (size_t i = 0; i < group->childCount(); ++i) {
      const engine::Transform* child = group->GetChild(i);
      // An item on its way into the bin is gone by the next save.
      const auto* control = child->sceneObject()->GetComponent<ItemMoveControl>();
      // A child without an ItemMoveControl has no state to test and is still saved.
      if (control != nullptr && control->itemState == ItemState::ToBeDestroy) continue;
      planted.push_back(child);
    }
  }
  const std::string count = "saveCount" + std::to_string(planted.size());
  Show(saveText, count);
  engine::Log::Info(count);
  for (const engine::Transform* child : planted) save.GardenSaveItemList.emplace_back(ItemOf(*child));
  return save;
}

// Returns the collected garden even when the write fails; only the log line tells the two outcomes
// apart.
GardenSave GardenCreateSave::CreateSaveSceneObjectNew() {
  // The saved garden goes into the scene before anything is written over it.
  if (!loaded_) LoadGameNew();
  GardenSave save = Collect();
  if (files_.Write(SavePath(), EncodeGardenSave(save))) {
    engine::Log::Info("GardenSave saved: " + std::to_string(save.GardenSaveItemList.size()) + " items");
  }
  return save;
}

// Nothing to read and unreadable content both give none, but only bytes that fail to decode cause
// the file to be set aside.
std::optional<GardenSave> GardenCreateSave::ReadGarden(const std::filesystem::path& path) {
  const std::optional<std::string> bytes = files_.Read(path);
  if (!bytes) return std::nullopt;
  std::string why;
  std::optional<GardenSave> save = DecodeGardenSave(*bytes, &why);
  if (!save) files_.SetAside(path, why);
  return save;
}

void GardenCreateSave::LoadGameNew() {
  if (loaded_) return;
  // Set before reading, so a missing or damaged file also counts as loaded. If a save runs before
  // the delayed load from Start, it loads here first and the later call returns at once, leaving
  // no duplicates.
  loaded_ = true;
  const std::optional<GardenSave> save = ReadGarden(SavePath());
  if (!save) return;
  const std::string count = "loadCount" + std::to_string(save->GardenSaveItemList.size());
  Show(loadText, count);
  engine::Log::Info(count);
  size_t placed = 0;
  for (size_t i = 0; i < save->GardenSaveItemList.size(); ++i) {
    const std::optional<GardenSaveItem>& item = save->GardenSaveItemList[i];
    if (!item) {
      // An empty entry is reported and passed over, and the rest still load. The line number is
      // the count of items placed so far, not the entry's index.
      Diagnose(placed, "11item = null,i= " + std::to_string(i));
      continue;
    }
    if (parseItem(*item)) ++placed;
  }
}

// Works in a fixed order: find the template, make the object, set its place and tag, then fill in
// the control and plant it. A failure in the first two steps leaves nothing configured and returns
// false, so the caller can go on with the next item.
bool GardenCreateSave::parseItem(const GardenSaveItem& item) {
  const std::shared_ptr<engine::TemplateAsset> kind = TemplateForTag(item.tag);
  if (!kind) {
    engine::Log::Warning("GardenSave: no item kind \"" + item.tag + "\"; the item is skipped");
    return false;
  }
  auto* group = ItemGroup.get();
  std::string error;
  engine::SceneObject* made = engine::Instantiate(*kind, group ? group->sceneObject() : nullptr, &error);
  if (made == nullptr) {
    engine::Log::Error("GardenSave: " + item.tag + " cannot be made (" + error + ")");
    return false;
  }
  // Set after the object has its parent, since the converted position is a world position.
  made->transform().SetPosition(WorldPosition(item.position.V3()));
  made->transform().SetLocalScale(item.scale.V3());
  // The kind decides how it is planted (a house goes to its plot), so the tag is in place first.
  made->SetTag(item.tag);
  if (auto* control = made->GetComponent<ItemMoveControl>()) {
    // Everything on the control is set before SetPlantedDefaut, so planting runs with the restored
    // values.
    control->LoadFromDb = true;
    control->startToCheckLow = true;
    control->itemState = StateFromFile(item.itemState, item.tag);
    // Only houses take the plot flags from the record; other kinds keep those of their template.
    if (IsHouseTag(item.tag)) {
      control->home1CanBePlanted = item.home1CanBePlanted;
      control->home2CanBePlanted = item.home2CanBePlanted;
      control->home3CanBePlanted = item.home3CanBePlanted;
      control->home4CanBePlanted = item.home4CanBePlanted;
    }
    control->SetPlantedDefaut();
  }
  engine::Log::Info("[garden] restored " + item.tag);
  return true;
}

// Writes the count first, then one file per item, and stops at the first failed write. The
// returned save is empty in every case, so callers learn nothing from it.
GardenSave GardenCreateSave::CreateSaveSceneObject() {
  const GardenSave garden = Collect();
  const auto n = int32_t(garden.GardenSaveItemList.size());
  if (!files_.Write(CountPath(), EncodeGardenItemCount(n))) return {};
  for (int32_t i = 0; i < n; ++i) {
    // Collect fills each entry, so the optional can be dereferenced without a test.
    if (!files_.Write(ItemPath(i), EncodeGardenSaveItem(*garden.GardenSaveItemList[size_t(i)]))) break;
  }
  return {};
}

void GardenCreateSave::LoadGame() {
  const std::optional<std::string> bytes = files_.Read(CountPath());
  if (!bytes) return;
  std::string why;
  const std::optional<int32_t> n = DecodeGardenItemCount(*bytes, &why);
  // Counts from 0 to 10000 are accepted. The empty case is tested first, because the comparisons
  // read the value.
  if (!n || *n < 0 || *n > kMaxItemFiles) {
    files_.SetAside(CountPath(), n ? "a count of " + std::to_string(*n) : why);
    return;
  }
  Show(loadText, "loadCount" + std::to_string(*n));
  engine::Log::Info("Game Loaded GardenItemCount = " + std::to_string(*n));
  for (int32_t i = 0; i < *n; ++i) {
    const std::filesystem::path path = ItemPath(i);
    // The load keeps what came before a gap: with a count of 5 and file 2 missing, items 0 and 1
    // are in the scene and 3 and 4 are not tried.
    if (!std::filesystem::exists(path)) {
      engine::Log::Error("GardenSave: " + path.filename().string() + " is missing; the load ends there");
      return;
    }
    const std::optional<std::string> itemBytes = files_.Read(path);
    if (!itemBytes) return;
    const std::optional<GardenSaveItem> item = DecodeGardenSaveItem(*itemBytes, &why);
    if (!item) {
      files_.SetAside(path, why);
      return;
    }
    Diagnose(size_t(i), "22 ,i =  " + std::to_string(i) + "tag=" + item->tag);
    engine::Log::Info(" dataTemp GardenSaveItemList tag = : " + item->tag);
    parseItem(*item);
  }
}

void GardenCreateSave::LoadGame_old() {
  const std::optional<GardenSave> save = ReadGarden(OldestPath());
  if (!save) return;
  engine::Log::Info("Game Loaded");
  engine::Log::Info("save.a = " + std::to_string(save->a));
  for (const std::optional<GardenSaveItem>& item : save->GardenSaveItemList) {
    // An empty entry ends this list, whereas LoadGameNew skips it and goes on.
    if (!item) break;
    parseItem(*item);
    engine::Log::Info(" dataTemp GardenSaveItemList tag = : " + item->tag);
  }
}

void GardenCreateSave::Diagnose(size_t line, const std::string& text) {
  // Must come before the remainder below, which would otherwise divide by zero.
  if (shownull.empty()) return;
  Show(shownull[line % std::min(shownull.size(), kDiagnosticLines)], text);
}

std::shared_ptr<engine::TemplateAsset> GardenCreateSave::TemplateForTag(std::string_view tag) const {
// Expands to one comparison per kind, with the kind's name serving as both tag text and field
// name. A kind added to the list in the header thus gets its field, its lookup here and its
// registration together.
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
// Each template is registered under its tag, so renaming a kind changes the field name as well as
// the tag it answers to.
#define ORVO_GARDEN_TEMPLATE_REGISTER(kind) t.Field(#kind, &M::kind);
  ORVO_GARDEN_ITEM_KINDS(ORVO_GARDEN_TEMPLATE_REGISTER)
#undef ORVO_GARDEN_TEMPLATE_REGISTER
  t.Field("saveText", &M::saveText);
  t.Field("loadText", &M::loadText);
  t.Field("shownull", &M::shownull);
  t.Method("saveAndLoadGame", &M::saveAndLoadGame);
  t.Method("SaveGame", &M::SaveGame);
  t.Method("LoadGameNew", &M::LoadGameNew);
  t.Method("SaveOlderFiles", &M::SaveOlderFiles);
  t.Method("LoadGame", &M::LoadGame);
  t.Method("LoadGame_old", &M::LoadGame_old);
}
