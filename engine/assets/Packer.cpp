/*
 * Turns a folder of assets and its package.json into bundle files, a manifest and a version file.
 * PlanPackage assigns each asset to one bundle, by the first matching rule or else by its folder;
 * Pack builds, writes and hashes those bundles, while Describe returns the plan as a manifest
 * without writing anything. Faults are thrown from the helpers and end in these two entry points
 * as result.error with ok left false. Sorted addresses and bundle names make the manifest's order
 * independent of the directory order.
 */
#include "engine/assets/Packer.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/assets/BundleWriter.h"
#include "engine/assets/Sha256.h"
#include "engine/core/Log.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Rule {
  std::string name;
  std::string prefix;
  // Unset when the rule names none, so Pack can tell that from an explicit "none" and apply its
  // default.
  std::optional<Decryption> decryption;
  std::vector<std::string> tags;
};

// Not a std::exception, so Describe and Pack each need a separate catch for it.
struct PackFault {
  std::string reason;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PackFault{"cannot read " + path.string()};
  std::ostringstream bytes;
  // For an empty file this sets the fail bit of bytes, not of in; str() still gives an empty
  // string, so an empty asset is packed as such.
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, so an error while flushing the last bytes is caught too.
  out.close();
  if (!out) throw PackFault{"cannot write " + path.string()};
}

std::vector<Rule> ReadRules(const json& config) {
  std::vector<Rule> rules;
  if (!config.contains("bundles")) return rules;
  if (!config.at("bundles").is_array()) throw PackFault{"package.json: \"bundles\" is not a list"};
  for (const json& node : config.at("bundles")) {
    Rule rule;
    if (!node.is_object() || !node.contains("name") || !node.at("name").is_string() ||
        !node.contains("prefix") || !node.at("prefix").is_string())
      throw PackFault{"package.json: a bundle rule needs text fields \"name\" and \"prefix\""};
    rule.name = node.at("name").get<std::string>() + ".bundle";
    rule.prefix = node.at("prefix").get<std::string>();
    if (!Manifest::IsSafeName(rule.name))
      throw PackFault{"package.json: bundle name " + rule.name + " is not a plain name"};
    if (node.contains("decryption")) {
      rule.decryption = node.at("decryption").is_string()
                            ? ParseDecryption(node.at("decryption").get<std::string>())
                            : std::nullopt;
      if (!rule.decryption)
        throw PackFault{"package.json: bundle " + rule.name + " has an unknown decryption"};
    }
    if (node.contains("tags")) rule.tags = node.at("tags").get<std::vector<std::string>>();
    rules.push_back(std::move(rule));
  }
  return rules;
}

std::vector<std::string> CollectAddresses(const fs::path& root) {
  std::vector<std::string> addresses;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    // On Linux a path is its bytes: generic_string keeps the address byte-exact.
    std::string address = fs::relative(it->path(), root).generic_string();
    if (address == "package.json") continue;
    addresses.push_back(std::move(address));
  }
  // Directory iteration has no specified order; sorting fixes the order of the assets and of the
  // entries in each bundle.
  std::sort(addresses.begin(), addresses.end());
  return addresses;
}

}  // namespace

// Gives all assets directly in one folder the same bundle name. UI/Icons/a.png has the folder
// UI/Icons, which becomes ui_icons, followed by an underscore, eight hex digits of the folder's
// digest and .bundle. The folders "a b" and "a_b" both read as a_b and differ only in the digest.
std::string Packer::FolderBundleName(const std::string& address) {
  const size_t slash = address.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : address.substr(0, slash);
  // The readable part keeps ASCII letters and digits of the last folder names; the digest keeps names unique.
  std::string readable;
  for (char c : folder) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (plain) {
      readable.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    } else if (readable.empty() || readable.back() != '_') {
      readable.push_back('_');
    }
  }
  // Keeps the end, which holds the innermost folders, and bounds the whole name at 80 + 1 + 8 + 7
  // = 96 bytes, well under the 255 that IsSafeName allows.
  if (readable.size() > 80) readable = readable.substr(readable.size() - 80);
  while (!readable.empty() && readable.front() == '_') readable.erase(readable.begin());
  // Reached for assets at the top level and for folders without a single plain letter or digit;
  // the digest tells them apart.
  if (readable.empty()) readable = "root";
  return readable + "_" + Sha256::Of(folder).substr(0, 8) + ".bundle";
}

namespace {

struct PlannedBundle {
  std::vector<std::string> addresses;
  std::vector<std::string> tags;
  std::optional<Decryption> ruleDecryption;
};

// Reads package.json and assigns every asset to its bundle; fills the manifest's name, version and assets.
std::map<std::string, PlannedBundle> PlanPackage(const fs::path& packageFolder, Manifest& manifest) {
  const json config = json::parse(ReadAll(packageFolder / "package.json"), nullptr, false);
  if (config.is_discarded() || !config.is_object() || !config.contains("name") ||
      !config.at("name").is_string() || !config.contains("version") || !config.at("version").is_string())
    throw PackFault{"package.json needs text fields \"name\" and \"version\""};
  manifest.package = config.at("name").get<std::string>();
  manifest.version = config.at("version").get<std::string>();
  if (!Manifest::IsSafeName(manifest.package) || !Manifest::IsSafeName(manifest.version))
    throw PackFault{"package.json: name and version must be plain names"};
  const std::vector<Rule> rules = ReadRules(config);

  std::map<std::string, PlannedBundle> bundles;
  for (const std::string& address : CollectAddresses(packageFolder)) {
    const Rule* rule = nullptr;
    for (const Rule& candidate : rules) {
      // A plain text comparison: the prefix ui also takes uikit/a.png, and an empty prefix takes
      // every address. The first match ends the search, so a narrow rule must stand before a wider
      // one.
      if (address.compare(0, candidate.prefix.size(), candidate.prefix) == 0) {
        rule = &candidate;
        break;
      }
    }
    const std::string bundle = rule ? rule->name : Packer::FolderBundleName(address);
    PlannedBundle& planned = bundles[bundle];
    planned.addresses.push_back(address);
    if (rule) {
      planned.tags = rule->tags;
      planned.ruleDecryption = rule->decryption;
    }
    manifest.assets.push_back({address, bundle, rule ? rule->tags : std::vector<std::string>{}});
  }
  return bundles;
}

}  // namespace

// Sizes stay 0 and digests empty because no bundle is built. A rule without a decryption counts as
// None here, whereas Pack uses options_.defaultDecryption.
PackResult Packer::Describe(const fs::path& packageFolder) {
  PackResult result;
  try {
    for (auto& [name, planned] : PlanPackage(packageFolder, result.manifest))
      result.manifest.files.push_back({name, 0, std::string(), planned.ruleDecryption.value_or(Decryption::None),
                                       planned.tags});
    result.ok = true;
  } catch (const PackFault& fault) {
    result.error = fault.reason;
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  if (!result.ok) Log::Error("package " + packageFolder.string() + " cannot be read: " + result.error);
  return result;
}

PackResult Packer::Pack(const fs::path& packageFolder, const fs::path& outputFolder) const {
  PackResult result;
  try {
    Manifest& manifest = result.manifest;
    const std::map<std::string, PlannedBundle> bundles = PlanPackage(packageFolder, manifest);

    fs::create_directories(outputFolder);
    for (const auto& [name, planned] : bundles) {
      // An entry in bundleDecryption beats the rule, and the rule beats the default: default none,
      // rule xor and entry offset give offset.
      Decryption kind = planned.ruleDecryption.value_or(options_.defaultDecryption);
      if (auto it = options_.bundleDecryption.find(name); it != options_.bundleDecryption.end())
        kind = it->second;
      std::vector<BundleEntry> entries;
      for (const std::string& address : planned.addresses)
        entries.push_back({address, ReadAll(packageFolder / address)});
      const std::string bytes = BundleWriter::Build(entries, kind, options_.scrambleKey);
      WriteAll(outputFolder / name, bytes);
      // Size and digest come from the same bytes that were just written, so they can be compared
      // with the file as it lies on disk.
      manifest.files.push_back({name, bytes.size(), Sha256::Of(bytes), kind, planned.tags});
    }
    for (const auto& [name, kind] : options_.bundleDecryption) {
      if (!bundles.count(name))
        Log::Warning("pack " + manifest.package + ": no bundle named " + name + " to set decryption on");
    }
    std::string manifestText;
    try {
      manifestText = manifest.ToJson();
    } catch (const json::exception& e) {
      throw PackFault{std::string("an address is not valid UTF-8: ") + e.what()};
    }
    WriteAll(outputFolder / Manifest::ManifestFileName(manifest.package, manifest.version), manifestText);
    // Written last, so the version file is updated only once the bundles and the manifest it
    // points to are in place.
    WriteAll(outputFolder / Manifest::VersionFileName(manifest.package), manifest.version + "\n");
    result.ok = true;
    Log::Info("packed " + manifest.package + " " + manifest.version + ": " +
              std::to_string(manifest.assets.size()) + " assets in " + std::to_string(manifest.files.size()) +
              " bundles");
  } catch (const PackFault& fault) {
    result.error = fault.reason;
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  // After a failure, files already written stay in outputFolder and result.manifest may be half
  // filled, so callers must look at ok first.
  if (!result.ok) Log::Error("pack " + packageFolder.string() + " failed: " + result.error);
  return result;
}

}  // namespace engine::assets
