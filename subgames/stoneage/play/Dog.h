#pragma once
// A view of the dog: its body (an animal view showing the dog's picture) and four energy pips under
// "Body/Hp/1" to "Body/Hp/4", which follow the dog's energy while the view is shown.
#include "engine/core/Component.h"
#include "framework/kernel/IEventManager.h"
#include "subgames/stoneage/models/HomelandModels.h"
#include "subgames/stoneage/play/AnimalItem.h"

namespace orvo::stoneage {

class Dog : public engine::Behaviour {
 public:
  static constexpr int kPips = 4;
  engine::Ref<AnimalItem> dogBody;  // set on the template; may be absent
  HLDogDataModel* dogDataModel = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  // Pip i (1 to 4) is shown exactly when `energy` reaches it.
  void DogEnergyChanged(int energy);

 private:
  OrvoFramework::EventObjectCallback onEnergy_;
};

}  // namespace orvo::stoneage
