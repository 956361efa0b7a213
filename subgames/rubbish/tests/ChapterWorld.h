#pragma once
// A chapter of the sub-game on its shipped page, opened by the navigator at its page number (chapter N is
// page N + 1), played with the engine's pointer input over the overlay canvas.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "subgames/rubbish/tests/RubbishWorld.h"

namespace orvo::rubbish::testing {

class RubbishChapter : public RubbishVisit {
 protected:
  // A chapter of a route (6 and later) is opened after the route has been appended, as the hub does.
  using RouteAppend = void (RubbishCarMainTaskHelperPage::*)();
  static constexpr RouteAppend kHarmfulRoute = &RubbishCarMainTaskHelperPage::SetHarmfulRubbishRoad;
  static constexpr RouteAppend kKitchenRoute = &RubbishCarMainTaskHelperPage::SetKitchenRubbishRoad;
  static constexpr RouteAppend kRecyclablesRoute = &RubbishCarMainTaskHelperPage::SetRecyclablesRoad;
  template <class P>
  P* OpenChapter(int chapter, RouteAppend appendRoute = nullptr) {
    return appendRoute != nullptr ? OpenChapter<P>(chapter, {appendRoute}) : OpenChapter<P>(chapter, {});
  }
  // The routes appended in order: a chapter's page number is N + 1 when its route follows the ones
  // before it as the hub offers them (harmful, kitchen, recyclables).
  template <class P>
  P* OpenChapter(int chapter, std::initializer_list<RouteAppend> routes) {
    Enter();
    if (Nav() == nullptr) return nullptr;
    for (RouteAppend append : routes) (Nav()->*append)();
    Nav()->CloseCurPage();
    Nav()->CurrentProcedure = chapter + 1;
    Nav()->OpenCurPage();
    Nav()->RefreshLeftAndRightBtnActive();
    EXPECT_TRUE(world.RunUntil([&] { return Page<P>() != nullptr; }, 3.0)) << world.log().Joined();
    return Page<P>();
  }
  static bool MaskShown(const RChapterPage* page) {
    return page != nullptr && page->mask != nullptr && page->mask->activeSelf();
  }
  bool UntilMaskHidden(const RChapterPage* page, double timeout = 20.0) {
    return world.RunUntil([&] { return !MaskShown(page); }, timeout);
  }
  // Lets frames pass until the world's scaled time reaches `t`.
  void RunTo(double t) {
    const double now = engine::Time::time();
    if (t > now) world.RunFor(t - now);
  }
  bool Logged(const std::string& text) { return world.log().Contains(text); }

  static engine::Vec2 ScreenOf(const engine::SceneObject& node) {
    auto* rt = node.GetComponent<engine::ui::RectTransform>();
    return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, rt->WorldCenter());
  }
  void Tap(const engine::SceneObject* node) {
    ASSERT_NE(node, nullptr);
    input.Tap(ScreenOf(*node));
    world.Step(3);
  }
  // Presses on `from`, moves to `to` over a few frames, rests there (the contacts of the last point count)
  // and lifts; returns after the frame of the release.
  void Drag(const engine::SceneObject* from, const engine::SceneObject* to) {
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    DragPoints(ScreenOf(*from), ScreenOf(*to));
  }
  void DragPoints(engine::Vec2 a, engine::Vec2 b) {
    input.Press(a);
    engine::Vec2 at = a + glm::normalize(b - a) * 12.0f;
    input.Move(at);
    for (int f = 1; f <= 8; ++f) input.Move(at + (b - at) * (static_cast<float>(f) / 8));
    for (int f = 0; f < 3; ++f) input.Move(b);
    input.Release(b);
    world.RunUntil([&] { return input.Idle(); }, 5.0);
    world.Step(1);
  }

  engine::InputInjector input;
};

}  // namespace orvo::rubbish::testing
