// Fuzzes the template and scene reader: the input is the text of "Fuzz.template", instantiated by
// address (so it may nest itself or the fixed "Nested.template"), then read as a scene and loaded into a
// fresh scene. Every outcome but a crash, a leak or a sanitizer report is fine; load errors are expected.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace {

// Templates held in memory: the fuzzed one and a fixed one it can nest.
class MemoryAssets : public engine::AssetProvider, public engine::AssetSource {
 public:
  std::map<std::string, std::string> files;
  std::shared_ptr<engine::Asset> Load(const std::string& address, std::string* error) override {
    return engine::AssetLoaderRegistry::LoadFrom(*this, address, error);
  }
  std::optional<std::string> ReadBytes(const std::string& address) override {
    return static_cast<const MemoryAssets*>(this)->ReadBytes(address);
  }
  bool Exists(const std::string& address) override { return files.count(address) > 0; }
  std::optional<std::string> ReadBytes(const std::string& address) const override {
    auto it = files.find(address);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool Exists(const std::string& address) const override { return files.count(address) > 0; }
};

struct Harness {
  Harness() {
    engine::Runtime::Options options;
    runtime = std::make_unique<engine::Runtime>(std::move(options));
    assets = std::make_shared<MemoryAssets>();
    assets->files["Nested.template"] = R"({"name": "Nested", "components": [{"type": "RectTransform"},
        {"type": "Image", "color": "#FF8000"}], "children": [{"name": "Label", "components": [{"type": "Text",
        "text": "hi"}]}, {"name": "Hit", "components": [{"type": "Button"}]}]})";
    runtime->SetAssets(assets);
  }
  std::unique_ptr<engine::Runtime> runtime;
  std::shared_ptr<MemoryAssets> assets;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness harness;
  // Silent (a level above every entry's): load errors are the normal outcome here.
  engine::Log::SetConsoleLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
  const std::string text(reinterpret_cast<const char*>(data), size);
  harness.assets->files["Fuzz.template"] = text;

  if (engine::SceneObject* o = engine::InstantiateAddress("Fuzz.template"))
    engine::Object::DestroyImmediate(o);

  std::string error;
  if (auto root = engine::ParseContentJson(text, "Fuzz.engine", error)) {
    auto& scenes = harness.runtime->scenes();
    engine::Scene* scene = scenes.CreateScene("Fuzz");
    try {
      engine::LoadSceneContent(*scene, *root, "Fuzz.engine");
    } catch (const engine::TemplateError&) {
    }
    scenes.UnloadNow(scene);
  }
  return 0;
}
