/*
 * Drives one garden item from its icon in the strip to its place in the garden. Gesture callbacks
 * change itemState: taking makes it Created, Update turns that into moving once the item has risen
 * out of the strip, and release plants it, sends it back, or bins it. Update redraws scale, marks
 * and parent from that state each frame, while trigger callbacks keep the overlap counts it reads.
 * Houses differ from other items: they need one of four plots, whose occupants are held in
 * GameControl. References shared across the scene may have to be copied from a strip item first.
 */
#include "subgames/excavator/sidemodes/garden/ItemMoveControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "subgames/excavator/sidemodes/garden/BGSceneControl.h"
#include "subgames/excavator/sidemodes/garden/GameControl.h"
#include "subgames/excavator/sidemodes/garden/GardenConstants.h"
#include "subgames/excavator/sidemodes/garden/GardenCreateSave.h"
#include "subgames/excavator/sidemodes/garden/GardenLinks.h"

namespace orvo::excavator {

namespace {

// Floor of the perspective factor, so an item near the upper edge of the scene does not shrink to
// nothing.
constexpr float kMinPerspective = 0.15f;
// Distance from a screen edge within which a dragged item asks the background to scroll.
constexpr float kEdge = 10.0f;
// Height above the lower left marker an item has to pass before it counts as out of the strip.
constexpr float kLeaveStrip = 20.0f;
constexpr float kCarFactor = 0.6f;
constexpr float kBinScale = 0.2f;
constexpr float kLeavingScale = 0.15f;
// Shared by the removal of a binned item and the hiding of the bin.
constexpr float kBinDelay = 0.4f;
// The fixed scale of a planted house on plots 1 to 4.
constexpr float kPlotScale[ItemMoveControl::kPlots] = {0.45f, 0.5f, 0.23f, 0.15f};

void Show(const engine::Ref<engine::ui::Image>& image, bool on) {
  if (auto* i = image.get()) i->SetEnabled(on);
}

BGSceneControl* Background() { return BGSceneControl::Instance(); }

void Log(const std::string& text) { engine::Log::Info("[garden] " + text); }

}  // namespace

std::string ItemMoveControl::Describe() const { return sceneObject()->tag(); }

void ItemMoveControl::Start() {
  // An item loaded from a save keeps the lastPos it was given; the others start from where they
  // stand.
  if (!LoadFromDb) lastPos = transform().position();
  Invoke("shownullInit", 1.0f);
}

void ItemMoveControl::SetGestures(bool drag, bool pressure) {
  if (auto* d = dragGesture.get()) d->dragEnabled = drag;
  if (auto* p = pressureGesture.get()) p->scaleEnabled = pressure;
}

void ItemMoveControl::HideMarks() {
  Show(accept, false);
  Show(reject, false);
  Show(deleteMark, false);
}

void ItemMoveControl::PlotHighlightsOff() {
  for (int plot = 1; plot <= kPlots; ++plot) Show(PlotImage(plot), false);
}

void ItemMoveControl::AllowStripScrolling(bool on) {
  if (auto* strip = scrollRect.get()) strip->horizontal = on;
}

void ItemMoveControl::PictureSelection(bool on) {
  // Until the item has left the strip, selecting it does not touch the background.
  if (!startToCheckLow) return;
  if (auto* bg = Background()) on ? bg->SetTapfySelected() : bg->DisableSetTapfySelected();
}

void ItemMoveControl::ShowGardenPicture() {
  if (auto* picture = rawImage.get()) {
    picture->SetNativeSize();
    picture->SetEnabled(true);
  }
  Show(smallImage, false);
}

void ItemMoveControl::Update() {
  auto& own = transform();
  // Runs before the early returns below, so the temporary layer follows the background's scale in
  // every state.
  if (auto* temp = Temptrans.get(); temp != nullptr && BGtrans) temp->SetLocalScale(BGtrans->localScale());
  engine::Vec3 p = own.position();
  if (SceneRightHigh && SceneLeftLow) {
    const float high = SceneRightHigh->position().y;
    const float span = high - SceneLeftLow->position().y;
    // Height becomes size: with high at 100 and low at 0, an item at 40 gets 60 / 100 = 0.6, and
    // one at 95 gets 0.05, raised to 0.15. A zero span keeps the last factor instead of dividing
    // by it.
    if (span != 0) scaleRation = std::max(kMinPerspective, std::fabs(high - p.y) / span);
  }
  if (changeParent) return;

  // Read before Created becomes moving further down, so the upper limit applies from the frame
  // after that change.
  const bool dragged = itemState == ItemState::MovingStateInTheScene;
  if (dragged && UIRightHigh) {
    const float top = UIRightHigh->position().y;
    if (p.y > top) p.y = top;
    delta = top - p.y;
    if (delta < kEdge)
      if (auto* bg = Background()) bg->SetToMoveUp();
  }
  // A one-way switch: once set, nothing in these methods clears it, so an item that dips back
  // towards the strip goes on being treated as a garden item.
  if (UILeftLow && p.y - UILeftLow->position().y > kLeaveStrip && !startToCheckLow) {
    startToCheckLow = true;
    ChangeParentTemp();
  }
  if (p != own.position()) own.SetPosition(p);
  // An item still in the strip stops here and keeps its icon, its state and its scale.
  if (!startToCheckLow) return;

  Show(MainImage, false);
  if (itemState == ItemState::Created) itemState = ItemState::MovingStateInTheScene;
  ShowGardenPicture();
  if (auto* pressure = pressureGesture.get()) pressure->scaleEnabled = false;
  const bool planted = itemState == ItemState::PlantedInTheScene;
  p = own.position();
  // A planted item is exempt, since it moves with the background and may rightly lie below the
  // visible edge.
  if (!planted && UILeftLow) {
    const float low = UILeftLow->position().y;
    if (p.y < low) p.y = low;
    if (p.y - low < kEdge)
      if (auto* bg = Background()) bg->SetToMoveDown();
  }
  // Works once per release. Release switches the gestures on and sets the flag; this switches them
  // off again, so a planted item stays put until HeldFor2Seconds re-enables dragging.
  if (own.localScale().x <= 1 && toDisableScale) {
    toDisableScale = false;
    SetGestures(false, false);
  }
  if (Describe().rfind("car", 0) == 0) scaleRationItem = kCarFactor;
  float scale = scaleRation * scaleRationItem;
  if (planted) {
    ChangeParentBG();
    // A house on a plot ignores perspective: on plot 3 its scale is 0.23 at any height. Other
    // planted items keep the computed scale.
    if (IsHouse())
      if (const int plot = FirstPlot(); plot > 0) scale = kPlotScale[plot - 1];
  }

  // Entries and exits are counted apart, so overlapping green areas work: after 2 entries and 1
  // exit the item is still over one of them.
  canBePlanted = enterGreenCnt > exitGreenCnt;
  Show(accept, canBePlanted);
  Show(reject, !canBePlanted);
  Show(deleteMark, false);
  // Green ground does not count for a house, so the marks just set are replaced: refused by
  // default, accepted as soon as one plot is under it. The flags are refreshed only while it is
  // not planted, which is how a placed house remembers its plot.
  if (IsHouse() && !planted) {
    Show(reject, true);
    Show(accept, false);
    for (int plot = 1; plot <= kPlots; ++plot) {
      const bool over = PlotEntries(plot) > PlotExits(plot);
      PlotFlag(plot) = over;
      Show(PlotImage(plot), over);
      if (over) {
        Show(accept, true);
        Show(reject, false);
      }
    }
  }

  auto* highlight = oulineChild ? oulineChild.get() : outline.get();
  if (itemState == ItemState::MovingStateInTheScene) {
    if (highlight != nullptr) highlight->SetEnabled(true);
    // Moves the item to the temporary layer if it was picked up from the planted group, keeping
    // its world position.
    if (auto* layer = parentTemp.get(); layer != nullptr && own.parent() != layer) own.SetParent(layer, true);
  } else {
    if (auto* o = outline.get()) o->SetEnabled(false);
    if (auto* o = oulineChild.get()) o->SetEnabled(false);
    // Has to follow the marks above, which are switched on without regard to the planted state.
    if (planted) HideMarks();
  }
  if (itemState == ItemState::ToBeDestroy) {
    HideMarks();
    // Replaces the computed scale, so the perspective cannot enlarge an item again while it waits
    // in the bin.
    scale = kLeavingScale;
  }
  own.SetLocalScale({scale, scale, scale});

  if (itemState == ItemState::MovingStateInTheScene) {
    p = own.position();
    if (UILeftLow && UIRightHigh) {
      const float left = UILeftLow->position().x;
      const float right = UIRightHigh->position().x;
      // std::clamp needs its lower bound first, hence min and max in case the two markers are
      // swapped.
      p.x = std::clamp(p.x, std::min(left, right), std::max(left, right));
      if (auto* bg = Background()) {
        if (right - p.x < kEdge) bg->SetToMoveRight();
        if (p.x - left < kEdge) bg->SetToMoveLeft();
      }
      if (p != own.position()) own.SetPosition(p);
    }
    // The delete mark takes over from accept and reject, but only for items that were planted
    // before; a new item over the bin is judged like anywhere else.
    if (IsInRubishContainer && oncePlanted) {
      Show(accept, false);
      Show(reject, false);
      Show(deleteMark, true);
    }
    // Repeated each frame of the drag; release switches scrolling back on.
    AllowStripScrolling(false);
  }
}

void ItemMoveControl::OnTriggerEnter2D(engine::physics::Collider2D* other) { Count(other, true); }
void ItemMoveControl::OnTriggerExit2D(engine::physics::Collider2D* other) { Count(other, false); }

// Adds to the entry or exit total for the area's tag. The totals only grow; what matters is their
// difference, which Update turns into flags. Areas with other tags are ignored.
void ItemMoveControl::Count(engine::physics::Collider2D* other, bool enter) {
  if (other == nullptr) return;
  const std::string& tag = other->sceneObject()->tag();
  if (tag == kGreenTag) {
    ++(enter ? enterGreenCnt : exitGreenCnt);
    return;
  }
  for (int plot = 1; plot <= kPlots; ++plot)
    if (tag == std::string(kPlotTagPrefix) + std::to_string(plot)) ++(enter ? PlotEntries(plot) : PlotExits(plot));
}

void ItemMoveControl::SetisSelected() {
  PictureSelection(true);
  // An item already in play is only highlighted; the steps below are for one still lying in the
  // strip.
  if (itemState != ItemState::None) return;
  if (auto* slot = ItemStartTrans.get()) {
    // The strip keeps an icon of its own in the slot.
    engine::SceneObject* icon = engine::Instantiate(*sceneObject(), slot->sceneObject(), true);
    if (icon != nullptr) {
      icon->SetName(sceneObject()->name());
      icon->transform().SetSiblingIndex(0);
    }
  }
  garden::PlayUi(GardenConstants::clickSecMenu);
  itemState = ItemState::Created;
  Log("item taken: " + Describe());
}

// Ends a touch and decides where the item stays. The bin is checked first, then a plot for a house
// or green ground for anything else; failing that, Refuse sends it back or removes it.
void ItemMoveControl::SetNotisSelected() {
  garden::RequestSave();
  SetGestures(true, true);
  if (itemState == ItemState::None) return;
  AllowStripScrolling(true);
  Invoke("DisableRubishObj", kBinDelay);
  // Lets the next Update switch off the gestures enabled above, once the scale is at most 1.
  toDisableScale = true;
  HideMarks();
  const bool house = IsHouse();
  if (house) PlotHighlightsOff();
  PictureSelection(false);

  // Set when Refuse has destroyed the item, so that it is not put into the planted group and
  // sorted afterwards.
  bool gone = false;
  if (itemState == ItemState::MovingStateInTheScene) {
    if (IsInRubishContainer && oncePlanted) {
      if (auto* bin = Rubish.get()) transform().SetPosition(bin->position());
      transform().SetLocalScale({kBinScale, kBinScale, kBinScale});
      garden::PlayUi(GardenConstants::deleteSound);
      Invoke("DestroyItem", kBinDelay);
      // Keeps Update from treating the item as dragged during the delay. The early return skips
      // the save request at the end; DestroyItem makes its own once the item is removed.
      itemState = ItemState::ToBeDestroy;
      Diagnose(house ? 2 : 1, "88honme");
      Log("item deleted: " + Describe());
      return;
    }
    if (house) {
      // Over two plots at once the lower number wins, as with flags 2 and 3 set giving plot 2.
      const int plot = FirstPlot();
      if (plot > 0)
        PlaceOnPlot(plot);
      else
        gone = Refuse();
    } else if (canBePlanted) {
      Plant();
    } else {
      gone = Refuse();
    }
    if (!gone) {
      // The parent comes first, because SetTransform sorts only the children of the group.
      ChangeParentBG();
      SetTransform();
    }
  }
  if (house && !gone) ChangeParentBG();
  // Still Created means the item never rose out of the strip. SetisSelected has left a copy in the
  // slot, so this one can go.
  if (itemState == ItemState::Created) {
    Log("item put back: " + Describe());
    engine::Object::Destroy(sceneObject());
  }
  garden::RequestSave();
  if (house) Diagnose(0, "66honme");
}

void ItemMoveControl::Plant() {
  lastPos = transform().position();
  itemState = ItemState::PlantedInTheScene;
  oncePlanted = true;
  Log("item planted: " + Describe());
}

// Returns true when the item was destroyed, which is the case for one that never had a place. One
// planted before returns to lastPos and counts as planted again.
bool ItemMoveControl::Refuse() {
  if (!oncePlanted) {
    Log("item refused: " + Describe());
    engine::Object::Destroy(sceneObject());
    return true;
  }
  transform().SetPosition(lastPos);
  itemState = ItemState::PlantedInTheScene;
  Log("item refused, back in place: " + Describe());
  return false;
}

void ItemMoveControl::PlaceOnPlot(int plot) {
  if (auto* spot = PlotPos(plot).get()) transform().SetPosition(spot->position());
  // Taken after the snap, so a later refused move brings the house back to the plot's spot and not
  // to where the finger let go.
  lastPos = transform().position();
  itemState = ItemState::PlantedInTheScene;
  oncePlanted = true;
  Log("item planted: " + Describe() + " on plot " + std::to_string(plot));
  auto* control = GameControl::Instance();
  if (control == nullptr) return;
  engine::Ref<ItemMoveControl>* slot = control->PlotHouse(plot);
  // Dropping a house on its own plot again must not destroy it, hence the comparison with this.
  if (auto* earlier = slot->get(); earlier != nullptr && earlier != this) {
    Log("house replaced on plot " + std::to_string(plot) + ": " + earlier->Describe());
    engine::Object::Destroy(earlier->sceneObject());
  }
  *slot = this;
  // A house occupies one plot at a time: moved from plot 2 to 3, it takes slot 3 and slot 2 is
  // emptied. Otherwise the next house put on plot 2 would destroy it as the earlier occupant.
  for (int other = 1; other <= kPlots; ++other)
    if (other != plot && control->PlotHouse(other)->get() == this) control->PlotHouse(other)->reset();
}

void ItemMoveControl::HeldFor2Seconds() {
  // Dragging is re-enabled whatever the state, but only a planted item is picked up. It goes
  // straight to moving, without the Created step or a new copy in the strip.
  if (auto* d = dragGesture.get()) d->dragEnabled = true;
  PictureSelection(false);
  if (itemState != ItemState::PlantedInTheScene) return;
  garden::PlayUi(GardenConstants::clickSecMenu);
  itemState = ItemState::MovingStateInTheScene;
  if (auto* control = GameControl::Instance()) control->EnableRubishObj();
  Log("item picked up: " + Describe());
}

void ItemMoveControl::DestroyItem() {
  engine::Object::Destroy(sceneObject());
  if (IsHouse()) PlotHighlightsOff();
  garden::RequestSave();
}

// Copies what belongs to the scene and is the same for every item. The item's own images, marks,
// outlines and gestures are left alone, as they must keep pointing at its own parts.
void ItemMoveControl::TakeSceneReferences(const ItemMoveControl& from) {
  parentTemp = from.parentTemp;
  ItemGroup = from.ItemGroup;
  UILeftLow = from.UILeftLow;
  UIRightHigh = from.UIRightHigh;
  SceneLeftLow = from.SceneLeftLow;
  SceneRightHigh = from.SceneRightHigh;
  home1Pos = from.home1Pos;
  home2Pos = from.home2Pos;
  home3Pos = from.home3Pos;
  home4Pos = from.home4Pos;
  home1Image = from.home1Image;
  home2Image = from.home2Image;
  home3Image = from.home3Image;
  home4Image = from.home4Image;
  Temptrans = from.Temptrans;
  BGtrans = from.BGtrans;
  ItemStartTrans = from.ItemStartTrans;
  Rubish = from.Rubish;
  RubishUp = from.RubishUp;
  RubishDown = from.RubishDown;
  RubishLeft = from.RubishLeft;
  RubishRigh = from.RubishRigh;
  scrollRect = from.scrollRect;
}

void ItemMoveControl::WireFromStrip() {
  if (HasSceneReferences()) return;
  const ItemMoveControl* wired = nullptr;
  for (const ItemMoveControl* item : engine::SceneObject::FindObjectsOfType<ItemMoveControl>(true)) {
    if (item == this || !item->HasSceneReferences()) continue;
    // An item with the same tag ends the search at once; failing that, the first wired item found
    // will do. Items without references of their own are passed over.
    if (item->Describe() == Describe()) {
      wired = item;
      break;
    }
    if (wired == nullptr) wired = item;
  }
  if (wired == nullptr) {
    engine::Log::Warning("[garden] " + Describe() + ": no strip item to take the scene's references from");
    return;
  }
  TakeSceneReferences(*wired);
}

// Puts an item into the garden without a drag. References are wired first, since the strip, the
// plots and their images are reached through them.
void ItemMoveControl::SetPlantedDefaut() {
  WireFromStrip();
  SetGestures(true, true);
  if (auto* icon = MainImage.get()) icon->SetNativeSize();
  ShowGardenPicture();
  if (auto* pressure = pressureGesture.get()) pressure->scaleEnabled = false;
  AllowStripScrolling(true);
  Invoke("DisableRubishObj", kBinDelay);
  toDisableScale = true;
  HideMarks();
  PictureSelection(false);
  if (!IsHouse()) {
    lastPos = transform().position();
    itemState = ItemState::PlantedInTheScene;
    oncePlanted = true;
    return;
  }
  PlotHighlightsOff();
  // A house must have its plot flag set beforehand: with home3CanBePlanted set it goes to plot 3.
  // With no flag set, its state stays as it was.
  if (const int plot = FirstPlot(); plot > 0) PlaceOnPlot(plot);
}

void ItemMoveControl::ChangeParentBG() {
  auto* group = ItemGroup.get();
  if (group != nullptr && transform().parent() != group) transform().SetParent(group, true);
}

void ItemMoveControl::ChangeParentTemp() {
  auto* layer = parentTemp.get();
  const bool dragging = dragGesture && dragGesture->isDragging();
  // Does nothing unless the drag gesture is running, so an item lifted by other means stays where
  // it is in the tree.
  if (layer == nullptr || !dragging) return;
  haveSetParentTemp = true;
  if (transform().parent() != layer) transform().SetParent(layer, true);
}

// Sorts the planted items from top to bottom, so a lower one comes later in the sibling order.
void ItemMoveControl::SetTransform() {
  auto* group = ItemGroup.get();
  if (group == nullptr) return;
  const size_t n = group->childCount();
  for (size_t i = 0; i < n; ++i) {
    // Selection sort on the live children: heights 10, 30, 20 become 30, 10, 20 after the first
    // pass and 30, 20, 10 after the second. Among equal heights the later child is moved ahead.
    size_t highest = i;
    for (size_t j = i; j < n; ++j)
      if (group->GetChild(j)->position().y >= group->GetChild(highest)->position().y) highest = j;
    group->GetChild(highest)->SetSiblingIndex(static_cast<int>(i));
  }
}

void ItemMoveControl::DisableRubishObj() {
  if (auto* control = GameControl::Instance()) control->DisableRubishObj();
}

void ItemMoveControl::shownullInit() {
  if (auto* save = GardenCreateSave::Instance()) shownull = save->shownull;
}

void ItemMoveControl::Diagnose(size_t line, const std::string& text) {
  // Lines outside the list are skipped, so calls made before shownullInit has filled it have no
  // effect.
  if (line < shownull.size())
    if (auto* t = shownull[line].get()) t->text = text;
}

bool ItemMoveControl::IsHouse() const {
  const std::string& tag = sceneObject()->tag();
  // Exactly home1 to home6: home7 and home12 are not houses. There are more kinds of house than
  // plots, so the digit says nothing about where a house stands.
  return tag.size() == 5 && tag.compare(0, 4, "home") == 0 && tag[4] >= '1' && tag[4] <= '6';
}

// Gives the lowest flagged plot, or 0 for none, so callers test for a value above 0 before using
// it as a plot number.
int ItemMoveControl::FirstPlot() const {
  for (int plot = 1; plot <= kPlots; ++plot)
    if (PlotFlag(plot)) return plot;
  return 0;
}

// This and the four lookups below share one rule: a number other than 1 to 3 means plot 4, so
// callers have to stay within 1 to kPlots.
bool& ItemMoveControl::PlotFlag(int plot) {
  switch (plot) {
    case 1: return home1CanBePlanted;
    case 2: return home2CanBePlanted;
    case 3: return home3CanBePlanted;
    default: return home4CanBePlanted;
  }
}

// The cast only reuses the switch above; the flag is returned by value, so nothing can be changed
// through it.
bool ItemMoveControl::PlotFlag(int plot) const { return const_cast<ItemMoveControl*>(this)->PlotFlag(plot); }

int& ItemMoveControl::PlotEntries(int plot) {
  switch (plot) {
    case 1: return enterHome1Cnt;
    case 2: return enterHome2Cnt;
    case 3: return enterHome3Cnt;
    default: return enterHome4Cnt;
  }
}

int& ItemMoveControl::PlotExits(int plot) {
  switch (plot) {
    case 1: return exitHome1Cnt;
    case 2: return exitHome2Cnt;
    case 3: return exitHome3Cnt;
    default: return exitHome4Cnt;
  }
}

engine::Ref<engine::Transform>& ItemMoveControl::PlotPos(int plot) {
  switch (plot) {
    case 1: return home1Pos;
    case 2: return home2Pos;
    case 3: return home3Pos;
    default: return home4Pos;
  }
}

engine::Ref<engine::ui::Image>& ItemMoveControl::PlotImage(int plot) {
  switch (plot) {
    case 1: return home1Image;
    case 2: return home2Image;
    case 3: return home3Image;
    default: return home4Image;
  }
}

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
  // The name differs from the member because delete is a reserved word in C++.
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
  t.Method("SetPlantedDefaut", &M::SetPlantedDefaut);
  // DestroyItem, DisableRubishObj and shownullInit are passed to Invoke as text, so the names here
  // and in those calls have to stay the same; the compiler cannot catch a mismatch.
  t.Method("DestroyItem", &M::DestroyItem);
  t.Method("ChangeParentBG", &M::ChangeParentBG);
  t.Method("ChangeParentTemp", &M::ChangeParentTemp);
  t.Method("SetTransform", &M::SetTransform);
  t.Method("DisableRubishObj", &M::DisableRubishObj);
  t.Method("shownullInit", &M::shownullInit);
}
