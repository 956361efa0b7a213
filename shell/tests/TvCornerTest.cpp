/*
 * Drives the TV corner through button presses, slider drags and world steps, then checks the video
 * index, the player's url and play state, and the log. In the first fixture UseRows comes before
 * Build, because the window asks its row source for videos while it sets itself up, and Build
 * returns once SetUpDone holds. The views act on the window, the window acts on the player, and
 * both views share the play state kept in the window. The second fixture uses the real template,
 * tables and content instead. Row source and life-cycle delegate are static, so TearDown clears
 * them between tests.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/tests/Files.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "engine/testing/TestWorld.h"
#include "shell/tv/MainTVUI.h"
#include "services/packages/BundleAssetInitializer.h"
#include "services/tests/ServicesTestSupport.h"
#include "shell/config/tables/TableConfigManager.h"
#include "shell/middleware/OrvolandMiddleWare.h"
#include "shell/tv/VideoModelUI.h"

namespace orvo::shell {
namespace {

using engine::ui::Button;

// The url follows from the id: Row(7, 1) gets "Videos/clip7.mp4". Distinct ids therefore give
// distinct urls, and a test can call Row again with the same id to name a clip's url.
cfg::TvData Row(int id, int type, double /*length*/ = 600) {
  cfg::TvData row;
  row.Id = id;
  row.Name = "clip " + std::to_string(id);
  row.Type = type;
  row.Url = "Videos/clip" + std::to_string(id) + ".mp4";
  return row;
}

class TvCornerTest : public engine::testing::WorldTest {
 protected:
  // The same "content" folder that UseRows writes below; the two paths have to agree for the clips
  // to be found.
  void SetUp() override { engine::assets::AssetSystem::Current().SetContentRoot(world.dataDir().path() / "content"); }
  void TearDown() override { MainTVUI::SetRowSource(nullptr); }

  void UseRows(const std::vector<cfg::TvData>& rows, double length = 600) {
    for (const auto& row : rows)
      engine::assets::testing::WriteFile(world.dataDir().path() / "content" / "builtin" / (row.Url + ".video"),
                                         R"({"length": )" + std::to_string(length) + "}");
    // The rows are captured by value, since the source runs during Build, when the vector the test
    // passed in is already gone.
    MainTVUI::SetRowSource([rows](std::vector<cfg::TvData>* out) -> engine::Routine {
      *out = rows;
      // Makes the lambda a coroutine, which the Routine return type needs although nothing is
      // awaited.
      co_return;
    });
  }

  Button* AddButton(engine::SceneObject* parent, const char* name) {
    return world.Create(name, parent)->AddComponent<Button>();
  }
  // Everything is made under an inactive root, so each part wakes with its references in place, as a
  // template instance does.
  template <class View>
  View* AddView(engine::SceneObject* root, const char* name) {
    // The view gets its own child object, so hiding one view with its buttons leaves the other
    // untouched.
    auto* object = world.Create(name, root);
    auto* view = object->AddComponent<View>();
    view->mPlayBtn = AddButton(object, "mPlayBtn");
    view->mPauseBtn = AddButton(object, "mPauseBtn");
    view->slider = world.Create("slider", object)->AddComponent<engine::ui::Slider>();
    view->sliderTime = world.Create("sliderTime", object)->AddComponent<engine::ui::Text>();
    // Copies the fixture's tv pointer, so Build has to assign tv before its first AddView call.
    view->mainWindow = tv;
    return view;
  }
  // Puts the window together in the order its parts depend on each other: player and window first,
  // then the views that point back to the window, then the window's pointers to the views, and
  // activation last.
  void Build() {
    auto* root = world.Create("MainTV");
    root->SetActive(false);
    player = root->AddComponent<engine::video::VideoPlayer>();
    tv = root->AddComponent<MainTVUI>();
    tv->player = player;
    tv->closeBtn = AddButton(root, "closeBtn");
    normal = AddView<VideoNormalModelUI>(root, "Normal");
    normal->fullScreenBtn = AddButton(normal->sceneObject(), "fullScreenBtn");
    normal->leftBtn = AddButton(normal->sceneObject(), "leftBtn");
    normal->rightBtn = AddButton(normal->sceneObject(), "rightBtn");
    normal->type1Btn = AddButton(normal->sceneObject(), "type1Btn");
    normal->type2Btn = AddButton(normal->sceneObject(), "type2Btn");
    normal->type3Btn = AddButton(normal->sceneObject(), "type3Btn");
    normal->type4Btn = AddButton(normal->sceneObject(), "type4Btn");
    full = AddView<VideoFulllModelUI>(root, "Full");
    full->revertBtn = AddButton(full->sceneObject(), "revertBtn");
    tv->mainWindow = normal;
    tv->fullWindow = full;
    root->SetActive(true);
    // Set-up is spread over frames, so the world is run until the window reports it finished, for
    // at most one second.
    ASSERT_TRUE(world.RunUntil([&] { return tv->SetUpDone(); }, 1.0));
  }
  std::string PlayingUrl() const { return player->url(); }
  // Rows hold relative urls while the player holds resolved ones; passing both through the
  // window's own resolver makes them comparable.
  std::string UrlOf(const cfg::TvData& row) const { return MainTVUI::ResolveVideoUrl(row.Url); }

  engine::video::VideoPlayer* player = nullptr;
  MainTVUI* tv = nullptr;
  VideoNormalModelUI* normal = nullptr;
  VideoFulllModelUI* full = nullptr;
};

// The channel is shuffled, so expected urls are read from tv->dic by index and not from the row
// ids. With three videos the index stays within 0 to 2.
TEST_F(TvCornerTest, NextAtTheEndAndPreviousAtTheStartChangeNothing) {
  UseRows({Row(1, 1), Row(2, 1), Row(3, 1)});
  Build();
  ASSERT_EQ(tv->VideoType, VideoType::type1);
  ASSERT_EQ(tv->dic[VideoType::type1].size(), 3u);
  const std::string atStart = PlayingUrl();

  normal->leftBtn->Press();
  EXPECT_EQ(normal->Index, 0);
  EXPECT_EQ(PlayingUrl(), atStart);

  normal->rightBtn->Press();
  normal->rightBtn->Press();
  EXPECT_EQ(normal->Index, 2);
  EXPECT_EQ(PlayingUrl(), UrlOf(tv->dic[VideoType::type1][2]));
  // Lets some playing time pass, so that a restart of the last clip by the extra press would show
  // as a time back at 0.
  world.Step(3);
  const double time = player->time();
  ASSERT_GT(time, 0);
  normal->rightBtn->Press();
  EXPECT_EQ(normal->Index, 2);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), time) << "the video keeps playing where it was";

  normal->leftBtn->Press();
  EXPECT_EQ(normal->Index, 1);
  EXPECT_EQ(PlayingUrl(), UrlOf(tv->dic[VideoType::type1][1]));
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(TvCornerTest, ANewChannelStartsShuffledAtItsFirstVideoAndTheCurrentOneIsIgnored) {
  // Type 1 needs two videos so that the index can move off 0 before the channel changes.
  std::vector<cfg::TvData> rows{Row(1, 1), Row(2, 1)};
  for (int id = 10; id < 18; ++id) rows.push_back(Row(id, 2));
  UseRows(rows);
  Build();
  const std::string atStart = PlayingUrl();
  normal->type1Btn->Press();
  EXPECT_EQ(PlayingUrl(), atStart) << "the current channel's button does nothing";

  // Moves the index to 1, so the 0 expected after the change proves a reset.
  normal->rightBtn->Press();
  normal->type2Btn->Press();
  EXPECT_EQ(tv->VideoType, VideoType::type2);
  EXPECT_EQ(normal->Index, 0);
  const auto& channel = tv->dic[VideoType::type2];
  ASSERT_EQ(channel.size(), 8u);
  EXPECT_EQ(PlayingUrl(), UrlOf(channel.front()));
  std::vector<int> ids;
  for (const auto& row : channel) ids.push_back(row.Id);
  // This form of is_permutation takes no end for the second range, so the size check above has to
  // come first.
  EXPECT_TRUE(std::is_permutation(ids.begin(), ids.end(), std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17}.begin()));
  // The rows were added in ascending order, so an unshuffled channel would be sorted. A fair
  // shuffle of eight gives that order once in 8! = 40320 times.
  EXPECT_FALSE(std::is_sorted(ids.begin(), ids.end())) << "the channel was shuffled";
  EXPECT_EQ(normal->slider->value(), 0.0f);

  normal->type3Btn->Press();  // no videos of that type
  EXPECT_EQ(tv->VideoType, VideoType::type2);
  EXPECT_EQ(PlayingUrl(), UrlOf(channel.front()));
}

TEST_F(TvCornerTest, AReleaseAtHalfOfATenMinuteVideoSeeksToFiveMinutes) {
  UseRows({Row(1, 1)}, 600);
  Build();
  tv->SetVideoUrl(Row(1, 1).Url);
  world.RunFor(30);
  // 30 s of 600 s is 0.05; the tolerance of 0.02 allows 12 s for start-up and frame steps.
  EXPECT_NEAR(normal->slider->value(), 30.0 / 600.0, 0.02);
  // The label reads "MM:SS/MM:SS". Skipping five characters leaves out the elapsed part, which
  // depends on the exact frame.
  EXPECT_EQ(normal->sliderTime->text.substr(5), "/10:00");

  // AddView does not add this notifier, so finding it shows that set-up attached it to the slider.
  auto* notifier = normal->slider->GetComponent<SliderDragNotifier>();
  ASSERT_NE(notifier, nullptr);
  engine::ui::PointerEventData drag;
  notifier->OnDrag(drag);
  // The video is still near 0.05, so a slider that followed it would leave 0.5 within the next
  // five frames.
  normal->slider->SetValue(0.5f);
  world.Step(5);
  EXPECT_EQ(normal->slider->value(), 0.5f) << "the slider does not follow the video while dragged";
  notifier->OnEndDrag(drag);
  // The seek happens inside OnEndDrag, before another frame: 0.5 of 600 s is 300 s.
  EXPECT_NEAR(player->time(), 300.0, 1e-6);
  world.Step();
  EXPECT_EQ(normal->sliderTime->text, "05:00/10:00");
}

// The visible button is the action on offer: pause while CurState is 0, play while it is 1. The
// state is changed in one view and has to show in the other after each switch.
TEST_F(TvCornerTest, PausedInTheWindowTheFullScreenViewShowsPlay) {
  UseRows({Row(1, 1)});
  Build();
  tv->SetVideoUrl(Row(1, 1).Url);
  EXPECT_TRUE(normal->mPauseBtn->object().activeSelf());
  EXPECT_FALSE(normal->mPlayBtn->object().activeSelf());

  normal->mPauseBtn->Press();
  EXPECT_EQ(tv->CurState, 1);
  EXPECT_FALSE(player->isPlaying());
  normal->fullScreenBtn->Press();
  EXPECT_TRUE(tv->IsFull);
  EXPECT_FALSE(normal->object().activeSelf());
  EXPECT_TRUE(full->object().activeSelf());
  EXPECT_TRUE(full->mPlayBtn->object().activeSelf());
  EXPECT_FALSE(full->mPauseBtn->object().activeSelf());

  full->mPlayBtn->Press();
  EXPECT_EQ(tv->CurState, 0);
  EXPECT_TRUE(player->isPlaying());
  full->revertBtn->Press();
  EXPECT_FALSE(tv->IsFull);
  EXPECT_TRUE(normal->object().activeSelf());
  EXPECT_TRUE(normal->mPauseBtn->object().activeSelf());
}

TEST_F(TvCornerTest, NoPlayerOrNoAddressIsLoggedAndNothingPlays) {
  // An empty list still counts as a row source, so set-up completes with no channels at all.
  UseRows({});
  Build();
  EXPECT_TRUE(tv->dic.empty());
  EXPECT_EQ(PlayingUrl(), "");
  normal->rightBtn->Press();
  normal->type2Btn->Press();
  EXPECT_FALSE(player->isPlaying());

  tv->SetVideoUrl("");
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "尝试调用OpenMedia时路径为空，已忽略"));
  tv->player = nullptr;
  tv->SetVideoUrl("Videos/clip1.mp4");
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "播放器组件为空"));
  world.Step(3);  // the views cope without a player
}

// The shipped corner on the shipped tables: the rows come through the data tables, a clip of the built-in
// content plays, and the close button leaves through the host's life-cycle service.
class ShippedTvCornerTest : public services::testing::ContentTest {
 protected:
  // The base set-up runs first because the content root is then pointed at the source tree.
  // Disposing the table manager drops tables loaded by an earlier test, so each test here meets
  // its own load.
  void SetUp() override {
    ContentTest::SetUp();
    engine::assets::AssetSystem::Current().SetContentRoot(std::filesystem::path(ORVO_SOURCE_DIR) / "content");
    TableConfigManager::Instance().Dispose();
    services::BundleResourcesHelper::SetInitialized();
  }
  void TearDown() override {
    Dox44::PMiddleWare::OrvolandMiddleWare::SetLifeCycleDelegate(nullptr);
    TableConfigManager::Instance().Dispose();
    services::BundleResourcesHelper::ResetForTests();
    ContentTest::TearDown();
  }
};

// Counts instead of setting a flag, so that one exit can be told from several.
struct CountingLifeCycle : Dox44::PMiddleWare::IOrvolandLifeCycleDelegate {
  int exits = 0;
  void ExitSubLevel() override { ++exits; }
};

TEST_F(ShippedTvCornerTest, PlaysAClipOfTheBuiltInContentAndClosesThroughTheHost) {
  StartSourcePackage("MainPackage");
  auto lifeCycle = std::make_shared<CountingLifeCycle>();
  Dox44::PMiddleWare::OrvolandMiddleWare::SetLifeCycleDelegate(lifeCycle);
  auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<engine::TemplateAsset>(
      "Assets/ProjectSpace/0Main_Orvoland/BundlePacks/Templates/MainTVUI.template");
  ASSERT_TRUE(world.RunUntil([&] { return handle->isDone(); }, 2.0));
  ASSERT_TRUE(handle->succeeded()) << handle->error();
  std::string error;
  auto* object = engine::Instantiate(*handle->GetAsset<engine::TemplateAsset>(), nullptr, &error);
  ASSERT_NE(object, nullptr) << error;
  auto* tv = object->GetComponent<MainTVUI>();
  ASSERT_TRUE(world.RunUntil([&] { return tv->SetUpDone(); }, 5.0)) << world.log().Joined();
  ASSERT_TRUE(TableConfigManager::Instance().HasInit()) << world.log().Joined();
  // Each channel button needs at least one row to switch to, and each row needs its clip on disk.
  for (auto type : {VideoType::type1, VideoType::type2, VideoType::type3, VideoType::type4}) {
    ASSERT_FALSE(tv->dic[type].empty());
    for (const auto& row : tv->dic[type])
      EXPECT_TRUE(std::filesystem::exists(MainTVUI::ResolveVideoUrl(row.Url) + ".video")) << row.Url;
  }
  world.Step(2);
  EXPECT_TRUE(tv->player->isPlaying());
  EXPECT_GT(tv->player->length(), 0.0);
  EXPECT_TRUE(world.log().Contains("[tv] 播放 Videos/TV/"));
  ASSERT_TRUE(tv->mainWindow && tv->fullWindow);
  tv->mainWindow->type4Btn->Press();
  EXPECT_EQ(tv->VideoType, VideoType::type4);
  tv->mainWindow->fullScreenBtn->Press();
  EXPECT_TRUE(tv->fullWindow->object().activeInHierarchy());
  tv->fullWindow->revertBtn->Press();
  tv->closeBtn->Press();
  EXPECT_EQ(lifeCycle->exits, 1);
}

TEST_F(ShippedTvCornerTest, WithoutTheDataTablesTheCornerOpensAndPlaysNothing) {
  // Replaces the source tree set in SetUp with the test's own content folder, which has no tables.
  engine::assets::AssetSystem::Current().SetContentRoot(content());
  // The package holds one unrelated file, so it can start while the tables stay absent.
  WritePackageFile("MainPackage", "Assets/ProjectSpace/Main/Other.json", "{}");
  StartSourcePackage("MainPackage");
  auto* root = world.Create("MainTV");
  root->SetActive(false);
  auto* player = root->AddComponent<engine::video::VideoPlayer>();
  // Only the player is wired: set-up also has to finish with no views and no close button.
  auto* tv = root->AddComponent<MainTVUI>();
  tv->player = player;
  root->SetActive(true);
  ASSERT_TRUE(world.RunUntil([&] { return tv->SetUpDone(); }, 5.0));
  EXPECT_TRUE(tv->dic.empty());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "[tv] 数据表未加载，电视没有节目")) << world.log().Joined();
}

// Fractions are cut, not rounded (59.99 gives "00:59"), and minutes run past 59 without hours
// (6000 s gives "100:00"). Negative, NaN and infinite times give "00:00".
TEST(TvCornerTime, FormatsWholeMinutesAndSeconds) {
  const std::vector<std::pair<double, std::string>> cases{
      {125.7, "02:05"}, {6000, "100:00"}, {0, "00:00"},   {59.99, "00:59"},
      {3599, "59:59"},  {-3, "00:00"},    {std::nan(""), "00:00"}, {std::numeric_limits<double>::infinity(), "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(MainTVUI::FormatTime(seconds), text) << seconds;
}

TEST(TvCornerShuffle, EveryOrderComesUpAndTheEnginesSeedRepeatsThem) {
  const std::vector<cfg::TvData> rows{Row(1, 1), Row(2, 1), Row(3, 1)};
  auto order = [](const std::vector<cfg::TvData>& list) {
    return std::to_string(list[0].Id) + std::to_string(list[1].Id) + std::to_string(list[2].Id);
  };
  // A fixed seed makes the counts below the same on every run.
  engine::Random::InitState(99);
  std::map<std::string, int> counts;
  std::vector<std::string> first;
  for (int i = 0; i < 600; ++i) {
    auto list = rows;
    MainTVUI::Shuffle(list);
    counts[order(list)]++;
    if (i < 20) first.push_back(order(list));
  }
  // Three rows have 3! = 6 orders, so 600 shuffles give about 100 each. The bounds of 60 and 140
  // lie over four standard deviations (about 9) away, yet a biased shuffle can still break them.
  EXPECT_EQ(counts.size(), 6u);
  for (const auto& [key, count] : counts) {
    EXPECT_GT(count, 60) << key;
    EXPECT_LT(count, 140) << key;
  }
  // Seeding again has to replay the first 20 orders, which holds only if Shuffle draws its numbers
  // from the engine's generator.
  engine::Random::InitState(99);
  for (int i = 0; i < 20; ++i) {
    auto list = rows;
    MainTVUI::Shuffle(list);
    EXPECT_EQ(order(list), first[static_cast<size_t>(i)]);
  }
  // Lists of one and zero rows leave nothing to swap and must come through unharmed.
  std::vector<cfg::TvData> one{Row(1, 1)}, none;
  MainTVUI::Shuffle(one);
  MainTVUI::Shuffle(none);
  EXPECT_EQ(one[0].Id, 1);
}

}  // namespace
}  // namespace orvo::shell
