#pragma once
// Saves the garden's planted items and puts them back when the scene opens again. The live file is
// "/GardenSave.sav" in the persistent data folder; the older count and item files and the oldest
// "/gamesave.sav" are kept readable for the scene's own controls.
//
// Positions are stored relative to the garden picture as it stood when the scene started, at scale 1, so
// a garden saved while the picture was scrolled or zoomed comes back where its items stood on it. Every
// write replaces the file atomically; a file that cannot be read is set aside before anything writes its
// name again, so a damaged garden is never saved over.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/storage/FileLayer.h"
#include "engine/ui/Text.h"
#include "subgames/excavator/core/Singleton.h"
#include "subgames/excavator/sidemodes/SaveFiles.h"
#include "subgames/excavator/sidemodes/garden/GardenSave.h"

// The item kinds, each named like its tag.
#define ORVO_GARDEN_ITEM_KINDS(X)                                                                              \
  X(tree1) X(tree2) X(tree3) X(tree4) X(tree5) X(tree6) X(tree7) X(tree8)                                      \
  X(car1) X(car2) X(car3) X(car4) X(car5) X(car6) X(car7) X(car8)                                              \
  X(creature1) X(creature2) X(creature3) X(creature4) X(creature5) X(creature6) X(creature7) X(creature8)      \
  X(creature9) X(creature10) X(creature11) X(creature12) X(creature13) X(creature14)                           \
  X(home1) X(home2) X(home3) X(home4) X(home5) X(home6)                                                        \
  X(equipment1) X(equipment2) X(equipment3) X(equipment4) X(equipment5) X(equipment6) X(equipment7)          \
  X(equipment8)

namespace orvo::excavator {

class GardenCreateSave : public Singleton<GardenCreateSave> {
 public:
  static constexpr std::string_view kTypeName = "GardenCreateSave";
  static constexpr std::string_view kSaveFile = "GardenSave.sav";
  static constexpr std::string_view kCountFile = "GardenItemCount.sav";
  static constexpr std::string_view kOldestFile = "gamesave.sav";
  static constexpr size_t kDiagnosticLines = 5;

  engine::Ref<engine::Transform> BG;   // the garden picture
  engine::Vec3 BGInitPosition{0, 0, 0};  // its world position when the scene started
  engine::Ref<engine::Transform> ItemGroup;  // the layer of planted items

#define ORVO_GARDEN_TEMPLATE_FIELD(kind) std::shared_ptr<engine::TemplateAsset> kind;
  ORVO_GARDEN_ITEM_KINDS(ORVO_GARDEN_TEMPLATE_FIELD)
#undef ORVO_GARDEN_TEMPLATE_FIELD

  engine::Ref<engine::ui::Text> saveText;
  engine::Ref<engine::ui::Text> loadText;
  std::vector<engine::Ref<engine::ui::Text>> shownull;  // five diagnostic lines the items copy

  // "/GardenSave.sav", "/GardenItemCount.sav", "/GardenItem<i>.sav" and "/gamesave.sav" in the data folder.
  static std::filesystem::path SavePath();
  static std::filesystem::path CountPath();
  static std::filesystem::path ItemPath(int index);
  static std::filesystem::path OldestPath();

  void Start() override;

  // Asks for a save a tenth of a second later.
  void saveAndLoadGame();
  void SaveGame() { CreateSaveSceneObjectNew(); }
  GardenSave CreateSaveSceneObjectNew();
  void LoadGameNew();
  // Places one saved item under ItemGroup; false when its tag names no item kind or its template fails.
  bool parseItem(const GardenSaveItem& item);

  // The older files.
  GardenSave CreateSaveSceneObject();
  void SaveOlderFiles() { CreateSaveSceneObject(); }  // for a control of the scene
  void LoadGame();
  void LoadGame_old();

  // The template of the kind a tag names; null for any other tag.
  std::shared_ptr<engine::TemplateAsset> TemplateForTag(std::string_view tag) const;

  // A world position as stored (relative to the picture at its start position and scale 1), and back.
  engine::Vec3 StoredPosition(const engine::Vec3& world) const;
  engine::Vec3 WorldPosition(const engine::Vec3& stored) const;

  // The file operations this component goes through (tests fail writes through their own).
  void UseFiles(engine::storage::FileLayer& files) { files_.UseFiles(files); }

 private:
  struct Frame {
    engine::Vec3 at;  // the picture's world position
    float scale;      // its zoom (local x scale)
  };
  std::optional<Frame> PictureNow() const;
  // The planted items as saved, in child order; shows and logs their count.
  GardenSave Collect();
  GardenSaveItem ItemOf(const engine::Transform& child) const;
  // The file's garden, or none when it is missing or damaged (then set aside).
  std::optional<GardenSave> ReadGarden(const std::filesystem::path& path);
  void Diagnose(size_t line, const std::string& text);

  SaveFiles files_{"GardenSave", 1 << 20};
  bool loaded_ = false;  // the live file's garden has been placed in this scene
};

}  // namespace orvo::excavator
