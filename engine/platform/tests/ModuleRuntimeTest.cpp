/*
 * Checks that a module is enabled only when its descriptor hashes to the manifest's value and its
 * name and version match one registered as built in. Rejected loads come first and must leave
 * nothing enabled; the same runtime then accepts the good descriptor and runs the registered
 * callback once.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/ModuleRuntime.h"

namespace engine::platform {
namespace {

TEST(ModuleRuntime, EnablesOnlyBuiltInModulesWhoseDescriptorMatchesTheManifest) {
  ModuleRuntime runtime;
  int enabledCalls = 0;
  runtime.RegisterBuiltIn("HotUpdate", "1.2.0", [&] { ++enabledCalls; });
  EXPECT_EQ(runtime.LoadMetadata("any bytes", MetadataMode::SuperSet), ModuleRuntime::kMetadataOk);

  const std::string good = R"({"name":"HotUpdate","version":"1.2.0"})";
  // The well-known SHA-256 test value for "abc" ties the helper to the standard, since the cases
  // below compute their hashes with it.
  EXPECT_EQ(ModuleRuntime::Sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  struct Case {
    const char* what;
    std::string descriptor;
    std::string manifestHash;
    const char* error;  // null when accepted
  };
  const std::string unknown = R"({"name":"Injected","version":"1.2.0"})";
  const std::string otherVersion = R"({"name":"HotUpdate","version":"9.9.9"})";
  const std::string notJson =
      "\x7f"
      "ELF native code";
  // All rows but the first carry the hash of their own descriptor, so they pass the hash check and
  // fail on a later one; the first hashes the text with one space added.
  const Case cases[] = {
      {"hash mismatch", good, ModuleRuntime::Sha256Hex(good + " "), "does not match"},
      {"unknown module", unknown, ModuleRuntime::Sha256Hex(unknown), "not built into"},
      {"other version", otherVersion, ModuleRuntime::Sha256Hex(otherVersion), "not built into"},
      {"not a descriptor", notJson, ModuleRuntime::Sha256Hex(notJson), "not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    ModuleLoadResult r = runtime.LoadModule(c.descriptor, c.manifestHash);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << log.Joined();
  }
  EXPECT_TRUE(runtime.EnabledModules().empty());
  EXPECT_EQ(enabledCalls, 0);

  // A manifest hash may be in upper case, so the comparison has to ignore case.
  std::string upper = ModuleRuntime::Sha256Hex(good);
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  ModuleLoadResult r = runtime.LoadModule(good, upper);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.module.name, "HotUpdate");
  EXPECT_TRUE(runtime.IsEnabled("HotUpdate"));
  EXPECT_EQ(enabledCalls, 1);
  EXPECT_TRUE(runtime.LoadModule(good, upper).ok);  // a second load is harmless
  EXPECT_EQ(enabledCalls, 1);
}

}  // namespace
}  // namespace engine::platform
