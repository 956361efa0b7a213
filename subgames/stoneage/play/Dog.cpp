/*
 * Keeps a dog view in step with the dog's energy while it is enabled. Enabling looks up the model,
 * subscribes and draws the current value; later events make it read the model again, and disabling
 * unsubscribes.
 */
#include "subgames/stoneage/play/Dog.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/GameMain.h"
#include "subgames/stoneage/models/HomelandEvents.h"

namespace orvo::stoneage {

void Dog::OnEnable() {
  auto* models = OrvoFramework::GameMain::DataModel();
  dogDataModel = models == nullptr ? nullptr : models->GetGlobalControl<HLDogDataModel>();
  if (dogBody) dogBody->SetData(ItemID::Dog, true);
  engine::Ref<Dog> self(this);
  // Built anew on each enable and kept, because OnDisable must remove this same callback.
  onEnergy_ = OrvoFramework::EventObjectCallback([self](OrvoFramework::EventHandlerBase&) {
    if (self && self->dogDataModel != nullptr) self->DogEnergyChanged(self->dogDataModel->GetDogEnergy());
  });
  if (auto* events = OrvoFramework::GameMain::Event()) events->AddListener<EventDogEnergyChanged>(onEnergy_);
  // Events raised while the view was disabled were missed, so the pips are brought up to date
  // here.
  DogEnergyChanged(dogDataModel == nullptr ? 0 : dogDataModel->GetDogEnergy());
}

void Dog::OnDisable() {
  if (auto* events = OrvoFramework::GameMain::Event()) events->RemoveListener<EventDogEnergyChanged>(onEnergy_);
}

// Energy 2 shows pips 1 and 2 and hides 3 and 4; 0 or less hides all, and more than 4 looks like
// 4.
void Dog::DogEnergyChanged(int energy) {
  for (int i = 1; i <= kPips; ++i) {
    if (auto* pip = object().FindChild("Body/Hp/" + std::to_string(i))) pip->SetActive(energy >= i);
  }
}

}  // namespace orvo::stoneage

ENGINE_REGISTER_TYPE(orvo::stoneage::Dog, "Dog") {
  t.Base<engine::Behaviour>();
  t.Field("dogBody", &orvo::stoneage::Dog::dogBody);
}
