#pragma once
// Templates (object trees described in JSON) and scene assets: loading, instantiating and cloning.
//
// Instantiating creates and fills every object and component first, resolves the references inside the
// tree, and only then runs Awake/OnEnable in hierarchy order. Load errors name the file, the object path
// and the field; an unknown type or field is an error, never skipped.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Scene;

class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TemplateAsset : public Asset {
 public:
  nlohmann::json root;
  std::string file;
  // Assets its fields name, loaded ahead of an instantiation (pictures decoded off the main thread);
  // held as long as the template, so that instantiating it finds them loaded.
  std::vector<std::shared_ptr<Asset>> preloaded;
  bool FreedWithLastUser() const override { return true; }
};

class SceneAsset : public Asset {
 public:
  nlohmann::json root;
  std::string file;
};

// Base of configuration assets: JSON {"type": "<full type name>", "fields": {...}} filled through the
// catalogue.
class ConfigAsset : public Asset {};

// Builds a tree that belongs to no scene yet. Throws TemplateError.
std::unique_ptr<SceneObject> BuildTemplate(const nlohmann::json& root, const std::string& file);

// Instantiates under `parent` (or as a root of the active scene). The root's name carries "(Clone)".
// Failures are logged and give null (and `error` when asked).
SceneObject* Instantiate(const TemplateAsset& asset, SceneObject* parent = nullptr, std::string* error = nullptr);
SceneObject* InstantiateJson(const std::string& jsonText, SceneObject* parent = nullptr,
                             const std::string& file = "<inline>", std::string* error = nullptr);
// Loads the template at `address` through the runtime's assets and instantiates it.
SceneObject* InstantiateAddress(const std::string& address, SceneObject* parent = nullptr, std::string* error = nullptr);

// Clones a live object with its subtree. References into the subtree point at the copies; references
// outside stay as they are. Only catalogue fields are copied.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr, bool worldPositionStays = false);
template <class T>
T* Instantiate(const T& component, SceneObject* parent = nullptr) {
  const SceneObject& src = component.object();
  int index = 0;
  for (auto& c : src.components()) {
    if (c.get() == &component) break;
    ++index;
  }
  SceneObject* copy = Instantiate(src, parent);
  if (!copy || index >= static_cast<int>(copy->components().size())) return nullptr;
  return dynamic_cast<T*>(copy->components()[index].get());
}

// Builds the roots of a scene asset's JSON ({"name", "settings", "roots": [...]}) as trees that belong to
// no scene yet, every field filled and every reference resolved. Throws TemplateError.
std::vector<std::unique_ptr<SceneObject>> BuildSceneRoots(const nlohmann::json& root, const std::string& file);
// Fills `scene` from a scene asset's JSON. Throws TemplateError (and then adds nothing).
void LoadSceneContent(Scene& scene, const nlohmann::json& root, const std::string& file);

// Creates and fills a configuration asset from its JSON. Throws TemplateError.
std::shared_ptr<Asset> LoadConfigAsset(const nlohmann::json& root, const std::string& file);
// Fills the catalogue fields of any reflected value from a JSON object. Throws TemplateError.
void FillFields(Reflected& target, const nlohmann::json& fields, const std::string& file);

}  // namespace engine
