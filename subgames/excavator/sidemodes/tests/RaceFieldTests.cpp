// The racer's playing field: the word draw, steering across the three lanes, judging the word cards, the
// track's speed changes, the layout of the card groups and the race from the start tap to the finish.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "subgames/excavator/sidemodes/field/RaceTrack.h"
#include "subgames/excavator/sidemodes/field/Vehicle.h"
#include "subgames/excavator/sidemodes/field/WordCards.h"
#include "subgames/excavator/sidemodes/tests/RaceFixture.h"

namespace orvo::excavator {
namespace {

using engine::Vec3;

class FieldTest : public testing::RaceTest {
 protected:
  // Registers every clip the field may ask for, including one voice per word in the table. The
  // draw is random, so any word's voice can be needed.
  void SetUp() override {
    RaceTest::SetUp();
    for (std::string_view name :
         {Constants::vehicle_change_lane, Constants::pass_correct_card, Constants::pass_wrong_card,
          Constants::Sound_correct1, Constants::Sound_correct2, Constants::Sound_correct3, Constants::Sound_correct4,
          Constants::Sound_near_correct1, Constants::Sound_near_correct2, Constants::Sound_near_correct3,
          Constants::Sound_near_correct4})
      AddClip(std::string(AudioSvc::kAudioFolder) + std::string(name));
    for (const Card& word : WordTable()) AddClip(std::string(AudioSvc::kWordsFolder) + word.audioClipName);
  }

  // Makes an empty object at a world position. The position is set after the parent, so `at` stays
  // a world position under a parent as well.
  engine::Transform* Spot(const std::string& name, Vec3 at, engine::SceneObject* parent = nullptr) {
    auto* spot = world.Create(name, parent);
    spot->transform().SetPosition(at);
    return &spot->transform();
  }

  // The vehicle left of its start point; lanes at 100, 0 and -100, divided at 50 and -50.
  void BuildVehicle() {
    auto* object = world.Create("Vehicle");
    object->SetTag("vehicle");
    object->transform().SetPosition({-300, 0, 0});
    vehicle = object->AddComponent<VehicleMoveControl>();
    vehicle->vehicleTransform = Spot("VehicleShadow", {0, 0, 0});
    vehicle->targetTran = Spot("Start", {0, 0, 0});
    vehicle->targetTranUp = Spot("UpLane", {0, 100, 0});
    vehicle->targetTranDown = Spot("LowLane", {0, -100, 0});
    vehicle->TransUpLine = Spot("UpLine", {0, 50, 0});
    vehicle->TransDownLine = Spot("DownLine", {0, -50, 0});
    // The vehicle and the test share this one transform: Swipe moves it, and the vehicle reads the
    // finger's travel from it.
    vehicle->fingerSwipeTrans = marker = Spot("SwipeMarker", {0, 0, 0});
  }
  // Starts the vehicle and lets it reach its start point.
  void DriveToStart() {
    vehicle->SetGameStart();
    ASSERT_TRUE(world.RunUntil([&] { return !vehicle->toMoveToPos; }, 5.0));
  }
  // A swipe is the marker's height above or below zero, followed by the call that judges it. A dy
  // of 10 changes lanes and a dy of 5 counts as small.
  void Swipe(float dy) {
    marker->SetLocalPosition({0, dy, 0});
    vehicle->FingerSwipeScreen();
  }
  void Settle() { world.RunFor(0.5); }
  // Through the lane buttons.
  void PutIn(VehiclePosition lane) {
    if (lane == VehiclePosition::Up) vehicle->MoveUp();
    if (lane == VehiclePosition::Mid) vehicle->MoveMid();
    if (lane == VehiclePosition::Low) vehicle->MoveLow();
  }
  float VehicleY() const { return vehicle->transform().position().y; }

  // A collider on an object tagged as given, for handing to a contact handler.
  engine::physics::Collider2D* Tagged(const std::string& tag) {
    auto* object = world.Create(tag);
    object->SetTag(tag);
    return object->AddComponent<engine::physics::BoxCollider2D>();
  }

  VehicleMoveControl* vehicle = nullptr;
  engine::Transform* marker = nullptr;
};

TEST_F(FieldTest, OverManySeedsTheThreeWordsDifferNoDistractorIsItsGroupsWordAndEachLaneHoldsTheWord) {
  auto* cards = world.CreateWith<CardsControl>("CardsControl");
  // Counts, per lane, how often the announced word lands there. Together with the set of announced
  // words this shows that the draw is spread out as well as valid.
  std::array<int, 3> lanes{};
  std::set<std::string> announced;
  constexpr int kSeeds = 600;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    // The control draws from its own generator. Seeding it before each draw makes a failure
    // repeatable from the seed number in the message.
    cards->r.seed(static_cast<uint32_t>(seed));
    cards->WordsInit();
    ASSERT_EQ(cards->wordsList.size(), 30u);
    const std::array<const Card*, 3> shown{&cards->firtShowCard, &cards->secondShowCard, &cards->thirdShowCard};
    EXPECT_NE(*shown[0], *shown[1]);
    EXPECT_NE(*shown[0], *shown[2]);
    EXPECT_NE(*shown[1], *shown[2]);
    const std::array<std::array<const Card*, 3>, 3> groups{{
        {&cards->firtSelectCard1, &cards->firtSelectCard2, &cards->firtSelectCard3},
        {&cards->secondSelectCard1, &cards->secondSelectCard2, &cards->secondSelectCard3},
        {&cards->thirdSelectCard1, &cards->thirdSelectCard2, &cards->thirdSelectCard3},
    }};
    for (size_t g = 0; g < 3; ++g) {
      announced.insert(shown[g]->wordname);
      int right = 0;
      for (size_t lane = 0; lane < 3; ++lane) {
        if (*groups[g][lane] == *shown[g]) {
          ++right;
          ++lanes[lane];
        }
      }
      // Zero would leave a group that can't be won, and two would give it two right answers. The
      // lane counts below also rely on exactly one per group.
      ASSERT_EQ(right, 1) << "seed " << seed << " group " << g + 1 << ": the word is on exactly one card";
      EXPECT_NE(*groups[g][0], *groups[g][1]);
      EXPECT_NE(*groups[g][0], *groups[g][2]);
      EXPECT_NE(*groups[g][1], *groups[g][2]);
    }
  }
  // 1800 groups: each lane near 600.
  for (size_t lane = 0; lane < 3; ++lane) {
    // With 1800 groups and a chance of one in three, the usual spread is about 20, so 500 to 700
    // leaves five times that on both sides. A draw that favours one lane clearly falls outside.
    EXPECT_GT(lanes[lane], 500) << "lane " << lane;
    EXPECT_LT(lanes[lane], 700) << "lane " << lane;
  }
  EXPECT_EQ(announced.size(), 30u) << "every word gets announced";
  EXPECT_EQ(cards->correctClipList.size(), 4u);
  EXPECT_EQ(cards->wrongClipList[3], Constants::Sound_near_correct4);
  EXPECT_TRUE(world.log().Contains("Init ResSec..."));
}

TEST_F(FieldTest, SwipesChangeOneLaneAtATimeDoNothingPastTheEdgeLanesAndASmallOneCancelsAMove) {
  BuildRace();
  AddPool(2);
  BuildVehicle();
  Swipe(10);
  EXPECT_FALSE(vehicle->toMoveUpY) << "no steering before the race";
  vehicle->SetGameStart();
  // Starting the race puts the shadow where the vehicle waits, at -300. Both then have to reach
  // the start point before steering is allowed.
  EXPECT_EQ(vehicle->vehicleTransform->position(), Vec3(-300, 0, 0));
  world.Step();
  Swipe(10);
  EXPECT_FALSE(vehicle->toMoveUpY) << "not steerable until the opening move has arrived";
  DriveToStart();
  EXPECT_EQ(vehicle->vehiclePosition, VehiclePosition::Mid);
  EXPECT_EQ(vehicle->vehicleTransform->position(), Vec3(0, 0, 0));

  struct Case {
    const char* name;
    VehiclePosition from;
    float dy;
    VehiclePosition after;
    float y;
    bool sound;
  };
  const Case cases[] = {
      {"middle, up", VehiclePosition::Mid, 10, VehiclePosition::Up, 100, true},
      {"middle, down", VehiclePosition::Mid, -10, VehiclePosition::Low, -100, true},
      {"upper, up", VehiclePosition::Up, 10, VehiclePosition::Up, 100, false},
      {"lower, down", VehiclePosition::Low, -10, VehiclePosition::Low, -100, false},
      {"upper, down", VehiclePosition::Up, -10, VehiclePosition::Mid, 0, true},
      {"lower, up", VehiclePosition::Low, 10, VehiclePosition::Mid, 0, true},
      {"middle, +5", VehiclePosition::Mid, 5, VehiclePosition::Mid, 0, false},
      {"middle, -5", VehiclePosition::Mid, -5, VehiclePosition::Mid, 0, false},
  };
  for (const Case& c : cases) {
    // Each case leaves the vehicle in another lane. The second ends in the lower lane and the
    // third starts in the upper one, so the buttons first put it where the case begins.
    PutIn(c.from);
    Settle();
    // The lane buttons may have played the lane-change sound as well. Stopping both voices of the
    // pool means that only the swipe's own sound is counted.
    audio->OverlapAudioArr[0]->Stop();
    audio->OverlapAudioArr[1]->Stop();
    Swipe(c.dy);
    EXPECT_EQ(PoolPlaying(Constants::vehicle_change_lane), c.sound ? 1 : 0) << c.name;
    Settle();
    EXPECT_EQ(vehicle->vehiclePosition, c.after) << c.name;
    EXPECT_FLOAT_EQ(VehicleY(), c.y) << c.name;
  }

  // A small swipe stops a lane change under way where it is (short frames to catch it under way).
  vehicle->MoveMid();
  Settle();
  // At the fixture's quarter-second frames a lane change might be nearly over after one step.
  // Frames of 0.025 s leave it clearly between 0 and 100.
  world.SetDt(0.025);
  Swipe(10);
  world.Step();
  const float halfway = VehicleY();
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 100.0f);
  Swipe(-4);
  Settle();
  EXPECT_FLOAT_EQ(VehicleY(), halfway);
  // A cancelled move doesn't count as a lane change: the vehicle stands off the lane's centre but
  // still belongs to the middle.
  EXPECT_EQ(vehicle->vehiclePosition, VehiclePosition::Mid);
  EXPECT_TRUE(world.log().Contains("FingerSwipeScreen"));
}

TEST_F(FieldTest, TheFirstCardOfAGroupDecidesAndALaterOpenGroupTakesOverTheJudging) {
  BuildRace();
  AddPool(2);
  BuildVehicle();
  auto* track = world.CreateWith<BgSceneControl>("Track");
  auto* cards = world.CreateWith<CardsControl>("CardsControl");
  world.Step();
  cards->WordsInit();
  // The drawn words are replaced by known ones, so the test can decide which card is right. The
  // voices named here are among those registered in SetUp.
  cards->firtShowCard = {"driver", "voice_01_driver"};
  cards->secondShowCard = {"dog", "voice_05_dog"};
  cards->thirdShowCard = {"cat", "voice_06_cat"};
  auto card = [&](const std::string& word) {
    auto* object = world.Create(word);
    object->SetTag(word);
    return object;
  };
  auto judgeVoice = [&] { return ClipName(ui); };
  const std::set<std::string> praise(cards->correctClipList.begin(), cards->correctClipList.end());
  const std::set<std::string> encouragement(cards->wrongClipList.begin(), cards->wrongClipList.end());

  auto* early = card("driver");
  cards->CheckGroupCards("driver", early);
  // Before any group is open a card is ignored altogether: it stays visible, and even the right
  // word earns no star.
  EXPECT_TRUE(early->activeSelf()) << "no group is open yet";
  EXPECT_EQ(cards->starNumber, 0);

  world.Step();
  vehicle->OnTriggerEnter2D(Tagged("readFirst"));
  EXPECT_TRUE(Playing(audio->wordAudio.get(), "voice_01_driver"));
  // Group 1 is normally opened by the layout after the start, which this test doesn't run, so it
  // is opened by hand. Groups 2 and 3 are opened by the vehicle touching their markers.
  cards->toCheckFirtGroup = true;
  auto* wrong = card("coat");
  auto* later = card("driver");
  cards->CheckGroupCards("coat", wrong);
  EXPECT_FALSE(wrong->activeSelf());
  EXPECT_EQ(PoolPlaying(Constants::pass_wrong_card), 1);
  EXPECT_FLOAT_EQ(track->speedRatio, BgSceneControl::kSlowRatio);
  // Half a second is still inside the 0.6 s delay, and the further quarter second brings it to
  // 0.75 s, past the delay.
  world.RunFor(0.5);
  EXPECT_EQ(judgeVoice(), "") << "the encouragement waits 0.6 s";
  world.RunFor(0.25);
  // The voice is picked at random from the encouragement list, so the check is for membership and
  // not for one particular clip.
  EXPECT_EQ(encouragement.count(judgeVoice()), 1u) << judgeVoice();
  cards->CheckGroupCards("driver", later);
  EXPECT_TRUE(later->activeSelf()) << "the group was decided by its first card";
  EXPECT_EQ(cards->starNumber, 0);

  // Past group 2's marker, a card of group 1 is judged against group 2's word.
  vehicle->OnTriggerEnter2D(Tagged("readSecond"));
  EXPECT_TRUE(Playing(audio->wordAudio.get(), "voice_05_dog"));
  // The contact handler plays the word at once, but the group is open for judging only after the
  // next frame.
  world.Step();
  EXPECT_TRUE(cards->toCheckSecondGroup);
  // The word "driver" was right for group 1, but now "dog" is wanted, so the same card counts as
  // wrong, disappears and brings no star.
  cards->CheckGroupCards("driver", later);
  EXPECT_FALSE(later->activeSelf());
  EXPECT_EQ(cards->starNumber, 0);
  EXPECT_TRUE(cards->secondGroupChecked);

  // That wrong card's slow-down has its own return a second later, which would end the next change early.
  world.RunFor(1.0);
  vehicle->OnTriggerEnter2D(Tagged("readThird"));
  world.Step();
  // Silences the encouragement left from the wrong card, so the voice read further down can only
  // come from the right card.
  ui->Stop();
  auto* right = card("cat");
  cards->CheckGroupCards("cat", right);
  EXPECT_FALSE(right->activeSelf());
  EXPECT_EQ(cards->starNumber, 1);
  EXPECT_EQ(cards->GetStarNumber(), 1);
  EXPECT_EQ(PoolPlaying(Constants::pass_correct_card), 1);
  EXPECT_FLOAT_EQ(track->speedRatio, BgSceneControl::kFastRatio);
  // At 0.75 s the praise is already playing while the track is still fast. The quarter second
  // after that completes the full second, and the ratio is back at 1.
  world.RunFor(0.75);
  EXPECT_EQ(praise.count(judgeVoice()), 1u) << judgeVoice();
  EXPECT_FLOAT_EQ(track->speedRatio, BgSceneControl::kFastRatio);
  world.RunFor(0.25);
  EXPECT_FLOAT_EQ(track->speedRatio, 1.0f);
}

TEST_F(FieldTest, TheTrackScrollsAtItsRatioAndTwoChangesWithinASecondEndASecondAfterTheFirst) {
  auto* track = world.CreateWith<BgSceneControl>("Track");
  auto* far = world.Create("DistantView");
  track->distantView = far;
  world.Step();
  track->SetGameStart();
  world.Step();
  EXPECT_FLOAT_EQ(track->transform().position().x, -12.5f) << "50 a second for a quarter second";
  EXPECT_FLOAT_EQ(far->transform().position().x, 6.25f) << "the far layer drifts at half speed";

  track->setspeedRatioFast();
  world.Step();
  // 17.5 in a quarter second is 70 a second, the normal 50 times a ratio of 1.4.
  EXPECT_FLOAT_EQ(track->transform().position().x, -12.5f - 17.5f);
  world.Step();  // 0.5 s after the first change
  // The slow-down starts 0.5 s after the speed-up. Its own return would come at 1.5 s, but the
  // first change's return at 1.0 s already sets the ratio to 1.
  track->setspeedRatioSlow();
  world.Step();
  EXPECT_FLOAT_EQ(track->speedRatio, BgSceneControl::kSlowRatio);
  world.Step();  // 1.0 s after the first change
  EXPECT_FLOAT_EQ(track->speedRatio, 1.0f) << "the first change's return ends the second early";
  // Runs to 1.5 s, when the second change's return comes due. It finds the ratio at 1 already and
  // must leave it there.
  world.Step(2);
  EXPECT_FLOAT_EQ(track->speedRatio, 1.0f);

  const float stopped = track->transform().position().x;
  track->SetGameEnd();
  world.Step(2);
  EXPECT_FLOAT_EQ(track->transform().position().x, stopped);
}

TEST_F(FieldTest, TheRaceDrawsAtTheTapLaysOutAfterTheStartHidesTheArrowsAndStopsAtTheFinishLine) {
  BuildRace();
  AddPool(2);
  BuildVehicle();
  // Templates of the layout: the sign with its text, markers and one card per word, each tagged.
  AddFile("ResTemplateUI/word.template",
          R"({"name": "word", "children": [{"name": "Text", "components": [{"type": "Text"}]}]})");
  // Only two of the three read markers get a template. The third is left out on purpose, so the
  // layout meets one missing file and has to carry on.
  for (std::string_view marker : {Constants::Read1srtWord, Constants::ToReadSecWord})
    AddFile("ResTemplateUI/" + std::string(marker) + ".template", R"({"name": ")" + std::string(marker) + R"("})");
  for (const Card& word : WordTable())
    AddFile("ResTemplateUI/" + word.wordname + ".template",
            R"({"name": ")" + word.wordname + R"(", "tag": ")" + word.wordname + R"("})");
  auto* trackObject = world.Create("Track");
  auto* track = trackObject->AddComponent<BgSceneControl>();
  auto* arrows = world.CreateWith<ArrowControl>("Arrows");
  auto* cards = world.CreateWith<CardsControl>("CardsControl");
  cards->cardParent = Spot("Cards", {0, 0, 0}, trackObject);
  // One row per group, holding the places for the middle, upper and lower card, the word sign and
  // the read marker. The columns must stay in the same order as the heights below.
  const std::array<std::array<engine::Ref<engine::Transform>*, 5>, 3> spots{{
      {&cards->firtTrans, &cards->firtTransUp, &cards->firtTransDown, &cards->firtTransTips, &cards->firtTransToRead},
      {&cards->secTrans, &cards->secTransUp, &cards->secTransDown, &cards->secTransTips, &cards->secTransToRead},
      {&cards->thirdTrans, &cards->thirdTransUp, &cards->thirdTransDown, &cards->thirdTransTips,
       &cards->thirdTransToRead},
  }};
  const std::array<float, 5> heights{0, 100, -100, 200, 0};
  for (size_t g = 0; g < 3; ++g)
    for (size_t s = 0; s < 5; ++s)
      *spots[g][s] = Spot("spot", {1000.0f * static_cast<float>(g + 1) + (s == 4 ? -300.0f : 0.0f), heights[s], 5});
  world.Step();

  process->DisableStartBtnAndStartGame();
  EXPECT_FALSE(world.log().Contains("CardsControl.Instance === null"));
  // The tap only asks for the draw. The words are drawn when the control takes its next frame,
  // which also clears the request.
  EXPECT_TRUE(cards->toInit);
  world.Step();
  EXPECT_FALSE(cards->toInit);
  EXPECT_FALSE(cards->firtShowCard.wordname.empty()) << "the words are drawn in the frame after the tap";
  ASSERT_TRUE(world.RunUntil([&] { return process->gameStart; }, 5.0));
  EXPECT_TRUE(track->gameStart);
  EXPECT_TRUE(vehicle->diggerStart);
  EXPECT_TRUE(arrows->gameStart);
  const double start = time->GetGameStart();

  // 0.7 s after the start the groups are laid out in the following frame.
  ASSERT_TRUE(world.RunUntil([&] { return cards->toCheckFirtGroup; }, 2.0));
  // The layout waits 0.7 s and then happens on a frame. With quarter-second frames it may come up
  // to two frames late, so anything up to 1.2 s is accepted.
  EXPECT_GT(Since(start), 0.7);
  EXPECT_LE(Since(start), 0.7 + 2 * world.dt());
  EXPECT_EQ(world.log().Count("get wordTips success"), 3u);
  // Two markers and nine cards make eleven created pieces. The third marker is the one failure
  // counted in the next line.
  EXPECT_EQ(world.log().Count("get card success"), 2u + 9u);
  EXPECT_EQ(world.log().Count("get card failed"), 1u) << "a missing marker is logged and the layout goes on";
  const std::array<const Card*, 3> lowMidUp{&cards->secondSelectCard1, &cards->secondSelectCard2,
                                            &cards->secondSelectCard3};
  for (size_t lane = 0; lane < 3; ++lane) {
    // Created pieces carry the template's name with "(Clone)" added. Searching under cardParent
    // also shows that they were attached to the track's card node and so scroll with it.
    auto* placed = cards->cardParent->Find(lowMidUp[lane]->wordname + "(Clone)");
    ASSERT_NE(placed, nullptr) << lowMidUp[lane]->wordname;
    EXPECT_EQ(placed->sceneObject()->tag(), lowMidUp[lane]->wordname);
  }
  ASSERT_TRUE(cards->wordTips2);
  EXPECT_EQ(cards->wordTips2->GetComponentInChildren<engine::ui::Text>()->text, cards->secondShowCard.wordname);
  EXPECT_FLOAT_EQ(cards->wordTips2->transform().position().y, 200.0f);
  EXPECT_FLOAT_EQ(cards->wordTips2->transform().position().z, 0.0f) << "created at z 0";

  // The arrows go more than 5 s after the start.
  EXPECT_TRUE(arrows->sceneObject()->activeSelf());
  // Runs up to 5 s after the start. The arrows must still be there at that point, as they go only
  // when more than 5 s have passed, which takes one more frame.
  world.RunFor(5.0 - Since(start));
  EXPECT_TRUE(arrows->sceneObject()->activeSelf());
  world.Step();
  EXPECT_FALSE(arrows->sceneObject()->activeSelf());

  // The sensor meets the finish line first; the vehicle drives on to it and reports the finish.
  auto* sensor = world.CreateWith<CheckEndLine>("Sensor");
  // The handler is called directly with a collider tagged "end", so no physics contact has to be
  // arranged. It stops the track and sends the vehicle forward on its own.
  sensor->OnTriggerEnter2D(Tagged("end"));
  EXPECT_FALSE(track->gameStart);
  EXPECT_TRUE(vehicle->toRunToEnd);
  const float x = vehicle->transform().position().x;
  world.Step();
  // 230 a second for a quarter second is 57.5. With the track standing still, the vehicle's own
  // movement carries the race over the line.
  EXPECT_FLOAT_EQ(vehicle->transform().position().x, x + 230 * 0.25f);
  vehicle->OnTriggerEnter2D(Tagged("end"));
  EXPECT_FALSE(vehicle->toRunToEnd);
  // The exact comparison works because no frame runs between the contact and this line, so both
  // read the same clock value.
  EXPECT_EQ(time->gameGetEndLine, TimeSvc::GetRealtimeSinceStartup());
  world.Step();
  // The race process notices the recorded finish one frame after the contact and then stops the
  // steering.
  EXPECT_TRUE(process->haveGetEndLine);
  EXPECT_FALSE(vehicle->diggerStart) << "the finish takes the steering away";
  vehicle->MoveUp();
  EXPECT_FALSE(vehicle->toMoveUpY);
}

TEST_F(FieldTest, ACardBobsTwentyUpAndDownAroundWhereItStands) {
  auto* object = world.Create("card");
  object->transform().SetPosition({10, 0, 0});
  auto* bob = object->AddComponent<CardCollider>();
  // At 20 a second a frame of 0.025 s moves the card by 0.5. Quarter-second frames would move it
  // by 5 and blur the turning points.
  world.SetDt(0.025);
  float highest = 0, lowest = 0;
  int turns = 0;
  float last = 0, direction = 1;
  for (int i = 0; i < 400; ++i) {
    world.Step();
    const float y = object->transform().position().y;
    highest = std::max(highest, y);
    lowest = std::min(lowest, y);
    // The product is negative only when the card moves against the current direction. A frame
    // without movement gives zero and is not taken for a turn.
    if ((y - last) * direction < 0) {
      ++turns;
      direction = -direction;
    }
    last = y;
  }
  // It turns on reaching a point and takes the first step back in that frame.
  EXPECT_GT(highest, 19.0f);
  // The card is never seen past 20, and since it steps back in the frame that reaches the point,
  // the highest value seen is a little lower, such as 19.5. The lower end behaves the same way.
  EXPECT_LE(highest, 20.0f);
  EXPECT_LT(lowest, -19.0f);
  EXPECT_GE(lowest, -20.0f);
  // The first rise takes 1 s, each fall about 1.8 s and each later rise of 40 about 2 s. That puts
  // turns near 1, 2.8, 4.8 and 6.6 s, so four fit well within the 10 s.
  EXPECT_GE(turns, 4) << "up 20 at 20 a second, down 40 at 22.4 a second, over 10 s";
  EXPECT_FLOAT_EQ(object->transform().position().x, 10.0f);
  EXPECT_EQ(bob->positionUp.y, 20.0f);
}

}  // namespace
}  // namespace orvo::excavator
