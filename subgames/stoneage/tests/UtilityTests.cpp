// The stone-age helpers: text, time, colour and path formats, safe file operations on empty paths, the
// save files' raw UTF-8, and the sub-game's own clip cache.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/RectTransform.h"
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
      {U::Encode("石器 ok"), "55+z5ZmoIG9r"},
      {U::Decode("55+z5ZmoIG9r").value_or("none"), "石器 ok"},
      {U::Decode("not base64!").value_or("none"), "none"},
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

TEST_F(HuxFilesTest, FolderListingsWalkEveryDepthAndAnswerEmptyOrMissingPathsWithNone) {
  Enter();
  world.log().Clear();
  engine::testing::TempDir dir;
  const testing::fs::path root = dir.path();
  for (const char* file : {"a.PNG", "b.txt", "sub/c.png", "sub/deeper/d.json", "sub/deeper/e.txt"}) {
    testing::fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << "x";
  }
  testing::fs::create_directories(root / "empty");
  auto names = [&](const std::optional<std::vector<std::string>>& found) {
    std::vector<std::string> relative;
    if (!found) return std::vector<std::string>{"<none>"};
    for (const auto& path : *found) relative.push_back(testing::fs::relative(path, root).generic_string());
    return relative;
  };
  using List = std::vector<std::string>;
  const std::string missing = (root / "missing").string();
  struct Row {
    std::optional<std::vector<std::string>> got;
    List want;
  };
  const Row rows[] = {
      {U::GetAllFilesInFolder(root.string()), {"a.PNG", "b.txt", "sub/c.png", "sub/deeper/d.json", "sub/deeper/e.txt"}},
      {U::GetSpecifyFilesInFolder(root.string(), List{".png"}), {"a.PNG", "sub/c.png"}},
      {U::GetSpecifyFilesInFolder(root.string(), List{".png", ".txt"}, true), {"sub/deeper/d.json"}},
      {U::GetSpecifyFilesInFolder(root.string(), std::string("*.txt")), {"b.txt", "sub/deeper/e.txt"}},
      {U::GetAllDirsInFolder(root.string()), {"empty", "sub", "sub/deeper"}},
      {U::GetAllDirsInFolder((root / "empty").string()), {}},
      {U::GetAllFilesInFolder(""), {"<none>"}},
      {U::GetSpecifyFilesInFolder("", List{".png"}), {"<none>"}},
      {U::GetSpecifyFilesInFolder("", std::string("*")), {"<none>"}},
      {U::GetAllDirsInFolder(""), {"<none>"}},
      {U::GetAllFilesInFolder(missing), {"<none>"}},
      {U::GetSpecifyFilesInFolder(missing, std::string("*")), {"<none>"}},
      {U::GetAllDirsInFolder(missing), {"<none>"}},
      {U::GetAllDirsInFolder((root / "b.txt").string()), {"<none>"}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(names(rows[i].got), rows[i].want) << "row " << i;
  EXPECT_FALSE(testing::fs::exists(missing)) << "listing creates nothing";
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "failed"))
      << "a missing folder is no failure: " << world.log().Joined();

  const std::string mac = U::GetMacAddress();
  EXPECT_TRUE(mac.empty() || (mac.size() == 17 && mac.find_first_not_of("0:") != std::string::npos)) << mac;
}

TEST_F(HuxFilesTest, ClonesAndSceneQueriesPlaceAndFindObjects) {
  Enter();
  engine::SceneObject* top = world.Create("HuxTop");
  engine::SceneObject* panel = world.Create("Panel", top);
  engine::SceneObject* item = world.Create("Item", panel);
  world.Create("Icon", item);
  engine::SceneObject* other = world.Create("Other", panel);
  item->transform().SetLocalPosition({3, 4, 0});
  item->transform().SetLocalScale({2, 2, 2});

  EXPECT_EQ(U::FindChildren(top, "Panel/Item/Icon"), item->FindChild("Icon"));
  EXPECT_EQ(U::FindChildren(top, "Nope"), nullptr);
  EXPECT_EQ(U::FindChildren(nullptr, "Panel"), nullptr);
  EXPECT_EQ(U::FindBrother(item, "Other"), other);
  EXPECT_EQ(U::FindBrother(top, "HuxTop"), top) << "at the top: the active scene's root of that name";
  EXPECT_EQ(U::FindBrother(top, "NoSuchRoot"), nullptr);
  EXPECT_EQ(U::Peer(item, "Other"), other);
  EXPECT_EQ(U::Peer(top, "Panel"), nullptr) << "a root has no parent to look under";
  EXPECT_EQ(U::FullName(item->FindChild("Icon")), "HuxTop/Panel/Item/Icon");

  engine::SceneObject* copy = U::Clone(item, top);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), top);
  EXPECT_NE(copy->FindChild("Icon"), nullptr) << "the subtree is copied";
  EXPECT_EQ(U::CloneName(copy->name()), "Item");
  EXPECT_EQ(U::Clone(nullptr, top), nullptr);
  engine::SceneObject* placed = U::Clone(item, engine::Vec3{7, 8, 9}, engine::Quat{1, 0, 0, 0}, top);
  ASSERT_NE(placed, nullptr);
  EXPECT_FLOAT_EQ(placed->transform().position().x, 7.0f);
  EXPECT_FLOAT_EQ(placed->transform().position().z, 9.0f);

  item->SetActive(false);
  engine::SceneObject* beside = U::CloneSceneObject(item, false);
  ASSERT_NE(beside, nullptr);
  EXPECT_EQ(beside->parent(), panel);
  EXPECT_TRUE(beside->activeSelf()) << "the copy is activated";
  EXPECT_FLOAT_EQ(beside->transform().localPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(beside->transform().localScale().y, 2.0f);

  engine::SceneObject* ui = world.Create("Ui", panel);
  auto* rect = ui->AddComponent<engine::ui::RectTransform>();
  rect->SetAnchors({0.2f, 0.3f}, {0.8f, 0.9f});
  rect->SetPivot({0.0f, 1.0f});
  rect->SetSizeDelta({40, 20});
  rect->SetAnchoredPosition({5, -6});
  engine::SceneObject* uiCopy = U::CloneSceneObject(ui, true);
  ASSERT_NE(uiCopy, nullptr);
  auto* copied = dynamic_cast<engine::ui::RectTransform*>(&uiCopy->transform());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->anchorMin(), rect->anchorMin());
  EXPECT_EQ(copied->anchorMax(), rect->anchorMax());
  EXPECT_EQ(copied->pivot(), rect->pivot());
  EXPECT_EQ(copied->sizeDelta(), rect->sizeDelta());
  EXPECT_EQ(copied->anchoredPosition(), rect->anchoredPosition());

  U::SetActiveInverse(other);
  EXPECT_FALSE(other->activeSelf());
  U::SetActiveInverse(other);
  EXPECT_TRUE(other->activeSelf());
  U::SetActiveInverse(nullptr);

  U::ClearChild(panel);
  U::ClearChild(nullptr);
  world.Step();
  EXPECT_EQ(panel->childCount(), 0u);
}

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
