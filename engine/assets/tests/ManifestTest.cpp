/*
 * Checks that manifest text survives a round trip and that unacceptable text is turned away. The
 * tests start from a small valid manifest or a hand-written JSON fragment and spoil one thing at a
 * time, so that a refusal can be put down to that one change. A refusal has two parts here: Parse
 * gives a false result, and an error reaches the log, which a fresh LogCapture per case collects.
 */
#include <gtest/gtest.h>

#include "engine/assets/Manifest.h"
#include "engine/core/Log.h"

namespace engine::assets {
namespace {

// Both assets name a bundle that is in the files list, and callers rely on the order: entry 1 of
// files and entry 1 of assets belong together.
Manifest Sample() {
  Manifest manifest;
  manifest.package = "MainPackage";
  manifest.version = "1.0.3";
  manifest.files.push_back({"ui.bundle", 12, std::string(64, 'a'), Decryption::Offset, {"ui"}});
  manifest.files.push_back({"maps.bundle", 40, std::string(64, 'b'), Decryption::Xor, {}});
  manifest.assets.push_back({"Assets/ProjectSpace/界面/按钮，下一步  .png", "ui.bundle", {"ui"}});
  manifest.assets.push_back({"Assets/ProjectSpace/Maps/a.json", "maps.bundle", {}});
  return manifest;
}

TEST(Manifest, RoundTripsThroughJsonByteExact) {
  const Manifest original = Sample();
  auto parsed = Manifest::Parse(original.ToJson(), "sample");
  ASSERT_TRUE(parsed);
  // Comparing text with text would miss a field that ToJson leaves out both times, so the lookups
  // below check parsed values directly.
  EXPECT_EQ(parsed->ToJson(), original.ToJson());
  const ManifestFile* bundle = parsed->BundleOf("Assets/ProjectSpace/界面/按钮，下一步  .png");
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name, "ui.bundle");
  EXPECT_EQ(bundle->decryption, Decryption::Offset);
  EXPECT_EQ(parsed->FindFile("maps.bundle")->decryption, Decryption::Xor);
  ASSERT_EQ(parsed->AssetsWithTag("ui").size(), 1u);
  EXPECT_EQ(parsed->BundleOf("Assets/ProjectSpace/界面/按钮，下一步 .png"), nullptr);  // one space less
}

TEST(Manifest, RefusesNamesThatCouldLeaveTheCache) {
  const char* badNames[] = {"../x", "/etc/x", "a/b", "a\\b", "..", ".", "", "x/..", "C:x", "a\nb"};
  for (const char* bad : badNames) {
    SCOPED_TRACE(bad);
    Manifest manifest = Sample();
    manifest.files[1].name = bad;
    // The asset follows the renamed file; otherwise it would point to an unlisted bundle, and the
    // manifest could be refused for that instead of the name.
    manifest.assets[1].bundle = bad;
    LogCapture log;
    EXPECT_FALSE(Manifest::Parse(manifest.ToJson(), "remote")) << bad;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "manifest remote refused")) << log.Joined();
  }
  EXPECT_TRUE(Manifest::IsSafeName("ui_1a2b3c4d.bundle"));
  EXPECT_TRUE(Manifest::IsSafeName("界面 包.bundle"));
}

TEST(Manifest, RefusesDamagedEntries) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::string digest(64, 'c');
  // Leaves the files array open, so each case that uses it must close both the array and the
  // object.
  const std::string head = R"({"package":"P","version":"1","files":[)";
  const std::vector<Case> cases = {
      {"not JSON", "{\"package\":"},
      {"bad package name", R"({"package":"../P","version":"1","files":[]})"},
      {"bad version", R"({"package":"P","version":"1/2","files":[]})"},
      {"negative size", head + R"({"name":"a","size":-1,"sha256":")" + digest + R"("}]})"},
      {"short digest", head + R"({"name":"a","size":1,"sha256":"abc"}]})"},
      {"unknown decryption",
       head + R"({"name":"a","size":1,"sha256":")" + digest + R"(","decryption":"rot13"}]})"},
      {"duplicate file", head + R"({"name":"a","size":1,"sha256":")" + digest +
                             R"("},{"name":"a","size":1,"sha256":")" + digest + R"("}]})"},
      {"asset in unknown bundle", head + R"({"name":"a","size":1,"sha256":")" + digest +
                                      R"("}],"assets":[{"address":"x","bundle":"b"}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    EXPECT_FALSE(Manifest::Parse(c.text, "damaged"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "manifest damaged refused")) << log.Joined();
  }
}

TEST(Manifest, RefusesATextOrAListPastItsBoundWithTheLimitNamed) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  // A manifest just past the byte bound: valid JSON, padded with white space.
  std::string padded = Sample().ToJson();
  // Brings the text to exactly kMaxBytes + 1. The subtraction is unsigned, so the sample must stay
  // shorter than the bound.
  padded.append(Manifest::kMaxBytes + 1 - padded.size(), ' ');
  // Lists one past the entry bound; the count is refused before any entry is looked at.
  std::string zeros = "0";
  // The string already holds one zero, so 100000 more make 100001 entries. That is only about 200
  // KB of text, well under the byte bound.
  for (size_t i = 0; i < Manifest::kMaxEntries; ++i) zeros += ",0";
  const std::string head = R"({"package": "MainPackage", "version": "1.0.3", )";
  // A valid files list, so that only the assets count is left to refuse.
  const std::string oneFile = R"([{"name": "a", "size": 1, "sha256": ")" + std::string(64, 'a') + R"("}])";
  // The limits are spelled out as digits, so changing kMaxBytes or kMaxEntries means changing
  // these messages too.
  const Case cases[] = {
      {"bytes", padded, "more than the limit of 8388608"},
      {"files", head + R"("files": [)" + zeros + "]}", "100001 files, more than the limit of 100000"},
      {"assets", head + R"("files": )" + oneFile + R"(, "assets": [)" + zeros + "]}",
       "100001 assets, more than the limit of 100000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    EXPECT_FALSE(Manifest::Parse(c.text, "remote"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << log.Joined().substr(0, 300);
  }
  // At the bounds it still parses.
  std::string atBound = Sample().ToJson();
  atBound.append(Manifest::kMaxBytes - atBound.size(), ' ');
  EXPECT_TRUE(Manifest::Parse(atBound, "remote"));
}

}  // namespace
}  // namespace engine::assets
