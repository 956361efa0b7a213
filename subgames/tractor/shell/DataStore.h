#pragma once
// The scene's store of objects the sub-game's code needs: the cab templates (each named like its theme)
// and the backdrop shown while the first task page loads.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "framework/kernel/GameFrameworkSingleton.h"

namespace orvo::tractor {

class DataStore : public OrvoFramework::GameFrameworkBehaviourSingleton<DataStore> {
 public:
  std::vector<std::shared_ptr<engine::TemplateAsset>> Templates;
  engine::Ref<engine::SceneObject> Task2BG;

  // The first template whose root object is named `name`; null when none is.
  std::shared_ptr<engine::TemplateAsset> GetTemplate(const std::string& name) const;
  // Shows or hides the backdrop of the first task (nothing when the scene has none).
  void SetTask2BGActive(bool active);
};

}  // namespace orvo::tractor
