// The chapters' shared pieces on a small page: a drag item goes back to its start position on every
// release and reports only its own target (single form) or the first of its own targets in the order
// the overlaps began (list form); an ended overlap clears the target; the dragged item is drawn on top.
// The scroll limiter puts its content back inside its bounds in the same frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "subgames/train/shell/TdDragItem.h"
#include "subgames/train/shell/TdScrollLimit.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

class TestTarget : public engine::Behaviour {};

// Each release appends one entry to drops, with null standing for a release without a valid
// target, so the tests can check both the number of drops and their results.
class TestSingleItem : public TdSingleDragItem<TestTarget> {
 public:
  std::vector<TestTarget*> drops;

 protected:
  // CheckEquals is called inside the drop callback, so the entry holds the target as it is at that
  // moment rather than when the test later reads the list.
  void OnDropped() override { drops.push_back(CheckEquals()); }
};

class TestListItem : public TdListDragItem<TestTarget> {
 public:
  std::vector<TestTarget*> drops;

 protected:
  void OnDropped() override { drops.push_back(CheckEquals()); }
};

}  // namespace
}  // namespace orvo::train

namespace T = orvo::train;
// The registered strings must match the "type" and "component" values in the JSON board below,
// since the board refers to these classes by those names.
ENGINE_REGISTER_TYPE(T::TestTarget, "TdTestTarget") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(T::TestSingleItem, "TdTestSingleItem") {
  t.Base<T::TdDragItemBase>();
  // The single form loads Posobj from one reference object; the list form below loads it from a
  // JSON array. The registered base is TdDragItemBase, not the template, so each concrete type
  // registers the field itself.
  t.Field("Posobj", &T::TestSingleItem::Posobj);
}
ENGINE_REGISTER_TYPE(T::TestListItem, "TdTestListItem") {
  t.Base<T::TdDragItemBase>();
  t.Field("Posobj", &T::TestListItem::Posobj);
}

namespace orvo::train {
namespace {

// Builds one square node whose trigger collider has the same size as its rectangle, so overlaps
// can be worked out from x, y and w. The extra text goes inside the components array and must
// start with a comma unless it is empty.
std::string Box(const std::string& name, int x, int y, int w, const std::string& extra) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" +
         std::to_string(x) + "," + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + "," +
         std::to_string(w) + R"(]}, {"type": "Image"}, {"type": "BoxCollider2D", "isTrigger": true, "size": [)" +
         std::to_string(w) + "," + std::to_string(w) + "]}" + extra + "]}";
}

class DragItemTest : public testing::TrainVisit {
 protected:
  // A fatal assertion here makes gtest skip the test body, so the tests can use board without
  // checking it again.
  void SetUp() override {
    TrainVisit::SetUp();
    Enter();
    // In board units, Own covers x -100 to 100 and Other covers 0 to 200, so they share 0 to 100.
    // Far covers y 250 to 450, clear of both. The drag items start to the left, away from every
    // target.
    const std::string json = R"({"name": "Board", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
      "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [)" +
                             Box("Own", 0, 0, 200, R"(, {"type": "TdTestTarget"})") + "," +
                             Box("Other", 100, 0, 200, R"(, {"type": "TdTestTarget"})") + "," +
                             Box("Far", 0, 350, 200, R"(, {"type": "TdTestTarget"})") + "," +
                             Box("Single", -600, 0, 100,
                                 R"(, {"type": "TdTestSingleItem", "Posobj": {"ref": "Own", "component": "TdTestTarget"}})") +
                             "," +
                             Box("List", -600, -300, 100,
                                 R"(, {"type": "TdTestListItem", "Posobj": [{"ref": "Other", "component": "TdTestTarget"},
                                   {"ref": "Own", "component": "TdTestTarget"}]})") +
                             "]}";
    std::string error;
    auto* layer = engine::SceneObject::Find("GameFramework/UIRoot/PopupUINode");
    ASSERT_NE(layer, nullptr);
    board = engine::InstantiateJson(json, layer, "<board>", &error);
    ASSERT_NE(board, nullptr) << error;
    world.Step(3);
    single = At("Single")->GetComponent<TestSingleItem>();
    list = At("List")->GetComponent<TestListItem>();
  }
  // The name must exist under board, because the result of Find is dereferenced directly.
  engine::SceneObject* At(const char* name) const { return &board->transform().Find(name)->object(); }
  TestTarget* Target(const char* name) const { return At(name)->GetComponent<TestTarget>(); }
  engine::Vec2 Anchored(const char* name) const {
    return At(name)->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  }
  // The offset is added after the conversion to screen position, so it is in screen units.
  engine::Vec2 Point(const char* name, engine::Vec2 offset = {0, 0}) const { return ScreenOf(At(name)) + offset; }

  engine::SceneObject* board = nullptr;
  TestSingleItem* single = nullptr;
  TestListItem* list = nullptr;
};

TEST_F(DragItemTest, EveryReleaseReturnsToTheStartAndOnlyTheOwnTargetCounts) {
  struct Row {
    const char* name;
    const char* over;  // released over this node, moved by `offset`
    engine::Vec2 offset;
    const char* expected;  // null: no target
  };
  const std::vector<Row> rows = {
      {"over nothing", "Single", {0, 250}, nullptr},
      {"over a foreign target", "Far", {0, 0}, nullptr},
      {"over its own target", "Own", {-60, 0}, "Own"},
  };
  const engine::Vec2 start = Anchored("Single");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DragTo(Point("Single"), Point(row.over, row.offset));
    // The next row's drag begins at the item's current position, so a missed return would also
    // shift the rows after it.
    EXPECT_EQ(Anchored("Single"), start);
    ASSERT_FALSE(single->drops.empty());
    EXPECT_EQ(single->drops.back(), row.expected ? Target(row.expected) : nullptr);
  }
  // One drop per row: a release over nothing still reports, and no release reports twice.
  EXPECT_EQ(single->drops.size(), rows.size());
}

TEST_F(DragItemTest, AnEndedOverlapClearsTheTargetAndTheDraggedItemIsDrawnOnTop) {
  input.Press(Point("Single"));
  const engine::Vec2 from = Point("Single");
  const engine::Vec2 over = Point("Own", {-60, 0});
  for (int f = 1; f <= 20; ++f) input.Move(from + (over - from) * (static_cast<float>(f) / 20));
  // The moves are issued without stepping the world, so it has to run until the input is idle
  // before the overlap state can be checked.
  world.RunUntil([&] { return input.Idle(); }, 10.0);
  world.Step(3);
  EXPECT_EQ(single->TriggrtObj.get(), Target("Own"));
  EXPECT_TRUE(single->_isTrigger);
  // Checked while the item is still held. The board has five children, so the last index is 4.
  EXPECT_EQ(single->transform().GetSiblingIndex(), static_cast<int>(board->transform().childCount()) - 1);
  // At 400 below Own's centre the item's top edge is at -350, well under Own's lower edge at -100,
  // so the overlap ends before the release.
  const engine::Vec2 away = Point("Own", {0, -400});
  for (int f = 1; f <= 20; ++f) input.Move(over + (away - over) * (static_cast<float>(f) / 20));
  input.Release(away);
  world.RunUntil([&] { return input.Idle(); }, 10.0);
  world.Step(3);
  EXPECT_EQ(single->TriggrtObj.get(), nullptr);
  EXPECT_FALSE(single->_isTrigger);
  ASSERT_EQ(single->drops.size(), 1u);
  EXPECT_EQ(single->drops.back(), nullptr);
}

TEST_F(DragItemTest, TheListFormTakesTheFirstOwnTargetInTheOrderTheOverlapsBegan) {
  // Across "Own" first, then into the part that "Other" covers too.
  DragTo(Point("List"), Point("Own", {-60, 300}), 10);
  // The item's right edge reaches Own when its centre passes x -150 and Other when it passes -50,
  // so Own's overlap begins first. At the end it covers x 10 to 110 and touches both, which leaves
  // the order of entry to decide.
  DragTo(Point("List"), Point("Own", {60, 0}), 30);
  ASSERT_EQ(list->drops.size(), 2u);
  EXPECT_EQ(list->drops[0], nullptr);
  EXPECT_EQ(list->drops[1], Target("Own")) << "Own was entered before Other, though Posobj lists Other first";
}

TEST(TdScrollLimit, ContentPastABoundSnapsBackInTheSameFrame) {
  engine::testing::TestWorld world;
  struct Row {
    const char* name;
    bool limitsY;
    engine::Vec2 moved;
    engine::Vec2 expected;
  };
  // In the x only rows y stays at 700 or -700 although minY and maxY are set to -200 and 200 for
  // every row, which shows that this limiter ignores them.
  for (const Row& row : {Row{"x only, past max", false, {900, 700}, {500, 700}},
                         Row{"x only, past min", false, {-900, -700}, {-500, -700}},
                         Row{"x and y", true, {900, 700}, {500, 200}},
                         Row{"inside", true, {100, 50}, {100, 50}}}) {
    SCOPED_TRACE(row.name);
    auto* object = engine::SceneObject::Create("Scroll");
    auto* content = engine::SceneObject::Create("Content");
    content->SetParent(object, false);
    auto* rt = content->AddComponent<engine::ui::RectTransform>();
    // The cast gives both branches of the conditional a common pointer type.
    TdScrollLimit* limit = row.limitsY ? static_cast<TdScrollLimit*>(object->AddComponent<Chapter5ScrollLimit>())
                                       : object->AddComponent<Chapter12ScrollLimit>();
    limit->content = engine::Ref<engine::ui::RectTransform>(rt);
    limit->minX = -500;
    limit->maxX = 500;
    limit->minY = -200;
    limit->maxY = 200;
    world.Step(1);
    rt->SetAnchoredPosition(row.moved);
    // Exactly one step separates the move from the check, so a correction that came a frame late
    // would fail.
    world.Step(1);
    EXPECT_EQ(rt->anchoredPosition(), row.expected);
    // Removes this row's objects at once, so its limiter is gone before the next row steps the
    // shared world.
    engine::Object::DestroyImmediate(object);
  }
}

}  // namespace
}  // namespace orvo::train
