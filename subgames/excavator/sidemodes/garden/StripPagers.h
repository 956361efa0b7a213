#pragma once
// The strip pagers, one per button: each hides the page it leaves with its own button and shows the page
// it goes to with the buttons there. What each shows and hides is set in the scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace orvo::excavator {

class StripPager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::SceneObject>> toHide;
  std::vector<engine::Ref<engine::SceneObject>> toShow;

 protected:
  void Turn();
};

class CarNext : public StripPager {
 public:
  void showNextCar() { Turn(); }
};
class CarPre : public StripPager {
 public:
  void showPreCar() { Turn(); }
};
class CreatureNext : public StripPager {
 public:
  void showNext() { Turn(); }
};
class CreatureNext1 : public StripPager {
 public:
  void showNext1() { Turn(); }
};
class CreaturePre : public StripPager {
 public:
  void showPre() { Turn(); }
};
class CreaturePre1 : public StripPager {
 public:
  void showPre1() { Turn(); }
};
class equipmentNext : public StripPager {
 public:
  void showNext() { Turn(); }
};
class equipmentPre : public StripPager {
 public:
  void showPre() { Turn(); }
};

// Diagnostic: how many items stand in the garden.
class Testshow : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> ItemGroup;
  engine::Ref<engine::ui::Text> text;

  void Update() override;
};

}  // namespace orvo::excavator
