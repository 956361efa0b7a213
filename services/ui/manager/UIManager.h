/*
 * Declares the single manager that carries a page from request to close. An open's settings travel
 * as an OpenUIFormInfo inside the loader's untyped user data, and the private Load callbacks
 * receive them back with the outcome. InternalOpenUIForm then takes a ready scene instance,
 * whether new or reused, and the event lists tell subscribers how the open or close went. Loading
 * opens are tracked by serial id, open forms through their groups, and closing forms through two
 * queues. Groups are owned here, while forms are handed around as plain pointers.
 */
#pragma once
// The hub's page system. A page ("UI form") is an instance of a page template from the main content
// package; every open form lives in one of the named UI groups, stacked by depth. Opening returns a
// serial id at once and the form opens when its template is loaded; closed instances wait for the next
// frame and then go to the instance pool for reuse or are destroyed.
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/HandlerList.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "services/config/AppUIConfigAsset.h"
#include "services/ui/forms/UIGroup.h"
#include "services/ui/loader/ResourceManager.h"
#include "services/ui/manager/UIEventArgs.h"
#include "services/ui/pages/PopupDialog.h"
#include "services/ui/pool/Reference.h"

namespace UI::Framework {

class UIManager : public Dox44::Utils::BehaviourSingleton<UIManager> {
 public:
  using PageEntry = orvo::services::AppUIConfigAsset::UIAsset;
  using UIGroup = Framework::UIGroup;
  using TemplatePtr = std::shared_ptr<engine::TemplateAsset>;
  using OpenSuccessCb = std::function<void(const Event::OpenUIFormSuccessEventArgs&)>;
  using OpenFailedCb = std::function<void(const Event::OpenUIFormFailureEventArgs&)>;

  // Handlers get the manager by reference and the arguments as const, so one subscriber cannot
  // change what the next one sees.
  template <class Args>
  using EventHandlers = engine::HandlerList<UIManager&, const Args&>;

  static constexpr int InstancePoolCapacity = 10;

  // What an open has to remember while its template loads. Group is a borrowed pointer to an
  // object owned by _uiGroups, so it must not be used after that group is removed.
  struct OpenUIFormInfo {
    int SerialId = 0;
    UIGroup* Group = nullptr;
    bool PauseCoveredUIForm = false;
    std::any UserData;
    // Resets the fields for another use without freeing the struct. Clearing UserData also lets go
    // of whatever the std::any holds.
    void Dispose() {
      SerialId = 0;
      Group = nullptr;
      PauseCoveredUIForm = false;
      UserData.reset();
    }
  };

  // A page instance with its template and the factory that made it.
  class UIFormInstanceObject {
   public:
    static UIFormInstanceObject* Create(const std::string& name, std::shared_ptr<engine::Asset> uiFormAsset,
                                        engine::SceneObject* uiFormInstance, IUIFormHelper* uiFormHelper);
    void Dispose();
    const std::string& Name() const { return Name_; }
    engine::SceneObject* Target() const { return Target_.get(); }

   private:
    // Shared ownership keeps the template alive for as long as this object holds it, even if the
    // loader or the opener has dropped theirs.
    std::shared_ptr<engine::Asset> _uiFormAsset;
    IUIFormHelper* _uiFormHelper = nullptr;
    std::string Name_;
    engine::Ref<engine::SceneObject> Target_;
  };

  // Closed instances by page asset name, reused by the next open of the same page.
  class ReferencePool {
   public:
    using InstanceReference = Pool::Reference<UIFormInstanceObject>;
    explicit ReferencePool(int capacity) : _capacity(capacity) {}
    ~ReferencePool();
    // Both maps hold plain pointers, so a copied pool would work on the very same
    // InstanceReference objects as the first one.
    ReferencePool(const ReferencePool&) = delete;
    ReferencePool& operator=(const ReferencePool&) = delete;

    UIFormInstanceObject* Spawn(const std::string& assetName);
    void Register(UIFormInstanceObject* instance);
    void UnSpawn(engine::SceneObject* target, bool recycle);
    InstanceReference* GetObject(engine::SceneObject* target) const;
    void Release() {}
    // Forgets an instance that was destroyed from outside.
    void Drop(engine::SceneObject* target);
    // Counts scene objects, not page names: two instances of one page tracked in _objectMap give
    // 2, though they share one key in _instanceObjects.
    int Count() const { return static_cast<int>(_objectMap.size()); }
    int Capacity() const { return _capacity; }

   private:
    // Two indexes over the same kind of pointer: by page name for Spawn, and by scene object for
    // callers that hold only the instance. Change them together, or a reference removed from one
    // can still be reached through the other.
    std::map<std::string, std::vector<InstanceReference*>> _instanceObjects;
    std::map<engine::SceneObject*, InstanceReference*> _objectMap;
    int _capacity;
  };

  ~UIManager() override;

  // The page table held by the instance.
  static orvo::services::AppUIConfigAsset* UIAsset();
  // Taken by value and moved, so the caller's own pointer stays intact unless it moves it in. A
  // null pointer leaves the manager without a table.
  void SetPortrait(std::shared_ptr<orvo::services::AppUIConfigAsset> table) { portrait = std::move(table); }
  // Returns a reference to the member itself, so a later SetPortrait changes what it shows. Copy
  // the pointer to keep the present table alive.
  const std::shared_ptr<orvo::services::AppUIConfigAsset>& Portrait() const { return portrait; }

  // Opens.
  int OpenUIForm(const TemplatePtr& uiFormAsset, const std::string& Path, const std::string& uiGroupName,
                 bool pauseCoveredUIForm, const std::any& userData);
  int OpenUIForm(const TemplatePtr& uiFormAsset, const std::string& Path, const std::string& uiGroupName,
                 const std::any& userData);
  int OpenUIForm(const PageEntry& uiAsset, const std::any& userData);
  // The pause flag counts only when user data follows it. In OpenUIForm(entry, true) the
  // two-argument overload is chosen and true becomes the user data, so write OpenUIForm(entry,
  // true, std::any{}).
  int OpenUIForm(const PageEntry& uiAsset, bool pauseCoveredUIForm, const std::any& userData);
  int OpenUIForm(const PageEntry& uiAsset, OpenSuccessCb openSuccessCb, OpenFailedCb openFailedCb,
                 const std::any& userData);
  int OpenUIForm(const TemplatePtr& uiFormAsset, const std::string& Path, const std::string& groupName,
                 OpenSuccessCb openSuccessCb, OpenFailedCb openFailedCb, const std::any& userData);
  int ReplaceUIForm(const PageEntry& uiAsset, const std::any& userData);
  // The bool here is recycle, while in the same position of OpenUIForm it is the pause flag. It
  // also needs the third argument, or it ends up as user data.
  int ReplaceUIForm(const PageEntry& uiAsset, bool recycle, const std::any& userData);

  // The page table's toast with its text, staying `stayTime` seconds.
  static constexpr float DefaultToastStay = 2.0f;
  int ShowToast(const std::string& text);
  int ShowToast(const std::string& text, float stayTime);

  // The page table's dialog, in its own group (OpenDialog) or in "System" (OpenSystemDialog). A
  // cancel callback, even an empty one, gives the dialog a second button.
  using BtnClickCb = PopupDialog::BtnClickCb;
  int OpenDialog(const std::string& text, BtnClickCb confirm);
  int OpenDialog(const std::string& text, BtnClickCb confirm, BtnClickCb cancel);
  int OpenDialog(const std::string& title, const std::string& text, BtnClickCb confirm);
  int OpenDialog(const std::string& title, const std::string& text, BtnClickCb confirm, BtnClickCb cancel);
  // Button data can carry a label as well as a callback, and PopupDialog falls back to its default
  // label when HasLabel is false. The one-button overloads take only a callback, so they cannot
  // set a label.
  int OpenDialog(const std::string& text, PopupDialogButtonData confirm, PopupDialogButtonData cancel);
  int OpenDialog(const std::string& title, const std::string& text, PopupDialogButtonData confirm,
                 PopupDialogButtonData cancel);
  int OpenSystemDialog(const std::string& text, BtnClickCb confirm);
  int OpenSystemDialog(const std::string& text, BtnClickCb confirm, BtnClickCb cancel);
  int OpenSystemDialog(const std::string& title, const std::string& text, BtnClickCb confirm);
  int OpenSystemDialog(const std::string& title, const std::string& text, BtnClickCb confirm, BtnClickCb cancel);
  int OpenSystemDialog(const std::string& text, PopupDialogButtonData confirm, PopupDialogButtonData cancel);
  int OpenSystemDialog(const std::string& title, const std::string& text, PopupDialogButtonData confirm,
                       PopupDialogButtonData cancel);

  // Closes.
  void CloseUIForm(int serialId, bool recycle);
  // Pass a real std::any here. A plain number or string literal converts to bool more readily than
  // to std::any, so CloseUIForm(id, 5) picks the overload above with recycle set to true.
  void CloseUIForm(int serialId, const std::any& userData);
  void CloseUIForm(int serialId, bool recycle, const std::any& userData);
  void CloseUIForm(IUIForm* uiForm, bool recycle);
  void CloseUIForm(IUIForm* uiForm, const std::any& userData);
  void CloseUIForm(IUIForm* uiForm, bool recycle, const std::any& userData);
  void CloseAllLoadedUIForms(const std::any& userData);
  void CloseAllLoadingUIForms();
  void RefocusUIForm(IUIForm* uiForm, const std::any& userData);

  // Groups.
  bool HasUIGroup(const std::string& uiGroupName) const;
  // The group stays owned by _uiGroups, so callers must not delete it. Adding further groups does
  // not move it, because the vector stores unique_ptrs, but the pointer ends with the group's
  // removal.
  UIGroup* GetUIGroup(const std::string& uiGroupName) const;
  std::vector<IUIGroup*> GetAllUIGroups() const;
  void GetAllUIGroups(std::vector<IUIGroup*>* results) const;
  int UIGroupCount() const { return static_cast<int>(_uiGroups.size()); }
  bool AddUIGroup(const std::string& uiGroupName, int uiGroupDepth);
  bool AddUIGroup(const std::string& uiGroupName, int uiGroupDepth, IUIGroupHelper* uiGroupHelper);
  bool RemoveUIGroup(const std::string& uiGroupName);

  // Forms.
  bool HasUIForm(int serialId) const;
  bool HasUIForm(const std::string& uiFormAssetName) const;
  IUIForm* GetUIForm(int serialId) const;
  IUIForm* GetUIForm(const std::string& uiFormAssetName) const;
  // Returns a list because one page may be open several times under different serial ids; the
  // singular lookup by name can give only one of them.
  std::vector<IUIForm*> GetUIForms(const std::string& uiFormAssetName) const;
  void GetUIForms(const std::string& uiFormAssetName, std::vector<IUIForm*>* results) const;
  std::vector<IUIForm*> GetAllLoadedUIForms() const;
  void GetAllLoadedUIForms(std::vector<IUIForm*>* results) const;
  std::vector<int> GetAllLoadingUIFormSerialIds() const;
  void GetAllLoadingUIFormSerialIds(std::vector<int>* results) const;
  bool IsLoadingUIForm(int serialId) const;
  bool IsLoadingUIForm(const std::string& uiFormAssetName) const;
  // Lets a holder of a plain form pointer check it before use. PopupDialog does so after its click
  // handlers, since one of them may already have closed the dialog.
  bool IsValidUIForm(IUIForm* uiForm) const;

  void SetUIFormHelper(IUIFormHelper* uiFormHelper);
  void DoUpdate(float elapseSeconds, float realElapseSeconds);
  void Shutdown();
  bool IsShutdown() const { return _isShutdown; }
  // Dereferences the pointer unchecked, so it may be called only while _instancePool is set.
  const ReferencePool& InstancePool() const { return *_instancePool; }

  // Events.
  EventHandlers<Event::OpenUIFormSuccessEventArgs>& OnOpenUIFormSuccess() { return openSuccess_; }
  // Each accessor returns the manager's own list, so changes made through it affect later events
  // directly.
  EventHandlers<Event::OpenUIFormFailureEventArgs>& OnOpenUIFormFailure() { return openFailure_; }
  EventHandlers<Event::OpenUIFormUpdateEventArgs>& OnOpenUIFormUpdate() { return openUpdate_; }
  EventHandlers<Event::OpenUIFormDependencyAssetEventArgs>& OnOpenUIFormDependencyAsset() { return openDependency_; }
  EventHandlers<Event::CloseUIFormCompleteEventArgs>& OnCloseUIFormComplete() { return closeComplete_; }

  // A form destroyed behind the manager's back (with its scene) leaves every group, queue and the pool.
  void ForgetUIForm(IUIForm* uiForm, engine::SceneObject* handle);

  void HandleAwake() override;
  void HandleApplicationQuit() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void InternalOpenUIForm(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup,
                          engine::SceneObject* uiFormInstance, bool pauseCoveredUIForm, bool isNewInstance,
                          float duration, const std::any& userData);
  void LoadAssetSuccessCallback(const std::string& uiFormAssetName, const std::shared_ptr<engine::Asset>& uiFormAsset,
                                float duration, const std::any& userData);
  void LoadAssetFailureCallback(const std::string& uiFormAssetName, ResourceManager::LoadResourceStatus status,
                                const std::string& errorMessage, const std::any& userData);
  void LoadAssetUpdateCallback(const std::string& uiFormAssetName, float progress, const std::any& userData);
  void LoadAssetDependencyAssetCallback(const std::string& uiFormAssetName, const std::string& dependencyAssetName,
                                        int loadedCount, int totalCount, const std::any& userData);
  // The form must receive the data as a std::any holding a PopupDialogData itself.
  // PopupDialog::OnOpen casts to exactly that type and ignores anything else, a pointer to it
  // included.
  int OpenDialogData(const PopupDialogData& data, bool system);
  // Recovers the typed open settings from the std::any that a load callback receives.
  static OpenUIFormInfo* RequireOpenInfo(const std::any& userData);
  bool OwnsGroup(const IUIGroup* group) const;
  // The live group the form records as its own; null when that group is gone.
  UIGroup* LiveGroupOf(const IUIForm& uiForm) const;

  std::shared_ptr<orvo::services::AppUIConfigAsset> portrait;
  // Groups in the order they were added.
  std::vector<std::unique_ptr<UIGroup>> _uiGroups;
  // Serial id to page asset name. Two pending opens of one page are two entries, so a search by
  // name has to go through the values.
  std::map<int, std::string> _uiFormsBeingLoaded;
  // Keyed by serial id, so giving up one pending open leaves another open of the same page alone.
  std::set<int> _uiFormsToReleaseOnLoad;
  // Both queues hold plain pointers until the next frame, so a form destroyed from outside must be
  // taken out of them first, or the queue would lead to a dead object.
  std::deque<IUIForm*> _recycleQueue;
  std::deque<IUIForm*> _destroyQueue;
  std::unique_ptr<ResourceManager::LoadAssetCallbacks> _loadAssetCallbacks;
  // Members are destroyed in reverse order of declaration, so the pool goes before the groups,
  // after the destructor body has run.
  std::unique_ptr<ReferencePool> _instancePool;
  IUIFormHelper* _uiFormHelper = nullptr;
  int _serial = 0;
  bool _isShutdown = false;
  EventHandlers<Event::OpenUIFormSuccessEventArgs> openSuccess_;
  EventHandlers<Event::OpenUIFormFailureEventArgs> openFailure_;
  EventHandlers<Event::OpenUIFormUpdateEventArgs> openUpdate_;
  EventHandlers<Event::OpenUIFormDependencyAssetEventArgs> openDependency_;
  EventHandlers<Event::CloseUIFormCompleteEventArgs> closeComplete_;
  float _lastRealTime = 0;
  float _currentRealTime = 0;
};

}  // namespace UI::Framework
