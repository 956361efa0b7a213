#pragma once
// A picture with two looks: the common one and the one shown while something happens to it (a sheep
// startled by the horn). It starts with its common look.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::train {

class TdTwoLooks : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> State1;
  engine::Ref<engine::SceneObject> State2;
  bool isShowCommonState = true;

  void Awake() override { SwitchState(true); }
  // True shows State1 (the common look) alone, false State2 alone.
  void SwitchState(bool value) {
    isShowCommonState = value;
    if (auto* s = State1.get()) s->SetActive(value);
    if (auto* s = State2.get()) s->SetActive(!value);
  }
};

template <class T>
void TwoLooksFields(engine::TypeBuilder<T>& t) {
  t.template Base<engine::Behaviour>();
  t.Field("State1", &T::State1);
  t.Field("State2", &T::State2);
}

}  // namespace orvo::train
