/*
 * Turns JSON documents into detached object trees, copies live trees, and attaches the result to a
 * scene. Building has two phases: first the objects and components are made and their field
 * entries queued, then the fields and overrides are applied, when paths can be resolved across the
 * finished tree. A nested template goes through both phases in its own builder before the outer
 * one may override it. Cloning follows the same idea, with an original-to-copy map in place of
 * paths. Activation hooks run at the attach step, after the data is in place.
 */
#include "engine/core/Template.h"

#include <functional>
#include <map>
#include <unordered_map>

#include "engine/core/ContentJson.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

namespace {

// This is the limit that stops a template whose root node is itself: such a node adds no object
// depth and is not counted as an object, so the other two limits would never trigger.
constexpr int kMaxNesting = 32;
// Bounds of one instantiation, nested templates included: depth of the object tree and objects made.
constexpr int kMaxObjectDepth = 128;
constexpr size_t kMaxObjectsPerBuild = 100000;
constexpr int kMaxLayer = 31;

// Resolves what field readers ask for and prefixes their messages with the place in the document.
// With a null root no path resolves.
class FieldContext : public LoadContext {
 public:
  FieldContext(std::string file, SceneObject* root) : file_(std::move(file)), root_(root) {}
  SceneObject* ResolvePath(const std::string& path) override {
    if (!root_) return nullptr;
    return root_->FindChild(path);
  }
  std::shared_ptr<Asset> LoadAsset(const std::string& address) override {
    std::string err;
    return Runtime::Current().assets().Load(address, &err);
  }
  [[noreturn]] void Fail(const std::string& message) override { throw TemplateError(Where() + message); }
  void Warn(const std::string& message) override { Log::Warning(Where() + message); }
  void SetObjectPath(std::string p) { objectPath_ = std::move(p); }
  // Gives, for example, "a.template: object 'Panel/Button', field 'size': ". The field part is
  // left out when no field is on the stack.
  std::string Where() const {
    std::string w = file_ + ": object '" + objectPath_ + "'";
    const std::string f = FieldPath();
    if (!f.empty()) w += ", field '" + f + "'";
    return w + ": ";
  }

 private:
  std::string file_;
  SceneObject* root_;
  std::string objectPath_;
};

}  // namespace

// Limits of one instantiation or scene load, shared by the builders of its nested templates.
struct BuildBudget {
  size_t objects = 0;
  // Nested templates stay loaded until the instantiation ends, so each is read once.
  std::unordered_map<std::string, std::shared_ptr<TemplateAsset>> templates;
};

// Builds one template file. The queues belong to this builder, while the budget is shared with the
// builders of nested templates, so their objects add up in one count.
class TemplateBuilder {
 public:
  TemplateBuilder(std::string file, BuildBudget& budget) : file_(std::move(file)), budget_(budget) {}

  // `objectDepth` is the depth of the node in the whole instantiation, `nestDepth` the number of
  // templates it sits in.
  std::unique_ptr<SceneObject> Build(const Json& node, int objectDepth, int nestDepth) {
    // Fields wait until the whole tree exists, because a reference may name an object that stands
    // later in the document.
    auto root = BuildNode(node, "", objectDepth, nestDepth);
    FillAll(root.get());
    return root;
  }

  // Scene form: a list of roots under a temporary holder so that paths start at a root's name.
  std::unique_ptr<SceneObject> BuildRoots(const Json& roots) {
    // The holder's empty name keeps it out of displayed paths, and since it doesn't come from a
    // node it isn't counted against the budget.
    auto holder = SceneObject::CreateDetached("");
    for (size_t i = 0; i < roots.size(); ++i) {
      auto child = BuildNode(roots[i], "", 1, 0);
      child->parent_ = holder.get();
      holder->children_.push_back(std::move(child));
    }
    FillAll(holder.get());
    return holder;
  }

  static std::vector<std::unique_ptr<SceneObject>> TakeChildren(SceneObject& holder) {
    // The parent pointers must be cleared because the caller's holder dies soon after, and the
    // roots would otherwise point at a destroyed object.
    std::vector<std::unique_ptr<SceneObject>> kids = std::move(holder.children_);
    holder.children_.clear();
    for (auto& k : kids) k->parent_ = nullptr;
    return kids;
  }

  // With `componentEntry` the keys "type" and "enabled" have their own meaning. Without it they
  // are looked up like ordinary fields, and fail if the type has none of that name.
  static void ApplyFields(Reflected& target, const TypeInfo& type, const Json& entry, FieldContext& ctx,
                          bool componentEntry) {
    if (!entry.is_object()) ctx.Fail("expected an object of fields");
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      if (componentEntry && key == "type") continue;
      if (componentEntry && key == "enabled") {
        auto* b = dynamic_cast<Behaviour*>(&target);
        if (!b) ctx.Fail("'enabled' on a component that cannot be disabled");
        ctx.PushField(key);
        // Writes the flag directly. The tree is still detached, so the flag is already in place
        // when activation looks at the component.
        FieldTraits<bool>::Read(b->enabled_, it.value(), ctx);
        ctx.PopField();
        continue;
      }
      // An unknown key ends the load instead of being skipped, so a misspelled field name shows up
      // at once.
      const FieldInfo* f = type.FindField(key);
      if (!f) ctx.Fail("unknown field '" + key + "' of " + type.fullName);
      ctx.PushField(key);
      try {
        f->set(target, it.value(), ctx);
      } catch (const Json::exception& e) {
        // A reader that took a value of the wrong kind; the field stack still names where it was.
        ctx.Fail(std::string("value of the wrong kind (") + e.what() + ")");
      }
      ctx.PopField();
    }
  }

 private:
  // Holds borrowed pointers. The tree owns the component and object, and `entry` points into the
  // JSON document, which must outlive the builder; for nested templates the budget's asset map
  // keeps that document loaded.
  struct Pending {
    Component* component;
    const TypeInfo* type;
    const Json* entry;
    SceneObject* object;
  };
  // Overrides wait like fields do, so that the references in them can reach the whole outer tree.
  struct OverrideJob {
    SceneObject* nestedRoot;
    const Json* overrides;
  };

  [[noreturn]] void Fail(const std::string& objectPath, const std::string& msg) {
    throw TemplateError(file_ + ": object '" + objectPath + "': " + msg);
  }

  std::string ReadString(const Json& v, const std::string& path, const char* key) {
    if (!v.is_string()) Fail(path, std::string("'") + key + "' must be a string");
    return v.get<std::string>();
  }

  // Serves plain nodes and the nodes that place a nested template. It writes to members directly,
  // as the object is not in a scene yet. A key it doesn't know is an error.
  void ReadObjectKey(SceneObject& obj, const std::string& key, const Json& v, const std::string& path) {
    if (key == "active") {
      if (!v.is_boolean()) Fail(path, "'active' must be true or false");
      obj.activeSelf_ = v.get<bool>();
    } else if (key == "layer") {
      if (v.is_number_integer()) {
        // Unsigned values are compared as unsigned first: 18446744073709551615 read as a signed
        // 64-bit number would not keep its value. A negative number such as -1 takes the signed
        // branch and fails there.
        const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= kMaxLayer
                                                 : v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= kMaxLayer;
        if (!fits) Fail(path, "'layer' " + v.dump() + " is out of range (0 to " + std::to_string(kMaxLayer) + ")");
        obj.layer_ = static_cast<int>(v.get<std::int64_t>());
      } else if (v.is_string()) {
        const int layer = Layers::NameToLayer(v.get<std::string>());
        if (layer < 0) Fail(path, "unknown layer '" + v.get<std::string>() + "'");
        obj.layer_ = layer;
      } else {
        Fail(path, "'layer' must be a name or a number");
      }
    } else if (key == "tag") {
      obj.tag_ = ReadString(v, path, "tag");
    } else if (key == "name") {
      obj.SetName(ReadString(v, path, "name"));
    } else {
      Fail(path, "unknown key '" + key + "'");
    }
  }

  // The count goes up before the comparison, so object 100000 is still accepted and object 100001
  // fails.
  void CountObject(const std::string& path) {
    if (++budget_.objects > kMaxObjectsPerBuild)
      Fail(ElidePath(path, '/'), "more than " + std::to_string(kMaxObjectsPerBuild) +
                                     " objects in one instantiation (nested templates multiply)");
  }

  // Makes the node and then its children recursively, without setting component fields.
  // `parentPath` serves the error messages, while references are resolved later from the finished
  // tree.
  std::unique_ptr<SceneObject> BuildNode(const Json& node, const std::string& parentPath, int objectDepth,
                                         int nestDepth) {
    if (!node.is_object()) Fail(parentPath, "expected an object node");
    // A nested template without a "name" keeps the name of its own root, so no default is put in
    // here.
    std::string name = node.contains("template") ? "" : "GameObject";
    if (auto it = node.find("name"); it != node.end()) name = ReadString(*it, parentPath, "name");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Checked before the branch to nested templates, so they fall under the same depth limit. A
    // nested root takes over this node's depth: placed at depth 5, its children are at depth 6.
    if (objectDepth > kMaxObjectDepth)
      Fail(ElidePath(path, '/'), "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    // The node is not counted here because the inner builder counts the template's root that
    // stands in for it.
    if (node.contains("template")) return BuildNested(node, path, objectDepth, nestDepth);
    CountObject(path);

    auto obj = SceneObject::CreateDetached(name);
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      if (key == "name" || key == "components" || key == "children") continue;
      ReadObjectKey(*obj, key, it.value(), path);
    }
    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) Fail(path, "'components' must be a list");
      for (auto& entry : *it) AddComponentFromEntry(*obj, entry, path);
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) Fail(path, "'children' must be a list");
      for (auto& k : *it) {
        auto child = BuildNode(k, path, objectDepth + 1, nestDepth);
        child->parent_ = obj.get();
        obj->children_.push_back(std::move(child));
      }
    }
    return obj;
  }

  // Three cases: the plain Transform entry reuses the one the object already has, a Transform
  // subclass replaces it, and other components are attached. In each case the entry is queued for
  // FillAll.
  void AddComponentFromEntry(SceneObject& obj, const Json& entry, const std::string& path) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      Fail(path, "a component needs a \"type\"");
    const std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* type = TypeCatalogue::Instance().FindByName(typeName);
    if (!type) Fail(path, "unknown type '" + typeName + "'");
    Component* c = nullptr;
    if (type->type == std::type_index(typeid(Transform))) {
      c = obj.transform_;
    } else {
      if (!type->CanCreate()) Fail(path, "type '" + typeName + "' cannot be created");
      auto made = type->factory();
      auto* comp = dynamic_cast<Component*>(made.get());
      // The factory's pointer is released only after this cast has succeeded, so on failure `made`
      // still deletes the object.
      if (!comp) Fail(path, "type '" + typeName + "' is not a component");
      made.release();
      std::unique_ptr<Component> owned(comp);
      if (auto* t = dynamic_cast<Transform*>(comp)) {
        owned.release();
        obj.ReplaceTransform(std::unique_ptr<Transform>(t));
        c = obj.transform_;
      } else {
        c = obj.AttachComponent(std::move(owned));
      }
    }
    pending_.push_back({c, type, &entry, &obj});
  }

  // Builds the referenced template completely, then applies this node's own keys on top, so the
  // outer document wins over the template's values.
  std::unique_ptr<SceneObject> BuildNested(const Json& node, const std::string& path, int objectDepth, int nestDepth) {
    if (nestDepth >= kMaxNesting) Fail(path, "templates nested too deeply");
    const std::string address = ReadString(node["template"], path, "template");
    // This reference stays valid while the inner builder adds more templates to the same map,
    // since unordered_map does not move its elements on insertion.
    std::shared_ptr<TemplateAsset>& asset = budget_.templates[address];
    if (!asset) {
      std::string err;
      asset = Runtime::Current().assets().LoadAs<TemplateAsset>(address, &err);
      if (!asset) Fail(path, "nested template '" + address + "' not found" + (err.empty() ? "" : " (" + err + ")"));
    }
    TemplateBuilder inner(asset->file.empty() ? address : asset->file, budget_);
    // The inner builder resolves references from the nested root, so a template's paths mean the
    // same wherever it is placed.
    auto obj = inner.Build(asset->root, objectDepth, nestDepth + 1);
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      if (key == "template" || key == "overrides") continue;
      // A new name is set before the outer fields are filled, so outer paths must use that name.
      // "components" and "children" are rejected here; changes inside the template go through
      // "overrides".
      if (key == "active" || key == "layer" || key == "tag" || key == "name") ReadObjectKey(*obj, key, it.value(), path);
      else Fail(path, "unknown key '" + key + "' on a nested template");
    }
    if (node.contains("overrides")) {
      if (!node["overrides"].is_array()) Fail(path, "'overrides' must be a list");
      overrides_.push_back({obj.get(), &node["overrides"]});
    }
    return obj;
  }

  // The path as the template writes it: the root's name first.
  static std::string DisplayPath(const SceneObject* root, const SceneObject* obj) {
    const std::string rel = obj->PathFrom(root);
    // For a root "Panel" and an object at "a/b" this gives "Panel/a/b". Under the unnamed scene
    // holder the relative path already starts with a root's name.
    if (root->name().empty()) return rel;
    return rel.empty() ? root->name() : root->name() + "/" + rel;
  }

  // The override's "path" counts from the nested root, but references inside its field values are
  // resolved from the outer root that `ctx` holds. A missing "path" means the nested root itself.
  void ApplyOverride(const Json& o, SceneObject* nestedRoot, SceneObject* root, FieldContext& ctx) {
    const std::string base = DisplayPath(root, nestedRoot);
    ctx.SetObjectPath(base);
    if (!o.is_object()) ctx.Fail("an override must be an object");
    std::string path;
    if (auto it = o.find("path"); it != o.end()) {
      if (!it->is_string()) ctx.Fail("an override's 'path' must be a string");
      path = it->get<std::string>();
    }
    // The target is looked up once before the keys are read, so a "name" in the same override
    // doesn't affect the lookup.
    SceneObject* target = nestedRoot->FindChild(path);
    ctx.SetObjectPath(base + (path.empty() ? "" : "/" + path));
    if (!target) ctx.Fail("override names no object at '" + path + "'");
    for (auto it = o.begin(); it != o.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      if (key == "path") continue;
      if (key == "active") {
        if (!v.is_boolean()) ctx.Fail("'active' must be true or false");
        target->activeSelf_ = v.get<bool>();
      } else if (key == "name") {
        if (!v.is_string()) ctx.Fail("'name' must be a string");
        target->SetName(v.get<std::string>());
      } else if (key == "components") {
        if (!v.is_array()) ctx.Fail("'components' must be a list");
        for (auto& entry : v) {
          if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            ctx.Fail("an overridden component needs a \"type\"");
          const std::string typeName = entry["type"].get<std::string>();
          const TypeInfo* type = TypeCatalogue::Instance().FindByName(typeName);
          if (!type) ctx.Fail("unknown type '" + typeName + "'");
          // An override changes existing components and never adds one. When the object has
          // several of that name, the one this lookup returns is changed.
          Component* c = target->GetComponentByName(typeName);
          if (!c) ctx.Fail("no component '" + typeName + "' to override");
          ApplyFields(*c, *type, entry, ctx, true);
        }
      } else {
        // "layer" and "tag" end up here too: they can be set on the nested template's node but not
        // through an override.
        ctx.Fail("unknown override key '" + key + "'");
      }
    }
  }

  // The outer document's own fields come first and overrides last. Later overrides win over
  // earlier ones, and a renamed object must be addressed by its new name from then on.
  void FillAll(SceneObject* root) {
    FieldContext ctx(file_, root);
    for (auto& p : pending_) {
      ctx.SetObjectPath(DisplayPath(root, p.object));
      ApplyFields(*p.component, *p.type, *p.entry, ctx, true);
    }
    for (auto& job : overrides_)
      for (auto& o : *job.overrides) ApplyOverride(o, job.nestedRoot, root, ctx);
  }

  std::string file_;
  BuildBudget& budget_;
  std::vector<Pending> pending_;
  std::vector<OverrideJob> overrides_;
};

namespace {
// Every load error leaves as a TemplateError that names the file, whatever threw it.
template <class F>
auto Guarded(const std::string& file, F&& build) {
  // A TemplateError passes unchanged because its text already carries the file, which may be that
  // of a nested template. JSON exceptions are converted, and other exception types leave as they
  // were thrown.
  try {
    return build();
  } catch (const TemplateError&) {
    throw;
  } catch (const Json::exception& e) {
    throw TemplateError(file + ": " + e.what());
  }
}
}  // namespace

// Returns a detached tree or throws. The budget is new for each call, so limits and loaded
// templates are not carried from one instantiation to the next.
std::unique_ptr<SceneObject> BuildTemplate(const Json& root, const std::string& file) {
  return Guarded(file, [&] {
    BuildBudget budget;
    TemplateBuilder b(file, budget);
    return b.Build(root, 1, 0);
  });
}

// A scene without "roots" is valid and gives an empty list. The roots share one builder, so a
// field in one root can refer to an object in another by a path that starts with that root's name.
std::vector<std::unique_ptr<SceneObject>> BuildSceneRoots(const Json& root, const std::string& file) {
  if (!root.is_object()) throw TemplateError(file + ": a scene must be a JSON object");
  auto it = root.find("roots");
  if (it == root.end()) return {};
  if (!it->is_array()) throw TemplateError(file + ": 'roots' must be a list");
  return Guarded(file, [&] {
    BuildBudget budget;
    TemplateBuilder b(file, budget);
    auto holder = b.BuildRoots(*it);
    return TemplateBuilder::TakeChildren(*holder);
  });
}

// Failures are logged, copied to `error` if given, and returned as null. The attach step is inside
// the try as well, so an exception that comes out of it ends the same way.
SceneObject* InstantiateJsonValue(const Json& root, const std::string& file, SceneObject* parent, std::string* error) {
  try {
    auto tree = BuildTemplate(root, file);
    // Renamed before attaching, so activation hooks already see the "(Clone)" name.
    tree->SetName(tree->name() + "(Clone)");
    return SceneObject::Attach(std::move(tree), parent);
  } catch (const std::exception& e) {
    Log::Error(std::string("instantiate failed: ") + e.what());
    if (error) *error = e.what();
    return nullptr;
  }
}

// The address stands in for an empty file name, so that error messages still name their source.
SceneObject* Instantiate(const TemplateAsset& asset, SceneObject* parent, std::string* error) {
  return InstantiateJsonValue(asset.root, asset.file.empty() ? asset.address : asset.file, parent, error);
}

SceneObject* InstantiateJson(const std::string& jsonText, SceneObject* parent, const std::string& file,
                             std::string* error) {
  std::string msg;
  auto root = ParseContentJson(jsonText, file, msg);
  if (!root) {
    Log::Error("instantiate failed: " + msg);
    if (error) *error = msg;
    return nullptr;
  }
  return InstantiateJsonValue(*root, file, parent, error);
}

// The local `asset` keeps the template's JSON alive while the builder holds pointers into it.
SceneObject* InstantiateAddress(const std::string& address, SceneObject* parent, std::string* error) {
  std::string err;
  auto asset = Runtime::Current().assets().LoadAs<TemplateAsset>(address, &err);
  if (!asset) {
    Log::Error("template not found: " + address + (err.empty() ? "" : " (" + err + ")"));
    if (error) *error = err.empty() ? "template not found: " + address : err;
    return nullptr;
  }
  return Instantiate(*asset, parent, error);
}

// ---- cloning ----

namespace {
// Objects outside the cloned tree are not in the map and come back unchanged, so a copy keeps its
// references to them. A null reference stays null for the same reason.
class MapContext : public CloneContext {
 public:
  std::unordered_map<const Object*, Object*> map;
  Object* Remap(Object* original) override {
    auto it = map.find(original);
    return it == map.end() ? original : it->second;
  }
};
}  // namespace

// CloneTree makes the structure and fills the map, and CopyFields runs afterwards. This order lets
// a field refer to an object or component that is copied later in the walk.
class CloneBuilder {
 public:
  static std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, MapContext& ctx,
                                                std::vector<std::pair<Component*, const Component*>>& pairs) {
    auto dst = SceneObject::CreateDetached(src.name());
    dst->activeSelf_ = src.activeSelf_;
    dst->layer_ = src.layer_;
    dst->tag_ = src.tag_;
    ctx.map[&src] = dst.get();
    for (size_t i = 0; i < src.components_.size(); ++i) {
      const Component* c = src.components_[i].get();
      if (c->IsDestroyPending()) continue;
      const TypeInfo* info = c->GetTypeInfo();
      if (i == 0) {
        // The detached object already has a plain Transform, so only a subclass needs replacing.
        // This happens before the map entry is made, which must name the final transform.
        if (info && info->type != std::type_index(typeid(Transform)) && info->CanCreate()) {
          auto made = info->factory();
          dst->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(dynamic_cast<Transform*>(made.release()))));
        }
        ctx.map[c] = dst->transform_;
        pairs.emplace_back(dst->transform_, c);
        continue;
      }
      // A skipped component gets no map entry, so references to it from the copied tree stay on
      // the original component.
      if (!info || !info->CanCreate()) {
        Log::Warning("component " + c->TypeName() + " on '" + src.name() + "' cannot be cloned");
        continue;
      }
      auto made = info->factory();
      auto* nc = dynamic_cast<Component*>(made.get());
      if (!nc) continue;
      made.release();
      Component* attached = dst->AttachComponent(std::unique_ptr<Component>(nc));
      // The flag is copied now rather than with the fields, so it is set before the tree is
      // attached.
      if (auto* sb = dynamic_cast<const Behaviour*>(c)) static_cast<Behaviour*>(attached)->enabled_ = sb->enabled_;
      ctx.map[c] = attached;
      pairs.emplace_back(attached, c);
    }
    for (auto& ch : src.children_) {
      auto copy = CloneTree(*ch, ctx, pairs);
      copy->parent_ = dst.get();
      dst->children_.push_back(std::move(copy));
    }
    return dst;
  }

  // Walks from the component's own type up through its bases and skips fields that have no copy
  // function. OnCloned comes last, so it sees the copied values.
  static void CopyFields(Component& dst, const Component& src, CloneContext& ctx) {
    for (const TypeInfo* t = src.GetTypeInfo(); t; t = t->Base())
      for (auto& f : t->fields)
        if (f.copy) f.copy(dst, src, ctx);
    dst.OnCloned(src);
  }
};

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent, bool worldPositionStays) {
  MapContext ctx;
  std::vector<std::pair<Component*, const Component*>> pairs;
  auto tree = CloneBuilder::CloneTree(original, ctx, pairs);
  for (auto& [d, s] : pairs) {
    // One component's failure is logged and the others are still copied. The failed one stays in
    // the clone with whatever was set before the exception.
    try {
      CloneBuilder::CopyFields(*d, *s, ctx);
    } catch (const std::exception& e) {
      Log::Error("cloning " + s->TypeName() + " failed: " + e.what());
    }
  }
  tree->SetName(original.name() + "(Clone)");
  SceneObject* result = SceneObject::Attach(std::move(tree), parent);
  // Done after attaching, because world placement depends on the new parent; the activation hooks
  // have therefore already run. Only position and rotation are carried over, not scale.
  if (worldPositionStays) {
    result->transform().SetPosition(original.transform().position());
    result->transform().SetRotation(original.transform().rotation());
  }
  return result;
}

// The roots are built completely before AdoptRoots is called, so a document that fails to build
// throws without touching the scene.
void LoadSceneContent(Scene& scene, const Json& root, const std::string& file) {
  scene.AdoptRoots(BuildSceneRoots(root, file));
}

// Fills an object that stands outside any tree. The context has no root, so path references in
// `fields` resolve to null.
void FillFields(Reflected& target, const Json& fields, const std::string& file) {
  const TypeInfo* type = target.GetTypeInfo();
  if (!type) throw TemplateError(file + ": type " + target.TypeName() + " is not registered");
  if (!fields.is_object()) throw TemplateError(file + ": 'fields' must be an object");
  FieldContext ctx(file, nullptr);
  Guarded(file, [&] {
    TemplateBuilder::ApplyFields(target, *type, fields, ctx, false);
    return 0;
  });
}

// Creates the asset from its "type" and fills it at once. "fields" is optional; without it the
// asset stays as the factory made it.
std::shared_ptr<Asset> LoadConfigAsset(const Json& root, const std::string& file) {
  if (!root.is_object() || !root.contains("type") || !root["type"].is_string())
    throw TemplateError(file + ": a configuration asset needs a \"type\"");
  const std::string typeName = root["type"].get<std::string>();
  auto made = TypeCatalogue::Instance().Create(typeName);
  if (!made) throw TemplateError(file + ": unknown type '" + typeName + "'");
  auto* asset = dynamic_cast<Asset*>(made.get());
  if (!asset) throw TemplateError(file + ": type '" + typeName + "' is not an asset");
  // Ownership moves to the shared_ptr only after the cast has succeeded. FillFields may still
  // throw, and the shared_ptr then deletes the asset.
  made.release();
  std::shared_ptr<Asset> shared(asset);
  if (root.contains("fields")) FillFields(*shared, root["fields"], file);
  return shared;
}

namespace detail {

// The JSON kind picks the argument type: 3 becomes an int, 3.0 a float, and null an empty
// argument. Integers are tested first because is_number() is true for them as well.
MethodArg ReadMethodArg(const Json& j, LoadContext& ctx) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) return ReadNumber<int>(j, ctx);
  if (j.is_number()) return ReadNumber<float>(j, ctx);
  if (j.is_string()) return j.get<std::string>();
  if (j.is_object() && j.contains("ref")) {
    const std::string path = ReadStringKey(j, "ref", ctx);
    SceneObject* o = ctx.ResolvePath(path);
    if (!o) ctx.Fail("no object at path '" + path + "'");
    if (j.contains("component")) {
      const std::string type = ReadStringKey(j, "component", ctx);
      Component* c = o->GetComponentByName(type);
      if (!c) ctx.Fail("no component '" + type + "'");
      return static_cast<Object*>(c);
    }
    return static_cast<Object*>(o);
  }
  ctx.Fail("unsupported listener argument");
  return {};
}

// Resolves the target and checks the method while loading, so a wrong path or method name fails
// the load rather than the later call.
PersistentListener ReadListener(const Json& j, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("target") || !j.contains("method"))
    ctx.Fail("a listener needs \"target\" and \"method\"");
  const Json& t = j["target"];
  if (!t.is_object() || !t.contains("ref")) ctx.Fail("listener target must be {\"ref\": ...}");
  const std::string path = ReadStringKey(t, "ref", ctx);
  SceneObject* obj = ctx.ResolvePath(path);
  if (!obj) ctx.Fail("no object at path '" + path + "'");
  Object* target = obj;
  const std::string method = ReadStringKey(j, "method", ctx);
  const TypeInfo* type = nullptr;
  if (t.contains("component")) {
    const std::string typeName = ReadStringKey(t, "component", ctx);
    Component* c = obj->GetComponentByName(typeName);
    if (!c) ctx.Fail("no component '" + typeName + "' on the listener target");
    target = c;
    type = c->GetTypeInfo();
  } else {
    // Without "component" the target is the object itself, and the methods registered for
    // SceneObject at the end of the file apply.
    type = TypeCatalogue::Instance().Find<SceneObject>();
  }
  if (!type || !type->FindMethod(method)) ctx.Fail("no bindable method '" + method + "' on the listener target");
  PersistentListener l;
  l.target = Ref<Object>(target);
  l.method = method;
  if (j.contains("arg")) {
    l.arg = ReadMethodArg(j["arg"], ctx);
    // Set even for "arg": null, so the listener then gets an empty argument instead of the event's
    // own value.
    l.hasStaticArg = true;
  }
  return l;
}

// A target that no longer exists is skipped silently, while a missing method is logged.
void InvokePersistent(const PersistentListener& l, const MethodArg& dynamicArg, bool hasDynamic) {
  Object* target = l.target.get();
  if (!target) return;
  const TypeInfo* type = target->GetTypeInfo();
  const MethodInfo* m = type ? type->FindMethod(l.method) : nullptr;
  if (!m) {
    Log::Warning("listener method '" + l.method + "' not found on " + target->TypeName());
    return;
  }
  // A static argument wins over the event's value. With a stored 5 and a dynamic 7 the method gets
  // 5; with neither it gets the empty default in `l.arg`.
  const MethodArg& arg = l.hasStaticArg ? l.arg : (hasDynamic ? dynamicArg : l.arg);
  m->invoke(*target, arg);
}

}  // namespace detail

// Built-in loaders for the core's own file kinds.
namespace {
// The document's own "name" when it has one, else the address's.
std::string DocumentName(const Json& root, const std::string& address) {
  if (root.is_object())
    if (auto it = root.find("name"); it != root.end() && it->is_string()) return it->get<std::string>();
  return AssetNameFromAddress(address);
}
// Only parses and stores the JSON. Objects are built at each instantiation, so unknown types or
// fields are reported then and not when the asset loads.
std::shared_ptr<Asset> LoadTemplateFile(const AssetLoadInput& in) {
  std::string error;
  auto root = ParseContentJson(in.bytes, in.file, error);
  if (!root) throw TemplateError(error);
  auto t = std::make_shared<TemplateAsset>();
  t->root = std::move(*root);
  t->file = in.file;
  t->name = DocumentName(t->root, in.address);
  return t;
}
std::shared_ptr<Asset> LoadSceneFile(const AssetLoadInput& in) {
  std::string error;
  auto root = ParseContentJson(in.bytes, in.file, error);
  if (!root) throw TemplateError(error);
  auto s = std::make_shared<SceneAsset>();
  s->root = std::move(*root);
  s->file = in.file;
  s->name = DocumentName(s->root, in.address);
  return s;
}
// Unlike templates and scenes, the asset is created and filled here, so field errors surface
// during loading.
std::shared_ptr<Asset> LoadConfigFile(const AssetLoadInput& in) {
  std::string error;
  auto root = ParseContentJson(in.bytes, in.file, error);
  if (!root) throw TemplateError(error);
  return LoadConfigAsset(*root, in.file);
}
// The variable exists for its initializer, which registers the loaders during static
// initialization.
[[maybe_unused]] const bool kLoadersRegistered = [] {
  AssetLoaderRegistry::Register(".template", LoadTemplateFile);
  AssetLoaderRegistry::Register(".engine", LoadSceneFile);
  AssetLoaderRegistry::Register(".asset", LoadConfigFile);
  return true;
}();
}  // namespace

// Makes SetActive bindable by name, so a listener that targets an object without naming a
// component can call it.
ENGINE_REGISTER_TYPE(SceneObject, "Engine.GameObject") {
  t.Method("SetActive", &SceneObject::SetActive);
}

}  // namespace engine
