// The constants class: its addresses, the record path and the key nothing reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/DataFolders.h"
#include "engine/testing/TempDir.h"
#include "subgames/kit/records/SubGameRecords.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {
namespace {

using C = RubbishCarConstants;

// The length is compared first: with a suffix longer than the text the subtraction would wrap
// round to a huge unsigned position.
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(RubbishCarConstants, HoldsTwoHundredTwentyNineAudioAndPictureAddresses) {
  ASSERT_EQ(C::kAddressCount, 229);
  const std::string audio = "Assets/ProjectSpace/RubbishCar/BundlePacks/Audio/";
  const std::string texture = "Assets/ProjectSpace/RubbishCar/Artworks/Texture/Chapter";
  int pictures = 0;
  for (int i = 0; i < C::kAddressCount; ++i) {
    const std::string address = C::kAllAddresses[i];
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. Whatever is not a chapter picture must then pass as audio.
    if (address.rfind(texture, 0) == 0) {
      EXPECT_TRUE(EndsWith(address, ".png")) << address;
      ++pictures;
    } else {
      EXPECT_EQ(address.rfind(audio, 0), 0u) << address;
      EXPECT_TRUE(EndsWith(address, ".mp3")) << address;
    }
  }
  // 52 pictures in all, which leaves 229 - 52 = 177 audio addresses.
  EXPECT_EQ(pictures, 11 + 16 + 16 + 9);
}

TEST(RubbishCarConstants, TheAddressesTheirNamesSpellOut) {
  const std::string a = "Assets/ProjectSpace/RubbishCar/BundlePacks/Audio/";
  const std::string t = "Assets/ProjectSpace/RubbishCar/Artworks/Texture/";
  // A sample written out by hand, not derived from the constants, so a mistyped address shows up
  // as a difference.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {C::RubbishCarBGM, a + "BGM/1.mp3"},
      {C::CorrectVoice, a + "Common/正确音效.mp3"},
      {C::ErrorVoice, a + "Common/错误 2.mp3"},
      {C::ChapterEndVideoVoice, a + "EndVoice/音频，放在视频播放结束后的3s.mp3"},
      {C::Chapter1CleanVoice, a + "Chapter1/干净音效+爆星星效果.mp3"},
      {C::Chapter3ClickVoice3, a + "Chapter3/液体.mp3"},
      {C::Chapter4KCB, a + "Chapter4/场景4开场游戏语音.mp3"},
      {C::Chapter7WalkVoice, a + "Chapter7/卡通动漫  脚步声.mp3"},
      {C::Chapter13GaoShou, a + "Chapter13/哇哦，你是个分类高手哦，观察力很强！.mp3"},
      {C::Chapter14Item1, a + "Chapter14/ItemVoice/1_香蕉皮是厨.mp3"},
      {C::Chapter15BlackBoard6, a + "Chapter15/BlackBoard/6_电就能送出.mp3"},
      {C::StartKCB1, a + "Start/1_今天你被委.mp3"},
      {C::Chapter2Img1, t + "Chapter2/裙子.png"},
      {C::Chapter2Img11, t + "Chapter2/袜子3.png"},
      {C::Chapter13Lv2RightRes0, t + "Chapter13/Level1/1small.png"},
      {C::Chapter13Lv4LeftRes1, t + "Chapter13/Level2/1small.png"},
      {C::Chapter13Lv4RightRes3, t + "Chapter13/Level2/4small.png"},
      {C::Chapter20ResItem8, t + "Chapter20/男士运动鞋.png"},
  };
  for (const auto& [constant, address] : rows) EXPECT_EQ(constant, address);
  EXPECT_STREQ(GameConstants::Constants::EnterMainMenuKey, "EnterMainMenu");
}

TEST(RubbishCarConstants, TheRecordLiesUnderTheWritablePathReadOnEveryCall) {
  // The path is changed between the calls: a value kept from the first one would still point to
  // the first folder.
  engine::storage::DataFolders::SetPersistentData("/tmp/rubbish-a");
  EXPECT_EQ(C::RubbishMainTaskRecord(), "/tmp/rubbish-a/GameFiles/RubbishData/RubbishMainTaskRecord.json");
  engine::storage::DataFolders::SetPersistentData("/tmp/rubbish-b");
  EXPECT_EQ(C::WritablePath(), "/tmp/rubbish-b/GameFiles");
  // The data folder is shared by the whole process, so it is set back to keep later tests from
  // using this path.
  engine::storage::DataFolders::Reset();
}

TEST(RubbishCarConstants, SavesAndOpensJsonWithCharactersOutsideAsciiAsThemselves) {
  engine::testing::TempDir dir;
  // The folder RubbishData does not exist yet in the new directory, so saving has to create it.
  const std::string path = dir.str() + "/RubbishData/Record.json";
  EXPECT_FALSE(C::SafeReadAllText(path).has_value()) << "a missing file";
  // A missing file reads as an empty list, so a first start needs no special case.
  EXPECT_TRUE(C::OpenJson<std::vector<RubbishMainTaskRecord>>(path).empty());
  RubbishMainTaskRecord entry;
  entry.SceneName = "中文";
  entry.Finished = true;
  ASSERT_TRUE(C::SaveJson(path, std::vector<RubbishMainTaskRecord>{entry}));
  // The exact text is compared: SceneName before Finished, no spaces, and the Chinese characters
  // written as they are instead of as escape sequences.
  EXPECT_EQ(C::SafeReadAllText(path).value_or(""), R"([{"SceneName":"中文","Finished":true}])");
  const auto read = C::OpenJson<std::vector<RubbishMainTaskRecord>>(path);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].SceneName, "中文");
}

}  // namespace
}  // namespace orvo::rubbish
