// The dog's views and the feeding page on the shipped package: the energy pips on every dog view, a bone
// dragged onto the dog (or beside it) with its count and its way back, and the notice of bones bought.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "subgames/stoneage/models/HomelandEvents.h"
#include "subgames/stoneage/play/Dog.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

// Drives the dog views and the feeding page through their models and pointer handlers rather than
// through real input. OpenFeeding has to come first, because the other helpers look up the page it
// opens. SetDog writes the shared dog model and announces the change, and the tests then compare
// the model, the count label and the pips of the homeland's dog and the feeding page's dog. Drags
// are hand-made pointer events, given in the page's own coordinates and turned into screen points
// before the page sees them.
class FeedDogTest : public testing::StoneEraPackageWorld {
 protected:
  // Enters, opens the homeland, gives the child the dog with `bones` bones at `energy`, and opens the
  // feeding page over the homeland.
  FeedDogPage* OpenFeeding(int bones, int energy) {
    Enter();
    Click("mHomelandBtn");
    // The dog is set while the homeland is open and the feeding page is not, so the feeding page
    // misses these events and has to take its first display from the model.
    SetDog(bones, energy);
    OrvoFramework::GameMain::UI()->OpenUI<FeedDogPage>();
    world.Step(2);
    return Page<FeedDogPage>();
  }
  void SetDog(int bones, int energy) {
    auto* dog = Model<HLDogDataModel>();
    // Replacing the whole record goes round the model's own methods, so the three events below
    // must be published by hand or the open views keep the old bones and energy.
    dog->dogShareData = HLDogShareData{true, bones, energy};
    PublishEvent<EventGetDogChanged>();
    PublishEvent<EventDogFoodNumChanged>();
    PublishEvent<EventDogEnergyChanged>();
  }
  // The pips a dog view shows, as "1100" for two of four.
  static std::string Pips(const Dog& view) {
    std::string shown;
    for (int i = 1; i <= Dog::kPips; ++i) {
      // Nodes are named from 1, and activeSelf ignores the parents, so the pips of a hidden view
      // can still be read. A missing node reads as '0'.
      auto* pip = view.object().FindChild("Body/Hp/" + std::to_string(i));
      shown += pip != nullptr && pip->activeSelf() ? '1' : '0';
    }
    return shown;
  }
  static std::string PipsFor(int energy) {
    std::string shown;
    // Pip i is lit when the energy is at least i: energy 3 on four pips gives "1110", and energy 0
    // gives "0000".
    for (int i = 1; i <= Dog::kPips; ++i) shown += energy >= i ? '1' : '0';
    return shown;
  }
  Dog* FeedingDog() {
    auto* view = Page<FeedDogPage>()->object().FindChild("mDogView");
    return view == nullptr ? nullptr : view->GetComponent<Dog>();
  }
  // Where a point of the page's own rectangle is on the screen.
  engine::Vec2 Screen(FeedDogPage& page, engine::Vec2 local) {
    // DragBone puts this same camera into the pointer data, so the press and the conversion to
    // screen points share one projection.
    auto* canvas = page.object().GetComponentInParent<engine::ui::Canvas>();
    return engine::ui::RectTransformUtility::WorldToScreenPoint(canvas->worldCamera.get(),
                                                               page.transform().TransformPoint({local.x, local.y, 0}));
  }
  // Presses the bone, drags it in three steps to `to` (in the page's rectangle) and lets go; `before`
  // is where the bone was just before the release.
  void DragBone(FeedDogPage& page, engine::Vec2 to, engine::Vec2& before) {
    engine::ui::PointerEventData data;
    data.pressEventCamera = page.object().GetComponentInParent<engine::ui::Canvas>()->worldCamera;
    const engine::Vec2 from = page.boneTran->anchoredPosition();
    data.position = Screen(page, from);
    page.OnPointerDown(&data);
    for (int step = 1; step <= 3; ++step) {
      // The moves go to one third, two thirds and the whole of the way, so the last one puts the
      // pointer on the target itself.
      data.position = Screen(page, from + (to - from) * (static_cast<float>(step) / 3.0f));
      page.OnDrag(&data);
    }
    // Read before the release, because OnPointerUp sends the bone back to its start.
    before = page.boneTran->anchoredPosition();
    page.OnPointerUp(&data);
  }
};

TEST_F(FeedDogTest, ABoneDroppedOnTheDogBuysOnePipUntilFullAndAlwaysComesBack) {
  FeedDogPage* page = OpenFeeding(0, 0);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->boneTran, nullptr);
  ASSERT_TRUE(page->dogBodyTran);
  Dog* view = FeedingDog();
  ASSERT_NE(view, nullptr);
  const engine::Vec2 start = page->boneInitPos;
  const engine::Vec2 dog = page->dogBodyTran->anchoredPosition();
  const float w = page->dogBodyTran->rect().width;
  const float h = page->dogBodyTran->rect().height;
  // A drop counts up to one body width away, so a bone that started nearer than that would be on
  // the dog before it was dragged.
  ASSERT_GT(std::abs(start.x - dog.x), w) << "the bone starts off the dog";

  struct Row {
    const char* what;
    int bones, energy;
    engine::Vec2 offset;  // from the dog's body
    int wantBones, wantEnergy;
    bool full;
  };
  // The last three rows bracket the reach: w - 4 is just inside and feeds the dog, w + 4 and h + 4
  // are just outside and cost nothing. The margin of 4 is well above the 0.5 allowed for the
  // bone's position.
  const Row rows[] = {
      {"on the dog: a bone for a pip", 2, 3, {0, 0}, 1, 4, false},
      {"on the dog when full: the bone is kept", 1, 4, {0, 0}, 1, 4, true},
      {"no bone: nothing to give", 0, 2, {0, 0}, 0, 2, false},
      {"a body's width away still counts", 2, 1, {w - 4, 0}, 1, 2, false},
      {"just beyond a body's width", 2, 1, {w + 4, 0}, 2, 1, false},
      {"just beyond a body's height", 2, 1, {0, -(h + 4)}, 2, 1, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Bones and energy are set anew for each row, so no row depends on what the one before it
    // spent.
    SetDog(row.bones, row.energy);
    EXPECT_EQ(page->GetLabelText("mNum"), std::to_string(row.bones));
    world.log().Clear();
    engine::Vec2 before;
    DragBone(*page, dog + row.offset, before);
    EXPECT_NEAR(before.x, dog.x + row.offset.x, 0.5f) << "the bone follows the pointer";
    EXPECT_NEAR(before.y, dog.y + row.offset.y, 0.5f) << "the bone follows the pointer";
    // Compared exactly, unlike the position during the drag: small errors here would add up over
    // repeated drags.
    EXPECT_EQ(page->boneTran->anchoredPosition(), start) << "the bone goes back";
    auto* model = Model<HLDogDataModel>();
    EXPECT_EQ(model->GetDogFoodNum(), row.wantBones);
    EXPECT_EQ(model->GetDogEnergy(), row.wantEnergy);
    EXPECT_EQ(page->GetLabelText("mNum"), std::to_string(row.wantBones));
    EXPECT_EQ(Pips(*view), PipsFor(row.wantEnergy));
    EXPECT_EQ(world.log().Contains("狗当前能量已满"), row.full) << world.log().Joined();
    EXPECT_TRUE(world.log().Contains("[sound] single bone")) << "the press";
    EXPECT_TRUE(world.log().Contains("[sound] single dog_hp")) << "the drag";
  }
  Click<FeedDogPage>("mCloseBtn");
  EXPECT_EQ(Page<FeedDogPage>(), nullptr);
  EXPECT_NE(Page<HomelandPage>(), nullptr);
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(FeedDogTest, EveryDogViewShowsOnePipPerPointOfEnergyWhileItIsShown) {
  FeedDogPage* page = OpenFeeding(1, 0);
  ASSERT_NE(page, nullptr);
  auto* homeDog = Page<HomelandPage>()->GetVariable("mDog")->GetComponent<Dog>();
  ASSERT_NE(homeDog, nullptr);
  Dog* feedDog = FeedingDog();
  ASSERT_NE(feedDog, nullptr);
  ASSERT_TRUE(homeDog->dogBody && feedDog->dogBody);
  EXPECT_EQ(homeDog->dogBody->id, ItemID::Dog);
  EXPECT_EQ(feedDog->dogBody->id, ItemID::Dog);
  EXPECT_TRUE(homeDog->dogBody->moveSequence.IsActive()) << "the homeland's dog walks";
  EXPECT_FALSE(feedDog->dogBody->moveSequence.IsActive()) << "the dog to be fed stands still";

  auto* model = Model<HLDogDataModel>();
  // The energy climbs to 4 and then falls, so pips must go out as well as light up. It ends at 0,
  // which the next step builds on.
  for (int energy : {0, 1, 2, 3, 4, 2, 0}) {
    SCOPED_TRACE(energy);
    SetDog(1, energy);
    EXPECT_EQ(Pips(*homeDog), PipsFor(energy));
    EXPECT_EQ(Pips(*feedDog), PipsFor(energy));
  }
  // A hidden view catches up when shown again; a destroyed one is no longer told.
  feedDog->object().SetActive(false);
  // Energy goes from 0 to 3 through the model's own method, which must announce the change itself;
  // nothing is published by hand here.
  model->AddDogEnergy(3);
  EXPECT_EQ(Pips(*homeDog), PipsFor(3));
  // No event follows the showing, so the view has to read the model again when it becomes active.
  feedDog->object().SetActive(true);
  EXPECT_EQ(Pips(*feedDog), PipsFor(3));
  OrvoFramework::GameMain::UI()->DestroyUI<FeedDogPage>();
  // Lets the destruction finish before the next change. From here feedDog points to a destroyed
  // view and must not be used; 3 less 2 leaves one pip on the homeland's dog.
  world.Step(2);
  model->SubDogEnergy(2);
  EXPECT_EQ(Pips(*homeDog), PipsFor(1));
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(FeedDogTest, TheBoneNoticeShowsTheCountItWasOpenedWithAndCloses) {
  Enter();
  auto* ui = OrvoFramework::GameMain::UI();
  struct Row {
    const char* what;
    OrvoFramework::UIArgs args;
    const char* shown;
  };
  // The count travels as an int inside std::any. Two digits are tried as well as one, and a call
  // without arguments must open the page too.
  const Row rows[] = {{"two bones", {std::any(2)}, "2"}, {"twelve", {std::any(12)}, "12"}, {"no count", {}, ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ui->OpenUI<GetBonePage>(row.args);
    world.Step(2);
    ASSERT_NE(Page<GetBonePage>(), nullptr);
    EXPECT_EQ(Page<GetBonePage>()->GetLabelText("mNum"), row.shown);
    Click<GetBonePage>("mCloseBtn");
    EXPECT_EQ(Page<GetBonePage>(), nullptr);
  }
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::stoneage
