/*
 * Plays the opening prompts by comparing the time since gardenStart with three short windows, and
 * lets other code switch the bin and reach the house slot of a plot. Each prompt has a flag that
 * is cleared when it plays or when a DisPlaymusic method is called, so it sounds at most once
 * while the flag stays down.
 */
#include "subgames/excavator/sidemodes/garden/GameControl.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/sidemodes/garden/GardenConstants.h"
#include "subgames/excavator/sidemodes/garden/GardenLinks.h"
#include "subgames/excavator/sidemodes/garden/ItemMoveControl.h"

namespace orvo::excavator {

void GameControl::Start() { SetGardenGameStart(); }

void GameControl::Update() {
  const float e = engine::Time::realtimeSinceStartup() - gardenStart;
  // Windows are open intervals half a second wide. At 1.2 s the welcome and the first start prompt
  // both play in the same update; a prompt whose window passes without an update is skipped, not
  // played late.
  if (e > 1.0f && e < 1.5f) {
    if (playhuanying) {
      playhuanying = false;
      Prompt(GardenConstants::garden_huanying);
    }
    if (playmusic1) {
      playmusic1 = false;
      Prompt(GardenConstants::start_garden);
    }
  } else if (e > 2.0f && e < 2.5f) {
    if (playmusic2) {
      playmusic2 = false;
      Prompt(GardenConstants::start_garden);
    }
  } else if (e > 3.0f && e < 3.5f) {
    if (playmusic3) {
      playmusic3 = false;
      Prompt(GardenConstants::start_garden);
    }
  }
}

void GameControl::Prompt(std::string_view clip) {
  engine::Log::Info("[garden] prompt " + std::string(clip));
  garden::PlayOverlap(clip);
}

// Restarts the clock only. The flags stay as they are, so prompts already played remain silent
// after Init.
void GameControl::SetGardenGameStart() { gardenStart = engine::Time::realtimeSinceStartup(); }

void GameControl::EnableRubishObj() {
  if (auto* bin = RubishObj.get()) bin->SetActive(true);
}

void GameControl::DisableRubishObj() {
  if (auto* bin = RubishObj.get()) bin->SetActive(false);
}

// Returns the address of the slot, not the house in it, so a caller can read or replace the
// occupant. Plot 2 gives home2PosItem; plot 5 gives null, which must be tested before use.
engine::Ref<ItemMoveControl>* GameControl::PlotHouse(int plot) {
  switch (plot) {
    case 1: return &home1PosItem;
    case 2: return &home2PosItem;
    case 3: return &home3PosItem;
    case 4: return &home4PosItem;
    default: return nullptr;
  }
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::GameControl, "GameControl") {
  using M = orvo::excavator::GameControl;
  t.Base<engine::Behaviour>();
  t.Field("home1PosItem", &M::home1PosItem);
  t.Field("home2PosItem", &M::home2PosItem);
  t.Field("home3PosItem", &M::home3PosItem);
  t.Field("home4PosItem", &M::home4PosItem);
  t.Field("RubishObj", &M::RubishObj);
  t.Field("playhuanying", &M::playhuanying);
  t.Field("playmusic1", &M::playmusic1);
  t.Field("playmusic2", &M::playmusic2);
  t.Field("playmusic3", &M::playmusic3);
  t.Method("EnableRubishObj", &M::EnableRubishObj);
  t.Method("DisableRubishObj", &M::DisableRubishObj);
  t.Method("DisPlaymusic1", &M::DisPlaymusic1);
  t.Method("DisPlaymusic2", &M::DisPlaymusic2);
  t.Method("DisPlaymusic3", &M::DisPlaymusic3);
  t.Method("SetGardenGameStart", &M::SetGardenGameStart);
  t.Method("Init", &M::Init);
}
