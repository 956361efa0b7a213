#pragma once
// A framework scene for the kit's tests: the framework root with the kit's asset helper (so every load
// goes through the shell port), the routine runner, sound, timers, procedures, data models and pages,
// the page root with its six layers, and AutoShowdown.
#include <string>

#include "framework/testing/SceneJson.h"

namespace orvo::kit::tests {

struct KitSceneOptions {
  std::string procedures;        // JSON array of catalogue names
  std::string defaultProcedure;  // catalogue name
  std::string models = "[]";     // JSON array of catalogue names
};

inline std::string KitFrameworkJson(const KitSceneOptions& o = {}) {
  std::string procedure;
  if (!o.defaultProcedure.empty()) {
    procedure = R"({"type": "OrvoFramework.ProcedureComponent", "componentType": "OrvoFramework.ProcedureManager",
     "ActivatedProcedures": )" + o.procedures + R"(, "DefaultProcedure": ")" + o.defaultProcedure + R"("},)";
  }
  return R"({"name": "GameFramework", "components": [
    {"type": "OrvoFramework.BaseComponent", "m_TextHelperTypeName": "OrvoFramework.DefaultTextHelper",
     "m_LogHelperTypeName": "OrvoFramework.DefaultLogHelper", "m_AssetHelperTypeName": "OrvoAsset", "m_GameSpeed": 1},
    {"type": "OrvoFramework.CoroutineComponent"},
    {"type": "OrvoFramework.SoundComponent", "componentType": "OrvoFramework.SoundManager"},
    {"type": "OrvoFramework.TimerComponent", "componentType": "OrvoFramework.TimerManager"},
    )" + procedure + R"(
    {"type": "OrvoFramework.GlobalControlComponent", "componentType": "OrvoFramework.GlobalControlManager",
     "availableGlobalControlTypeNames": )" + o.models + R"(},
    {"type": "OrvoFramework.UIComponent", "componentType": "OrvoFramework.DefaultUIManager"},
    {"type": "OrvoFramework.AutoShowdown"}], "children": )" + OrvoFramework::Testing::UIRootJson() + "}";
}

}  // namespace orvo::kit::tests
