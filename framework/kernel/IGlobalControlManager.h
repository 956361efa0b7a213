#pragma once
// The data-model module's interface: one data model per exact class, in registration order.
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/kernel/GlobalControlBase.h"

namespace OrvoFramework {

class IGlobalControlManager {
 public:
  virtual ~IGlobalControlManager() = default;

  virtual int Count() const = 0;
  virtual bool HasGlobalControl(std::type_index type) const = 0;
  virtual GlobalControlBase* GetGlobalControl(std::type_index type) const = 0;
  virtual std::vector<GlobalControlBase*> GetAllGlobalControls() const = 0;
  // Null raises GameFrameworkException "Results is invalid."; the list is emptied, then filled.
  virtual void GetAllGlobalControls(std::vector<GlobalControlBase*>* results) const = 0;
  // A class already present keeps its first data model; the new one is dropped.
  virtual void AddGlobalControl(std::type_index type, std::shared_ptr<GlobalControlBase> globalControl) = 0;
  // Records that the data model's OnInit completed. Only such data models get OnShutdown, so a record
  // that never loaded cannot overwrite its file.
  virtual void MarkInitialized(const GlobalControlBase* globalControl) = 0;

  template <class T>
  bool HasGlobalControl() const {
    return HasGlobalControl(typeid(T));
  }
  template <class T>
  T* GetGlobalControl() const {
    return static_cast<T*>(GetGlobalControl(typeid(T)));
  }
};

}  // namespace OrvoFramework
