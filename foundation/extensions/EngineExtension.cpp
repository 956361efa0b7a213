/*
 * Helper functions for scene objects, transforms, names and materials. Most are stateless one-step
 * wrappers; the hierarchy helpers walk children recursively, and the name searches share Trim so
 * that stray outer whitespace in an object's name doesn't prevent a match.
 */
#include "foundation/extensions/EngineExtension.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Material.h"
#include "engine/ui/Renderer.h"

namespace Dox44::Utils {

void EngineExtension::SetLayerIncludeChild(engine::SceneObject& obj, int newLayer, int excludeLayer,
                                           int excludeLayer2) {
  // An excluded layer protects only the object itself; its children are still visited and may
  // change.
  if (obj.layer() != excludeLayer && obj.layer() != excludeLayer2) obj.SetLayer(newLayer);
  for (auto* child : obj.children()) SetLayerIncludeChild(*child, newLayer, excludeLayer, excludeLayer2);
}

std::string EngineExtension::GetSceneObjectPath(const engine::SceneObject& obj) {
  std::string path = obj.name();
  // Each ancestor is put in front, so Button under Panel under Root gives "Root/Panel/Button".
  for (const engine::SceneObject* p = obj.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// Does nothing for null or when the object's own flag already has the wanted value, so SetActive
// is called only for a real change.
void EngineExtension::SetActiveAvoidNullError(engine::SceneObject* obj, bool isActive) {
  if (obj && obj->activeSelf() != isActive) obj->SetActive(isActive);
}

namespace {
// Reads the whole vector, replaces one component and writes it back; index 0 is x, 1 is y and 2 is
// z. The getter and setter must belong to the same property, or the other two components would be
// overwritten with values from a different space.
template <class Get, class Set>
void ReplaceComponent(engine::Transform& t, int index, float v, Get get, Set set) {
  engine::Vec3 value = (t.*get)();
  value[index] = v;
  (t.*set)(value);
}
}  // namespace

void EngineExtension::SetPositionX(engine::Transform& t, float v) {
  ReplaceComponent(t, 0, v, &engine::Transform::position, &engine::Transform::SetPosition);
}
void EngineExtension::SetPositionY(engine::Transform& t, float v) {
  ReplaceComponent(t, 1, v, &engine::Transform::position, &engine::Transform::SetPosition);
}
void EngineExtension::SetPositionZ(engine::Transform& t, float v) {
  ReplaceComponent(t, 2, v, &engine::Transform::position, &engine::Transform::SetPosition);
}
void EngineExtension::SetLocalPositionX(engine::Transform& t, float v) {
  ReplaceComponent(t, 0, v, &engine::Transform::localPosition, &engine::Transform::SetLocalPosition);
}
void EngineExtension::SetLocalPositionY(engine::Transform& t, float v) {
  ReplaceComponent(t, 1, v, &engine::Transform::localPosition, &engine::Transform::SetLocalPosition);
}
void EngineExtension::SetLocalPositionZ(engine::Transform& t, float v) {
  ReplaceComponent(t, 2, v, &engine::Transform::localPosition, &engine::Transform::SetLocalPosition);
}
void EngineExtension::SetLocalEulerAnglesX(engine::Transform& t, float v) {
  ReplaceComponent(t, 0, v, &engine::Transform::localEulerAngles, &engine::Transform::SetLocalEulerAngles);
}
void EngineExtension::SetLocalEulerAnglesY(engine::Transform& t, float v) {
  ReplaceComponent(t, 1, v, &engine::Transform::localEulerAngles, &engine::Transform::SetLocalEulerAngles);
}
void EngineExtension::SetLocalEulerAnglesZ(engine::Transform& t, float v) {
  ReplaceComponent(t, 2, v, &engine::Transform::localEulerAngles, &engine::Transform::SetLocalEulerAngles);
}
void EngineExtension::SetLocalScaleX(engine::Transform& t, float v) {
  ReplaceComponent(t, 0, v, &engine::Transform::localScale, &engine::Transform::SetLocalScale);
}
void EngineExtension::SetLocalScaleXDirection(engine::Transform& t, bool isLessZero) {
  auto s = t.localScale();
  // Sets the sign and keeps the magnitude, so repeated calls don't flip it back: x = -2 gives 2
  // for false and stays -2 for true.
  s.x = isLessZero ? -std::abs(s.x) : std::abs(s.x);
  t.SetLocalScale(s);
}

void EngineExtension::DestroyBasedOnRunning(engine::Object* obj) {
  if (!obj) return;
  // The deferred Destroy is used only when a runtime is current; otherwise the object is destroyed
  // at once.
  if (engine::Runtime::TryCurrent())
    engine::Object::Destroy(obj);
  else
    engine::Object::DestroyImmediate(obj);
}

std::string EngineExtension::Trim(const std::string& s) {
  const char* ws = " \t\r\n\v\f";
  const auto b = s.find_first_not_of(ws);
  // Blank or empty text has no first character to keep, and returning here keeps npos out of the
  // arithmetic below.
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(ws);
  // Both ends are inclusive, hence the + 1: for "  ab " b is 2 and e is 3, giving length 2.
  return s.substr(b, e - b + 1);
}

bool EngineExtension::ExistChildByName(const engine::SceneObject& parent, const std::string& name) {
  return GetChildByName(parent, name) != nullptr;
}

// Looks at direct children only and returns the first match in child order. Both names are
// trimmed, so " Icon" finds "Icon ".
engine::SceneObject* EngineExtension::GetChildByName(const engine::SceneObject& parent, const std::string& name) {
  const std::string wanted = Trim(name);
  for (auto* child : parent.children())
    if (Trim(child->name()) == wanted) return child;
  return nullptr;
}

namespace {
// Only the child's name is trimmed, so pass the wanted name without outer whitespace. Without
// fullSearch any substring matches, and an empty name then matches every child.
bool NameMatches(const engine::SceneObject& child, const std::string& name, bool fullSearch) {
  const std::string own = EngineExtension::Trim(child.name());
  return fullSearch ? own == name : own.find(name) != std::string::npos;
}
}  // namespace

engine::SceneObject* EngineExtension::GetChildRecursionByName(const engine::SceneObject& parent,
                                                              const std::string& name, bool fullSearch) {
  const auto kids = parent.children();
  for (auto* child : kids)
    if (NameMatches(*child, name, fullSearch)) return child;
  // All direct children are tested before descending, but each branch is then searched to its full
  // depth in turn. With children A and B, a match at A/x/Icon is returned before one at B/Icon.
  for (auto* child : kids)
    if (auto* found = GetChildRecursionByName(*child, name, fullSearch)) return found;
  return nullptr;
}

// Collects matches in the same order as the single search but goes on below them, too. Results are
// appended, so existing entries in out are kept.
void EngineExtension::GetChildRecursionByName(const engine::SceneObject& parent, const std::string& name,
                                              bool fullSearch, std::vector<engine::SceneObject*>& out) {
  const auto kids = parent.children();
  for (auto* child : kids)
    if (NameMatches(*child, name, fullSearch)) out.push_back(child);
  for (auto* child : kids) GetChildRecursionByName(*child, name, fullSearch, out);
}

bool EngineExtension::IsChildRecursionCheck(const engine::SceneObject& parent, const engine::SceneObject* obj) {
  // A null obj gives false; otherwise the engine's own ancestry test decides.
  return obj && obj->IsChildOf(&parent);
}

void EngineExtension::DebugChildRecursion(const engine::SceneObject& obj) {
  engine::Log::Write(engine::LogLevel::Warning, obj.name(), obj.Path());
  for (auto* child : obj.children()) DebugChildRecursion(*child);
  // Written after the whole subtree, so each object's separator closes its block and nested blocks
  // end before their parent's.
  engine::Log::Warning("-----------");
}

std::shared_ptr<engine::ui::Material> EngineExtension::GetMaterial(const engine::ui::Renderer& renderer) {
  // Hands out the renderer's own material rather than a copy, so edits through it show on
  // everything sharing that material.
  return renderer.sharedMaterial;
}

std::vector<std::shared_ptr<engine::ui::Material>> EngineExtension::GetMaterials(
    const engine::ui::Renderer& renderer) {
  // A renderer has a single material slot here, so the list holds one entry, or none when the slot
  // is empty, and never a null.
  if (!renderer.sharedMaterial) return {};
  return {renderer.sharedMaterial};
}

void EngineExtension::SetMaterial(engine::ui::Renderer& renderer, std::shared_ptr<engine::ui::Material> mat) {
  renderer.sharedMaterial = std::move(mat);
}

std::shared_ptr<engine::ui::Material> EngineExtension::GetMaterial(const engine::ui::Graphic& graphic) {
  return graphic.material;
}

void EngineExtension::SetMaterial(engine::ui::Graphic& graphic, std::shared_ptr<engine::ui::Material> mat) {
  graphic.material = std::move(mat);
}

}  // namespace Dox44::Utils
