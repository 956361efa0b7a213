/*
 * Holds the page metadata in one mutex-guarded table keyed by C++ type, and names the node of each
 * layer. A class must be registered before Find can see it.
 */
#include "framework/pages/UIType.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace OrvoFramework {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::type_index, UIResourceAttribute> attributes;
};

Registry& State() {
  // Created on first use and never deleted, so it works during static initialisation and at exit.
  static Registry* registry = new Registry();
  return *registry;
}

}  // namespace

std::string_view LayerNodeName(UIType type) {
  switch (type) {
    case UIType::RootUILayer: return "RootUINode";
    case UIType::PopupUILayer: return "PopupUINode";
    case UIType::WatchUILayer: return "WatchUINode";
    case UIType::TopUILayer: return "TopUINode";
    case UIType::FatalErrorUILayer: return "FatalErrorUINode";
    case UIType::GMUILayer: return "GmUINode";
  }
  return {};
}

void UIResource::Register(const engine::TypeInfo& type, std::string resourcePath, UIType uiType) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // Registering a type again overwrites its entry.
  state.attributes[type.type] = UIResourceAttribute{std::move(resourcePath), uiType};
}

const UIResourceAttribute* UIResource::Find(const engine::TypeInfo& type) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  auto it = state.attributes.find(type.type);
  // The pointer stays valid after unlocking: entries are never erased, and rehashing does not move
  // them.
  return it == state.attributes.end() ? nullptr : &it->second;
}

}  // namespace OrvoFramework
