// The homeland page on the shipped package: the herd built pen by pen from the quota counts, a quota
// change during the build, the background drag and its bounds, the dog and the feed button following the
// models, and where each button leads.
#include <gtest/gtest.h>

#include "engine/camera/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "framework/kernel/ProcedureComponent.h"
#include "subgames/stoneage/pages/StoneAgeProcedures.h"
#include "subgames/stoneage/play/AnimalItem.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

// Opens the homeland over a herd put into the quota model and watches how the page follows its
// models, the pointer and its buttons. The counts have to be set before the page opens, because
// the pens are filled from them one animal at a time. Time is stepped by frames, so the pace of
// that build can be measured and interrupted. Drags call the page's pointer handlers directly,
// while the button test returns to the start page before each row so that the rows do not affect
// one another.
class HomelandPageTest : public testing::StoneEraPackageWorld {
 protected:
  // Enters, sets the herd counts, and opens the homeland.
  HomelandPage* OpenHomeland(int chickens, int sheep, int pigs, int cows) {
    Enter();
    auto* tasks = Model<HLTaskDataModel>();
    const int counts[4] = {chickens, sheep, pigs, cows};
    for (int i = 0; i < 4; ++i) {
      // The ids run on from 101 in the order of the parameters, so index 2 gives 103, the pig.
      // Kinds with a count of 0 are left alone.
      if (counts[i] > 0) tasks->AddTaskNum(static_cast<ItemID>(101 + i), counts[i]);
    }
    Click("mHomelandBtn");
    return Page<HomelandPage>();
  }
  size_t Pen(HomelandPage& page, int index) { return page.GetVariable(HomelandPage::kPens[index])->childCount(); }
  engine::Vec2 Background(HomelandPage& page) { return page.bgRectTran->anchoredPosition(); }
};

TEST_F(HomelandPageTest, EachPenGetsOneWalkingAnimalPerOwnedHeadOneEveryFourTenthsOfASecond) {
  HomelandPage* page = OpenHomeland(7, 0, 2, 1);
  ASSERT_NE(page, nullptr);
  // Opened two frames ago: the first of each kind came at once.
  EXPECT_EQ(Pen(*page, 0), 1u);
  EXPECT_EQ(Pen(*page, 2), 1u);
  EXPECT_EQ(Pen(*page, 3), 1u);
  // The next chickens, each one wait of 0.4 s (to the frame) after the one before.
  std::vector<int> gaps;
  int frames = 0;
  // The counter starts again after each arrival, so the limit of 200 frames applies to one gap and
  // not to the whole build.
  for (size_t seen = Pen(*page, 0); frames < 200 && seen < 7; ++frames) {
    world.Step();
    // An animal seen after the 25th step finds frames at 24, hence the + 1. Setting -1 lets the
    // loop's own increment bring the counter back to 0.
    if (Pen(*page, 0) != seen) gaps.push_back(frames + 1), frames = -1;
    seen = Pen(*page, 0);
  }
  // Seven chickens leave six gaps, because the first was there from the start.
  ASSERT_EQ(gaps.size(), 6u);
  // At 60 frames a second, 0.4 s is 24 frames. A gap of 25 is accepted too, since a wait can end
  // just after a frame has been counted.
  const int wait = static_cast<int>(std::lround(HomelandPage::kAnimalSeconds / world.dt()));
  for (size_t i = 0; i < gaps.size(); ++i) {
    EXPECT_TRUE(gaps[i] == wait || gaps[i] == wait + 1) << "chicken " << i + 2 << " after " << gaps[i] << " frames";
  }
  // More than two further waits, so a surplus animal would have time to appear.
  world.RunFor(1.0);
  const size_t want[4] = {7, 0, 2, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Pen(*page, i), want[i]) << HomelandPage::kPens[i];
  // The fourth chicken, one that came by the timer and not with the opening.
  auto* animal = page->GetVariable("mChickenNode")->GetChild(3)->GetComponent<AnimalItem>();
  ASSERT_NE(animal, nullptr);
  EXPECT_EQ(animal->id, ItemID::Chicken);
  EXPECT_TRUE(animal->moveSequence.IsActive()) << "it walks";
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(HomelandPageTest, NewQuotasDuringTheBuildLeaveEveryPenEmpty) {
  HomelandPage* page = OpenHomeland(7, 3, 2, 1);
  ASSERT_NE(page, nullptr);
  // Past the first wait of 0.4 s but short of the second: two chickens stand in the pen and five
  // are still to come.
  world.RunFor(0.5);
  ASSERT_GT(Pen(*page, 0), 1u);
  Model<HLTaskDataModel>()->InitNewTasks();  // what the quota page's change button does
  world.Step();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Pen(*page, i), 0u) << HomelandPage::kPens[i];
  // The five remaining chickens would need 2 s, so a build still running on the old counts would
  // show within this time.
  world.RunFor(3.0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Pen(*page, i), 0u) << HomelandPage::kPens[i] << ": no old count comes back";
}

TEST_F(HomelandPageTest, TheBackgroundFollowsADragAFifthAsFastOffAPhoneAndStaysWithinItsBounds) {
  // 5 * 1280 / 1920 is about 3.33, and drags are divided by it: 100 pixels move the background by
  // 30.
  EXPECT_FLOAT_EQ(HomelandPage::DragFactor(false, 1920), 5.0f * 1280.0f / 1920.0f);
  EXPECT_FLOAT_EQ(HomelandPage::DragFactor(true, 1280), 1.0f);
  HomelandPage* page = OpenHomeland(0, 0, 0, 0);
  ASSERT_NE(page, nullptr);
  // Half of what the background has beyond the screen on each axis. A screen of 1920 by 1080
  // leaves 480 to either side and 270 up and down.
  EXPECT_FLOAT_EQ(page->widthMax, (2880.0f - engine::Screen::width()) * 0.5f);
  EXPECT_FLOAT_EQ(page->heightMax, (1620.0f - engine::Screen::height()) * 0.5f);
  auto* canvas = page->object().GetComponentInParent<engine::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  const float factor = HomelandPage::DragFactor(false, static_cast<float>(engine::Screen::width()));
  struct Row {
    const char* what;
    engine::Vec2 drag;  // screen pixels
    bool moving;        // the press comes while the pointer moves
    engine::Vec2 want;
  };
  // On a screen 1920 wide, 5000 pixels would move the background by 1500, so the two far rows end
  // at the bounds. The corner row checks both axes in one drag.
  const Row rows[] = {
      {"right", {100, 0}, false, {100 / factor, 0}},
      {"down-left", {-60, -90}, false, {-60 / factor, -90 / factor}},
      {"far right", {5000, 0}, false, {page->widthMax, 0}},
      {"far up and left", {-5000, 5000}, false, {-page->widthMax, page->heightMax}},
      {"a press while moving", {300, 0}, true, {0, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // A drag adds to where the background lies, so each row starts from the centre.
    page->bgRectTran->SetAnchoredPosition({0, 0});
    engine::ui::PointerEventData data;
    data.pressEventCamera = canvas->worldCamera;
    data.position = {960, 540};
    // A delta other than zero at the press means that the pointer was already moving, and the page
    // must then ignore the drag that follows.
    data.delta = row.moving ? engine::Vec2(4, 0) : engine::Vec2(0, 0);
    page->OnPointerDown(&data);
    for (int step = 1; step <= 4; ++step) {
      data.position = engine::Vec2(960, 540) + row.drag * (static_cast<float>(step) / 4.0f);
      page->OnDrag(&data);
    }
    page->OnPointerUp(&data);
    EXPECT_NEAR(Background(*page).x, row.want.x, 0.05f);
    EXPECT_NEAR(Background(*page).y, row.want.y, 0.05f);
    // Another 200 pixels after the release would shift x if the page still held on to the drag.
    data.position += engine::Vec2(200, 0);
    page->OnDrag(&data);
    EXPECT_NEAR(Background(*page).x, row.want.x, 0.05f) << "after the release a drag moves nothing";
  }
}

TEST_F(HomelandPageTest, TheDogAndTheFeedButtonFollowTheDogAndItsBones) {
  HomelandPage* page = OpenHomeland(0, 0, 0, 0);
  ASSERT_NE(page, nullptr);
  // No frame is stepped below, so the page has to change within the model's own calls.
  auto* dog = Model<HLDogDataModel>();
  EXPECT_FALSE(page->GetNodeActive("mDog"));
  EXPECT_FALSE(page->GetButtonInteractable("mDogBtn"));
  dog->AddDogFoodNum(3);
  EXPECT_FALSE(page->GetButtonInteractable("mDogBtn")) << "bones without the dog feed nobody";
  dog->GetDog();
  EXPECT_TRUE(page->GetNodeActive("mDog"));
  dog->SubDogFoodNum(1);  // the count changes, so the button is looked at again
  EXPECT_TRUE(page->GetButtonInteractable("mDogBtn"));
  // Three bones less one and then two leaves none. The dog is still there, so it is the missing
  // bones that switch the button off.
  dog->SubDogFoodNum(2);
  EXPECT_FALSE(page->GetButtonInteractable("mDogBtn")) << "no bone left";
  dog->InitNewTasks();  // the quota page's change: no dog, no bones
  EXPECT_FALSE(page->GetNodeActive("mDog"));
  EXPECT_FALSE(page->GetButtonInteractable("mDogBtn"));
}

TEST_F(HomelandPageTest, EachButtonLeadsWhereItSays) {
  struct Row {
    const char* node;
    std::function<bool(HomelandPageTest&)> arrived;
    bool homelandStays;
    bool clicks;
  };
  // Pages laid over the homeland leave it open, while the start page, the hunt and the exchange
  // replace it. The last column says whether the press logs the common click sound, which the GM
  // button does not, though it too opens over the homeland.
  const Row rows[] = {
      {"mHomePageBtn", [](HomelandPageTest& t) { return t.Page<StartPage>() != nullptr; }, false, false},
      {"mGMBtn", [](HomelandPageTest& t) { return t.Page<GMAddItemPage>() != nullptr; }, true, false},
      {"mDogBtn", [](HomelandPageTest& t) { return t.Page<FeedDogPage>() != nullptr; }, true, true},
      {"mTaskBtn", [](HomelandPageTest& t) { return t.Page<HLTaskPage>() != nullptr; }, true, true},
      {"mBagBtn", [](HomelandPageTest& t) { return t.Page<HLToolsPage>() != nullptr; }, true, true},
      {"mHuntBtn", [](HomelandPageTest& t) { return t.Page<HuntingPage>() != nullptr; }, false, false},
      {"mToolHuntBtn", [](HomelandPageTest& t) { return t.Page<HuntingPage>() != nullptr; }, false, false},
      {"mExchangeBtn", [](HomelandPageTest& t) { return t.Page<ExchangePage>() != nullptr; }, false, false},
      {"mToolExchangeBtn", [](HomelandPageTest& t) { return t.Page<ExchangePage>() != nullptr; }, false, false},
  };
  OpenHomeland(0, 0, 0, 0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.node);
    auto* procedures = OrvoFramework::GameComponentEntry::GetComponent<OrvoFramework::ProcedureComponent>();
    // Some rows end with the homeland closed, others with a page on top of it. Going through the
    // start page gives each row a fresh homeland.
    procedures->SwitchProcedure<StoneAgeStartProcedure>();
    world.Step(2);
    Click("mHomelandBtn");
    ASSERT_NE(Page<HomelandPage>(), nullptr);
    // The quota overview that opens with the homeland has closed itself by the time the child taps.
    world.RunFor(HLTaskPage::kAutoCloseSeconds + 0.1);
    ASSERT_EQ(Page<HLTaskPage>(), nullptr);
    // Sounds made on the way here would otherwise be taken for the sound of the button under test.
    world.log().Clear();
    Click<HomelandPage>(row.node);
    EXPECT_TRUE(row.arrived(*this));
    EXPECT_EQ(Page<HomelandPage>() != nullptr, row.homelandStays);
    EXPECT_EQ(world.log().Contains("[sound] single click"), row.clicks) << world.log().Joined();
    EXPECT_EQ(Errors(), 0u) << world.log().Joined();
  }
}

}  // namespace
}  // namespace orvo::stoneage
