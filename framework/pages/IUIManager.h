#pragma once
// The page module's interface: one page object per page class, open or closed (kept hidden for the next
// open), loaded from the template its class declares and parented under its layer's node.
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeCatalogue.h"
#include "framework/pages/UILogicBase.h"

namespace engine::ui {
class RectTransform;
}

namespace OrvoFramework {

class IUIManager {
 public:
  using Type = const engine::TypeInfo*;
  using PageMap = std::vector<std::pair<Type, engine::Ref<UILogicBase>>>;

  virtual ~IUIManager() = default;

  virtual const PageMap& OpendUIs() const = 0;
  virtual const PageMap& CacheUIs() const = 0;
  virtual bool IsHideAll() const = 0;
  virtual void SetIsHideAll(bool value) = 0;
  virtual engine::ui::RectTransform* UIRoot() const = 0;
  virtual UILogicBase* GetUI(Type type) const = 0;
  virtual void InitUIManager() = 0;
  virtual UILogicBase* OpenUI(Type type, const UIArgs& args) = 0;
  virtual void CloseUI(Type type) = 0;
  virtual void DestroyUI(Type type) = 0;
  virtual void DeleteUINode(UILogicBase* node) = 0;
};

}  // namespace OrvoFramework
