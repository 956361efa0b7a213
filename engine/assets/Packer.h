#pragma once
// Turns a content package folder into the files a content server serves and offline mode reads:
// bundles, the manifest and the version file.
//
// The package folder holds package.json { "name": "...", "version": "..." } and every asset at its
// address (the path below the folder, byte-exact). Optional "bundles" rules group assets:
//   "bundles": [ { "name": "ui", "prefix": "Assets/ProjectSpace/UI/", "decryption": "xor", "tags": ["ui"] } ]
// The first rule whose prefix starts an address takes it; other assets are bundled by their folder.
// Output is deterministic: the same input gives the same bytes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/assets/Manifest.h"

namespace engine::assets {

struct PackOptions {
  Decryption defaultDecryption = Decryption::None;
  // By bundle file name (as in the manifest); wins over a rule's decryption and the default.
  std::map<std::string, Decryption> bundleDecryption;
  uint8_t scrambleKey = kDefaultScrambleKey;
};

struct PackResult {
  bool ok = false;
  std::string error;  // set when not ok
  Manifest manifest;
};

class Packer {
 public:
  explicit Packer(PackOptions options = {}) : options_(std::move(options)) {}
  // Writes into outputFolder (created when missing). Logs and reports the first fault.
  PackResult Pack(const std::filesystem::path& packageFolder,
                  const std::filesystem::path& outputFolder) const;

  // The manifest Pack would write, without writing anything: every asset with its bundle and tags, the
  // bundles with their tags and rule decryption (sizes and digests left empty). Editor simulation
  // reads a source folder through it.
  static PackResult Describe(const std::filesystem::path& packageFolder);

  // The bundle file name that the folder rule gives an address (its folder, made a plain name).
  static std::string FolderBundleName(const std::string& address);

 private:
  PackOptions options_;
};

}  // namespace engine::assets
