/*
 * Holds the dialogs already built, one per address, and turns a loaded template into a placed
 * instance. Place writes the pool entry last, once the template and its dialog component are known
 * to exist, so a failed load leaves no entry and a later request tries again.
 */
#include "services/dialogs/DialogManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/extensions/TransformExtension.h"
#include "services/app/LDebug.h"

namespace Fenrow::Dialog {

void DialogManager::HandleAwake() {
  // The list of shown dialogs is static and outlives a manager, so entries from before are dropped
  // here.
  Dialog::ListActiveDialog().clear();
  _pool.clear();
  loading_.clear();
}

bool DialogManager::HaveActiveDialog() const {
  for (auto& [address, dialog] : _pool) {
    (void)address;
    // Tests the object and not the shown list, so a dialog still playing its hide counts as
    // active.
    if (dialog && dialog->object().activeSelf()) return true;
  }
  return false;
}

void DialogManager::ClearAllDialog() {
  for (auto& [address, dialog] : _pool) {
    (void)address;
    if (Dialog* d = dialog.get()) engine::Object::Destroy(&d->object());
  }
  _pool.clear();
}

void DialogManager::Place(const std::string& address, const std::string& className,
                          const std::shared_ptr<engine::TemplateAsset>& loaded,
                          const std::function<Dialog*(engine::SceneObject&)>& pick) {
  orvo::services::LDebug::Log("Load " + className + " from " + address);
  if (!loaded) {
    engine::Log::Error("Dialog template '" + address + "' cannot be loaded.");
    return;
  }
  engine::SceneObject* instance = engine::Instantiate(*loaded);
  Dialog* dialog = instance ? pick(*instance) : nullptr;
  if (!dialog) {
    engine::Log::Error("Dialog template '" + address + "' has no dialog of class " + className + ".");
    // An instance without the wanted component would otherwise stay in the scene with nothing in
    // the pool pointing to it.
    if (instance) engine::Object::Destroy(instance);
    return;
  }
  instance->transform().SetParent(&transform(), true);
  Dox44::Utils::TransformExtension::ResetLocal(instance->transform());
  instance->SetActive(true);
  _pool[address] = engine::Ref<Dialog>(dialog);
}

}  // namespace Fenrow::Dialog

ENGINE_REGISTER_TYPE(Fenrow::Dialog::DialogManager, "Fenrow.Dialog.DialogManager") { t.Base<engine::Behaviour>(); }
