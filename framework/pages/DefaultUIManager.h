#pragma once
// The page module. Open and closed pages are kept in two maps in the order they entered them; a page
// class is in at most one of them. A first open loads the class's template through the asset facade;
// while it loads, the class is remembered as loading, so a second open is refused and a destroy
// makes the arriving page go at once.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/SceneObject.h"
#include "framework/kernel/GameFrameworkModule.h"
#include "framework/pages/IUIManager.h"
#include "framework/pages/UIType.h"

namespace OrvoFramework {

class DefaultUIManager : public GameFrameworkModule, public IUIManager {
 public:
  DefaultUIManager();
  ~DefaultUIManager() override;

  void Update(float elapseSeconds, float realElapseSeconds) override;
  void Shutdown() override;

  const PageMap& OpendUIs() const override { return opened_; }
  const PageMap& CacheUIs() const override { return cached_; }
  bool IsHideAll() const override;
  void SetIsHideAll(bool value) override;
  engine::ui::RectTransform* UIRoot() const override;
  UILogicBase* GetUI(Type type) const override;
  void InitUIManager() override;
  UILogicBase* OpenUI(Type type, const UIArgs& args) override;
  void CloseUI(Type type) override;
  void DestroyUI(Type type) override;
  void DeleteUINode(UILogicBase* node) override;

  // The layer node of a layer, or null.
  engine::SceneObject* GetUIParent(UIType uiType) const;
  bool IsLoading(Type type) const { return loading_.count(type) != 0; }

 private:
  void OnTemplateArrived(Type type, const UIResourceAttribute& attribute, std::shared_ptr<engine::Asset> asset);
  static PageMap::iterator Find(PageMap& map, Type type);
  static PageMap::const_iterator Find(const PageMap& map, Type type);

  engine::Ref<engine::SceneObject> _uiRoot;
  engine::Ref<engine::SceneObject> layers_[6];
  PageMap opened_;
  PageMap cached_;
  // Classes whose template is loading, with the arguments of the open that the page will get.
  std::map<Type, UIArgs> loading_;
  // Classes destroyed while their template was loading.
  std::set<Type> destroyOnArrival_;
  // Template completions hold this weakly: one that arrives after the module went does nothing.
  std::shared_ptr<char> life_;
};

}  // namespace OrvoFramework
