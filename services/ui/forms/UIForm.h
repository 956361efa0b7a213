#pragma once
// The component on every page instance that the form manager and the groups talk to. It stores the
// form's identity and forwards each life-cycle step to the page's UIFormLogic, catching and logging
// whatever the page code throws, so that the manager always finishes its own bookkeeping.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/ui/forms/UIInterfaces.h"
#include "services/ui/manager/UIEventArgs.h"

namespace engine {
class TemplateAsset;
}

namespace UI::Framework {

class UIFormLogic;
class UIGroupHelper;
class UIManager;

class UIForm : public engine::Behaviour, public IUIForm {
 public:
  int SerialId() const override { return SerialId_; }
  const std::string& UIFormAssetName() const override { return UIFormAssetName_; }
  engine::SceneObject* Handle() override { return &object(); }
  IUIGroup* UIGroup() const override { return UIGroup_; }
  int DepthInUIGroup() const override { return DepthInUIGroup_; }
  bool PauseCoveredUIForm() const override { return PauseCoveredUIForm_; }
  UIFormLogic* Logic() const { return Logic_.get(); }

  void OnInit(int serialId, const std::string& uiFormAssetName, IUIGroup* uiGroup, bool pauseCoveredUIForm,
              bool isNewInstance, const std::any& userData) override;
  void OnRecycle() override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnPause() override;
  void OnResume() override;
  void OnCover() override;
  void OnReveal() override;
  void OnRefocus(const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

  // Closes this form through the manager.
  void CloseUIForm(bool recycle);
  // Opens a child form into this form's inner group (made on first use).
  int OpenUIForm(const std::shared_ptr<engine::TemplateAsset>& uiFormAsset, const std::string& path,
                 std::function<void(const Event::OpenUIFormSuccessEventArgs&)> openSuccessCb,
                 std::function<void(const Event::OpenUIFormFailureEventArgs&)> openFailedCb,
                 const std::any& userData);
  // The name of this form's inner group.
  std::string InnerGroupName() const;
  bool HasInnerGroup() const { return static_cast<bool>(_uiGroupHelper); }
  // The manager that opened this form; told when the form is destroyed behind its back.
  void SetManager(UIManager* manager);
  void OnDestroy() override;

 private:
  // Runs one step of the logic, logging what it throws.
  void Guard(const char* step, const std::function<void(UIFormLogic&)>& call);
  void CloseInnerGroup();

  int SerialId_ = 0;
  std::string UIFormAssetName_;
  IUIGroup* UIGroup_ = nullptr;
  int DepthInUIGroup_ = 0;
  bool PauseCoveredUIForm_ = true;
  engine::Ref<UIFormLogic> Logic_;
  engine::Ref<UIGroupHelper> _uiGroupHelper;
  engine::Ref<UIManager> manager_;
};

}  // namespace UI::Framework
