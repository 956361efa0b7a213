/*
 * Opens, updates and closes pages that live in named groups. An open gets a serial number, then
 * either reuses an idle instance from the pool or waits for ResourceManager to deliver the
 * template; both ways meet in InternalOpenUIForm, which runs the form's hooks and raises the
 * result. Closing takes a form out of its group at once but leaves recycling or destruction to
 * queues that DoUpdate empties. HandleAwake must run before any open, as it makes the pool, the
 * load callbacks and the groups. Groups can vanish while loads or forms still point at them, so
 * such pointers are compared with the live list first.
 */
#include "services/ui/manager/UIManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "services/app/SceneObjectUtil.h"
#include "services/ui/forms/UIForm.h"
#include "services/ui/forms/UIGroupHelper.h"
#include "services/ui/manager/UIFormHelper.h"
#include "services/ui/pages/Toast.h"

namespace UI::Framework {

using orvo::services::AppUIConfigAsset;

namespace {
[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }
}  // namespace

// ---- instance records and the instance pool ----

UIManager::UIFormInstanceObject* UIManager::UIFormInstanceObject::Create(const std::string& name,
                                                                         std::shared_ptr<engine::Asset> uiFormAsset,
                                                                         engine::SceneObject* uiFormInstance,
                                                                         IUIFormHelper* uiFormHelper) {
  // Both checks come before Acquire, so a refused call leaves no record taken from the pool.
  if (!uiFormAsset) Fail("UI form asset is invalid.");
  if (!uiFormHelper) Fail("UI form helper is invalid.");
  auto* made = Pool::TypePool::Acquire<UIFormInstanceObject>();
  made->Name_ = name;
  made->Target_ = engine::Ref<engine::SceneObject>(uiFormInstance);
  made->_uiFormAsset = std::move(uiFormAsset);
  // The record keeps the helper it was made with, so a later SetUIFormHelper does not change who
  // releases this instance.
  made->_uiFormHelper = uiFormHelper;
  return made;
}

// The helper is called first because it needs the asset and the target that the next lines clear.
// With the helper forgotten, a second Dispose releases nothing again.
void UIManager::UIFormInstanceObject::Dispose() {
  if (_uiFormHelper) _uiFormHelper->ReleaseUIForm(_uiFormAsset, Target_.get());
  _uiFormAsset.reset();
  _uiFormHelper = nullptr;
  Name_.clear();
  Target_ = nullptr;
}

UIManager::ReferencePool::~ReferencePool() {
  // The instances die with the scene; only the records go back to their pools.
  for (auto& [target, reference] : _objectMap) {
    (void)target;
    if (UIFormInstanceObject* instance = reference->Object) {
      instance->Dispose();  // the helper may be gone: forget it first
    }
    reference->Release();
  }
}

// Returns the first idle instance registered under the name. Null means that none exists or that
// all are in use, and the caller then loads the template for another instance, so one page can be
// open several times.
UIManager::UIFormInstanceObject* UIManager::ReferencePool::Spawn(const std::string& assetName) {
  if (assetName.empty()) Fail("Name is invalid.");
  auto list = _instanceObjects.find(assetName);
  if (list == _instanceObjects.end()) return nullptr;
  for (InstanceReference* reference : list->second) {
    if (reference->IsUse()) continue;
    return reference->Spawn();
  }
  return nullptr;
}

// An instance is indexed twice: by name, for Spawn to find an idle one, and by scene object, for
// giving it back. UnSpawn and Drop must remove it from both.
void UIManager::ReferencePool::Register(UIFormInstanceObject* instance) {
  if (!instance) Fail("Object is invalid.");
  InstanceReference* reference = InstanceReference::Create(instance);
  _instanceObjects[instance->Name()].push_back(reference);
  _objectMap[instance->Target()] = reference;
}

// Gives an instance back. With recycle it stays registered and idle for the next Spawn of its
// name; without, its record leaves both indexes and is released. An unknown target throws.
void UIManager::ReferencePool::UnSpawn(engine::SceneObject* target, bool recycle) {
  if (!target) Fail("Target is invalid.");
  auto found = _objectMap.find(target);
  if (found == _objectMap.end())
    Fail("Can not find target in instance pool, target type is 'SceneObject', target value is '" + target->name() +
         "'.");
  InstanceReference* reference = found->second;
  reference->UnSpawn();
  if (recycle) return;
  // The name is read through the record, so this lookup has to come before the record is released.
  auto& list = _instanceObjects[reference->Object->Name()];
  std::erase(list, reference);
  _objectMap.erase(found);
  reference->Release();
}

// Unlike UnSpawn, this accepts an unknown or null target and does not read through the pointer,
// which serves only as a map key.
void UIManager::ReferencePool::Drop(engine::SceneObject* target) {
  auto found = _objectMap.find(target);
  if (found == _objectMap.end()) return;
  InstanceReference* reference = found->second;
  std::erase(_instanceObjects[reference->Object->Name()], reference);
  _objectMap.erase(found);
  reference->Release();
}

UIManager::ReferencePool::InstanceReference* UIManager::ReferencePool::GetObject(engine::SceneObject* target) const {
  if (!target) Fail("Target is invalid.");
  auto found = _objectMap.find(target);
  return found == _objectMap.end() ? nullptr : found->second;
}

// ---- creation and shutdown ----

UIManager::~UIManager() = default;

// Null when there is no manager or no page table is set. The manager keeps ownership of the table.
AppUIConfigAsset* UIManager::UIAsset() {
  UIManager* manager = Instance();
  return manager ? manager->portrait.get() : nullptr;
}

void UIManager::HandleAwake() {
  // ResourceManager copies these callbacks into its static map, where they can outlive the
  // manager. Each one therefore holds a Ref and does nothing once that yields null.
  _loadAssetCallbacks = std::make_unique<ResourceManager::LoadAssetCallbacks>(
      [self = engine::Ref<UIManager>(this)](const std::string& name, const std::shared_ptr<engine::Asset>& asset,
                                             float duration, const std::any& userData) {
        if (UIManager* manager = self.get()) manager->LoadAssetSuccessCallback(name, asset, duration, userData);
      },
      [self = engine::Ref<UIManager>(this)](const std::string& name, ResourceManager::LoadResourceStatus status,
                                             const std::string& error, const std::any& userData) {
        if (UIManager* manager = self.get()) manager->LoadAssetFailureCallback(name, status, error, userData);
      },
      [self = engine::Ref<UIManager>(this)](const std::string& name, float progress, const std::any& userData) {
        if (UIManager* manager = self.get()) manager->LoadAssetUpdateCallback(name, progress, userData);
      },
      [self = engine::Ref<UIManager>(this)](const std::string& name, const std::string& dependency, int loaded,
                                             int total, const std::any& userData) {
        if (UIManager* manager = self.get())
          manager->LoadAssetDependencyAssetCallback(name, dependency, loaded, total, userData);
      });
  _instancePool = std::make_unique<ReferencePool>(InstancePoolCapacity);
  // A helper set before awake is kept; the default component is added only when there is none.
  if (!_uiFormHelper) _uiFormHelper = orvo::services::SceneObjectUtil::GetOrAddComponent<UIFormHelper>(object());
  _serial = 0;
  _isShutdown = false;
  openSuccess_.Clear();
  openFailure_.Clear();
  openUpdate_.Clear();
  openDependency_.Clear();
  closeComplete_.Clear();
  // Both clocks start equal, so the first Update does not count the time before awake. Awake at
  // 12.0 and a first update at 12.5 give 0.5.
  _lastRealTime = _currentRealTime = engine::Time::realtimeSinceStartup();
  // The pages outlive single-mode scene loads: the download page stays over a sub-game's scene load.
  if (engine::SceneObject* root = object().root()) engine::Object::DontDestroyOnLoad(root);
  // Depths lie 100 apart, starting from 200 for a group whose value is 0; a group with value 3
  // gets 500.
  for (AppUIConfigAsset::Group group : AppUIConfigAsset::AllGroups)
    AddUIGroup(AppUIConfigAsset::GroupName(group), 100 * static_cast<int>(group) + 200);
}

void UIManager::HandleApplicationQuit() { Shutdown(); }

// The flag test keeps a destroy after application quit from shutting down twice.
void UIManager::OnDestroy() {
  if (!_isShutdown) Shutdown();
  // A destroyed manager answers no load that completes later; the pages die with the scene.
  _instancePool.reset();
}

// The flag is set first: it stops a nested call, is passed to OnClose, and makes later load
// callbacks discard their result. Forms are closed while the groups still exist, because
// CloseUIForm needs a live group. Closing queues the forms, but the queues are emptied here, so
// OnRecycle does not run for them.
void UIManager::Shutdown() {
  if (_isShutdown) return;
  _isShutdown = true;
  CloseAllLoadedUIForms(std::any{});
  _uiGroups.clear();
  _uiFormsBeingLoaded.clear();
  _uiFormsToReleaseOnLoad.clear();
  _recycleQueue.clear();
  _destroyQueue.clear();
}

// Removes a form from the groups, both queues and the pool. Left in a queue, it would still get
// OnRecycle from DoUpdate. The pool is tested because OnDestroy resets it.
void UIManager::ForgetUIForm(IUIForm* uiForm, engine::SceneObject* handle) {
  for (auto& group : _uiGroups) group->ForgetUIForm(uiForm);
  std::erase(_recycleQueue, uiForm);
  std::erase(_destroyQueue, uiForm);
  if (_instancePool) _instancePool->Drop(handle);
}

// ---- frame ----

void UIManager::Update() {
  _currentRealTime = engine::Time::realtimeSinceStartup();
  DoUpdate(engine::Time::deltaTime(), _currentRealTime - _lastRealTime);
  _lastRealTime = _currentRealTime;
}

// Finishes the forms closed since the last run, then updates the groups. A form closed during the
// group updates below waits in its queue until the next call.
void UIManager::DoUpdate(float elapseSeconds, float realElapseSeconds) {
  while (!_recycleQueue.empty()) {
    IUIForm* form = _recycleQueue.front();
    // Taken off the queue before OnRecycle, so the hook may close other forms or have some
    // forgotten without disturbing this loop. Forms it queues for recycling are handled in the
    // same pass.
    _recycleQueue.pop_front();
    form->OnRecycle();
    // The instance turns idle only after OnRecycle has run, so an open cannot pick it up half
    // cleaned.
    _instancePool->UnSpawn(form->Handle(), true);
  }
  while (!_destroyQueue.empty()) {
    IUIForm* form = _destroyQueue.front();
    _destroyQueue.pop_front();
    form->OnRecycle();
    _instancePool->UnSpawn(form->Handle(), false);
  }
  // A form may add or remove groups from its update; walk a snapshot of the live ones.
  std::vector<UIGroup*> groups;
  // The snapshot holds plain pointers, so OwnsGroup is asked again before each update: an earlier
  // group's update may have removed a later one.
  for (auto& group : _uiGroups) groups.push_back(group.get());
  for (UIGroup* group : groups)
    if (OwnsGroup(group)) group->Update(elapseSeconds, realElapseSeconds);
}

// ---- opening ----

int UIManager::OpenUIForm(const TemplatePtr& uiFormAsset, const std::string& Path, const std::string& uiGroupName,
                          bool pauseCoveredUIForm, const std::any& userData) {
  // These checks throw before a serial number is used up, which the overload with callbacks relies
  // on.
  if (!uiFormAsset) Fail("UI form asset name is invalid.");
  if (uiGroupName.empty()) Fail("UI group name is invalid.");
  UIGroup* group = GetUIGroup(uiGroupName);
  if (!group) Fail("UI group '" + uiGroupName + "' is not exist.");
  // The first open after awake gets 1, so -1 can stand for no form and CloseUIForm can ignore
  // negative ids.
  const int serialId = ++_serial;
  // A pooled instance opens within this call, with duration 0 and isNewInstance false. Its form is
  // already open when the id is returned.
  if (UIFormInstanceObject* instance = _instancePool->Spawn(Path)) {
    InternalOpenUIForm(serialId, Path, group, instance->Target(), pauseCoveredUIForm, false, 0.0f, userData);
    return serialId;
  }
  // Noted before the load starts, because ResourceManager answers inside LoadAsset when it already
  // holds the template. Set afterwards, the id would stay marked as loading although its form is
  // open.
  _uiFormsBeingLoaded[serialId] = Path;
  // The record travels through the loader as a plain pointer inside std::any. The success or
  // failure callback gives it back to the pool.
  auto* info = Pool::TypePool::Acquire<OpenUIFormInfo>();
  info->SerialId = serialId;
  info->Group = group;
  info->PauseCoveredUIForm = pauseCoveredUIForm;
  info->UserData = userData;
  ResourceManager::LoadAsset<engine::TemplateAsset>(uiFormAsset, Path, *_loadAssetCallbacks, std::any(info));
  return serialId;
}

int UIManager::OpenUIForm(const TemplatePtr& uiFormAsset, const std::string& Path, const std::string& uiGroupName,
                          const std::any& userData) {
  return OpenUIForm(uiFormAsset, Path, uiGroupName, false, userData);
}

int UIManager::OpenUIForm(const PageEntry& uiAsset, const std::any& userData) {
  return OpenUIForm(uiAsset, false, userData);
}

// The page entry supplies the template, the address and the group, whose name is derived from its
// enum value.
int UIManager::OpenUIForm(const PageEntry& uiAsset, bool pauseCoveredUIForm, const std::any& userData) {
  return OpenUIForm(uiAsset.asset, uiAsset.Path, AppUIConfigAsset::GroupName(uiAsset.group), pauseCoveredUIForm,
                    userData);
}

int UIManager::OpenUIForm(const PageEntry& uiAsset, OpenSuccessCb openSuccessCb, OpenFailedCb openFailedCb,
                          const std::any& userData) {
  return OpenUIForm(uiAsset.asset, uiAsset.Path, AppUIConfigAsset::GroupName(uiAsset.group), std::move(openSuccessCb),
                    std::move(openFailedCb), userData);
}

int UIManager::OpenUIForm(const TemplatePtr& uiFormAsset, const std::string& Path, const std::string& groupName,
                          OpenSuccessCb openSuccessCb, OpenFailedCb openFailedCb, const std::any& userData) {
  // The handlers answer only this open (matched by its serial id, which the core open is about to
  // issue) and unsubscribe themselves at the first answer.
  struct Subscription {
    int serialId = 0;
    int successId = 0;
    int failureId = 0;
  };
  auto subscription = std::make_shared<Subscription>();
  // The id is predicted, since the open may answer before it returns. With _serial at 4 the
  // handlers wait for 5, the number the core open takes next; nothing may open a form in between.
  subscription->serialId = _serial + 1;
  subscription->successId = openSuccess_.Add(
      [subscription, openSuccessCb](UIManager& manager, const Event::OpenUIFormSuccessEventArgs& args) {
        if (!args.UIForm || args.UIForm->SerialId() != subscription->serialId) return;
        manager.openSuccess_.Remove(subscription->successId);
        manager.openFailure_.Remove(subscription->failureId);
        if (openSuccessCb) openSuccessCb(args);
      });
  // Having this handler registered also changes how failures travel: openFailure_ is no longer
  // empty, so a failed load or form creation is raised as an event and not thrown.
  subscription->failureId = openFailure_.Add(
      [subscription, openFailedCb](UIManager& manager, const Event::OpenUIFormFailureEventArgs& args) {
        if (args.SerialId != subscription->serialId) return;
        manager.openSuccess_.Remove(subscription->successId);
        manager.openFailure_.Remove(subscription->failureId);
        if (openFailedCb) openFailedCb(args);
      });
  try {
    return OpenUIForm(uiFormAsset, Path, groupName, false, userData);
  } catch (...) {
    // A failed argument check leaves _serial unchanged, so the next open would get the very id
    // these handlers wait for and would be answered to the wrong caller.
    openSuccess_.Remove(subscription->successId);
    openFailure_.Remove(subscription->failureId);
    throw;
  }
}

int UIManager::ReplaceUIForm(const PageEntry& uiAsset, const std::any& userData) {
  return ReplaceUIForm(uiAsset, true, userData);
}

// Opens the new page first and closes the group's current one from the success callback. If the
// open fails, the old page stays where it is.
int UIManager::ReplaceUIForm(const PageEntry& uiAsset, bool recycle, const std::any& userData) {
  const std::string groupName = AppUIConfigAsset::GroupName(uiAsset.group);
  UIGroup* group = GetUIGroup(groupName);
  if (!group) Fail("UI group '" + groupName + "' is not exist.");
  IUIForm* previous = group->CurrentUIForm();
  // The serial id is remembered, not the pointer, because the form may be closed and recycled
  // before the new page has loaded.
  const int previousSerial = previous ? previous->SerialId() : -1;
  return OpenUIForm(
      uiAsset,
      [self = engine::Ref<UIManager>(this), previousSerial, recycle](const Event::OpenUIFormSuccessEventArgs&) {
        UIManager* manager = self.get();
        if (!manager || previousSerial < 0) return;
        // The replaced form may have closed meanwhile; close it only while it is still open.
        if (IUIForm* form = manager->GetUIForm(previousSerial)) manager->CloseUIForm(form, recycle, std::any{});
      },
      nullptr, userData);
}

namespace {
// The page's name in the readable log: its template's file name without the extension.
std::string PageName(const std::string& address) {
  // Cuts at the first dot after the last slash: "ui/pages/Shop.v2.asset" gives "Shop". An address
  // without slash or dot is returned whole.
  const size_t slash = address.find_last_of('/');
  std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
  const size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

// The common end of pooled and freshly loaded opens. Exceptions from creation and from the form's
// hooks are caught here and raised as a failure event, or thrown on when nobody listens.
void UIManager::InternalOpenUIForm(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup,
                                   engine::SceneObject* uiFormInstance, bool pauseCoveredUIForm, bool isNewInstance,
                                   float duration, const std::any& userData) {
  try {
    IUIForm* form = _uiFormHelper->CreateUIForm(uiFormInstance, uiGroup, userData);
    if (!form) Fail("Can not create UI form in UI form helper.");
    // Set before OnInit, so the form's hooks already have their manager.
    if (auto* component = dynamic_cast<UIForm*>(form)) component->SetManager(this);
    form->OnInit(serialId, uiFormAssetName, uiGroup, pauseCoveredUIForm, isNewInstance, userData);
    // The form joins its group before OnOpen, so GetUIForm can find it from inside that hook.
    // Refresh follows once the form is open.
    uiGroup->AddUIForm(form);
    form->OnOpen(userData);
    uiGroup->Refresh();
    engine::Log::Info("[ui] page " + PageName(uiFormAssetName) + " opened");
    // Without listeners no argument object is taken from the pool.
    if (!openSuccess_.empty()) {
      auto* args = Event::OpenUIFormSuccessEventArgs::Create(form, duration, userData);
      openSuccess_.Raise(*this, *args);
      args->Release();
    }
  } catch (const std::exception& error) {
    // With no failure listener the exception goes on to the caller: to whoever called OpenUIForm
    // for a pooled or already loaded page, or to ResourceManager, which logs it, for a load that
    // completed later.
    if (openFailure_.empty()) throw;
    auto* args = Event::OpenUIFormFailureEventArgs::Create(serialId, uiFormAssetName, uiGroup->Name(),
                                                           pauseCoveredUIForm, error.what(), userData);
    openFailure_.Raise(*this, *args);
    args->Release();
  }
}

// The pointer form of any_cast yields null for a value of another type instead of throwing, so a
// wrong type and a null record end in the same error.
UIManager::OpenUIFormInfo* UIManager::RequireOpenInfo(const std::any& userData) {
  auto* const* info = std::any_cast<OpenUIFormInfo*>(&userData);
  if (!info || !*info) Fail("Open UI form info is invalid.");
  return *info;
}

// Turns a delivered template into an open form. The steps are: drop cancelled opens, copy the
// request out of its record, check the group, instantiate, register with the pool, open.
void UIManager::LoadAssetSuccessCallback(const std::string& uiFormAssetName,
                                         const std::shared_ptr<engine::Asset>& uiFormAsset, float duration,
                                         const std::any& userData) {
  OpenUIFormInfo* info = RequireOpenInfo(userData);
  // CloseUIForm puts the id of a cancelled load in this set. The erase stands first so that the id
  // is removed during shutdown as well.
  if (_uiFormsToReleaseOnLoad.erase(info->SerialId) > 0 || _isShutdown) {
    Pool::TypePool::Release(info);
    // No instance was made yet, hence the null. The default helper has nothing to destroy in that
    // case.
    _uiFormHelper->ReleaseUIForm(uiFormAsset, nullptr);
    return;
  }
  _uiFormsBeingLoaded.erase(info->SerialId);
  // The values are copied out before the record returns to the pool, where another open may reuse
  // it. The hooks and listeners called below can start such an open.
  const int serialId = info->SerialId;
  UIGroup* group = info->Group;
  const bool pause = info->PauseCoveredUIForm;
  const std::any openUserData = info->UserData;
  Pool::TypePool::Release(info);
  if (!OwnsGroup(group)) {
    // The group was removed while the template loaded (an inner group of a form that closed).
    engine::Log::Warning("UI group of UI form '[" + std::to_string(serialId) + "]" + uiFormAssetName +
                         "' is gone, the form is not opened.");
    return;
  }
  // Null means the asset is not a template. That is treated as a failed open, in the same message
  // form that LoadAssetFailureCallback uses.
  engine::SceneObject* instance = _uiFormHelper->InstantiateUIForm(uiFormAsset);
  if (!instance) {
    const std::string message = "Load UI form failure, asset name '" + uiFormAssetName +
                                "', status 'TypeError', error message 'the asset is not a page template'.";
    if (openFailure_.empty()) Fail(message);
    auto* args =
        Event::OpenUIFormFailureEventArgs::Create(serialId, uiFormAssetName, group->Name(), pause, message, openUserData);
    openFailure_.Raise(*this, *args);
    args->Release();
    return;
  }
  // Registered before opening, because DoUpdate later returns the instance through the pool, which
  // throws for an unknown target.
  _instancePool->Register(UIFormInstanceObject::Create(uiFormAssetName, uiFormAsset, instance, _uiFormHelper));
  InternalOpenUIForm(serialId, uiFormAssetName, group, instance, pause, true, duration, openUserData);
}

// Mirrors the success path for a failed load: a cancelled open or one ending after shutdown is
// dropped silently, others become a failure event.
void UIManager::LoadAssetFailureCallback(const std::string& uiFormAssetName,
                                         ResourceManager::LoadResourceStatus status, const std::string& errorMessage,
                                         const std::any& userData) {
  OpenUIFormInfo* info = RequireOpenInfo(userData);
  if (_uiFormsToReleaseOnLoad.erase(info->SerialId) > 0 || _isShutdown) {
    Pool::TypePool::Release(info);
    return;
  }
  _uiFormsBeingLoaded.erase(info->SerialId);
  const std::string message = "Load UI form failure, asset name '" + uiFormAssetName + "', status '" +
                              ResourceManager::StatusName(status) + "', error message '" + errorMessage + "'.";
  const int serialId = info->SerialId;
  // The group may have been removed during the load, so its name is read only if it is still live;
  // otherwise the event carries an empty name.
  const std::string groupName = OwnsGroup(info->Group) ? info->Group->Name() : std::string();
  const bool pause = info->PauseCoveredUIForm;
  const std::any openUserData = info->UserData;
  Pool::TypePool::Release(info);
  // Thrown inside OpenUIForm if the loader refused at once, for instance for a missing package.
  // For a load that ended later, ResourceManager catches and logs it.
  if (openFailure_.empty()) Fail(message);
  auto* args = Event::OpenUIFormFailureEventArgs::Create(serialId, uiFormAssetName, groupName, pause, message, openUserData);
  openFailure_.Raise(*this, *args);
  args->Release();
}

// Passes progress on to listeners. The record is only read and stays with the load, as the success
// or failure callback still needs it.
void UIManager::LoadAssetUpdateCallback(const std::string& uiFormAssetName, float progress, const std::any& userData) {
  OpenUIFormInfo* info = RequireOpenInfo(userData);
  if (openUpdate_.empty()) return;
  auto* args = Event::OpenUIFormUpdateEventArgs::Create(info->SerialId, uiFormAssetName,
                                                        OwnsGroup(info->Group) ? info->Group->Name() : std::string(),
                                                        info->PauseCoveredUIForm, progress, info->UserData);
  openUpdate_.Raise(*this, *args);
  args->Release();
}

// Like the progress callback, this must not release the record, because the load has not ended
// yet.
void UIManager::LoadAssetDependencyAssetCallback(const std::string& uiFormAssetName,
                                                 const std::string& dependencyAssetName, int loadedCount,
                                                 int totalCount, const std::any& userData) {
  OpenUIFormInfo* info = RequireOpenInfo(userData);
  if (openDependency_.empty()) return;
  auto* args = Event::OpenUIFormDependencyAssetEventArgs::Create(
      info->SerialId, uiFormAssetName, OwnsGroup(info->Group) ? info->Group->Name() : std::string(),
      info->PauseCoveredUIForm, dependencyAssetName, loadedCount, totalCount, info->UserData);
  openDependency_.Raise(*this, *args);
  args->Release();
}

// ---- toasts and dialogs ----

namespace {
// Toasts and dialogs take their templates from this table, so a missing table becomes a clear
// error instead of a null access.
const AppUIConfigAsset& PageTable(const std::shared_ptr<AppUIConfigAsset>& table) {
  if (!table) Fail("UI page table is not set.");
  return *table;
}
PopupDialogButtonData Button(PopupDialog::BtnClickCb event) { return PopupDialogButtonData(std::move(event)); }
}  // namespace

int UIManager::ShowToast(const std::string& text) { return ShowToast(text, DefaultToastStay); }

// The text and stay time travel as the form's user data, so the toast page receives them in its
// OnInit and OnOpen.
int UIManager::ShowToast(const std::string& text, float stayTime) {
  return OpenUIForm(PageTable(portrait).toast, std::any(ToastData{text, stayTime}));
}

// Both kinds of dialog use the same template. A system dialog replaces the group named in the page
// entry with the System group; the data is copied into the user data either way.
int UIManager::OpenDialogData(const PopupDialogData& data, bool system) {
  const PageEntry& entry = PageTable(portrait).dialog;
  if (system) return OpenUIForm(entry.asset, entry.Path, AppUIConfigAsset::GroupName(AppUIConfigAsset::Group::System), false, std::any(data));
  return OpenUIForm(entry, std::any(data));
}

// The dialog overloads below differ in three ways: with or without a title, with one or two
// buttons, and with plain callbacks or prepared button data. A missing cancel button is passed as
// nullopt.
int UIManager::OpenDialog(const std::string& text, BtnClickCb confirm) {
  return OpenDialogData(PopupDialogData(text, Button(std::move(confirm)), std::nullopt), false);
}
int UIManager::OpenDialog(const std::string& text, BtnClickCb confirm, BtnClickCb cancel) {
  return OpenDialogData(PopupDialogData(text, Button(std::move(confirm)), Button(std::move(cancel))), false);
}
int UIManager::OpenDialog(const std::string& title, const std::string& text, BtnClickCb confirm) {
  return OpenDialogData(PopupDialogData(title, text, Button(std::move(confirm)), std::nullopt), false);
}
int UIManager::OpenDialog(const std::string& title, const std::string& text, BtnClickCb confirm, BtnClickCb cancel) {
  return OpenDialogData(PopupDialogData(title, text, Button(std::move(confirm)), Button(std::move(cancel))), false);
}
int UIManager::OpenDialog(const std::string& text, PopupDialogButtonData confirm, PopupDialogButtonData cancel) {
  return OpenDialogData(PopupDialogData(text, std::move(confirm), std::move(cancel)), false);
}
int UIManager::OpenDialog(const std::string& title, const std::string& text, PopupDialogButtonData confirm,
                          PopupDialogButtonData cancel) {
  return OpenDialogData(PopupDialogData(title, text, std::move(confirm), std::move(cancel)), false);
}
// From here on the same set of overloads is repeated with the system flag set.
int UIManager::OpenSystemDialog(const std::string& text, BtnClickCb confirm) {
  return OpenDialogData(PopupDialogData(text, Button(std::move(confirm)), std::nullopt), true);
}
int UIManager::OpenSystemDialog(const std::string& text, BtnClickCb confirm, BtnClickCb cancel) {
  return OpenDialogData(PopupDialogData(text, Button(std::move(confirm)), Button(std::move(cancel))), true);
}
int UIManager::OpenSystemDialog(const std::string& title, const std::string& text, BtnClickCb confirm) {
  return OpenDialogData(PopupDialogData(title, text, Button(std::move(confirm)), std::nullopt), true);
}
int UIManager::OpenSystemDialog(const std::string& title, const std::string& text, BtnClickCb confirm,
                                BtnClickCb cancel) {
  return OpenDialogData(PopupDialogData(title, text, Button(std::move(confirm)), Button(std::move(cancel))), true);
}
int UIManager::OpenSystemDialog(const std::string& text, PopupDialogButtonData confirm, PopupDialogButtonData cancel) {
  return OpenDialogData(PopupDialogData(text, std::move(confirm), std::move(cancel)), true);
}
int UIManager::OpenSystemDialog(const std::string& title, const std::string& text, PopupDialogButtonData confirm,
                                PopupDialogButtonData cancel) {
  return OpenDialogData(PopupDialogData(title, text, std::move(confirm), std::move(cancel)), true);
}

// ---- closing ----

void UIManager::CloseUIForm(int serialId, bool recycle) { CloseUIForm(serialId, recycle, std::any{}); }
void UIManager::CloseUIForm(int serialId, const std::any& userData) { CloseUIForm(serialId, true, userData); }

// Closes by id, whatever state the open is in. A negative id is ignored, so a caller may pass -1
// for no form; an id that is neither loading nor open throws.
void UIManager::CloseUIForm(int serialId, bool recycle, const std::any& userData) {
  if (serialId < 0) return;
  // A running load is not aborted. If form 7 is still loading, its id moves to the release set,
  // and when the template arrives the callback discards it. OnClose and the close event do not
  // run, as no form exists yet.
  if (IsLoadingUIForm(serialId)) {
    _uiFormsToReleaseOnLoad.insert(serialId);
    _uiFormsBeingLoaded.erase(serialId);
    return;
  }
  IUIForm* form = GetUIForm(serialId);
  if (!form) Fail("Can not find UI form '" + std::to_string(serialId) + "'.");
  CloseUIForm(form, recycle, userData);
}

void UIManager::CloseUIForm(IUIForm* uiForm, bool recycle) { CloseUIForm(uiForm, recycle, std::any{}); }
void UIManager::CloseUIForm(IUIForm* uiForm, const std::any& userData) { CloseUIForm(uiForm, true, userData); }

// The form leaves its group first, so OnClose and the listeners no longer find it through the
// manager. It is queued last and stays usable here, since recycling or destruction happens in
// DoUpdate. Closing it a second time before then is not guarded against by the queues.
void UIManager::CloseUIForm(IUIForm* uiForm, bool recycle, const std::any& userData) {
  if (!uiForm) Fail("UI form is invalid.");
  UIGroup* group = LiveGroupOf(*uiForm);
  if (!group) Fail("UI group is invalid.");
  group->RemoveUIForm(uiForm);
  uiForm->OnClose(_isShutdown, userData);
  // The form's own close may have removed groups (its inner group), never its own.
  group->Refresh();
  // Raised after Refresh, so listeners see the group as it is without the form.
  if (!closeComplete_.empty()) {
    auto* args = Event::CloseUIFormCompleteEventArgs::Create(uiForm->SerialId(), uiForm->UIFormAssetName(), group,
                                                             userData);
    closeComplete_.Raise(*this, *args);
    args->Release();
  }
  (recycle ? _recycleQueue : _destroyQueue).push_back(uiForm);
}

void UIManager::CloseAllLoadedUIForms(const std::any& userData) {
  // The call returns a separate list, so closing forms does not disturb this walk.
  for (IUIForm* form : GetAllLoadedUIForms()) {
    // Reading the id of a form closed earlier in the walk relies on CloseUIForm merely queueing
    // it.
    const int serialId = form->SerialId();
    engine::Log::Info("CloseAllLoadedUIForms " + std::to_string(serialId));
    // A form closed earlier in this walk (a child of an inner group) is skipped.
    if (IUIForm* still = GetUIForm(serialId); still == form) CloseUIForm(form, true, userData);
  }
}

// Cancels the pending opens as CloseUIForm does for a single id: the loads run on, and their
// callbacks drop the results.
void UIManager::CloseAllLoadingUIForms() {
  for (auto& [serialId, name] : _uiFormsBeingLoaded) {
    (void)name;
    _uiFormsToReleaseOnLoad.insert(serialId);
  }
  _uiFormsBeingLoaded.clear();
}

// The group reorders and refreshes before the form is told, so OnRefocus sees the new order. A
// form whose group is gone is refused.
void UIManager::RefocusUIForm(IUIForm* uiForm, const std::any& userData) {
  if (!uiForm) Fail("UI form is invalid.");
  UIGroup* group = LiveGroupOf(*uiForm);
  if (!group) Fail("UI group is invalid.");
  group->RefocusUIForm(uiForm, userData);
  group->Refresh();
  uiForm->OnRefocus(userData);
}

// ---- groups ----

bool UIManager::OwnsGroup(const IUIGroup* group) const {
  // Compares addresses and reads nothing through the pointer, so it may be asked about a group
  // that has already been destroyed.
  return group && std::any_of(_uiGroups.begin(), _uiGroups.end(), [&](const auto& g) { return g.get() == group; });
}

UIManager::UIGroup* UIManager::LiveGroupOf(const IUIForm& uiForm) const {
  // The form keeps a plain pointer to its group, which may be gone (an inner group removed with its
  // parent, or every group at shutdown): compare it with the live groups without reading through it.
  const IUIGroup* recorded = uiForm.UIGroup();
  for (const auto& group : _uiGroups)
    if (static_cast<const IUIGroup*>(group.get()) == recorded) return group.get();
  return nullptr;
}

bool UIManager::HasUIGroup(const std::string& uiGroupName) const { return GetUIGroup(uiGroupName) != nullptr; }

// An empty name throws instead of giving null, and through this call HasUIGroup, AddUIGroup and
// RemoveUIGroup refuse it too.
UIManager::UIGroup* UIManager::GetUIGroup(const std::string& uiGroupName) const {
  if (uiGroupName.empty()) Fail("UI group name is invalid.");
  for (auto& group : _uiGroups)
    if (group->Name() == uiGroupName) return group.get();
  return nullptr;
}

std::vector<IUIGroup*> UIManager::GetAllUIGroups() const {
  std::vector<IUIGroup*> results;
  GetAllUIGroups(&results);
  return results;
}

// The caller's vector is cleared first, so earlier contents are lost. The pointers stay owned by
// the manager and end with their group.
void UIManager::GetAllUIGroups(std::vector<IUIGroup*>* results) const {
  if (!results) Fail("Results is invalid.");
  results->clear();
  for (auto& group : _uiGroups) results->push_back(group.get());
}

bool UIManager::AddUIGroup(const std::string& uiGroupName, int uiGroupDepth) {
  // Tested before the helper is made, so a duplicate name does not leave an extra helper object in
  // the scene.
  if (HasUIGroup(uiGroupName)) return false;
  UIGroupHelper* helper = UIGroupHelper::AddGroup(transform(), uiGroupName, uiGroupDepth, false);
  return AddUIGroup(uiGroupName, uiGroupDepth, helper);
}

// Group order is the order of adding, which also decides the update order and which group a search
// visits first.
bool UIManager::AddUIGroup(const std::string& uiGroupName, int uiGroupDepth, IUIGroupHelper* uiGroupHelper) {
  if (HasUIGroup(uiGroupName)) return false;
  _uiGroups.push_back(std::make_unique<UIGroup>(uiGroupName, uiGroupDepth, uiGroupHelper));
  return true;
}

bool UIManager::RemoveUIGroup(const std::string& uiGroupName) {
  UIGroup* group = GetUIGroup(uiGroupName);
  if (!group) return false;
  // Forms keep a plain pointer to their group, so a group that still holds forms must be emptied
  // first.
  if (group->UIFormCount() > 0) Fail("Can not remove UIGroup while UIForm count > 0");
  // This destroys the group. Pointers to it in pending loads remain, and OwnsGroup rejects them
  // later.
  std::erase_if(_uiGroups, [&](const auto& g) { return g.get() == group; });
  return true;
}

// ---- form queries ----

bool UIManager::HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }

bool UIManager::HasUIForm(const std::string& uiFormAssetName) const { return GetUIForm(uiFormAssetName) != nullptr; }

// Finds open forms only: one that is loading, or closed and waiting in a queue, gives null.
IUIForm* UIManager::GetUIForm(int serialId) const {
  for (auto& group : _uiGroups)
    if (IUIForm* form = group->GetUIForm(serialId)) return form;
  return nullptr;
}

// Several forms can share an asset name. This returns the first match in group order; GetUIForms
// collects them all.
IUIForm* UIManager::GetUIForm(const std::string& uiFormAssetName) const {
  if (uiFormAssetName.empty()) Fail("UI form asset name is invalid.");
  for (auto& group : _uiGroups)
    if (IUIForm* form = group->GetUIForm(uiFormAssetName)) return form;
  return nullptr;
}

std::vector<IUIForm*> UIManager::GetUIForms(const std::string& uiFormAssetName) const {
  std::vector<IUIForm*> results;
  GetUIForms(uiFormAssetName, &results);
  return results;
}

void UIManager::GetUIForms(const std::string& uiFormAssetName, std::vector<IUIForm*>* results) const {
  if (uiFormAssetName.empty()) Fail("UI form asset name is invalid.");
  if (!results) Fail("Results is invalid.");
  results->clear();
  for (auto& group : _uiGroups)
    for (IUIForm* form : group->GetUIForms(uiFormAssetName)) results->push_back(form);
}

std::vector<IUIForm*> UIManager::GetAllLoadedUIForms() const {
  std::vector<IUIForm*> results;
  GetAllLoadedUIForms(&results);
  return results;
}

// Results are listed group by group in the order the groups were added, not by serial id.
void UIManager::GetAllLoadedUIForms(std::vector<IUIForm*>* results) const {
  if (!results) Fail("Results is invalid.");
  results->clear();
  for (auto& group : _uiGroups)
    for (IUIForm* form : group->GetAllUIForms()) results->push_back(form);
}

std::vector<int> UIManager::GetAllLoadingUIFormSerialIds() const {
  std::vector<int> results;
  GetAllLoadingUIFormSerialIds(&results);
  return results;
}

void UIManager::GetAllLoadingUIFormSerialIds(std::vector<int>* results) const {
  if (!results) Fail("Results is invalid.");
  results->clear();
  for (auto& [serialId, name] : _uiFormsBeingLoaded) {
    (void)name;
    results->push_back(serialId);
  }
}

// A cancelled load no longer counts as loading, even though its template may still be on the way.
bool UIManager::IsLoadingUIForm(int serialId) const { return _uiFormsBeingLoaded.count(serialId) > 0; }

// Searches the values, as the map is keyed by serial id; several opens of one page may be pending
// together.
bool UIManager::IsLoadingUIForm(const std::string& uiFormAssetName) const {
  if (uiFormAssetName.empty()) Fail("UI form asset name is invalid.");
  return std::any_of(_uiFormsBeingLoaded.begin(), _uiFormsBeingLoaded.end(),
                     [&](const auto& entry) { return entry.second == uiFormAssetName; });
}

// Reads the id through the pointer, so the form object must still exist. Null gives false, and so
// does a form that has been closed.
bool UIManager::IsValidUIForm(IUIForm* uiForm) const { return uiForm && HasUIForm(uiForm->SerialId()); }

// Applies to later opens. Instances already in the pool are released by the helper stored in their
// record.
void UIManager::SetUIFormHelper(IUIFormHelper* uiFormHelper) {
  if (!uiFormHelper) Fail("UI form helper is invalid.");
  _uiFormHelper = uiFormHelper;
}

}  // namespace UI::Framework

ENGINE_REGISTER_TYPE(UI::Framework::UIManager, "UI.Framework.UIManager") { t.Base<engine::Behaviour>(); }
