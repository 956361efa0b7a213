// Acts 7 and 11 on the shipped content, through one typed suite (the acts share their scenes): picking
// the face, the three questions, turning the minute hand to the next hour, and each act's ending.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "subgames/bus/act11/Task11Items.h"
#include "subgames/bus/act7/Task7Page.h"
#include "subgames/bus/tests/BusWorld.h"

namespace orvo::bus {
namespace {

using C = Constants;

// Ties each clock type to the page class the fixture opens for it. The primary template has no
// definition, so running the suite with a clock type that lacks a specialization here fails to
// compile.
template <class A>
struct ActOf;
template <>
struct ActOf<Act7Clock> {
  using Page = Task7Page;
};
template <>
struct ActOf<Act11Clock> {
  using Page = Task11Page;
};

// Brings an angle into [0, 360) so that two spellings of one rotation compare equal: -210 gives
// 150, and -375 gives 345. std::fmod keeps the sign of its input, hence the added turn. Values
// above 359.995 fold to 0, because a hand at 12 with a tiny rounding error would otherwise read as
// almost 360 and fail a comparison with 0.
float Wrapped(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0.0f) w += 360.0f;
  return w > 359.995f ? 0.0f : w;
}
float LocalZ(const engine::Transform& t) { return Wrapped(t.localEulerAngles().z); }

// The type parameter supplies the settings, the three scene types and the drag handler, so one
// test body runs for both acts. The scene accessors go through Act() without a null check and are
// meant for use once Open() has run.
template <class A>
class ClockActTest : public testing::BusVisit {
 protected:
  using ActPage = typename ActOf<A>::Page;
  // Expected angles, suffixes and thresholds that differ between the acts are read from here;
  // tests branch on S.act only for start positions and a few literal angles.
  static constexpr const ClockActSettings& S = A::kSettings;

  ActPage* Act() const { return this->template Page<ActPage>(); }
  typename A::Scene1* One() const { return Act()->GameScene1; }
  typename A::Scene2* Two() const { return Act()->GameScene2; }
  typename A::Scene3* Three() const { return Act()->GameScene3; }

  // Records every act before this one, so for act 7 the record holds 1 to 6, and then walks the
  // navigator forward to it.
  void Open() { EnterAndOpen(S.act, S.act - 1); }
  void UntilSceneOneTakesTaps() {
    Open();
    ASSERT_TRUE(world.RunUntil([&] { return One()->CanClick; }, 20.0)) << world.log().Joined();
  }
  // An empty reference counts as unlit, so LitCount() can run over the whole list without checking
  // its entries.
  bool Lit(const engine::Ref<engine::SceneObject>& light) const { return light && light->activeSelf(); }
  int LitCount() const {
    int n = 0;
    for (const auto& light : One()->Lights) n += Lit(light) ? 1 : 0;
    return n;
  }
  // Scene 1 played to its end by the right tap; scene 2 then shows its first question.
  void UntilSceneTwo() {
    UntilSceneOneTakesTaps();
    Tap(One()->ClickClock8->sceneObject());
    ASSERT_TRUE(world.RunUntil([&] { return Two()->Answerable(); }, 40.0));
  }
  // The questions are keyed by CurrentCount, which starts at 0 and goes up with each right answer.
  // The result is null when there is no entry for the current count, and it points into the
  // scene's own map, so it follows the question that was current at the call.
  const std::vector<typename A::Scene2::Data>* Question() const {
    const auto q = Two()->TotalData.find(Two()->CurrentCount);
    return q == Two()->TotalData.end() ? nullptr : &q->second;
  }
  void TapFace(const typename A::Scene2::Data& entry) { Tap(entry.ClockClock->sceneObject()); }
  // Needs an open question, since Question() is dereferenced directly. If no entry is marked
  // correct the first one is returned, which keeps the reference valid and leaves the count of
  // correct entries to the test that checks it.
  const typename A::Scene2::Data& Asked() const {
    for (const auto& entry : *Question())
      if (entry.Correct) return entry;
    return Question()->front();
  }
  // Scene 2 answered right three times; scene 3 then waits for its prompt to end.
  void UntilSceneThree() {
    UntilSceneTwo();
    for (int q = 0; q < 3; ++q) {
      // A tap counts only while the question is answerable, so each round waits for that before it
      // looks up the asked face.
      ASSERT_TRUE(world.RunUntil([&] { return Two()->Answerable(); }, 10.0));
      world.Step(2);
      TapFace(Asked());
      world.Step(2);
    }
    ASSERT_TRUE(world.RunUntil([&] { return Three()->sceneObject()->activeInHierarchy(); }, 10.0));
  }
  // Tests hand events straight to this handler instead of moving the pointer through the input,
  // which gives exact control over each finger position.
  auto* Drag() const { return Three()->MinuteHand->sceneObject()->template GetComponent<typename A::Drag>(); }
  // The clock's centre, where both hands turn.
  engine::Vec2 Pivot() const { return ScreenOf(*Three()->MinuteHand->parent()->sceneObject()); }
  // The finger at `degrees` on the clock (0 at 12, growing clockwise here), 200 pixels from the pivot.
  engine::Vec2 OnDial(float clockwise) const {
    // Sine gives x and cosine gives y, the reverse of the usual order, so that 0 points up and
    // angles grow clockwise: 90 lands 200 pixels to the right of the pivot, 180 lands 200 below
    // it.
    const float a = clockwise * engine::kDeg2Rad;
    return Pivot() + engine::Vec2(std::sin(a), std::cos(a)) * 200.0f;
  }
  // Drives the minute hand's drag handler from `from` degrees by `turn` degrees (clockwise positive).
  void TurnBy(float from, float turn, float step = 10.0f) {
    // Rounding up keeps each step no longer than `step`, and the last event lands exactly on from
    // + turn; 345 degrees at step 1 sends 345 events. Steps must stay well under half a turn,
    // because the movement between two hand positions is measured the short way: a single jump of
    // 270 would count as 90 backwards. A turn of 0 sends nothing.
    const int steps = static_cast<int>(std::ceil(std::fabs(turn) / step));
    for (int i = 1; i <= steps; ++i) {
      engine::ui::PointerEventData e;
      e.position = OnDial(from + turn * static_cast<float>(i) / static_cast<float>(steps));
      Drag()->OnDrag(e);
    }
  }

  // Each question: three faces with three distinct hours, the asked one on one face and in the text, the
  // hour hands where those hours are; one right answer per question; the scene ends a praise length on.
  void PlayTheThreeQuestions() {
    auto& t = *this;
    t.UntilSceneTwo();
    auto* two = t.Two();
    for (int q = 0; q < 3; ++q) {
      SCOPED_TRACE(q);
      ASSERT_TRUE(t.world.RunUntil([&] { return two->Answerable(); }, 10.0));
      const auto& question = *t.Question();
      ASSERT_EQ(question.size(), 3u);
      // Sets drop duplicates, so a size of 3 further down proves that the hours, and likewise the
      // faces, are all different.
      std::set<int> hours;
      std::set<const void*> faces;
      int asked = 0;
      for (const auto& entry : question) {
        hours.insert(entry.Time);
        faces.insert(entry.ClockClock.get());
        asked += entry.Correct ? 1 : 0;
        EXPECT_GE(entry.Time, 1);
        EXPECT_LE(entry.Time, 12);
        // An hour is 30 degrees, negative because clockwise lowers z. Three o'clock gives -90,
        // read as 270; with the half-hour offset of -15 it gives -105, read as 255.
        EXPECT_NEAR(LocalZ(entry.ClockClock->HourHand.get()->transform()),
                    Wrapped(-30.0f * static_cast<float>(entry.Time) + S.hourHandOffset), 0.01f);
      }
      EXPECT_EQ(hours.size(), 3u);
      EXPECT_EQ(faces.size(), 3u);
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(two->ClockNum->TimeTxt->text, std::to_string(t.Asked().Time) + S.timeSuffix);
      // Taken before the tap, so the later check measures only the praise this question adds.
      const size_t praised = t.Single(C::CommonTaiBangLa);
      // Copied on purpose: the right tap moves CurrentCount on, after which Asked() would look at
      // the next question, while the second tap below must hit the same face again.
      const auto right = t.Asked();
      t.world.Step(2);
      t.TapFace(right);
      t.world.Step(2);
      EXPECT_EQ(two->CurrentCount, q + 1);
      // A second right tap before the next question is on the faces changes nothing.
      t.TapFace(right);
      t.world.Step(2);
      EXPECT_EQ(two->CurrentCount, q + 1);
      EXPECT_EQ(t.Single(C::CommonTaiBangLa), praised + 1);
    }
    // The praise is 3 s long (placeholder): the scene ends then.
    EXPECT_FALSE(two->GameEnd);
    // The two runs add up to 3.1 s, so the first check falls before the end of the praise and the
    // second after it. The steps taken since the last right tap also count towards the 3 s.
    t.world.RunFor(2.7);
    EXPECT_FALSE(two->GameEnd);
    t.world.RunFor(0.4);
    EXPECT_TRUE(two->GameEnd);
  }
};

using ClockActs = ::testing::Types<Act7Clock, Act11Clock>;
// Gives the typed tests readable suffixes in place of the index that gtest would otherwise use. A
// further clock type needs its own branch here, or it shares the second name.
class ClockActNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, Act7Clock> ? "EightOClock" : "HalfPastEight";
  }
};
TYPED_TEST_SUITE(ClockActTest, ClockActs, ClockActNames);

TYPED_TEST(ClockActTest, SceneOneLocksThreeSecondsAfterAWrongTapAndFromTheFourthLightsTheRightFace) {
  this->UntilSceneOneTakesTaps();
  auto* one = this->One();
  // Each wrong face is paired with its own light. The loop picks by tap % 2, so tap 1 is on clock
  // 9, tap 2 on clock 5, and so on; both faces get tapped on each side of the change after the
  // third error.
  const std::pair<engine::ui::Button*, engine::Ref<engine::SceneObject>> wrong[] = {
      {one->ClickClock5.get(), one->Clock5Light}, {one->ClickClock9.get(), one->Clock9Light}};
  for (int tap = 1; tap <= 5; ++tap) {
    SCOPED_TRACE(tap);
    const auto& [face, light] = wrong[tap % 2];
    this->Tap(face->sceneObject());
    EXPECT_EQ(this->Multiple(C::CommonError), static_cast<size_t>(tap));
    EXPECT_EQ(this->Single(C::CommonZaiXCiangXiangBa), static_cast<size_t>(tap));
    EXPECT_EQ(this->Lit(light), tap <= 3) << "the tapped face lights for the first three wrong taps";
    EXPECT_EQ(this->Lit(one->CorrectLight), tap > 3) << "later the right face lights";
    // Locked for 3 s: neither a wrong nor the right tap counts.
    this->Tap(wrong[(tap + 1) % 2].first->sceneObject());
    this->Tap(one->ClickClock8->sceneObject());
    EXPECT_EQ(this->Multiple(C::CommonError), static_cast<size_t>(tap));
    EXPECT_EQ(this->Multiple(C::CommonSucc), 0u);
    // The runs add up to 2.9 s, and the locked taps above also use up part of the 3 s. Adding or
    // removing taps before this point shifts where both checks fall within the lock.
    this->world.RunFor(2.4);
    EXPECT_FALSE(one->CanClick);
    this->world.RunFor(0.5);
    EXPECT_TRUE(one->CanClick);
    EXPECT_EQ(this->LitCount(), 0) << "the light goes with the lock";
  }
  EXPECT_EQ(one->ErrorCount, 5) << "never reset within the scene";
  this->Tap(one->ClickClock8->sceneObject());
  EXPECT_FALSE(one->CanClick);
  this->Tap(one->ClickClock5->sceneObject());
  EXPECT_EQ(this->Multiple(C::CommonError), 5u) << "taps after the right one do nothing";
}

TYPED_TEST(ClockActTest, SceneOneLightsEveryFaceAfterTenIdleSecondsUntilTheNextTap) {
  this->UntilSceneOneTakesTaps();
  // The helper returns as soon as the scene takes taps, so the idle time is counted from there:
  // nothing at 9.8 s, all three lights at 10.1 s.
  this->world.RunFor(9.8);
  EXPECT_EQ(this->LitCount(), 0);
  this->world.RunFor(0.3);
  EXPECT_EQ(this->LitCount(), 3);
  this->world.RunFor(5.0);
  EXPECT_EQ(this->LitCount(), 3) << "they stay lit";
  this->Tap(this->One()->ClickClock9->sceneObject());
  EXPECT_EQ(this->LitCount(), 1) << "a tap takes the idle light off; the tapped face shows its own";
}

// A typed test cannot also take a value parameter, so each act gets its own class that joins the
// shared fixture with a random seed.
class ClockSeeds : public ClockActTest<Act7Clock>, public ::testing::WithParamInterface<uint64_t> {};
class HalfHourSeeds : public ClockActTest<Act11Clock>, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(ClockSeeds, EachQuestionShowsThreeHoursTheAskedOnceAndTakesOneRightAnswer) {
  // Seeded before the act is entered, because scene 2 draws its questions when it first shows; a
  // seed set after that would not affect them.
  engine::Random::InitState(GetParam());
  PlayTheThreeQuestions();
}
TEST_P(HalfHourSeeds, EachQuestionShowsThreeHalfHoursTheAskedOnceAndTakesOneRightAnswer) {
  engine::Random::InitState(GetParam());
  PlayTheThreeQuestions();
}
INSTANTIATE_TEST_SUITE_P(Seeds, ClockSeeds, ::testing::Values(1u, 7u, 2024u));
INSTANTIATE_TEST_SUITE_P(Seeds, HalfHourSeeds, ::testing::Values(3u, 11u));

TYPED_TEST(ClockActTest, SceneTwoWritesTwelveAndPutsAHalfHourHandHalfWayToTheNextHour) {
  this->UntilSceneTwo();
  auto* two = this->Two();
  // Set directly rather than through a drawn question, so that 12, the hour where wrapping could
  // go wrong, is covered whatever the random draw gives.
  two->ClockNum->SetTimeTxt(12);
  EXPECT_EQ(two->ClockNum->TimeTxt->text, std::string("12") + this->S.timeSuffix);
  two->ClockNum->SetTimeTxt(7);
  EXPECT_EQ(two->ClockNum->TimeTxt->text, std::string("7") + this->S.timeSuffix);
  auto* face = two->ClickClocks.front().get();
  face->Init(true, 12);
  // 12 o'clock at 0; half past 12 at -375, the same as -15.
  EXPECT_NEAR(LocalZ(face->HourHand->transform()), this->S.act == 7 ? 0.0f : 345.0f, 0.01f);
  // The first argument changes between the two Init calls, yet the hand depends on the hour alone:
  // 3 gives -90, or -105 with the half-hour offset.
  face->Init(false, 3);
  EXPECT_NEAR(LocalZ(face->HourHand->transform()), this->S.act == 7 ? 270.0f : 255.0f, 0.01f);
}

TYPED_TEST(ClockActTest, SceneTwoAnswersEachWrongTapAndKeepsTheQuestionOpenUntilTheRightOne) {
  this->UntilSceneTwo();
  auto* two = this->Two();
  ASSERT_TRUE(this->world.RunUntil([&] { return two->Answerable(); }, 10.0));
  this->world.Step(2);
  const auto& question = *this->Question();
  // Only one entry is correct, so if the first is the right one the second must be wrong.
  const auto& wrong = question.front().Correct ? question[1] : question.front();
  for (int tap = 1; tap <= 4; ++tap) {
    this->TapFace(wrong);
    this->world.Step(2);
    EXPECT_EQ(this->world.log().Count("选择错误"), static_cast<size_t>(tap));
    EXPECT_EQ(this->Multiple(C::CommonError), static_cast<size_t>(tap));
    EXPECT_EQ(this->Single(C::CommonZaiXCiangXiangBa), static_cast<size_t>(tap));
  }
  EXPECT_EQ(two->ErrorCount, 4);
  EXPECT_EQ(two->CurrentCount, 0) << "the question stays open";
  this->TapFace(this->Asked());
  this->world.Step(2);
  EXPECT_TRUE(this->world.log().Contains("选择正确"));
  // The count goes up with the right tap, but the next question accepts answers later. Waiting for
  // both means ErrorCount is read when the new question is in place.
  ASSERT_TRUE(this->world.RunUntil([&] { return two->CurrentCount == 1 && two->Answerable(); }, 5.0));
  EXPECT_EQ(two->ErrorCount, 0) << "each question starts afresh";
}

TYPED_TEST(ClockActTest, TheMinuteHandTurnsOnlyAfterThePromptAndTheHourHandTakesATwelfth) {
  this->UntilSceneThree();
  auto* three = this->Three();
  const float hourAtStart = LocalZ(*three->HourHand);
  // Act 7 starts at seven o'clock: 7 x -30 is -210, read as 150. Act 11 starts at half past eight:
  // -240 - 15 is -255, read as 105, with the minute hand at 180.
  EXPECT_NEAR(hourAtStart, this->S.act == 7 ? 150.0f : 105.0f, 0.01f);
  const float minuteAtStart = this->S.act == 7 ? 0.0f : 180.0f;
  // During the prompt the hand does not follow the finger.
  ASSERT_FALSE(this->Drag()->CanDrag);
  this->TurnBy(minuteAtStart, 60.0f);
  EXPECT_NEAR(LocalZ(*three->HourHand), hourAtStart, 0.01f);
  ASSERT_TRUE(this->world.RunUntil([&] { return this->Drag()->CanDrag; }, 5.0));

  // A secondary button, or the finger on the pivot: nothing.
  engine::ui::PointerEventData right;
  right.button = engine::ui::PointerButton::Right;
  right.position = this->OnDial(minuteAtStart + 90.0f);
  this->Drag()->OnDrag(right);
  engine::ui::PointerEventData onPivot;
  onPivot.position = this->Pivot();
  this->Drag()->OnDrag(onPivot);
  // On a world-space canvas the pivot has no screen point.
  auto* canvas = this->Drag()->m_Canvas.get();
  ASSERT_NE(canvas, nullptr);
  // The mode is saved and put back after the turn, since every later drag in this test needs the
  // pivot's screen point.
  const auto mode = canvas->renderMode;
  canvas->renderMode = engine::ui::RenderMode::WorldSpace;
  this->TurnBy(minuteAtStart, 90.0f);
  canvas->renderMode = mode;
  // One check covers all three ignored inputs: had the right button, the pivot or the world-space
  // canvas moved the hour hand, it would be off its start here.
  EXPECT_NEAR(LocalZ(*three->HourHand), hourAtStart, 0.01f);

  // 90° clockwise: the minute hand points there, the hour hand 7.5° on.
  this->TurnBy(minuteAtStart, 90.0f);
  // Clockwise is negative z, so the finger at 90 reads as 270 in act 7, and the finger at 270
  // reads as 90 in act 11.
  EXPECT_NEAR(Wrapped(three->MinuteHand->eulerAngles().z), Wrapped(-(minuteAtStart + 90.0f)), 0.05f);
  EXPECT_NEAR(LocalZ(*three->HourHand), Wrapped(hourAtStart - 7.5f), 0.05f);
  // Back again restores it.
  this->TurnBy(minuteAtStart + 90.0f, -90.0f);
  EXPECT_NEAR(LocalZ(*three->HourHand), hourAtStart, 0.05f);
  EXPECT_FALSE(three->GameEnd);
}

TYPED_TEST(ClockActTest, AForwardTurnCompletesOnceTheReadingPassesTheThresholdWithTheHandsOnTheHour) {
  this->UntilSceneThree();
  auto* three = this->Three();
  ASSERT_TRUE(this->world.RunUntil([&] { return this->Drag()->CanDrag; }, 5.0));
  const float minuteAtStart = this->S.act == 7 ? 0.0f : 180.0f;
  // Act 7 has a whole turn to go and act 11 half a turn. The drags below use steps of 1 degree,
  // because the threshold lies between 15 and 14 degrees short of 12 and a coarser step could jump
  // over it.
  const float toTwelve = 360.0f - minuteAtStart;
  // 15° short of 12 the hour hand is 1.25° short of the hour: the reading is still below the threshold.
  this->TurnBy(minuteAtStart, toTwelve - 15.0f, 1.0f);
  // The reading is in hours, 30 degrees each. 1.25 degrees short is about 0.042 of an hour, so act
  // 7 reads about 7.958 here; one degree further on it reads about 7.961, which is enough.
  EXPECT_LT(three->HourReading(), this->S.doneReading);
  EXPECT_FALSE(three->GameEnd);
  EXPECT_TRUE(this->Drag()->CanDrag);
  // 14° short it is 1.17° short: past the threshold, and the hands are placed on the hour.
  this->TurnBy(minuteAtStart + toTwelve - 15.0f, 1.0f, 1.0f);
  EXPECT_FALSE(this->Drag()->CanDrag) << "locked at once";
  EXPECT_NEAR(LocalZ(*three->MinuteHand), 0.0f, 0.01f);
  EXPECT_NEAR(LocalZ(*three->HourHand), this->S.doneHourAngle, 0.01f);
  this->TurnBy(0.0f, 90.0f);
  EXPECT_NEAR(LocalZ(*three->MinuteHand), 0.0f, 0.01f) << "the hand no longer follows";
}

TYPED_TEST(ClockActTest, TurningBackPastTwelveOClockCompletesTheSceneAsTheReadingWrapsToTwelve) {
  this->UntilSceneThree();
  auto* three = this->Three();
  ASSERT_TRUE(this->world.RunUntil([&] { return this->Drag()->CanDrag; }, 5.0));
  const float minuteAtStart = this->S.act == 7 ? 0.0f : 180.0f;
  // Anti-clockwise turns move the hour hand back by 30° each, to 12 o'clock after (360 - z) / 30 turns.
  const float turns = (360.0f - LocalZ(*three->HourHand)) / 30.0f;
  // Act 7 needs (360 - 150) / 30 = 7 turns back and act 11 needs 8.5. Stopping 0.1 turn early
  // leaves the hour hand 3 degrees past 12, a reading of about 0.1.
  const float shortOf = (turns - 0.1f) * 360.0f;
  this->TurnBy(minuteAtStart, -shortOf);
  EXPECT_LT(three->HourReading(), 0.5f) << "just after midnight the reading is near 0";
  EXPECT_TRUE(this->Drag()->CanDrag);
  // 72 degrees is 0.2 of a turn, which carries the hour hand from 3 degrees after 12 to 3 degrees
  // before it. The reading jumps from near 0 to near 12, above the threshold, although the hand
  // went backwards.
  this->TurnBy(minuteAtStart - shortOf, -72.0f);
  EXPECT_FALSE(this->Drag()->CanDrag) << "the reading passed 12";
  EXPECT_NEAR(LocalZ(*three->HourHand), this->S.doneHourAngle, 0.01f);
}

TYPED_TEST(ClockActTest, TooFewFacesForTheQuestionsAreLoggedAndTheActGoesOnToTheClock) {
  this->UntilSceneOneTakesTaps();
  // Scene 2 draws its questions when it first shows: with two faces it cannot make one.
  this->Two()->ClickClocks.pop_back();
  // Scene 1's animators are emptied as well, so the right tap must lead on without them. All of
  // this has to happen before that tap, which brings scene 2 up.
  this->One()->firstAnimators.clear();
  this->One()->clockNum8Anim = {};
  this->Tap(this->One()->ClickClock8->sceneObject());
  ASSERT_TRUE(this->world.RunUntil([&] { return this->Three()->sceneObject()->activeInHierarchy(); }, 40.0))
      << this->world.log().Joined();
  EXPECT_TRUE(this->Two()->TotalData.empty());
  // One line for each of the three questions, as each is attempted on its own.
  EXPECT_EQ(this->world.log().Count("scene 2 has 2 faces for a question of 3"), 3u);
  EXPECT_TRUE(this->world.log().Contains("scene 2 has no faces for question 1"));
  EXPECT_FALSE(this->Two()->sceneObject()->activeInHierarchy());
}

TYPED_TEST(ClockActTest, MissingClipsDoNotStopTheActFromReachingItsClock) {
  // The clips are removed before the act opens, so no scene can have picked one up, and each wait
  // that normally follows a clip has to end without it.
  for (const char* clip : {this->S.scene1Prompt, this->S.scene1Reading, this->S.scene1Digital, this->S.scene2Prompt,
                           this->S.scene3Prompt, C::CommonSucc, C::CommonTaiBangLa})
    this->RemoveClip(clip);
  this->Open();
  ASSERT_TRUE(this->world.RunUntil([&] { return this->One()->CanClick; }, 20.0));
  this->Tap(this->One()->ClickClock8->sceneObject());
  for (int q = 0; q < 3; ++q) {
    ASSERT_TRUE(this->world.RunUntil([&] { return this->Two()->Answerable(); }, 40.0)) << q;
    this->world.Step(2);
    // The right face comes from the scene's own lookup here, not from the fixture's search through
    // the question data.
    this->Tap(this->Two()->GetCurrentCoutCorrect()->sceneObject());
  }
  ASSERT_TRUE(this->world.RunUntil([&] { return this->Drag()->CanDrag; }, 20.0)) << this->world.log().Joined();
}

using Act7Test = ClockActTest<Act7Clock>;
using Act11Test = ClockActTest<Act11Clock>;

TEST_F(Act7Test, TheClockSetToEightPlaysTheClosingAnimationAndClipThenRecordsTheAct) {
  UntilSceneThree();
  ASSERT_TRUE(world.RunUntil([&] { return Drag()->CanDrag; }, 5.0));
  ASSERT_FALSE(Three()->AniDragClock->enabled());
  // 350 degrees is enough: the reading passes its threshold between 15 and 14 degrees short of the
  // hour, so the last 5-degree step completes the turn and the hands are placed on eight.
  TurnBy(0.0f, 350.0f, 5.0f);
  world.Step(2);
  EXPECT_TRUE(Three()->AniDragClock->enabled());
  EXPECT_EQ(Multiple(C::Task7Closing), 1u);
  world.RunFor(1.9);
  EXPECT_FALSE(Three()->GameEnd) << "the closing clip is 2 s";
  EXPECT_EQ(Nav()->CurrentProcedure, 7);
  world.RunFor(0.3);
  EXPECT_EQ(Nav()->CurrentProcedure, 8);
  EXPECT_NE(RecordFile().find(R"({"SceneID":7,"Finished":true})"), std::string::npos);
}

TEST_F(Act11Test, AfterNineOClockTheClosingClipPlaysThenTheBusDrivesOffBeforeTheActIsRecorded) {
  UntilSceneThree();
  ASSERT_TRUE(world.RunUntil([&] { return Drag()->CanDrag; }, 5.0));
  // The drive is checked relative to this position, so the test does not depend on where the
  // content places the bus.
  auto* cars = Act()->Cars.get();
  const float start = cars->anchoredPosition().x;
  // From half past, 170 degrees leads to 10 short of 12, which is past the threshold as in act 7.
  TurnBy(180.0f, 170.0f, 5.0f);
  world.Step(2);
  // Unlike act 7, where the scene stays unfinished while its closing clip plays, this scene ends
  // at once and the page does the closing.
  EXPECT_TRUE(Three()->GameEnd) << "no closing step in the scene";
  EXPECT_EQ(Multiple(C::Task11Closing), 1u) << "the page's closing clip";
  // The checks from here follow one timeline: 2 s of clip, 1 s of pause and 3 s of driving, about
  // 6 s in all. They fall at 1.9, 2.1, 2.9, 4.4, 5.8 and 6.2 s, so changing one run moves all the
  // later ones.
  world.RunFor(1.9);
  EXPECT_TRUE(Act()->GetNodeActive("mGameScene3"));
  world.RunFor(0.2);
  EXPECT_FALSE(Act()->GetNodeActive("mGameScene3"));
  world.RunFor(0.8);
  EXPECT_NEAR(cars->anchoredPosition().x, start, 0.01f) << "a second's pause";
  world.RunFor(1.5);
  EXPECT_GT(cars->anchoredPosition().x, start + 100.0f);
  EXPECT_LT(cars->anchoredPosition().x, start + 800.0f);
  EXPECT_EQ(Nav()->CurrentProcedure, 11);
  world.RunFor(1.4);
  // At about 2.8 s of the 3 s drive the bus is already within 5 of its end. At constant speed it
  // would still be about 53 short, so this also holds the drive to slowing down at the end.
  EXPECT_NEAR(cars->anchoredPosition().x, start + 800.0f, 5.0f) << "800 to the right in 3 s";
  EXPECT_EQ(Nav()->CurrentProcedure, 11);
  world.RunFor(0.4);
  EXPECT_EQ(Nav()->CurrentProcedure, 12);
  EXPECT_NE(RecordFile().find(R"({"SceneID":11,"Finished":true})"), std::string::npos);
}

}  // namespace
}  // namespace orvo::bus
