// Task 11 on the shipped page, on the test clock (opening, prompt, driving and end 2 s, the roar, the
// answers and the sparkle 1 s): only the left centre moves the baler, 30 a push, and the third push frees
// it whatever wrong tries came before; a wrong point tips the pair over around its pivot and the tractor
// drives back, turned back if it had turned; presses before the prompt ends or during a try are lost;
// after each try the hint wait starts again from 10 s; the turned tractor is drawn mirrored.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "subgames/tractor/task11/Task11SaveCarPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

constexpr double kLine = 2.0;
constexpr double kShort = 1.0;
constexpr double kOpen = kLine + 1.0 + kLine;  // the opening, a second, the prompt
// A try: the drive there, the push or the tip, the drive back.
constexpr double kTry = Task11SaveCarPage::kDriveSeconds + 2 * Task11SaveCarPage::kPushSeconds +
                        Task11SaveCarPage::kDriveBackSeconds;

class Task11Test : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    for (const char* clip : {Constants::Task11Opening, Constants::Task11Prompt, Constants::Task7BucketArm, Constants::Task11End})
      ClipLasts(clip, kLine);
    for (const char* clip : {Constants::Task11BalerEngineRoar, Constants::Task11WrongPoint, Constants::Task11RightPoint,
                             Constants::CommonBuLing})
      ClipLasts(clip, kShort);
  }
  void OpenChoices() {
    GoTo(11);
    ASSERT_TRUE(world.RunUntil([&] { return Page11()->CanClick; }, kOpen + 1.0));
  }
  Task11SaveCarPage* Page11() const { return Page<Task11SaveCarPage>(); }
  float CarX() const { return Page11()->CatTrns->localPosition().x; }
  engine::Vec2 TractorAt() const { return Page11()->_tractorControl->GetComponent<engine::ui::RectTransform>()->anchoredPosition(); }
  float TractorTurn() const { return Page11()->_tractorControl->transform().eulerAngles().y; }
  bool MudShown() const { return Page11()->NiTuList[0]->activeSelf(); }
  void Press(char choice) {
    Tap(Page11()->GetVariable(choice == 'C' ? "mBtnLeftCenter" : choice == 'L' ? "mBtnLeftButtom" : "mBtnRightButtom"));
  }
  // Plays one choice out until the buttons open again (or the sparkle of the end shows).
  void Play(char choice) {
    Press(choice);
    ASSERT_FALSE(Page11()->CanClick);
    coupled = false;
    ASSERT_TRUE(world.RunUntil([&] { return Page11()->CanClick || Page11()->GetNodeActive("mParSystem"); }, kTry + 6.0, [&] {
      coupled |= Page11()->_tractorControl->transform().parent() == &Page11()->CatTrns->transform();
    }));
  }
  bool coupled = false;  // the tractor rode with the baler during the last choice
  bool Recorded() { return RecordFile().find("\"SceneID\":11,\"Finished\":true") != std::string::npos; }
  size_t Prompts() { return Started(Constants::Task11Prompt); }
};

TEST_F(Task11Test, OnlyTheLeftCentreMovesTheBalerAndTheThirdPushFreesItWhateverCameBefore) {
  struct After {
    char choice;
    float carMoved;  // from where the baler started; the freeing push leaves it at 404
    int pushes;
  };
  const std::vector<std::vector<After>> runs = {
      {{'C', 30, 1}, {'C', 60, 2}, {'C', 0, 0}},
      {{'R', 0, 0}, {'L', 0, 0}, {'C', 30, 1}, {'C', 60, 2}, {'C', 0, 0}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.size());
    OpenChoices();
    const float x0 = CarX();
    const size_t saves = Saves(), ends = Started(Constants::Task11End);
    for (size_t i = 0; i < run.size(); ++i) {
      SCOPED_TRACE(i);
      const After& a = run[i];
      Play(a.choice);
      EXPECT_EQ(coupled, a.choice == 'C') << "the tractor pushes coupled to the baler";
      if (i + 1 < run.size()) {
        EXPECT_NEAR(CarX() - x0, a.carMoved, 0.01f);
        EXPECT_EQ(Page11()->PushCount, a.pushes);
        EXPECT_NEAR(Page11()->Point->localPosition().x, CarX(), 0.01f) << "the pit follows the baler";
        EXPECT_EQ(TractorAt(), Page11()->oldPoint) << "the tractor is back";
        EXPECT_EQ(Saves(), saves) << "not recorded yet";
      }
    }
    // The freeing push: out to 404, the sparkle, the end line, the record.
    EXPECT_NEAR(CarX(), Task11SaveCarPage::kFreedX, 0.01f);
    EXPECT_EQ(TractorAt(), Page11()->oldPoint) << "the tractor is back";
    EXPECT_EQ(Started(Constants::Task11End), ends) << "the sparkle first";
    ASSERT_TRUE(world.RunUntil([&] { return Started(Constants::Task11End) > ends; }, kShort + 0.3));
    EXPECT_FALSE(Page11()->GetNodeActive("mParSystem"));
    ASSERT_TRUE(world.RunUntil([&] { return Saves() > saves; }, kLine + 0.3));
    EXPECT_TRUE(Recorded());
    Leave();
  }
}

TEST_F(Task11Test, AWrongPointTipsThePairAroundItsPivotAndTheTurnedTractorComesBackStraight) {
  OpenChoices();
  struct Case {
    char choice;
    engine::ui::RectTransform* pivot;
    float degrees;
    float turned;  // the tractor's world turn about y on the way
  };
  for (const Case& c : {Case{'R', Page11()->LeftButtomParent, 15, 0}, Case{'L', Page11()->RightButtomParent, -15, 180}}) {
    SCOPED_TRACE(c.choice);
    const float x0 = CarX();
    Press(c.choice);
    EXPECT_NEAR(TractorTurn(), c.turned, 0.01f);
    ASSERT_TRUE(world.RunUntil([&] { return MudShown(); }, Task11SaveCarPage::kDriveSeconds + 0.3));
    const double tipped = Now();
    EXPECT_EQ(Page11()->CatTrns->transform().parent(), &c.pivot->transform()) << "the pair tips together";
    EXPECT_EQ(Page11()->_tractorControl->transform().parent(), &c.pivot->transform());
    const engine::Vec2 aim = c.choice == 'R' ? Page11()->LeftPoint : Page11()->RightPoint;
    EXPECT_EQ(TractorAt(), aim);
    world.RunFor(Task11SaveCarPage::kTipSeconds - 0.05);
    auto angle = [&] {
      float z = c.pivot->transform().localEulerAngles().z;
      return z > 180 ? z - 360 : z;
    };
    EXPECT_NEAR(angle(), c.degrees, 0.5f) << "over 2 s";
    EXPECT_TRUE(MudShown());
    ASSERT_TRUE(world.RunUntil([&] { return !MudShown(); }, 1.5));
    EXPECT_NEAR(Now() - tipped, Task11SaveCarPage::kTipSeconds + Task11SaveCarPage::kTipBackSeconds, 0.1);
    EXPECT_NEAR(angle(), 0.0f, 0.01f);
    EXPECT_EQ(Page11()->CatTrns->transform().parent(), &Page11()->OldParent->transform());
    EXPECT_NEAR(TractorTurn(), 0.0f, 0.01f) << "straight again for the drive back";
    ASSERT_TRUE(world.RunUntil([&] { return Page11()->CanClick; }, Task11SaveCarPage::kDriveBackSeconds + 0.3));
    EXPECT_EQ(TractorAt(), Page11()->oldPoint);
    EXPECT_EQ(CarX(), x0) << "a wrong point never moves the baler";
    EXPECT_EQ(Page11()->PushCount, 0);
  }
  EXPECT_EQ(world.log().Count("[sound] multiple " + testing::ClipName(Constants::Task11WrongPoint)), 2u);
  EXPECT_EQ(world.log().Count("[sound] single " + testing::ClipName(Constants::Task11BalerEngineRoar)), 2u);
}

TEST_F(Task11Test, PressesBeforeThePromptEndsOrDuringATryAreLostAndEachTryRestartsTheHintWait) {
  GoTo(11);
  world.RunFor(kLine + 1.0 + 0.5);  // the prompt plays
  Press('C');
  EXPECT_FALSE(Page11()->IsClicked) << "not open yet";
  ASSERT_TRUE(world.RunUntil([&] { return Page11()->CanClick; }, kLine));
  const double open = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Prompts() == 2; }, 11.0), 0.0);
  EXPECT_NEAR(Now() - open, Task11SaveCarPage::kHintWait, 0.15);
  EXPECT_EQ(world.log().Count("[sound] multiple " + testing::ClipName(Constants::CommonShanDong3Ci)), 2u)
      << "the points flash with each prompt";
  world.RunFor(kLine + 1.0);  // a second into the next wait, which would end a second after the try
  Press('R');
  world.RunFor(1.0);
  Press('C');
  Press('L');
  world.RunFor(Task11SaveCarPage::kDriveSeconds);
  Press('C');
  ASSERT_TRUE(world.RunUntil([&] { return Page11()->CanClick; }, kTry));
  EXPECT_EQ(Page11()->PushCount, 0) << "no press during the try counted";
  EXPECT_EQ(Prompts(), 2u) << "no hint during the try";
  const double back = Now();
  ASSERT_GE(world.SecondsUntil([&] { return Prompts() == 3; }, 11.0), 0.0);
  EXPECT_NEAR(Now() - back, Task11SaveCarPage::kHintWait, 0.15);
  world.RunFor(3.5);
  const std::string flash = testing::ClipName(Constants::CommonShanDong3Ci);
  EXPECT_EQ(world.log().Count("[sound] multiple " + flash), 3u);
  EXPECT_EQ(world.log().Count("[audio] stopped " + flash), 3u) << "each flash stops its sound";
}

// Turned about y, the tractor is drawn mirrored: its big wheel, on its right, shows on its left.
TEST_F(Task11Test, TheTurnedTractorIsDrawnMirrored) {
  std::shared_ptr<engine::render::GlRenderer> renderer = engine::render::GlRenderer::CreateHeadless();
  if (!renderer) GTEST_SKIP() << "no headless OpenGL ES here";
  OpenChoices();
  auto* render = engine::render::RenderSystem::Current();
  render->SetBackend(renderer);
  auto* tractor = Page11()->_tractorControl;
  const engine::Vec2 centre = CentreOf(tractor->sceneObject());
  const engine::Vec2 wheel = CentreOf(tractor->transform().Find("BigWheel")->sceneObject());
  const int dx = static_cast<int>(std::lround(wheel.x - centre.x));
  const int y = static_cast<int>(std::lround(wheel.y));
  auto wheelAt = [&](int x) {
    render->RenderNow();
    const auto frame = renderer->ReadScreen();
    EXPECT_TRUE(frame.has_value());
    if (!frame) return false;
    const auto c = frame->GetPixel32(x, y);
    return std::abs(c.r - 0xE7) <= 4 && std::abs(c.g - 0x6F) <= 4 && std::abs(c.b - 0x51) <= 4;
  };
  const int cx = static_cast<int>(std::lround(centre.x));
  EXPECT_TRUE(wheelAt(cx + dx));
  EXPECT_FALSE(wheelAt(cx - dx));
  tractor->SetRotation(0, 180, 0);
  world.Step();
  EXPECT_TRUE(wheelAt(cx - dx)) << "mirrored";
  EXPECT_FALSE(wheelAt(cx + dx));
  render->SetBackend(nullptr);
}

}  // namespace
}  // namespace orvo::tractor
