/*
 * Carries the results of opening and closing forms from the manager to its listeners. Create takes
 * an object from the pool and copies the values in, the manager raises the event with it, then
 * calls Release, which hands it back through the shared base. Listeners therefore must copy what
 * they want to keep, as the object may be refilled for a later event.
 */
#pragma once
// Arguments of the form manager's events. Each is taken from its type pool by Create and goes back there
// with Release, which clears every field.
#include <any>
#include <string>

#include "services/ui/forms/UIInterfaces.h"
#include "services/ui/pool/TypePool.h"

namespace UI::Framework::Event {

// Derived must be the class that inherits from this template. That lets Release pick the right
// pool at compile time, without a virtual call.
template <class Derived>
class UIEventArgs {
 public:
  // The object must not be touched after this call, because the pool may hand it out again.
  void Release() { Pool::TypePool::Release<Derived>(static_cast<Derived*>(this)); }
};

// Carries the form instead of a serial id, so listeners that match an open read
// UIForm->SerialId().
class OpenUIFormSuccessEventArgs : public UIEventArgs<OpenUIFormSuccessEventArgs> {
 public:
  IUIForm* UIForm = nullptr;
  float Duration = 0;
  std::any UserData;
  static OpenUIFormSuccessEventArgs* Create(IUIForm* uiForm, float duration, const std::any& userData) {
    auto* args = Pool::TypePool::Acquire<OpenUIFormSuccessEventArgs>();
    args->UIForm = uiForm;
    args->Duration = duration;
    args->UserData = userData;
    return args;
  }
  // Resetting UserData also destroys the copy of the caller's value, which would otherwise live on
  // in the pooled object.
  void Dispose() {
    UIForm = nullptr;
    Duration = 0;
    UserData.reset();
  }
};

// The fields that every open event but the success one carries.
struct OpenUIFormEventFields {
  int SerialId = 0;
  std::string UIFormAssetName;
  std::string UIGroupName;
  bool PauseCoveredUIForm = false;
  std::any UserData;
  void Set(int serialId, const std::string& assetName, const std::string& groupName, bool pause,
           const std::any& userData) {
    SerialId = serialId;
    UIFormAssetName = assetName;
    UIGroupName = groupName;
    PauseCoveredUIForm = pause;
    UserData = userData;
  }
  // Goes through Set, so a field added there must be given an empty value here as well.
  void Clear() { Set(0, {}, {}, false, {}); }
};

// There may be no form to point to after a failure, so the serial id tells listeners which open
// this answers.
class OpenUIFormFailureEventArgs : public UIEventArgs<OpenUIFormFailureEventArgs>, public OpenUIFormEventFields {
 public:
  std::string ErrorMessage;
  static OpenUIFormFailureEventArgs* Create(int serialId, const std::string& assetName, const std::string& groupName,
                                            bool pause, const std::string& errorMessage, const std::any& userData) {
    auto* args = Pool::TypePool::Acquire<OpenUIFormFailureEventArgs>();
    args->Set(serialId, assetName, groupName, pause, userData);
    args->ErrorMessage = errorMessage;
    return args;
  }
  void Dispose() {
    Clear();
    ErrorMessage.clear();
  }
};

// Progress is stored as given, with no clamping.
class OpenUIFormUpdateEventArgs : public UIEventArgs<OpenUIFormUpdateEventArgs>, public OpenUIFormEventFields {
 public:
  float Progress = 0;
  static OpenUIFormUpdateEventArgs* Create(int serialId, const std::string& assetName, const std::string& groupName,
                                           bool pause, float progress, const std::any& userData) {
    auto* args = Pool::TypePool::Acquire<OpenUIFormUpdateEventArgs>();
    args->Set(serialId, assetName, groupName, pause, userData);
    args->Progress = progress;
    return args;
  }
  void Dispose() {
    Clear();
    Progress = 0;
  }
};

// Both counts are copied from the loader's callback without a check of one against the other.
class OpenUIFormDependencyAssetEventArgs : public UIEventArgs<OpenUIFormDependencyAssetEventArgs>,
                                           public OpenUIFormEventFields {
 public:
  std::string DependencyAssetName;
  int LoadedCount = 0;
  int TotalCount = 0;
  static OpenUIFormDependencyAssetEventArgs* Create(int serialId, const std::string& assetName,
                                                    const std::string& groupName, bool pause,
                                                    const std::string& dependencyAssetName, int loadedCount,
                                                    int totalCount, const std::any& userData) {
    auto* args = Pool::TypePool::Acquire<OpenUIFormDependencyAssetEventArgs>();
    args->Set(serialId, assetName, groupName, pause, userData);
    args->DependencyAssetName = dependencyAssetName;
    args->LoadedCount = loadedCount;
    args->TotalCount = totalCount;
    return args;
  }
  void Dispose() {
    Clear();
    DependencyAssetName.clear();
    LoadedCount = TotalCount = 0;
  }
};

// Holds the serial id and asset name as copies, so listeners need no form pointer. The group is a
// plain pointer and is not owned.
class CloseUIFormCompleteEventArgs : public UIEventArgs<CloseUIFormCompleteEventArgs> {
 public:
  int SerialId = 0;
  std::string UIFormAssetName;
  IUIGroup* UIGroup = nullptr;
  std::any UserData;
  static CloseUIFormCompleteEventArgs* Create(int serialId, const std::string& assetName, IUIGroup* group,
                                              const std::any& userData) {
    auto* args = Pool::TypePool::Acquire<CloseUIFormCompleteEventArgs>();
    args->SerialId = serialId;
    args->UIFormAssetName = assetName;
    args->UIGroup = group;
    args->UserData = userData;
    return args;
  }
  // Clears its fields itself, since this class does not share OpenUIFormEventFields.
  void Dispose() {
    SerialId = 0;
    UIFormAssetName.clear();
    UIGroup = nullptr;
    UserData.reset();
  }
};

}  // namespace UI::Framework::Event
