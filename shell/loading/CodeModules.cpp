/*
 * Holds the process's one module runtime, built on first use with the shell's own module already
 * registered, and replaces it on a reset.
 */
#include "shell/loading/CodeModules.h"

#include <memory>

#include "engine/core/Log.h"

namespace orvo::shell {

namespace {

std::unique_ptr<engine::platform::ModuleRuntime> MakeRuntime() {
  auto runtime = std::make_unique<engine::platform::ModuleRuntime>();
  runtime->RegisterBuiltIn(CodeModules::ShellModuleName, CodeModules::ShellModuleVersion, [] {
    engine::Log::Info(std::string("[modules] ") + CodeModules::ShellModuleName + " " + CodeModules::ShellModuleVersion +
                      " enabled");
  });
  return runtime;
}

std::unique_ptr<engine::platform::ModuleRuntime>& Held() {
  static std::unique_ptr<engine::platform::ModuleRuntime> runtime = MakeRuntime();
  return runtime;
}

}  // namespace

engine::platform::ModuleRuntime& CodeModules::Runtime() { return *Held(); }

// The assignment destroys the old runtime, so a reference taken earlier from Runtime() must not be
// used after this.
void CodeModules::ResetForTests() { Held() = MakeRuntime(); }

}  // namespace orvo::shell
