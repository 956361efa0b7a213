/*
 * Handles the drag and drop of bus parts onto their places. The collider sits on a child of the
 * part, so Task5SelectIcon forwards its trigger contacts to the part, which gathers the touched
 * places in TriggrtObjs. On a drop the part looks there for a place with its own name, reveals the
 * finished piece on a match, plays a sound and publishes the result with the sound's length. The
 * page listens for that event and does the counting.
 */
#include "subgames/bus/act5/Task5Items.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/bus/shell/TaskNodeBase.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {
namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- place

void Task5ResponseItem::Awake() {
  // An Icon that is already set is kept; the child named "Icon" is just the fallback.
  if (!Icon) {
    if (engine::Transform* icon = transform().Find("Icon")) Icon = engine::Ref<engine::SceneObject>(&icon->object());
  }
}

void Task5ResponseItem::Start() { Show(Icon, false); }

bool Task5ResponseItem::Shown() const { return Icon && Icon->activeSelf(); }

void Task5ResponseItem::ShowItem() {
  Show(Icon, true);
  // The outline picture gives way to the finished part, and HideItem turns it back on.
  if (auto* outline = sceneObject()->GetComponent<engine::ui::Image>()) outline->SetEnabled(false);
  Show(patSysObj, true);
  // The timer holds the sparkle's own Ref, so its callback does not touch this place. The sparkle
  // goes after 2 seconds while the icon stays.
  engine::Ref<engine::SceneObject> sparkle = patSysObj;
  kit::TimeToolkit::SetTimeout(
      kSparkleSeconds, [sparkle] { Show(sparkle, false); }, engine::Ref<engine::Object>(this));
}

void Task5ResponseItem::HideItem() {
  Show(Icon, false);
  if (auto* outline = sceneObject()->GetComponent<engine::ui::Image>()) outline->SetEnabled(true);
  Show(patSysObj, false);
}

// ---------------------------------------------------------------- part

void Taskt5DragItem::Awake() {
  // Group is not among the fields registered below, so it is looked up on the part's own object.
  if (!Group) Group = engine::Ref<engine::ui::CanvasGroup>(sceneObject()->GetComponent<engine::ui::CanvasGroup>());
}

void Taskt5DragItem::SetCanvasGroupAlpha(float alpha) {
  if (auto* group = Group.get()) group->alpha = alpha;
}

// The two icons swap: the default one shows at rest, the other while the part is being moved.
void Taskt5DragItem::ShowMoving(bool moving) {
  Show(DefaultIcon, !moving);
  Show(SelectIcon, moving);
}

void Taskt5DragItem::OnPicked() { Show(Selected, true); }

void Taskt5DragItem::OnMoved() { ShowMoving(true); }

// The loop does not stop at the first match, so a later contact wins. If the part is named A and
// touched places named A, B and A in that order, the second A is returned; with B alone the result
// is null.
Task5ResponseItem* Taskt5DragItem::CheckEquals() const {
  Task5ResponseItem* hit = nullptr;
  for (const auto& place : TriggrtObjs) {
    if (place && NameOf(*place) == NameOf(*this)) hit = place.get();
  }
  return hit;
}

void Taskt5DragItem::OnDropped() {
  Show(Selected, false);
  Task5ResponseItem* hit = CheckEquals();
  engine::Log::Info("TriggerObj :" + (hit == nullptr ? std::string("null") : NameOf(*hit)));
  ShowMoving(false);
  const bool win = hit != nullptr;
  if (win) {
    IsSucc = true;
    // Both the part's own place and the touched one are filled, as several places may bear the
    // same name. If they are the same place, the second call just sets the same state again.
    if (auto* own = Posobj.get()) own->ShowItem();
    hit->ShowItem();
    // The part is made transparent and not deactivated; the page restores its alpha when the act
    // opens.
    SetCanvasGroupAlpha(0.0f);
  }
  // A clip that cannot be found still answers (with no wait), so the drop counts.
  StartRoutine(PlayClipThen(win ? Constants::CommonSucc : Constants::CommonError, true, [win](float length) {
    BusTaskPage::Publish(Task5DragResponseEvent::Create(win, length));
  }));
  // Contacts are dropped after CheckEquals has used them, so that this drop's places cannot count
  // for the next one.
  TriggrtObjs.clear();
  _isTrigger = false;
}

// ---------------------------------------------------------------- collider child

void Task5SelectIcon::Start() {
  // Climbs from the direct parent and stops at the nearest part; a DragItem that is already set
  // skips the climb. If none is found, the contacts below are ignored.
  for (engine::Transform* at = transform().parent(); at != nullptr && !DragItem; at = at->parent())
    DragItem = engine::Ref<Taskt5DragItem>(at->object().GetComponent<Taskt5DragItem>());
  if (!DragItem) engine::Log::Error("[bus] act 5 collider " + sceneObject()->name() + " belongs to no part");
}

void Task5SelectIcon::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  if (auto* item = DragItem.get()) item->TriggerEnter2D(other);
}
void Task5SelectIcon::OnTriggerStay2D(engine::physics::Collider2D* other) {
  if (auto* item = DragItem.get()) item->TriggerStay2D(other);
}
void Task5SelectIcon::OnTriggerExit2D(engine::physics::Collider2D* other) {
  if (auto* item = DragItem.get()) item->TriggerExit2D(other);
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task5ResponseItem, "Task5ResponseItem") {
  using T = orvo::bus::Task5ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("Icon", &T::Icon);
  t.Field("patSysObj", &T::patSysObj);
}

ENGINE_REGISTER_TYPE(orvo::bus::Taskt5DragItem, "Taskt5DragItem") {
  using T = orvo::bus::Taskt5DragItem;
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &T::m_isPrecision);
  t.Field("Posobj", &T::Posobj);
  t.Field("Selected", &T::Selected);
  // This is the picture shown while the part moves, not the Task5SelectIcon behaviour that carries
  // the contacts.
  t.Field("SelectIcon", &T::SelectIcon);
  t.Field("DefaultIcon", &T::DefaultIcon);
}

ENGINE_REGISTER_TYPE(orvo::bus::Task5SelectIcon, "Task5SelectIcon") { t.Base<engine::Behaviour>(); }
