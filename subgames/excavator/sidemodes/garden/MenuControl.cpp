/*
 * Switches scene objects on and off for a two-level menu and keeps bool flags beside them.
 * ClickStart toggles the first level by LeftbarisActive, not by the object's real state, so code
 * that hides that panel has to clear the flag too, as ClickBottom does. ClickBottom swaps the
 * first level for one strip, while SelectTab changes only the tab pictures. The numbered accessors
 * map 1 to 5 onto separately named fields, which lets the methods loop while the registration at
 * the end binds each field under its own name.
 */
#include "subgames/excavator/sidemodes/garden/MenuControl.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/sidemodes/garden/GameControl.h"
#include "subgames/excavator/sidemodes/garden/GardenConstants.h"
#include "subgames/excavator/sidemodes/garden/GardenLinks.h"

namespace orvo::excavator {

namespace {

void ShowImage(const engine::Ref<engine::ui::RawImage>& image, bool on) {
  if (auto* i = image.get()) i->SetEnabled(on);
}

}  // namespace

void MenuControl::SetShown(const engine::Ref<engine::SceneObject>& object, bool on) {
  if (auto* o = object.get()) o->SetActive(on);
}

// With the flag clear, a tap opens the first level and returns; with it set, the tap falls through
// and closes everything. ClickBottom clears the flag, so the first tap after choosing a strip
// brings the first level back with the strip still shown, and the second tap closes both.
void MenuControl::ClickStart() {
  if (auto* ani = starAni.get()) ani->Stop();
  // The first tap ends the start prompts that have not played yet.
  if (auto* control = GameControl::Instance()) {
    control->DisPlaymusic1();
    control->DisPlaymusic2();
    control->DisPlaymusic3();
  }
  garden::PlayUi(GardenConstants::StartMusic);
  // Without a first level the tap still stops the animation and plays its sound, but no panel or
  // flag changes.
  if (!Leftbar) return;
  if (!LeftbarisActive) {
    SetShown(Leftbar, true);
    LeftbarisActive = true;
    engine::Log::Info("[garden] menu opened");
    return;
  }
  for (int n = 1; n <= kPanels; ++n) {
    if (!Panel(n)) continue;
    PanelFlag(n) = false;
    SetShown(Panel(n), false);
    SetShown(Bottom, false);
    BottomisActive = false;
  }
  SetShown(Leftbar, false);
  LeftbarisActive = false;
  // All tabs go back to their normal picture, so a selection made by SelectTab does not survive
  // closing the menu.
  for (int n = 1; n <= kPanels; ++n) {
    ShowImage(TabImage(n), true);
    ShowImage(TabSelectedImage(n), false);
  }
  engine::Log::Info("[garden] menu closed");
}

// If panel n is not set, the other strips and the first level are still hidden, while Bottom and
// its flag stay as they were.
void MenuControl::ClickBottom(int n) {
  garden::PlayUi(GardenConstants::StartMusic);
  if (Panel(n)) {
    PanelFlag(n) = true;
    SetShown(Panel(n), true);
    SetShown(Bottom, true);
    BottomisActive = true;
  }
  for (int other = 1; other <= kPanels; ++other)
    if (other != n) SetShown(Panel(other), false);
  SetShown(Leftbar, false);
  LeftbarisActive = false;
  engine::Log::Info("[garden] strip " + std::to_string(n) + " opened");
}

// Writes both pictures of each tab, so the previous selection needs no remembering: with n = 3,
// tab 3 shows its selected picture and the other four their normal one.
void MenuControl::SelectTab(int n) {
  for (int tab = 1; tab <= kPanels; ++tab) {
    ShowImage(TabSelectedImage(tab), tab == n);
    ShowImage(TabImage(tab), tab != n);
  }
}

// Returns the field itself, not a copy. Any number outside 1 to 4 lands on the fifth panel, so
// callers must keep n within 1 to kPanels; the three accessors below follow the same rule.
engine::Ref<engine::SceneObject>& MenuControl::Panel(int n) {
  switch (n) {
    case 1: return Bottom1bar;
    case 2: return Bottom2bar;
    case 3: return Bottom3bar;
    case 4: return Bottom4bar;
    default: return Bottom5bar;
  }
}

bool& MenuControl::PanelFlag(int n) {
  switch (n) {
    case 1: return Bottom1barisActive;
    case 2: return Bottom2barisActive;
    case 3: return Bottom3barisActive;
    case 4: return Bottom4barisActive;
    default: return Bottom5barisActive;
  }
}

engine::Ref<engine::ui::RawImage>& MenuControl::TabImage(int n) {
  switch (n) {
    case 1: return bar1Image;
    case 2: return bar2Image;
    case 3: return bar3Image;
    case 4: return bar4Image;
    default: return bar5Image;
  }
}

engine::Ref<engine::ui::RawImage>& MenuControl::TabSelectedImage(int n) {
  switch (n) {
    case 1: return bar1ImageSelected;
    case 2: return bar2ImageSelected;
    case 3: return bar3ImageSelected;
    case 4: return bar4ImageSelected;
    default: return bar5ImageSelected;
  }
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::MenuControl, "MenuControl") {
  using M = orvo::excavator::MenuControl;
  t.Base<engine::Behaviour>();
  t.Field("Leftbar", &M::Leftbar);
  t.Field("Bottom1bar", &M::Bottom1bar);
  t.Field("Bottom2bar", &M::Bottom2bar);
  t.Field("Bottom3bar", &M::Bottom3bar);
  t.Field("Bottom4bar", &M::Bottom4bar);
  t.Field("Bottom5bar", &M::Bottom5bar);
  t.Field("Bottom", &M::Bottom);
  t.Field("bar1Image", &M::bar1Image);
  t.Field("bar2Image", &M::bar2Image);
  t.Field("bar3Image", &M::bar3Image);
  t.Field("bar4Image", &M::bar4Image);
  t.Field("bar5Image", &M::bar5Image);
  t.Field("bar1ImageSelected", &M::bar1ImageSelected);
  t.Field("bar2ImageSelected", &M::bar2ImageSelected);
  t.Field("bar3ImageSelected", &M::bar3ImageSelected);
  t.Field("bar4ImageSelected", &M::bar4ImageSelected);
  t.Field("bar5ImageSelected", &M::bar5ImageSelected);
  t.Field("starAni", &M::starAni);
  t.Method("ClickStart", &M::ClickStart);
  t.Method("ClickBottom1bar", &M::ClickBottom1bar);
  t.Method("ClickBottom2bar", &M::ClickBottom2bar);
  t.Method("ClickBottom3bar", &M::ClickBottom3bar);
  t.Method("ClickBottom4bar", &M::ClickBottom4bar);
  t.Method("ClickBottom5bar", &M::ClickBottom5bar);
  t.Method("SelectBottom1bar", &M::SelectBottom1bar);
  t.Method("SelectBottom2bar", &M::SelectBottom2bar);
  t.Method("SelectBottom3bar", &M::SelectBottom3bar);
  t.Method("SelectBottom4bar", &M::SelectBottom4bar);
  t.Method("SelectBottom5bar", &M::SelectBottom5bar);
  t.Method("SelectBottom1barUp", &M::SelectBottom1barUp);
  t.Method("SelectBottom2barUp", &M::SelectBottom2barUp);
  t.Method("SelectBottom3barUp", &M::SelectBottom3barUp);
  t.Method("SelectBottom4barUp", &M::SelectBottom4barUp);
  t.Method("SelectBottom5barUp", &M::SelectBottom5barUp);
}
