/*
 * Keeps a shader name with its float parameters and keywords, and loads the same data from JSON
 * assets. LoadMaterial fills a new material through the ordinary setters, so loaded keywords obey
 * the same no-duplicates rule as those enabled in code.
 */
#include "engine/ui/Material.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace engine::ui {

std::shared_ptr<Material> Material::Create(std::string shader) {
  auto m = std::make_shared<Material>();
  m->shader = std::move(shader);
  return m;
}

std::shared_ptr<Material> Material::Clone() const {
  // The maps and lists are copied by value, so later changes to the clone leave the source alone.
  auto m = std::make_shared<Material>(*this);
  m->name = name + " (Instance)";
  return m;
}

float Material::GetFloat(const std::string& n) const {
  auto it = floats.find(n);
  return it == floats.end() ? 0.0f : it->second;
}

void Material::EnableKeyword(const std::string& k) {
  if (!IsKeywordEnabled(k)) keywords.push_back(k);
}
void Material::DisableKeyword(const std::string& k) { keywords.erase(std::remove(keywords.begin(), keywords.end(), k), keywords.end()); }
bool Material::IsKeywordEnabled(const std::string& k) const {
  return std::find(keywords.begin(), keywords.end(), k) != keywords.end();
}

namespace {
std::shared_ptr<Asset> LoadMaterial(const AssetLoadInput& in) {
  // With exceptions off, malformed text gives a discarded value, which the object check below
  // rejects along with arrays and plain values.
  const auto j = nlohmann::json::parse(in.bytes, nullptr, false);
  if (!j.is_object()) {
    Log::Error("material '" + in.address + "' is not a JSON object");
    return nullptr;
  }
  auto m = Material::Create(j.value("shader", std::string("UI/Default")));
  m->address = in.address;
  m->name = AssetNameFromAddress(in.address);
  // Entries of the wrong type are skipped one by one, and the rest still load.
  if (j.contains("floats") && j["floats"].is_object())
    for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it)
      if (it.value().is_number()) m->SetFloat(it.key(), it.value().get<float>());
  if (j.contains("keywords") && j["keywords"].is_array())
    for (auto& k : j["keywords"])
      if (k.is_string()) m->EnableKeyword(k.get<std::string>());
  return m;
}
// The initializer runs during static initialization, which registers the loader without an
// explicit call; the flag exists only to trigger it.
[[maybe_unused]] const bool kMatLoader = [] {
  AssetLoaderRegistry::Register(".mat", LoadMaterial);
  return true;
}();
}  // namespace

ENGINE_REGISTER_TYPE(Material, "Material") {
  t.Field("shader", &Material::shader);
  t.Field("floats", &Material::floats);
  t.Field("keywords", &Material::keywords);
}

}  // namespace engine::ui
