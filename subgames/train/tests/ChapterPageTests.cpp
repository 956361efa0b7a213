// The chapter-page base on a test page: only its own completion event with the flag set records the
// page (chapter + 1) and moves on; the ending that waits for a closing narration shows its node, waits
// the narration's length and 3 s, and ends once however often the event comes.
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "framework/pages/UIType.h"
#include "framework/testing/SceneJson.h"
#include "subgames/train/shell/TdChapterEvents.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

// The page registration and the stub asset in SetUp share this address, so the template that
// OpenUI asks for is the one the fixture supplies.
constexpr const char* kTemplate = "Stub/EndingPage.template";

// A chapter-19 page: its completion waits for the closing narration.
class EndingPage : public TdChapterPageOf<Chapter19CompleteEvent> {
 public:
  EndingPage() : TdChapterPageOf(19, "mMask") {}

 protected:
  void OnChapterComplete() override { StartDelayedEnd(TdConstants::Chapter19EndAudio, "mSuccImage"); }
};

// A chapter-2 page that records and moves on at once.
class PlainPage : public TdChapterPageOf<Chapter2CompleteEvent> {
 public:
  PlainPage() : TdChapterPageOf(2, "mask") {}
};

}  // namespace
}  // namespace orvo::train

namespace T = orvo::train;
ENGINE_REGISTER_TYPE(T::EndingPage, "TdTestEndingPage") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::kTemplate, OrvoFramework::UIType::RootUILayer);
}
ENGINE_REGISTER_TYPE(T::PlainPage, "TdTestPlainPage") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), "Stub/PlainPage.template", OrvoFramework::UIType::RootUILayer);
}

namespace orvo::train {
namespace {

// The type name goes in twice, as node name and as component type. The mask's variable name is a
// parameter because the two pages give their base different ones, "mMask" and "mask", for the same
// node "Mask". mSuccImage starts inactive, so finding it active later proves that the page showed
// it.
std::string PageJson(const std::string& type, const std::string& mask) {
  return R"({"name": ")" + type + R"(", "components": [{"type": "RectTransform"}, {"type": ")" + type + R"("},
    {"type": "OrvoFramework.KvTemplate", "Variables": [{"Name": "mMainPlay", "Node": {"ref": "mMainPlay"}},
      {"Name": ")" + mask + R"(", "Node": {"ref": "Mask"}}, {"Name": "mSuccImage", "Node": {"ref": "mSuccImage"}}]}],
    "children": [{"name": "mMainPlay", "components": [{"type": "RectTransform"}]},
      {"name": "Mask", "components": [{"type": "RectTransform"}]},
      {"name": "mSuccImage", "active": false, "components": [{"type": "RectTransform"}]}]})";
}

class ChapterPageTest : public testing::TrainVisit {
 protected:
  void SetUp() override {
    TrainVisit::SetUp();
    using OrvoFramework::Testing::TemplateFrom;
    shell->assets[kTemplate] = TemplateFrom(kTemplate, PageJson("TdTestEndingPage", "mMask"));
    shell->assets["Stub/PlainPage.template"] = TemplateFrom("Stub/PlainPage.template", PageJson("TdTestPlainPage", "mask"));
    // With 2 s here the delayed end is due 2 + 3 = 5 s after the event, which the ending test
    // brackets at about 4.8 s and 5.2 s.
    Clip(TdConstants::Chapter19EndAudio, 2.0);
    Enter();
  }
  template <class P>
  P* OpenTest() {
    // The page is waited for rather than read straight after OpenUI. A timeout returns null, so
    // callers assert on the result before they use it.
    OrvoFramework::GameMain::UI()->OpenUI<P>({});
    EXPECT_TRUE(world.RunUntil([&] { return Page<P>() != nullptr; }, 3.0));
    return Page<P>();
  }
  static void Publish(OrvoFramework::EventHandlerBase* e) { OrvoFramework::GameMain::Event()->Publish(e); }
};

TEST_F(ChapterPageTest, OnlyItsOwnEventWithTheFlagSetRecordsThePageAndMovesOn) {
  auto* page = OpenTest<PlainPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->MaskActive()) << "the base opening only hides the mask";
  // Two near misses: the page's own event with the flag off, then another chapter's event with the
  // flag on. Neither may write a record.
  Publish(Chapter2CompleteEvent::Create(false));
  Publish(Chapter1CompleteEvent::Create(true));
  world.Step(2);
  EXPECT_FALSE(testing::fs::exists(RecordPath()));
  EXPECT_EQ(Nav()->CurrentProcedure, 1);
  Publish(Chapter2CompleteEvent::Create(true));
  // Read without a step in between, so the record must be written while the event is published.
  // Chapter 2 gives SceneID 2 + 1 = 3.
  EXPECT_EQ(RecordFile(), R"([{"SceneID":3,"Finished":true}])");
  EXPECT_EQ(Nav()->CurrentProcedure, 2) << "next on the open navigator";
}

TEST_F(ChapterPageTest, TheClosingNarrationEndsTheChapterItsLengthAndThreeSecondsLaterOnce) {
  auto* page = OpenTest<EndingPage>();
  ASSERT_NE(page, nullptr);
  Publish(Chapter19CompleteEvent::Create(true));
  world.Step(3);
  // Sent while the first wait is still running; it must neither restart the narration nor queue
  // another end.
  Publish(Chapter19CompleteEvent::Create(true));
  EXPECT_TRUE(page->GetNodeActive("mSuccImage"));
  EXPECT_EQ(Single(TdConstants::Chapter19EndAudio), 1u);
  world.RunFor(4.8);
  EXPECT_FALSE(testing::fs::exists(RecordPath())) << "the narration's 2 s and 3 s more";
  world.RunFor(0.4);
  EXPECT_EQ(RecordFile(), R"([{"SceneID":20,"Finished":true}])");
  EXPECT_EQ(Nav()->CurrentProcedure, 2);
  // Longer than the whole 5 s wait, so an end started by the second event would have fired by now
  // and moved the procedure past 2.
  world.RunFor(6.0);
  EXPECT_EQ(Nav()->CurrentProcedure, 2) << "a second completion does not move on again";
}

}  // namespace
}  // namespace orvo::train
