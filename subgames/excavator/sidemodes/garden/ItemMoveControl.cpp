#include "subgames/excavator/sidemodes/garden/ItemMoveControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::excavator {

void ItemMoveControl::Start() {}
void ItemMoveControl::Update() {}
void ItemMoveControl::OnTriggerEnter2D(engine::physics::Collider2D*) {}
void ItemMoveControl::OnTriggerExit2D(engine::physics::Collider2D*) {}
void ItemMoveControl::SetisSelected() {}
void ItemMoveControl::SetNotisSelected() {}
void ItemMoveControl::HeldFor2Seconds() {}
void ItemMoveControl::SetPlantedDefaut() {}
void ItemMoveControl::DestroyItem() {}
void ItemMoveControl::ChangeParentBG() {}
void ItemMoveControl::ChangeParentTemp() {}
void ItemMoveControl::SetTransform() {}
void ItemMoveControl::DisableRubishObj() {}
void ItemMoveControl::shownullInit() {}

bool ItemMoveControl::IsHouse() const {
  const std::string& tag = sceneObject()->tag();
  return tag.size() == 5 && tag.compare(0, 4, "home") == 0 && tag[4] >= '1' && tag[4] <= '6';
}

bool& ItemMoveControl::PlotFlag(int plot) {
  switch (plot) {
    case 1: return home1CanBePlanted;
    case 2: return home2CanBePlanted;
    case 3: return home3CanBePlanted;
    default: return home4CanBePlanted;
  }
}

bool ItemMoveControl::PlotFlag(int plot) const { return const_cast<ItemMoveControl*>(this)->PlotFlag(plot); }

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::ItemMoveControl, "ItemMoveControl") {
  using M = orvo::excavator::ItemMoveControl;
  t.Base<engine::Behaviour>();
  t.Field("itemState", &M::itemState);
  t.Field("changeParent", &M::changeParent);
  t.Field("parentTemp", &M::parentTemp);
  t.Field("ItemGroup", &M::ItemGroup);
  t.Field("UILeftLow", &M::UILeftLow);
  t.Field("UIRightHigh", &M::UIRightHigh);
  t.Field("SceneLeftLow", &M::SceneLeftLow);
  t.Field("SceneRightHigh", &M::SceneRightHigh);
  t.Field("dragGesture", &M::dragGesture);
  t.Field("pressureGesture", &M::pressureGesture);
  t.Field("scaleRationItem", &M::scaleRationItem);
  t.Field("rawImage", &M::rawImage);
  t.Field("MainImage", &M::MainImage);
  t.Field("smallImage", &M::smallImage);
  t.Field("accept", &M::accept);
  t.Field("reject", &M::reject);
  t.Field("delete", &M::deleteMark);
  t.Field("outline", &M::outline);
  t.Field("oulineChild", &M::oulineChild);
  t.Field("home1Pos", &M::home1Pos);
  t.Field("home2Pos", &M::home2Pos);
  t.Field("home3Pos", &M::home3Pos);
  t.Field("home4Pos", &M::home4Pos);
  t.Field("home1Image", &M::home1Image);
  t.Field("home2Image", &M::home2Image);
  t.Field("home3Image", &M::home3Image);
  t.Field("home4Image", &M::home4Image);
  t.Field("Temptrans", &M::Temptrans);
  t.Field("BGtrans", &M::BGtrans);
  t.Field("ItemStartTrans", &M::ItemStartTrans);
  t.Field("Rubish", &M::Rubish);
  t.Field("RubishUp", &M::RubishUp);
  t.Field("RubishDown", &M::RubishDown);
  t.Field("RubishLeft", &M::RubishLeft);
  t.Field("RubishRigh", &M::RubishRigh);
  t.Field("scrollRect", &M::scrollRect);
  t.Field("shownull", &M::shownull);
  t.Method("SetisSelected", &M::SetisSelected);
  t.Method("SetNotisSelected", &M::SetNotisSelected);
  t.Method("HeldFor2Seconds", &M::HeldFor2Seconds);
  t.Method("DestroyItem", &M::DestroyItem);
}
