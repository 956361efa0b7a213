// Chapter 2 on the shipped page: the question table, right and wrong taps, the star, the stages and the
// end, through the engine's pointer input.
#include <gtest/gtest.h>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/SkeletonComponents.h"
#include "subgames/shapes/chapter2/GChapter2MainUI.h"
#include "subgames/shapes/chapter2/GChapter2Play.h"
#include "subgames/shapes/tests/ShapesWorld.h"

namespace orvo::shapes {
namespace {

using C = GraphConstants;
using K = EGraphChapter2Type;

// Play() uses the page without a null check, so a test has to enter chapter 2 before calling it.
// The shape helpers take a zero-based stage number, the same numbering as curLevel.
class Chapter2Test : public testing::ShapesVisit {
 protected:
  GChapter2MainUI* Ui() const { return Page<GChapter2MainUI>(); }
  GChapter2Play* Play() const { return Ui()->Play(); }
  // The path starts below the page: stage 0 with "Graph1_YuanXing" looks up
  // mMainPlay/Stage0/Graph1_YuanXing.
  engine::SceneObject* Shape(int stage, const std::string& name) const {
    return Node(Ui(), "mMainPlay/Stage" + std::to_string(stage) + "/" + name);
  }
  GChapter2ResponseItem* Item(int stage, const std::string& name) const {
    auto* node = Shape(stage, name);
    return node == nullptr ? nullptr : node->GetComponent<GChapter2ResponseItem>();
  }
  // Flag and pictures must agree: isSelected set, the selected picture on and the unselected one
  // off. A missing node or component also gives false, so a false result alone does not prove that
  // the shape exists.
  bool Lit(int stage, const std::string& name) const {
    auto* item = Item(stage, name);
    return item != nullptr && item->isSelected && item->selected->activeSelf() &&
           !item->unSelected->activeSelf();
  }
  // Enters page 2 and waits for its first question to be asked.
  void EnterPastIntro() {
    EnterAt(2);
    // A failed ASSERT in this helper returns only from the helper; the calling test runs on.
    ASSERT_TRUE(world.RunUntil([&] { return Single(C::GChapter2Q1) == 1; }, 10.0));
    ASSERT_TRUE(UntilMaskHidden(Ui()));
  }
  // Taps a right shape and waits for its star to finish (the mask goes, or the next question starts).
  void TapRight(int stage, const std::string& name) {
    Tap(Shape(stage, name));
    // Checked before the wait below, because after an ignored tap the mask would still be hidden
    // and that wait would pass at once.
    ASSERT_TRUE(MaskShown(Ui())) << name;
    ASSERT_TRUE(UntilMaskHidden(Ui(), 30.0)) << name;
  }
};

TEST_F(Chapter2Test, EachStageAsksItsTwoKindsWithTheirClips) {
  struct Row {
    int stage, question;
    K kind;
    const char* clip;
  };
  const Row rows[] = {{0, 0, K::YuanXing, C::GChapter2Q1},      {0, 1, K::ZhengFangXing, C::GChapter2Q2},
                      {1, 0, K::ChangFangXing, C::GChapter2Q3}, {1, 1, K::TiXing, C::GChapter2Q4},
                      {2, 0, K::SanJiaoXing, C::GChapter2Q5},   {2, 1, K::PingXingSibian, C::GChapter2Q6}};
  EnterAt(2);
  auto* play = Play();
  for (const Row& row : rows) {
    // The trace number joins both indices: stage 2, question 1 shows as 21.
    SCOPED_TRACE(row.stage * 10 + row.question);
    EXPECT_EQ(AskedKindOf(row.stage, row.question), row.kind);
    EXPECT_EQ(play->voiceDic.at(row.stage).at(static_cast<size_t>(row.question)), row.clip);
    // Level and question are set directly, so GetCorrectType() is checked for each row without
    // playing up to it.
    play->curLevel = row.stage;
    play->quesstionIndex = row.question;
    EXPECT_EQ(play->GetCorrectType(), row.kind);
  }
  // The table covers stages 0 to 2; 3 lies just past its end and -1 just before its start, and
  // both fall back to the same kind.
  EXPECT_EQ(AskedKindOf(3, 0), K::YuanXing) << "any other stage asks for circles";
  EXPECT_EQ(AskedKindOf(-1, 1), K::YuanXing);
}

TEST_F(Chapter2Test, ThreeStagesPlayToTheEndAndThePageRecordsItself) {
  EnterPastIntro();
  auto* play = Play();

  // Two circles: the question stays open after the first.
  TapRight(0, "Graph1_YuanXing");
  EXPECT_TRUE(Lit(0, "Graph1_YuanXing"));
  EXPECT_EQ(play->quesstionIndex, 0);
  EXPECT_FALSE(play->Star->sceneObject()->activeSelf()) << "the star is hidden when it has played";

  // A wrong kind: the tap sound, the error sound, nothing lit, and the repeat still comes.
  const size_t taps = Single(C::GChapter1ClickVoice);
  Tap(Shape(0, "Graph4_BanYuanXing"));
  EXPECT_EQ(Single(C::GChapter1ClickVoice), taps + 1);
  EXPECT_EQ(Single(C::ErrorVoice), 1u);
  EXPECT_FALSE(Lit(0, "Graph4_BanYuanXing"));
  EXPECT_FALSE(MaskShown(Ui()));
  ASSERT_GT(world.SecondsUntil([&] { return Single(C::GChapter2Q1) == 2; }, 6.0), 0.0)
      << "the question is asked again";
  ASSERT_TRUE(UntilMaskHidden(Ui()));

  // This is the second circle, so it completes the question. The test therefore waits for the next
  // question's clip and then for the mask, where TapRight would wait for the mask alone.
  Tap(Shape(0, "Graph3_YuanXing"));
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::GChapter2Q2) == 1; }, 10.0));
  ASSERT_TRUE(UntilMaskHidden(Ui()));
  EXPECT_EQ(play->quesstionIndex, 1);
  EXPECT_TRUE(Lit(0, "Graph1_YuanXing")) << "shapes found under the first question stay lit";

  // A found shape plays the tap sound only.
  const size_t before = Single(C::GChapter1ClickVoice);
  Tap(Shape(0, "Graph1_YuanXing"));
  EXPECT_EQ(Single(C::GChapter1ClickVoice), before + 1);
  // The count stays at 1 although squares are now asked for and this is a circle: a shape already
  // found is not judged as a wrong answer.
  EXPECT_EQ(Single(C::ErrorVoice), 1u);
  EXPECT_FALSE(MaskShown(Ui()));

  // One square is enough for the second question, so this single tap also completes stage 0.
  Tap(Shape(0, "Graph2_ZhengFangXing"));
  // The stage closes: the shapes never asked for are coloured, then stage 1 opens.
  ASSERT_TRUE(world.RunUntil([&] { return play->curLevel == 1; }, 10.0));
  // Neither shape was ever a right answer, and Graph4 was still unlit after its wrong tap. Both
  // are read as soon as curLevel becomes 1, so the colouring has to come before the level changes.
  EXPECT_TRUE(Lit(0, "Graph4_BanYuanXing"));
  EXPECT_TRUE(Lit(0, "Graph5_SanJiaoXing"));
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::GChapter2Q3) == 1; }, 10.0));
  // activeInHierarchy also notices a parent that was switched off, so this holds whether the stage
  // or the shape itself was hidden.
  EXPECT_FALSE(Shape(0, "Graph1_YuanXing")->activeInHierarchy());
  EXPECT_TRUE(Shape(1, "Graph1_ChangFangXing")->activeInHierarchy());
  ASSERT_TRUE(UntilMaskHidden(Ui()));

  TapRight(1, "Graph1_ChangFangXing");
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::GChapter2Q4) == 1; }, 10.0));
  ASSERT_TRUE(UntilMaskHidden(Ui()));
  TapRight(1, "Graph2_TiXing");
  // One of the two TiXing shapes is still to be found, so the stage must not advance yet.
  EXPECT_EQ(play->curLevel, 1);
  Tap(Shape(1, "Graph3_TiXing"));
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::GChapter2Q5) == 1; }, 15.0));
  ASSERT_TRUE(UntilMaskHidden(Ui()));
  TapRight(2, "Graph1_SanJiaoXing");
  Tap(Shape(2, "Graph3_SanJiaoXing"));
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::GChapter2Q6) == 1; }, 10.0));
  ASSERT_TRUE(UntilMaskHidden(Ui()));
  // With one answer left there must be no record, which ties the file read further down to the end
  // of the chapter.
  EXPECT_FALSE(std::filesystem::exists(RecordPath()));
  Tap(Shape(2, "Graph2_PingXingSiBian"));

  // The closing picture is the later step of the end, so the reward picture must already be
  // showing when it appears.
  ASSERT_TRUE(world.RunUntil([&] { return play->stage2Img->activeSelf(); }, 20.0));
  EXPECT_TRUE(play->succImg->activeSelf());
  EXPECT_TRUE(MaskShown(Ui()));
  ASSERT_TRUE(world.RunUntil([&] { return OpenChapter() == 3; }, 20.0));
  // The whole text is compared, so an extra entry or a second record of the same scene would fail.
  EXPECT_EQ(RecordFile(), R"([{"SceneID":2,"Finished":true}])");
  EXPECT_EQ(Single(C::GChapter2EndVoice), 1u);
}

TEST_F(Chapter2Test, OnlyTheStarsOwnAnimationEndsARightAnswer) {
  // A star that can also play another animation.
  auto data = std::make_shared<engine::anim::SkeletonData>();
  data->name = "Star";
  // The lengths matter below: "animation" lasts 1 s and "twinkle" 0.5 s.
  data->AddAnimation({"animation", 1.0f, {}});
  data->AddAnimation({"twinkle", 0.5f, {}});
  shell->assets["Assets/ProjectSpace/Graph/BundlePacks/Skeletons/Star.skeleton"] =
      engine::anim::MakeSkeletonAsset(data);
  EnterPastIntro();
  auto* play = Play();
  auto* star = play->Star.get();
  ASSERT_NE(star, nullptr);
  star->skeletonData = engine::anim::MakeSkeletonAsset(data);
  // The new data is put on the live component as well, and Initialize() must follow the swap so
  // that state() works from the data with both animations.
  star->Initialize();

  TapRight(0, "Graph1_YuanXing");
  Tap(Shape(0, "Graph3_YuanXing"));
  ASSERT_TRUE(MaskShown(Ui()));
  // Track 0 is the star's own track, so "twinkle" takes the place of the running "animation"
  // before that can end.
  star->state()->SetAnimation(0, "twinkle", false);
  // Six times the length of "twinkle", so its end has certainly passed while the question must
  // still be waiting.
  world.RunFor(3.0);
  EXPECT_EQ(Single(C::GChapter2Q2), 0u) << "another animation's end does not move on";
  EXPECT_TRUE(MaskShown(Ui()));
  // Playing the expected animation to its end releases the same pending answer, without another
  // tap.
  star->state()->SetAnimation(0, "animation", false);
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::GChapter2Q2) == 1; }, 5.0));
}

}  // namespace
}  // namespace orvo::shapes

namespace orvo::shapes {
namespace {

// Without its star animation a right answer still counts (nothing waits for a star that never ends).
TEST_F(Chapter2Test, ARightAnswerCountsWithoutTheStar) {
  EnterPastIntro();
  auto* star = Play()->Star.get();
  star->skeletonData = nullptr;
  star->Initialize();
  // Confirms the precondition: after Initialize() with no data there is no animation state whose
  // end could be awaited.
  ASSERT_EQ(star->state(), nullptr);
  // TapRight is not used here, as it insists on seeing the mask straight after the tap.
  Tap(Shape(0, "Graph1_YuanXing"));
  ASSERT_TRUE(UntilMaskHidden(Ui(), 3.0));
  EXPECT_TRUE(Lit(0, "Graph1_YuanXing"));
  Tap(Shape(0, "Graph3_YuanXing"));
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::GChapter2Q2) == 1; }, 5.0));
}

}  // namespace
}  // namespace orvo::shapes
