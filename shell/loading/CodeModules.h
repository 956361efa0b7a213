#pragma once
// The app's code-module runtime. Updatable code is never native code from a package: a package carries a
// descriptor of a module built into the app, and the runtime enables that module when the descriptor
// matches the manifest and names a built-in module and version.
#include <string>

#include "engine/platform/ModuleRuntime.h"

namespace orvo::shell {

class CodeModules {
 public:
  // The shell's own module, built into every app.
  static constexpr const char* ShellModuleName = "OrvolandHotfix";
  static constexpr const char* ShellModuleVersion = "1.0.0";

  // The process-wide runtime, with the built-in modules registered.
  static engine::platform::ModuleRuntime& Runtime();
  // Starts again with only the built-in modules (tests).
  static void ResetForTests();
};

}  // namespace orvo::shell
