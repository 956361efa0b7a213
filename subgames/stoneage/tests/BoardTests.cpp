// The two-player board's parts: the ring of cells, the die's roll, the marker's walk, the reward window,
// the counters with their star bursts, the die button's pulse and the self-hiding object.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/ui/RectTransform.h"
#include "subgames/stoneage/play/Board.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

// Assembles the board's parts from bare scene objects and checks their timing by running the test
// world to moments just before and just after each expected change. BoardSkeleton supplies one
// asset with every animation name the parts ask for, MakeTrack builds a ring with its marker, die
// and sounds, and Started records which animations begin. Routine handles read as true while their
// routine runs, so the tests use them to tell when a roll, walk or star burst ends. The counters
// are the exception: they follow PVPDataModel, which must be started by Enter and InitNewGame
// first.
std::shared_ptr<engine::anim::SkeletonDataAsset> BoardSkeleton() {
  auto data = std::make_shared<engine::anim::SkeletonData>();
  data->name = "board";
  for (int n = 1; n <= 6; ++n) {
    data->AddAnimation({"up_roll" + std::to_string(n), 1.0f, {}});
    data->AddAnimation({"down_roll" + std::to_string(n), 1.0f, {}});
  }
  data->AddAnimation({"show", 1.0f, {}});
  data->AddAnimation({"animation", 1.0f, {}});
  return engine::anim::MakeSkeletonAsset(data);
}

// Every animation a skeleton starts, in order.
struct Started {
  std::vector<std::string> names;
  // The listener keeps `this`, so a Started must stay at its address and outlive the last
  // animation start on that skeleton. Starts from before Attach are not recorded.
  void Attach(engine::anim::SkeletonComponent& s) {
    s.state()->Start.Add([this](engine::anim::TrackEntry& e) { names.push_back(e.animationName()); });
  }
};

class BoardTest : public testing::StoneAgeWorld {
 protected:
  engine::anim::SkeletonGraphic* MakeSkeleton(const std::string& name, engine::SceneObject* parent) {
    auto* obj = world.Create(name, parent);
    obj->AddComponent<engine::ui::RectTransform>();
    auto* graphic = obj->AddComponent<engine::anim::SkeletonGraphic>();
    graphic->skeletonData = BoardSkeleton();
    return graphic;
  }
  // A ring of `cells` cells 100 units apart, with the marker, the end-of-walk graphic and the die.
  PVPGlobalControl* MakeTrack(int cells = 20) {
    // Cell i gets Step i and stands at x = 100 * i, so a test can turn a ring index into a
    // position and back. The marker and the die start hidden so that showing them can be observed,
    // while the end graphic is left shown so that a walk has to hide it. Side 1 is red and side 2
    // is blue. The final step gives the new components a frame before the test uses them.
    auto* root = world.Create("Board");
    root->AddComponent<engine::ui::RectTransform>();
    auto* track = root->AddComponent<PVPGlobalControl>();
    for (int i = 0; i < cells; ++i) {
      auto* cell = world.Create("Cell" + std::to_string(i), root);
      cell->AddComponent<engine::ui::RectTransform>();
      cell->transform().SetPosition({100.0f * static_cast<float>(i), 50, 0});
      auto* item = cell->AddComponent<PVPCellItem>();
      item->Step = i;
      track->mCellItems.emplace_back(item);
    }
    auto* marker = world.Create("Marker", root);
    marker->AddComponent<engine::ui::RectTransform>();
    track->mPlayerMoveItem = marker->AddComponent<engine::ui::Image>();
    marker->SetActive(false);
    track->mPlayerMoveEndSkeleton = MakeSkeleton("End", root);
    track->rollRet = MakeSkeleton("Die", root);
    track->rollRet->object().SetActive(false);
    track->mPlayer1MoveItemColor = engine::Color::Red();
    track->mPlayer2MoveItemColor = engine::Color::Blue();
    track->rollAudio = engine::audio::AudioClip::Placeholder("roll", 1.0);
    track->moveAudio = engine::audio::AudioClip::Placeholder("move", 0.5);
    track->moveEndAudio = engine::audio::AudioClip::Placeholder("move-end", 0.5);
    world.Step();
    return track;
  }
  int Calls(const std::string& clip) {
    int count = 0;
    // The clip name must be followed by a space or end the entry. Without that, counting "move"
    // would also count "move-end", and the number of steps in a walk would come out too high.
    for (const auto& entry : world.log().Entries()) count += entry.text.find("[sound] single " + clip + " ") != std::string::npos ||
                                                             entry.text == "[sound] single " + clip;
    return count;
  }
  static std::vector<int> Steps(const std::vector<PVPCellItem*>& cells) {
    std::vector<int> steps;
    for (auto* c : cells) steps.push_back(c == nullptr ? -1 : c->Step);
    return steps;
  }
};

TEST_F(BoardTest, TheTrackIsARingThatWrapsPastItsLastCell) {
  auto* track = MakeTrack();
  auto cell = [&](int i) { return track->mCellItems[static_cast<size_t>(i)].get(); };
  // The index counts on past the last cell and wraps by the number of cells: with 20 cells, 20
  // gives cell 0 and 18 + 5 = 23 gives cell 3.
  EXPECT_EQ(track->GetTargetCell(20), cell(0));
  EXPECT_EQ(track->GetTargetCell(7), cell(7));
  EXPECT_EQ(track->GetTargetCell(19), cell(19));
  EXPECT_EQ(track->GetTargetCell(18 + 5), cell(3));  // a throw of 5 from cell 18
  struct Row {
    int from, to;
    std::vector<int> steps;
  };
  // A range includes both its ends and runs forward over the end of the ring. From 18 to 3 it
  // holds six cells, which makes five steps, and a range from a cell to itself holds that one
  // cell.
  const Row rows[] = {
      {18, 3, {18, 19, 0, 1, 2, 3}},
      {2, 5, {2, 3, 4, 5}},
      {19, 0, {19, 0}},
      {4, 4, {4}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Steps(track->GetCellRange(cell(row.from), cell(row.to))), row.steps) << row.from << " to " << row.to;
  }
  // With no cells there is nothing to wrap by, so the lookup gives null; a range with a null end
  // is empty.
  PVPGlobalControl empty;
  EXPECT_EQ(empty.GetTargetCell(3), nullptr);
  EXPECT_TRUE(track->GetCellRange(nullptr, cell(2)).empty());
}

TEST_F(BoardTest, TheDieRollsUpForSideOneAndMirroredDownForSideTwoAndEndsAfterItsShow) {
  Enter();
  struct Row {
    int side, number;
    std::string animation;
    float xScale;
  };
  // The same die is used for the three rolls, with side 1 between two rolls of side 2. The
  // mirrored scale must therefore be set back to 1 and then mirrored again, and a roll that set it
  // just for side 2 would fail on the second row.
  const Row rows[] = {{2, 6, "down_roll6", -1.0f}, {1, 1, "up_roll1", 1.0f}, {2, 3, "down_roll3", -1.0f}};
  auto* track = MakeTrack();
  Started started;
  started.Attach(*track->rollRet);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.animation);
    started.names.clear();
    const int rolls = Calls("roll");
    auto roll = track->PlayRollAnimation(row.side, row.number);
    EXPECT_TRUE(track->rollRet->object().activeSelf());
    EXPECT_FLOAT_EQ(track->rollRet->transform().localScale().x, row.xScale);
    EXPECT_EQ(Calls("roll"), rolls + 1);
    // The two waits bracket the end of the roll between 1.25 s and 1.35 s. The die is not hidden
    // by the roll itself, so whoever starts it must hide it when needed.
    world.RunFor(1.25);
    EXPECT_TRUE(roll) << "the roll ended before its show";
    world.RunFor(0.1);
    EXPECT_FALSE(roll);
    EXPECT_TRUE(track->rollRet->object().activeSelf()) << "the die stays shown";
    ASSERT_FALSE(started.names.empty());
    EXPECT_EQ(started.names.front(), row.animation);
  }
  // Destroyed before a frame has passed, so the routine is still at its beginning; its handle must
  // read as ended and not stay true for ever.
  auto pending = track->PlayRollAnimation(1, 4);
  engine::Object::Destroy(&track->object());
  world.Step(2);
  EXPECT_FALSE(pending) << "the roll ends with its board";
}

TEST_F(BoardTest, TheMarkerWalksEachCellInASecondInTheSidesColourThenArrivesAndHides) {
  Enter();
  auto* track = MakeTrack();
  Started ended;
  ended.Attach(*track->mPlayerMoveEndSkeleton);
  auto& marker = track->mPlayerMoveItem->object();
  auto cellX = [&](int i) { return track->mCellItems[static_cast<size_t>(i)]->transform().position().x; };
  // Index 21 wraps to cell 1, so the walk passes 18, 19, 0 and 1: three steps and three move
  // sounds. The checks right after the call run without a frame in between, so the marker's place,
  // colour and visibility must be set by the call itself.
  auto walk = track->GlobalMoveTween(2, track->GetTargetCell(18), track->GetTargetCell(21));
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_FALSE(track->mPlayerMoveEndSkeleton->object().activeSelf());
  EXPECT_EQ(track->mPlayerMoveItem->color, engine::Color::Blue());
  EXPECT_FLOAT_EQ(marker.transform().position().x, cellX(18));
  world.SetDt(0.01);  // frames that divide the checks' times
  // Each second the marker takes the next cell of the path, over the end of the ring.
  const int path[] = {18, 19, 0, 1};
  for (int k = 1; k < 4; ++k) {
    const float from = cellX(path[k - 1]);
    const float to = cellX(path[k]);
    world.RunFor(0.5);
    const float mid = marker.transform().position().x;
    // Multiplying by the step's own direction lets one check serve both ways: 18 to 19 raises x by
    // 100, while 19 to 0 lowers it by 1900. Both products positive means the marker is strictly
    // between the two cells.
    EXPECT_GT((mid - from) * (to - from), 0.0f) << "half way to cell " << path[k];
    EXPECT_GT((to - mid) * (to - from), 0.0f) << "half way to cell " << path[k];
    world.RunFor(0.47);
    // Taken 0.97 s into the step, so the marker may still be short of the cell by 2% of the step's
    // length: 2 units on a normal step, 38 on the one from cell 19 back to cell 0. The last 0.03 s
    // completes the second, so that errors do not add up over the steps.
    EXPECT_NEAR(marker.transform().position().x, to, std::abs(to - from) * 0.02f) << "at cell " << path[k];
    world.RunFor(0.03);
  }
  world.Step();
  EXPECT_EQ(Calls("move"), 3);
  EXPECT_TRUE(track->mPlayerMoveEndSkeleton->object().activeSelf());
  EXPECT_EQ(ended.names, std::vector<std::string>{"show"});
  EXPECT_EQ(Calls("move-end"), 1);
  // The arrival takes about a second more: the walk is still running at 0.9 s and has ended at 1.1
  // s, with both the marker and the end graphic hidden.
  world.RunFor(0.9);
  EXPECT_TRUE(walk);
  world.RunFor(0.2);
  EXPECT_FALSE(walk);
  EXPECT_FALSE(marker.activeSelf());
  EXPECT_FALSE(track->mPlayerMoveEndSkeleton->object().activeSelf());

  track->GlobalMoveTween(1, track->GetTargetCell(0), track->GetTargetCell(0));
  EXPECT_EQ(track->mPlayerMoveItem->color, engine::Color::Red());
  EXPECT_EQ(Calls("move"), 3) << "a walk to its own cell takes no step";

  // Six steps long, so after half a second the marker is still in its first one when the board is
  // destroyed.
  auto destroyed = track->GlobalMoveTween(1, track->GetTargetCell(2), track->GetTargetCell(8));
  world.RunFor(0.5);
  engine::Object::Destroy(&track->object());
  world.Step(2);
  EXPECT_FALSE(destroyed) << "the walk ends with its board";
}

TEST_F(BoardTest, TheRewardWindowShowsTheCellsAnimalGrowsItAndFliesItToTheCounter) {
  Enter();
  auto* root = world.Create("Reward");
  root->AddComponent<engine::ui::RectTransform>();
  auto* window = root->AddComponent<RewardWindow>();
  auto* show = MakeSkeleton("Show", root);
  window->mSkeletonControl = show->object().AddComponent<kit::SkeletonControl>();
  Started started;
  started.Attach(*show);
  auto* ani = world.Create("Ani", root);
  ani->AddComponent<engine::ui::RectTransform>();
  window->Ani = engine::Ref<engine::Transform>(&ani->transform());
  const char* names[] = {"Ji", "yang", "Zhu", "Niu"};
  // Listed in the same order as `names` and `kinds` below, because the loop matches picture, name
  // and cell type by index.
  engine::Ref<engine::SceneObject>* pictures[] = {&window->Ji, &window->yang, &window->Zhu, &window->Niu};
  for (int k = 0; k < 4; ++k) *pictures[k] = engine::Ref<engine::SceneObject>(world.Create(names[k], ani));
  auto* counter = world.Create("Counter");
  counter->AddComponent<engine::ui::RectTransform>();
  counter->transform().SetPosition({400, -300, 0});
  auto* cellObj = world.Create("Cell");
  auto* cell = cellObj->AddComponent<PVPCellItem>();
  world.Step();

  const EPVPCellType kinds[] = {EPVPCellType::Chicken, EPVPCellType::Sheep, EPVPCellType::Pig, EPVPCellType::Cow};
  for (int k = 0; k < 4; ++k) {
    cell->CellType = kinds[k];
    // Moved off centre on purpose, so the x check below shows that InitRewardWindow puts the
    // animal back to its start. A window used again would otherwise begin from the end of its last
    // flight.
    ani->transform().SetLocalPosition({7, 7, 0});
    window->InitRewardWindow(cell, &counter->transform());
    for (int p = 0; p < 4; ++p) EXPECT_EQ((*pictures[p])->activeSelf(), p == k) << names[p] << " for kind " << k;
    EXPECT_FLOAT_EQ(ani->transform().localPosition().x, 0.0f);
  }
  EXPECT_EQ(window->mTargetTransform.get(), &counter->transform());

  // The timeline runs from this call. The animal starts at scale 0 and is full size by 1.05 s,
  // sets off at 3 s, and the counter begins to shrink 0.4 s later, at 3.4 s. The task completes
  // between 3.55 s and 3.65 s, before the counter has grown back, so a caller that awaits it
  // continues while the counter is still moving. By 3.95 s the animal is at x = 400 and the
  // counter is at scale 1 again.
  auto flight = window->GlobalMoveTween();
  EXPECT_FLOAT_EQ(ani->transform().localScale().x, 0.0f);
  world.RunFor(1.05);
  EXPECT_EQ(started.names, std::vector<std::string>{"show"});
  EXPECT_FLOAT_EQ(ani->transform().localScale().x, 1.0f);
  world.RunFor(1.9);
  EXPECT_FLOAT_EQ(ani->transform().position().x, 0.0f) << "the animal waits 3 s before it flies";
  world.RunFor(0.4);  // 3.35 s
  EXPECT_GT(ani->transform().position().x, 0.0f);
  EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.0f) << "the counter waits 0.4 s after the animal sets off";
  world.RunFor(0.2);  // 3.55 s
  EXPECT_LT(counter->transform().localScale().x, 1.0f);
  EXPECT_FALSE(flight.IsCompleted());
  world.RunFor(0.1);  // 3.65 s
  EXPECT_TRUE(flight.IsCompleted());
  EXPECT_LT(counter->transform().localScale().x, 1.0f) << "the task does not wait for the counter to grow back";
  world.RunFor(0.3);
  EXPECT_NEAR(ani->transform().position().x, 400.0f, 0.5f);
  EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.0f);

  // The task keeps its usual length although the window is destroyed at once: still pending at 3.5
  // s, complete at 3.7 s. An awaiting caller therefore does get to continue, and code that runs
  // after the waits has to cope with a window that is gone.
  auto orphan = window->GlobalMoveTween();
  engine::Object::Destroy(root);
  world.RunFor(3.5);
  EXPECT_FALSE(orphan.IsCompleted()) << "the window's waits do not end with it";
  world.RunFor(0.2);
  EXPECT_TRUE(orphan.IsCompleted());
}

TEST_F(BoardTest, EveryCounterFollowsItsSideAndAnimalAndHidesItsBadgeAtZero) {
  Enter();
  auto* pvp = Model<PVPDataModel>();
  ASSERT_NE(pvp, nullptr);
  pvp->InitNewGame("头像1.png", "头像2.png");
  struct Counter {
    PVPAnimalItem* item;
    engine::ui::Text* text;
    engine::SceneObject* badge;
  };
  std::vector<Counter> counters;
  for (int side = 1; side <= 2; ++side) {
    // Sides are the outer loop and ids the inner one, so counter k belongs to side k / 4 + 1 and
    // item 101 + k % 4. Index 2 is side 1's item 103, the pig, and index 4 is side 2's item 101,
    // the chicken. The lists passed to `expect` use this order.
    for (int id = 101; id <= 104; ++id) {
      auto* obj = world.Create("Counter" + std::to_string(side) + std::to_string(id));
      auto* badge = world.Create("Badge", obj);
      auto* text = world.Create("Cnt", badge)->AddComponent<engine::ui::Text>();
      auto* item = obj->AddComponent<PVPAnimalItem>();
      item->cnt = engine::Ref<engine::ui::Text>(text);
      item->cntObj = engine::Ref<engine::SceneObject>(badge);
      item->id = id;
      item->mPlayerID = side;
      counters.push_back({item, text, badge});
    }
  }
  pvp->AddTaskNum(1, EPVPCellType::Pig, 2);  // before the counters' first frame
  // The gain above comes before the counters have had a frame, so they must read the present count
  // when they start; listening for later changes would leave the pig at 0.
  world.Step(2);
  auto expect = [&](const std::vector<int>& counts, const std::string& when) {
    for (size_t k = 0; k < counters.size(); ++k) {
      const int side = static_cast<int>(k / 4) + 1;
      const int id = 101 + static_cast<int>(k % 4);
      EXPECT_EQ(counters[k].text->text, std::to_string(counts[k])) << when << ": side " << side << " item " << id;
      // The text sits inside the badge, and it must be kept up to date even while the badge is
      // hidden.
      EXPECT_EQ(counters[k].badge->activeSelf(), counts[k] > 0) << when << ": side " << side << " item " << id;
    }
  };
  expect({0, 0, 2, 0, 0, 0, 0, 0}, "first frame");
  pvp->AddTaskNum(2, EPVPCellType::Chicken, 3);
  pvp->AddTaskNum(1, EPVPCellType::Cow, 1);
  // No frame runs between the changes and this check, so the counters must be updated within the
  // model's own call.
  expect({0, 0, 2, 1, 3, 0, 0, 0}, "after gains");
  pvp->SubAllChicken(2);
  expect({0, 0, 2, 1, 0, 0, 0, 0}, "after a weasel");
  pvp->SubTaskNum(1, EPVPCellType::Pig, 2);
  expect({0, 0, 0, 1, 0, 0, 0, 0}, "after paying");

  engine::Object::Destroy(&counters[0].item->object());
  world.Step();
  pvp->AddTaskNum(1, EPVPCellType::Chicken, 1);  // a gone counter is no longer told
  // The gain is for side 1, so side 2's chicken counter must stay at 0. The call before it also
  // shows that the model can announce a change after one of its counters was destroyed.
  EXPECT_EQ(counters[4].text->text, "0");
}

TEST_F(BoardTest, StarBurstsPlayTwiceOnACounterAndOnceOnTheirOwnThenHide) {
  auto* counterObj = world.Create("Counter");
  auto* counter = counterObj->AddComponent<PVPAnimalItem>();
  auto* counterStars = MakeSkeleton("Stars", counterObj);
  counter->StarSkeleton = counterStars->object().AddComponent<kit::SkeletonControl>();
  counterStars->object().SetActive(false);
  auto* starObj = world.Create("Star");
  auto* star = starObj->AddComponent<StarAnimation>();
  auto* ownStars = MakeSkeleton("Stars", starObj);
  star->StarSkeleton = ownStars->object().AddComponent<kit::SkeletonControl>();
  ownStars->object().SetActive(false);
  world.Step();
  struct Row {
    std::string name;
    std::function<engine::RoutineHandle()> start;
    engine::anim::SkeletonGraphic* stars;
    double seconds;
    size_t bursts;
  };
  // A burst takes 1.5 s, so the counter's two need 3.0 s and the trade page's one needs 1.5 s. The
  // loop looks 0.1 s before and 0.1 s after that. Each row has its own skeleton, so the listener
  // of a finished row is not called again after its Started is gone.
  const Row rows[] = {
      {"counter", [&] { return counter->StarShow(); }, counterStars, 3.0, 2},
      {"trade page", [&] { return star->StarShow(); }, ownStars, 1.5, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Started started;
    started.Attach(*row.stars);
    auto show = row.start();
    EXPECT_TRUE(row.stars->object().activeSelf());
    world.RunFor(row.seconds - 0.1);
    EXPECT_TRUE(show);
    EXPECT_TRUE(row.stars->object().activeSelf());
    world.RunFor(0.2);
    EXPECT_FALSE(show);
    EXPECT_FALSE(row.stars->object().activeSelf());
    EXPECT_EQ(started.names, std::vector<std::string>(row.bursts, "animation"));
  }
}

TEST_F(BoardTest, TheDieButtonPulsesOnATwoSecondCycleAndStopsAtScaleOne) {
  auto* button = world.Create("Dice");
  button->AddComponent<engine::ui::RectTransform>();
  auto* pulse = button->AddComponent<PVPDiceTween>();
  world.Step();
  auto scale = [&] { return button->transform().localScale().x; };
  pulse->StartAnimation();
  EXPECT_FLOAT_EQ(scale(), 1.2f);
  struct Beat {
    double at;  // seconds since the start
    float scale;
  };
  // The scale is 1.2 on whole seconds and 0.8 half way between them. The beats at 4.0 s and 5.5 s
  // come well after the first cycle, to show that the pulse repeats without drifting.
  const Beat beats[] = {{0.5, 0.8f}, {1.0, 1.2f}, {1.5, 0.8f}, {2.0, 1.2f}, {2.5, 0.8f}, {4.0, 1.2f}, {5.5, 0.8f}};
  double now = 0;
  for (const auto& beat : beats) {
    // Beat times count from the start, so each wait is the gap to the beat before, such as 4.0 -
    // 2.5 = 1.5 s.
    world.RunFor(beat.at - now);
    now = beat.at;
    EXPECT_NEAR(scale(), beat.scale, 0.03f) << "at " << beat.at << " s";
  }
  pulse->StartAnimation();  // a restart runs one pulse, not two
  // The restart happens at 5.5 s, at scale 0.8. Half a second later a fresh pulse is at 0.8,
  // whereas the old one would have reached its 6.0 s mark at 1.2, so a pulse left running would
  // show here.
  world.RunFor(0.5);
  EXPECT_NEAR(scale(), 0.8f, 0.03f);
  // Stops a quarter second further on, between two beats, so a scale of exactly 1 must come from a
  // reset and not from where the pulse happened to be.
  world.RunFor(0.25);
  pulse->StopAnimation();
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_FALSE(pulse->scaleTween.IsActive());
  world.RunFor(1.0);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(BoardTest, AnAutoDisableObjectHidesFourSecondsAfterEachShow) {
  auto* obj = world.Create("Notice");
  obj->AddComponent<AutoDisable>();
  world.Step();
  // The second round shows the object again after it has hidden itself, so the delay must be armed
  // by each show; a delay armed once when the component was added would leave the object visible
  // in that round.
  for (int shown = 0; shown < 2; ++shown) {
    obj->SetActive(true);
    world.RunFor(3.9);
    EXPECT_TRUE(obj->activeSelf()) << "show " << shown;
    world.RunFor(0.2);
    EXPECT_FALSE(obj->activeSelf()) << "show " << shown;
  }
}

}  // namespace
}  // namespace orvo::stoneage
