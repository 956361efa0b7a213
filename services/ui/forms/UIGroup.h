#pragma once
// A named stack of open forms: the first record is the top. After every change it decides each form's
// depth and whether it is covered and paused; once per frame it updates the forms from the top down to
// the first paused one.
#include <list>
#include <string>

#include "services/ui/forms/UIInterfaces.h"

namespace UI::Framework {

class UIGroup : public IUIGroup {
 public:
  struct UIFormInfo {
    IUIForm* UIForm = nullptr;
    bool Paused = true;
    bool Covered = true;
    static UIFormInfo* Create(IUIForm* uiForm);
    void Dispose() {
      UIForm = nullptr;
      Paused = false;
      Covered = false;
    }
  };

  UIGroup(std::string name, int depth, IUIGroupHelper* uiGroupHelper);
  ~UIGroup() override;
  UIGroup(const UIGroup&) = delete;
  UIGroup& operator=(const UIGroup&) = delete;

  const std::string& Name() const override { return name_; }
  int Depth() const override { return _depth; }
  void SetDepth(int depth) override;
  bool Pause() const override { return _pause; }
  void SetPause(bool pause) override;
  int UIFormCount() const override { return static_cast<int>(_uiFormInfos.size()); }
  IUIForm* CurrentUIForm() const override;
  IUIGroupHelper* Helper() const override { return helper_; }
  bool HasUIForm(int serialId) const override;
  bool HasUIForm(const std::string& uiFormAssetName) const override;
  IUIForm* GetUIForm(int serialId) const override;
  IUIForm* GetUIForm(const std::string& uiFormAssetName) const override;
  std::vector<IUIForm*> GetUIForms(const std::string& uiFormAssetName) const override;
  void GetUIForms(const std::string& uiFormAssetName, std::vector<IUIForm*>* results) const override;
  std::vector<IUIForm*> GetAllUIForms() const override;
  void GetAllUIForms(std::vector<IUIForm*>* results) const override;

  void Update(float elapseSeconds, float realElapseSeconds);
  void AddUIForm(IUIForm* uiForm);
  void RemoveUIForm(IUIForm* uiForm);
  void RefocusUIForm(IUIForm* uiForm, const std::any& userData);
  void Refresh();
  // Unlinks the form's record without any hook (the form is being destroyed); false when absent.
  bool ForgetUIForm(IUIForm* uiForm);
  UIFormInfo* GetUIFormInfo(IUIForm* uiForm) const;

 private:
  using Node = std::list<UIFormInfo*>::iterator;

  int _depth = 0;
  bool _pause = false;
  std::list<UIFormInfo*> _uiFormInfos;
  // Where a running update walk goes on; the end of the list outside a walk.
  Node _cachedNode;
  bool walking_ = false;
  std::string name_;
  IUIGroupHelper* helper_ = nullptr;
};

}  // namespace UI::Framework
