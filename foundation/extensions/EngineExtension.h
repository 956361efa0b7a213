#pragma once
// Helpers on scene objects and transforms: layers, paths, one-component setters, child searches by
// name, random picks from lists.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Transform;
namespace ui {
class Graphic;
class Material;
class Renderer;
}  // namespace ui
}  // namespace engine

namespace Dox44::Utils {

// Bits of a character controller's collision flags.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

class EngineExtension {
 public:
  // obj and every descendant, depth first: layer becomes newLayer unless it is one of the excluded ones
  // (an excluded object's children are still visited).
  static void SetLayerIncludeChild(engine::SceneObject& obj, int newLayer, int excludeLayer = -1,
                                   int excludeLayer2 = -1);
  // Names from the root down to obj joined by "/".
  static std::string GetSceneObjectPath(const engine::SceneObject& obj);
  static void SetActiveAvoidNullError(engine::SceneObject* obj, bool isActive);

  static void SetPositionX(engine::Transform& t, float v);
  static void SetPositionY(engine::Transform& t, float v);
  static void SetPositionZ(engine::Transform& t, float v);
  static void SetLocalPositionX(engine::Transform& t, float v);
  static void SetLocalPositionY(engine::Transform& t, float v);
  static void SetLocalPositionZ(engine::Transform& t, float v);
  static void SetLocalEulerAnglesX(engine::Transform& t, float v);
  static void SetLocalEulerAnglesY(engine::Transform& t, float v);
  static void SetLocalEulerAnglesZ(engine::Transform& t, float v);
  static void SetLocalScaleX(engine::Transform& t, float v);
  // A horizontal flip that keeps the size.
  static void SetLocalScaleXDirection(engine::Transform& t, bool isLessZero);

  static bool IsBumping(int flags) { return (flags & static_cast<int>(CollisionFlags::Sides)) != 0; }
  static bool IsHittingHead(int flags) { return (flags & static_cast<int>(CollisionFlags::Above)) != 0; }
  static bool IsGrounded(int flags) { return (flags & static_cast<int>(CollisionFlags::Below)) != 0; }

  // Deferred to the end of the frame while a runtime runs, at once otherwise.
  static void DestroyBasedOnRunning(engine::Object* obj);

  // Direct children only; both names trimmed, case-sensitive.
  static bool ExistChildByName(const engine::SceneObject& parent, const std::string& name);
  static engine::SceneObject* GetChildByName(const engine::SceneObject& parent, const std::string& name);
  // First match: the direct children in order first, then each child's subtree in order. A child
  // matches when its trimmed name equals `name` (fullSearch) or contains it.
  static engine::SceneObject* GetChildRecursionByName(const engine::SceneObject& parent, const std::string& name,
                                                      bool fullSearch);
  // Every match: the matching direct children, then each child's own matches in child order.
  static void GetChildRecursionByName(const engine::SceneObject& parent, const std::string& name, bool fullSearch,
                                      std::vector<engine::SceneObject*>& out);
  static bool IsChildRecursionCheck(const engine::SceneObject& parent, const engine::SceneObject* obj);
  static void DebugChildRecursion(const engine::SceneObject& obj);

  // The shared material, never the renderer's own copy, so every holder of it sees a change. A renderer
  // holds one material: the list has it alone, or is empty when none is set.
  static std::shared_ptr<engine::ui::Material> GetMaterial(const engine::ui::Renderer& renderer);
  static std::vector<std::shared_ptr<engine::ui::Material>> GetMaterials(const engine::ui::Renderer& renderer);
  static void SetMaterial(engine::ui::Renderer& renderer, std::shared_ptr<engine::ui::Material> mat);
  // Canvas graphics hold their material the same way.
  static std::shared_ptr<engine::ui::Material> GetMaterial(const engine::ui::Graphic& graphic);
  static void SetMaterial(engine::ui::Graphic& graphic, std::shared_ptr<engine::ui::Material> mat);

  template <class M>
  static void DebugList(const std::vector<M>& list) {
    std::ostringstream line;
    for (const auto& item : list) line << item << ' ';
    engine::Log::Info(line.str());
  }

  template <class M>
  static M* GetComponentAndCreateIfNonExist(engine::SceneObject& obj) {
    return obj.GetOrAddComponent<M>();
  }

  // One integer draw of the engine's shared source.
  template <class M>
  static M GetRandomValue(const std::vector<M>& list) {
    if (list.empty()) {
      engine::Log::Error("Get random candidate length 0");
      return M{};
    }
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }

  template <class M>
  static std::vector<M> GetRandomList(const std::vector<M>& list) {
    std::vector<M> work = list;
    std::vector<M> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      M value = GetRandomValue(work);
      out.push_back(value);
      auto it = std::find(work.begin(), work.end(), value);
      if (it != work.end()) work.erase(it);
    }
    return out;
  }

  static std::string Trim(const std::string& s);
};

}  // namespace Dox44::Utils
