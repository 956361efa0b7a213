// Task 9 on the shipped page, on the test clock (opening, truck arrival and end lines 2 s, success and
// wrong-direction sounds 1 s): wheat answers only after the opening; the harvester drives to tapped
// wheat at 4 s per world unit of the UI camera, cutting every patch it passes; a stage ends only once all
// its wheat is cut, and the second starts with the harvester put back and every tween killed; a second
// tap mid-drive decides where it stops. Then the truck, the arrows (locked while the hand shows) and the
// unloading, each step on its time, to the record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "framework/kernel/GameMain.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/tractor/task9/Task9GettingWheatPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

constexpr double kLine = 2.0;
constexpr float kPixelsPerUnit = 100.0f;  // the UI camera shows 10.8 units on 1080 pixels

class Task9PageTest : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    for (const char* clip : {Constants::Task9Opening, Constants::Task9TruckArrival, Constants::Task9End,
                             Constants::Task9HarvesterDriving, Constants::Task9TruckDriving, Constants::Task9GrainSpray})
      ClipLasts(clip, kLine);
    ClipLasts(Constants::CommonSucc, 1.0);
    ClipLasts(Constants::Task9WrongDirection, 1.0);
  }
  void Open9() {
    GoTo(9);
    opened = Now();
  }
  Task9GettingWheatPage* Page9() const { return Page<Task9GettingWheatPage>(); }
  Task9TractorcONTROL* Harvester() const { return Page9()->mTractorParent.get(); }
  float X() const { return Harvester()->transform().position().x; }
  engine::Vec2 Anchored() const { return Harvester()->GetComponent<engine::ui::RectTransform>()->anchoredPosition(); }
  float Reel() const { return Harvester()->Rotate->transform().localEulerAngles().z; }
  static bool Shown(const engine::Ref<engine::ui::Button>& b) { return b->sceneObject()->activeInHierarchy(); }
  engine::SceneObject* First(int i) const { return Page9()->TwoWheatBtns[static_cast<size_t>(i)]->sceneObject(); }
  engine::SceneObject* Second(int i) const { return Page9()->ThreeWheatBtns[static_cast<size_t>(i)]->sceneObject(); }
  // Seconds the harvester takes from where it is to under `wheat`.
  double DriveTo(const engine::SceneObject* wheat) const {
    return std::fabs(CentreOf(wheat).x - X()) / kPixelsPerUnit * Task9GettingWheatPage::kSecondsPerWorldUnit;
  }
  void CutAll(const std::vector<engine::Ref<engine::ui::Button>>& buttons) {
    for (const auto& b : buttons) b->sceneObject()->SetActive(false);
    world.Step(2);
  }
  bool Logged(const char* line) { return world.log().Contains(line); }
  static bool IsSinglePlaying() { return OrvoFramework::GameMain::Audio()->IsSinglePlaying(); }
  // Finishes both stages by cutting their wheat at once, then waits for the arrows to unlock.
  void ToTheArrows() {
    ASSERT_TRUE(world.RunUntil([&] { return Page9()->GetNodeActive("mWheatStart"); }, 1.0));
    world.RunFor(kLine + 0.1);
    CutAll(Page9()->TwoWheatBtns);
    CutAll(Page9()->ThreeWheatBtns);
    ASSERT_TRUE(Logged("完成3"));
  }

  double opened = 0;
};

TEST_F(Task9PageTest, WheatAnswersAfterTheOpeningAndAStageEndsOnlyOnceAllItsWheatIsCut) {
  Open9();
  const float start = X();
  world.RunFor(1.0);
  Tap(First(1));  // during the opening line
  world.RunFor(1.5);
  EXPECT_EQ(X(), start) << "no drive before the wheat is wired";
  for (const auto& effect : Page9()->TwoEffects) EXPECT_TRUE(effect->activeSelf()) << "the first stage's highlights";
  for (const auto& effect : Page9()->ThreeEffects) EXPECT_FALSE(effect->activeSelf());
  EXPECT_EQ(Started(Constants::Task9HarvesterDriving), 1u) << "the driving sound loops through the stage";

  // The third patch: the fourth lies on the way; the first two are left.
  engine::SceneObject* third = First(2);
  const float aim = CentreOf(third).x;
  const double time = DriveTo(third);
  EXPECT_NEAR(time, 4.0 * (start - aim) / kPixelsPerUnit, 1e-3);
  Tap(third);
  const double tapped = Now();
  const float reel = Reel();
  world.RunFor(0.5);
  EXPECT_NE(Reel(), reel) << "the reel turns while it drives";
  ASSERT_TRUE(world.RunUntil([&] { return Now() - tapped >= time - 0.3; }, time));
  EXPECT_GT(X(), aim + 1.0f) << "not there early";
  world.RunFor(0.4);
  EXPECT_NEAR(X(), aim, 0.5f);
  EXPECT_FALSE(First(2)->activeSelf());
  EXPECT_FALSE(First(3)->activeSelf()) << "passed on the way";
  EXPECT_TRUE(First(0)->activeSelf());
  EXPECT_TRUE(First(1)->activeSelf());
  EXPECT_FALSE(Page9()->TwoEffects[3]->activeSelf()) << "a cut patch's highlight goes with it";
  EXPECT_TRUE(Page9()->TwoEffects[0]->activeSelf());
  world.RunFor(2.0);
  EXPECT_FALSE(Logged("完成2")) << "wheat left behind keeps the stage open";
  EXPECT_TRUE(Page9()->GetNodeActive("mWheatStart"));

  // The first patch: the second is cut on the way and the stage ends before the drive would have; the
  // harvester goes back, leaning and shrunk as the test left it, and nothing of the drive runs on.
  Harvester()->transform().SetLocalEulerAngles(engine::Vec3(0, 0, 10));
  Harvester()->transform().SetLocalScale(engine::Vec3(0.8f, 0.8f, 1));
  const double second = DriveTo(First(0));
  Tap(First(0));
  const double secondTap = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Logged("完成2"); }, second), 0.0);
  EXPECT_LT(Now() - secondTap, second - 1.0) << "ended as the last patch was cut";
  EXPECT_FALSE(First(0)->activeSelf());
  EXPECT_FALSE(First(1)->activeSelf());
  EXPECT_EQ(Anchored(), Task9GettingWheatPage::kSecondStageAt);
  EXPECT_NEAR(Harvester()->transform().localEulerAngles().z, 0.0f, 1e-3f);
  EXPECT_EQ(Harvester()->transform().localScale(), engine::Vec3(1, 1, 1));
  EXPECT_FALSE(Page9()->GetNodeActive("mWheatStart"));
  for (const auto& effect : Page9()->ThreeEffects) EXPECT_TRUE(effect->activeSelf()) << "the second stage's highlights";
  const float reelAfter = Reel();
  world.RunFor(2.0);
  EXPECT_EQ(Anchored(), Task9GettingWheatPage::kSecondStageAt) << "the drive was killed";
  EXPECT_EQ(Reel(), reelAfter) << "the reel was killed";
  EXPECT_EQ(Started(Constants::Task9HarvesterDriving), 2u) << "the driving sound starts over";
  EXPECT_FALSE(Logged("完成3"));
}

TEST_F(Task9PageTest, ASecondTapMidDriveDecidesWhereTheHarvesterStopsAndTheLastPatchEndsTheStage) {
  Open9();
  world.RunFor(kLine + 0.1);
  CutAll(Page9()->TwoWheatBtns);
  ASSERT_TRUE(Logged("完成2"));
  const double firstTime = DriveTo(Second(4));
  Tap(Second(4));
  world.RunFor(2.0);
  const double retarget = Now();
  const double secondTime = DriveTo(Second(1));
  Tap(Second(1));
  const float aim = CentreOf(Second(1)).x;
  const double firstEnd = retarget - 2.0 + firstTime;
  ASSERT_TRUE(world.RunUntil([&] { return Now() >= firstEnd + 0.3; }, firstTime));
  const float reel = Reel();
  world.RunFor(0.2);
  EXPECT_NE(Reel(), reel) << "the first drive's end does not stop the wheels";
  EXPECT_LT(X(), CentreOf(Second(4)).x - 1.0f) << "past the first aim";
  ASSERT_TRUE(world.RunUntil([&] { return Now() - retarget >= secondTime + 0.2; }, secondTime + 1.0));
  EXPECT_NEAR(X(), aim, 0.5f) << "stopped at the second aim";
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Second(i)->activeSelf()) << i;
  EXPECT_TRUE(Second(0)->activeSelf());
  const float still = Reel();
  world.RunFor(0.5);
  EXPECT_EQ(Reel(), still) << "its wheels stop at the end";
  EXPECT_FALSE(Logged("完成3"));
  Tap(Second(0));
  ASSERT_GE(world.SecondsUntil([&] { return Logged("完成3"); }, DriveTo(Second(0)) + 1.0), 0.0);
  EXPECT_FALSE(Page9()->GetNodeActive("mWheatEffect"));
  EXPECT_FALSE(IsSinglePlaying()) << "the driving sound stops";
}

TEST_F(Task9PageTest, TheTruckTheArrowsAndTheUnloadingRunInTurnToTheRecord) {
  Open9();
  ToTheArrows();
  const double done = Now();
  auto* truck = Page9()->mTruck.get();
  auto* truckRect = truck->GetComponent<engine::ui::RectTransform>();
  world.RunFor(0.9);
  EXPECT_EQ(Started(Constants::Task9TruckDriving), 0u) << "a second's pause first";
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task9TruckDriving) == 1; }, 0.3));
  const double drove = Now();
  EXPECT_NEAR(drove - done, 1.0, 0.1);
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task9TruckArrival) == 1; }, 8.0));
  EXPECT_NEAR(Now() - drove, Task9TruckControl::kDriveSeconds + 1.0, 0.15);
  EXPECT_NEAR(truckRect->anchoredPosition().x, Task9TruckControl::kStopX, 0.01f);
  EXPECT_EQ(world.log().Count("[sound] single stopped " + testing::ClipName(Constants::Task9TruckDriving)), 1u);
  EXPECT_FALSE(Page9()->GetNodeActive("mPathGroup"));

  ASSERT_TRUE(world.RunUntil([&] { return Page9()->GetNodeActive("mHandAni"); }, kLine + 0.2));
  EXPECT_TRUE(Page9()->GetNodeActive("mPathGroup") && Page9()->GetNodeActive("mButtons"));
  auto* buttons = Page9()->GetVariable("mButtons");
  const auto arrows = buttons->GetComponentsInChildren<Task9DragItem>();
  ASSERT_EQ(arrows.size(), 4u);
  auto pieceFor = [&](EDirectionType d) {
    for (auto* a : arrows)
      if (a->DirectionType == d) return a;
    return arrows[0];
  };
  // Locked while the hand shows.
  const auto target0 = Page9()->ResponseItems[0];
  auto* piece0 = pieceFor(target0->DirectionType);
  const engine::Vec2 home = CentreOf(piece0->sceneObject());
  input.Press(home);
  world.Step();
  input.Move(home + engine::Vec2(0, 12));
  world.Step();
  input.Move(home + engine::Vec2(0, 80));
  world.Step(2);
  EXPECT_EQ(CentreOf(piece0->sceneObject()), home) << "a drag during the hand does not move the piece";
  input.Release(home + engine::Vec2(0, 80));
  world.Step();
  ASSERT_TRUE(world.RunUntil([&] { return !Page9()->GetNodeActive("mHandAni"); }, 1.2));

  // What the child sees while laying the arrows keeps the layout rules under the hub's overlay.
  ASSERT_NE(shell::testing::ShowInGameOverlay(world, *engine::SceneObject::Find("GameFramework/UIRoot")), nullptr);
  for (const std::string& finding : engine::ui::testing::CheckLayout(*engine::SceneObject::Find("GameFramework/UIRoot")))
    ADD_FAILURE() << finding;

  const auto& targets = Page9()->ResponseItems;
  for (size_t i = 0; i + 1 < targets.size(); ++i) {
    SCOPED_TRACE(i);
    auto* piece = pieceFor(targets[i]->DirectionType);
    DragTo(CentreOf(piece->sceneObject()), CentreOf(targets[i]->sceneObject()));
    world.Step(2);
    EXPECT_TRUE(targets[i]->Succ);
  }
  world.RunFor(2.0);
  EXPECT_TRUE(Page9()->GetNodeActive("mPathGroup")) << "one target is still empty";
  DragTo(CentreOf(pieceFor(targets.back()->DirectionType)->sceneObject()), CentreOf(targets.back()->sceneObject()));
  const double placed = Now();
  ASSERT_TRUE(targets.back()->Succ);

  // 1 s, the two legs of 6 s with the driving sound, 1 s, the spray for 4 s and the load 2 s apart.
  const float armStart = Harvester()->CheBi->transform().localEulerAngles().z;
  EXPECT_NEAR(armStart, 0.0f, 1e-3f);
  const size_t driving = Started(Constants::Task9HarvesterDriving);
  ASSERT_TRUE(world.RunUntil([&] { return !Page9()->GetNodeActive("mPathGroup"); }, 0.2));
  EXPECT_FALSE(Page9()->GetNodeActive("mButtons"));
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task9HarvesterDriving) > driving; }, 1.2));
  EXPECT_NEAR(Now() - placed, 1.0, 0.1);
  const double legs = Now();
  world.RunFor(6.0 - 0.1);
  EXPECT_NEAR(Anchored().x, Task9TractorcONTROL::kFirstLegX, 0.01f);
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task9HarvesterDriving) > driving + 1; }, 0.3));
  EXPECT_NEAR(Now() - legs, 6.0, 0.1);
  EXPECT_NEAR(Harvester()->CheBi->transform().localEulerAngles().z, Task9TractorcONTROL::kArmOutDegrees, 0.01f);
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task9GrainSpray) == 1; }, 8.0));
  EXPECT_NEAR(Now() - legs, 13.0, 0.15);
  EXPECT_NEAR(Anchored().x, Task9TractorcONTROL::kSecondLegX, 0.01f);
  EXPECT_NEAR(Harvester()->CheBi->transform().localEulerAngles().z, 0.0f, 0.01f);
  EXPECT_TRUE(Page9()->GetNodeActive("mParticleWheatEffect"));
  const double spray = Now();
  for (int load = 1; load <= 3; ++load) {
    SCOPED_TRACE(load);
    const std::string name = "mWheat" + std::to_string(load);
    ASSERT_TRUE(world.RunUntil([&] { return Page9()->GetNodeActive(name); }, 5.0));
    EXPECT_NEAR(Now() - spray, 4.0 + 2.0 * (load - 1), 0.1);
  }
  ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task9End) == 1; }, 3.0));
  EXPECT_NEAR(Now() - spray, 10.0, 0.1);
  EXPECT_FALSE(Page9()->GetNodeActive("mParticleWheatEffect"));
  EXPECT_EQ(world.log().Count("[sound] single stopped " + testing::ClipName(Constants::Task9GrainSpray)), 1u);
  const size_t saves = Saves();
  ASSERT_TRUE(world.RunUntil([&] { return Saves() > saves; }, kLine + 0.3));
  EXPECT_NE(RecordFile().find("\"SceneID\":9,\"Finished\":true"), std::string::npos);
}

}  // namespace
}  // namespace orvo::tractor
