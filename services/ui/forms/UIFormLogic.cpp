/*
 * Supplies the default page behaviour by switching the page's scene object on and off. Showing and
 * hiding go through SetVisible, which works only between OnOpen and OnClose, while covering
 * switches the object directly. OnInit must run before OnClose, since it records the layer that
 * closing restores.
 */
#include "services/ui/forms/UIFormLogic.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "services/app/SceneObjectUtil.h"
#include "services/ui/forms/UIForm.h"

namespace UI::Framework {

std::string UIFormLogic::Name() const { return object().name(); }
void UIFormLogic::SetName(const std::string& name) { object().SetName(name); }

void UIFormLogic::SetVisible(bool visible) {
  // Leaves the object untouched before OnOpen and after OnClose.
  if (!Available) {
    engine::Log::Warning("UI form '" + Name() + "' is not available.");
    return;
  }
  if (_visible == visible) return;
  _visible = visible;
  InternalSetVisible(visible);
}

void UIFormLogic::OnInit(const std::any&) {
  if (!CachedTransform) CachedTransform = &transform();
  UIForm_ = engine::Ref<UIForm>(object().GetComponent<UIForm>());
  _originalLayer = object().layer();
}

void UIFormLogic::OnOpen(const std::any&) {
  // Must precede SetVisible, which would otherwise only log a warning and leave the page hidden.
  Available = true;
  SetVisible(true);
}

void UIFormLogic::OnClose(bool, const std::any&) {
  orvo::services::SceneObjectUtil::SetLayerRecursively(object(), _originalLayer);
  // Hides while Available is still true, for the same reason.
  SetVisible(false);
  Available = false;
}

void UIFormLogic::OnPause() { SetVisible(false); }
void UIFormLogic::OnResume() { SetVisible(true); }
// Bypasses SetVisible, so _visible keeps its value while the page is covered.
void UIFormLogic::OnCover() { object().SetActive(false); }
void UIFormLogic::OnReveal() { object().SetActive(true); }
void UIFormLogic::InternalSetVisible(bool visible) { object().SetActive(visible); }

}  // namespace UI::Framework

ENGINE_REGISTER_TYPE(UI::Framework::UIFormLogic, "UI.Framework.UIFormLogic") { t.Base<engine::Behaviour>(); }
