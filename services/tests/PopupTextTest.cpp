// Popup numbers: the starting scale by damage, sorting orders, drift by side, the curves' rules, hiding
// at the end, and the manager's path from a loaded style table to a shown label.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "services/effects/PopupText.h"
#include "services/tests/ServicesTestSupport.h"

namespace Dox44::PopupText {
namespace {

using engine::anim::AnimationCurve;

// Shows popup views with hand-made or loaded styles and checks their scale, movement, panel and
// end. This helper's curves run from time 0 to 1 with simple values, so that expected results can
// be worked out by hand, and its alpha deliberately leaves the 0 to 1 range. The scale curve is
// optional because several style rules depend on its presence. Most view tests call Show directly;
// the last one goes through the manager, which takes the style from a loaded group and asks a
// delegate for the view.
std::shared_ptr<DX44PopupTextAssetConfig> Style(bool withScaleCurve = true) {
  auto style = std::make_shared<DX44PopupTextAssetConfig>();
  if (withScaleCurve) style->ScaleCurve = AnimationCurve::Linear(0, 0, 1, 0.5f);
  style->VertialCurve = AnimationCurve::Linear(0, 0, 1, 2);
  style->HorizontalCurve = AnimationCurve::Linear(0, 0, 1, 1);
  style->AlphaCurve = AnimationCurve::Linear(0, 1.5f, 1, -0.5f);
  style->FontColor = engine::Color(1, 0.5f, 0, 1);
  style->FontSize = 40;
  return style;
}

class PopupViews : public orvo::services::testing::ContentTest {
 protected:
  // The text is created as a child of the panel, so switching the panel off takes its label along.
  DX44PopupTextSubPanel* Panel(engine::SceneObject* parent, const std::string& name) {
    auto* panel = world.CreateWith<DX44PopupTextSubPanel>(name, parent);
    panel->_text = world.CreateWith<engine::ui::Text>(name + "Text", &panel->object());
    return panel;
  }
  DX44PopupTextView* View() {
    auto* view = world.CreateWith<DX44PopupTextView>("Popup");
    view->_moveTransform = &world.Create("Mover", &view->object())->transform();
    view->_canvas = view->object().AddComponent<engine::ui::Canvas>();
    view->_canvasGroup = view->object().AddComponent<engine::ui::CanvasGroup>();
    view->_normalPanel = Panel(&view->object(), "Normal");
    view->_critPhysicPanel = Panel(&view->object(), "Physic");
    view->_critMagicPanel = Panel(&view->object(), "Magic");
    // The horizontal factor may fall anywhere from 1 to 2 while the vertical one is fixed at 1, so
    // tests check sideways movement by direction and minimum only.
    view->_horizontalRandRange = engine::Vec2(1, 2);
    view->_verticalRandRange = engine::Vec2(1, 1);
    return view;
  }
};

// The scale is 0.35 * log10(damage) + 1, held at 1.4. Damage 10 gives 1.35; damage 100 would give
// 1.7 and is cut to 1.4. Zero has no logarithm and takes the 0.8 passed in, and -10 counts by its
// size, giving 1.35 again.
TEST(PopupScale, StartingScaleGrowsWithTheDamageWithinItsLimits) {
  struct Case {
    int damage;
    float scale;
  };
  const Case cases[] = {{1, 1.0f}, {10, 1.35f}, {2, 0.35f * std::log10(2.0f) + 1}, {100, 1.4f},
                        {100000, 1.4f}, {0, 0.8f}, {-10, 1.35f}};
  for (const Case& c : cases)
    EXPECT_NEAR(DX44PopupTextView::InitialScaleFor(c.damage, 0.8f), c.scale, 1e-5f) << "damage " << c.damage;
}

TEST(PopupCurves, EndTimeAndCurvesFollowWhetherAScaleCurveIsSet) {
  auto full = Style(true);
  auto bare = Style(false);
  // The end time is that of the scale curve's last key, which is why a style without that curve
  // throws instead of returning a time.
  EXPECT_FLOAT_EQ(full->EndTime(), 1);
  // The inner catch checks the message and throws again, because EXPECT_THROW sees only the type
  // of an exception that leaves the block.
  EXPECT_THROW(
      {
        try {
          (void)bare->EndTime();
        } catch (const std::logic_error& e) {
          EXPECT_STREQ(e.what(), "ScaleCurve is null.");
          throw;
        }
      },
      std::logic_error);
  EXPECT_FLOAT_EQ(full->EvaluateHorizontal(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(bare->EvaluateHorizontal(0.5f), 1.0f) << "the vertical curve stands in";
  // Without a scale curve the added scale is 0.
  EXPECT_FLOAT_EQ(bare->EvaluateScale(0.5f), 0);
  EXPECT_FLOAT_EQ(full->EvaluateAlpha(0.1f), 1.3f) << "not limited with a scale curve";
  // Alpha runs from 1.5 to -0.5. At 0.1 it is 1.3, limited to 1 here; at 0.9 it is -0.3, limited
  // to 0.
  EXPECT_FLOAT_EQ(bare->EvaluateAlpha(0.1f), 1.0f);
  EXPECT_FLOAT_EQ(bare->EvaluateAlpha(0.9f), 0.0f);

  DX44PopupTextConfigGroup group;
  group.NormalHeart = Style();
  group.CritPhysicHeart = Style();
  group.CritMagicHeart = Style();
  EXPECT_EQ(group.GetByType(ViewType::CritPhysic), group.CritPhysicHeart);
  EXPECT_EQ(group.GetByType(ViewType::CritMagic), group.CritMagicHeart);
  EXPECT_EQ(group.GetByType(ViewType::Normal), group.NormalHeart);
  // An undefined type falls back to the normal style, so a lookup does not fail on it.
  EXPECT_EQ(group.GetByType(static_cast<ViewType>(7)), group.NormalHeart);
}

TEST_F(PopupViews, EachNewViewDrawsAboveTheOnesBefore) {
  auto style = Style();
  // The order counter is shared by all views and may already have been raised by other tests, so
  // the expected orders are relative to it.
  const int before = DX44PopupTextView::SortingOrderHere();
  std::vector<int> orders;
  for (int i = 0; i < 3; ++i) {
    DX44PopupTextView* view = View();
    view->Show(DX44PopupTextViewData({0, 0, 0}, true, style, ViewType::Normal));
    orders.push_back(view->_canvas->sortingOrder);
  }
  EXPECT_EQ(orders, (std::vector<int>{before + 1, before + 2, before + 3}));
}

TEST_F(PopupViews, ALeftLabelDriftsRightAndAnotherDriftsLeft) {
  auto style = Style();
  for (bool left : {true, false}) {
    DX44PopupTextView* view = View();
    DX44PopupTextViewData data({5, 5, 0}, left, style, ViewType::Normal);
    // Damage 10 fixes the starting scale at 1.35, the factor used in the last check.
    data.SetDamageValue(10);
    view->Show(data);
    const engine::Vec3 start = view->startPosition();
    // The label starts 0.3 away from the given position, so movement is measured from the view's
    // own start.
    EXPECT_NEAR(glm::length(start - engine::Vec3(5, 5, 0)), 0.3f, 1e-4f);
    world.RunFor(0.5);
    const float dx = view->_moveTransform->position().x - start.x;
    if (left) EXPECT_GT(dx, 0.2f);
    else EXPECT_LT(dx, -0.2f);
    EXPECT_GT(view->_moveTransform->position().y, start.y) << "it rises";
    // The scale is the curve value plus 1, times the starting scale. At half a second that is
    // (0.25 + 1) * 1.35 = 1.6875. The view's own elapsed time is used because frames need not add
    // up to exactly 0.5.
    EXPECT_NEAR(view->_moveTransform->localScale().x, (style->ScaleCurve.Evaluate(view->elapseTime()) + 1) * 1.35f,
                1e-4f);
  }
}

TEST_F(PopupViews, TheTypesPanelShowsTheNumberAndTheViewIsHandedBackAtTheEnd) {
  auto* manager = world.CreateWith<DX44PopupTextManager>("Popups");
  std::vector<DX44PopupTextView*> hidden;
  // The view is shown directly, so the first delegate has nothing to do; the second records each
  // view handed back.
  manager->SetDelegate([](DX44PopupTextManager::ViewCallback) {}, [&](DX44PopupTextView* v) { hidden.push_back(v); });
  DX44PopupTextView* view = View();
  DX44PopupTextViewData data({0, 0, 0}, false, Style(), ViewType::CritPhysic);
  data.SetDamageValue(42);
  view->Show(data);
  EXPECT_FALSE(view->_normalPanel->object().activeSelf());
  EXPECT_FALSE(view->_critMagicPanel->object().activeSelf());
  ASSERT_TRUE(view->_critPhysicPanel->object().activeSelf());
  EXPECT_EQ(view->_critPhysicPanel->_text->text, "42");
  EXPECT_EQ(view->_critPhysicPanel->_text->fontSize, 40);
  EXPECT_FLOAT_EQ(view->_critPhysicPanel->_text->color.g, 0.5f);
  // The style ends at 1 second: at 0.9 the view is still out, at 1.2 it has been returned, and 1.5
  // shows that it is not returned twice.
  world.RunFor(0.9);
  EXPECT_TRUE(hidden.empty());
  world.RunFor(0.3);
  EXPECT_EQ(hidden, std::vector<DX44PopupTextView*>{view});
  world.RunFor(0.3);
  EXPECT_EQ(hidden.size(), 1u) << "handed back once";
}

TEST_F(PopupViews, TheManagerShowsANumberWithTheLoadedStyleOfItsType) {
  const char* curves = R"("ScaleCurve": [[0, 0], [1, 0]], "VertialCurve": [[0, 0], [1, 1]],
                          "HorizontalCurve": [[0, 0], [1, 1]], "AlphaCurve": [[0, 1], [1, 0]])";
  for (const char* style : {"Normal", "Physic", "Magic"})
    WritePackageFile("MainPackage", std::string("Assets/ProjectSpace/Popup/") + style + ".asset",
                     std::string(R"({"type": "DX44PopupTextAssetConfig", "fields": {"FontSize": )") +
                         (style[0] == 'M' ? "60" : "30") + ", " + curves + "}}");
  // The group refers to its three styles by address, so loading it must bring them in as well.
  WritePackageFile("MainPackage", "Assets/ProjectSpace/Popup/DX44PopupTextConfigGroup.asset",
                   R"({"type": "DX44PopupTextConfigGroup", "fields": {
                        "NormalHeart": "Assets/ProjectSpace/Popup/Normal.asset",
                        "CritPhysicHeart": "Assets/ProjectSpace/Popup/Physic.asset",
                        "CritMagicHeart": "Assets/ProjectSpace/Popup/Magic.asset"}})");
  StartSourcePackage("MainPackage");
  auto* manager = world.CreateWith<DX44PopupTextManager>("Popups");
  DX44PopupTextView* view = View();
  int asked = 0;
  manager->SetDelegate(
      [&](DX44PopupTextManager::ViewCallback give) {
        ++asked;
        give(view);
      },
      [](DX44PopupTextView*) {});
  // Made before Init on purpose: the request is dropped with a warning and is not kept for later,
  // since the count is exactly 1 after the second call.
  manager->ShowText(7, {0, 0, 0}, ViewType::CritMagic, true);
  EXPECT_EQ(asked, 0) << "nothing to show before the styles are loaded";
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "styles not loaded yet"));
  manager->Init();
  // Init only starts the load. ShowText becomes useful once the group is available, so the test
  // waits for that.
  ASSERT_TRUE(world.RunUntil([&] { return manager->configGroup() != nullptr; }, 2.0));
  manager->ShowText(7, {0, 0, 0}, ViewType::CritMagic, true);
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(view->_critMagicPanel->object().activeSelf());
  EXPECT_EQ(view->_critMagicPanel->_text->text, "7");
  EXPECT_EQ(view->_critMagicPanel->_text->fontSize, 60);
}

}  // namespace
}  // namespace Dox44::PopupText
