#pragma once
// A framework scene for the service tests: the root with the text and log helpers, the routine runner,
// the sound, timer and page components named by the test, and AutoShowdown, so that the registries are
// empty again when the test's world goes.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestWorld.h"

namespace OrvoFramework::Tests {

inline std::string FrameworkRootJson(const std::string& components, float gameSpeed = 1.0f,
                                     const std::string& children = "") {
  return R"({"name": "GameFramework", "components": [
    {"type": "OrvoFramework.BaseComponent", "m_TextHelperTypeName": "OrvoFramework.DefaultTextHelper",
     "m_LogHelperTypeName": "OrvoFramework.DefaultLogHelper", "m_GameSpeed": )" +
         std::to_string(gameSpeed) + R"(},
    {"type": "OrvoFramework.CoroutineComponent"},
    {"type": "OrvoFramework.SoundComponent", "componentType": "OrvoFramework.SoundManager"},
    {"type": "OrvoFramework.TimerComponent", "componentType": "OrvoFramework.Tests.NotedTimerManager"})" +
         (components.empty() ? std::string() : ",\n    " + components) +
         R"(,
    {"type": "OrvoFramework.AutoShowdown"}])" +
         (children.empty() ? std::string() : ", \"children\": " + children) + "}";
}

}  // namespace OrvoFramework::Tests
