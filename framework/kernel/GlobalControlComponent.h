#pragma once
// The scene component of the data-model module. At start it creates one data model per class named in
// `availableGlobalControlTypeNames`, registers and initialises them, and tells them at the end of the
// scene's first frame that the scene is ready.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/kernel/GameFrameworkComponent.h"
#include "framework/kernel/IGlobalControlManager.h"

namespace OrvoFramework {

class GlobalControlComponent : public GameFrameworkComponent {
 public:
  // Scene setting: full class names of the scene's data models.
  std::vector<std::string> availableGlobalControlTypeNames;

  int Count() const { return Module().Count(); }
  bool HasGlobalControl(std::type_index type) const { return Module().HasGlobalControl(type); }
  GlobalControlBase* GetGlobalControl(std::type_index type) const { return Module().GetGlobalControl(type); }
  std::vector<GlobalControlBase*> GetAllGlobalControls() const { return Module().GetAllGlobalControls(); }
  void GetAllGlobalControls(std::vector<GlobalControlBase*>* results) const { Module().GetAllGlobalControls(results); }
  template <class T>
  bool HasGlobalControl() const {
    return HasGlobalControl(typeid(T));
  }
  // The data model registered under exactly T, or null.
  template <class T>
  T* GetGlobalControl() const {
    return static_cast<T*>(GetGlobalControl(typeid(T)));
  }

 protected:
  void Awake() override;
  engine::Routine StartAsRoutine() override;

 private:
  IGlobalControlManager& Module() const;

  std::shared_ptr<IGlobalControlManager> mGlobalControlManager;
};

}  // namespace OrvoFramework
