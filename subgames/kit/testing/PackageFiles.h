#pragma once
// File helpers for the content checks of the sub-games' packages: the files of a package folder by
// address, whether an address loads from the folder (directly or through its descriptor), the addresses
// that templates and scenes name, and the check that the packed package lists every file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvo::kit::testing {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Every file of the package folder whose address ends with `suffix`, sorted.
inline std::vector<std::string> PackageAddresses(const std::string& packageDir, const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(packageDir)) {
    if (!entry.is_regular_file()) continue;
    const std::string address = std::filesystem::relative(entry.path(), packageDir).string();
    if (address.size() >= suffix.size() && address.compare(address.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(address);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// True when the address loads from the folder: the file itself or its clip, video or sprite descriptor.
inline bool InPackage(const std::string& packageDir, const std::string& address) {
  const std::filesystem::path path = std::filesystem::path(packageDir) / address;
  for (const char* suffix : {"", ".clip", ".video", ".sprite"})
    if (std::filesystem::exists(path.string() + suffix)) return true;
  return false;
}

// Every string value under `node` that is an asset address ("Assets/...").
inline void CollectAddresses(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_string()) {
    const auto& text = node.get_ref<const std::string&>();
    if (text.rfind("Assets/", 0) == 0) out.insert(text);
  } else if (node.is_array() || node.is_object()) {
    for (const auto& child : node) CollectAddresses(child, out);
  }
}

// The package as the build packs it for offline mode (under `binaryDir`) lists every file of its folder
// with one of the suffixes under its address.
inline void ExpectPackedPackageListsEveryFile(const std::string& packageDir, const std::string& binaryDir,
                                              const std::string& package, std::initializer_list<const char*> suffixes) {
  const std::filesystem::path packed = std::filesystem::path(binaryDir) / "app/content/packages" / package;
  std::string version = ReadFile(packed / (package + ".version"));
  while (!version.empty() && std::isspace(static_cast<unsigned char>(version.back()))) version.pop_back();
  ASSERT_FALSE(version.empty()) << packed;
  const nlohmann::json manifest =
      nlohmann::json::parse(ReadFile(packed / (package + "_" + version + ".manifest")), nullptr, false);
  ASSERT_TRUE(manifest.is_object());
  std::set<std::string> listed;
  for (const auto& asset : manifest.at("assets")) listed.insert(asset.at("address").get<std::string>());
  for (const char* suffix : suffixes) {
    for (const auto& address : PackageAddresses(packageDir, suffix)) EXPECT_TRUE(listed.count(address)) << address;
  }
}

}  // namespace orvo::kit::testing
