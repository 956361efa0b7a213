#pragma once
// The garden's two-level item menu: the menu button opens the first-level panel of five category buttons
// (or closes everything), and each category button opens that category's strip. The five tabs switch
// between their normal and selected look.
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RawImage.h"

namespace orvo::excavator {

class MenuControl : public engine::Behaviour {
 public:
  static constexpr int kPanels = 5;

  engine::Ref<engine::SceneObject> Leftbar;
  engine::Ref<engine::SceneObject> Bottom1bar, Bottom2bar, Bottom3bar, Bottom4bar, Bottom5bar;
  engine::Ref<engine::SceneObject> Bottom;
  bool LeftbarisActive = false;
  bool Bottom1barisActive = false, Bottom2barisActive = false, Bottom3barisActive = false,
       Bottom4barisActive = false, Bottom5barisActive = false;
  bool BottomisActive = false;
  engine::Ref<engine::ui::RawImage> bar1Image, bar2Image, bar3Image, bar4Image, bar5Image;
  engine::Ref<engine::ui::RawImage> bar1ImageSelected, bar2ImageSelected, bar3ImageSelected, bar4ImageSelected,
      bar5ImageSelected;
  engine::Ref<engine::anim::Animation> starAni;

  void ClickStart();
  void ClickBottom1bar() { ClickBottom(1); }
  void ClickBottom2bar() { ClickBottom(2); }
  void ClickBottom3bar() { ClickBottom(3); }
  void ClickBottom4bar() { ClickBottom(4); }
  void ClickBottom5bar() { ClickBottom(5); }
  void SelectBottom1bar() { SelectTab(1); }
  void SelectBottom2bar() { SelectTab(2); }
  void SelectBottom3bar() { SelectTab(3); }
  void SelectBottom4bar() { SelectTab(4); }
  void SelectBottom5bar() { SelectTab(5); }
  void SelectBottom1barUp() {}
  void SelectBottom2barUp() {}
  void SelectBottom3barUp() {}
  void SelectBottom4barUp() {}
  void SelectBottom5barUp() {}

  // Category button N and tab N (1 to 5).
  void ClickBottom(int n);
  void SelectTab(int n);
  // Panel, its flag and tab N (1 to 5).
  engine::Ref<engine::SceneObject>& Panel(int n);
  bool& PanelFlag(int n);
  engine::Ref<engine::ui::RawImage>& TabImage(int n);
  engine::Ref<engine::ui::RawImage>& TabSelectedImage(int n);

 private:
  static void SetShown(const engine::Ref<engine::SceneObject>& object, bool on);
};

}  // namespace orvo::excavator
