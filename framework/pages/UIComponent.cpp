/*
 * Passes page calls on to the page module after checking that the class is a concrete page class.
 * Awake fetches the module and Start initialises it; without a module, calls do nothing or return
 * null or false. The message box calls pack their parameters into the argument list that
 * MessageBoxPage::OnOpen unpacks.
 */
#include "framework/pages/UIComponent.h"

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/pages/MessageBoxPage.h"

namespace OrvoFramework {

void UIComponent::Awake() { m_UIManager = AwakeService<IUIManager>("ui manager is invalid."); }

void UIComponent::Start() {
  // The module looks this component up through GameComponentEntry and searches its object for the
  // root node, so both must be in place by now.
  if (m_UIManager) m_UIManager->InitUIManager();
}

bool UIComponent::IsPageClass(Type type) {
  // Looked up once, on the first call, and kept, so UILogicBase must be registered by then.
  static const engine::TypeInfo* base = engine::TypeCatalogue::Instance().Find<UILogicBase>();
  return type != nullptr && base != nullptr && type->IsSubclassOf(*base) && !type->isAbstract;
}

UILogicBase* UIComponent::OpenUI(Type type, const UIArgs& args) {
  if (!IsPageClass(type) || !m_UIManager) return nullptr;
  return m_UIManager->OpenUI(type, args);
}

void UIComponent::CloseUI(Type type) {
  if (IsPageClass(type) && m_UIManager) m_UIManager->CloseUI(type);
}

void UIComponent::DestroyUI(Type type) {
  if (IsPageClass(type) && m_UIManager) m_UIManager->DestroyUI(type);
}

UILogicBase* UIComponent::GetUI(Type type) const {
  if (!IsPageClass(type) || !m_UIManager) return nullptr;
  return m_UIManager->GetUI(type);
}

void UIComponent::DeleteUINode(UILogicBase* logicBase) {
  if (m_UIManager) m_UIManager->DeleteUINode(logicBase);
}

bool UIComponent::IsHideAll() const { return m_UIManager && m_UIManager->IsHideAll(); }

void UIComponent::SetIsHideAll(bool value) {
  if (m_UIManager) m_UIManager->SetIsHideAll(value);
}

void UIComponent::OpenMessageBox(const std::string& message, std::function<void()> sureAction,
                                 std::function<void()> cancelAction, const std::string& sureTxt,
                                 const std::string& cancelTxt, const std::string& title,
                                 engine::Ref<engine::Object> actionOwner) {
  // Order and exact types must match what MessageBoxPage::OnOpen reads by index: 0 is the style, 4
  // and 6 are the actions, 7 is the owner.
  OpenUI<MessageBoxPage>(UIArgs{0, title, message, sureTxt, std::move(sureAction), cancelTxt, std::move(cancelAction),
                                std::move(actionOwner)});
}

void UIComponent::OpenSingleMessageBox(const std::string& message, std::function<void()> sureAction,
                                       const std::string& sureTxt, const std::string& title,
                                       engine::Ref<engine::Object> actionOwner) {
  // The empty cancel text and action fill places 5 and 6, which keeps the owner at 7.
  OpenUI<MessageBoxPage>(UIArgs{1, title, message, sureTxt, std::move(sureAction), std::string(),
                                std::function<void()>(), std::move(actionOwner)});
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::UIComponent, "OrvoFramework.UIComponent") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
}
