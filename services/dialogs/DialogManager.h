#pragma once
// Loads one dialog per dialog class from the default package, under the class's full name, the first
// time it is asked for; keeps the instance under the manager and hands the same one out afterwards.
// Requests made while a class is still loading wait for that load.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/TypeCatalogue.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "services/dialogs/Dialog.h"

namespace Fenrow::Dialog {

class DialogManager : public Dox44::Utils::BehaviourSingleton<DialogManager> {
 public:
  static constexpr const char* DialogResourcesPath = "Dialogs";
  // Templates are files of the template kind: the class name plus this suffix.
  static constexpr const char* TemplateSuffix = ".template";

  template <class M>
  static std::string AddressOf() {
    return engine::TypeNameOf<M>();
  }

  // A routine for the caller to start: loads the dialog of M unless loaded, then calls back with it
  // (null when its template could not be loaded).
  template <class M>
  engine::Routine GetDialog(std::function<void(M*)> callback) {
    const std::string address = AddressOf<M>();
    engine::Ref<DialogManager> self(this);
    if (!_pool.count(address)) {
      if (loading_.count(address)) {
        // A named predicate: a temporary lambda inside the co_await expression is mishandled by g++ 12.
        std::function<bool()> loaded = [self, address] { return !self || !self->loading_.count(address); };
        co_await engine::Until(loaded);
      } else {
        co_await LoadDialog<M>();
      }
    }
    if (!self) co_return;
    auto found = _pool.find(address);
    M* dialog = found == _pool.end() ? nullptr : dynamic_cast<M*>(found->second.get());
    if (callback) callback(dialog);
  }

  template <class M>
  bool IsActive() const {
    auto found = _pool.find(AddressOf<M>());
    return found != _pool.end() && found->second && found->second->object().activeSelf();
  }
  bool HaveActiveDialog() const;
  bool ContainDialog(const std::string& id) const { return _pool.count(id) > 0; }
  void ClearAllDialog();

  void HandleAwake() override;

 private:
  template <class M>
  engine::Routine LoadDialog() {
    const std::string address = AddressOf<M>();
    engine::Ref<DialogManager> self(this);
    loading_.insert(address);
    auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<engine::TemplateAsset>(address + TemplateSuffix);
    co_await handle;
    if (!self) co_return;
    self->loading_.erase(address);
    self->Place(address, engine::TypeNameOf<M>(), handle->GetAsset<engine::TemplateAsset>(),
                [](engine::SceneObject& o) -> Dialog* { return o.GetComponent<M>(); });
  }
  void Place(const std::string& address, const std::string& className,
             const std::shared_ptr<engine::TemplateAsset>& loaded,
             const std::function<Dialog*(engine::SceneObject&)>& pick);

  std::map<std::string, engine::Ref<Dialog>> _pool;
  std::set<std::string> loading_;
};

}  // namespace Fenrow::Dialog
