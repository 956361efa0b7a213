// The stone-age helpers: text, time, colour and path formats, safe file operations on empty paths, the
// save files' raw UTF-8, and the sub-game's own clip cache.
#include <gtest/gtest.h>

#include "framework/assets/GameUtility.h"
#include "framework/services/OrvoCoroutine.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

using OrvoFramework::HuxGameUtility;
using U = HuxGameUtility;

TEST(HuxGameUtilityTest, FormatsTimeTextColoursAndPaths) {
  struct Row {
    std::string got;
    std::string want;
  };
  const std::vector<uint8_t> bytes = {1, 171};
  const Row rows[] = {
      {U::GetTimeByMSeconds(3723000), "01:02:03"},
      {U::GetTimeByMSeconds(36000000), "10:00:00"},
      {U::GetTimeByMSeconds(0), "00:00:00"},
      {U::Sec2vtm(3723, 6), "02:03"},
      {U::Sec2vtm(3723, 5), "01:02"},
      {U::Sec2vtm(3723, 1), "01"},
      {U::Sec2vtm(3723, 3), "03"},
      {U::Sec2vtm(3723, 0), "01:02:03"},
      {U::Sec2vtm2(3723, 5), "01时02分"},
      {U::Sec2vtm2(3723, 2), "02分"},
      {U::Sec2vtm2(3723, 9), "01时02分03秒"},
      {U::Combine("a/", "b"), "a/b"},
      {U::Combine("a", "b"), "a/b"},
      {U::Combine("a", "/b"), "a/b"},
      {U::Combine("", "b"), "b"},
      {U::Combine("a", ""), "a"},
      {U::ByteToHexStr(&bytes, 0), "01 AB "},
      {U::ByteToHexStr(&bytes, 1), "01 "},
      {U::ByteToHexStr(nullptr, 0), ""},
      {U::ToHexSystemString(engine::Color(1.0f, 0.0f, 0.5f, 1.0f)), "#ff007fff"},
      {U::ReplaceN("a(换行)b"), "a\nb"},
      {U::CloneName("Bone(Clone)(Clone)"), "Bone"},
      {U::FormatToEnginePath("a\\b\\c"), "a/b/c"},
      {U::FormatToSysFilePath("a/b"), "a\\b"},
      {U::GetFileExtension("x/Pic.PNG"), ".png"},
      {U::GetFileName("x/y/Pic.png"), "Pic.png"},
      {U::GetFileNameWithoutExtension("x/y/Pic.png"), "Pic"},
  };
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(rows[i].got, rows[i].want) << "row " << i;

  EXPECT_EQ(U::StrToHexByte("01 AB"), bytes);
  EXPECT_EQ(U::StrToHexByte("1AB"), (std::vector<uint8_t>{0x1A, 0x0B})) << "a lone last digit reads as itself";
  EXPECT_EQ(U::DivisionStr("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  const auto colour = U::HexSystemStringToColor("ff000080");
  ASSERT_TRUE(colour.has_value());
  EXPECT_FLOAT_EQ(colour->r, 1.0f);
  EXPECT_FLOAT_EQ(colour->a, 128.0f / 255.0f);
  EXPECT_FALSE(U::HexSystemStringToColor("#ff0000").has_value()) << "malformed text gives no colour";
  EXPECT_FALSE(U::HexSystemStringToColor("zz000080").has_value());
  const auto arc = U::Parabola({0, 0, 0}, {2, 0, 0}, 1.0f, 0.5f);
  EXPECT_FLOAT_EQ(arc.x, 1.0f);
  EXPECT_FLOAT_EQ(arc.y, 1.0f);
  EXPECT_TRUE(U::Contains(std::vector<int>{3, 4}, 4));
  EXPECT_FALSE(U::Contains(std::vector<std::string>{"a"}, "b"));
}

TEST(HuxGameUtilityTest, SafeFileOperationsAnswerEmptyPathsWithoutTouchingTheDisk) {
  engine::LogCapture log;
  EXPECT_FALSE(U::SafeWriteAllText("", "x"));
  EXPECT_FALSE(U::SafeReadAllText("").has_value());
  EXPECT_TRUE(U::SafeDeleteFile(""));
  EXPECT_FALSE(U::SafeRenameFile("", "b"));
  EXPECT_FALSE(U::SafeCopyFile("", "b"));
  EXPECT_FALSE(U::SafeCopyFile("a", ""));
  EXPECT_TRUE(U::SafeClearDir(""));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "failed")) << log.Joined();
}

class HuxFilesTest : public testing::StoneAgeWorld {};

TEST_F(HuxFilesTest, SavedChineseTextIsWrittenAsCharactersAndReadsBackEqual) {
  Enter();
  const std::string path = (testing::fs::path(world.dataDir().path()) / "deep/new/folders/items.json").string();
  ItemTableData row{7, true, "剑齿虎 \"tiger\"", "Hunting/剑齿虎.png", 18};
  ASSERT_TRUE(U::SaveJson(path, row));
  EXPECT_EQ(testing::ReadFile(path),
            R"({"id":7,"isShow":true,"name":"剑齿虎 \"tiger\"","icon":"Hunting/剑齿虎.png","weight":18})");
  EXPECT_TRUE(world.log().Contains("成功存储对象"));
  const auto back = U::OpenJson<ItemTableData>(path);
  EXPECT_EQ(back.name, row.name);
  EXPECT_EQ(back.icon, row.icon);
  EXPECT_TRUE(world.log().Contains("成功读取对象"));

  const std::string missing = (testing::fs::path(world.dataDir().path()) / "none.json").string();
  EXPECT_EQ(U::OpenJson<ItemTableData>(missing).id, 0);
  EXPECT_FALSE(testing::fs::exists(missing)) << "reading a missing file creates none";
}

TEST_F(HuxFilesTest, TheClipCacheAnswersARepeatAtOnceAndAMissingClipCallsBackWithNone) {
  Enter();
  int calls = 0;
  HuxGameUtility::AudioClipPtr first;
  OrvoFramework::OrvoCoroutine::StartCoroutine(HuxGameUtility::GetAudioClipByResources(
      kStartBgm, [&](HuxGameUtility::AudioClipPtr clip) { first = std::move(clip), ++calls; }));
  ASSERT_TRUE(world.RunUntil([&] { return calls == 1; }, 2.0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(HuxGameUtility::AudioClips().count(kStartBgm), 1u);
  EXPECT_EQ(OrvoFramework::GameUtility::AudioClips().count(kStartBgm), 0u) << "kept apart from the framework's cache";

  // Served from the cache: the callback runs within the starting call, before any frame.
  shell->assets.erase(kStartBgm);
  HuxGameUtility::AudioClipPtr again;
  OrvoFramework::OrvoCoroutine::StartCoroutine(HuxGameUtility::GetAudioClipByResources(
      kStartBgm, [&](HuxGameUtility::AudioClipPtr clip) { again = std::move(clip), ++calls; }));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(again, first);

  bool called = false;
  HuxGameUtility::AudioClipPtr none = first;
  OrvoFramework::OrvoCoroutine::StartCoroutine(HuxGameUtility::GetAudioClipByResources(
      "Assets/ProjectSpace/StoneEra/BundlePacks/Audio/none.mp3", [&](HuxGameUtility::AudioClipPtr clip) {
        none = std::move(clip);
        called = true;
      }));
  ASSERT_TRUE(world.RunUntil([&] { return called; }, 2.0));
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(world.log().Contains("未找到音频 Assets/ProjectSpace/StoneEra/BundlePacks/Audio/none.mp3"));
}

}  // namespace
}  // namespace orvo::stoneage
