/*
 * Builds small asset folders in a temporary directory, packs them, and checks the result both as
 * raw files and through Manifest and BundleReader. kAssets is the shared reference: WritePackage
 * writes it out and the read-back test compares each address with it. ScrambledOptions packs one
 * bundle with Xor and key 0x3C, so a test that opens that bundle has to pass the same key. The
 * failure tests capture the log, because a refusal must leave an error line as well as a null or
 * false result.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/BundleReader.h"
#include "engine/assets/Packer.h"
#include "engine/assets/Sha256.h"
#include "engine/assets/tests/Files.h"
#include "engine/core/Log.h"
#include "engine/testing/TempDir.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// Addresses that must survive packing byte for byte: Chinese, full-width punctuation, double spaces.
const std::map<std::string, std::string> kAssets = {
    {"Assets/ProjectSpace/Bus/BundlePacks/Art/next.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    {"Assets/ProjectSpace/Bus/BundlePacks/配置/关卡（一）.json", "{\"level\": 1}"},
    {"Assets/ProjectSpace/Bus/BundlePacks/配置/两个  空格.txt", "two  spaces"},
    {"Assets/Offset/clip.mp3.clip", "{ \"length\": 2.4 }"},
    {"Assets/Offset/empty.bytes", ""},
    {"Assets/Xor/map.asset", "{\"type\": \"Bus.Map\", \"fields\": {}}"},
    {"Assets/Xor/子目录/深/a.txt", "deep"},
};

// The offset rule names its decryption here, while the scrambled rule names none and gets Xor from
// ScrambledOptions. The Assets/ProjectSpace files match neither prefix, yet they must still be
// packed and read back.
void WritePackage(const fs::path& folder, bool reversed) {
  WriteFile(folder / "package.json", R"({"name": "BusPackage", "version": "3.1.0", "bundles": [
    {"name": "offset", "prefix": "Assets/Offset/", "decryption": "offset", "tags": ["audio"]},
    {"name": "scrambled", "prefix": "Assets/Xor/"}]})");
  // Writing in another order changes the directory order the packer sees, not its output.
  std::vector<std::pair<std::string, std::string>> assets(kAssets.begin(), kAssets.end());
  if (reversed) std::reverse(assets.begin(), assets.end());
  for (const auto& [address, bytes] : assets) WriteFile(folder / address, bytes);
}

PackOptions ScrambledOptions() {
  PackOptions options;
  // The option is keyed by the bundle's file name, extension included, not by the rule name
  // "scrambled" in package.json.
  options.bundleDecryption["scrambled.bundle"] = Decryption::Xor;
  options.scrambleKey = 0x3C;
  return options;
}

// Keying by file name makes two folders comparable whatever order directory_iterator returns, and
// the comparison also catches a file present in only one of them. Subfolders are not descended
// into.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

// The two sources differ in folder name and in writing order, so either one leaking into the
// output would make the maps unequal.
TEST(Packer, SameInputGivesSameBytes) {
  engine::testing::TempDir temp;
  WritePackage(temp.path() / "a", false);
  WritePackage(temp.path() / "b", true);
  ASSERT_TRUE(Packer(ScrambledOptions()).Pack(temp.path() / "a", temp.path() / "outA").ok);
  ASSERT_TRUE(Packer(ScrambledOptions()).Pack(temp.path() / "b", temp.path() / "outB").ok);
  const auto a = FolderBytes(temp.path() / "outA");
  EXPECT_EQ(a, FolderBytes(temp.path() / "outB"));
  EXPECT_TRUE(a.count("BusPackage.version"));
  EXPECT_EQ(a.at("BusPackage.version"), "3.1.0\n");
  EXPECT_TRUE(a.count("BusPackage_3.1.0.manifest"));
}

TEST(Packer, EveryBundleReadsBackItsAssetsThroughItsDecryption) {
  engine::testing::TempDir temp;
  WritePackage(temp.path() / "src", false);
  const PackResult result = Packer(ScrambledOptions()).Pack(temp.path() / "src", temp.path() / "out");
  ASSERT_TRUE(result.ok) << result.error;

  // The written manifest is the one a client parses.
  auto manifest = Manifest::Parse(ReadFile(temp.path() / "out" / "BusPackage_3.1.0.manifest"), "packed");
  ASSERT_TRUE(manifest);
  ASSERT_EQ(manifest->assets.size(), kAssets.size());
  // Size and hash describe the stored file, after offset or Xor has been applied, so they can be
  // checked without decrypting anything.
  for (const ManifestFile& file : manifest->files) {
    const fs::path path = temp.path() / "out" / file.name;
    EXPECT_EQ(fs::file_size(path), file.size);
    EXPECT_EQ(Sha256::OfFile(path), file.sha256);
  }
  EXPECT_EQ(manifest->FindFile("offset.bundle")->decryption, Decryption::Offset);
  EXPECT_EQ(manifest->FindFile("scrambled.bundle")->decryption, Decryption::Xor);
  EXPECT_EQ(manifest->FindFile("offset.bundle")->tags, std::vector<std::string>{"audio"});
  // The tag sits on the bundle rule and reaches its assets through it: clip.mp3.clip and
  // empty.bytes are the two under Assets/Offset/.
  EXPECT_EQ(manifest->AssetsWithTag("audio").size(), 2u);

  for (const auto& [address, bytes] : kAssets) {
    SCOPED_TRACE(address);
    const ManifestFile* bundle = manifest->BundleOf(address);
    ASSERT_NE(bundle, nullptr);
    // The key is passed for each bundle, including those not packed with Xor, and their contents
    // must still come back unchanged.
    auto reader = BundleReader::Open(temp.path() / "out" / bundle->name, bundle->decryption, 0x3C);
    ASSERT_TRUE(reader);
    // For empty.bytes this expects an empty string, which is different from the false result Read
    // gives for an unknown address.
    EXPECT_EQ(reader->Read(address), bytes);
  }

  // The protection is real: the raw files do not start with the bundle signature.
  const std::string offsetRaw = ReadFile(temp.path() / "out" / "offset.bundle");
  // An offset bundle keeps its signature readable, but only after kBundleDataOffset leading bytes.
  EXPECT_EQ(offsetRaw.substr(kBundleDataOffset, 4), "ORVB");
  const std::string scrambledRaw = ReadFile(temp.path() / "out" / "scrambled.bundle");
  EXPECT_NE(scrambledRaw.substr(0, 4), "ORVB");
  // "deep" is the whole content of a.txt in this bundle, so its absence shows that asset data is
  // scrambled too, not just the header.
  EXPECT_EQ(scrambledRaw.find("deep"), std::string::npos);
}

// Opening with the wrong kind or key, or opening a damaged or absent file, must give null plus an
// error line. Damaged copies go to separate files so that the packed originals stay usable for the
// last check.
TEST(BundleReader, WrongDecryptionOrDamageFailsCleanly) {
  engine::testing::TempDir temp;
  WritePackage(temp.path() / "src", false);
  ASSERT_TRUE(Packer(ScrambledOptions()).Pack(temp.path() / "src", temp.path() / "out").ok);
  const fs::path offset = temp.path() / "out" / "offset.bundle";
  const fs::path scrambled = temp.path() / "out" / "scrambled.bundle";
  const std::string whole = ReadFile(scrambled);
  WriteFile(temp.path() / "cut.bundle", whole.substr(0, whole.size() - 3));
  // Cutting off the leading bytes leaves a bundle that starts at its signature, so it can be
  // opened with Decryption::None and its header bytes can be edited directly.
  std::string hugeCount = ReadFile(temp.path() / "out" / "offset.bundle").substr(kBundleDataOffset);
  // The entry count starts at byte 8, lowest byte first. Setting three bytes to 0xff makes it at
  // least 16,777,215, whatever byte 11 holds.
  hugeCount[8] = hugeCount[9] = hugeCount[10] = '\xff';
  WriteFile(temp.path() / "count.bundle", hugeCount);
  // A count within the entry bound that the file is far too short to hold.
  std::string overstated = hugeCount;
  // Lowest byte first this is 0x40 + 0x42 * 256 + 0x0f * 65,536 = 64 + 16,896 + 983,040. Byte 11
  // is cleared as well, so that nothing is added on top.
  overstated[8] = '\x40';
  overstated[9] = '\x42';
  overstated[10] = '\x0f';  // 1,000,000
  overstated[11] = '\0';
  WriteFile(temp.path() / "overstated.bundle", overstated);

  struct Case {
    // Labels the case in failure output; for the overstated count it is also the text expected in
    // the log, so rewording it changes what is tested.
    const char* what;
    fs::path path;
    Decryption kind;
    uint8_t key;
  };
  const Case cases[] = {
      {"offset read as plain", offset, Decryption::None, 0},
      {"scrambled read as offset", scrambled, Decryption::Offset, 0x3C},
      {"scrambled with another key", scrambled, Decryption::Xor, 0x3D},
      {"cut short", temp.path() / "cut.bundle", Decryption::Xor, 0x3C},
      {"absurd entry count", temp.path() / "count.bundle", Decryption::None, 0},
      {"more entries than the file holds", temp.path() / "overstated.bundle", Decryption::None, 0},
      {"missing", temp.path() / "none.bundle", Decryption::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case keeps an error logged by an earlier one from satisfying this
    // check.
    LogCapture log;
    EXPECT_EQ(BundleReader::Open(c.path, c.kind, c.key), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bundle ")) << log.Joined();
    // The string_view compares text, where two plain char pointers would compare addresses. Asking
    // for the specific message shows that the file's length caused the refusal, not the bound on
    // the count.
    if (std::string_view(c.what) == "more entries than the file holds") {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.what)) << log.Joined();
    }
  }
  // An address the bundle lacks is a failure of that single Read: the bundle itself opens, and the
  // error names the address.
  auto reader = BundleReader::Open(offset, Decryption::Offset);
  ASSERT_TRUE(reader);
  LogCapture log;
  EXPECT_FALSE(reader->Read("Assets/Offset/missing.bytes"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "holds no asset Assets/Offset/missing.bytes"));
}

// Covers a package without a name, a bundle name that climbs out of the output folder, and a
// source folder that does not exist.
TEST(Packer, BadPackageFailsWithALogLine) {
  engine::testing::TempDir temp;
  WriteFile(temp.path() / "noname" / "package.json", R"({"version": "1"})");
  WriteFile(temp.path() / "badrule" / "package.json",
            R"({"name": "P", "version": "1", "bundles": [{"name": "../up", "prefix": ""}]})");
  for (const char* folder : {"noname", "badrule", "missing"}) {
    SCOPED_TRACE(folder);
    LogCapture log;
    const PackResult result = Packer().Pack(temp.path() / folder, temp.path() / "out");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "pack ")) << log.Joined();
  }
  // Output goes to "out", so the name "../up" would land at out/../up.bundle, which is this path.
  EXPECT_FALSE(fs::exists(temp.path() / "up.bundle"));
}

}  // namespace
}  // namespace engine::assets
