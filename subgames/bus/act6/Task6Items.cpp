/*
 * Lets a piece of clothing be tried on the driver and answers with two clips in a row. The dropped
 * piece's object name chooses which picture the place shows, and the name "Correct" also decides
 * that the drop was right. The first clip tells right from wrong, the second is the piece's own;
 * the result is published once the second clip's length is known. A wrong piece then returns to
 * the wardrobe, while a right one stays on the driver.
 */
#include "subgames/bus/act6/Task6Items.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "framework/kernel/Log.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/bus/shell/TaskNodeBase.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {
namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- place

void Task6ResponseItem::RestItem() {
  for (const auto* worn : {&Error1, &Error2, &Error3, &Correct}) Show(*worn, false);
  if (auto* effect = patSysObj.get()) effect->sceneObject()->SetActive(false);
}

void Task6ResponseItem::ShowItem(const std::string& showName) {
  // All four pictures are hidden first, so at most one piece is worn. The name "Error2" shows that
  // picture and stops before the effect; an unknown name leaves the driver with none.
  for (const auto* worn : {&Error1, &Error2, &Error3, &Correct}) Show(*worn, false);
  if (showName == "Error1") Show(Error1, true);
  if (showName == "Error2") Show(Error2, true);
  if (showName == "Error3") Show(Error3, true);
  if (showName != Task6DragItem::kRightName) return;
  Show(Correct, true);
  auto* effect = patSysObj.get();
  if (effect == nullptr) return;
  // The effect's object is switched on before it plays and hidden again after one run of its clip.
  effect->sceneObject()->SetActive(true);
  effect->SkeletonPlay(0, "animation", false);
  engine::Ref<engine::SceneObject> shown(effect->sceneObject());
  kit::TimeToolkit::SetTimeout(
      effect->GetSkeletonClipLength("animation"), [shown] { Show(shown, false); },
      engine::Ref<engine::Object>(this));
}

// Goes by the active pictures and not by a stored name; an empty result means that nothing is
// worn.
std::string Task6ResponseItem::Worn() const {
  if (Correct && Correct->activeSelf()) return "Correct";
  if (Error1 && Error1->activeSelf()) return "Error1";
  if (Error2 && Error2->activeSelf()) return "Error2";
  if (Error3 && Error3->activeSelf()) return "Error3";
  return "";
}

// ---------------------------------------------------------------- piece

engine::ui::Image* Task6DragItem::Picture() const { return sceneObject()->GetComponent<engine::ui::Image>(); }

// Changes the picture's alpha and leaves the object active.
void Task6DragItem::SetShown(bool shown) {
  if (auto* image = Picture()) image->color.a = shown ? 1.0f : 0.0f;
}

bool Task6DragItem::Shown() const {
  auto* image = Picture();
  return image != nullptr && image->color.a > 0.0f;
}

void Task6DragItem::ShowMask(bool shown) { Show(Mask, shown); }

bool Task6DragItem::Counts(const Task6ResponseItem& place) const {
  return BearsPosobjName(place);
}

void Task6DragItem::OnDropped() {
  // A drop that misses the place just gets its mask back and publishes nothing.
  ShowMask(true);
  if (!_isTrigger) return;
  ShowMask(false);
  auto* place = Posobj.get();
  if (place != nullptr) place->ShowItem(NameOf(*this));
  SetShown(false);
  // Announced before the clips start. The matching not-busy event comes from the page, after it
  // has handled the result.
  BusTaskPage::Publish(Task6DragBusyEvent::Create(true));
  engine::Ref<Task6DragItem> self(this);
  const bool right = NameOf(*this) == kRightName;
  OrvoFramework::Log::Info(right ? "拖拽正确" : "拖拽错误");
  // Each clip that cannot be found ends its wait at once, so the drop is still answered.
  StartRoutine(PlayClipThen(right ? Constants::CommonSucc : Constants::CommonError, true, [self, right](float first) {
    kit::TimeToolkit::SetTimeout(
        first,
        [self, right] {
          if (!self) return;
          self->StartRoutine(PlayClipThen(self->Clip, true, [self, right](float named) {
            // Published before the Ref is tested, so the page gets its answer even if the piece
            // vanished while its clip was being fetched.
            BusTaskPage::Publish(Task6DragResponseEvent::Create(right, named));
            if (!self) return;
            if (right) {
              // A right piece stays hidden in the wardrobe until the page shows it again on
              // opening.
              self->IsSucc = true;
              return;
            }
            // The page waits the same length before it publishes not-busy, so the driver is
            // cleared at about the time the next drag is announced as possible.
            kit::TimeToolkit::SetTimeout(
                named,
                [self] {
                  if (!self) return;
                  if (auto* own = self->Posobj.get()) own->RestItem();
                  self->SetShown(true);
                  self->ShowMask(true);
                },
                engine::Ref<engine::Object>(self.get()));
          }));
        },
        engine::Ref<engine::Object>(self.get()));
  }));
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task6ResponseItem, "Task6ResponseItem") {
  using T = orvo::bus::Task6ResponseItem;
  t.Base<engine::Behaviour>();
  t.Field("Error1", &T::Error1);
  t.Field("Error2", &T::Error2);
  t.Field("Error3", &T::Error3);
  t.Field("Correct", &T::Correct);
  t.Field("patSysObj", &T::patSysObj);
}

ENGINE_REGISTER_TYPE(orvo::bus::Task6DragItem, "Task6DragItem") {
  using T = orvo::bus::Task6DragItem;
  t.Base<engine::Behaviour>();
  t.Field("m_isPrecision", &T::m_isPrecision);
  t.Field("Posobj", &T::Posobj);
  t.Field("Mask", &T::Mask);
  t.Field("Clip", &T::Clip);
}
