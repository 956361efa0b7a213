/*
 * Keeps one shared list of shown dialogs, which decides both who counts as shown and how high a
 * new canvas is drawn. Activate adds the dialog, ranks it and switches its object on; Deactivate
 * takes it off the list at once but, with an animator, switches the object off later. The two
 * calls must alternate: a repeated one is logged and ignored.
 */
#include "services/dialogs/Dialog.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "foundation/extensions/UICamera.h"
#include "foundation/motion/AnimatorHelper.h"
#include "foundation/runtime/Job.h"
#include "services/app/LDebug.h"
#include "services/audio/HomeAudio.h"

namespace Fenrow::Dialog {

using orvo::services::LDebug;

std::vector<engine::Ref<Dialog>>& Dialog::ListActiveDialog() {
  static std::vector<engine::Ref<Dialog>> list;
  return list;
}

bool Dialog::IsShown(const Dialog* dialog) {
  auto& list = ListActiveDialog();
  return std::any_of(list.begin(), list.end(), [&](const engine::Ref<Dialog>& d) { return d.get() == dialog; });
}

void Dialog::Awake() {
  if (engine::ui::Button* close = _closeButton.get())
    close->onClick.AddListener(engine::Delegate<void()>::Bind(this, &Dialog::Deactivate));
  CreatedHandle();
}

void Dialog::Activate() {
  if (IsShown(this)) {
    LDebug::LogError("Dialog", "Activate too many times.");
    return;
  }
  auto& list = ListActiveDialog();
  // Above every dialog still shown: a dialog shown again after another was hidden never shares an
  // order with one that stayed up.
  int highest = SortingOrderBase;
  // With nothing shown the order is 100 + 1 = 101. If dialogs at 101 and 102 are up and the first
  // is hidden and shown again, highest is 102 and it returns at 103.
  for (auto& shown : list)
    if (Dialog* d = shown.get()) highest = std::max(highest, d->sortingOrder_);
  list.emplace_back(this);
  sortingOrder_ = highest + 1;
  if (auto* canvas = object().GetComponentInChildren<engine::ui::Canvas>(true)) canvas->sortingOrder = sortingOrder_;
  LDebug::Log("Dialog", "Show dialog  canvas sorting order " + std::to_string(sortingOrder_));
  object().SetActive(true);
  if (engine::anim::Animator* animator = _animator.get()) Dox44::Utils::AnimatorHelper::SetTrigger(animator, "Show");
  Dox44::Utils::UICamera* uiCamera = Dox44::Utils::UICamera::Instance();
  SetCamera(uiCamera ? uiCamera->Camera.get() : nullptr);
  orvo::services::AudioClipHelper::Instance();
  if (OnOpen) OnOpen();
}

void Dialog::Deactivate() {
  if (!IsShown(this)) {
    LDebug::LogError("Dialog", "Deactivate no contain dialog.");
    return;
  }
  // Off the list before the delay starts, because the delayed job reads the list to tell whether
  // the dialog was shown again meanwhile.
  std::erase_if(ListActiveDialog(), [&](const engine::Ref<Dialog>& d) { return d.get() == this; });
  if (engine::anim::Animator* animator = _animator.get()) {
    Dox44::Utils::AnimatorHelper::SetTrigger(animator, "Hide");
    // The object stays on for 0.15 s so the hide can play; the job does nothing if the dialog is
    // gone or back on the list by then.
    Dox44::Utils::JobUtils::Delay(HideSeconds, [self = engine::Ref<Dialog>(this)] {
      if (Dialog* dialog = self.get())
        if (!IsShown(dialog)) dialog->object().SetActive(false);
    });
  } else {
    object().SetActive(false);
  }
  // OnClose serves one close: it is emptied before it runs, so a new one set by the callback
  // survives. It does not wait for the hide delay.
  if (OnClose) {
    auto close = std::move(OnClose);
    OnClose = nullptr;
    close();
  }
}

void Dialog::SetCamera(engine::Camera* camera) {
  auto* canvas = object().GetComponentInChildren<engine::ui::Canvas>(true);
  // Without a canvas nothing changes, the Camera field included.
  if (!canvas) return;
  Camera = engine::Ref<engine::Camera>(camera);
  canvas->worldCamera = engine::Ref<engine::Camera>(camera);
}

std::string Dialog::GetDialogName() const {
  std::string name = object().name();
  const std::string clone = "(Clone)";
  // Searches from the start after each cut, so "Shop(Clone)(Clone)" becomes "Shop".
  for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone)) name.erase(at, clone.size());
  return name;
}

}  // namespace Fenrow::Dialog

ENGINE_REGISTER_TYPE(Fenrow::Dialog::Dialog, "Fenrow.Dialog.Dialog") {
  t.Base<engine::Behaviour>();
  t.Field("_closeButton", &Fenrow::Dialog::Dialog::_closeButton);
  t.Field("_animator", &Fenrow::Dialog::Dialog::_animator);
}
