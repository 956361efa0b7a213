// The drag-piece base on a fixture piece under the shipped scene's page layer: it starts locked and
// follows its busy event from its creation; locked or placed it ignores begin, step and end; unlocked it
// follows the pointer with or without the offset to the point the finger pressed (a quick drag too),
// stays still where the pointer cannot be projected, is drawn on top while dragged and goes back to its
// start before the drop is judged; it lists the targets it touches in first-contact order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"
#include "engine/physics/Collider2D.h"
#include "subgames/tractor/shell/TractorDragItem.h"
#include "subgames/tractor/shell/TractorEvents.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

class FixturePiece : public TractorDragItemOf<ReloadingMainBusyEvent> {
 public:
  int begun = 0;
  int dropped = 0;
  engine::Vec2 droppedAt{-1, -1};

 protected:
  void OnDragBegun() override { ++begun; }
  void OnDropped() override {
    ++dropped;
    droppedAt = m_rt->anchoredPosition();
  }
};

}  // namespace
}  // namespace orvo::tractor

ENGINE_REGISTER_TYPE(orvo::tractor::FixturePiece, "TractorTestFixturePiece") {
  t.Base<orvo::tractor::TractorDragItem>();
  t.Field("m_isPrecision", &orvo::tractor::FixturePiece::m_isPrecision);
}

namespace orvo::tractor {
namespace {

class DragItemTest : public testing::TractorVisit {
 protected:
  void SetUp() override {
    TractorVisit::SetUp();
    Enter();
  }
  engine::SceneObject* Layer() const { return engine::SceneObject::Find("GameFramework/UIRoot/RootUINode"); }
  // A 200 x 200 piece centred at (960, 540) after two siblings.
  FixturePiece* MakePiece(bool precision = false) {
    engine::SceneObject* holder = world.FromJson(
        std::string(R"({"name": "Holder", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
          "children": [{"name": "S0", "components": [{"type": "RectTransform"}]}, {"name": "S1", "components": [{"type": "RectTransform"}]},
          {"name": "Piece", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
           {"type": "TractorTestFixturePiece", "m_isPrecision": )") +
            (precision ? "true" : "false") + "}]}]}",
        Layer());
    holder->transform().GetChild(2)->SetSiblingIndex(0);
    world.Step();
    return holder->GetComponentInChildren<FixturePiece>(true);
  }
  static void Publish(OrvoFramework::EventHandlerBase* e) { OrvoFramework::GameMain::Event()->Publish(e); }
  static engine::Vec2 Centre(const FixturePiece* piece) {
    const auto p = piece->transform().position();
    return {p.x, p.y};
  }
  // Presses at `from`, moves to `to` in `steps` frames, holds there (the check runs then), releases.
  void DragHold(engine::Vec2 from, engine::Vec2 to, const std::function<void()>& whileHeld, int steps = 5) {
    input.Press(from);
    world.Step();
    for (int i = 1; i <= steps; ++i) {
      input.Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      world.Step();
    }
    if (whileHeld) whileHeld();
    input.Release(to);
    world.Step(2);
  }

};

TEST_F(DragItemTest, ALockedOrPlacedPieceIgnoresBeginStepAndEnd) {
  struct Case {
    const char* what;
    bool unlock;
    bool placed;
  };
  for (const Case& c : {Case{"locked", false, false}, Case{"placed", true, true}}) {
    SCOPED_TRACE(c.what);
    FixturePiece* piece = MakePiece();
    if (c.unlock) Publish(ReloadingMainBusyEvent::Create(false));
    piece->IsSucc = c.placed;
    const engine::Vec2 start = Centre(piece);
    const int index = piece->transform().GetSiblingIndex();
    DragHold(start, start + engine::Vec2(300, 150), [&] {
      EXPECT_EQ(Centre(piece), start) << "no move";
      EXPECT_EQ(piece->transform().GetSiblingIndex(), index) << "not raised";
    });
    EXPECT_EQ(piece->begun, 0);
    EXPECT_EQ(piece->dropped, 0) << "no drop judged";
    EXPECT_EQ(Centre(piece), start);
  }
}

TEST_F(DragItemTest, ThePieceStartsLockedAndFollowsItsBusyEventFromItsCreation) {
  Publish(ReloadingMainBusyEvent::Create(false));  // before the piece exists: it misses it
  FixturePiece* piece = MakePiece();
  EXPECT_FALSE(piece->isDrag);
  Publish(ReloadingMainBusyEvent::Create(false));
  Publish(ReloadingMainBusyEvent::Create(false));
  EXPECT_TRUE(piece->isDrag) << "two unlocks stay unlocked";
  Publish(SelectModMainBusyEvent::Create(true));
  EXPECT_TRUE(piece->isDrag) << "another task's lock is not this piece's";
  Publish(ReloadingMainBusyEvent::Create(true));
  EXPECT_FALSE(piece->isDrag);
}

TEST_F(DragItemTest, AnUnlockedPieceFollowsThePointerIsDrawnOnTopAndGoesBackBeforeTheDrop) {
  struct Case {
    bool precision;
    int steps;  // 1: a quick drag whose first step, where the drag is recognised, is its whole way
  };
  for (const Case& c : {Case{true, 5}, Case{true, 1}, Case{false, 5}, Case{false, 1}}) {
    SCOPED_TRACE(std::string(c.precision ? "keeping the grab, " : "centred, ") + std::to_string(c.steps) + " steps");
    FixturePiece* piece = MakePiece(c.precision);
    Publish(ReloadingMainBusyEvent::Create(false));
    const engine::Vec2 start = Centre(piece);
    const engine::Vec2 grab = start + engine::Vec2(60, -40);
    const engine::Vec2 to = grab + engine::Vec2(600, 300);
    const engine::Vec2 startPos = piece->StartPos;
    DragHold(
        grab, to,
        [&] {
          // The point the finger pressed stays under it, however far the first step went.
          const engine::Vec2 expected = c.precision ? start + (to - grab) : to;
          EXPECT_NEAR(Centre(piece).x, expected.x, 0.5f);
          EXPECT_NEAR(Centre(piece).y, expected.y, 0.5f);
          EXPECT_EQ(piece->transform().GetSiblingIndex(), 2) << "drawn above its siblings";
        },
        c.steps);
    EXPECT_EQ(piece->begun, 1);
    EXPECT_EQ(piece->dropped, 1);
    EXPECT_EQ(piece->droppedAt, startPos) << "back at its start when the drop is judged";
    EXPECT_EQ(Centre(piece), start);
  }
}

TEST_F(DragItemTest, APointerThatCannotBeProjectedLeavesThePieceStill) {
  FixturePiece* piece = MakePiece();
  Publish(ReloadingMainBusyEvent::Create(false));
  // Behind the point the screen's rays start from, the piece's plane takes no point of them.
  auto far = piece->transform().position();
  far.z = -1.0e6f;
  piece->transform().SetPosition(far);
  const engine::Vec3 before = piece->transform().position();
  engine::ui::PointerEventData data;
  data.position = {1300, 700};
  piece->OnBeginDrag(data);
  piece->OnDrag(data);
  EXPECT_EQ(piece->transform().position(), before);
  EXPECT_EQ(piece->begun, 1);
}

TEST_F(DragItemTest, TouchedTargetsAreKeptInFirstContactOrder) {
  FixturePiece* piece = MakePiece();
  std::vector<engine::physics::Collider2D*> targets;
  for (const char* name : {"A", "B", "C"}) {
    engine::SceneObject* target = world.FromJson(std::string(R"({"name": ")") + name +
                                                     R"(", "components": [{"type": "RectTransform"}, {"type": "BoxCollider2D", "isTrigger": true}]})",
                                                 Layer());
    targets.push_back(target->GetComponent<engine::physics::Collider2D>());
  }
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& c : piece->Contacts()) out.push_back(c->name());
    return out;
  };
  piece->OnTriggerEnter2D(targets[1]);
  piece->OnTriggerEnter2D(targets[0]);
  piece->OnTriggerEnter2D(targets[1]);
  piece->OnTriggerEnter2D(targets[2]);
  EXPECT_EQ(names(), (std::vector<std::string>{"B(Clone)", "A(Clone)", "C(Clone)"}));
  EXPECT_TRUE(piece->_isTrigger);
  piece->OnTriggerExit2D(targets[1]);
  EXPECT_EQ(names(), (std::vector<std::string>{"A(Clone)", "C(Clone)"}));
  piece->OnTriggerExit2D(targets[0]);
  piece->OnTriggerExit2D(targets[2]);
  EXPECT_TRUE(names().empty());
  EXPECT_FALSE(piece->_isTrigger);
}

}  // namespace
}  // namespace orvo::tractor
