// The assembly chapter on the controller: rows sliding in, swipes, drops on the install point, the parts
// choosing the rig's bar, arm and bucket, the drive-off, and the default car when it is left early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "subgames/excavator/chapters/ChooseCarState.h"
#include "subgames/excavator/tests/ChapterWorld.h"
#include "subgames/kit/widgets/SlideDetection.h"

namespace orvo::excavator {
namespace {

using testing::Near;

engine::Vec2 Flat(engine::Vec3 v) { return {v.x, v.y}; }

// Chapter 2 is the assembly, on a controller placed off the origin as a screen canvas is; on its stage
// of world objects: a panel whose parts holder is its child, the first install point at
// (0, 2), five rows starting off screen at local (30, -4), each with nine leading children and two
// options at row x -2 and 2. Bodies hold a base point 1 below and an upper-arm point at (1, 1); upper
// arms their top point at (2, 2); lower arms their lower point at (1, -2); every non-body option its
// "StartPoint" at (-0.5, -0.5).
class AssemblyTest : public testing::ChapterWorld {
 protected:
  static constexpr int kOptions = 2;

  void SetUp() override {
    ChapterWorld::SetUp();
    UseChapter(2, Template());
    for (const char* clip : {ChooseCarState::kSteps, ChooseCarState::kConveyor, ChooseCarState::kWeld,
                             ChooseCarState::kReturn, ChooseCarState::kClimbIn})
      Clip(clip, 0.5);
    MakeCanvas(2);
    canvas->transform().SetPosition({500, 300, 0});
    WireRigVariants();
    Bind();
  }

  // The chapter once it has started, and its options while they still sit in their rows.
  void Bind() {
    ASSERT_TRUE(world.RunUntil([&] { return (chapter = ChooseCarState::Instance()) != nullptr; }, 1.0));
    input = chapter->GetComponent<ChooseCardInput>();
    for (int step = 0; step < 5; ++step)
      for (int k = 0; k < kOptions; ++k)
        options[step][k] = Row(step)->GetChild(static_cast<size_t>(ChooseCarState::kFirstOption + k));
  }

  static std::string Point(const char* name, float x, float y) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Engine.Transform", "localPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + ", 0]}]}";
  }
  static std::string Option(int step, int k) {
    const std::string name = "Opt" + std::to_string(step) + std::to_string(k);
    const std::string at = "Stage/Row" + std::to_string(step) + "/" + name + "/";
    std::string marker, points;
    if (step == 0) {
      marker = R"(, {"type": "CarBody", "BasePoint": {"ref": ")" + at + R"(Base"}, "UpperArmPoint": {"ref": ")" + at + R"(Upper"}})";
      points = Point("Base", 0, -1) + "," + Point("Upper", 1, 1);
    } else {
      points = Point("StartPoint", -0.5f, -0.5f);
    }
    if (step == 2) {
      marker = R"(, {"type": "CarUpperArm", "UpPoint": {"ref": ")" + at + R"(Up"}, "DownPoint": {"ref": ")" + at + R"(StartPoint"}})";
      points += "," + Point("Up", 2, 2);
    }
    if (step == 3) {
      marker = R"(, {"type": "CarDownArm", "DownPoint": {"ref": ")" + at + R"(Down"}, "UpPoint": {"ref": ")" + at + R"(StartPoint"}})";
      points += "," + Point("Down", 1, -2);
    }
    return R"({"name": ")" + name + R"(", "components": [{"type": "Engine.Transform", "localPosition": [)" +
           std::to_string(-2 + 4 * k) + R"(, 0, 0]}, {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]},
        {"type": "DragItem"})" + marker + R"(], "children": [)" + points + "]}";
  }
  static std::string Template() {
    std::string rows, rowRefs, markers, markerRefs;
    for (int step = 0; step < 5; ++step) {
      const std::string s = std::to_string(step), sep = step ? "," : "";
      std::string children;
      for (int lead = 0; lead < ChooseCarState::kFirstOption; ++lead) children += R"({"name": "Lead)" + std::to_string(lead) + R"("},)";
      for (int k = 0; k < kOptions; ++k) children += (k ? "," : "") + Option(step, k);
      rows += R"(, {"name": "Row)" + s + R"(", "components": [{"type": "Engine.Transform", "localPosition": [30, -4, 0]}],
          "children": [)" + children + "]}";
      rowRefs += sep + R"({"ref": "Stage/Row)" + s + R"("})";
      markers += R"(, {"name": "Marker)" + s + R"(", "components": [{"type": "Engine.Transform", "localPosition": [0, 2, 0]},
          {"type": "BoxCollider2D", "isTrigger": true, "size": [0.5, 0.5]}]})";
      markerRefs += sep + R"({"ref": "Stage/Marker)" + s + R"("})";
    }
    return R"({"name": "Assembly", "components": [{"type": "ChooseCarState", "_optionGroups": [)" + rowRefs +
           R"(], "_dragTriggerGroups": [)" + markerRefs + R"(], "ChoosePanel": {"ref": "Stage/Panel/Parts"},
        "_choosePanel": {"ref": "Stage/Panel"}, "_man": {"ref": "Stage/Man"}, "_stage": {"ref": "Stage"}, "_slideDetection": {"ref": "", "component": "SlideDetection"}},
        {"type": "ChooseCardInput"}, {"type": "SlideDetection"}],
        "children": [{"name": "Stage", "children": [{"name": "Panel", "children": [{"name": "Parts"}]},
          {"name": "Man", "components": [{"type": "Engine.Transform", "localPosition": [-20, 0, 0]}, {"type": "Animator"}]})" +
           rows + markers + "]}]}";
  }

  engine::SceneObject* Row(int step) const { return chapter->_optionGroups[static_cast<size_t>(step)].get(); }
  engine::SceneObject* Opt(int step, int k) const { return options[step][k]; }
  engine::SceneObject* Marker(int step) const { return chapter->_dragTriggerGroups[static_cast<size_t>(step)].get(); }
  bool WaitReady() { return world.RunUntil([&] { return chapter->IsReady; }, 5.0); }
  // Picks the option up by its middle, holds it over the point long enough for physics to see it there
  // and lets go.
  void Drop(engine::SceneObject* option, engine::Vec3 at) {
    input->Press(Flat(option->transform().position()));
    input->Hold(Flat(at));
    world.Step(3);
    input->Release();
  }
  // Installs option k of the current row on its install point.
  void Install(int k) {
    ASSERT_TRUE(WaitReady());
    Drop(Opt(chapter->CurrentStepIndex(), k), Marker(chapter->CurrentStepIndex())->transform().position());
  }
  std::string Clip(const char* name) const { return std::string("[excavator] clip ") + name + " started"; }
  using ChapterWorld::Clip;

  ChooseCarState* chapter = nullptr;
  ChooseCardInput* input = nullptr;
  engine::SceneObject* options[5][kOptions] = {};
};

TEST_F(AssemblyTest, AnOptionLetGoAnywhereButOnTheInstallPointGoesBackWithTheReturnSound) {
  ASSERT_TRUE(WaitReady());
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_05"), 1u);
  EXPECT_EQ(canvas->Car.get(), &chapter->_choosePanel.get()->transform().object());
  // Away from everything, on the neighbouring option, and on a later step's install point.
  const std::vector<engine::Vec3> places{{-30, 30, 0}, Opt(0, 1)->transform().position(), {6, 6, 0}};
  Marker(1)->transform().SetPosition({6, 6, 0});
  Marker(1)->SetActive(true);
  for (const engine::Vec3 at : places) {
    SCOPED_TRACE("let go at " + std::to_string(at.x) + ", " + std::to_string(at.y));
    world.log().Clear();
    engine::SceneObject* option = Opt(0, 0);
    const engine::Vec3 home = option->transform().localPosition();
    Drop(option, at);
    EXPECT_TRUE(Near(option->transform().localPosition(), home));
    EXPECT_EQ(input->Target(), nullptr);
    EXPECT_EQ(chapter->CurrentStepIndex(), 0);
    EXPECT_TRUE(chapter->IsReady);
    EXPECT_FALSE(chapter->_chooseBody);
    world.Step(2);
    EXPECT_TRUE(world.log().Contains(Clip(ChooseCarState::kReturn)));
    EXPECT_FALSE(world.log().Contains(Clip(ChooseCarState::kWeld)));
  }
}

TEST_F(AssemblyTest, SwipesMoveTheRowToItsEndsOnlyAboveTheMiddleAndNotWhileARowSlides) {
  // Still sliding in (it takes 3 s): ignored, so the row comes to rest at 0.
  world.RunFor(2.8);
  ASSERT_FALSE(chapter->IsReady);
  chapter->SlideRight(3);
  ASSERT_TRUE(WaitReady());
  world.RunFor(0.6);
  EXPECT_NEAR(Row(0)->transform().position().x, 0, 0.01);
  chapter->SlideRight(-0.5f);
  world.RunFor(0.6);
  EXPECT_NEAR(Row(0)->transform().position().x, 0, 0.01);
  chapter->SlideRight(0);
  world.RunFor(0.6);
  EXPECT_NEAR(Row(0)->transform().position().x, ChooseCarState::_groupMaxX[0], 0.01);
  chapter->SlideLeft(-3);
  world.RunFor(0.6);
  EXPECT_NEAR(Row(0)->transform().position().x, ChooseCarState::_groupMaxX[0], 0.01);
  chapter->SlideLeft(2);
  world.RunFor(0.6);
  EXPECT_NEAR(Row(0)->transform().position().x, 0, 0.01);
  // The lower-arm row swipes to its own end.
  for (int step = 0; step < 3; ++step) Install(0);
  ASSERT_TRUE(WaitReady());
  ASSERT_EQ(chapter->CurrentStepIndex(), 3);
  chapter->SlideRight(1);
  world.RunFor(0.6);
  EXPECT_NEAR(Row(3)->transform().position().x, ChooseCarState::_groupMaxX[3], 0.01);
}

// Option k of every row, for each k.
class AssemblyChoiceTest : public AssemblyTest, public ::testing::WithParamInterface<int> {};

TEST_P(AssemblyChoiceTest, TheChosenOptionsBuildTheMachineAndChooseTheRigsBarArmAndBucket) {
  {
    const int k = GetParam();
    for (int step = 0; step < 5; ++step) {
      Install(k);
      EXPECT_EQ(chapter->CurrentStepIndex(), std::min(step + 1, 4));
    }
    world.Step(2);
    auto* body = chapter->_chooseBody.get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->name(), "Opt0" + std::to_string(k));
    EXPECT_EQ(body->transform().parent(), &chapter->ChoosePanel->transform());
    EXPECT_TRUE(Near(body->transform().position(), {0, 2, 0}));
    // Each part's own attach point sits on the point of the part it hangs from.
    auto start = [](const engine::Ref<engine::SceneObject>& part) { return part->transform().Find("StartPoint")->position(); };
    EXPECT_TRUE(Near(start(chapter->_chooseBase), body->transform().Find("Base")->position()));
    EXPECT_TRUE(Near(start(chapter->_chooseUpperArm), body->transform().Find("Upper")->position()));
    EXPECT_TRUE(Near(start(chapter->_chooseDownArm), chapter->_chooseUpperArm->transform().Find("Up")->position()));
    EXPECT_TRUE(Near(start(chapter->_chooseBasket), chapter->_chooseDownArm->transform().Find("Down")->position()));
    EXPECT_EQ(chapter->_chooseBasket->name(), "Opt4" + std::to_string(k));
    ASSERT_TRUE(canvas->CurPlayerBase && canvas->CurPlayerArm && canvas->CurPlayerShovel);
    EXPECT_EQ(canvas->CurPlayerBase->name().rfind("Bar" + std::to_string(k), 0), 0u);
    EXPECT_EQ(canvas->CurPlayerArm->name().rfind("Arm" + std::to_string(k), 0), 0u);
    EXPECT_EQ(canvas->CurPlayerShovel->name().rfind("Bucket" + std::to_string(k), 0), 0u);
    EXPECT_EQ(player->Shovels[0].get(), canvas->CurPlayerShovel->GetChild(0));
    EXPECT_TRUE(world.log().Contains(Clip(ChooseCarState::kWeld)));
    EXPECT_TRUE(world.log().Contains("[excavator] assembly: lower arm " + std::to_string(k) + " installed"));
  }
}

INSTANTIATE_TEST_SUITE_P(EachOption, AssemblyChoiceTest, ::testing::Values(0, 1));

TEST_F(AssemblyTest, TheSwipeDetectorsSwipesReachTheCurrentRow) {
  ASSERT_TRUE(WaitReady());
  auto* slides = chapter->_slideDetection.get();
  ASSERT_NE(slides, nullptr);
  // With no camera the pointer's world point is its screen point, here the origin: above the middle.
  slides->OnSlideRight.Invoke();
  world.RunFor(0.6);
  EXPECT_NEAR(Row(0)->transform().position().x, ChooseCarState::_groupMaxX[0], 0.01);
  slides->OnSlideLeft.Invoke();
  world.RunFor(0.6);
  EXPECT_NEAR(Row(0)->transform().position().x, 0, 0.01);
}

TEST_F(AssemblyTest, AnInstalledOptionCannotBePickedUpAgain) {
  Install(1);
  ASSERT_TRUE(WaitReady());
  engine::SceneObject* body = Opt(0, 1);
  const engine::Vec3 at = body->transform().position();
  input->Press(Flat(at));
  EXPECT_EQ(input->Target(), nullptr);
  input->Hold({5, 5});
  input->Release();
  EXPECT_TRUE(Near(body->transform().position(), at));
  EXPECT_EQ(chapter->CurrentStepIndex(), 1);
}

TEST_F(AssemblyTest, AfterTheBucketTheWorkerClimbsInTheMachineDrivesOffAndTheChapterEnds) {
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("开始组装"); }, 1.0));
  engine::SceneObject* man = chapter->_man.get();
  EXPECT_NEAR(world.SecondsUntil([&] { return man->transform().localPosition().x >= ChooseCarState::kManStandX - 0.001f; }, 5),
              ChooseCarState::kManWalkSeconds, 0.1);
  for (int step = 0; step < 5; ++step) Install(0);
  engine::SceneObject* panel = chapter->_choosePanel.get();
  EXPECT_NEAR(world.SecondsUntil([&] { return !man->activeSelf(); }, 5), 2.0, 0.1);
  EXPECT_NEAR(man->transform().localPosition().x, 0, 0.01);
  EXPECT_FALSE(Marker(4)->activeSelf());
  world.Step(2);
  EXPECT_TRUE(world.log().Contains(Clip(ChooseCarState::kClimbIn)));
  EXPECT_NEAR(world.SecondsUntil([&] { return Current() == 3; }, 10), 5.0, 0.2);
  // Handed over: the car outlives the chapter.
  world.Step(2);
  ASSERT_EQ(canvas->Car.get(), panel);
  EXPECT_EQ(panel->transform().parent(), nullptr);
  EXPECT_TRUE(Near(panel->transform().position(), ChooseCarState::kCarHandOver));
}

TEST_F(AssemblyTest, LeftRightAfterTheBodyTheMissingPartsAreTheDefaultsAndTheCarIsHandedOver) {
  Install(1);
  ASSERT_TRUE(WaitReady());
  engine::SceneObject* panel = chapter->_choosePanel.get();
  engine::Ref<engine::SceneObject> stage = chapter->_stage;
  ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 2.0));
  // The defaults are put in place the way the chosen ones would be.
  canvas->NextState(true);
  for (const char* part : {"base", "upper arm", "lower arm", "bucket"})
    EXPECT_TRUE(world.log().Contains(std::string("[excavator] assembly: ") + part + " 0 installed")) << part;
  world.Step(3);
  ASSERT_EQ(canvas->Car.get(), panel);
  EXPECT_EQ(panel->transform().parent(), nullptr);
  EXPECT_TRUE(Near(panel->transform().position(), ChooseCarState::kCarHandOver));
  EXPECT_TRUE(Near(panel->transform().localScale(), {1.5f, 1.5f, 1.5f}));
  // The rest of the stage went with the chapter.
  EXPECT_FALSE(stage);
  // The parts came along; the bar is the chosen body's, arm and bucket the first variants.
  auto part = [&](const std::string& name) {
    auto* found = panel->transform().Find("Parts/" + name);
    return found ? found : panel->transform().Find(name);
  };
  for (const char* name : {"Opt01", "Opt10", "Opt20", "Opt30", "Opt40"}) EXPECT_NE(part(name), nullptr) << name;
  if (part("Opt01") && part("Opt10") && part("Opt20") && part("Opt30") && part("Opt40")) {
    EXPECT_TRUE(Near(part("Opt10")->Find("StartPoint")->position(), part("Opt01")->Find("Base")->position()));
    EXPECT_TRUE(Near(part("Opt20")->Find("StartPoint")->position(), part("Opt01")->Find("Upper")->position()));
    EXPECT_TRUE(Near(part("Opt30")->Find("StartPoint")->position(), part("Opt20")->Find("Up")->position()));
    EXPECT_TRUE(Near(part("Opt40")->Find("StartPoint")->position(), part("Opt30")->Find("Down")->position()));
  }
  ASSERT_TRUE(canvas->CurPlayerBase && canvas->CurPlayerArm && canvas->CurPlayerShovel);
  EXPECT_EQ(canvas->CurPlayerBase->name().rfind("Bar1", 0), 0u);
  EXPECT_EQ(canvas->CurPlayerArm->name().rfind("Arm0", 0), 0u);
  EXPECT_EQ(canvas->CurPlayerShovel->name().rfind("Bucket0", 0), 0u);
  EXPECT_EQ(Current(), 3);
}

TEST_F(AssemblyTest, AMissingAttachPointOrDefaultOptionIsLoggedAndTheCarIsStillHandedOver) {
  ASSERT_TRUE(WaitReady());
  // The base row has lost its options, the body its attach points.
  while (Row(1)->transform().childCount() > ChooseCarState::kFirstOption)
    engine::Object::DestroyImmediate(Row(1)->GetChild(ChooseCarState::kFirstOption));
  Opt(0, 0)->GetComponent<CarBody>()->BasePoint = nullptr;
  Install(0);
  EXPECT_TRUE(world.log().Contains("[excavator] assembly: no body base point to attach to"));
  ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 2.0));
  engine::SceneObject* panel = chapter->_choosePanel.get();
  canvas->NextState(true);
  EXPECT_TRUE(world.log().Contains("[excavator] assembly: no default option for step 1"));
  world.Step(3);
  EXPECT_EQ(canvas->Car.get(), panel);
  EXPECT_TRUE(Near(panel->transform().position(), ChooseCarState::kCarHandOver));
  EXPECT_EQ(Current(), 3);
}

}  // namespace
}  // namespace orvo::excavator
