/*
 * Drives UI components inside a test world and checks what a user or a listener would notice. Most
 * tests place widgets by their screen centre on one canvas, queue pointer or key input in an
 * injector, step the world until the queue is empty, and then compare component state with what
 * the listeners collected. Input takes effect only while the world steps, so a check placed before
 * the stepping would see the old state. Other tests skip the pointer and call layout, mesh, asset
 * or material code directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptRunner.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/BookView.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Material.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ScratchMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

// Gives each test a fresh world with one canvas in it. The canvas is made in SetUp, so root() must
// not be called before that, as it dereferences the pointer.
class Widgets : public engine::testing::WorldTest {
 protected:
  void SetUp() override { canvas = MakeCanvas("Canvas"); }
  void Run(InputInjector& in) {
    while (!in.Idle()) world.Step();
    // One more frame after the queue has drained, so that whatever the last event set off has had
    // a step to settle before the test looks.
    world.Step();
  }
  SceneObject* root() { return &canvas->object(); }
  Canvas* canvas = nullptr;
};

// A 400x300 viewport at (960, 540) with a 1000x900 content anchored at its top-left.
struct ScrollSetup {
  ScrollRect* scroll;
  RectTransform* content;
};
// The content is first placed like any other child and then tied by anchor and pivot to the view's
// top-left corner, so position (0, 0) means both corners meet. Scrolling right makes x negative
// and scrolling down makes y positive, each up to the hidden length of 600 (1000 - 400 and 900 -
// 300). Without inertia the content does not coast on after a release, which keeps the expected
// positions exact.
ScrollSetup MakeScroll(SceneObject* parent, ScrollRect::MovementType type) {
  Image* view = AddImage(parent, "View", {960, 540}, {400, 300});
  auto* scroll = view->object().AddComponent<ScrollRect>();
  auto* content = Place(&view->object(), "Content", {0, 0}, {1000, 900});
  content->SetAnchors({0, 1}, {0, 1});
  content->SetPivot({0, 1});
  content->SetAnchoredPosition({0, 0});
  scroll->content = content;
  scroll->movementType = type;
  scroll->inertia = false;
  return {scroll, content};
}

TEST_F(Widgets, ScrollRectClampsDragsAndReportsNormalizedPosition) {
  auto [scroll, content] = MakeScroll(root(), ScrollRect::MovementType::Clamped);
  std::vector<Vec2> reported;
  // Collects each reported position; the test looks at the last one, which has to agree with the
  // far corner the content stopped at.
  scroll->onValueChanged.AddListener([&](Vec2 v) { reported.push_back(v); });
  world.Step();
  // At the top-left corner: x at the start, y at the top.
  EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-4);
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4);
  // Drag right and down past the edge: clamped, content does not move past the view's corner.
  InputInjector in;
  in.Drag({{960, 540}, {1160, 400}}, 5);
  Run(in);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
  // Drag left and up beyond the far edge: stops at the hidden length (600 x 600).
  // The drag starts once past the threshold, so the first step does not move the content.
  in.Drag({{1100, 400}, {200, 1200}}, 8);
  // The drag starts inside the view, which covers x 760 to 1160 and y 390 to 690, and travels 900
  // left and 800 up. Both exceed 600, so the limit is reached even though the first step is lost
  // to the threshold.
  Run(in);
  EXPECT_NEAR(content->anchoredPosition().x, -600, 1e-2);
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-2);
  EXPECT_NEAR(scroll->normalizedPosition().x, 1, 1e-4);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4);
  ASSERT_FALSE(reported.empty());
  EXPECT_NEAR(reported.back().x, 1, 1e-4);
  // The reverse mapping: x is -0.5 * 600 = -300. The vertical value counts from the bottom, so y
  // is (1 - 0.25) * 600 = 450.
  scroll->SetNormalizedPosition({0.5f, 0.25f});
  EXPECT_NEAR(content->anchoredPosition().x, -300, 1e-2);
  EXPECT_NEAR(content->anchoredPosition().y, 450, 1e-2);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4);
}

// The content starts at its left limit, so the whole 200 px of the drag lie out of range and the
// content follows by only a part of them. Inertia is off in this setup, which leaves the spring to
// bring it back.
TEST_F(Widgets, ElasticScrollRectSpringsBackAfterRelease) {
  auto [scroll, content] = MakeScroll(root(), ScrollRect::MovementType::Elastic);
  InputInjector in;
  in.Drag({{960, 540}, {1160, 540}}, 4);
  Run(in);
  const float overshoot = content->anchoredPosition().x;
  EXPECT_GT(overshoot, 0);
  EXPECT_LT(overshoot, 200);  // rubber band: less than the pointer travelled
  world.RunFor(2.0);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5);
}

TEST_F(Widgets, VerticalLayoutGroupClosesUpWhenAChildHides) {
  auto* list = Place(root(), "List", {960, 540}, {200, 600});
  auto* group = list->object().AddComponent<VerticalLayoutGroup>();
  // The items keep their own height of 100, and the free space in the 600 px list is not shared
  // out among them. Width is left at the group's defaults, and the items are expected to be
  // stretched from 50 to 200.
  group->childControlHeight = false;
  group->childForceExpandHeight = false;
  group->spacing = 10;
  group->padding.top = 5;
  std::vector<RectTransform*> items;
  for (int i = 0; i < 3; ++i) items.push_back(Place(&list->object(), "Item" + std::to_string(i), {0, 0}, {50, 100}));
  LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
  // Distance from the list's top edge down to the item's top edge. The item's local position plus
  // the top of its own rect gives its top in the list's space, whatever its pivot. Expected values
  // add up as 5, then 5 + 100 + 10 = 115, then 115 + 100 + 10 = 225.
  auto topOf = [&](RectTransform* rt) { return list->rect().yMax() - (rt->localPosition().y + rt->rect().yMax()); };
  EXPECT_NEAR(topOf(items[0]), 5, 1e-3);
  EXPECT_NEAR(topOf(items[1]), 115, 1e-3);
  EXPECT_NEAR(topOf(items[2]), 225, 1e-3);
  EXPECT_NEAR(items[0]->rect().width, 200, 1e-3);  // width controlled and expanded
  // No rebuild is forced here: hiding the child has to mark the layout by itself, and the next
  // step moves the third item up to the second one's place.
  items[1]->object().SetActive(false);
  world.Step();
  EXPECT_NEAR(topOf(items[2]), 115, 1e-3);
  // A size fitter on the list takes the children's preferred height.
  list->object().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
  // The hidden item counts neither with its height nor with its spacing; with all three the sum
  // would be 325 instead of 215.
  EXPECT_NEAR(list->rect().height, 5 + 100 + 10 + 100, 1e-3);
}

// Three columns need 3 * 100 + 2 * 10 = 320 of the 330 px, a fourth would need 430. Seven children
// therefore make three rows, the last holding one. Child 4 sits in column 1 and row 1 counted from
// zero, which puts it 110 px right and 55 px down.
TEST_F(Widgets, GridLayoutFillsRowsFromTheTopLeft) {
  auto* grid = Place(root(), "Grid", {960, 540}, {330, 500});
  auto* g = grid->object().AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 5};
  for (int i = 0; i < 7; ++i) Place(&grid->object(), "C" + std::to_string(i), {0, 0}, {1, 1});
  LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
  EXPECT_EQ(g->GridShape(7), Vec2(3, 3));
  auto* c4 = dynamic_cast<RectTransform*>(&grid->object().GetChild(4)->transform());
  // Corner 1 is the top-left one, so the differences below are measured from the corner where the
  // grid starts filling. The children's own size of 1x1 gives way to the cell size.
  const auto corners = c4->GetWorldCorners();
  const auto gc = grid->GetWorldCorners();
  EXPECT_NEAR(corners[1].x - gc[1].x, 110, 1e-3);  // second column
  EXPECT_NEAR(gc[1].y - corners[1].y, 55, 1e-3);   // second row
  EXPECT_EQ(c4->rect().size(), Vec2(100, 50));
  EXPECT_NEAR(LayoutUtility::GetPreferredSize(*grid, 1), 3 * 50 + 2 * 5, 1e-3);
}

TEST_F(Widgets, InputFieldEditsThroughTheComponentAndEndsEditOnDeselect) {
  Image* box = AddImage(root(), "Input", {500, 500}, {400, 60});
  auto* field = box->object().AddComponent<InputField>();
  // Stands where the second tap goes, so that tap lands on another graphic and not on empty
  // screen.
  auto* label = AddImage(root(), "Other", {1500, 500}, {100, 100});
  (void)label;
  Text* text = Place(&box->object(), "Text", {0, 0}, {0, 0})->object().AddComponent<Text>();
  text->rectTransform().SetFillParent();
  field->textComponent = text;
  field->SetCharacterLimit(6);
  field->SetContentType(InputField::ContentType::IntegerNumber);
  std::vector<std::string> changes, ends;
  field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

  InputInjector in;
  in.Tap({500, 500});
  Run(in);
  ASSERT_TRUE(field->isFocused());
  // Type is called on the field directly and filters character by character: the letter is dropped
  // and the digits around it stay.
  field->Type("12a3");
  EXPECT_EQ(field->text(), "123");
  // From here on the caret matters. The 9 goes in after the 1 and leaves the caret at 2. Of 45678
  // only two characters fit under the limit of 6, giving 194523 with the caret at 4, so the
  // Backspace below removes the 5 in front of it.
  field->SetCaretPosition(1);
  field->Type("-9");  // '-' only leads
  EXPECT_EQ(field->text(), "1923");
  field->Type("45678");
  EXPECT_EQ(field->text(), "194523");  // typed at the caret, up to the character limit
  // Unlike the typing above, this goes through the input queue and reaches the field only when the
  // world steps.
  in.KeyDown("Backspace");
  Run(in);
  EXPECT_EQ(field->text(), "19423");
  EXPECT_EQ(text->text, "19423");
  EXPECT_TRUE(ends.empty());
  in.Tap({1500, 500});  // elsewhere: deselects and ends the edit once
  Run(in);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"19423"});
  EXPECT_EQ(changes.back(), "19423");

  field->SetContentType(InputField::ContentType::Alphanumeric);
  field->SetText("ab-c 1");
  EXPECT_EQ(field->text(), "abc1");
  field->SetContentType(InputField::ContentType::DecimalNumber);
  // The leading minus and the first point are kept, while the second point and the letter are
  // dropped.
  field->SetText("-1.5.2x");
  EXPECT_EQ(field->text(), "-1.52");
}

// The composition is text still being put together by the input method. It belongs to the input
// system and is only mixed into the shown string at the caret; the field's own text changes when
// characters are committed.
TEST_F(Widgets, InputFieldShowsTheImeCompositionAtTheCaretWithoutTypingIt) {
  Image* box = AddImage(root(), "Input", {500, 500}, {400, 60});
  auto* field = box->object().AddComponent<InputField>();
  Text* text = Place(&box->object(), "Text", {0, 0}, {0, 0})->object().AddComponent<Text>();
  field->textComponent = text;
  InputSystem* input = Input::System();
  ASSERT_NE(input, nullptr);
  InputInjector in;
  in.Tap({500, 500});
  Run(in);
  ASSERT_TRUE(field->isFocused());
  field->SetText("ab");
  field->SetCaretPosition(1);
  struct Step {
    const char* composition;
    const char* committed;  // typed on the text channel this frame
    const char* shown;
    const char* text;
  };
  // The rows run in order on one field and build on each other. Once the third has committed its
  // character the caret stands behind it, which is why the h of the fourth shows up at that place.
  const Step steps[] = {
      {"n", "", "anb", "ab"},
      {"ni", "", "anib", "ab"},
      {"", "你", "a你b", "a你b"},  // the input method commits: the text takes it, the composition goes
      {"h", "", "a你hb", "a你b"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.shown);
    input->SetComposition(st.composition);
    if (*st.committed) input->QueueText(st.committed);
    world.Step();
    EXPECT_EQ(text->text, st.shown);
    EXPECT_EQ(field->text(), st.text);
  }
  field->SetContentType(InputField::ContentType::Password);
  // Three characters of text plus the pending h make four marks. The count goes by characters and
  // not by bytes, as the Chinese one takes three bytes in UTF-8.
  world.Step();
  EXPECT_EQ(text->text, "****");  // the composition is masked like the text
  // The input system still holds the h at this point. The label has to drop it at once, since no
  // step runs before the check.
  field->DeactivateInputField();
  EXPECT_EQ(text->text, "***");  // an ended edit shows no composition
  input->SetComposition("");
}

TEST_F(Widgets, ScratchMaskStrokesRaiseTheErasedFractionAndReportNinetyPercentOnce) {
  Image* holder = AddImage(root(), "Card", {960, 540}, {200, 100});
  // The card takes no presses itself, so the strokes are left to the cover, which is stretched
  // over it to 200x100. Its mask of 100x50 has one pixel for every two on the screen in each
  // direction.
  holder->raycastTarget = false;
  auto* mask = Place(&holder->object(), "Cover", {0, 0}, {0, 0})->object().AddComponent<ScratchMask>();
  mask->rectTransform().SetFillParent();
  mask->maskWidth = 100;
  mask->maskHeight = 50;
  mask->brushRadius = 8;
  std::vector<float> reached;
  mask->onProgress.AddListener([&](float t) { reached.push_back(t); });
  InputInjector in;
  float last = 0;
  bool monotonic = true;
  // Zig-zag strokes across the card, row by row.
  for (int row = 0; row < 8; ++row) {
    // Rows start 13 px apart and each goes back 6 px higher, so neighbouring lines lie 6 or 7 px
    // apart, from 490 up to 587 on a card that spans 490 to 590.
    const float y = 490 + row * 13.0f;
    in.Drag({{860, y}, {1060, y}, {1060, y + 6}, {860, y + 6}}, 12);
    // Stepped here by hand instead of through Run, because the fraction is compared after each
    // frame and must not drop at any of them.
    while (!in.Idle()) {
      world.Step();
      monotonic = monotonic && mask->erasedFraction() >= last;
      last = mask->erasedFraction();
    }
  }
  world.Step();
  EXPECT_TRUE(monotonic);
  EXPECT_GE(mask->erasedFraction(), 0.9f);
  // The listener gets the threshold, not the fraction reached, and the test sets none, so 0.9 is
  // what the mask comes with. The further stroke below must not raise it again.
  EXPECT_EQ(reached, std::vector<float>{0.9f});
  in.Drag({{860, 540}, {1060, 540}}, 4);
  Run(in);
  EXPECT_EQ(reached.size(), 1u);
}

// The switch: off, presses and drags erase nothing; switched off mid-drag the stroke stops there, and
// switched on again mid-drag it starts afresh where the finger is, not with a line from the old point.
TEST_F(Widgets, ScratchMaskErasesOnlyWhileCanScartchIsSet) {
  // Mask and rect have the same size, so a mask pixel is the screen point minus (860, 490): the
  // stroke from x 870 to 900 at y 540 covers columns 10 to 40 of row 50.
  auto* mask = AddImage(root(), "Cover", {960, 540}, {200, 100})->object().AddComponent<ScratchMask>();
  mask->maskWidth = 200;
  mask->maskHeight = 100;
  mask->brushRadius = 5;
  EXPECT_TRUE(mask->CanScartch);
  mask->CanScartch = false;
  InputInjector in;
  in.Drag({{870, 540}, {1050, 540}}, 6);
  Run(in);
  EXPECT_EQ(mask->erasedFraction(), 0.0f);

  mask->CanScartch = true;
  in.Press({870, 540});
  in.Move({900, 540});
  Run(in);
  EXPECT_LT(mask->model().AlphaAt(25, 50), ScratchMaskModel::kOpaque);  // erased on the way
  mask->CanScartch = false;
  in.Move({960, 540});
  Run(in);
  // The finger has been down since the press at 870. While the switch was off it moved to column
  // 100, and now it goes on to columns 160 and 170. Column 140 lies between the two stretches and
  // would be erased if the stroke were joined to an old point.
  mask->CanScartch = true;
  in.Move({1020, 540});
  in.Move({1030, 540});
  in.Release({1030, 540});
  Run(in);
  EXPECT_EQ(mask->model().AlphaAt(100, 50), ScratchMaskModel::kOpaque) << "nothing erased while off";
  EXPECT_EQ(mask->model().AlphaAt(140, 50), ScratchMaskModel::kOpaque) << "no line back to the old point";
  EXPECT_LT(mask->model().AlphaAt(170, 50), ScratchMaskModel::kOpaque);
}

// Reading every pointer: a finger pressed beside the cover rubs it once it comes onto it, two fingers
// each draw their own stroke, a mouse moving with no button down erases nothing, and nothing is read
// while the switch is clear.
TEST_F(Widgets, AScratchMaskThatReadsEveryPointerIsRubbedByFingersPressedBesideIt) {
  AddImage(root(), "Under", {960, 540}, {600, 300});  // takes the presses beside the cover
  // Made after the image below it and therefore in front of it. The first drag starts at x 700,
  // which is on the lower image but 160 px left of the cover, and ends at column 140 of the mask.
  auto* mask = AddImage(root(), "Cover", {960, 540}, {200, 100})->object().AddComponent<ScratchMask>();
  mask->maskWidth = 200;
  mask->maskHeight = 100;
  mask->brushRadius = 5;
  mask->readsEveryPointer = true;
  InputInjector in;
  in.Drag({{700, 540}, {1000, 540}}, 10);
  Run(in);
  EXPECT_LT(mask->model().AlphaAt(10, 50), ScratchMaskModel::kOpaque) << "rubbed from its left edge";
  EXPECT_LT(mask->model().AlphaAt(130, 50), ScratchMaskModel::kOpaque);
  EXPECT_EQ(mask->model().AlphaAt(160, 50), ScratchMaskModel::kOpaque) << "not beyond the finger";
  EXPECT_EQ(mask->model().AlphaAt(100, 80), ScratchMaskModel::kOpaque);

  // Two fingers at once, on rows 20 and 80: two strokes, nothing drawn between them.
  in.Press({870, 510}, 1);
  // Both pointers are down before either moves, so each needs a last point of its own; with a
  // shared one, a line would run from one row to the other.
  in.Press({870, 570}, 2);
  in.Move({1050, 510}, 1);
  in.Move({1050, 570}, 2);
  in.Release({1050, 510}, 1);
  in.Release({1050, 570}, 2);
  Run(in);
  EXPECT_LT(mask->model().AlphaAt(150, 20), ScratchMaskModel::kOpaque);
  EXPECT_LT(mask->model().AlphaAt(150, 80), ScratchMaskModel::kOpaque);
  EXPECT_EQ(mask->model().AlphaAt(150, 40), ScratchMaskModel::kOpaque);
  EXPECT_EQ(mask->model().AlphaAt(150, 60), ScratchMaskModel::kOpaque);

  // The mouse over the cover with no button down, and a finger while the switch is clear.
  const float before = mask->erasedFraction();
  auto* input = Runtime::Current().GetSystem<InputSystem>();
  // Queued straight into the input system. At y 525 the path runs over row 35, and the drag below
  // at 555 over row 65. The earlier strokes on rows 20, 50 and 80 left both untouched, so erasing
  // there would change the fraction.
  input->Queue({PointerEvent::Kind::Move, 0, {880, 525}, false});
  input->Queue({PointerEvent::Kind::Move, 0, {1040, 525}, false});
  world.Step();
  mask->CanScartch = false;
  in.Drag({{880, 555}, {1040, 555}}, 6);
  Run(in);
  EXPECT_EQ(mask->erasedFraction(), before);
}

// With painting in, progress runs downwards: it is 1 after a fill, when the surface is clear, and
// strokes bring it towards 0 as the cover returns. A threshold is reported when progress falls to
// it, so 0.9 comes before 0.3 although the list is set the other way round.
TEST_F(Widgets, PaintInScratchMaskBringsTheCoverBackAndReportsEachChange) {
  auto* mask = AddImage(root(), "Card", {960, 540}, {200, 100})->object().AddComponent<ScratchMask>();
  mask->maskWidth = 200;
  mask->maskHeight = 100;
  mask->brushRadius = 10;
  mask->paintIn = true;
  mask->paintInThresholds = {0.3f, 0.9f};
  std::vector<float> values, thresholds;
  mask->onProgress.AddListener([&](float v) { values.push_back(v); });
  mask->onPaintInThreshold.AddListener([&](float t) { thresholds.push_back(t); });
  EXPECT_EQ(mask->progress(), 0.0f) << "the cover is shown until the surface is filled";
  mask->Fill();
  EXPECT_EQ(mask->progress(), 1.0f);
  EXPECT_EQ(values, std::vector<float>{1.0f});
  world.Step(3);
  EXPECT_EQ(values.size(), 1u) << "nothing changes, nothing is reported";

  InputInjector in;
  in.Drag({{870, 540}, {1050, 540}}, 6);
  Run(in);
  EXPECT_EQ(mask->model().AlphaAt(100, 50), ScratchMaskModel::kOpaque) << "the stroke brought the cover back";
  EXPECT_EQ(mask->model().AlphaAt(100, 90), 0);
  // One report from the fill and at least two from the drag. Read backwards the values must be
  // ascending, which means progress did not rise during the stroke.
  ASSERT_GT(values.size(), 2u);
  EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
  EXPECT_EQ(values.back(), mask->progress());
  EXPECT_LT(mask->progress(), 0.9f);
  EXPECT_EQ(thresholds, std::vector<float>{0.9f});
  const size_t reports = values.size();
  in.Drag({{870, 540}, {1050, 540}}, 6);
  Run(in);
  EXPECT_EQ(values.size(), reports) << "the same stroke again changes nothing";

  // Seven strokes from y 492 to 582, 15 px apart, cover nearly the whole mask and push progress
  // past the lower threshold. The upper one was already reported and stays silent.
  for (float y = 492; y <= 588; y += 15) {
    in.Drag({{862, y}, {1058, y}}, 8);
    Run(in);
  }
  EXPECT_LE(mask->progress(), 0.3f);
  EXPECT_EQ(thresholds, (std::vector<float>{0.9f, 0.3f}));
  // Resetting brings the full cover back and raises no threshold; only a fill makes them ready to
  // be reported again.
  mask->ResetMask();
  EXPECT_EQ(mask->progress(), 0.0f);
  EXPECT_EQ(thresholds.size(), 2u);
  mask->Fill();
  EXPECT_EQ(values.back(), 1.0f);
  in.Drag({{870, 540}, {1050, 540}}, 6);
  Run(in);
  EXPECT_EQ(thresholds, (std::vector<float>{0.9f, 0.3f, 0.9f})) << "a fill arms the thresholds again";
  // Changing the mode leaves the painted row 50 alone. Row 10 is still clear from the fill, so
  // erasing there would prove nothing; the reset below covers it first and the stroke is then
  // repeated.
  mask->paintIn = false;
  in.Drag({{870, 500}, {1050, 500}}, 6);
  Run(in);
  EXPECT_EQ(mask->model().AlphaAt(100, 50), ScratchMaskModel::kOpaque);
  mask->ResetMask();
  in.Drag({{870, 500}, {1050, 500}}, 6);
  Run(in);
  EXPECT_EQ(mask->model().AlphaAt(100, 10), 0) << "switched back, strokes erase again";
}

TEST_F(Widgets, OutlinePutsFourMovedCopiesInItsColourBeforeTheGraphic) {
  Image* img = AddImage(root(), "Item", {960, 540}, {10, 10});
  img->color = Color(1, 0, 0, 0.5f);
  // Taken before the outline is attached, as the reference for positions, colours and UVs.
  const std::vector<UIVertex> plain = img->BuildMesh();
  ASSERT_FALSE(plain.empty());
  auto* outline = img->object().AddComponent<Outline>();
  outline->effectColor = Color(0, 1, 0, 1);
  outline->effectDistance = {2, -3};
  const Vec2 offsets[] = {{2, -3}, {2, 3}, {-2, -3}, {-2, 3}};
  struct Case {
    bool useGraphicAlpha;
    uint8_t alpha;
  };
  // The graphic's alpha of 0.5 becomes 128 as a byte. With the flag on, the copies take it over (1
  // * 0.5); with it off, they keep the outline's own 255.
  for (const Case c : {Case{true, 128}, Case{false, 255}}) {
    SCOPED_TRACE(c.useGraphicAlpha);
    outline->useGraphicAlpha = c.useGraphicAlpha;
    const std::vector<UIVertex> mesh = img->BuildMesh();
    const size_t n = plain.size();
    ASSERT_EQ(mesh.size(), 5 * n);
    for (size_t k = 0; k < 4; ++k) {
      for (size_t i = 0; i < n; ++i) {
        // Copy k takes up vertices k * n to k * n + n - 1, and the graphic starts at 4 * n. Later
        // vertices are drawn over earlier ones, so the graphic must stay last to lie on top of its
        // outline.
        const UIVertex& v = mesh[k * n + i];
        EXPECT_EQ(Vec2(v.position), Vec2(plain[i].position) + offsets[k]) << "copy " << k;
        EXPECT_EQ(v.color, (Color32{0, 255, 0, c.alpha}));
        EXPECT_EQ(v.uv[0], plain[i].uv[0]);
      }
    }
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(mesh[4 * n + i].position, plain[i].position) << "the graphic itself comes last";
      EXPECT_EQ(mesh[4 * n + i].color, plain[i].color);
    }
  }
  outline->SetEnabled(false);
  EXPECT_EQ(img->BuildMesh().size(), plain.size());
}

TEST_F(Widgets, ScratchMaskMapsLocalPointsBeforeAnyStroke) {
  // Asking for the mask pixel before the first press must not need the mask to exist yet.
  auto* mask = AddImage(root(), "Cover", {960, 540}, {200, 100})->object().AddComponent<ScratchMask>();
  mask->maskWidth = 100;
  mask->maskHeight = 50;
  // The rect runs from (-100, -50) to (100, 50) around its pivot, and the mask from (0, 0) to
  // (100, 50). The centre becomes 100 / 200 * 100 = 50 and 50 / 100 * 50 = 25.
  EXPECT_EQ(mask->LocalToMask({0, 0}), Vec2(50, 25)) << "the centre of the rect (pivot in the middle)";
  EXPECT_EQ(mask->LocalToMask({-100, -50}), Vec2(0, 0));
  auto* sized = AddImage(root(), "Sized", {500, 500}, {80, 40})->object().AddComponent<ScratchMask>();
  EXPECT_EQ(sized->LocalToMask({40, 20}), Vec2(80, 40)) << "without a set resolution the rect size is used";
  EXPECT_EQ(mask->erasedFraction(), 0.0f);
  EXPECT_EQ(mask->LocalToMask({0, 0}), Vec2(50, 25)) << "the same once the mask exists";
}

// The number in both events is the paper being turned to. A jump raises the pair inside the call,
// while an animated turn raises the start at once and the completion after its duration, here
// within the 0.6 s run.
TEST_F(Widgets, BookViewJumpAndAutomaticTurnRaiseStartThenComplete) {
  auto* book = AddImage(root(), "Book", {960, 540}, {800, 600})->object().AddComponent<BookView>();
  book->SetPaperCount(5);
  std::vector<std::string> events;
  book->onFlipStart.AddListener([&](int p) { events.push_back("start:" + std::to_string(p)); });
  book->onFlipComplete.AddListener([&](int p) { events.push_back("complete:" + std::to_string(p)); });
  EXPECT_TRUE(book->JumpTo(3));
  EXPECT_EQ(events, (std::vector<std::string>{"start:3", "complete:3"}));
  events.clear();
  book->model().SetTurnDuration(0.5f);
  book->TurnNext();
  EXPECT_EQ(events, (std::vector<std::string>{"start:4"}));
  world.RunFor(0.6);
  EXPECT_EQ(events, (std::vector<std::string>{"start:4", "complete:4"}));
  EXPECT_EQ(book->currentPaper(), 4);
  // A drag from the left half turns back once it passes half the width.
  events.clear();
  // The book spans x 560 to 1360, so the drag begins in the left half and covers 600 px, more than
  // the 400 that make half its width.
  InputInjector in;
  in.Drag({{700, 540}, {1300, 540}}, 6);
  Run(in);
  world.RunFor(0.6);
  EXPECT_EQ(events, (std::vector<std::string>{"start:3", "complete:3"}));
}

TEST_F(Widgets, ToggleGroupKeepsOneOnAndSliderFollowsThePointer) {
  auto* group = root()->AddComponent<ToggleGroup>();
  Toggle* a = AddImage(root(), "A", {200, 200}, {100, 100})->object().AddComponent<Toggle>();
  Toggle* b = AddImage(root(), "B", {400, 200}, {100, 100})->object().AddComponent<Toggle>();
  // Both toggles join the group before one is switched on, so the group already knows them when
  // the tap on the second has to switch the first off.
  a->SetGroup(group);
  b->SetGroup(group);
  a->SetIsOn(true);
  InputInjector in;
  in.Tap({400, 200});
  Run(in);
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  in.Tap({400, 200});  // the only one on stays on
  Run(in);
  EXPECT_TRUE(b->isOn());

  Image* track = AddImage(root(), "Track", {960, 800}, {400, 40});
  auto* slider = track->object().AddComponent<Slider>();
  // The track runs from x 760 to 1160. The pointer ends at 1000, so the share is 240 / 400 = 0.6,
  // which on a range up to 10 gives 6.
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  float seen = -1;
  slider->onValueChanged.AddListener([&](float v) { seen = v; });
  in.Drag({{800, 800}, {1000, 800}}, 3);
  Run(in);
  EXPECT_FLOAT_EQ(slider->value(), 6);  // (1000 - 760) / 400
  EXPECT_FLOAT_EQ(seen, 6);
}

TEST_F(Widgets, ButtonFromTemplateClicksThroughAHeadlessScript) {
  // The template wires a click to the button's own Select by name, which is the persistent
  // listener counted below. Anchored to the lower-right corner with its pivot there, on a canvas
  // 1920 px wide the button covers x 1720 to 1880 and y 40 to 120, so the point (1800, 100) hits
  // it.
  SceneObject* page = world.FromJson(R"({
    "name": "Panel",
    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
    "children": [
      {"name": "mBtn", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
         "anchoredPosition": [-40, 40], "sizeDelta": [160, 80]},
        {"type": "Image", "color": "#FF8800"},
        {"type": "Button", "onClick": [{"target": {"ref": "mBtn", "component": "Button"}, "method": "Select"}]}
      ]}
    ]
  })", root());
  ASSERT_NE(page, nullptr);
  auto* button = page->FindChild("mBtn")->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->onClick.GetPersistentEventCount(), 1u);
  button->onClick.AddListener([] { Log::Info("clicked mBtn"); });
  ScriptRunner script;
  std::string error;
  ASSERT_TRUE(script.Load("# tap the button by name, then by its screen point\n"
                          "tap @" + button->object().Path() + "\n"
                          "frames 2\n"
                          "tap 1800 100\n",
                          &error))
      << error;
  InputInjector in;
  int frames = 0;
  // The script hands its commands to the injector before each step. The cap of 100 frames makes a
  // script that does not finish fail the test instead of hanging it, and the loop after it lets
  // input that is still queued play out.
  while (!script.Finished() && frames++ < 100) {
    script.Tick(in, world.dt());
    world.Step();
  }
  while (!in.Idle()) world.Step();
  world.Step();
  EXPECT_EQ(world.log().Count("clicked mBtn"), 2u) << world.log().Joined();
  // The persistent listener selected the button.
  EXPECT_EQ(UISystem::Current()->currentSelectedGameObject(), &button->object());
  // Not interactable: no click.
  button->interactable = false;
  in.Tap({1800, 100});
  Run(in);
  EXPECT_EQ(world.log().Count("clicked mBtn"), 2u);
}

TEST_F(Widgets, ATemplateMakesAFilledImageThatShowsItsShare) {
  SceneObject* bar = world.FromJson(R"({
    "name": "Bar",
    "components": [
      {"type": "RectTransform", "sizeDelta": [200, 40]},
      {"type": "Image", "color": "#4CAF50", "imageType": 3, "fillMethod": 0, "fillAmount": 0.25}
    ]
  })", root());
  ASSERT_NE(bar, nullptr);
  auto* image = bar->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->type, Image::Type::Filled);
  EXPECT_EQ(image->fillMethod, Image::FillMethod::Horizontal);
  // A quarter of the bar from its left edge.
  const Rect r = image->rectTransform().rect();
  // Starts at the left edge, so an empty mesh would give a width of 0 and fail. The bar is 200 px
  // wide and its rightmost vertex has to lie 50 px in.
  float right = r.x;
  for (const auto& v : image->BuildMesh()) right = std::max(right, v.position.x);
  EXPECT_NEAR(right - r.x, 0.25f * r.width, 1e-3);
}

TEST_F(Widgets, PngSpritesLoadWithSideFileAndAlphaHitThreshold) {
  // A 4x2 image: left half transparent, right half opaque; the side file picks the right 2x2.
  Texture2D tex(4, 2, {255, 255, 255, 0});
  for (int x = 2; x < 4; ++x)
    for (int y = 0; y < 2; ++y) tex.SetPixel32(x, y, {255, 0, 0, 255});
  const auto png = tex.EncodeToPng();
  const std::string dir = (world.dataDir().path() / "content").string();
  std::filesystem::create_directories(dir + "/Art");
  // The stream is a temporary and closes at the end of the statement, so the files are complete on
  // disk before the content root is added and anything is loaded.
  std::ofstream(dir + "/Art/card.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  std::ofstream(dir + "/Art/half.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  std::ofstream(dir + "/Art/half.png.sprite") << R"({"rect": [2, 0, 2, 2], "pivot": [0, 0], "border": [1, 0, 0, 0]})";
  std::ofstream(dir + "/Art/broken.png") << "not a png";
  world.AddContentRoot(dir);
  auto& assets = world.runtime().assets();
  auto card = assets.LoadAs<Sprite>("Art/card.png");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->rect, Rect(0, 0, 4, 2));
  auto half = assets.LoadAs<Sprite>("Art/half.png");
  ASSERT_TRUE(half);
  EXPECT_EQ(half->rect, Rect(2, 0, 2, 2));
  EXPECT_EQ(half->pivot, Vec2(0, 0));
  EXPECT_EQ(half->border.x, 1);
  std::string err;
  EXPECT_FALSE(assets.Load("Art/broken.png", &err));
  // A picture without any file stands in as a sprite without pixels, named after the file; logged once.
  auto missing = assets.LoadAs<Sprite>("Art/not_drawn_yet.png");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->texture, nullptr);
  EXPECT_EQ(missing->name, "not_drawn_yet");
  EXPECT_EQ(missing->rect.size(), Vec2(100, 100));
  assets.LoadAs<Sprite>("Art/not_drawn_yet.png");
  EXPECT_EQ(world.log().Count("not_drawn_yet.png' is missing"), 1u);

  // The image covers x 300 to 700, so each of the four texture columns is 100 px wide. The point
  // at 350 falls on column 0 with alpha 0, below the threshold, and the one at 650 on column 3,
  // which is opaque.
  Image* img = AddImage(root(), "Card", {500, 500}, {400, 200});
  img->sprite = card;
  img->alphaHitTestMinimumThreshold = 0.5f;
  UISystem* ui = UISystem::Current();
  EXPECT_FALSE(ui->RaycastUI({350, 500}).isValid());  // transparent left half
  EXPECT_TRUE(ui->RaycastUI({650, 500}).isValid());
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform().rect().size(), Vec2(4, 2));
}

// Graphics that hold the same material see each other's changes, since the pointer is shared. A
// clone takes over values and keywords but is separate from then on.
TEST(Materials, SharedMaterialIsSharedAndRendererCopiesAreNot) {
  auto shared = Material::Create();
  shared->SetFloat("_Progress", 0.25f);
  Graphic a, b;
  a.material = shared;
  b.material = shared;
  a.material->SetFloat("_Progress", 0.75f);
  a.material->EnableKeyword("GRAY_ON");
  EXPECT_FLOAT_EQ(b.material->GetFloat("_Progress"), 0.75f);
  EXPECT_TRUE(b.material->IsKeywordEnabled("GRAY_ON"));
  auto copy = shared->Clone();
  copy->SetFloat("_Progress", 0.1f);
  copy->DisableKeyword("GRAY_ON");
  EXPECT_FLOAT_EQ(shared->GetFloat("_Progress"), 0.75f);
  EXPECT_TRUE(shared->IsKeywordEnabled("GRAY_ON"));

  // Renderers: the shared material is one object for all of them; material() is the renderer's own copy,
  // made from the shared one on first use and kept from then on.
  engine::testing::TestWorld world;
  auto* first = world.CreateWith<SpriteRenderer>("First");
  auto* second = world.CreateWith<SpriteRenderer>("Second");
  first->sharedMaterial = shared;
  second->sharedMaterial = shared;
  // A value not used before, so the copy taken below can be told apart from one made out of older
  // values.
  shared->SetFloat("_Progress", 0.5f);
  EXPECT_FLOAT_EQ(second->sharedMaterial->GetFloat("_Progress"), 0.5f);
  auto own = first->material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, shared);
  EXPECT_FLOAT_EQ(own->GetFloat("_Progress"), 0.5f) << "the copy starts from the shared values";
  EXPECT_TRUE(own->IsKeywordEnabled("GRAY_ON"));
  own->SetFloat("_Progress", 0.9f);
  own->DisableKeyword("GRAY_ON");
  EXPECT_FLOAT_EQ(shared->GetFloat("_Progress"), 0.5f) << "the renderer's copy leaves the shared one alone";
  EXPECT_TRUE(shared->IsKeywordEnabled("GRAY_ON"));
  EXPECT_FLOAT_EQ(second->material()->GetFloat("_Progress"), 0.5f) << "and every other renderer";
  EXPECT_EQ(first->material(), own) << "one copy per renderer, kept";
  EXPECT_FLOAT_EQ(first->material()->GetFloat("_Progress"), 0.9f);
  auto other = Material::Create();
  other->SetFloat("_Progress", 0.2f);
  // Replacing the shared material also drops the private copy made from the old one, so the 0.9
  // set on it is gone and the next use copies 0.2.
  first->sharedMaterial = other;
  EXPECT_FLOAT_EQ(first->material()->GetFloat("_Progress"), 0.2f) << "a new shared material gives a new copy";
}

}  // namespace

namespace {

// Writes, in each Update, whether a press began this frame.
class PressWatcher : public Behaviour {
 public:
  // Has to be set before a press arrives, because Update writes through it without a null check.
  std::vector<std::string>* log = nullptr;
  void Update() override {
    if (Input::GetMouseButtonDown(0)) log->push_back("update sees the press");
  }
};

// Expects the selection events of a press to be raised before that frame's updates run, so that an
// Update reading the press already finds the new field selected. When the focus moves, the old
// field's deselect comes before the new field's select.
TEST_F(Widgets, AFieldsSelectionNoticeComesBeforeTheUpdatesOfTheFrameOfItsPress) {
  std::vector<std::string> log;
  // The watcher updates before the fields exist, so update order alone cannot put the notice first.
  world.CreateWith<PressWatcher>("Watcher")->log = &log;
  InputField* fields[2] = {};
  for (int i = 0; i < 2; ++i) {
    Image* box = AddImage(root(), i == 0 ? "Phone" : "Code", {500.0f + 600.0f * i, 500}, {400, 60});
    fields[i] = box->object().AddComponent<InputField>();
    // Copied into both listeners, as the loop variable is gone by the time they run.
    const std::string name = box->object().name();
    fields[i]->onSelect.AddListener([&log, name](const std::string&) { log.push_back("select " + name); });
    fields[i]->onDeselect.AddListener([&log, name](const std::string&) { log.push_back("deselect " + name); });
  }
  // Set without raising the change event; the text is what the select event is expected to pass on
  // to its listeners.
  fields[1]->SetTextWithoutNotify("42");
  std::string selectedText;
  fields[1]->onSelect.AddListener([&selectedText](const std::string& text) { selectedText = text; });

  InputInjector in;
  in.Tap({500, 500});
  // The fields are centred at x 500 and 1100, so this tap moves the focus from the first to the
  // second. Each press is seen by one Update only, hence two such entries in the log.
  in.Tap({1100, 500});
  Run(in);
  EXPECT_EQ(log, (std::vector<std::string>{"select Phone", "update sees the press", "deselect Phone", "select Code",
                                           "update sees the press"}));
  EXPECT_EQ(selectedText, "42");
  EXPECT_TRUE(fields[1]->isFocused());
}

}  // namespace
