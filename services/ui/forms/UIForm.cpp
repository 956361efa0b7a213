/*
 * Relays life-cycle calls to the page logic found on the same scene object, and runs a private
 * group for child forms. OnInit has to come first, since it stores the serial id and finds the
 * logic that the later steps use. OpenUIForm makes the child group on demand, and OnClose tears it
 * down before the page's own close step. The serial id ties these together because the child
 * group's name is built from it, so OnRecycle, which zeroes the id, belongs after OnClose.
 */
#include "services/ui/forms/UIForm.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "services/ui/forms/UIFormLogic.h"
#include "services/ui/forms/UIGroupHelper.h"
#include "services/ui/manager/UIManager.h"

namespace UI::Framework {

// Does nothing when the form has no logic. An exception from the page stops here: a std::exception
// contributes its what() text and anything else a fixed text, so a caller looping over several
// forms carries on with the next one.
void UIForm::Guard(const char* step, const std::function<void(UIFormLogic&)>& call) {
  UIFormLogic* logic = Logic_.get();
  if (!logic) return;
  std::string failure;
  try {
    call(*logic);
    return;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown exception";
  }
  engine::Log::Error("UI form '[" + std::to_string(SerialId_) + "]" + UIFormAssetName_ + "' " + step +
                     " with exception '" + failure + "'.");
}

void UIForm::OnInit(int serialId, const std::string& uiFormAssetName, IUIGroup* uiGroup, bool pauseCoveredUIForm,
                    bool isNewInstance, const std::any& userData) {
  SerialId_ = serialId;
  UIFormAssetName_ = uiFormAssetName;
  UIGroup_ = uiGroup;
  DepthInUIGroup_ = 0;
  PauseCoveredUIForm_ = pauseCoveredUIForm;
  // A reused instance keeps the logic found at its first init, and its page gets neither OnInit
  // nor this userData again; per-opening data has to arrive through OnOpen.
  if (!isNewInstance) return;
  Logic_ = engine::Ref<UIFormLogic>(object().GetComponent<UIFormLogic>());
  Guard("OnInit", [&](UIFormLogic& logic) { logic.OnInit(userData); });
}

void UIForm::OnRecycle() {
  // The page's hook runs before the reset, so it can still read the serial id and depth of the
  // form being recycled.
  Guard("OnRecycle", [](UIFormLogic& logic) { logic.OnRecycle(); });
  SerialId_ = 0;
  DepthInUIGroup_ = 0;
  PauseCoveredUIForm_ = true;
}

void UIForm::OnOpen(const std::any& userData) {
  // A page without a logic shows and hides with its form, as the base logic would show and hide it.
  if (!Logic_.get()) object().SetActive(true);
  Guard("OnOpen", [&](UIFormLogic& logic) { logic.OnOpen(userData); });
}

void UIForm::OnClose(bool isShutdown, const std::any& userData) {
  // Children close first, while the serial id still names their group and this page has not yet
  // run its own close step.
  CloseInnerGroup();
  if (!Logic_.get()) object().SetActive(false);
  Guard("OnClose", [&](UIFormLogic& logic) { logic.OnClose(isShutdown, userData); });
}

void UIForm::OnPause() {
  Guard("OnPause", [](UIFormLogic& logic) { logic.OnPause(); });
}
void UIForm::OnResume() {
  Guard("OnResume", [](UIFormLogic& logic) { logic.OnResume(); });
}
void UIForm::OnCover() {
  Guard("OnCover", [](UIFormLogic& logic) { logic.OnCover(); });
}
void UIForm::OnReveal() {
  Guard("OnReveal", [](UIFormLogic& logic) { logic.OnReveal(); });
}
void UIForm::OnRefocus(const std::any& userData) {
  Guard("OnRefocus", [&](UIFormLogic& logic) { logic.OnRefocus(userData); });
}
void UIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  Guard("OnUpdate", [&](UIFormLogic& logic) { logic.OnUpdate(elapseSeconds, realElapseSeconds); });
}
void UIForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
  // Stored before the hook, so page code that reads DepthInUIGroup() inside it gets the new value.
  DepthInUIGroup_ = depthInUIGroup;
  Guard("OnDepthChanged", [&](UIFormLogic& logic) { logic.OnDepthChanged(uiGroupDepth, depthInUIGroup); });
}

namespace {
// Prefers the manager that opened the form and falls back to the shared instance. The result can
// still be null, which is why both callers test it.
UIManager* ManagerOf(const engine::Ref<UIManager>& opener) {
  if (UIManager* manager = opener.get()) return manager;
  return UIManager::Instance();
}
}  // namespace

void UIForm::CloseUIForm(bool recycle) {
  if (UIManager* manager = ManagerOf(manager_)) manager->CloseUIForm(this, recycle, std::any{});
}

void UIForm::SetManager(UIManager* manager) { manager_ = engine::Ref<UIManager>(manager); }

void UIForm::OnDestroy() {
  if (UIManager* manager = manager_.get()) manager->ForgetUIForm(this, &object());
}

// Serial id 7 gives "7_inner_group". The name follows the current id, so forms with different ids
// get separate groups.
std::string UIForm::InnerGroupName() const { return std::to_string(SerialId_) + "_inner_group"; }

int UIForm::OpenUIForm(const std::shared_ptr<engine::TemplateAsset>& uiFormAsset, const std::string& path,
                       std::function<void(const Event::OpenUIFormSuccessEventArgs&)> openSuccessCb,
                       std::function<void(const Event::OpenUIFormFailureEventArgs&)> openFailedCb,
                       const std::any& userData) {
  UIManager* manager = ManagerOf(manager_);
  // Without a manager nothing is requested, and 0 is returned in place of the manager's result.
  if (!manager) return 0;
  const std::string groupName = InnerGroupName();
  if (!_uiGroupHelper || !manager->HasUIGroup(groupName)) {
    // Child forms render inside this form's own canvas order: no canvas of their own.
    _uiGroupHelper = engine::Ref<UIGroupHelper>(UIGroupHelper::AddGroup(transform(), groupName, 0, true));
    manager->AddUIGroup(groupName, 0, _uiGroupHelper.get());
  }
  return manager->OpenUIForm(uiFormAsset, path, groupName, std::move(openSuccessCb), std::move(openFailedCb), userData);
}

void UIForm::CloseInnerGroup() {
  UIGroupHelper* helper = _uiGroupHelper.get();
  if (!helper) return;
  // Cleared before the children close, so a nested call finds no helper and returns at once.
  _uiGroupHelper = nullptr;
  if (UIManager* manager = manager_.get()) {
    const std::string groupName = InnerGroupName();
    if (IUIGroup* inner = manager->GetUIGroup(groupName)) {
      // GetAllUIForms returns a separate vector, so closing a child may change the group's list
      // while this loop runs.
      for (IUIForm* child : inner->GetAllUIForms()) manager->CloseUIForm(child, false, std::any{});
      manager->RemoveUIGroup(groupName);
    }
  }
  // Comes after the group's removal, because the group was registered with a raw pointer to this
  // helper.
  engine::Object::Destroy(&helper->object());
}

}  // namespace UI::Framework

ENGINE_REGISTER_TYPE(UI::Framework::UIForm, "UI.Framework.UIForm") { t.Base<engine::Behaviour>(); }
