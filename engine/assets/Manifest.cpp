/*
 * Turns manifest JSON into a checked Manifest and back, and answers look-ups on it. Parse runs
 * every check through ParseChecked, whose helpers throw a Refusal at the first fault; Parse logs
 * it and returns nothing, so a caller gets a whole manifest or none. Files are read before assets,
 * because each asset must name a bundle from the file list. The look-ups return pointers into the
 * manifest's own vectors, which hold only while those vectors are unchanged.
 */
#include "engine/assets/Manifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"

namespace engine::assets {
namespace {

using nlohmann::json;

// Bounds on what a downloaded manifest may claim, so a hostile one cannot make us allocate without limit.
constexpr size_t kMaxEntries = Manifest::kMaxEntries;
constexpr size_t kMaxAddressBytes = 4096;
// 2 to the power 40 is 1,099,511,627,776 bytes, or 1 TiB; a file of exactly this size is still
// accepted.
constexpr uint64_t kMaxFileSize = uint64_t{1} << 40;

// Upper-case digits are refused, so a digest has one spelling and can be compared as plain text.
bool IsHexDigest(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Thrown by the helpers below and caught in Parse, so it does not leave this source file.
struct Refusal {
  std::string reason;
};

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

// A missing list means no tags, but a list of the wrong type refuses the manifest. Order and
// duplicates are kept.
std::vector<std::string> ReadTags(const json& node, std::string_view where) {
  std::vector<std::string> tags;
  if (!node.contains("tags")) return tags;
  const json& list = node.at("tags");
  if (!list.is_array()) throw Refusal{std::string(where) + ": tags is not a list"};
  for (const json& tag : list) {
    if (!tag.is_string()) throw Refusal{std::string(where) + ": a tag is not a string"};
    tags.push_back(tag.get<std::string>());
  }
  return tags;
}

// The object test comes first, so a list entry that is, say, a number is refused with this message
// instead of failing in at().
std::string ReadString(const json& node, const char* key, std::string_view where) {
  if (!node.is_object() || !node.contains(key) || !node.at(key).is_string())
    throw Refusal{std::string(where) + ": missing text field " + Quoted(key)};
  return node.at(key).get<std::string>();
}

Manifest ParseChecked(std::string_view text) {
  // Checked before parsing, so an oversized text costs no parsing memory.
  if (text.size() > Manifest::kMaxBytes)
    throw Refusal{"the text has " + std::to_string(text.size()) + " bytes, more than the limit of " +
                  std::to_string(Manifest::kMaxBytes)};
  // With exceptions off, broken JSON comes back as a discarded value, which the next line tests.
  json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) throw Refusal{"not a JSON object"};

  Manifest manifest;
  manifest.package = ReadString(root, "package", "manifest");
  manifest.version = ReadString(root, "version", "manifest");
  if (!Manifest::IsSafeName(manifest.package))
    throw Refusal{"package name " + Quoted(manifest.package) + " is not a plain name"};
  if (!Manifest::IsSafeName(manifest.version))
    throw Refusal{"version " + Quoted(manifest.version) + " is not a plain name"};

  if (!root.contains("files") || !root.at("files").is_array()) throw Refusal{"missing list \"files\""};
  const json& files = root.at("files");
  if (files.size() > kMaxEntries)
    throw Refusal{std::to_string(files.size()) + " files, more than the limit of " +
                  std::to_string(kMaxEntries)};
  std::set<std::string, std::less<>> names;
  for (const json& node : files) {
    ManifestFile file;
    file.name = ReadString(node, "name", "file entry");
    if (!Manifest::IsSafeName(file.name))
      throw Refusal{"file name " + Quoted(file.name) + " is not a plain file name"};
    if (!names.insert(file.name).second) throw Refusal{"file " + Quoted(file.name) + " is listed twice"};
    const std::string where = "file " + Quoted(file.name);
    // The type test also refuses -1 and 1.5, and it must come before get, which would convert them
    // to some other number.
    if (!node.contains("size") || !node.at("size").is_number_unsigned() ||
        node.at("size").get<uint64_t>() > kMaxFileSize)
      throw Refusal{where + ": size is not a valid byte count"};
    file.size = node.at("size").get<uint64_t>();
    file.sha256 = ReadString(node, "sha256", where);
    if (!IsHexDigest(file.sha256)) throw Refusal{where + ": sha256 is not 64 lower-case hex digits"};
    // A file entry may leave the field out and counts as "none"; a present field that is not text,
    // or names an unknown kind, is refused.
    const std::string kind = node.contains("decryption") ? ReadString(node, "decryption", where) : "none";
    auto decryption = ParseDecryption(kind);
    if (!decryption) throw Refusal{where + ": unknown decryption " + Quoted(kind)};
    file.decryption = *decryption;
    file.tags = ReadTags(node, where);
    manifest.files.push_back(std::move(file));
  }

  if (root.contains("assets")) {
    const json& assets = root.at("assets");
    if (!assets.is_array()) throw Refusal{"\"assets\" is not a list"};
    if (assets.size() > kMaxEntries)
      throw Refusal{std::to_string(assets.size()) + " assets, more than the limit of " +
                    std::to_string(kMaxEntries)};
    std::set<std::string, std::less<>> addresses;
    for (const json& node : assets) {
      ManifestAsset asset;
      asset.address = ReadString(node, "address", "asset entry");
      if (asset.address.empty() || asset.address.size() > kMaxAddressBytes)
        throw Refusal{"asset address " + Quoted(asset.address) + " is empty or too long"};
      if (!addresses.insert(asset.address).second)
        throw Refusal{"asset " + Quoted(asset.address) + " is listed twice"};
      asset.bundle = ReadString(node, "bundle", "asset " + Quoted(asset.address));
      // names is complete by now, so BundleOf finds a file for every asset of a parsed manifest.
      if (names.find(asset.bundle) == names.end())
        throw Refusal{"asset " + Quoted(asset.address) + " names bundle " + Quoted(asset.bundle) +
                      " that is not listed"};
      asset.tags = ReadTags(node, "asset " + Quoted(asset.address));
      manifest.assets.push_back(std::move(asset));
    }
  }
  return manifest;
}

}  // namespace

const char* DecryptionName(Decryption kind) {
  switch (kind) {
    case Decryption::None:
      return "none";
    case Decryption::Offset:
      return "offset";
    case Decryption::Xor:
      return "xor";
  }
  // Reached only by a value outside the enumerators, for instance one made by a cast.
  return "none";
}

std::optional<Decryption> ParseDecryption(std::string_view name) {
  if (name == "none") return Decryption::None;
  if (name == "offset") return Decryption::Offset;
  if (name == "xor") return Decryption::Xor;
  return std::nullopt;
}

// Limits a name to one path segment of 1 to 255 bytes. The ".." test looks anywhere in the name,
// so "a..b" is refused as well. Bytes from 0x80 up pass, which lets UTF-8 names through.
bool Manifest::IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  // "." names the cache folder itself, ".." leads out of it.
  if (name == "." || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::optional<Manifest> Manifest::Parse(std::string_view text, std::string_view origin) {
  try {
    return ParseChecked(text);
  } catch (const Refusal& refusal) {
    Log::Error("manifest " + std::string(origin) + " refused: " + refusal.reason);
  } catch (const nlohmann::json::exception& e) {
    Log::Error("manifest " + std::string(origin) + " refused: " + e.what());
  }
  return std::nullopt;
}

// Does not run Parse's checks, so a manifest built by hand can give text that Parse refuses. The
// JSON library sorts object keys, so "assets" is written before "files" whatever the order here.
std::string Manifest::ToJson() const {
  json root = json::object();
  root["package"] = package;
  root["version"] = version;
  json fileList = json::array();
  for (const ManifestFile& file : files) {
    fileList.push_back({{"name", file.name},
                        {"size", file.size},
                        {"sha256", file.sha256},
                        {"decryption", DecryptionName(file.decryption)},
                        {"tags", file.tags}});
  }
  root["files"] = std::move(fileList);
  json assetList = json::array();
  for (const ManifestAsset& asset : assets) {
    assetList.push_back({{"address", asset.address}, {"bundle", asset.bundle}, {"tags", asset.tags}});
  }
  root["assets"] = std::move(assetList);
  return root.dump(1, '\t') + "\n";
}

// A linear scan that gives null for an unknown name; FindAsset works the same way.
const ManifestFile* Manifest::FindFile(std::string_view name) const {
  for (const ManifestFile& file : files)
    if (file.name == name) return &file;
  return nullptr;
}

const ManifestAsset* Manifest::FindAsset(std::string_view address) const {
  for (const ManifestAsset& asset : assets)
    if (asset.address == address) return &asset;
  return nullptr;
}

// Null when the address is unknown, or when the asset's bundle is not among the files.
const ManifestFile* Manifest::BundleOf(std::string_view address) const {
  const ManifestAsset* asset = FindAsset(address);
  return asset ? FindFile(asset->bundle) : nullptr;
}

// Keeps the manifest's order and lists an asset once even if it repeats the tag.
std::vector<const ManifestAsset*> Manifest::AssetsWithTag(std::string_view tag) const {
  std::vector<const ManifestAsset*> found;
  for (const ManifestAsset& asset : assets)
    if (std::find(asset.tags.begin(), asset.tags.end(), tag) != asset.tags.end()) found.push_back(&asset);
  return found;
}

std::string Manifest::VersionFileName(std::string_view package) { return std::string(package) + ".version"; }

// Package "Main" with version "1.0.3" gives "Main_1.0.3.manifest". Neither part is checked here.
std::string Manifest::ManifestFileName(std::string_view package, std::string_view version) {
  return std::string(package) + "_" + std::string(version) + ".manifest";
}

}  // namespace engine::assets
