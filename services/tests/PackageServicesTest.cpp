// The read services a package is given: a stream-scrambled bundle read through BundleStream and an
// offset-protected one read from byte 32 give the plain bundle's bytes; memory loads and delivery
// information are refused; nothing counts as delivered.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/assets/Packer.h"
#include "engine/assets/tests/Files.h"
#include "engine/testing/TempDir.h"
#include "services/packages/PackageServices.h"

namespace orvo::services {
namespace {

namespace fs = std::filesystem;
namespace assets = engine::assets;

// Packs the same content three ways and compares what the read services return with the plain
// bundle's bytes. PackOne writes a source package, packs it with the chosen protection and returns
// the bundle's path; this helper then reads raw bytes, giving an empty string if the file cannot
// be opened. The scrambled bundle has to go through a stream, while the offset one is an ordinary
// file read from a later start.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The one bundle of a package packed with `kind`.
fs::path PackOne(const engine::testing::TempDir& temp, assets::Decryption kind) {
  const fs::path source = temp.path() / "source" / "GraphPackage";
  assets::testing::WriteFile(source / "package.json",
                             R"({"name": "GraphPackage", "version": "1.0.0", "bundles": [{"name": "art", "prefix": "Assets/"}]})");
  std::string board;
  // The entries are 8 to 10 characters long: 80 + 810 + 2000 gives 2890 bytes of text.
  for (int i = 0; i < 300; ++i) board += "square" + std::to_string(i) + ";";  // more than one read buffer
  assets::testing::WriteFile(source / "Assets/Art/board.txt", board);
  assets::PackOptions options;
  options.defaultDecryption = kind;
  // The folder name includes the kind's number, so several packs in one temporary directory do not
  // overwrite each other.
  const fs::path out = temp.path() / ("packed-" + std::to_string(static_cast<int>(kind)));
  const auto packed = assets::Packer(options).Pack(source, out);
  EXPECT_TRUE(packed.ok) << packed.error;
  EXPECT_EQ(packed.manifest.files.size(), 1u);
  return out / packed.manifest.files.at(0).name;
}

TEST(PackageServices, ScrambledAndOffsetBundlesReadBackAsThePlainBundle) {
  engine::testing::TempDir temp;
  const std::string plain = ReadAll(PackOne(temp, assets::Decryption::None));
  const fs::path scrambled = PackOne(temp, assets::Decryption::Xor);
  const fs::path offset = PackOne(temp, assets::Decryption::Offset);
  // Guards the test's purpose: a bundle that fitted in one buffer would not show that decoding
  // carries on correctly across reads.
  ASSERT_GT(plain.size(), GameDecryptionServices::GetManagedReadBufferSize());
  // Without this difference, the stream comparison would also pass if nothing had been scrambled.
  ASSERT_NE(ReadAll(scrambled), plain);

  auto stream = GameDecryptionServices::LoadFromStream("art", scrambled);
  ASSERT_TRUE(stream && stream->IsOpen());
  EXPECT_EQ(stream->Length(), plain.size());
  std::string read;
  char buffer[GameDecryptionServices::ManagedReadBufferSize];
  while (size_t n = stream->Read(buffer, sizeof buffer)) read.append(buffer, n);
  EXPECT_EQ(read, plain);
  // Reading again at the end keeps returning 0.
  EXPECT_EQ(stream->Read(buffer, sizeof buffer), 0u);

  // Seeking back works after the end was reached, and decoding must fit the new position, not the
  // number of bytes read so far.
  ASSERT_TRUE(stream->Seek(10));
  ASSERT_EQ(stream->Read(buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer, 5), plain.substr(10, 5));
  // A position one past the length is refused.
  EXPECT_FALSE(stream->Seek(plain.size() + 1));

  // Two readers of one file at once.
  BundleStream second(scrambled, assets::kDefaultScrambleKey);
  EXPECT_TRUE(second.IsOpen());

  const std::string protectedBytes = ReadAll(offset);
  const uint64_t start = GameDecryptionServices::LoadFromFileOffset("art", offset);
  EXPECT_EQ(start, 32u);
  // The plain bundle follows the first 32 bytes unaltered, so no decoding is needed after the
  // offset.
  EXPECT_EQ(protectedBytes.substr(start), plain);
}

TEST(PackageServices, AMissingFileGivesAClosedStreamThatReadsNothing) {
  BundleStream stream("/nonexistent/art.bundle", 0xA7);
  EXPECT_FALSE(stream.IsOpen());
  char buffer[8];
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);
  // Even position 0 is refused when no file is open.
  EXPECT_FALSE(stream.Seek(0));
}

// The query answers false, so a caller that asks first does not reach the information call, which
// throws.
TEST(PackageServices, MemoryLoadsAndDeliveredFilesAreNotSupported) {
  EXPECT_THROW(GameDecryptionServices::LoadFromMemory("art", "bytes"), std::logic_error);
  EXPECT_FALSE(DefaultDeliveryQueryServices::QueryDeliveryFiles("GraphPackage", "art.bundle"));
  EXPECT_THROW(DefaultDeliveryQueryServices::GetDeliveryFileInfo("GraphPackage", "art.bundle"), std::logic_error);
}

}  // namespace
}  // namespace orvo::services
