/*
 * Runs act 15 in two parts joined by a tap. InitTaskProcedure waits for the start and the
 * narration, then shows the hints and binds the button; the first tap starts AirInflation, which
 * places the gun, lets the fuel run, plays the ending and moves on. A missing gun or tap spot only
 * skips the steps that need it, and the act still reaches its end.
 */
#include "subgames/bus/act15/Task15Page.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "framework/pages/UIType.h"
#include "subgames/bus/shell/BusConstants.h"

namespace orvo::bus {

void Task15Page::OnInit() {
  BusTaskPage::OnInit();
  GunControl = engine::Ref<Task15GunControl>(GetVariableComponent<Task15GunControl>("mGun1"));
  TyreRect = engine::Ref<engine::ui::RectTransform>(GetVariableComponent<engine::ui::RectTransform>("mBtnTyre"));
  if (!GunControl || !TyreRect) engine::Log::Error("[bus] act 15 lacks its fuel gun or the spot to tap");
}

void Task15Page::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  StartRoutine(InitTaskProcedure());
}

engine::Routine Task15Page::InitTaskProcedure() {
  auto started = engine::Until([this] { return StartTask(); });
  co_await started;
  engine::Routine intro = PlayAndWaitAudioClip(Constants::Task15kaiChangbai);
  co_await intro;
  SetNodeActive("mTyreLight", true);
  SetNodeActive("mGuideClickHand", true);
  // Bound only now: a tap during the narration does nothing.
  engine::Ref<Task15Page> self(this);
  AddButtonClick("mBtnTyre", [self] {
    if (self) self->BtnTyreClicked();
  });
}

void Task15Page::BtnTyreClicked() {
  // The flag is set before the routine starts, so a second tap cannot run AirInflation alongside
  // the first and call AutoNextTask twice.
  if (Clicked) return;
  Clicked = true;
  SetNodeActive("mTyreLight", false);
  SetNodeActive("mGuideClickHand", false);
  StartRoutine(AirInflation());
}

engine::Routine Task15Page::AirInflation() {
  engine::SceneObject* hand = GunControl ? GunControl->GunHand.get() : nullptr;
  if (hand != nullptr) {
    engine::Transform& gun = hand->transform();
    gun.SetLocalScale({-1.0f, 1.0f, 1.0f});
    // The spot's position is copied to the hand directly, while scale and angles are set relative
    // to the hand's own parent.
    if (TyreRect) gun.SetPosition(TyreRect->position());
    gun.SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
  }
  co_await engine::Seconds(kGunSeconds);
  if (auto* control = GunControl.get()) control->StartMove();
  co_await engine::Seconds(kFuelSeconds);
  // GunControl is read again after each wait, as the object may have gone in the meantime; `hand`
  // from the top is not reused for the same reason.
  if (auto* control = GunControl.get()) {
    control->EndMove();
    if (auto* back = control->GunHand.get()) {
      // The rest pose is written out, not remembered: scale 1, position zero and no rotation
      // within the parent. A template that rests the hand elsewhere would need these values
      // changed.
      back->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
      back->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
      back->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
  }
  SetNodeActive("mEnd", true);
  engine::Routine closing = PlayAndWaitAudioClip(Constants::Task15JieShu);
  co_await closing;
  SetNodeActive("mEnd", false);
  AutoNextTask();
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task15Page, "Task15Page") {
  t.Base<orvo::bus::BusTaskPage>();
  OrvoFramework::UIResource::Register(
      t.info(), "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/MainTask/Task15Page.template",
      OrvoFramework::UIType::RootUILayer);
}
