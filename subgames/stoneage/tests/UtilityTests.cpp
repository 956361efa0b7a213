// The stone-age helpers: text, time, colour and path formats, safe file operations on empty paths, the
// save files' raw UTF-8, and the sub-game's own clip cache.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/storage/DataFolders.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/assets/GameUtility.h"
#include "framework/services/OrvoCoroutine.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

using OrvoFramework::HuxGameUtility;
using U = HuxGameUtility;

// Feeds the helpers in HuxGameUtility known inputs and compares what comes back, with tables where
// many small cases share one check. Pure conversions run as plain tests without a world. The
// HuxFilesTest cases call Enter() first and then use the running scene, its log, clock and shell
// assets, with files kept in temporary folders. Helpers that return coroutines or delay their
// effect are followed by stepping the world before the result is read. Bad input is expected to
// come back as false, null, an empty optional or a default object, not as a crash.
TEST(HuxGameUtilityTest, FormatsTimeTextColoursAndPaths) {
  struct Row {
    std::string got;
    std::string want;
  };
  const std::vector<uint8_t> bytes = {1, 171};
  // 3723 seconds are 1 hour, 2 minutes and 3 seconds, and the second argument of Sec2vtm and
  // Sec2vtm2 picks which parts are shown. ByteToHexStr takes a byte count, where 0 means the whole
  // list, and puts a space after each byte. The colour channel 0.5 becomes 127.5 and is cut to
  // 127, hence 7f and not 80.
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
  // Digits are taken in pairs from the left: 1A, then B alone, which becomes 0x0B.
  EXPECT_EQ(U::StrToHexByte("1AB"), (std::vector<uint8_t>{0x1A, 0x0B})) << "a lone last digit reads as itself";
  EXPECT_EQ(U::DivisionStr("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  // Eight digits are read as red, green, blue and alpha, two each; the last pair, 80, is 128,
  // hence an alpha of 128/255.
  const auto colour = U::HexSystemStringToColor("ff000080");
  ASSERT_TRUE(colour.has_value());
  EXPECT_FLOAT_EQ(colour->r, 1.0f);
  EXPECT_FLOAT_EQ(colour->a, 128.0f / 255.0f);
  EXPECT_FALSE(U::HexSystemStringToColor("#ff0000").has_value()) << "malformed text gives no colour";
  EXPECT_FALSE(U::HexSystemStringToColor("zz000080").has_value());
  // At time 0.5 the point is halfway between x 0 and x 2 and at the top of the arc, so y equals
  // the height of 1.
  const auto arc = U::Parabola({0, 0, 0}, {2, 0, 0}, 1.0f, 0.5f);
  EXPECT_FLOAT_EQ(arc.x, 1.0f);
  EXPECT_FLOAT_EQ(arc.y, 1.0f);
  EXPECT_TRUE(U::Contains(std::vector<int>{3, 4}, 4));
  EXPECT_FALSE(U::Contains(std::vector<std::string>{"a"}, "b"));
}

TEST(HuxGameUtilityTest, SafeFileOperationsAnswerEmptyPathsWithoutTouchingTheDisk) {
  // Without a world there is no world log to ask, so the test captures the log itself.
  engine::LogCapture log;
  EXPECT_FALSE(U::SafeWriteAllText("", "x"));
  EXPECT_FALSE(U::SafeReadAllText("").has_value());
  // Deleting or clearing an empty path counts as done and answers true, while writing, renaming
  // and copying answer false.
  EXPECT_TRUE(U::SafeDeleteFile(""));
  EXPECT_FALSE(U::SafeRenameFile("", "b"));
  EXPECT_FALSE(U::SafeCopyFile("", "b"));
  EXPECT_FALSE(U::SafeCopyFile("a", ""));
  EXPECT_TRUE(U::SafeClearDir(""));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "failed")) << log.Joined();
}

TEST(HuxGameUtilityTest, DatesEnumsColoursAndIdentifiers) {
  using OrvoFramework::DateTime;
  const DateTime morning{2024, 3, 5, 7, 8, 9};
  const DateTime later{2024, 3, 5, 7, 8, 10};
  EXPECT_EQ(U::ToDefaultDateString(morning), "2024/03/05 07:08:09");
  struct DateRow {
    std::string first, second;
    bool later;
  };
  // The answer is true only when the first date is strictly later, so equal dates give false. A
  // date without a time counts as midnight: 2024/03/06 is still later than 23:00 the day before.
  // Month 13 must be refused rather than rolled over, since January 2025 would be later and answer
  // true.
  const DateRow dates[] = {
      {"2024/03/05 07:08:10", "2024/03/05 07:08:09", true},
      {"2024/03/05 07:08:09", "2024/03/05 07:08:10", false},
      {"2024/03/05 07:08:09", "2024/03/05 07:08:09", false},
      {"2025/01/01 00:00:00", "2024/12/31 23:59:59", true},
      {"2024/03/06", "2024/03/05 23:00:00", true},
      {"not a date", "2024/03/05 07:08:09", false},
      {"2024/13/05 07:08:09", "2024/03/05 07:08:09", false},
  };
  for (const auto& row : dates) EXPECT_EQ(U::CompareDateStr(row.first, row.second), row.later) << row.first;
  EXPECT_TRUE(U::CompareDate(later, morning));
  EXPECT_FALSE(U::CompareDate(morning, morning));
  // Stops the test here if parsing fails, because the next line dereferences the optional.
  ASSERT_TRUE(U::ParseDate(U::ToDefaultDateString(morning)).has_value());
  EXPECT_EQ(*U::ParseDate(U::ToDefaultDateString(morning)), morning) << "the written form reads back";

  struct EnumRow {
    std::string name;
    std::optional<ItemID> want;
  };
  // Names must match in full and in case, and a number in text form is not accepted as a name.
  const EnumRow names[] = {
      {"Chicken", ItemID::Chicken}, {"Row", ItemID::Row}, {"Bone", ItemID::Bone},
      {"chicken", std::nullopt},    {"", std::nullopt},   {"201", std::nullopt},
  };
  for (const auto& row : names) EXPECT_EQ(U::StringToEnum<ItemID>(row.name), row.want) << row.name;
  EXPECT_EQ(ItemName(ItemID::Spear), "Spear");
  // A value without a name falls back to its number as text.
  EXPECT_EQ(ItemName(static_cast<ItemID>(201)), "201");

  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower-case hexadecimal, y one of 8, 9, a, b.
  auto isGuid = [](const std::string& id) {
    // The length is tested first so that indexes 14 and 19 are in range when they are read.
    if (id.size() != 36 || id[14] != '4' || std::string("89ab").find(id[19]) == std::string::npos) return false;
    for (size_t i = 0; i < id.size(); ++i) {
      // The groups are 8, 4, 4, 4 and 12 characters long, which puts the dashes at indexes 8, 13,
      // 18 and 23; every other position must be a hexadecimal digit.
      const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      if (dash ? id[i] != '-' : std::string("0123456789abcdef").find(id[i]) == std::string::npos) return false;
    }
    return true;
  };
  const std::string first = U::CreatSoleStr();
  EXPECT_TRUE(isGuid(first)) << first;
  EXPECT_NE(U::CreatSoleStr(), first);

  engine::Random::InitState(7);
  const engine::Color colour = U::RandomColor();
  // Setting the same seed again makes the second colour repeat the first, which only works if
  // RandomColor draws from engine::Random.
  engine::Random::InitState(7);
  const engine::Color again = U::RandomColor();
  EXPECT_EQ(colour, again) << "drawn from the seeded source";
  EXPECT_FLOAT_EQ(colour.a, 1.0f);
  for (float channel : {colour.r, colour.g, colour.b}) EXPECT_TRUE(channel >= 0.0f && channel <= 1.0f) << channel;
  // One draw used for all three channels would give a grey, and this would catch it.
  EXPECT_FALSE(colour.r == colour.g && colour.g == colour.b) << "three separate draws";

  ASSERT_NE(U::GetTypeByName("RectTransform"), nullptr);
  EXPECT_EQ(U::GetTypeByName("RectTransform")->fullName, "RectTransform");
  EXPECT_NE(U::GetTypeByName("OrvoFramework.KvTemplate"), nullptr);
  EXPECT_EQ(U::GetTypeByName("NoSuchType"), nullptr);
  EXPECT_EQ(U::GetTypeByName(""), nullptr);

  std::vector<int> shuffled = {1, 2, 3, 4, 5, 6, 7, 8};
  U::Disrupt(shuffled);
  // The new order is random, so only the contents are compared: nothing lost and nothing doubled.
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}.begin()));
  EXPECT_EQ(U::GetRandomElement(std::vector<int>{1, 2}, 3), std::nullopt);
}

// The base fixture empties the sub-game's static clip cache before and after each test, so no clip
// carries over.
class HuxFilesTest : public testing::StoneAgeWorld {};

TEST_F(HuxFilesTest, TimeStampsReadTheGamesWallClock) {
  Enter();
  // The last three digits are the milliseconds: 499 rounds down to the same second and the 500 set
  // later rounds up to the next, while the finer units keep the value as it is.
  world.wallClock().SetUnixMillis(1704067200499);
  EXPECT_EQ(U::GetTimeStampSecond(), 1704067200);
  EXPECT_EQ(U::GetTimeStampMilliSecond(), 1704067200499);
  // About 1.7e18, which still fits a signed 64-bit integer.
  EXPECT_EQ(U::GetTimeStampNanos(), 1704067200499 * 1000000);
  EXPECT_EQ(U::GetTime(), 1704067200499);
  world.wallClock().SetUnixMillis(1704067200500);
  EXPECT_EQ(U::GetTimeStampSecond(), 1704067201) << "rounded to the nearest second";
}

TEST_F(HuxFilesTest, DeletingAFolderRefusesRootEmptyOrLinkedPathsAndNeverReachesOutside) {
  Enter();
  // Judged without deleting anything, so a broken refusal cannot harm the machine.
  struct Row {
    std::string path;
    bool refused;
  };
  engine::testing::TempDir dir;
  const testing::fs::path root = dir.path();
  testing::fs::create_directories(root / "inside/deeper");
  testing::fs::create_directories(root / "outside");
  std::ofstream(root / "inside/a.txt") << "a";
  std::ofstream(root / "inside/deeper/b.txt") << "b";
  std::ofstream(root / "outside/keep.txt") << "keep";
  // Two links lead to the same outside folder: one lies within the folder to be deleted, the other
  // is itself passed as the path to delete.
  testing::fs::create_directory_symlink(root / "outside", root / "inside/link");
  testing::fs::create_directory_symlink(root / "outside", root / "linkToOutside");
  // The paths "//" and "/.." also lead to the file system's root and are refused like "/". A file,
  // a missing path and a link to a folder are refused because none of them is a real folder.
  const Row rows[] = {
      {"", true},
      {"/", true},
      {"//", true},
      {"/..", true},
      {(root / "inside/a.txt").string(), true},
      {(root / "missing").string(), true},
      {(root / "linkToOutside").string(), true},
      {(root / "inside").string(), false},
  };
  // A non-null result is the reason for refusing; null means the folder may be deleted.
  for (const auto& row : rows) {
    EXPECT_EQ(U::DeleteDirectoryRefusal(row.path) != nullptr, row.refused) << row.path;
  }
  // Real deletion is tried only on refusals that could do no harm if they broke: an empty path and
  // a link whose target is in the temporary folder.
  EXPECT_FALSE(U::DeleteDirectory(""));
  EXPECT_FALSE(U::DeleteDirectory((root / "linkToOutside").string()));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "DeleteDirectory refused"));

  EXPECT_TRUE(U::DeleteDirectory((root / "inside").string()));
  EXPECT_FALSE(testing::fs::exists(root / "inside"));
  EXPECT_EQ(testing::ReadFile(root / "outside/keep.txt"), "keep") << "a link inside is removed, not followed";

  // Unlike DeleteDirectory, which refuses these paths, SafeDeleteDir treats nothing to delete as
  // success.
  EXPECT_TRUE(U::SafeDeleteDir(""));
  EXPECT_TRUE(U::SafeDeleteDir((root / "missing").string()));
  testing::fs::create_directories(root / "clear/sub");
  std::ofstream(root / "clear/sub/x.txt") << "x";
  EXPECT_TRUE(U::SafeClearDir((root / "clear").string()));
  // is_empty throws for a path that does not exist, so this also shows that the folder itself is
  // there again.
  EXPECT_TRUE(testing::fs::is_empty(root / "clear")) << "cleared and made again";
  EXPECT_FALSE(U::SafeClearDir((root / "linkToOutside").string())) << "a link to a folder is not cleared";
  EXPECT_TRUE(testing::fs::exists(root / "outside/keep.txt"));
}

TEST_F(HuxFilesTest, BytesLinesPicturesAndBinaryFilesRoundTripAndBadInputGivesNone) {
  Enter();
  const testing::fs::path root = world.dataDir().path();
  // Neither the b folder nor the l folder exists yet, so the write helpers have to create them.
  const std::string bytesFile = (root / "b/bytes.bin").string();
  const std::string linesFile = (root / "l/lines.txt").string();
  // Zero, line feed, carriage return and 255 are the values that text handling would cut short or
  // change, so they show that the bytes pass through raw.
  const std::vector<uint8_t> bytes = {0, 255, 10, 13, 65};
  ASSERT_TRUE(U::SafeWriteAllBytes(bytesFile, bytes));
  EXPECT_EQ(U::SafeReadAllBytes(bytesFile), bytes);
  EXPECT_EQ(U::ReadTexture(bytesFile), bytes);
  // The empty last entry must survive the round trip, so the file has to keep a trace of it.
  ASSERT_TRUE(U::SafeWriteAllLines(linesFile, {"a", "石器", ""}));
  EXPECT_EQ(U::SafeReadAllLines(linesFile), (std::vector<std::string>{"a", "石器", ""}));
  // Windows line ends are dropped along with the split, and a last line without an end still
  // counts.
  U::SafeWriteAllText(linesFile, "x\r\ny");
  EXPECT_EQ(U::SafeReadAllLines(linesFile), (std::vector<std::string>{"x", "y"}));

  // Starts a clean log for the quiet checks on empty paths. They must come before the missing
  // file, whose reads do log a failure.
  world.log().Clear();
  const std::string missing = (root / "none/missing.bin").string();
  EXPECT_FALSE(U::SafeWriteAllBytes("", bytes));
  EXPECT_FALSE(U::SafeWriteAllLines("", {"a"}));
  EXPECT_EQ(U::SafeReadAllBytes(""), std::nullopt);
  EXPECT_EQ(U::SafeReadAllLines(""), std::nullopt);
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "failed")) << "empty paths are answered quietly";
  EXPECT_EQ(U::SafeReadAllBytes(missing), std::nullopt);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "SafeReadAllBytes failed! path = " + missing));
  EXPECT_EQ(U::SafeReadAllLines(missing), std::nullopt);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "SafeReadAllLines failed! path = " + missing));
  EXPECT_EQ(U::ReadTexture(missing), std::nullopt);
  EXPECT_FALSE(testing::fs::exists(root / "none")) << "reading creates nothing";

  engine::ui::Texture2D picture(3, 2, engine::ui::Color32{255, 0, 0, 255});
  const auto png = picture.EncodeToPng();
  ASSERT_TRUE(U::SafeWriteAllBytes((root / "pic.png").string(), png));
  const auto sprite = U::LoadSprite((root / "pic.png").string());
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->texture, nullptr);
  EXPECT_EQ(sprite->texture->width(), 3);
  // The sprite covers the whole 3 by 2 picture, with its pivot in the middle.
  EXPECT_EQ(sprite->rect.width, 3.0f);
  EXPECT_EQ(sprite->rect.height, 2.0f);
  EXPECT_EQ(sprite->pivot, engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(U::LoadSprite(missing), nullptr);
  EXPECT_EQ(U::LoadSprite(bytesFile), nullptr) << "bytes that are no picture";

  const std::string bin = (root / "save/items.bin").string();
  // The fields in order are id, isShow, name, icon and weight.
  ItemTableData row{7, true, "剑齿虎", "Hunting/剑齿虎.png", 18};
  ASSERT_TRUE(U::SaveBin(bin, row));
  EXPECT_TRUE(world.log().Contains("成功存储对象 " + bin));
  const auto back = U::OpenBin<ItemTableData>(bin);
  EXPECT_EQ(back.id, 7);
  EXPECT_EQ(back.name, "剑齿虎");
  EXPECT_EQ(back.weight, 18);
  // A missing file gives a default object, recognised by its id of 0.
  EXPECT_EQ(U::OpenBin<ItemTableData>(missing).id, 0);
  U::SafeWriteAllText(bin, "\xff\xfe not cbor");
  EXPECT_EQ(U::OpenBin<ItemTableData>(bin).id, 0) << "a damaged file reads as new";
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "OpenBin failed! path = " + bin));
  EXPECT_EQ(testing::ReadFile(bin), "\xff\xfe not cbor") << "and stays for a look";

  // The clone comes back as an optional, so a null source can answer with nothing.
  auto copy = U::DeepClone(&row);
  ASSERT_TRUE(copy.has_value());
  copy->name = "changed";
  EXPECT_EQ(row.name, "剑齿虎") << "the copy is independent";
  EXPECT_EQ(copy->icon, row.icon);
  EXPECT_EQ(U::DeepClone<ItemTableData>(nullptr), std::nullopt);

  // Sets which folder counts as the assets root. It is never created here, so the mapping has to
  // work on the path alone.
  engine::storage::DataFolders::SetContent(root / "app");
  struct AssetRow {
    std::string full;
    std::optional<std::string> want;
  };
  // The content folder itself maps to Assets and what lies below keeps its relative part. The
  // apple row begins with the same letters as app but is a different folder, so a bare prefix
  // comparison would wrongly accept it.
  const AssetRow assets[] = {
      {(root / "app/Textures/a.png").string(), "Assets/Textures/a.png"},
      {(root / "app").string(), "Assets"},
      {(root / "apple/a.png").string(), std::nullopt},
      {"/elsewhere/a.png", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& r : assets) EXPECT_EQ(U::FullPathToAssetPath(r.full), r.want) << r.full;
}

TEST_F(HuxFilesTest, ComponentQueriesLayersCollidersAndKillsReachTheObjectsTheyName) {
  Enter();
  engine::SceneObject* top = world.Create("HuxQueries");
  engine::SceneObject* first = world.Create("First", top);
  engine::SceneObject* hidden = world.Create("Hidden", top);
  engine::SceneObject* plain = world.Create("Plain", top);
  engine::SceneObject* grand = world.Create("Grand", first);
  auto* firstBox = first->AddComponent<engine::physics::BoxCollider2D>();
  auto* hiddenBox = hidden->AddComponent<engine::physics::BoxCollider2D>();
  auto* grandBox = grand->AddComponent<engine::physics::BoxCollider2D>();
  // Hidden keeps its collider while inactive, which lets the queries below be tested with and
  // without inactive objects.
  hidden->SetActive(false);

  EXPECT_EQ(U::GetComponentByChild<engine::physics::BoxCollider2D>(top, "First/Grand"), grandBox);
  EXPECT_EQ(U::GetComponentByChild<engine::physics::BoxCollider2D>(top, "Plain"), nullptr);
  EXPECT_EQ(U::GetComponentByChild<engine::physics::BoxCollider2D>(nullptr, "First"), nullptr);
  // The list starts with a collider that is not a direct child of top, so the result shows that
  // old entries are removed first.
  std::vector<engine::physics::BoxCollider2D*> found = {grandBox};
  U::GetComponentsInSons(top, found, false);
  EXPECT_EQ(found, (std::vector<engine::physics::BoxCollider2D*>{firstBox})) << "direct children only, active ones";
  U::GetComponentsInSons(top, found, true);
  EXPECT_EQ(found, (std::vector<engine::physics::BoxCollider2D*>{firstBox, hiddenBox}));
  U::GetComponentsInSons<engine::physics::BoxCollider2D>(nullptr, found, true);
  EXPECT_TRUE(found.empty());
  U::FindObjectsOfType(found);
  // The order follows the tree depth first: First, then its child Grand, then Hidden.
  EXPECT_EQ(found, (std::vector<engine::physics::BoxCollider2D*>{firstBox, grandBox, hiddenBox}))
      << "every depth, inactive included";
  std::vector<engine::SceneObject*> roots = {plain};
  U::GetRootSceneObjectsInAllScene(roots);
  EXPECT_NE(std::find(roots.begin(), roots.end(), top), roots.end());
  EXPECT_EQ(std::find(roots.begin(), roots.end(), plain), roots.end()) << "the list is emptied first";

  // Gives the inactive child a layer of its own first, so finding 5 on it proves that the change
  // overrides it.
  hidden->SetLayer(3);
  U::SetLayerIncludeChildren(top, 5);
  for (auto* each : {top, first, hidden, plain, grand}) EXPECT_EQ(each->layer(), 5) << each->name();
  U::ActivateCollider(top, false);
  for (auto* box : {firstBox, hiddenBox, grandBox}) EXPECT_FALSE(box->enabled()) << box->sceneObject()->name();
  // Switches on First and Grand only; Hidden is a sibling of First and must stay off.
  U::ActivateCollider(first, true);
  EXPECT_TRUE(firstBox->enabled());
  EXPECT_TRUE(grandBox->enabled());
  EXPECT_FALSE(hiddenBox->enabled()) << "only below the object given";
  // Null objects have no result to check; the calls just have to return.
  U::SetLayerIncludeChildren(nullptr, 1);
  U::ActivateCollider(nullptr, true);

  engine::SceneObject* ui = world.Create("Ui", top);
  auto* rect = ui->AddComponent<engine::ui::RectTransform>();
  rect->SetAnchoredPosition({5, 6});
  // Each call adds to one axis and leaves the other: 5 + 3 is 8 and 6 - 2 is 4.
  U::SetRectTransformXIncrement(rect, 3);
  U::SetRectTransformYIncrement(rect, -2);
  EXPECT_EQ(rect->anchoredPosition(), engine::Vec2(8, 4));
  U::SetRectTransformXIncrement(nullptr, 1);
  engine::SceneObject* frame = world.Create("Frame", top);
  frame->AddComponent<engine::ui::RectTransform>();
  rect->SetLocalScale({2, 2, 2});
  // Besides moving the object, this stretches it over its new parent: anchors at opposite corners,
  // no extra size, and the scale of 2 set above put back to 1.
  U::SetUIParent(rect, frame);
  EXPECT_EQ(ui->parent(), frame);
  EXPECT_EQ(rect->anchorMin(), engine::Vec2(0, 0));
  EXPECT_EQ(rect->anchorMax(), engine::Vec2(1, 1));
  EXPECT_EQ(rect->sizeDelta(), engine::Vec2(0, 0));
  EXPECT_EQ(rect->localScale(), engine::Vec3(1, 1, 1));

  EXPECT_EQ(U::WorldPointToScenePoint(nullptr), std::nullopt);
  // The entrance scene does have a camera, but the lookup finds no main one until an object tagged
  // MainCamera exists.
  EXPECT_EQ(U::WorldPointToScenePoint(grand), std::nullopt) << "no main camera yet";
  engine::SceneObject* eye = world.Create("Main Camera");
  eye->SetTag("MainCamera");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->orthographicSize = 3.0f;
  grand->transform().SetPosition({1, 2, 0});
  const auto point = U::WorldPointToScenePoint(grand);
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(*point, camera->WorldToScreenPoint({1, 2, 0}));
  EXPECT_FALSE(U::IsPointerOverUIObject()) << "no pointer over the empty start page's corner";

  world.log().Clear();
  EXPECT_EQ(U::CreateSceneObject("NoSuch.template", top), nullptr);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "CreateSceneObject: no built-in template NoSuch.template"));
  engine::testing::TempDir content;
  testing::fs::create_directories(content.path() / "builtin");
  std::ofstream(content.path() / "builtin/Box.template") << R"({"name": "Box", "children": [{"name": "Lid"}]})";
  // Points the asset system at the temporary folder; CreateSceneObject looks for the named
  // template in its builtin subfolder.
  engine::assets::AssetSystem::Current().SetContentRoot(content.path());
  engine::SceneObject* box = U::CreateSceneObject("Box.template", top);
  ASSERT_NE(box, nullptr) << world.log().Joined();
  EXPECT_EQ(box->parent(), top);
  EXPECT_NE(box->FindChild("Lid"), nullptr);
  // Passing an object instead of a file name copies that object under the new parent.
  engine::SceneObject* copied = U::CreateSceneObject(box, plain);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->parent(), plain);

  std::vector<engine::physics::BoxCollider2D*> boxes = {grandBox};
  // Takes components but destroys the objects that hold them, and empties the list so that no
  // dying pointer stays in it. Grand is therefore gone from First after the next step.
  U::KillBehaviours(boxes);
  EXPECT_TRUE(boxes.empty());
  std::vector<engine::SceneObject*> objects = {copied};
  U::Kills(objects);
  EXPECT_TRUE(objects.empty());
  // The reference tells whether the object still lives without touching the raw pointer, which
  // dangles once the frame ends.
  engine::Ref<engine::SceneObject> soon(box);
  U::Kill(box);
  EXPECT_TRUE(soon) << "gone at the end of the frame, not at once";
  world.Step();
  EXPECT_FALSE(soon);
  EXPECT_EQ(first->childCount(), 0u) << "the collider's object went with it";
  EXPECT_EQ(plain->childCount(), 0u);
  engine::Ref<engine::SceneObject> now(hidden);
  // No step follows here: the object must be gone as soon as the call returns.
  U::KillImmediate(hidden);
  EXPECT_FALSE(now);
  U::KillImmediate(nullptr);
}

TEST_F(HuxFilesTest, TypingSequencesTheFlashAndDiskClipsRunOnTheGameClock) {
  Enter();
  auto* label = world.Create("Label")->AddComponent<engine::ui::Text>();
  label->text = "old";
  U::DoTextBeginsNull(*label, "abcd", 1.0f);
  EXPECT_EQ(label->text, "") << "emptied at once";
  // Halfway through the one second of typing only part of the text may show; the next 0.6 seconds
  // bring the total to 1.1 and must complete it.
  world.RunFor(0.5);
  EXPECT_TRUE(label->text.size() > 0u && label->text.size() < 4u) << "partly typed: " << label->text;
  world.RunFor(0.6);
  EXPECT_EQ(label->text, "abcd");

  std::vector<std::string> order;
  auto& sequence = engine::tween::CreateSequence();
  // The argument order decides the timing. This call runs its callback at 0 and then waits until
  // 1; the next waits from 1 to 2 and then runs its own. So about 1.5 seconds in only the first
  // has run, and by about 2.1 both have.
  U::AppendAction(sequence, [&] { order.push_back("first"); }, 1.0f);
  U::AppendAction(sequence, 1.0f, [&] { order.push_back("second"); });
  world.Step();
  EXPECT_EQ(order, std::vector<std::string>{"first"}) << "the callback comes before its pause";
  world.RunFor(1.5);
  EXPECT_EQ(order, std::vector<std::string>{"first"}) << "the second pause comes before its callback";
  world.RunFor(0.6);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

  shell->assets[U::kFlashSound] = engine::audio::AudioClip::Placeholder("flash", 1.0);
  engine::SceneObject* star = world.Create("Star");
  auto* image = star->AddComponent<engine::ui::Image>();
  // Starts hidden, so being active two frames later can only be the work of the flash.
  star->SetActive(false);
  OrvoFramework::OrvoCoroutine::StartCoroutine(U::BtnShining(star));
  world.Step(2);
  EXPECT_TRUE(star->activeSelf()) << "shown while it flashes";
  world.RunFor(1.0);
  EXPECT_LT(star->transform().localScale().x, 0.99f) << "pulsing";
  // A little over three seconds have now passed in total, enough for the three flashes to end.
  world.RunFor(2.2);
  EXPECT_FALSE(star->activeSelf()) << "hidden after three flashes";
  EXPECT_EQ(star->transform().localScale(), engine::Vec3(1, 1, 1));
  // The image ends white but fully transparent.
  EXPECT_EQ(image->color, engine::Color(1, 1, 1, 0));
  engine::SceneObject* bare = world.Create("Bare");
  OrvoFramework::OrvoCoroutine::StartCoroutine(U::BtnShining(bare));
  world.RunFor(3.3);
  EXPECT_FALSE(bare->activeSelf()) << "an object without an image still ends hidden";

  const testing::fs::path root = world.dataDir().path();
  world.log().Clear();
  bool called = false;
  OrvoFramework::OrvoCoroutine::StartCoroutine(
      U::GetAudioClip((root / "none.wav").string(), [&](HuxGameUtility::AudioClipPtr) { called = true; }));
  world.Step(2);
  // A file that cannot be loaded logs an error and skips the callback, unlike
  // GetAudioClipByResources, which calls back with null.
  EXPECT_FALSE(called);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "uwrERROR:")) << world.log().Joined();
  // A one-channel 8-bit WAV of four samples.
  const std::string wav = std::string("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0", 36) +
                          std::string("data\x04\0\0\0\x80\x90\x70\x80", 12);
  // The text holds zero bytes, which is why it was built with explicit lengths; a string made from
  // a plain literal would stop at the first one.
  U::SafeWriteAllText((root / "beep.wav").string(), wav);
  HuxGameUtility::AudioClipPtr beep;
  OrvoFramework::OrvoCoroutine::StartCoroutine(
      U::GetAudioClip((root / "beep.wav").string(), [&](HuxGameUtility::AudioClipPtr clip) { beep = std::move(clip); }));
  world.Step(2);
  ASSERT_NE(beep, nullptr) << world.log().Joined();
  // Four samples at 8000 per second last 0.0005 seconds.
  EXPECT_FLOAT_EQ(U::GetAudioClipLength(beep), 4.0f / 8000.0f);
  EXPECT_EQ(U::GetAudioClipLength(nullptr), 0.0f);
  U::PlayBtnClickMusic(beep);
  U::PlayBtnClickMusic(nullptr);
}

TEST_F(HuxFilesTest, FolderListingsWalkEveryDepthAndAnswerEmptyOrMissingPathsWithNone) {
  Enter();
  world.log().Clear();
  engine::testing::TempDir dir;
  const testing::fs::path root = dir.path();
  for (const char* file : {"a.PNG", "b.txt", "sub/c.png", "sub/deeper/d.json", "sub/deeper/e.txt"}) {
    // The parent folders come first because opening an ofstream does not create them.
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
  // Extensions match whatever their case, so .png finds a.PNG. A third argument of true turns the
  // filter round: without .png and .txt only d.json is left. An empty folder gives an empty list,
  // while an empty or missing path, or a file given as a folder, gives none. The comparison
  // includes the order, so the listings have to be sorted.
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

  // The address depends on the machine, so only its form is checked: either nothing, or 17
  // characters for six pairs and five separators, and not made up of zeros alone.
  for (const std::string& mac : {U::GetMacAddress(), U::GetMacAddress2()}) {
    EXPECT_TRUE(mac.empty() || (mac.size() == 17 && mac.find_first_not_of("0:") != std::string::npos)) << mac;
  }
  const std::string device = U::GetDevicelID();
  EXPECT_TRUE(device.empty() || device.find_first_not_of("0123456789abcdef") == std::string::npos) << device;
}

TEST_F(HuxFilesTest, ClonesAndSceneQueriesPlaceAndFindObjects) {
  Enter();
  engine::SceneObject* top = world.Create("HuxTop");
  engine::SceneObject* panel = world.Create("Panel", top);
  engine::SceneObject* item = world.Create("Item", panel);
  world.Create("Icon", item);
  engine::SceneObject* other = world.Create("Other", panel);
  // A position and scale away from the defaults, so that a copy which loses them can be told
  // apart.
  item->transform().SetLocalPosition({3, 4, 0});
  item->transform().SetLocalScale({2, 2, 2});

  EXPECT_EQ(U::FindChildren(top, "Panel/Item/Icon"), item->FindChild("Icon"));
  EXPECT_EQ(U::FindChildren(top, "Nope"), nullptr);
  EXPECT_EQ(U::FindChildren(nullptr, "Panel"), nullptr);
  EXPECT_EQ(U::FindBrother(item, "Other"), other);
  // FindBrother falls back to the scene's roots for an object without a parent, whereas Peer below
  // answers null in that case.
  EXPECT_EQ(U::FindBrother(top, "HuxTop"), top) << "at the top: the active scene's root of that name";
  EXPECT_EQ(U::FindBrother(top, "NoSuchRoot"), nullptr);
  EXPECT_EQ(U::Peer(item, "Other"), other);
  EXPECT_EQ(U::Peer(top, "Panel"), nullptr) << "a root has no parent to look under";
  EXPECT_EQ(U::FullName(item->FindChild("Icon")), "HuxTop/Panel/Item/Icon");

  engine::SceneObject* copy = U::Clone(item, top);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), top);
  EXPECT_NE(copy->FindChild("Icon"), nullptr) << "the subtree is copied";
  // The copy's name may carry the (Clone) suffix, so it is stripped before comparing.
  EXPECT_EQ(U::CloneName(copy->name()), "Item");
  EXPECT_EQ(U::Clone(nullptr, top), nullptr);
  engine::SceneObject* placed = U::Clone(item, engine::Vec3{7, 8, 9}, engine::Quat{1, 0, 0, 0}, top);
  ASSERT_NE(placed, nullptr);
  EXPECT_FLOAT_EQ(placed->transform().position().x, 7.0f);
  EXPECT_FLOAT_EQ(placed->transform().position().z, 9.0f);

  // The source is switched off first, so an active copy shows that CloneSceneObject turned it on.
  item->SetActive(false);
  engine::SceneObject* beside = U::CloneSceneObject(item, false);
  ASSERT_NE(beside, nullptr);
  EXPECT_EQ(beside->parent(), panel);
  EXPECT_TRUE(beside->activeSelf()) << "the copy is activated";
  EXPECT_FLOAT_EQ(beside->transform().localPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(beside->transform().localScale().y, 2.0f);

  engine::SceneObject* ui = world.Create("Ui", panel);
  auto* rect = ui->AddComponent<engine::ui::RectTransform>();
  // Every layout value is set to something unusual, so a field that the copy leaves at its default
  // would show up in the comparisons below.
  rect->SetAnchors({0.2f, 0.3f}, {0.8f, 0.9f});
  rect->SetPivot({0.0f, 1.0f});
  rect->SetSizeDelta({40, 20});
  rect->SetAnchoredPosition({5, -6});
  engine::SceneObject* uiCopy = U::CloneSceneObject(ui, true);
  ASSERT_NE(uiCopy, nullptr);
  // The copy's transform must itself be a RectTransform; with a plain transform this cast gives
  // null and the test stops before using it.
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
  // Children are destroyed at the end of the frame, so the count is read only after a step.
  world.Step();
  EXPECT_EQ(panel->childCount(), 0u);
}

TEST_F(HuxFilesTest, SavedChineseTextIsWrittenAsCharactersAndReadsBackEqual) {
  Enter();
  // None of these folders exists, so SaveJson has to create the whole chain.
  const std::string path = (testing::fs::path(world.dataDir().path()) / "deep/new/folders/items.json").string();
  // The quotes in the name must be escaped in the file, while the Chinese characters must not be.
  ItemTableData row{7, true, "剑齿虎 \"tiger\"", "Hunting/剑齿虎.png", 18};
  ASSERT_TRUE(U::SaveJson(path, row));
  // Compares the whole text, which fixes the field order and the lack of spaces as part of the
  // save format.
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
  // The first request may need some frames to load, so the world runs until the callback has
  // counted itself.
  ASSERT_TRUE(world.RunUntil([&] { return calls == 1; }, 2.0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(HuxGameUtility::AudioClips().count(kStartBgm), 1u);
  EXPECT_EQ(OrvoFramework::GameUtility::AudioClips().count(kStartBgm), 0u) << "kept apart from the framework's cache";

  // Served from the cache: the callback runs within the starting call, before any frame.
  shell->assets.erase(kStartBgm);
  HuxGameUtility::AudioClipPtr again;
  OrvoFramework::OrvoCoroutine::StartCoroutine(HuxGameUtility::GetAudioClipByResources(
      kStartBgm, [&](HuxGameUtility::AudioClipPtr clip) { again = std::move(clip), ++calls; }));
  // No step was taken since the request, so the second call can only have come from within
  // StartCoroutine. The asset is gone as well, which leaves the cache as the source of the same
  // clip.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(again, first);

  bool called = false;
  // Starts out holding a real clip, so a null afterwards proves that the callback was given null.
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
