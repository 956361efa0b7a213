// The balance-scale exchange on the shipped package: where a dragged item goes from each place to each
// area, the beam and the balance marker, trades of animals, bones and the dog, refusals and the rule
// page, the hint at the exchange button, and the guards against paying with what the child does not own.
#include <gtest/gtest.h>

#include <optional>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "subgames/stoneage/models/HomelandEvents.h"
#include "subgames/stoneage/play/AnimalItem.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

// Used both for where a drop is aimed and for where an item ended up. Elsewhere is a screen point
// outside the areas when aiming, and a parent that is none of the four areas when looking an item
// up. Gone is only a result: the view is destroyed or was never made.
enum class Place { Store, Herd, Left, Right, Elsewhere, Gone };

// The drop test compares these names instead of the enum values, so a failure prints words such as
// "left pan" rather than numbers.
const char* NameOf(Place p) {
  switch (p) {
    case Place::Store: return "store";
    case Place::Herd: return "herd";
    case Place::Left: return "left pan";
    case Place::Right: return "right pan";
    case Place::Elsewhere: return "elsewhere";
    case Place::Gone: return "gone";
  }
  return "?";
}

// Drives the exchange page by calling the items' pointer handlers directly. The helpers look the
// page up again on each call, so they keep working after a test destroys and reopens it, but those
// that go through Exchange() need it to be open. Owned and Played read the task model and the log
// and work without the page.
class ExchangeTest : public testing::StoneEraPackageWorld {
 protected:
  // Enters with quotas 7, 3, 2, 1 and the given herd, and opens the exchange page from the homeland.
  ExchangePage* OpenExchange(std::array<int, 4> herd, std::array<int, 4> targets = {7, 3, 2, 1}) {
    Enter();
    auto* tasks = Model<HLTaskDataModel>();
    for (size_t i = 0; i < 4; ++i) tasks->taskShareDta.allTasks[i].targetNum = targets[i];
    for (size_t i = 0; i < 4; ++i) {
      // The herd's index maps to consecutive item ids from 101, so {3, 1, 0, 0} gives three of 101
      // (chickens) and one of 102 (sheep). Zero entries are skipped and add nothing to the model.
      if (herd[i] > 0) tasks->AddTaskNum(static_cast<ItemID>(101 + i), herd[i]);
    }
    Click("mHomelandBtn");
    OrvoFramework::GameMain::UI()->DestroyUI<HLTaskPage>();
    Click<HomelandPage>("mExchangeBtn");
    return Page<ExchangePage>();
  }
  // Dereferences without a check, so a test asserts that the page opened before it calls the
  // helpers built on this.
  ExchangePage& Exchange() { return *Page<ExchangePage>(); }
  // Herd shares the default branch with Elsewhere and Gone, which have no area of their own. A
  // caller that may hold one of those has to sort it out first, as ScreenOf does for Elsewhere.
  engine::ui::RectTransform& Area(Place p) {
    auto& page = Exchange();
    switch (p) {
      case Place::Store: return *page.storeNode;
      case Place::Left: return *page.leftAnimalsNode;
      case Place::Right: return *page.rightAnimalsNode;
      default: return *page.allAnimalsNode;
    }
  }
  // The same camera turns world positions into screen points and is handed to the handlers as the
  // press camera, so both directions of the conversion agree.
  engine::Camera* Camera() { return Exchange().object().GetComponentInParent<engine::ui::Canvas>()->worldCamera.get(); }
  engine::Vec2 ScreenOf(const engine::Transform& t) {
    return engine::ui::RectTransformUtility::WorldToScreenPoint(Camera(), t.position());
  }
  // The centre of an area on the screen; "elsewhere" is a point outside all four.
  engine::Vec2 ScreenOf(Place p) { return p == Place::Elsewhere ? engine::Vec2(100, 540) : ScreenOf(Area(p)); }
  engine::ui::PointerEventData Pointer(engine::Vec2 at) {
    engine::ui::PointerEventData data;
    data.pressEventCamera = engine::Ref<engine::Camera>(Camera());
    data.position = at;
    return data;
  }
  // The store's objects are named with a prefix: "Sheep" looks for a child called "StoreSheep".
  // The result is null when there is no such child or it has no StoreAnimalItem.
  StoreAnimalItem* StoreItem(const std::string& name) {
    auto* object = Exchange().storeNode->sceneObject()->FindChild("Store" + name);
    return object == nullptr ? nullptr : object->GetComponent<StoreAnimalItem>();
  }
  // Drags the store's item onto `to`; the new view, or none when the store ignored the touch.
  engine::Ref<AnimalItem> FromStore(const std::string& name, Place to) {
    StoreAnimalItem* item = StoreItem(name);
    EXPECT_NE(item, nullptr) << name;
    // A gtest ASSERT cannot be used in a function that returns a value, so the failed expectation
    // is followed by a plain return.
    if (item == nullptr) return {};
    auto data = Pointer(ScreenOf(item->transform()));
    item->OnPointerDown(data);
    // The press is what makes the store hand out a view, so the page's dragItem is read between
    // press and release. It is held in a Ref because a refused drop destroys the view, and the
    // caller must be able to see that.
    engine::Ref<AnimalItem> view(Exchange().dragItem);
    data.position = ScreenOf(to);
    item->OnDrag(data);
    item->OnPointerUp(data);
    // One frame lets a destruction asked for by the drop take effect before the caller looks at
    // the result.
    world.Step();
    return view;
  }
  // Drags a view (of the herd or a pan) onto `to`.
  void Move(AnimalItem& view, Place to) {
    // The press starts at the view's own centre. The handlers then run in the order a real drag
    // has, down, drag, up, with the same event data carrying the new position.
    auto data = Pointer(ScreenOf(view.transform()));
    view.OnPointerDown(data);
    data.position = ScreenOf(to);
    view.OnDrag(data);
    view.OnPointerUp(data);
    world.Step();
  }
  // Returns the matching views in child order, as a copy of the list. Tests loop over it while
  // moving the views to another pan, which changes the area's children but not this snapshot.
  // Views already marked for destruction are left out, so an item refused in the current frame is
  // not counted.
  std::vector<AnimalItem*> In(Place p, std::optional<ItemID> id = {}) {
    std::vector<AnimalItem*> out;
    auto* area = Area(p).sceneObject();
    for (size_t i = 0; i < area->childCount(); ++i) {
      auto* view = area->GetChild(i)->GetComponent<AnimalItem>();
      if (view != nullptr && !view->object().IsDestroyPending() && (!id || view->id == *id)) out.push_back(view);
    }
    return out;
  }
  // The place is read from the direct parent, so a view hanging under some other object counts as
  // Elsewhere. A view pending destruction is already Gone, even if it still sits in an area.
  Place Where(const engine::Ref<AnimalItem>& view) {
    if (!view || view->object().IsDestroyPending()) return Place::Gone;
    auto* parent = view->object().parent();
    for (Place p : {Place::Herd, Place::Left, Place::Right, Place::Store}) {
      if (parent == Area(p).sceneObject()) return p;
    }
    return Place::Elsewhere;
  }
  // Folds the angle into the range around zero so the two tilts differ in sign: 350 degrees
  // becomes -10, while 10 stays 10. Positive means the left pan is down.
  float Beam() {
    float z = Exchange().seesaw->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  bool Shown(const char* node) { return Exchange().GetNodeActive(node); }
  bool GuideShown() { return Exchange().operaGuide->activeSelf(); }
  int Owned(ItemID id) { return Model<HLTaskDataModel>()->GetCurItemNum(static_cast<int>(id)); }
  // Searches the whole log since its last Clear, so a test clears it just before the action it
  // wants to hear. The match is by prefix: a clip whose longer name starts with the same text
  // would also count.
  bool Played(const std::string& clip) { return world.log().Contains("[sound] single " + clip); }
};

// Goes through the pairs of start and target as a table, with the page rebuilt for each row so
// that no row depends on the one before. The weights in the table follow from a chicken counting 1
// and a sheep 3.
TEST_F(ExchangeTest, EachDropLandsWhereTheTableSaysWithItsSoundWeightAndGuide) {
  struct Row {
    Place from, to;
    Place ends;                // where the item is afterwards
    int left, right;           // the pans' weights afterwards
    const char* sound;         // "opera_success", "opera_error" or "" for none
    const char* guide;         // the guide's clip, or ""
  };
  // The herd item is a chicken (1), the store item a sheep (3); a left-pan chicken and a right-pan sheep
  // are put there first.
  const Row rows[] = {
      {Place::Store, Place::Left, Place::Gone, 0, 0, "opera_error", "store_err"},
      {Place::Store, Place::Right, Place::Right, 0, 3, "opera_success", ""},
      {Place::Store, Place::Herd, Place::Gone, 0, 0, "opera_error", ""},
      {Place::Store, Place::Store, Place::Gone, 0, 0, "opera_error", ""},
      {Place::Store, Place::Elsewhere, Place::Gone, 0, 0, "", ""},
      {Place::Herd, Place::Left, Place::Left, 1, 0, "opera_success", ""},
      {Place::Herd, Place::Right, Place::Herd, 0, 0, "opera_error", "animal_err"},
      {Place::Herd, Place::Herd, Place::Herd, 0, 0, "", ""},
      {Place::Herd, Place::Store, Place::Herd, 0, 0, "opera_error", ""},
      {Place::Herd, Place::Elsewhere, Place::Herd, 0, 0, "", ""},
      {Place::Left, Place::Left, Place::Left, 1, 0, "opera_success", ""},
      {Place::Left, Place::Right, Place::Left, 1, 0, "opera_error", ""},
      {Place::Left, Place::Herd, Place::Herd, 0, 0, "", ""},
      {Place::Left, Place::Store, Place::Left, 1, 0, "opera_error", ""},
      {Place::Left, Place::Elsewhere, Place::Left, 1, 0, "", ""},
      {Place::Right, Place::Left, Place::Right, 0, 3, "opera_error", ""},
      {Place::Right, Place::Right, Place::Right, 0, 3, "opera_success", ""},
      {Place::Right, Place::Herd, Place::Right, 0, 3, "opera_error", ""},
      {Place::Right, Place::Store, Place::Gone, 0, 0, "", ""},
      {Place::Right, Place::Elsewhere, Place::Right, 0, 3, "", ""},
  };
  ASSERT_NE(OpenExchange({3, 0, 0, 0}), nullptr);
  auto* ui = OrvoFramework::GameMain::UI();
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(NameOf(row.from)) + " to " + NameOf(row.to));
    // Destroying and reopening the page empties the pans and brings back the three owned chickens,
    // since putting an animal on a pan does not change what the child owns.
    ui->DestroyUI<ExchangePage>();
    world.Step();
    ui->OpenUI<ExchangePage>();
    world.Step(2);
    ASSERT_EQ(In(Place::Herd).size(), 3u);
    engine::Ref<AnimalItem> item;
    // Left rows start from a herd chicken moved over first, right rows from a store sheep. Store
    // rows have no view yet, as it is made by the drag under test, which is why the check of the
    // starting place lets them through.
    if (row.from == Place::Herd || row.from == Place::Left) item = engine::Ref<AnimalItem>(In(Place::Herd)[0]);
    if (row.from == Place::Left) Move(*item, Place::Left);
    if (row.from == Place::Right) item = FromStore("Sheep", Place::Right);
    ASSERT_TRUE(row.from == Place::Store || Where(item) == row.from);
    const engine::Vec2 before = item ? item->GetComponent<engine::ui::RectTransform>()->anchoredPosition() : engine::Vec2();
    // Cleared after the preparation, because placing the first chicken or sheep on its pan plays
    // the success sound too.
    world.log().Clear();
    if (row.from == Place::Store) {
      item = FromStore("Sheep", row.to);
    } else {
      Move(*item, row.to);
    }

    EXPECT_EQ(NameOf(Where(item)), std::string(NameOf(row.ends)));
    EXPECT_EQ(Exchange().leftWeight, row.left);
    EXPECT_EQ(Exchange().rightWeight, row.right);
    for (const char* sound : {"opera_success", "opera_error"}) {
      // Both clips are checked in both directions: the named one must have played and the other
      // must not. An empty name therefore demands silence from both.
      EXPECT_EQ(Played(sound), std::string(row.sound) == sound) << sound;
    }
    for (const char* guide : {"store_err", "animal_err"}) EXPECT_EQ(Played(guide), std::string(row.guide) == guide) << guide;
    EXPECT_EQ(GuideShown(), *row.guide != '\0');
    if (Where(item) == Place::Herd) {
      EXPECT_TRUE(item->moveSequence.IsActive()) << "back in the herd it walks";
    }
    // Only items refused by another area and sent back are checked for their old position. A drop
    // on the item's own area is left out, as it is not a return.
    if (Where(item) != Place::Gone && row.ends == row.from && row.to != row.from) {
      // A herd animal walks on from there: one frame of its walk (eased out, so up to twice its pace).
      const engine::Vec2 now = item->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
      EXPECT_NEAR(now.x, before.x, row.from == Place::Herd ? 10.0f : 0.001f) << "back where it was";
      EXPECT_FLOAT_EQ(now.y, before.y) << "back where it was";
    }
    if (*row.guide != '\0') {
      world.RunFor(ExchangePage::kGuideSeconds + 0.1);
      EXPECT_FALSE(GuideShown()) << "the guide goes after 2 s";
    }
  }
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

// The beam passes through all three states with three chickens on the left: 3 against 0 tilts
// left, 3 against a pig's 6 tilts right, and 3 against a sheep's 3 lies level and shows the
// marker.
TEST_F(ExchangeTest, ThreeChickensBuyASheepWithTheBeamAndMarkerFollowingTheWeights) {
  ASSERT_NE(OpenExchange({3, 0, 0, 0}), nullptr);
  EXPECT_TRUE(world.log().Contains("CreateAllHaveAnimalItems: 101"));
  for (AnimalItem* chicken : In(Place::Herd)) Move(*chicken, Place::Left);
  world.RunFor(ExchangePage::kBeamSeconds + 0.1);
  EXPECT_NEAR(Beam(), ExchangePage::kBeamDegrees, 0.01f) << "the heavier left goes down";
  EXPECT_FALSE(Shown("mDiaphragm"));
  ASSERT_TRUE(FromStore("Pig", Place::Right));
  world.RunFor(ExchangePage::kBeamSeconds + 0.1);
  EXPECT_NEAR(Beam(), -ExchangePage::kBeamDegrees, 0.01f);
  // The pig goes back to the store first, otherwise the right pan would hold 6 + 3 = 9 and the
  // sheep could not balance the chickens.
  Move(*In(Place::Right)[0], Place::Store);
  ASSERT_TRUE(FromStore("Sheep", Place::Right));
  world.RunFor(ExchangePage::kBeamSeconds + 0.1);
  EXPECT_NEAR(Beam(), 0.0f, 0.01f);
  EXPECT_TRUE(Shown("mDiaphragm")) << "3 against 3";
  // The references are taken before the trade, because afterwards the pans are empty and In would
  // no longer find these views. A Ref turns false once its object is destroyed, which is how the
  // end of the flight is seen.
  std::vector<engine::Ref<AnimalItem>> chickens;
  for (AnimalItem* c : In(Place::Left)) chickens.emplace_back(c);
  engine::Ref<AnimalItem> sheep(In(Place::Right)[0]);

  world.log().Clear();
  Click<ExchangePage>("mExchangeBtn");
  EXPECT_TRUE(Played("exchange_success"));
  // The counts and weights change with the click itself. The flight that follows is only shown, so
  // these checks come before any waiting.
  EXPECT_EQ(Owned(ItemID::Chicken), 0);
  EXPECT_EQ(Owned(ItemID::Sheep), 1);
  EXPECT_EQ(Exchange().leftWeight, 0);
  EXPECT_EQ(Exchange().rightWeight, 0);
  EXPECT_FALSE(Shown("mDiaphragm"));
  // Looks 0.2 s before the flight ends and then 0.2 s after it, so both a flight that is too short
  // and one that is too long fail.
  world.RunFor(AnimalItem::kFlySeconds - 0.2);
  for (auto& c : chickens) EXPECT_TRUE(c) << "still flying";
  world.RunFor(0.4);
  for (auto& c : chickens) EXPECT_FALSE(c) << "the chickens flew to the store and vanished";
  ASSERT_TRUE(sheep);
  EXPECT_EQ(Where(sheep), Place::Herd);
  EXPECT_TRUE(sheep->moveSequence.IsActive()) << "the new sheep walks in the herd";
  EXPECT_EQ(Page<ExchangeRulePage>(), nullptr);
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(ExchangeTest, AnEmptyOrUnbalancedScaleIsRefusedAndTheRulePageShutsItselfAtFiveSeconds) {
  ASSERT_NE(OpenExchange({0, 0, 1, 0}), nullptr);
  struct Row {
    const char* what;
    bool pigOnLeft, sheepOnRight;
  };
  // The first row leaves the pans empty, so the second starts clean and weighs a pig's 6 against a
  // sheep's 3. The trade must be refused in both cases, and the single pig stays owned although it
  // lies on the pan.
  for (const Row& row : {Row{"empty scale", false, false}, Row{"a pig against a sheep", true, true}}) {
    SCOPED_TRACE(row.what);
    if (row.pigOnLeft) Move(*In(Place::Herd, ItemID::Pig)[0], Place::Left);
    if (row.sheepOnRight) FromStore("Sheep", Place::Right);
    world.RunFor(ExchangePage::kBeamSeconds + 0.1);
    EXPECT_NEAR(Beam(), row.pigOnLeft ? ExchangePage::kBeamDegrees : 0.0f, 0.01f);
    world.log().Clear();
    Click<ExchangePage>("mExchangeBtn");
    EXPECT_TRUE(Played("opera_error"));
    EXPECT_FALSE(Played("exchange_success"));
    EXPECT_EQ(Owned(ItemID::Pig), 1);
    EXPECT_EQ(Owned(ItemID::Sheep), 0);
    ASSERT_NE(Page<ExchangeRulePage>(), nullptr);
    // The page is checked 0.2 s before its closing time and again 0.1 s after it.
    world.RunFor(ExchangeRulePage::kAutoCloseSeconds - 0.2);
    EXPECT_NE(Page<ExchangeRulePage>(), nullptr);
    world.RunFor(0.3);
    EXPECT_EQ(Page<ExchangeRulePage>(), nullptr);
  }
  // The rule button's page stays until it is closed, by either of its buttons.
  for (const char* close : {"mCloseBtn", "mCloseBgBtn"}) {
    Click<ExchangePage>("mRuleBtn");
    // Waiting a second longer than the automatic closing shows that the timer applies to the page
    // opened by a refusal, not to the one opened by this button.
    world.RunFor(ExchangeRulePage::kAutoCloseSeconds + 1);
    ASSERT_NE(Page<ExchangeRulePage>(), nullptr);
    Click<ExchangeRulePage>(close);
    EXPECT_EQ(Page<ExchangeRulePage>(), nullptr) << close;
  }
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

// A bone weighs 1 like a chicken, so two against two balance. Unlike the dog, the same store item
// can be taken twice for one trade.
TEST_F(ExchangeTest, TwoChickensBuyTwoBonesAndTheNoticeSaysTwo) {
  ASSERT_NE(OpenExchange({2, 0, 0, 0}), nullptr);
  for (AnimalItem* chicken : In(Place::Herd)) Move(*chicken, Place::Left);
  ASSERT_TRUE(FromStore("Bone", Place::Right));
  ASSERT_TRUE(FromStore("Bone", Place::Right));
  Click<ExchangePage>("mExchangeBtn");
  EXPECT_EQ(Model<HLDogDataModel>()->GetDogFoodNum(), 2);
  EXPECT_EQ(Owned(ItemID::Chicken), 0);
  EXPECT_TRUE(In(Place::Right).empty()) << "bones go to the stock at once";
  ASSERT_NE(Page<GetBonePage>(), nullptr);
  // Both bones are announced together by one page with their number, not one after the other.
  EXPECT_EQ(Page<GetBonePage>()->GetLabelText("mNum"), "2");
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

// The dog weighs 12, which four sheep at 3 each pay exactly.
TEST_F(ExchangeTest, TheDogIsBoughtOnceAndCannotPayForAnythingItself) {
  ASSERT_NE(OpenExchange({0, 4, 0, 0}), nullptr);
  // One dog on the pan at most: the store's dog then ignores the touch.
  ASSERT_TRUE(FromStore("Dog", Place::Right));
  EXPECT_FALSE(FromStore("Dog", Place::Right)) << "a second dog cannot be taken";
  EXPECT_EQ(Exchange().rightWeight, 12);
  for (AnimalItem* sheep : In(Place::Herd)) Move(*sheep, Place::Left);
  Click<ExchangePage>("mExchangeBtn");
  EXPECT_TRUE(Model<HLDogDataModel>()->HasDog());
  EXPECT_EQ(Owned(ItemID::Sheep), 0);
  // The bought dog is looked for in the herd after the flight time has passed.
  world.RunFor(AnimalItem::kFlySeconds + 0.1);
  ASSERT_EQ(In(Place::Herd, ItemID::Dog).size(), 1u) << "the dog walks in the herd";
  EXPECT_FALSE(FromStore("Dog", Place::Right)) << "an owned dog ignores every touch";

  // The dog from the herd on the left pan cannot be paid with: the trade is refused, nothing changes.
  Move(*In(Place::Herd, ItemID::Dog)[0], Place::Left);
  ASSERT_EQ(Exchange().leftWeight, 12);
  // Two pigs at 6 each make 12 against the dog's 12. The scale balances, so the refusal below can
  // only come from what lies on the left pan and not from the weights.
  FromStore("Pig", Place::Right);
  FromStore("Pig", Place::Right);
  ASSERT_EQ(Exchange().rightWeight, 12);
  world.log().Clear();
  Click<ExchangePage>("mExchangeBtn");
  EXPECT_TRUE(Played("opera_error"));
  EXPECT_NE(Page<ExchangeRulePage>(), nullptr);
  EXPECT_EQ(Owned(ItemID::Pig), 0) << "no pig for a dog the child keeps";
  EXPECT_TRUE(Model<HLDogDataModel>()->HasDog());
  EXPECT_EQ(In(Place::Right).size(), 2u);
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

// Each restart meets loaded pans: the first those filled above, the second those filled at the end
// of the first pass.
TEST_F(ExchangeTest, NewQuotasOrANewDogRebuildTheHerdAndEmptyThePans) {
  ASSERT_NE(OpenExchange({3, 1, 0, 0}), nullptr);
  for (AnimalItem* chicken : In(Place::Herd, ItemID::Chicken)) Move(*chicken, Place::Left);
  FromStore("Sheep", Place::Right);
  ASSERT_EQ(Exchange().leftWeight, 3);
  struct Row {
    const char* what;
    std::function<void()> restart;
    size_t herd;
  };
  // The order matters. The dog reset keeps the animals, so all 3 + 1 = 4 are back in the herd,
  // including the three chickens that lay on the pan. New quotas clear the counts and leave a herd
  // of 0, so they come last.
  const Row rows[] = {
      {"the dog reset", [this] { Model<HLDogDataModel>()->InitNewTasks(); }, 4},
      {"new quotas (the quota page's change button)", [this] { Model<HLTaskDataModel>()->InitNewTasks(); }, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    row.restart();
    world.Step(2);
    EXPECT_EQ(In(Place::Herd).size(), row.herd);
    EXPECT_TRUE(In(Place::Left).empty());
    EXPECT_TRUE(In(Place::Right).empty());
    EXPECT_EQ(Exchange().leftWeight, 0);
    EXPECT_EQ(Exchange().rightWeight, 0);
    // After the second restart there are no chickens left to move. The left pan stays empty while
    // the right one gets a store chicken, which sets up the refused trade of 0 against 1.
    for (AnimalItem* animal : In(Place::Herd, ItemID::Chicken)) Move(*animal, Place::Left);
    FromStore("Chicken", Place::Right);
  }
  // Nothing stale is left to trade: the one chicken bought against nothing is refused.
  Click<ExchangePage>("mExchangeBtn");
  EXPECT_EQ(Owned(ItemID::Chicken), 0);
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(ExchangeTest, AnIdleBalancedScalePointsAtTheExchangeButtonAfterFiveSecondsThenEverySeven) {
  ASSERT_NE(OpenExchange({1, 0, 0, 0}), nullptr);
  Move(*In(Place::Herd)[0], Place::Left);
  FromStore("Chicken", Place::Right);
  // The guide is compared with the button's world position, since the two may hang under different
  // parents.
  const engine::Vec3 button = Exchange().GetVariable("mExchangeBtn")->transform().position();
  world.log().Clear();
  struct Mark {
    double at;  // seconds since the last drop
    bool shown;
  };
  double now = 0;
  // The hint appears at 5 s, stays for 2 s until 7 s, and comes again at 5 + 7 = 12 s. The marks
  // lie 0.1 s to either side of these moments. The times count from the last drop, so the loop
  // runs only the difference to the previous mark, for example 5.1 - 4.9 = 0.2 s.
  for (const Mark& m : {Mark{4.9, false}, Mark{5.1, true}, Mark{6.9, true}, Mark{7.1, false}, Mark{11.9, false},
                        Mark{12.1, true}}) {
    SCOPED_TRACE(m.at);
    world.RunFor(m.at - now);
    now = m.at;
    EXPECT_EQ(GuideShown(), m.shown);
    if (m.shown) {
      EXPECT_NEAR(Exchange().operaGuide->transform().position().x, button.x, 0.01f);
      EXPECT_NEAR(Exchange().operaGuide->transform().position().y, button.y, 0.01f);
    }
  }
  EXPECT_TRUE(Played("exchange_hint"));
  // A button restarts the wait; leaving the page ends it.
  world.RunFor(1.0);
  Click<ExchangePage>("mRuleBtn");
  Click<ExchangeRulePage>("mCloseBtn");
  // The log still holds the earlier hints, so it is cleared once the wait has been restarted. A
  // hint found from here on belongs to the new wait.
  world.log().Clear();
  world.RunFor(ExchangePage::kHintWaitSeconds - 0.2);
  EXPECT_FALSE(Played("exchange_hint"));
  world.RunFor(0.4);
  EXPECT_TRUE(Played("exchange_hint"));
  world.RunFor(ExchangePage::kGuideSeconds + 1.0);
  Click<ExchangePage>("mBackBtn");
  EXPECT_EQ(Page<ExchangePage>(), nullptr);
  EXPECT_NE(Page<HomelandPage>(), nullptr);
  world.log().Clear();
  // Fifteen seconds is longer than the first wait and the repeat together (12 s), so a timer that
  // survived the page would be heard.
  world.RunFor(15.0);
  EXPECT_FALSE(Played("exchange_hint"));
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

// A visit on the shipped package from a saved herd: the dog bought with four sheep and a bone with a
// chicken, both kept over a restart, the dog fed, and a last trade meeting every quota.
TEST_F(ExchangeTest, AVisitBuysTheDogAndABoneKeepsThemOverARestartFeedsTheDogAndWinsByATrade) {
  // Written before the first Enter so that the model loads it. Only item 104 is below its quota of
  // 1, and the purchases are chosen to keep the others at 1 or more: chickens 2 - 1, sheep 5 - 4,
  // pigs 4 - 3.
  testing::WriteFile(testing::fs::path(world.dataDir().path()) / "GameFiles/StoneAgeData/HomeLand/HLTaskData.json",
                     R"({"allTasks": [{"id": 101, "curNum": 2, "targetNum": 1}, {"id": 102, "curNum": 5, "targetNum": 1},
                                      {"id": 103, "curNum": 4, "targetNum": 1}, {"id": 104, "curNum": 0, "targetNum": 1}]})");
  // Opens the page from whatever the files hold, where OpenExchange would set quotas and add
  // animals of its own. The assertion inside leaves the lambda, not the test.
  auto openExchange = [this] {
    Enter();
    Click("mHomelandBtn");
    OrvoFramework::GameMain::UI()->DestroyUI<HLTaskPage>();
    Click<HomelandPage>("mExchangeBtn");
    ASSERT_NE(Page<ExchangePage>(), nullptr);
  };
  openExchange();
  auto* dog = Model<HLDogDataModel>();
  ASSERT_EQ(Owned(ItemID::Sheep), 5);
  // The herd is asked again on each pass, because the sheep just moved is no longer in it and the
  // next one takes index 0.
  for (int i = 0; i < 4; ++i) Move(*In(Place::Herd, ItemID::Sheep)[0], Place::Left);
  FromStore("Dog", Place::Right);
  Click<ExchangePage>("mExchangeBtn");
  EXPECT_TRUE(dog->HasDog());
  Move(*In(Place::Herd, ItemID::Chicken)[0], Place::Left);
  FromStore("Bone", Place::Right);
  Click<ExchangePage>("mExchangeBtn");
  EXPECT_EQ(dog->GetDogFoodNum(), 1);
  ASSERT_NE(Page<GetBonePage>(), nullptr);
  EXPECT_EQ(Page<GetBonePage>()->GetLabelText("mNum"), "1");
  Click<GetBonePage>("mCloseBtn");

  // Leaving writes the files; the next visit reads them back.
  world.runtime().scenes().RegisterBuilder("Hub", [](engine::Scene&) {});
  // Loading an empty scene ends the visit within the same run, which stands for a restart of the
  // game with the same data directory.
  world.runtime().scenes().LoadScene("Hub");
  world.Step(2);
  openExchange();
  // The model is fetched again instead of using the pointer from before the scene change.
  dog = Model<HLDogDataModel>();
  EXPECT_TRUE(dog->HasDog());
  EXPECT_EQ(dog->GetDogFoodNum(), 1);
  EXPECT_EQ(Owned(ItemID::Sheep), 1);
  EXPECT_EQ(Owned(ItemID::Chicken), 1);

  // The dog, tired from a hunt, is fed its bone from the homeland.
  dog->SubDogEnergy(2);
  Click<ExchangePage>("mBackBtn");
  ASSERT_NE(Page<HomelandPage>(), nullptr);
  EXPECT_TRUE(Page<HomelandPage>()->GetButtonInteractable("mDogBtn"));
  Click<HomelandPage>("mDogBtn");
  FeedDogPage* feed = Page<FeedDogPage>();
  ASSERT_NE(feed, nullptr);
  // Placing the bone on the dog's body replaces the drag. The release then finds it there and uses
  // up the one bone.
  feed->boneTran->SetAnchoredPosition(feed->dogBodyTran->anchoredPosition());
  engine::ui::PointerEventData up;
  feed->OnPointerUp(&up);
  EXPECT_EQ(dog->GetDogEnergy(), 3);
  EXPECT_EQ(dog->GetDogFoodNum(), 0);
  Click<FeedDogPage>("mCloseBtn");

  // Three pigs for the cow meet the last quota: the win page follows and brings back a fresh homeland.
  Click<HomelandPage>("mExchangeBtn");
  ASSERT_NE(Page<ExchangePage>(), nullptr);
  // Three pigs weigh 3 * 6 = 18, which has to balance the store's item for the trade to go
  // through. One pig remains, so the pig quota of 1 still holds.
  for (int i = 0; i < 3; ++i) Move(*In(Place::Herd, ItemID::Pig)[0], Place::Left);
  FromStore("Row", Place::Right);
  Click<ExchangePage>("mExchangeBtn");
  // The win page may take a moment to follow the trade, so up to two seconds are allowed for it.
  ASSERT_TRUE(world.RunUntil([&] { return Page<HLWinPage>() != nullptr; }, 2.0));
  world.Step(2);
  EXPECT_EQ(Page<ExchangePage>(), nullptr);
  EXPECT_NE(Page<HomelandPage>(), nullptr);
  EXPECT_FALSE(Model<HLTaskDataModel>()->IsAllTaskComplete()) << "new quotas";
  EXPECT_FALSE(dog->HasDog()) << "the win takes the dog back";
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

// Through the real pointer: a herd animal shown by its skeleton takes the finger like a picture would.
TEST_F(ExchangeTest, AFingerDragsAHerdAnimalAndAStoreItemOntoThePans) {
  ASSERT_NE(OpenExchange({1, 0, 0, 0}), nullptr);
  AnimalItem* chicken = In(Place::Herd)[0];
  // The drag is meant to hit an animal drawn as a skeleton, so the test stops if this one is shown
  // in another way.
  ASSERT_TRUE(chicken->isSkeleton);
  auto* input = engine::Input::System();
  // Queues the events for pointer 0 and runs a frame after each, so press, moves and release are
  // handled in separate frames. The way is split into quarters: from 0 to 100 the moves arrive at
  // 25, 50, 75 and 100.
  auto drag = [&](engine::Vec2 from, engine::Vec2 to) {
    input->Queue({engine::PointerEvent::Kind::Down, 0, from});
    world.Step();
    for (int step = 1; step <= 4; ++step) {
      input->Queue({engine::PointerEvent::Kind::Move, 0, from + (to - from) * (static_cast<float>(step) / 4.0f)});
      world.Step();
    }
    input->Queue({engine::PointerEvent::Kind::Up, 0, to});
    world.Step(2);
  };
  drag(ScreenOf(chicken->transform()), ScreenOf(Place::Left));
  EXPECT_EQ(In(Place::Left, ItemID::Chicken).size(), 1u);
  EXPECT_EQ(Exchange().leftWeight, 1);
  // The bone is made by the press and must follow the same finger, so this covers handing a drag
  // from the store item to the new view.
  drag(ScreenOf(StoreItem("Bone")->transform()), ScreenOf(Place::Right));
  EXPECT_EQ(In(Place::Right, ItemID::Bone).size(), 1u);
  EXPECT_EQ(Exchange().rightWeight, 1);
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

}  // namespace
}  // namespace orvo::stoneage
