/*
 * Turns strip pages by switching two lists of scene objects, and registers one type per pager
 * button on top of the shared StripPager base. A separate diagnostic writes a child count to a
 * text on each update.
 */
#include "subgames/excavator/sidemodes/garden/StripPagers.h"

#include <string>

#include "engine/core/TypeBuilder.h"

namespace orvo::excavator {

// Hiding runs first, so an object in both lists ends up shown. Empty references are skipped.
void StripPager::Turn() {
  for (auto& object : toHide)
    if (auto* o = object.get()) o->SetActive(false);
  for (auto& object : toShow)
    if (auto* o = object.get()) o->SetActive(true);
}

void Testshow::Update() {
  auto* shown = text.get();
  if (shown == nullptr) return;
  // A group that is not set counts as 0.
  const size_t count = ItemGroup ? ItemGroup->childCount() : 0;
  shown->text = "ItemGroup count = " + std::to_string(count);
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::StripPager, "StripPager") {
  t.Base<engine::Behaviour>();
  t.Field("toHide", &orvo::excavator::StripPager::toHide);
  t.Field("toShow", &orvo::excavator::StripPager::toShow);
}

// Each argument serves as both the C++ name and, through #, the registered text: CarNext with
// showNextCar registers "CarNext" and "showNextCar". Renaming a class or method therefore changes
// its registered name too.
#define ORVO_GARDEN_PAGER(type, method)                   \
  ENGINE_REGISTER_TYPE(orvo::excavator::type, #type) {    \
    t.Base<orvo::excavator::StripPager>();                \
    t.Method(#method, &orvo::excavator::type::method);    \
  }
ORVO_GARDEN_PAGER(CarNext, showNextCar)
ORVO_GARDEN_PAGER(CarPre, showPreCar)
ORVO_GARDEN_PAGER(CreatureNext, showNext)
ORVO_GARDEN_PAGER(CreatureNext1, showNext1)
ORVO_GARDEN_PAGER(CreaturePre, showPre)
ORVO_GARDEN_PAGER(CreaturePre1, showPre1)
ORVO_GARDEN_PAGER(equipmentNext, showNext)
ORVO_GARDEN_PAGER(equipmentPre, showPre)
#undef ORVO_GARDEN_PAGER

ENGINE_REGISTER_TYPE(orvo::excavator::Testshow, "Testshow") {
  t.Base<engine::Behaviour>();
  t.Field("ItemGroup", &orvo::excavator::Testshow::ItemGroup);
  t.Field("text", &orvo::excavator::Testshow::text);
}
