#include "foundation/elements/SceneElementConfig.h"

#include "engine/core/TypeBuilder.h"
#include "foundation/elements/SceneElementManager.h"
#include "foundation/elements/SimpleElement.h"

namespace Dox44::SElement {

void SceneElementConfig::TriggerInit() {
  if (initMoment == InitMoment::Custom) DoInit();
}

void SceneElementConfig::Awake() {
  if (initMoment == InitMoment::OnCreation) DoInit();
}

void SceneElementConfig::DoInit() {
  auto& manager = SceneElementManager::Instance();
  // A failed registration is logged and does not stop the passes.
  for (auto& e : _elements) {
    if (!e || !manager.TryAddElementToDictioinary(e.get())) continue;
    SceneElement* raw = e.get();
    engine::Ref<SceneElementConfig> self(this);
    const int listener = raw->AddDestroyListener([self, raw] {
      if (auto* config = self.get()) config->OnElementDestroyed(raw);
    });
    _watched.push_back({e, raw, listener});
  }
  for (auto& e : _elements)
    if (e) manager.InjectDependencies(e.get());
  for (auto& e : _elements)
    if (e) e->Init(std::any());
}

// Runs while the element is being destroyed (its memory still valid, its handles already cleared): an
// element that is still registered then gets its Free here, since the config may go after it.
void SceneElementConfig::OnElementDestroyed(SceneElement* element) {
  for (auto it = _watched.begin(); it != _watched.end(); ++it) {
    if (it->raw != element) continue;
    _watched.erase(it);
    if (SceneElementManager::Instance().ForgetDestroyedElement(*element)) element->Free();
    return;
  }
}

void SceneElementConfig::OnDestroy() {
  auto& manager = SceneElementManager::Instance();
  for (auto& w : _watched)
    if (auto* e = w.element.get()) e->RemoveDestroyListener(w.listener);
  _watched.clear();
  for (auto& e : _elements)
    if (e) manager.UnregisterElement(e.get());
}

}  // namespace Dox44::SElement

ENGINE_REGISTER_TYPE(Dox44::SElement::SceneElement, "Dox44.SElement.SceneElement") {
  t.Base<engine::Behaviour>().Abstract();
  t.Field("ID", &Dox44::SElement::SceneElement::ID);
}
ENGINE_REGISTER_TYPE(Dox44::SElement::SceneElementConfig, "Dox44.SElement.SceneElementConfig") {
  t.Base<engine::Behaviour>();
  t.Field("initMoment", &Dox44::SElement::SceneElementConfig::initMoment);
  t.Field("elements", &Dox44::SElement::SceneElementConfig::_elements);
}
ENGINE_REGISTER_TYPE(Dox44::SElement::MonitorSceneElement, "Dox44.SElement.MonitorSceneElement") {
  t.Base<engine::Behaviour>();
}
ENGINE_REGISTER_TYPE(Dox44::SElement::SimpleElement, "Dox44.SElement.SimpleElement") { t.Base<engine::Behaviour>(); }
