// Task 4 on the shipped page, on the test clock (opening line 3 s, success and failure 1 s, closing line
// 2 s): the parts unlock after the opening line; a part fits only on a slot of its name (the one touched
// last when it touches several), vanishes from the tray and takes no drag again; any other drop fails
// and changes nothing; a quick long drag fits as a slow one; the seventh fitted part, in any order,
// brings the closing line, the picture, the chime and, 3 s after the line, the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "subgames/tractor/shell/TractorUtility.h"
#include "subgames/tractor/task4/Task4CarModKnowPage.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

class Task4Test : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    ClipLasts(Constants::Task4Prologue, 3.0);
    ClipLasts(Constants::CommonSucc, 1.0);
    ClipLasts(Constants::CommonError, 1.0);
    ClipLasts(Constants::Task4End, 2.0);
    ClipLasts(Constants::CommonBuLing, 1.0);
  }
  void Open4() {
    GoTo(4);
    opened = Now();
  }
  void OpenUnlocked() {
    Open4();
    ASSERT_TRUE(world.RunUntil([&] { return Piece(0)->isDrag; }, 5.0));
  }
  Task4CarModKnowPage* Page4() const { return Page<Task4CarModKnowPage>(); }
  Task4EquipmentDragItem* Piece(size_t i) const { return Page4()->DragItems[i].get(); }
  Task4CarEquipmentItem* SlotNamed(const std::string& name) const {
    for (const auto& slot : Page4()->CarItems)
      if (slot->sceneObject()->name() == name) return slot.get();
    return nullptr;
  }
  std::vector<std::string> Fitted() const {
    std::vector<std::string> out;
    for (const auto& slot : Page4()->CarItems)
      if (slot->Fitted()) out.push_back(slot->sceneObject()->name());
    return out;
  }
  void Drop(Task4EquipmentDragItem* piece, engine::Vec2 at) { DragTo(CentreOf(piece->sceneObject()), at); }
  void Fit(Task4EquipmentDragItem* piece) { Drop(piece, CentreOf(piece->Posobj.get())); }
  static float Alpha(const Task4EquipmentDragItem* piece) { return piece->Group->alpha; }
  bool EndShown() const { return Page4() != nullptr && Page4()->GetNodeActive("mEnd"); }
  bool Recorded() { return RecordFile().find("\"SceneID\":4,\"Finished\":true") != std::string::npos; }

  double opened = 0;
};

TEST_F(Task4Test, ThePartsUnlockWhenTheOpeningLineEnds) {
  Open4();
  for (const auto& piece : Page4()->DragItems) EXPECT_FALSE(piece->isDrag);
  ASSERT_GE(world.SecondsUntil([&] { return Piece(0)->isDrag; }, 5.0), 0.0);
  EXPECT_NEAR(Now() - opened, 3.0, 0.1);
  for (const auto& piece : Page4()->DragItems) EXPECT_TRUE(piece->isDrag);
  EXPECT_EQ(Started(Constants::Task4Prologue), 1u);
}

TEST_F(Task4Test, PartsFitInAnyOrderAndTheSeventhEndsTheTask) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "last part first" : "in tray order");
    OpenUnlocked();
    std::vector<size_t> order(Task4CarModKnowPage::kParts);
    for (size_t i = 0; i < order.size(); ++i) order[i] = reversed ? order.size() - 1 - i : i;
    const size_t chimes = world.log().Count("[sound] multiple " + testing::ClipName(Constants::CommonBuLing));
    const size_t lines = Started(Constants::Task4End);
    for (size_t n = 0; n < order.size(); ++n) {
      auto* piece = Piece(order[n]);
      auto* own = piece->Posobj->GetComponent<Task4CarEquipmentItem>();
      Fit(piece);
      EXPECT_TRUE(piece->IsSucc);
      EXPECT_EQ(Alpha(piece), 0.0f) << "gone from the tray";
      EXPECT_TRUE(own->Fitted());
      EXPECT_FALSE(own->sceneObject()->GetComponent<engine::ui::Image>()->enabled()) << "the outline gives way";
      EXPECT_TRUE(Utility::IsShown(own->patSysObj));
      EXPECT_FALSE(EndShown());
      EXPECT_EQ(Started(Constants::Task4End), lines);
      if (n + 1 == order.size()) break;  // the closing line is timed from the last drop on
      world.RunFor(1.2);
      EXPECT_EQ(Page4()->CurrentCount, static_cast<int>(n + 1));
    }
    EXPECT_EQ(Fitted().size(), 7u);
    ASSERT_GE(world.SecondsUntil([&] { return Started(Constants::Task4End) > lines; }, 2.0), 0.0);
    const double line = Now();
    EXPECT_EQ(Page4()->CurrentCount, 7);
    world.Step(3);
    EXPECT_TRUE(EndShown());
    EXPECT_EQ(world.log().Count("[sound] multiple " + testing::ClipName(Constants::CommonBuLing)), chimes + 1);
    ASSERT_GE(world.SecondsUntil([&] { return Recorded(); }, 8.0), 0.0);
    EXPECT_NEAR(Now() - line, 5.0, 0.15) << "the line's length and 3 s, from the chime's load";
    EXPECT_FALSE(EndShown());
    world.Step(3);
    EXPECT_EQ(OpenTask(), 5) << "then task 5";
    Leave();
    testing::WriteFile(RecordPath(), "[]");
  }
}

TEST_F(Task4Test, ADropOnAnotherSlotOrOnNoSlotFailsAndChangesNothing) {
  struct Case {
    const char* what;
    const char* slot;  // where the bonnet is dropped (none: an empty spot)
  };
  for (const Case& c : {Case{"another slot", "Cabin"}, Case{"no slot", nullptr}}) {
    SCOPED_TRACE(c.what);
    OpenUnlocked();
    auto* bonnet = Piece(1);
    ASSERT_EQ(bonnet->sceneObject()->name(), "Bonnet");
    const engine::Vec2 start = CentreOf(bonnet->sceneObject());
    const size_t failures = Started(Constants::CommonError);
    const size_t judged = world.log().Count("触发对象：null");
    Drop(bonnet, c.slot != nullptr ? CentreOf(SlotNamed(c.slot)->sceneObject()) : engine::Vec2(960, 1000));
    EXPECT_EQ(world.log().Count("触发对象：null"), judged + 1);
    world.RunFor(1.5);
    EXPECT_EQ(Started(Constants::CommonError), failures + 1);
    EXPECT_TRUE(Fitted().empty());
    EXPECT_FALSE(bonnet->IsSucc);
    EXPECT_EQ(Alpha(bonnet), 1.0f);
    EXPECT_EQ(CentreOf(bonnet->sceneObject()), start);
    EXPECT_EQ(bonnet->transform().localScale(), engine::Vec3(1, 1, 1));
    EXPECT_FALSE(Utility::IsShown(bonnet->Selected));
    EXPECT_EQ(Page4()->CurrentCount, 0);
    Leave();
  }
}

// A second slot named as the cabin beside the real one: of two matching slots touched, the one touched
// last shows the part besides the piece's own slot.
TEST_F(Task4Test, ADropTouchingTwoMatchingSlotsFitsOnItsOwnAndTheOneTouchedLast) {
  for (bool twinLast : {true, false}) {
    SCOPED_TRACE(twinLast ? "twin touched last" : "own slot touched last");
    OpenUnlocked();
    auto* cabin = Piece(0);
    auto* own = SlotNamed("Cabin");
    engine::SceneObject* twin = world.FromJson(
        R"({"name": "Cabin", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
            "anchoredPosition": [250, 440], "sizeDelta": [300, 200]}, {"type": "Image"},
            {"type": "BoxCollider2D", "isTrigger": true, "size": [300, 200]}, {"type": "Tractor.Task4CarEquipmentItem"}],
            "children": [{"name": "Icon", "components": [{"type": "RectTransform"}]}]})",
        own->sceneObject()->transform().parent()->sceneObject());
    twin->SetName("Cabin");
    world.Step(2);
    auto* twinSlot = twin->GetComponent<Task4CarEquipmentItem>();
    const engine::Vec2 ownCentre = CentreOf(own->sceneObject());
    const engine::Vec2 twinCentre = CentreOf(twin);
    const engine::Vec2 both = (ownCentre + twinCentre) * 0.5f;
    // Over the first alone, then over both, then dropped.
    const engine::Vec2 first = twinLast ? ownCentre - engine::Vec2(0, 60) : twinCentre + engine::Vec2(0, 60);
    const engine::Vec2 from = CentreOf(cabin->sceneObject());
    const size_t judged = world.log().Count("触发对象：Cabin");
    input.Press(from);
    world.Step();
    input.Move(from + engine::Vec2(12, 0));
    world.Step();
    input.Move(first + engine::Vec2(12, 0));
    world.Step(3);
    input.Move(both + engine::Vec2(12, 0));
    world.Step(3);
    ASSERT_EQ(cabin->TriggerObjs.size(), 2u);
    input.Release(both + engine::Vec2(12, 0));
    world.Step();
    EXPECT_TRUE(own->Fitted()) << "its own slot always shows the part";
    EXPECT_EQ(twinSlot->Fitted(), twinLast);
    EXPECT_EQ(world.log().Count("触发对象：Cabin"), judged + 1);
    EXPECT_TRUE(cabin->TriggerObjs.empty());
    Leave();
  }
}

// A child's quick drag of the seat, the longest way, grabbed off its centre and let go with that point
// over the slot: the drag is recognised only at the first step, a long way on, and the part still fits.
TEST_F(Task4Test, AQuickLongDragFitsThePartWhereTheFingerLetsGo) {
  for (int frames : {2, 10}) {
    SCOPED_TRACE(std::to_string(frames) + " frames");
    OpenUnlocked();
    auto* seat = Piece(4);
    ASSERT_EQ(seat->sceneObject()->name(), "Seat");
    const engine::Vec2 grab{20, -25};
    const engine::Vec2 from = CentreOf(seat->sceneObject()) + grab;
    const engine::Vec2 to = CentreOf(seat->Posobj.get()) + grab;
    input.Press(from);
    world.Step();
    for (int i = 1; i <= frames; ++i) {
      input.Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      world.Step();
    }
    input.Release(to);
    world.Step();
    EXPECT_TRUE(seat->IsSucc);
    EXPECT_TRUE(SlotNamed("Seat")->Fitted());
    Leave();
  }
}

TEST_F(Task4Test, AFittedPartTakesNoDrag) {
  OpenUnlocked();
  auto* seat = Piece(4);
  Fit(seat);
  world.RunFor(1.5);
  const engine::Vec2 start = CentreOf(seat->sceneObject());
  const size_t sounds = world.log().Count("[sound] single");
  input.Press(start);
  world.Step();
  input.Move(start + engine::Vec2(200, 0));
  world.Step(3);
  EXPECT_EQ(CentreOf(seat->sceneObject()), start);
  EXPECT_FALSE(Utility::IsShown(seat->Selected));
  input.Release(start + engine::Vec2(200, 0));
  world.RunFor(1.5);
  EXPECT_EQ(world.log().Count("[sound] single"), sounds);
  EXPECT_EQ(Page4()->CurrentCount, 1);
  EXPECT_TRUE(SlotNamed("Seat")->Fitted()) << "its slot keeps the fitted look";
}

}  // namespace
}  // namespace orvo::tractor
