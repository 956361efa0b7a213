// The cab themes on the shipped scene: one theme drawn per visit from the seeded random source and used
// by every cab and themed picture of the visit; a cab takes its place among its siblings and its z; the
// cockpit starts only when the placing component asks; B and MeiCao pictures turn opaque white; what is
// missing is logged and the page goes on without it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "framework/kernel/GlobalControl.h"
#include "framework/testing/SceneJson.h"
#include "subgames/tractor/cabs/TractorCabs.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

// Counts the hook that derived cabs place their controls in.
class CountingCab : public CreatCab {
 public:
  // StartLab calls so far; the tests expect 1 for a complete cab and 0 when a part of it is
  // missing.
  int starts = 0;
  void StartLab() override { ++starts; }
};

}  // namespace
}  // namespace orvo::tractor

// PlaceCab builds JSON that names this type and these three fields, so the strings here and there
// must stay the same.
ENGINE_REGISTER_TYPE(orvo::tractor::CountingCab, "TractorTestCountingCab") {
  t.Base<orvo::tractor::CreatCab>();
  t.Field("Layer", &orvo::tractor::CountingCab::Layer);
  t.Field("ZMun", &orvo::tractor::CountingCab::ZMun);
  t.Field("AutoPlay", &orvo::tractor::CountingCab::AutoPlay);
}

namespace orvo::tractor {
namespace {

using OrvoFramework::Testing::TemplateFrom;

class CabTest : public testing::TractorVisit {
 protected:
  // The seed has to be set before Enter, since the theme is already drawn when Enter returns. The
  // same seed then repeats the same theme.
  void EnterWithSeed(uint64_t seed) {
    engine::Random::InitState(seed);
    Enter();
  }
  TractorCabCreateDataModel* Model() const {
    return OrvoFramework::GlobalControl::GetGlobalControl<TractorCabCreateDataModel>();
  }
  engine::SceneObject* Canvas() const { return &engine::SceneObject::Find("GameFramework/UIRoot/RootUINode")->transform().object(); }
  // A holder of `siblings` empty children, with a counting cab placer, under the page layer.
  CountingCab* PlaceCab(int layer, float z, bool autoPlay, int siblings = 0) {
    // The comma goes before each child but the first, so 2 siblings give Sibling0,Sibling1 and 0
    // siblings give an empty array.
    std::string children;
    for (int i = 0; i < siblings; ++i)
      children += std::string(i ? "," : "") + R"({"name": "Sibling)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform"}]})";
    engine::SceneObject* holder = world.FromJson(
        R"({"name": "Holder", "components": [{"type": "RectTransform"}, {"type": "TractorTestCountingCab", "Layer": )" +
            std::to_string(layer) + R"(, "ZMun": )" + std::to_string(z) + R"(, "AutoPlay": )" + (autoPlay ? "true" : "false") +
            R"(}], "children": [)" + children + "]}",
        Canvas());
    return holder->GetComponent<CountingCab>();
  }
  size_t Errors(const std::string& text) { return world.log().Count(text); }
};

// Eight seeds stand for eight visits. Within a visit two placers must clone the same theme; across
// the visits the set of drawn themes must hold more than one.
TEST_F(CabTest, OneThemeIsDrawnPerVisitAndEveryCabOfTheVisitUsesIt) {
  std::set<std::string> drawn;
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    EnterWithSeed(seed);
    auto* model = Model();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->CabTemplates.size(), 6u);
    const std::string theme = model->ThemeName();
    ASSERT_FALSE(theme.empty());
    EXPECT_TRUE(world.log().Contains("[tractor] cab theme " + theme));
    CountingCab* first = PlaceCab(-1, 0, true);
    CountingCab* second = PlaceCab(-1, 0, true);
    // The placers do their work in the frames after they are created, so CabObj is read after
    // stepping.
    world.Step(2);
    ASSERT_TRUE(first->CabObj && second->CabObj);
    EXPECT_EQ(first->CabObj->name(), theme + "(Clone)");
    EXPECT_EQ(second->CabObj->name(), theme + "(Clone)");
    EXPECT_EQ(first->starts, 1);
    drawn.insert(theme);
    Leave();
    // Clearing the log makes the theme line checked in the next round come from that round's
    // visit.
    world.log().Clear();
  }
  EXPECT_GT(drawn.size(), 1u) << "a new visit may draw another theme";
}

TEST_F(CabTest, TheCabTakesItsSiblingPlaceAndItsDepth) {
  EnterWithSeed(7);
  struct Case {
    int layer;
    int index;
  };
  // With three siblings already there, layer -1 leaves the cab last, at index 3, while 0 puts it
  // first and 2 puts it between the second and third sibling.
  for (const Case& c : {Case{-1, 3}, Case{0, 0}, Case{2, 2}}) {
    SCOPED_TRACE(c.layer);
    CountingCab* placer = PlaceCab(c.layer, 42.5f, true, 3);
    world.Step(2);
    ASSERT_TRUE(placer->CabObj);
    EXPECT_EQ(placer->CabObj->transform().GetSiblingIndex(), c.index);
    EXPECT_FLOAT_EQ(placer->CabObj->transform().localPosition().z, 42.5f);
  }
}

TEST_F(CabTest, TheCockpitStartsOnlyWhenThePlacerAsks) {
  EnterWithSeed(3);
  const int play = engine::anim::Animator::StringToHash("Play");
  for (bool autoPlay : {true, false}) {
    SCOPED_TRACE(autoPlay);
    CountingCab* placer = PlaceCab(-1, 0, autoPlay);
    world.Step(2);
    ASSERT_TRUE(placer->Cockpit);
    // The animator gets a second to reach its state, so that the check without AutoPlay shows a
    // cockpit that stays still and not one that has yet to begin.
    world.RunFor(1.0);
    auto* animator = placer->Cockpit->animator();
    ASSERT_NE(animator, nullptr);
    // The comparison with autoPlay tests both ways: the Play state must be current when asked for
    // and must not be when it was not.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash == play, autoPlay);
    EXPECT_EQ(placer->starts, 1) << "the hook runs either way";
  }
}

TEST_F(CabTest, ThemePicturesComeFromTheDrawnThemeAndBAndMeiCaoTurnWhite) {
  EnterWithSeed(5);
  const std::string theme = Model()->ThemeName();
  // A null entry makes this one picture fail to load; it has to be in place before the component
  // that asks for it is created.
  shell->assets[TractorCabCreateDataModel::PictureOf(theme, "dao.png")] = nullptr;
  struct Case {
    const char* component;
    const char* picture;
    bool white;
    bool loads;
  };
  // The last two columns are whether the picture turns white and whether it loads. The dao row
  // covers the failed load.
  const Case cases[] = {{"Tractor.ChangeYouCaoImage", "youcao.png", false, true},
                        {"Tractor.ChangeMeiCaoImage", "meicao.png", true, true},
                        {"Tractor.ChangeBImage", "b.png", true, true},
                        {"Tractor.ChangeDaoImage", "dao.png", false, false}};
  std::vector<engine::ui::Image*> images;
  for (const Case& c : cases) {
    // The starting tint differs from white in all four channels, alpha included, so both a change
    // to opaque white and an untouched colour can be told.
    engine::SceneObject* object = world.FromJson(std::string(R"({"name": "Pic", "components": [{"type": "RectTransform"},
        {"type": "Image", "color": [0.5, 0.25, 0.75, 0.5]}, {"type": ")") + c.component + R"("}]})",
                                                 Canvas());
    images.push_back(object->GetComponent<engine::ui::Image>());
  }
  world.Step(5);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].component);
    auto* image = images[i];
    if (cases[i].loads) {
      ASSERT_NE(image->sprite, nullptr);
      EXPECT_EQ(image->sprite->address, TractorCabCreateDataModel::PictureOf(theme, cases[i].picture));
    } else {
      EXPECT_EQ(image->sprite, nullptr) << "a missing picture leaves the image without one";
    }
    const engine::Color expected = cases[i].white ? engine::Color(1, 1, 1, 1) : engine::Color(0.5f, 0.25f, 0.75f, 0.5f);
    EXPECT_EQ(image->color, expected);
  }
}

// Takes the cab apart one level at a time: no template, a template without Ops, Ops without a
// cockpit. A cab object is expected as soon as there is a template, but the hook must not run in
// any of the three cases.
TEST_F(CabTest, AMissingTemplateOpsOrCockpitIsLoggedAndNoHookRuns) {
  struct Case {
    const char* what;
    const char* templateJson;  // null: no template at all
    bool cab;
  };
  const Case cases[] = {
      {"no template", nullptr, false},
      {"no Ops", R"({"name": "Bare", "components": [{"type": "RectTransform"}]})", true},
      {"no cockpit", R"({"name": "Bare", "components": [{"type": "RectTransform"}], "children": [{"name": "Ops", "components": [{"type": "RectTransform"}]}]})", true}};
  EnterWithSeed(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This is a reference into the model's own list, at the theme drawn for the visit, so the
    // replaced template is the one the next placer clones. Each round overwrites the one before.
    auto& drawn = Model()->CabTemplates[static_cast<size_t>(Model()->CabIndex)];
    drawn.Template = c.templateJson ? TemplateFrom("bare", c.templateJson) : nullptr;
    // Errors of the previous case must not satisfy the error check of this one.
    world.log().Clear();
    CountingCab* placer = PlaceCab(-1, 0, true);
    world.Step(2);
    EXPECT_EQ(static_cast<bool>(placer->CabObj), c.cab);
    EXPECT_FALSE(placer->Cockpit);
    EXPECT_EQ(placer->starts, 0);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "[tractor]")) << world.log().Joined();
  }
}

}  // namespace
}  // namespace orvo::tractor
