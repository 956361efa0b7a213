// Chapter 1 on the shipped page: the intro, taps on the shapes of both pictures, the idle hint and the
// assistant, all through the engine's pointer input.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "subgames/shapes/chapter1/GChapter1MainUI.h"
#include "subgames/shapes/chapter1/GChapter1Play.h"
#include "subgames/shapes/tests/ShapesWorld.h"

namespace orvo::shapes {
namespace {

using C = GraphConstants;

class Chapter1Test : public testing::ShapesVisit {
 protected:
  GChapter1MainUI* Ui() const { return Page<GChapter1MainUI>(); }
  GChapter1Play* Play() const { return Ui()->Play(); }
  engine::SceneObject* Shape(int level, const std::string& name) const {
    return Node(Ui(), "mMainPlay/Level" + std::to_string(level) + "/" + name);
  }
  GChapter1ResponseItem* Item(int level, const std::string& name) const {
    auto* node = Shape(level, name);
    return node == nullptr ? nullptr : node->GetComponent<GChapter1ResponseItem>();
  }
  void EnterPastIntro() {
    Enter();
    ASSERT_TRUE(UntilMaskHidden(Ui()));
  }
  // Taps a shape and waits for its feedback to end.
  void TapShape(int level, const std::string& name) {
    Tap(Shape(level, name));
    ASSERT_TRUE(UntilMaskHidden(Ui(), 60.0)) << name;
  }
  bool Lit(int level, const std::string& name) const {
    auto* item = Item(level, name);
    return item != nullptr && item->isSelected && item->selected && item->selected->activeSelf() &&
           item->unSelected && !item->unSelected->activeSelf();
  }
  bool AnimatorIn(const char* state) const {
    auto* animator = Play()->anim.get();
    return animator != nullptr && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
};

TEST_F(Chapter1Test, TheIntroRunsUnderTheMaskAndShowsTheGuideHand) {
  Enter();
  auto* ui = Ui();
  EXPECT_TRUE(MaskShown(ui));
  EXPECT_TRUE(AnimatorIn("mMainPlay_in"));
  ASSERT_TRUE(world.RunUntil([&] { return Single(C::GChapter1KCB) == 1; }, 1.0));
  // Opening narration 2 s, then the tap instruction and 1 s, the hand for 2 s, 2 s more, the second
  // narration (2 s): about 9 s in all.
  const double guide = world.SecondsUntil([&] { return Single(C::GChapter1GuideClick) == 1; });
  EXPECT_NEAR(guide, 2.0, 0.1);
  EXPECT_TRUE(AnimatorIn("mMainPlay_Move"));
  const double hand = world.SecondsUntil([&] { return ui->GuideClickObject()->activeSelf(); });
  EXPECT_NEAR(hand, 1.0, 0.1);
  const double handShown = world.SecondsUntil([&] { return !ui->GuideClickObject()->activeSelf(); });
  EXPECT_NEAR(handShown, 2.0, 0.1);
  const double second = world.SecondsUntil([&] { return Single(C::GChapter1KCB2) == 1; });
  EXPECT_NEAR(second, 2.0, 0.1);
  EXPECT_TRUE(MaskShown(ui));
  EXPECT_NEAR(world.SecondsUntil([&] { return !MaskShown(ui); }), 2.0, 0.1);
}

TEST_F(Chapter1Test, BothPicturesPlayToTheEndAndThePageRecordsItself) {
  EnterPastIntro();
  auto* play = Play();

  TapShape(1, "Graph1_YuanXing");
  EXPECT_TRUE(Lit(1, "Graph1_YuanXing"));
  EXPECT_EQ(Single(C::GChapter1YuanXing), 1u);
  EXPECT_EQ(play->levelCompleteType, (std::vector<int32_t>{1}));

  // A found shape plays the tap sound only: no highlight, no name, no mask, no count.
  const size_t taps = Single(C::GChapter1ClickVoice);
  const size_t highlights = Single(C::GChapter1HighLightVoice);
  Tap(Shape(1, "Graph1_YuanXing"));
  EXPECT_FALSE(MaskShown(Ui()));
  world.RunFor(3.0);
  EXPECT_EQ(Single(C::GChapter1ClickVoice), taps + 1);
  EXPECT_EQ(Single(C::GChapter1HighLightVoice), highlights);
  EXPECT_EQ(Single(C::GChapter1YuanXing), 1u);
  EXPECT_EQ(play->levelCompleteType.size(), 1u);

  TapShape(1, "Graph2_SanJiaoXing");
  TapShape(1, "Graph4_LingXing");
  EXPECT_EQ(play->curLevel, 1);
  EXPECT_FALSE(Lit(1, "Graph3_YuanXing"));

  // The fourth kind ends the picture although a circle is still unfound: it is lit with the rest.
  Tap(Shape(1, "Graph5_ChangFangXing"));
  ASSERT_TRUE(world.RunUntil([&] { return play->curLevel == 2; }, 10.0));
  EXPECT_TRUE(Lit(1, "Graph3_YuanXing"));
  EXPECT_TRUE(MaskShown(Ui())) << "the level change runs under the mask";

  // Sixteen chimes, 0.35 s apart, then the second picture is open (finer frames tell 0.35 s from 0.3 s).
  world.SetDt(1.0 / 120.0);
  std::vector<double> chimes;
  double t = 0.0;
  size_t seen = Single(C::GChapter1Ding);
  while (MaskShown(Ui()) && t < 20.0) {
    world.Step(1);
    t += world.dt();
    for (size_t now = Single(C::GChapter1Ding); seen < now; ++seen) chimes.push_back(t);
  }
  ASSERT_EQ(chimes.size(), 16u);
  for (size_t i = 1; i < chimes.size(); ++i)
    EXPECT_NEAR(chimes[i] - chimes[i - 1], 0.35, world.dt() + 1e-6) << i;
  world.SetDt(1.0 / 30.0);
  EXPECT_TRUE(play->levelCompleteType.empty());
  EXPECT_FALSE(play->level1->activeSelf());
  EXPECT_TRUE(play->level2->activeSelf());

  TapShape(2, "Graph1_HuXing");
  TapShape(2, "Graph2_TiXing");
  // A second trapezoid lights and speaks its name but does not count.
  TapShape(2, "Graph4_TiXing");
  EXPECT_TRUE(Lit(2, "Graph4_TiXing"));
  EXPECT_EQ(Single(C::GChapter1TiXing), 2u);
  EXPECT_EQ(play->levelCompleteType, (std::vector<int32_t>{2, 3}));
  TapShape(2, "Graph3_ShanXing");
  TapShape(2, "Graph5_BanYuanXing");
  EXPECT_FALSE(std::filesystem::exists(RecordPath()));
  Tap(Shape(2, "Graph6_PingXingSiBian"));

  ASSERT_TRUE(world.RunUntil([&] { return OpenChapter() == 2; }, 30.0)) << world.log().Joined();
  EXPECT_EQ(RecordFile(), R"([{"SceneID":1,"Finished":true}])");
  EXPECT_EQ(Single(C::GreatVoice), 1u);
  EXPECT_EQ(Single(C::GChapter1EndVoice), 1u);
  EXPECT_TRUE(Nav()->GetNodeActive("mBtnPre"));
  EXPECT_TRUE(
      world.log().Contains("成功存储对象 " + RecordPath().string() + R"( [{"SceneID":1,"Finished":true}])"))
      << world.log().Joined();
}

TEST_F(Chapter1Test, TheHintComesFiveSecondsAfterTheIntroThenEveryFiveSecondsPlusItsLength) {
  EnterPastIntro();
  const double first = world.SecondsUntil([&] { return Single(C::GChapterGuideVoice) == 1; });
  EXPECT_NEAR(first, 5.0, 0.1);
  EXPECT_TRUE(MaskShown(Ui()));
  // The hint clip lasts 1 s.
  const double second = world.SecondsUntil([&] { return Single(C::GChapterGuideVoice) == 2; });
  EXPECT_NEAR(second, 6.0, 0.1);
  EXPECT_FALSE(Ui() == nullptr);

  // A tap re-arms it: no hint for 5 s after the tap's feedback.
  TapShape(1, "Graph1_YuanXing");
  const size_t hints = Single(C::GChapterGuideVoice);
  world.RunFor(4.8);
  EXPECT_EQ(Single(C::GChapterGuideVoice), hints);
  world.RunFor(0.4);
  EXPECT_EQ(Single(C::GChapterGuideVoice), hints + 1);
}

TEST_F(Chapter1Test, TheAssistantTellsOneFactUnderTheMaskAndTheStopButtonEndsIt) {
  EnterPastIntro();
  auto* ui = Ui();
  auto* play = Play();
  Tap(Node(ui, "mAIBtn"));
  EXPECT_TRUE(ui->isPlayingAIVoice);
  EXPECT_EQ(Single(C::GChapter1ClickAI), 1u);
  EXPECT_FALSE(MaskShown(ui)) << "the first chime plays before the mask";
  // A second press while the talk runs starts nothing.
  Tap(Node(ui, "mAIBtn"));
  EXPECT_EQ(Single(C::GChapter1ClickAI), 1u);

  ASSERT_TRUE(world.RunUntil([&] { return play->aiTalk->activeSelf(); }, 5.0));
  EXPECT_TRUE(MaskShown(ui));
  EXPECT_EQ(Single(C::GChapter1AwakeAI), 1u);
  int shown = -1;
  for (size_t i = 0; i < play->talkImgs.size(); ++i) {
    if (play->talkImgs[i]->activeSelf()) {
      EXPECT_EQ(shown, -1) << "one picture at a time";
      shown = static_cast<int>(i);
    }
  }
  ASSERT_GE(shown, 0);
  EXPECT_EQ(Single(ui->aiVoice[static_cast<size_t>(shown)]), 1u) << "the picture belongs to the fact spoken";

  ASSERT_TRUE(world.RunUntil([&] { return !play->aiTalk->activeSelf(); }, 5.0));
  EXPECT_FALSE(MaskShown(ui));
  EXPECT_FALSE(ui->isPlayingAIVoice);
  EXPECT_NEAR(world.SecondsUntil([&] { return Single(C::GChapterGuideVoice) == 1; }), 5.0, 0.1)
      << "the hint is re-armed";
}

TEST_F(Chapter1Test, StoppingTheAssistant) {
  struct Case {
    const char* when;
    double afterPress;  // seconds between the press and the stop
  };
  // The chime lasts 0.5 s, the wake-up clip 1 s, then 0.5 s, then the fact (2 s).
  const Case cases[] = {{"during the first chime", 0.2}, {"during the fact", 2.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    EnterPastIntro();
    auto* ui = Ui();
    auto* play = Play();
    Tap(Node(ui, "mAIBtn"));
    world.RunFor(c.afterPress - 3 * world.dt());
    const bool talking = play->aiTalk->activeSelf();
    Tap(Node(ui, "StopAIBtn"));
    EXPECT_FALSE(ui->isPlayingAIVoice);
    EXPECT_FALSE(play->aiTalk->activeSelf());
    EXPECT_FALSE(MaskShown(ui));
    EXPECT_FALSE(OrvoFramework::GameMain::Audio()->IsSinglePlaying());
    const size_t awake = Single(C::GChapter1AwakeAI);
    world.RunFor(4.0);
    EXPECT_EQ(Single(C::GChapter1AwakeAI), awake) << "the talk does not go on";
    EXPECT_FALSE(MaskShown(ui));
    if (talking)
      EXPECT_EQ(awake, 1u);
    else
      EXPECT_EQ(awake, 0u);
    world.runtime().scenes().RegisterBuilder("Hub", [](engine::Scene&) {});
    world.runtime().scenes().LoadScene("Hub");
    world.Step(3);
  }
}

TEST_F(Chapter1Test, MissingClipsNeverStopThePlay) {
  for (const char* clip :
       {C::GChapter1KCB, C::GChapter1KCB2, C::GChapter1HighLightVoice, C::GChapter1YuanXing})
    RemoveClip(clip);
  Enter();
  ASSERT_TRUE(UntilMaskHidden(Ui(), 10.0));
  TapShape(1, "Graph1_YuanXing");
  EXPECT_TRUE(Lit(1, "Graph1_YuanXing"));
  EXPECT_EQ(Play()->levelCompleteType, (std::vector<int32_t>{1}));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "未找到音频"));
}

}  // namespace
}  // namespace orvo::shapes
