#pragma once
// The scene component of the page module (GameMain.UI). Every operation first checks the class: it must
// be a page class (derived from UILogicBase, not abstract); otherwise open and get give none and close
// and destroy do nothing, without a log line.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/TypeCatalogue.h"
#include "framework/kernel/GameFrameworkComponent.h"
#include "framework/pages/IUIManager.h"

namespace OrvoFramework {

class UIComponent : public GameFrameworkComponent {
 public:
  using Type = const engine::TypeInfo*;

  template <class T>
  T* OpenUI(const UIArgs& args = {}) {
    return dynamic_cast<T*>(OpenUI(Find<T>(), args));
  }
  UILogicBase* OpenUI(Type type, const UIArgs& args = {});
  template <class T>
  void CloseUI() {
    CloseUI(Find<T>());
  }
  void CloseUI(Type type);
  template <class T>
  void DestroyUI() {
    DestroyUI(Find<T>());
  }
  void DestroyUI(Type type);
  template <class T>
  T* GetUI() const {
    return dynamic_cast<T*>(GetUI(Find<T>()));
  }
  UILogicBase* GetUI(Type type) const;
  void DeleteUINode(UILogicBase* logicBase);
  bool IsHideAll() const;
  void SetIsHideAll(bool value);

  // The framework's message box, two buttons or one; it closes itself after a button. An action owner,
  // when given, is held weakly: after it is destroyed the buttons only close the box.
  void OpenMessageBox(const std::string& message, std::function<void()> sureAction = nullptr,
                      std::function<void()> cancelAction = nullptr, const std::string& sureTxt = "确定",
                      const std::string& cancelTxt = "取消", const std::string& title = "提示信息",
                      engine::Ref<engine::Object> actionOwner = {});
  void OpenSingleMessageBox(const std::string& message, std::function<void()> sureAction = nullptr,
                            const std::string& sureTxt = "确定", const std::string& title = "提示信息",
                            engine::Ref<engine::Object> actionOwner = {});

  IUIManager* Manager() const { return m_UIManager.get(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  template <class T>
  static Type Find() {
    return engine::TypeCatalogue::Instance().Find<T>();
  }
  static bool IsPageClass(Type type);

  std::shared_ptr<IUIManager> m_UIManager;
};

}  // namespace OrvoFramework
