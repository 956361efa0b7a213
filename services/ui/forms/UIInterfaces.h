/*
 * Declares abstract contracts only, with engine types forward-declared, so that forms, groups and
 * helpers can refer to each other without including one another's classes. Groups drive forms
 * through the life-cycle hooks, and forms point back to their group.
 */
#pragma once
// What the form manager, its groups and the page instances know of each other.
#include <any>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Asset;
}

namespace UI::Framework {

class IUIGroup;

// One open page as its group sees it. The serial id tells apart several forms made from the same
// asset, which share an asset name.
class IUIForm {
 public:
  virtual ~IUIForm() = default;
  virtual int SerialId() const = 0;
  virtual const std::string& UIFormAssetName() const = 0;
  // The form's scene object.
  virtual engine::SceneObject* Handle() = 0;
  virtual IUIGroup* UIGroup() const = 0;
  virtual int DepthInUIGroup() const = 0;
  // When true, a running form makes its group pause the forms beneath it; when false, they are
  // covered but go on updating.
  virtual bool PauseCoveredUIForm() const = 0;
  // Runs for new and reused instances alike; isNewInstance lets an implementation limit one-time
  // setup to the first case.
  virtual void OnInit(int serialId, const std::string& uiFormAssetName, IUIGroup* uiGroup, bool pauseCoveredUIForm,
                      bool isNewInstance, const std::any& userData) = 0;
  virtual void OnRecycle() = 0;
  virtual void OnOpen(const std::any& userData) = 0;
  virtual void OnClose(bool isShutdown, const std::any& userData) = 0;
  // Pausing and covering are separate states: a covered form may still get OnUpdate, a paused one
  // does not.
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
  virtual void OnCover() = 0;
  virtual void OnReveal() = 0;
  virtual void OnRefocus(const std::any& userData) = 0;
  virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) = 0;
  // The top form's depthInUIGroup equals the number of forms in the group, and the bottom one's is
  // 1.
  virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) = 0;
};

// Receives the group's depth when it changes, which keeps the group free of canvas code.
class IUIGroupHelper {
 public:
  virtual ~IUIGroupHelper() = default;
  virtual void SetDepth(int depth) = 0;
};

class IUIGroup {
 public:
  virtual ~IUIGroup() = default;
  virtual const std::string& Name() const = 0;
  virtual int Depth() const = 0;
  virtual void SetDepth(int depth) = 0;
  virtual bool Pause() const = 0;
  virtual void SetPause(bool pause) = 0;
  virtual int UIFormCount() const = 0;
  virtual IUIForm* CurrentUIForm() const = 0;
  virtual IUIGroupHelper* Helper() const = 0;
  virtual bool HasUIForm(int serialId) const = 0;
  virtual bool HasUIForm(const std::string& uiFormAssetName) const = 0;
  // Returns null when no form matches, so callers must test the result.
  virtual IUIForm* GetUIForm(int serialId) const = 0;
  virtual IUIForm* GetUIForm(const std::string& uiFormAssetName) const = 0;
  virtual std::vector<IUIForm*> GetUIForms(const std::string& uiFormAssetName) const = 0;
  virtual void GetUIForms(const std::string& uiFormAssetName, std::vector<IUIForm*>* results) const = 0;
  virtual std::vector<IUIForm*> GetAllUIForms() const = 0;
  virtual void GetAllUIForms(std::vector<IUIForm*>* results) const = 0;
};

// Instantiates, attaches and destroys page instances.
class IUIFormHelper {
 public:
  virtual ~IUIFormHelper() = default;
  virtual engine::SceneObject* InstantiateUIForm(const std::shared_ptr<engine::Asset>& uiFormAsset) = 0;
  virtual IUIForm* CreateUIForm(engine::SceneObject* uiFormInstance, IUIGroup* uiGroup, const std::any& userData) = 0;
  virtual void ReleaseUIForm(const std::shared_ptr<engine::Asset>& uiFormAsset, engine::SceneObject* uiFormInstance) = 0;
};

}  // namespace UI::Framework
