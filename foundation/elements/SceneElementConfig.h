#pragma once
// The scene's list of elements: registered, then injected, then initialised, in three passes, so every
// element sees all the others registered and injected before any of them initialises.
#include <vector>

#include "engine/core/Component.h"
#include "foundation/elements/SceneElement.h"

namespace Dox44::SElement {

enum class InitMoment { OnCreation = 0, Custom = 1 };

class SceneElementConfig : public engine::Behaviour {
 public:
  InitMoment initMoment = InitMoment::OnCreation;
  std::vector<engine::Ref<SceneElement>> _elements;

  const std::vector<engine::Ref<SceneElement>>& Elements() const { return _elements; }
  // Initialises the elements when the init moment is Custom; nothing otherwise.
  void TriggerInit();

  void Awake() override;
  void OnDestroy() override;

 private:
  void DoInit();
  void OnElementDestroyed(SceneElement* element);

  // Elements this config registered, watched so that one destroyed before the config is still freed.
  struct Watched {
    engine::Ref<SceneElement> element;
    SceneElement* raw;
    int listener;
  };
  std::vector<Watched> _watched;
};

}  // namespace Dox44::SElement
