#pragma once
// The files of a shipped package folder by address (their path below the folder), for the content checks
// of the sub-games: which files there are, whether an address is served (by the file itself or its
// placeholder descriptor), the JSON of a file, the addresses a template or scene names, whether every
// placeholder picture carries its own label, and whether the packed package the build makes lists every file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "subgames/kit/testing/SubGameVisit.h"

namespace orvo::kit::testing {

class PackageFolder {
 public:
  explicit PackageFolder(std::string dir) : dir_(std::move(dir)) {}

  // Every file whose address ends in `suffix`, sorted.
  std::vector<std::string> Addresses(const std::string& suffix) const {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (!entry.is_regular_file()) continue;
      const std::string address = fs::relative(entry.path(), dir_).string();
      if (address.size() >= suffix.size() &&
          address.compare(address.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(address);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // The address is a file of the package, or a clip, video or picture placeholder stands for it.
  bool Holds(const std::string& address) const {
    const fs::path path = fs::path(dir_) / address;
    for (const char* descriptor : {"", ".clip", ".video", ".sprite"})
      if (fs::exists(path.string() + descriptor)) return true;
    return false;
  }

  nlohmann::json Parse(const std::string& address) const {
    return nlohmann::json::parse(ReadFile(fs::path(dir_) / address));
  }

 private:
  std::string dir_;
};

// The asset addresses ("Assets/...") a template, scene or asset names anywhere in its JSON.
inline void CollectAddresses(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_string()) {
    const auto& text = node.get_ref<const std::string&>();
    if (text.rfind("Assets/", 0) == 0) out.insert(text);
  } else if (node.is_array() || node.is_object()) {
    for (const auto& child : node) CollectAddresses(child, out);
  }
}

// Every placeholder picture of the folder says what it shows: a descriptor without a label would write its
// file name ("btn_pre") on the screen, which a child cannot read. A blank label ("") is a plain picture.
inline void ExpectEveryPictureHasItsOwnLabel(const PackageFolder& folder) {
  const auto pictures = folder.Addresses(".png.sprite");
  EXPECT_FALSE(pictures.empty());
  for (const auto& picture : pictures) {
    const nlohmann::json descriptor = folder.Parse(picture);
    EXPECT_TRUE(descriptor.contains("label") && descriptor.at("label").is_string()) << picture;
  }
}

// The package as the build packs it for offline mode lists every file of the folder with one of these
// suffixes under its address.
inline void ExpectPackedPackageListsEveryFile(const PackageFolder& folder, const std::string& package,
                                              std::initializer_list<const char*> suffixes) {
  const fs::path packed = fs::path(ORVO_BINARY_DIR) / "app/content/packages" / package;
  std::string version = ReadFile(packed / (package + ".version"));
  while (!version.empty() && std::isspace(static_cast<unsigned char>(version.back()))) version.pop_back();
  ASSERT_FALSE(version.empty()) << packed;
  const nlohmann::json manifest =
      nlohmann::json::parse(ReadFile(packed / (package + "_" + version + ".manifest")), nullptr, false);
  ASSERT_TRUE(manifest.is_object());
  std::set<std::string> listed;
  for (const auto& asset : manifest.at("assets")) listed.insert(asset.at("address").get<std::string>());
  for (const char* suffix : suffixes) {
    for (const auto& address : folder.Addresses(suffix)) EXPECT_TRUE(listed.count(address)) << address;
  }
}

}  // namespace orvo::kit::testing
