/*
 * Opens, caches, closes and destroys pages by class. OpenUI either brings back a cached page or
 * starts a template load, and OnTemplateArrived then clones the template, parents the page under
 * its layer and opens it. CloseUI moves a page from the opened list to the cached one; DestroyUI
 * kills its object. Page callbacks can call back into this module, so a Ref is held across them
 * and list entries are looked up again afterwards. InitUIManager has to run before pages can get a
 * layer node.
 */
#include "framework/pages/DefaultUIManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/Asset.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIComponent.h"

namespace OrvoFramework {
namespace {

constexpr const char* kUIRootName = "UIRoot";

std::string ShortName(const engine::TypeInfo* type) { return type->shortName.empty() ? type->fullName : type->shortName; }

}  // namespace

DefaultUIManager::DefaultUIManager() : life_(std::make_shared<char>(0)) {}

DefaultUIManager::~DefaultUIManager() = default;

// Linear search by class pointer. The map is a vector, so an insert or erase can invalidate the
// returned iterator.
IUIManager::PageMap::iterator DefaultUIManager::Find(PageMap& map, Type type) {
  return std::find_if(map.begin(), map.end(), [type](const auto& entry) { return entry.first == type; });
}

IUIManager::PageMap::const_iterator DefaultUIManager::Find(const PageMap& map, Type type) {
  return std::find_if(map.begin(), map.end(), [type](const auto& entry) { return entry.first == type; });
}

void DefaultUIManager::InitUIManager() {
  opened_.clear();
  cached_.clear();
  _uiRoot.reset();
  // Cleared before the early return below, so a missing root leaves GetUIParent answering null
  // rather than a node of an earlier root.
  for (auto& layer : layers_) layer.reset();
  auto* component = GameComponentEntry::GetComponent<UIComponent>();
  engine::SceneObject* root = component != nullptr ? component->sceneObject()->FindChild(kUIRootName) : nullptr;
  if (root == nullptr) {
    // Pages then open without a layer: they stay where the template's instance was made.
    Log::Error("UI root '{0}' is missing under the page component's object.", kUIRootName);
    return;
  }
  _uiRoot = engine::Ref<engine::SceneObject>(root);
  for (int i = 0; i < 6; ++i) {
    // Slot i belongs to layer value i + 1, the same offset that GetUIParent subtracts.
    const std::string name(LayerNodeName(static_cast<UIType>(i + 1)));
    engine::SceneObject* layer = root->FindChild(name);
    if (layer == nullptr) Log::Error("UI layer node '{0}' is missing under '{1}'.", name, kUIRootName);
    layers_[i] = engine::Ref<engine::SceneObject>(layer);
  }
}

engine::SceneObject* DefaultUIManager::GetUIParent(UIType uiType) const {
  // Value 1 gives slot 0 and value 6 gives slot 5; 0 gives -1 and 7 gives 6, both out of range and
  // answered with null.
  const int index = static_cast<int>(uiType) - 1;
  return index >= 0 && index < 6 ? layers_[index].get() : nullptr;
}

engine::ui::RectTransform* DefaultUIManager::UIRoot() const {
  return _uiRoot ? _uiRoot->GetComponent<engine::ui::RectTransform>() : nullptr;
}

bool DefaultUIManager::IsHideAll() const { return _uiRoot && !_uiRoot->activeSelf(); }

void DefaultUIManager::SetIsHideAll(bool value) {
  // Only the root's own flag changes, so each page keeps its own active state for when the root is
  // shown again.
  if (_uiRoot) _uiRoot->SetActive(!value);
}

UILogicBase* DefaultUIManager::GetUI(Type type) const {
  // Only opened pages are searched: a closed or still loading one gives null.
  auto it = Find(opened_, type);
  return it != opened_.end() ? it->second.get() : nullptr;
}

// Returns the page at once when it comes from the cache or when the load completes within the
// call. Otherwise the result is null, which can mean a refusal or a load still under way; GetUI
// finds the page once it has arrived.
UILogicBase* DefaultUIManager::OpenUI(Type type, const UIArgs& args) {
  const UIResourceAttribute* attribute = UIResource::Find(*type);
  if (attribute == nullptr) {
    Log::Error("UI资源 {0} ,未做标记 UIResourceAttribute", ShortName(type));
    return nullptr;
  }
  if (auto cached = Find(cached_, type); cached != cached_.end()) {
    engine::Ref<UILogicBase> page = cached->second;
    if (!page) {
      // Its object went with something else (a parent destroyed by game code): load it anew.
      cached_.erase(cached);
    } else {
      page->object().SetActive(true);
      page->object().SetAsLastSibling();
      engine::Log::Info("[page] open " + ShortName(type));
      page->OnOpen(args);
      // Looked up again because OnOpen can open or close other pages and so invalidate the first
      // iterator. Until here the page is still listed as cached, so GetUI does not find it during
      // OnOpen.
      if (auto again = Find(cached_, type); again != cached_.end()) cached_.erase(again);
      opened_.emplace_back(type, page);
      return page.get();
    }
  }
  if (auto open = Find(opened_, type); open != opened_.end() && open->second) {
    Log::Error("重复打开界面 {0}", type->fullName);
    return nullptr;
  }
  // The erase both tests for a pending destroy and withdraws it, and the load already running is
  // reused.
  if (IsLoading(type) && destroyOnArrival_.erase(type) != 0) {
    // Destroyed and opened again while loading: the last request wins, so the arriving template makes the
    // page, opened with these arguments.
    loading_[type] = args;
    return nullptr;
  }
  if (IsLoading(type)) {
    // Nothing is known of a loading page but its class: a second load would leave a second page behind.
    Log::Error("重复打开界面 {0}", type->fullName);
    return nullptr;
  }
  // Recorded before the load starts, so that a completion running inside LoadAssetAsync finds its
  // arguments.
  loading_.emplace(type, args);
  std::weak_ptr<char> life = life_;
  const UIResourceAttribute copy = *attribute;
  Asset::LoadAssetAsync<engine::Asset>(copy.ResourcePath, [this, life, type, copy](std::shared_ptr<engine::Asset> asset) {
    // Must come before any use of a member: once the token is gone, the captured this pointer is
    // dangling.
    if (!life.lock()) return;
    OnTemplateArrived(type, copy, std::move(asset));
  });
  return GetUI(type);
}

// Ends the loading state and takes back a pending destroy before anything can fail, so a failed
// load can be tried again by a later OpenUI and no old destroy mark hits that attempt.
void DefaultUIManager::OnTemplateArrived(Type type, const UIResourceAttribute& attribute,
                                         std::shared_ptr<engine::Asset> asset) {
  UIArgs args;
  if (auto loading = loading_.find(type); loading != loading_.end()) {
    args = std::move(loading->second);
    loading_.erase(loading);
  }
  const bool destroyed = destroyOnArrival_.erase(type) != 0;
  auto* templateAsset = dynamic_cast<engine::TemplateAsset*>(asset.get());
  if (templateAsset == nullptr) {
    Log::Error("UI资源 {0} 加载失败: {1}", ShortName(type), attribute.ResourcePath);
    return;
  }
  if (destroyed) return;  // destroyed while loading: no page is made
  engine::SceneObject* instance = GameUtility::Clone(*templateAsset);
  if (instance == nullptr) {
    Log::Error("UI资源 {0} 加载失败: {1}", ShortName(type), attribute.ResourcePath);
    return;
  }
  auto* page = instance->GetComponent<UILogicBase>();
  // The class must match exactly; a page derived from the requested class is refused too. The
  // instance exists by now, so it has to be killed on this path.
  if (page == nullptr || page->GetTypeInfo() != type) {
    Log::Error("UI资源 {0} 的模板上没有它的页面组件: {1}", ShortName(type), attribute.ResourcePath);
    GameUtility::Kill(instance);
    return;
  }
  GameUtility::SetUIParent(instance->GetComponent<engine::ui::RectTransform>(), GetUIParent(attribute.uiType));
  instance->SetActive(true);
  engine::Ref<UILogicBase> ref(page);
  // Listed before the callbacks, so OnInit and OnOpen can already find, close or destroy the page
  // through this module.
  opened_.emplace_back(type, ref);
  engine::Log::Info("[page] open " + ShortName(type));
  page->OnInit();
  // OnInit may have destroyed the page; the Ref notices that, the raw pointer would not.
  if (ref) page->OnOpen(args);
}

// OnClose runs while the page is still active and listed as opened. An entry whose page is already
// destroyed moves to the cache as well, where the next OpenUI discards it and loads anew.
void DefaultUIManager::CloseUI(Type type) {
  auto it = Find(opened_, type);
  if (it == opened_.end()) return;
  engine::Ref<UILogicBase> page = it->second;
  if (page) {
    engine::Log::Info("[page] close " + ShortName(type));
    page->OnClose();
    page->object().SetActive(false);
  }
  // An existing cached entry is overwritten, which keeps one cached entry per class.
  if (auto cached = Find(cached_, type); cached != cached_.end()) cached->second = page;
  else cached_.emplace_back(type, page);
  if (auto again = Find(opened_, type); again != opened_.end()) opened_.erase(again);
}

// Acts on a loading or an opened page; one that is only cached stays as it is.
void DefaultUIManager::DestroyUI(Type type) {
  if (IsLoading(type)) destroyOnArrival_.insert(type);
  auto it = Find(opened_, type);
  if (it == opened_.end()) return;
  engine::Ref<UILogicBase> page = it->second;
  if (page) {
    engine::Log::Info("[page] destroy " + ShortName(type));
    page->OnClose();
    // Tested again because OnClose may already have destroyed the page.
    GameUtility::Kill(page ? page->sceneObject() : nullptr);
  }
  if (auto again = Find(opened_, type); again != opened_.end()) opened_.erase(again);
}

// Works on the node alone and leaves the opened and cached lists as they are.
void DefaultUIManager::DeleteUINode(UILogicBase* node) {
  if (node == nullptr) return;
  engine::Ref<UILogicBase> page(node);
  node->OnClose();
  if (page) GameUtility::Kill(page->sceneObject());
}

void DefaultUIManager::Update(float, float) {
  // A copy, because OnUpdate may change the opened list. A page destroyed earlier in the pass is
  // skipped, while one merely closed still gets its update in this pass.
  const PageMap snapshot = opened_;
  for (const auto& [type, page] : snapshot)
    if (page) page->OnUpdate();
}

// Destroys opened and cached pages alike, without calling OnClose.
void DefaultUIManager::Shutdown() {
  for (PageMap* map : {&opened_, &cached_}) {
    for (auto& [type, page] : *map)
      if (page) engine::Object::Destroy(page.get());
    map->clear();
  }
  loading_.clear();
  destroyOnArrival_.clear();
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::IUIManager, "OrvoFramework.IUIManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}

ENGINE_REGISTER_TYPE(OrvoFramework::DefaultUIManager, "OrvoFramework.DefaultUIManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkModule>();
  t.Interface<OrvoFramework::IUIManager>();
}
