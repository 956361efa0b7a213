// The chapter page pattern with a fixture chapter on the navigator, the drag item and drop target bases,
// and the press effect.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RChapterEvents.h"
#include "subgames/rubbish/shell/RDragItem.h"
#include "subgames/rubbish/tests/RubbishWorld.h"

namespace orvo::rubbish::testing {

// These paths serve both as the chapter's clip list and as the keys under which `SetUp` stores the
// placeholder clips, so both uses must stay the same.
inline const std::string kNarration1 = "Assets/RubbishFixture/Chapter1/1_fixture.mp3";
inline const std::string kNarration2 = "Assets/RubbishFixture/Chapter1/2_fixture.mp3";

// Chapter 1 as a fixture: two narration clips, its completion event, the single sound stopped on close.
class FixtureChapter : public RChapterPageOf<RChapter1CompleteEvent> {
 public:
  // The key `rChapter1` is what ends up as `SceneName` in the record file, and the tests compare
  // that text exactly.
  FixtureChapter() : RChapterPageOf({1, "rChapter1", {kNarration1, kNarration2}, kStopSingleSound}) {}
  int entryCalls = 0;

 protected:
  // Counts calls instead of playing anything, so a test can check that opening the page starts its
  // play once.
  void StartPlay() override { ++entryCalls; }
};

// Counts successful drops. `DragTest` puts two of these in the scene, so a drop credited to the
// wrong target shows up.
class FixtureTarget : public RResponseItem {
 public:
  int succ = 0;
  void Succ() override { ++succ; }
};

// Counts which outcome the base class picked for each release. Both overrides are coroutines
// because of `co_return`, and they finish without waiting for anything.
class FixtureItem : public RDragItemOf<FixtureTarget> {
 public:
  int wrong = 0;
  int correct = 0;

 protected:
  engine::Routine OnCorrectDrop(RResponseItem&) override {
    ++correct;
    co_return;
  }
  engine::Routine OnWrongDrop() override {
    ++wrong;
    co_return;
  }
};

}  // namespace orvo::rubbish::testing

namespace F = orvo::rubbish::testing;
// The registered name is the `type` string used in the template JSON, and the template path must
// equal the address filled in by `PatternTest::SetUp`. Changing one without the other leaves the
// page without its template.
ENGINE_REGISTER_TYPE(F::FixtureChapter, "RubbishFixture.Chapter") {
  t.Base<orvo::rubbish::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), "Assets/RubbishFixture/Chapter.template",
                                      OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(F::FixtureTarget, "RubbishFixture.Target") { t.Base<orvo::rubbish::RResponseItem>(); }
// Registers `RDragItem` as the base, not the `RDragItemOf` template the class derives from
// directly.
ENGINE_REGISTER_TYPE(F::FixtureItem, "RubbishFixture.Item") { t.Base<orvo::rubbish::RDragItem>(); }

namespace orvo::rubbish {
namespace {

using testing::FixtureChapter;

class PatternTest : public testing::RubbishVisit {
 protected:
  // The base `SetUp` runs first, because the lines after it add assets to `shell`.
  void SetUp() override {
    RubbishVisit::SetUp();
    const std::string address = "Assets/RubbishFixture/Chapter.template";
    // `mMask` starts inactive, so a test that finds it shown knows that the page raised it. The
    // `Variables` entries tie the two names to their nodes.
    shell->assets[address] = OrvoFramework::Testing::TemplateFrom(address, R"({"name": "Chapter",
      "components": [{"type": "RectTransform"}, {"type": "RubbishFixture.Chapter"},
        {"type": "OrvoFramework.KvTemplate", "Variables": [
          {"Name": "mMainPlay", "Node": {"ref": "mMainPlay"}}, {"Name": "mMask", "Node": {"ref": "mMask"}}]}],
      "children": [{"name": "mMainPlay", "components": [{"type": "RectTransform"}]},
                   {"name": "mMask", "active": false, "components": [{"type": "RectTransform"}]}]})");
    for (const auto& clip : {testing::kNarration1, testing::kNarration2}) {
      // Each placeholder lasts one second, so the whole narration takes about two. The time limits
      // in the mask tests rest on this.
      shell->assets[clip] = engine::audio::AudioClip::Placeholder(testing::ClipName(clip), 1.0);
    }
  }
  // The fixture chapter as page 2, opened from the start page.
  FixtureChapter* OpenChapter() {
    Enter();
    Nav()->MainTaskProcedureDic[2] = engine::TypeCatalogue::Instance().Find<FixtureChapter>();
    RecordAndPressNext("start");
    EXPECT_TRUE(world.RunUntil([&] { return Page<FixtureChapter>() != nullptr; }, 2.0));
    return Page<FixtureChapter>();
  }
  // A page without a mask counts as not shown, so a test that waits for the mask to go also needs
  // one that sees it up.
  bool MaskShown(FixtureChapter* page) { return page->mask != nullptr && page->mask->activeSelf(); }
};

TEST_F(PatternTest, OnlyACompleteEventRecordsAndAdvancesInsidePublish) {
  auto* page = OpenChapter();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->entryCalls, 1);
  auto* events = OrvoFramework::GameMain::Event();
  // An event created with `false` must change neither the page number nor the record.
  events->Publish(RChapter1CompleteEvent::Create(false));
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"start","Finished":true}])");
  events->Publish(RChapter1CompleteEvent::Create(true));
  // No world step comes between `Publish` and this check, so the handler has to record and advance
  // synchronously.
  EXPECT_EQ(Nav()->CurrentProcedure, 3) << "moved on before Publish returned";
  EXPECT_EQ(RecordFile(), R"([{"SceneName":"start","Finished":true},{"SceneName":"rChapter1","Finished":true}])");
  // Closed: the page no longer listens.
  world.Step(2);
  // The same event again, after the page has closed. A listener left behind would push the number
  // on from 3.
  events->Publish(RChapter1CompleteEvent::Create(true));
  EXPECT_EQ(Nav()->CurrentProcedure, 3);
}

TEST_F(PatternTest, TheMaskStaysUpUntilTheNarrationHasEnded) {
  auto* page = OpenChapter();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(MaskShown(page));
  // At 1.5 seconds the first clip is over and the second is half way through, so a mask tied to
  // the first clip alone would already be down.
  world.RunFor(1.5);
  EXPECT_TRUE(MaskShown(page)) << "the second clip plays";
  EXPECT_EQ(Started(testing::kNarration1), 1u);
  EXPECT_EQ(Started(testing::kNarration2), 1u);
  ASSERT_TRUE(world.RunUntil([&] { return !MaskShown(page); }, 1.0));
}

TEST_F(PatternTest, AMissingNarrationClipNeverLeavesTheMaskUp) {
  // Both clips go before the page opens, since it asks for them as it starts.
  RemoveAsset(testing::kNarration1);
  RemoveAsset(testing::kNarration2);
  auto* page = OpenChapter();
  ASSERT_NE(page, nullptr);
  // Half a second is shorter than one placeholder clip, so the mask has to drop because the clips
  // are missing, not because a clip's time ran out.
  ASSERT_TRUE(world.RunUntil([&] { return !MaskShown(page); }, 0.5));
  EXPECT_TRUE(world.log().Contains("未找到音频 " + testing::kNarration1));
}

// Drag items over two targets on an overlay canvas; triggers are reported as the physics step would.
class DragTest : public engine::testing::WorldTest {
 protected:
  void SetUp() override {
    std::string error;
    // `Posobj` makes `Own` the item's only right target. `Other` is the same kind of object on the
    // opposite side, so only that reference tells the two apart.
    root = engine::InstantiateJson(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [
        {"name": "Own", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [100, 100]},
           {"type": "BoxCollider2D", "isTrigger": true}, {"type": "RubbishFixture.Target"}]},
        {"name": "Other", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [100, 100]},
           {"type": "BoxCollider2D", "isTrigger": true}, {"type": "RubbishFixture.Target"}]},
        {"name": "Item", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [80, 80]},
           {"type": "CanvasGroup"}, {"type": "RubbishFixture.Item", "Posobj": {"ref": "Own", "component": "RubbishFixture.Target"}}]}]})",
                                   nullptr, "<drag>", &error);
    // Stops the setup with the parser's message, before the lookups below would use a null root.
    ASSERT_NE(root, nullptr) << error;
    world.Step(2);
    item = root->transform().Find("Item")->object().GetComponent<testing::FixtureItem>();
    own = root->transform().Find("Own")->object().GetComponent<testing::FixtureTarget>();
    other = root->transform().Find("Other")->object().GetComponent<testing::FixtureTarget>();
  }
  // Asks for the base type `Collider2D`, which finds the `BoxCollider2D` from the JSON.
  engine::physics::Collider2D* ColliderOf(testing::FixtureTarget* t) {
    return t->sceneObject()->GetComponent<engine::physics::Collider2D>();
  }
  engine::Vec2 Anchored() { return item->sceneObject()->GetComponent<engine::ui::RectTransform>()->anchoredPosition(); }
  float Alpha() { return item->sceneObject()->GetComponent<engine::ui::CanvasGroup>()->alpha; }
  // A drag from the item's place to `to` (screen pixels), with `overlap` reported before the release.
  void DragTo(engine::Vec2 to, const std::function<void()>& overlap) {
    engine::ui::PointerEventData e;
    // The item's place in screen pixels. `Own` lies 300 to the right and 200 above the item, which
    // makes it (1260, 540), the point the tests drag to.
    e.position = {960, 340};
    item->OnBeginDrag(e);
    e.position = to;
    item->OnDrag(e);
    // Saved before the release, because a snap back would otherwise hide whether the item had
    // followed the pointer at all.
    dragged = Anchored();
    // The order matters: the overlap is reported after the move and before `OnEndDrag`, which
    // decides between a right and a wrong drop.
    overlap();
    item->OnEndDrag(e);
    world.Step(2);
  }

  engine::SceneObject* root = nullptr;
  engine::Vec2 dragged{0, 0};  // where the item was just before the release
  testing::FixtureItem* item = nullptr;
  testing::FixtureTarget* own = nullptr;
  testing::FixtureTarget* other = nullptr;
};

TEST_F(DragTest, AReleaseOverItsOwnTargetSnapsBackThenHidesAndLaterDragsAreIgnored) {
  const engine::Vec2 start = Anchored();
  DragTo({1260, 540}, [&] { item->OnTriggerStay2D(ColliderOf(own)); });
  EXPECT_NE(dragged, start) << "it followed the pointer";
  EXPECT_EQ(Anchored(), start) << "back at its start, never resting on the target";
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(own->succ, 1);
  EXPECT_EQ(item->correct, 1);
  EXPECT_FALSE(item->isDrag);

  // Taken after the first drop. The second drag reports the right target again, so only the item's
  // own refusal can keep the position and `succ` unchanged.
  const engine::Vec3 placed = item->transform().position();
  DragTo({100, 100}, [&] { item->OnTriggerStay2D(ColliderOf(own)); });
  EXPECT_EQ(item->transform().position(), placed);
  EXPECT_EQ(own->succ, 1) << "a placed item ignores drags";
}

TEST_F(DragTest, ReleasesWithoutItsOwnTargetAreWrongAndLeaveItDraggable) {
  struct Case {
    const char* what;
    std::function<void()> overlap;
  };
  const std::vector<Case> cases = {
      {"over no target", [] {}},
      {"over another item's target", [&] { item->OnTriggerStay2D(ColliderOf(other)); }},
      {"after leaving its target in the same step",
       [&] {
         // `Own` is the last target entered, yet the release must count as wrong once `Other`
         // reports an exit: leaving any target in that step is enough here.
         item->OnTriggerStay2D(ColliderOf(other));
         item->OnTriggerStay2D(ColliderOf(own));
         item->OnTriggerExit2D(ColliderOf(other));
       }},
  };
  int wrong = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case releases at the same point, over `Own`. Only the reported triggers differ, so the
    // result must come from them and not from the pointer position.
    DragTo({1260, 540}, c.overlap);
    // The same item is reused, so the count climbs 1, 2, 3. That also proves that a wrong drop
    // leaves it ready for the next drag.
    EXPECT_EQ(item->wrong, ++wrong);
    EXPECT_EQ(own->succ + other->succ, 0);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(item->isDrag);
  }
}

TEST_F(DragTest, ThePressedScaleIsAbsolute) {
  auto* button = world.Create("Button", root);
  button->AddComponent<engine::ui::RectTransform>();
  // Starts from a scale other than 1 to tell the two readings apart: a relative press would give 2
  // × 0.8 = 1.6, while the test expects exactly 0.8 and then 2 again on release.
  button->transform().SetLocalScale({2, 2, 2});
  auto* effect = button->AddComponent<ButtonScaleEffect>();
  world.Step(1);
  engine::ui::PointerEventData e;
  effect->OnPointerDown(e);
  EXPECT_EQ(button->transform().localScale(), engine::Vec3(0.8f, 0.8f, 0.8f));
  effect->OnPointerUp(e);
  EXPECT_EQ(button->transform().localScale(), engine::Vec3(2, 2, 2));
}

}  // namespace
}  // namespace orvo::rubbish
