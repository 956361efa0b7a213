// The celebration on the controller: the ending starts once, on the first frame the animation shows 98 %
// of its length, looping or not; the iris closes in 2 s while the music fades, then the sentence is
// spoken and typed in 5 s before the story steps on; without its clip the celebration never ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Image.h"
#include "subgames/excavator/chapters/S8State.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/tests/ChapterWorld.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"
#include "subgames/excavator/tests/ShippedStory.h"

namespace orvo::excavator {
namespace {

constexpr int kChapter = 11;
constexpr const char* kOver = "播放结束";

// Chapter 11 is the celebration: an animation on the page (its clip written to a content folder), the
// iris, the curtain and the text, the last three hidden or empty.
class CelebrationTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    for (const char* clip : {S8State::kMusic, S8State::kVoice, S8State::kTyping}) Clip(clip, 0.5);
    root = std::filesystem::path(world.dataDir().path()) / "content";
    std::filesystem::create_directories(root / "Anim");
  }
  // A clip of `length` seconds named `name`, moving the page's "House" up and down.
  std::string WriteClip(const std::string& name, double length, bool loop) {
    std::ofstream(root / "Anim" / (name + ".anim"))
        << R"({"name": ")" << name << R"(", "loop": )" << (loop ? "true" : "false") << R"(, "length": )" << length
        << R"(, "curves": [{"path": "House", "property": "localPosition.y", "keys": [[0, 0], [)" << length / 2
        << R"(, 40], [)" << length << R"(, 0]]}]})";
    return "Anim/" + name + ".anim";
  }
  // The chapter started with its page's animation holding the clip at `address` ("" for a page without
  // an animation).
  void Start(const std::string& address) {
    world.AddContentRoot(root.string());
    const std::string animation = address.empty() ? "" : R"({"type": "Animation", "clip": ")" + address + R"(", "clips": [")" +
                                                              address + R"("]}, )";
    const std::string field = address.empty() ? "" : R"("_ani": {"ref": "", "component": "Animation"}, )";
    StartAt(kChapter, R"({"name": "Celebration", "components": [)" + animation + R"({"type": "S8State", )" + field +
                          R"("_circle": {"ref": "Iris"}, "_blackCurtain": {"ref": "Curtain"},
          "_text": {"ref": "Curtain/Sentence", "component": "Text"}}],
        "children": [{"name": "House"}, {"name": "Curtain", "active": false, "children": [
            {"name": "Sentence", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ""}]}]},
          {"name": "Iris", "active": false}]})");
    ASSERT_TRUE(world.RunUntil([&] { return (chapter = S8State::Instance()) != nullptr; }, 1.0));
    started = engine::Time::timeAsDouble();
  }
  double Elapsed() const { return engine::Time::timeAsDouble() - started; }
  float IrisScale() const { return chapter->_circle->transform().localScale().x; }
  std::string Typed() const { return chapter->_text->text; }
  bool Voiced() const {
    auto* voice = AudioManager::Instance()->VoiceAudioSource.get();
    return voice && voice->isPlaying() && voice->clip() && voice->clip()->name() == S8State::kVoice;
  }

  std::filesystem::path root;
  S8State* chapter = nullptr;
  double started = 0;
};

// Looping or not, the ending starts on the first frame whose animation shows at least 98 % of the clip,
// and only once.
class CelebrationEndTest : public CelebrationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CelebrationEndTest, TheEndingStartsOnceOnTheFirstFrameThatSeesNinetyEightPercent) {
  Start(WriteClip(S8State::kClip, 4, GetParam()));
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_14"), 1u);
  EXPECT_FALSE(rig->activeSelf());
  ASSERT_TRUE(chapter->state);
  // The chapter reads the state in its frame update, before the animation advances in the same frame:
  // the ending comes in the frame after the one that took the clip to 98 %.
  float before = 0, seen = 0;
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains(kOver); }, 10, [&] {
    if (!world.log().Contains(kOver)) {
      before = seen;
      seen = chapter->state.normalizedTime();
    }
  }));
  EXPECT_GE(seen, S8State::kEndAt);
  EXPECT_LT(before, S8State::kEndAt);
  EXPECT_NEAR(Elapsed(), 0.98 * 4, 0.1);
  EXPECT_TRUE(chapter->_isDone);
  EXPECT_TRUE(chapter->_circle->activeSelf());
  EXPECT_TRUE(chapter->_blackCurtain->activeSelf());
  world.RunFor(6);
  EXPECT_EQ(world.log().Count(kOver), 1u);
}

INSTANTIATE_TEST_SUITE_P(OnceOrLooping, CelebrationEndTest, ::testing::Bool());

TEST_F(CelebrationTest, TheIrisClosesInTwoSecondsAsTheMusicFadesThenTheSentenceIsSpokenAndTypedInFive) {
  Start(WriteClip(S8State::kClip, 2, false));
  auto* bgm = AudioManager::Instance()->BgmAudioSource.get();
  ASSERT_NE(bgm, nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains(kOver); }, 5));
  const double end = engine::Time::timeAsDouble();
  auto since = [&] { return engine::Time::timeAsDouble() - end; };
  // Half-way the iris and the music are on their way down (eased, not linear).
  world.RunFor(1);
  EXPECT_GT(IrisScale(), 0.1f);
  EXPECT_LT(IrisScale(), 0.5f);
  EXPECT_TRUE(bgm->isPlaying());
  EXPECT_GT(bgm->volume(), 0.1f);
  EXPECT_LT(bgm->volume(), 0.5f);
  EXPECT_FALSE(Voiced());
  EXPECT_EQ(Typed(), "");
  ASSERT_TRUE(world.RunUntil([&] { return Voiced(); }, 2));
  EXPECT_NEAR(since(), S8State::kIrisSeconds, 0.1);
  EXPECT_NEAR(IrisScale(), 0, 1e-4);
  EXPECT_FALSE(bgm->isPlaying());
  // Half the typing time shows about half the sentence; the whole shows at the end of it.
  world.RunFor(S8State::kTypingSeconds / 2);
  const std::string whole = S8State::kSentence;
  EXPECT_GT(Typed().size(), 0u);
  EXPECT_LT(Typed().size(), whole.size());
  EXPECT_EQ(whole.rfind(Typed(), 0), 0u) << Typed();
  EXPECT_EQ(canvas->_curStateIndex, kChapter);
  // (The chapter goes as the story steps on: what it typed is read while it is there.)
  std::string last;
  ASSERT_TRUE(world.RunUntil([&] { return canvas->_curStateIndex != kChapter; }, 4, [&] {
    if (S8State::Instance() != nullptr) last = Typed();
  }));
  EXPECT_NEAR(since(), S8State::kIrisSeconds + S8State::kTypingSeconds, 0.1);
  EXPECT_EQ(canvas->_curStateIndex, kChapter + 1);
  EXPECT_NE(RecordText().find(R"({"SceneID":11,"Finished":true})"), std::string::npos) << RecordText();
  // The last frame it was seen it lacked at most the final character (three bytes), which the typing
  // writes in the frame that hands over.
  EXPECT_EQ(whole.rfind(last, 0), 0u) << last;
  EXPECT_GE(last.size() + 3, whole.size()) << last;
}

// Left by the back arrow while the iris closes or the sentence is typed, the celebration hands over
// nothing afterwards: the chapter left to stays.
class CelebrationLeftTest : public CelebrationTest, public ::testing::WithParamInterface<double> {};

TEST_P(CelebrationLeftTest, LeftMidEndingItStepsTheStoryOnNoMore) {
  Start(WriteClip(S8State::kClip, 1, false));
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains(kOver); }, 3));
  world.RunFor(GetParam());
  ASSERT_TRUE(world.RunUntil([&] { return NextLoaded(); }, 2));
  canvas->LastState(true);
  world.RunFor(10);
  EXPECT_EQ(canvas->_curStateIndex, kChapter - 1);
  EXPECT_EQ(Current(), kChapter - 1);
}

// During the iris, and during the typing.
INSTANTIATE_TEST_SUITE_P(IrisOrTyping, CelebrationLeftTest, ::testing::Values(1.0, 4.0));

// Without a clip named for it the celebration cannot tell that it is over: it stays, and says why.
class CelebrationWithoutClipTest : public CelebrationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CelebrationWithoutClipTest, TheCelebrationNeverEnds) {
  const bool animated = GetParam();
  Start(animated ? WriteClip("Parade", 1, false) : "");
  world.RunFor(20);
  EXPECT_FALSE(world.log().Contains(kOver));
  EXPECT_FALSE(chapter->_circle->activeSelf());
  EXPECT_EQ(canvas->_curStateIndex, kChapter);
  EXPECT_TRUE(world.log().Contains(animated ? "[excavator] site 8: no clip" : "[excavator] site 8: no animation"));
}

// A page whose animation plays a clip of another name, and a page without an animation.
INSTANTIATE_TEST_SUITE_P(OtherClipOrNone, CelebrationWithoutClipTest, ::testing::Bool());

// A one-shot clip shorter than the frames around its 98 % can end between two frames: it has still
// been played through.
TEST_F(CelebrationTest, AShortOneShotClipThatEndsBetweenTwoFramesStillEndsTheCelebration) {
  Start(WriteClip(S8State::kClip, 0.05, false));
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains(kOver); }, 1));
  EXPECT_TRUE(world.RunUntil([&] { return canvas->_curStateIndex == kChapter + 1; }, 8));
  EXPECT_EQ(world.log().Count(kOver), 1u);
}

// The shipped celebration, reached by the front arrow through the story scene of the package.
class CelebrationContentTest : public testing::ExcavatorWorld {
 protected:
  void SetUp() override {
    ExcavatorWorld::SetUp();
    world.AddContentRoot((std::filesystem::path(ORVO_SOURCE_DIR) / "content/ExcavatorPackage").string());
    world.runtime().scenes().LoadScene("Assets/ProjectSpace/Excavator/Scenes/StoryScene.engine", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(world.RunUntil([&] { return (canvas = CanvasMgr::Instance()) && canvas->CurStory && canvas->_nextStory; }, 3.0));
  }
  S8State* Arrive() {
    while (canvas->_curStateIndex < kChapter) {
      if (!world.RunUntil([&] { return static_cast<bool>(canvas->_nextStory); }, 2.0)) return nullptr;
      canvas->NextState(true);
    }
    S8State* site = nullptr;
    return world.RunUntil([&] { return (site = S8State::Instance()) != nullptr && site->state; }, 2.0) ? site : nullptr;
  }
  CanvasMgr* canvas = nullptr;
};

TEST_F(CelebrationContentTest, TheShippedCelebrationPlaysItsClipClosesTheIrisOverTheHouseAndHandsOnToTheWash) {
  for (const char* clip : {S8State::kMusic, S8State::kVoice, S8State::kTyping}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(ORVO_SOURCE_DIR) / "content/ExcavatorPackage" /
                                                 (ExcavatorPathHelper::AudiosDirectoryPath(clip) + ".clip")))
        << clip;
  }
  S8State* site = Arrive();
  ASSERT_NE(site, nullptr);
  ASSERT_TRUE(site->_circle && site->_blackCurtain && site->_text);
  EXPECT_GT(site->state.length(), 2.0f);
  EXPECT_FALSE(site->_circle->activeSelf());
  EXPECT_FALSE(site->_blackCurtain->activeSelf());
  EXPECT_EQ(site->_text->text, "");
  EXPECT_FALSE(canvas->_player->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return site->_isDone; }, 10.0));
  // Drawn half-way through the closing: black at the screen's edge, the iris's picture inside it.
  std::shared_ptr<engine::render::GlRenderer> renderer = engine::render::GlRenderer::CreateHeadless();
  if (renderer) {
    ASSERT_TRUE(world.RunUntil([&] { return site->_circle->transform().localScale().x < 0.4f; }, 2.0));
    const auto frame = testing::DrawnFrame(renderer);
    ASSERT_TRUE(frame.has_value());
    const auto iris = site->_circle->GetComponent<engine::ui::Image>();
    ASSERT_TRUE(iris && iris->sprite);
    // The iris is 2300 px across at full size on the 1080 px high reference canvas.
    const float radius = 1150 * site->_circle->transform().localScale().x * static_cast<float>(frame->height()) / 1080;
    const auto edge = frame->GetPixel32(10, frame->height() / 2);
    EXPECT_LT(edge.r + edge.g + edge.b, 30);
    const auto inside = frame->GetPixel32(static_cast<int>(frame->width() / 2 + 0.8f * radius), frame->height() / 2);
    EXPECT_GT(inside.b, 150) << "the iris shows the sky's blue";
  }
  ASSERT_TRUE(world.RunUntil([&] { return canvas->_curStateIndex == kChapter + 1; }, 10.0));
  EXPECT_EQ(world.log().Count("[excavator] site 8: no "), 0u);
  EXPECT_EQ(world.log().Count("[excavator] no "), 0u);
}

}  // namespace
}  // namespace orvo::excavator
