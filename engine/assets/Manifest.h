#pragma once
// A package's manifest: which files (bundles) make up one version of a package, their sizes, SHA-256
// digests, tags and decryption kind, and which bundle holds each asset address.
//
// Stored as JSON:
//   { "package": "MainPackage", "version": "1.0.3",
//     "files":  [ { "name": "ui_1a2b3c4d.bundle", "size": 1234, "sha256": "<64 hex>",
//                   "decryption": "none" | "offset" | "xor", "tags": ["ui"] } ],
//     "assets": [ { "address": "Assets/ProjectSpace/...", "bundle": "ui_1a2b3c4d.bundle", "tags": ["ui"] } ]
//     }
//
// Every name that becomes part of a path (file names, the package name, the version) is checked on
// parse; one bad name refuses the whole manifest, because a manifest comes from the network.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

enum class Decryption { None, Offset, Xor };

// Offset-protected bundles carry this many leading bytes before the bundle data.
inline constexpr size_t kBundleDataOffset = 32;
// Shared by the packer and the readers of stream-scrambled bundles; the app may configure another.
inline constexpr uint8_t kDefaultScrambleKey = 0xA7;

const char* DecryptionName(Decryption kind);
std::optional<Decryption> ParseDecryption(std::string_view name);

struct ManifestFile {
  std::string name;
  uint64_t size = 0;
  std::string sha256;
  Decryption decryption = Decryption::None;
  std::vector<std::string> tags;
};

struct ManifestAsset {
  std::string address;
  std::string bundle;
  std::vector<std::string> tags;
};

struct Manifest {
  std::string package;
  std::string version;
  std::vector<ManifestFile> files;
  std::vector<ManifestAsset> assets;

  // The longest manifest text read, from the server or the cache. A real one is far below this (a few
  // hundred bytes per bundle and asset); parsing one at this limit takes longer than a frame, which is
  // why fetched manifests are parsed on the request's worker thread.
  static constexpr size_t kMaxBytes = 8 * 1024 * 1024;
  // At most this many files and this many assets.
  static constexpr size_t kMaxEntries = 100'000;

  // A plain file name: not empty, no '/', '\\', ':' or control bytes, no "..", at most 255 bytes.
  static bool IsSafeName(std::string_view name);

  // Parses and validates; on any fault (a text longer than kMaxBytes included) logs one line naming
  // origin and the fault, and returns none. Safe on any thread.
  static std::optional<Manifest> Parse(std::string_view text, std::string_view origin);
  // Deterministic JSON (sorted keys, files and assets in their stored order).
  std::string ToJson() const;

  const ManifestFile* FindFile(std::string_view name) const;
  const ManifestAsset* FindAsset(std::string_view address) const;
  // The bundle that holds an address, or null.
  const ManifestFile* BundleOf(std::string_view address) const;
  std::vector<const ManifestAsset*> AssetsWithTag(std::string_view tag) const;

  // Names of the files next to the bundles on the server and in a packed folder.
  static std::string VersionFileName(std::string_view package);
  static std::string ManifestFileName(std::string_view package, std::string_view version);
};

}  // namespace engine::assets
