/*
 * Moves the in-memory settings to and from one file. Awake works out the path, which Load and Save
 * then use, so it has to run before them. Both pass through the serializer, whose version 0
 * callbacks read and write m_Settings directly, and both turn exceptions into a logged warning and
 * a false result.
 */
#include "framework/settings/DefaultSettingHelper.h"

#include <sstream>

#include "engine/core/TypeBuilder.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/FileLayer.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/Log.h"
#include "framework/utility/UtilityPath.h"

namespace OrvoFramework {

DefaultSettingHelper::DefaultSettingHelper() {
  // Writes the member, not the object passed in. Capturing this ties the serializer to this
  // helper's address.
  m_Serializer.RegisterSerializeCallback(0, [this](std::ostream& stream, const DefaultSetting&) {
    m_Settings.Serialize(stream);
    return true;
  });
  m_Serializer.RegisterDeserializeCallback(0, [this](std::istream& stream) {
    // Fills the member in place, which is why Load can ignore what Deserialize returns.
    m_Settings.Deserialize(stream);
    return m_Settings;
  });
}

void DefaultSettingHelper::Awake() {
  m_FilePath = *Utility::Path::GetRegularPath(
      (engine::storage::DataFolders::PersistentData() / SettingFileName).generic_string());
}

bool DefaultSettingHelper::Load() {
  auto& files = engine::storage::FileLayer::Default();
  const engine::storage::ReadResult read = files.Read(m_FilePath);
  // No file yet counts as success, and the settings in memory stay as they are.
  if (read.status == engine::storage::ReadStatus::Missing) return true;
  try {
    // Thrown to share the handling below; as the status is not Ok, the file is left where it is.
    if (read.status == engine::storage::ReadStatus::Failed) throw std::runtime_error(read.error);
    std::istringstream stream(read.bytes);
    m_Serializer.Deserialize(stream);
    return true;
  } catch (const std::exception& e) {
    Log::Warning("Load settings failure with exception '{0}'.", std::string(e.what()));
    // Keep the damaged file for recovery; the next save then starts a fresh one.
    if (read.status == engine::storage::ReadStatus::Ok && !files.SetAside(m_FilePath)) {
      Log::Error("Can not set the damaged settings file '{0}' aside.", m_FilePath);
    }
    return false;
  }
}

bool DefaultSettingHelper::Save() {
  try {
    std::ostringstream stream;
    // Built fully in memory first, so an exception while serializing leaves the existing file
    // untouched.
    const bool result = m_Serializer.Serialize(stream, m_Settings);
    std::string error;
    if (!engine::storage::FileLayer::Default().WriteAtomically(m_FilePath, stream.str(), 0644, &error)) {
      throw std::runtime_error(error.empty() ? "the file could not be written" : error);
    }
    return result;
  } catch (const std::exception& e) {
    Log::Warning("Save settings failure with exception '{0}'.", std::string(e.what()));
    return false;
  }
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::SettingHelperBase, "OrvoFramework.SettingHelperBase") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<engine::Behaviour>();
  t.Abstract();
}

ENGINE_REGISTER_TYPE(OrvoFramework::DefaultSettingHelper, "OrvoFramework.DefaultSettingHelper") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::SettingHelperBase>();
}
