// The story's chapters on the controller: each chapter's own behaviour in a story whose other chapters
// are stubs.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"
#include "subgames/excavator/chapters/ChooseClothesState.h"
#include "subgames/excavator/chapters/EnterState.h"
#include "subgames/excavator/core/ConnectMgr.h"
#include "subgames/excavator/core/TotalMgr.h"
#include "subgames/excavator/tests/ChapterWorld.h"

namespace orvo::excavator {
namespace {

// Runs two chapters of the story, the intro and the clothes chapter, one at a time in a simulated
// world and checks them through state, log lines and measured seconds. A test registers
// placeholder clips and a template text first and then builds the canvas, because the controller
// makes its chapters from those assets. The clothes tests share a fixture that builds the whole
// chapter in text and drags garments by calling their mouse handlers directly. Positions are
// compared within 0.01 on each axis, so rounding in the transforms does not fail a test.
bool Near(engine::Vec3 a, engine::Vec3 b) {
  return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.z - b.z) < 0.01f;
}

class ChapterTest : public testing::ChapterWorld {};

TEST_F(ChapterTest, TheIntroStepsOnNineAndAHalfSecondsAfterItStartsWhateverTheNarrationsLength) {
  // The narration is shorter than the 9.5 s wait, longer than it, and absent. A chapter that
  // followed its clip would step on at a different moment in each pass.
  for (const std::optional<double> voice : {std::optional<double>(2.0), std::optional<double>(30.0), std::optional<double>()}) {
    SCOPED_TRACE(voice ? "narration of " + std::to_string(*voice) + " s" : "no narration clip");
    // The assets outlive a pass, so the clip of the pass before must go, or the third pass would
    // still find a narration.
    shell->assets.erase(ExcavatorPathHelper::AudiosDirectoryPath(EnterState::kVoice));
    if (voice) Clip(EnterState::kVoice, *voice);
    Clip(EnterState::kMusic, 4.0);
    UseChapter(0, R"({"name": "Intro", "components": [{"type": "EnterState"}]})");
    MakeCanvas(0);
    ASSERT_TRUE(world.RunUntil([&] { return canvas->CurStory && canvas->CurStory->activeSelf(); }, 1.0));
    EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_03"), 1u);
    EXPECT_TRUE(world.log().Contains("显示返回"));
    const double stepped = world.SecondsUntil([&] { return Current() == 1; }, 20.0);
    // The count starts once the chapter is seen shown, a few frames after its own start at most,
    // which the 0.1 s tolerance takes in.
    EXPECT_NEAR(stepped, 9.5, 0.1);
    EXPECT_TRUE(world.log().Contains("[excavator] clip " + std::string(EnterState::kMusic) + " started"));
    EXPECT_EQ(world.log().Contains("[excavator] clip " + std::string(EnterState::kVoice) + " started"), voice.has_value());
    world.Step();
    EXPECT_TRUE(world.log().Contains(" 隐藏返回"));
    // The next pass makes its own canvas, so this one has to be gone first. The log is cleared as
    // well, or the count of exactly one screen event would read 2 in the second pass.
    engine::Object::Destroy(&canvas->object());
    world.Step(2);
    world.log().Clear();
  }
}

// The clothes chapter as chapter 1: a driver with five parts (colliders tagged "Aim", a "par" sparkle
// each), five panels of four garments; garment 0 of each panel is the right one. Narrations last 2 s.
class ClothesTest : public ChapterTest {
 protected:
  static constexpr int kParts = 5;
  // Tests compare measured waits with this value, so it must stay well above their 0.1 s tolerance
  // and the 0.2 s limit used when a clip is missing.
  static constexpr double kNarration = 2.0;

  // The template text is put together from the inside out: garments into panels, then limbs,
  // panels and their references into the root. Clips and template must be registered before
  // MakeCanvas, and the pictures are added last because they need the live chapter.
  void SetUp() override {
    ChapterTest::SetUp();
    std::string limbs, panels, panelRefs, limbRefs;
    for (int k = 0; k < kParts; ++k) {
      const std::string part = std::to_string(k), sep = k ? "," : "";
      limbs += sep + R"({"name": "Limb)" + part + R"(", "tag": "Aim", "components": [{"type": "RectTransform", "sizeDelta": [1, 1]},
          {"type": "Image"}, {"type": "BoxCollider2D", "isTrigger": true}], "children": [{"name": "par", "active": false}]})";
      limbRefs += sep + R"({"ref": "Man/Limb)" + part + R"(", "component": "Image"})";
      panelRefs += sep + R"({"ref": "Panel)" + part + R"("})";
      std::string garments;
      for (int j = 0; j < 4; ++j) {
        Clip(Narration(k, j), kNarration);
        // The shown position differs for each garment, so a limb's place tells which one it wears:
        // garment 2 of part 3 gives (0.5 * 2, 0.25 * 3, 0) = (1, 0.75, 0).
        garments += std::string(j ? "," : "") + R"({"name": "Garment)" + part + std::to_string(j) +
                    R"(", "components": [{"type": "RectTransform", "sizeDelta": [1, 1]}, {"type": "Image"},
            {"type": "BoxCollider2D", "isTrigger": true}, {"type": "ClothItem", "_aim": {"ref": "Man/Limb)" + part +
                    R"(", "component": "Image"}, "_rightAnswer": )" + (j == 0 ? "true" : "false") + R"(, "_showPos": [)" +
                    std::to_string(0.5 * j) + ", " + std::to_string(0.25 * k) + R"(, 0], "_audioName": ")" + Narration(k, j) +
                    R"("}]})";
      }
      // The comma leads even for panel 0, because the panels follow DoorClosed in the root's list
      // of children.
      panels += R"(, {"name": "Panel)" + part + R"(", "components": [{"type": "Engine.Transform", "localPosition": [20, 0, 0]}],
          "children": [)" + garments + "]}";
    }
    const std::string root = R"({"name": "Clothes", "components": [{"type": "ChooseClothesState", "_man": {"ref": "Man"},
        "_manWalk": {"ref": "ManWalk"}, "_panels": [)" + panelRefs + R"(], "_limb": [)" + limbRefs + R"(],
        "_chair": {"ref": "Chair"}, "_doorsSprites": [{"ref": "DoorOpen"}, {"ref": "DoorClosed"}]}],
        "children": [{"name": "Man", "children": [)" + limbs + R"(]}, {"name": "ManWalk", "active": false},
        {"name": "Chair"}, {"name": "DoorOpen"}, {"name": "DoorClosed"})" + panels + "]}";
    UseChapter(1, root);
    for (const char* clip : {ClothItem::kRightSound, ClothItem::kWrongSound, ChooseClothesState::kSteps}) Clip(clip, 0.5);
    // A fixed seed makes the drawn garment places the same on each run. It has to be set before
    // the canvas starts the chapter.
    engine::Random::InitState(7);
    MakeCanvas(1);
    EXPECT_TRUE(world.RunUntil([&] { return (chapter = ChooseClothesState::Instance()) != nullptr; }, 1.0));
    world.Step(2);
    // Pictures for the undressed parts and for the garments on them.
    for (int k = 0; k < kParts; ++k) {
      // The template lists no undressed pictures, so they are added here in part order. The tests
      // compare sprites by identity, and index k must belong to part k.
      chapter->_ogSprites.push_back(engine::ui::Sprite::Create(nullptr));
      for (int j = 0; j < 4; ++j) Item(k, j)->m_showSprite = engine::ui::Sprite::Create(nullptr);
    }
  }
  static std::string Narration(int part, int garment) {
    return "cloth " + std::to_string(part) + " " + std::to_string(garment) + "_voice";
  }
  // Finds a garment by its child index under the panel, so a panel's children must stay in the
  // order in which SetUp wrote them.
  ClothItem* Item(int part, int garment) const {
    return chapter->_panels[static_cast<size_t>(part)]->GetChild(static_cast<size_t>(garment))->GetComponent<ClothItem>();
  }
  engine::ui::Image* Limb(int part) const { return chapter->_limb[static_cast<size_t>(part)].get(); }
  bool PanelShown(int part) const { return chapter->_panels[static_cast<size_t>(part)]->activeSelf(); }
  bool Sparkle(int part) const { return Limb(part)->transform().Find("par")->object().activeSelf(); }
  // Drags the garment to a world point, lets physics see it there and releases it.
  void Drop(ClothItem* item, engine::Vec3 at) {
    item->MouseDown();
    // The position is set directly and not through MouseDrag, so a drop does not depend on how
    // pointer coordinates are converted.
    item->transform().SetPosition(at);
    // The release is judged by what the trigger has touched, so physics needs these frames at the
    // new place before MouseUp.
    world.Step(3);
    item->MouseUp();
  }
  engine::Vec3 Over(int part) const { return Limb(part)->transform().position(); }

  ChooseClothesState* chapter = nullptr;
};

TEST_F(ClothesTest, AGarmentDroppedAwayOrOnAnotherPartGoesBackWithoutASoundAndChangesNothing) {
  ASSERT_TRUE(PanelShown(0));
  // Gives the limb a known picture, so the later comparison can show that a failed drop left it
  // alone.
  Limb(0)->sprite = chapter->_ogSprites[0];
  // The first point is far from the driver, the second is a real part but the wrong one for this
  // garment.
  for (const engine::Vec3 at : {engine::Vec3{-30, 30, 0}, Over(1)}) {
    ClothItem* item = Item(0, 0);
    const engine::Vec3 home = item->m_ogPos;
    Drop(item, at);
    EXPECT_TRUE(Near(item->transform().localPosition(), home));
    EXPECT_TRUE(chapter->m_isReady);
    // A sound started by the release would reach the log within these frames, so its absence is
    // checked after them.
    world.Step(3);
    EXPECT_FALSE(world.log().Contains(std::string("clip ") + ClothItem::kRightSound));
    EXPECT_FALSE(world.log().Contains(std::string("clip ") + ClothItem::kWrongSound));
    EXPECT_EQ(Limb(0)->sprite, chapter->_ogSprites[0]);
    EXPECT_TRUE(PanelShown(0));
  }
  EXPECT_TRUE(world.log().Contains("_isTriggerFalse"));
}

TEST_F(ClothesTest, TheRightGarmentSparklesAndTheNextPanelComesAfterItsNarration) {
  ClothItem* item = Item(0, 0);
  Drop(item, Over(0));
  EXPECT_TRUE(world.log().Contains("_isTriggerTrue"));
  EXPECT_FALSE(chapter->m_isReady);
  EXPECT_EQ(Limb(0)->sprite, item->m_showSprite);
  EXPECT_TRUE(Near(Limb(0)->transform().localPosition(), item->_showPos));
  world.Step(2);
  EXPECT_TRUE(Sparkle(0));
  // The garment in the panel turns fully transparent, since the limb now shows its picture.
  EXPECT_EQ(item->GetComponent<engine::ui::Image>()->color.a, 0);
  EXPECT_NEAR(world.SecondsUntil([&] { return PanelShown(1); }), kNarration, 0.1);
  EXPECT_FALSE(PanelShown(0));
  EXPECT_FALSE(Sparkle(0));
  EXPECT_TRUE(chapter->m_isReady);
  EXPECT_EQ(chapter->_curLimbIndex, 1);
  EXPECT_TRUE(world.log().Contains(std::string("[excavator] clip ") + ClothItem::kRightSound + " started"));
}

TEST_F(ClothesTest, AWrongGarmentIsShownForItsNarrationsLengthThenTakenOff) {
  ClothItem* item = Item(0, 2);
  Drop(item, Over(0));
  EXPECT_EQ(Limb(0)->sprite, item->m_showSprite);
  EXPECT_FALSE(chapter->m_isReady);
  // Dragging is blocked meanwhile.
  engine::ui::PointerEventData drag;
  drag.position = {3, 3};
  // Garment 2 is still being judged, so the drag must leave it where it is. The same event is sent
  // again at the end and then moves it to (3, 3, 0), which proves that the event itself works.
  const engine::Vec3 before = item->transform().position();
  item->MouseDrag(drag);
  EXPECT_TRUE(Near(item->transform().position(), before));
  EXPECT_NEAR(world.SecondsUntil([&] { return Limb(0)->sprite == chapter->_ogSprites[0]; }), kNarration, 0.1);
  // Wearing garment 2 had moved the limb to its shown position (1, 0, 0), so taking it off must
  // restore the place as well as the picture.
  EXPECT_TRUE(Near(Limb(0)->transform().localPosition(), ChooseClothesState::_limbOgPos[0]));
  EXPECT_TRUE(chapter->m_isReady);
  EXPECT_TRUE(PanelShown(0));
  EXPECT_TRUE(world.log().Contains(std::string("[excavator] clip ") + ClothItem::kWrongSound + " started"));
  item->MouseDrag(drag);
  EXPECT_TRUE(Near(item->transform().position(), {3, 3, 0}));
}

TEST_F(ClothesTest, WithoutItsNarrationClipAGarmentIsJudgedAtOnceAndTheChildCanGoOn) {
  // The wrong garment goes first because it leaves part 0 current. The right one then moves the
  // chapter on to part 1.
  for (const int garment : {2, 0}) {
    SCOPED_TRACE("garment " + std::to_string(garment));
    shell->assets.erase(ExcavatorPathHelper::AudiosDirectoryPath(Narration(0, garment)));
    Drop(Item(0, garment), Over(0));
    EXPECT_LT(world.SecondsUntil([&] { return chapter->m_isReady; }, 3), 0.2);
  }
  EXPECT_EQ(chapter->_curLimbIndex, 1);
  EXPECT_TRUE(PanelShown(1));
}

TEST_F(ClothesTest, EachStartDrawsTheGarmentsPlacesAnewAndEveryPlaceIsTaken) {
  std::vector<std::vector<int>> draws;
  for (int start = 0; start < 3; ++start) {
    // Start 0 is the draw made when SetUp opened the chapter. The two later draws come from
    // calling Init again on the same chapter.
    if (start > 0) chapter->Init();
    std::vector<int> places;
    for (int k = 0; k < kParts; ++k) {
      std::vector<bool> taken(4, false);
      for (int j = 0; j < 4; ++j) {
        const engine::Vec3 at = Item(k, j)->transform().localPosition();
        EXPECT_TRUE(Near(at, Item(k, j)->m_ogPos));
        for (int p = 0; p < 4; ++p) {
          if (Near(at, ChooseClothesState::_ogPos[static_cast<size_t>(p)])) {
            // A second garment on the same place fails here. With the count of 4 below, this shows
            // that the garments of a panel fill the four places one to one.
            EXPECT_FALSE(taken[static_cast<size_t>(p)]);
            taken[static_cast<size_t>(p)] = true;
            places.push_back(p);
          }
        }
      }
      EXPECT_EQ(std::count(taken.begin(), taken.end(), true), 4);
    }
    draws.push_back(places);
  }
  // Each draw is a list of 20 place numbers, four for each of five panels. Neighbouring draws are
  // compared whole, so they may agree in some panels as long as one place differs.
  EXPECT_NE(draws[0], draws[1]);
  EXPECT_NE(draws[1], draws[2]);
}

TEST_F(ClothesTest, AfterTheLastPartTheDriverWalksOffAndTheChapterEnds) {
  for (int k = 0; k < kParts; ++k) {
    SCOPED_TRACE("part " + std::to_string(k));
    ASSERT_TRUE(PanelShown(k));
    Drop(Item(k, 0), Over(k));
    // Readiness returns when the narration is over, and the next panel is shown by then, so the
    // next drop can follow at once.
    ASSERT_TRUE(world.RunUntil([&] { return chapter->m_isReady; }, 5));
  }
  EXPECT_FALSE(chapter->_man->activeSelf());
  EXPECT_TRUE(chapter->_manWalk->activeSelf());
  EXPECT_NEAR(world.SecondsUntil([&] { return Current() == 2; }, 10), ChooseClothesState::kWalkSeconds, 0.2);
  EXPECT_TRUE(world.log().Contains(std::string("[excavator] clip ") + ChooseClothesState::kSteps + " started"));
  // The chapter change is seen before the sound has stopped, so two more frames pass before the
  // log is read.
  world.Step(2);
  EXPECT_TRUE(world.log().Contains(std::string("[excavator] clip ") + ChooseClothesState::kSteps + " stopped"));
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_04"), 1u);
}

}  // namespace
}  // namespace orvo::excavator
