/*
 * Decides whether a content package's module may be enabled, using the descriptor's hash and a
 * table of modules compiled into the app. RegisterBuiltIn fills that table and has to come before
 * LoadModule for the same name, or the load is refused. LoadModule hashes the descriptor, parses
 * it, looks up name and version, then records the module and runs its callback.
 */
#include "engine/platform/ModuleRuntime.h"

#include <openssl/evp.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {
// Changes ASCII letters only, which is enough for hex digits, and does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return out;
}
}  // namespace

std::string ModuleRuntime::Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return "";
  static const char* kHex = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first: byte 0xaf becomes "af", and 0x05 keeps its zero as "05".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

void ModuleRuntime::RegisterBuiltIn(const std::string& name, const std::string& version,
                                    std::function<void()> enable) {
  builtIn_[name] = {version, std::move(enable)};
}

int ModuleRuntime::LoadMetadata(std::string_view, MetadataMode) { return kMetadataOk; }

ModuleLoadResult ModuleRuntime::LoadModule(std::string_view descriptor, std::string_view manifestSha256) {
  ModuleLoadResult result;
  auto refuse = [&](std::string why) {
    result.error = std::move(why);
    Log::Error("code module refused: " + result.error);
    return result;
  };
  const std::string actual = Sha256Hex(descriptor);
  // An empty hash means hashing failed, and is refused here so that it cannot match an empty
  // manifest hash.
  if (actual.empty() || actual != Lower(manifestSha256))
    return refuse("descriptor hash " + actual + " does not match the manifest's " +
                  std::string(manifestSha256));
  try {
    auto doc = nlohmann::json::parse(descriptor);
    result.module.name = doc.at("name").get<std::string>();
    result.module.version = doc.at("version").get<std::string>();
  } catch (const nlohmann::json::exception&) {
    return refuse("the descriptor is not a JSON object with text fields \"name\" and \"version\"");
  }
  auto it = builtIn_.find(result.module.name);
  // Versions are compared as exact text, so "1.0" and "1.0.0" differ.
  if (it == builtIn_.end() || it->second.version != result.module.version)
    return refuse("module " + result.module.name + " " + result.module.version +
                  " is not built into this app");
  // Loading an enabled module again succeeds without a second entry or callback. The entry is
  // added first, so the callback already sees IsEnabled return true.
  if (!IsEnabled(result.module.name)) {
    enabled_.push_back(result.module);
    if (it->second.enable) it->second.enable();
  }
  result.ok = true;
  Log::Info("code module enabled: " + result.module.name + " " + result.module.version);
  return result;
}

bool ModuleRuntime::IsEnabled(const std::string& name) const {
  return std::any_of(enabled_.begin(), enabled_.end(),
                     [&](const ModuleDescriptor& m) { return m.name == name; });
}

std::vector<ModuleDescriptor> ModuleRuntime::EnabledModules() const { return enabled_; }

}  // namespace engine::platform
