// The hunt on the shipped package: the prey drawn by weight, the line reeled in tap by tap, a catch, and
// an attacker driven off by thrown tools or the dog or taking animals from the herd when it arrives.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "subgames/stoneage/models/HomelandEvents.h"
#include "subgames/stoneage/play/Hunting.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

// Plays the hunt from cast to catch or attack on a page opened with a chosen herd and tool stock.
// Reopen writes both into the models before a new page is built, and Reeled jumps straight to the
// end of the line, so attack tests need neither a random prey nor taps. From there the page's
// state, the tool, dog and herd models and the log tell what happened. Nearly all timing checks
// stop a little before or after a constant of the animation concerned, so the order of calls and
// waits within a test matters.
class HuntingTest : public testing::StoneEraPackageWorld {
 protected:
  // Enters with quotas 7, 3, 2, 1, the given herd and tools (stick, axe, spear, arrow), and opens the
  // hunt from the homeland.
  HuntingPage* OpenHunting(std::array<int, 4> herd, std::array<int, 4> tools = {0, 0, 0, 0}) {
    Enter();
    Click("mHomelandBtn");
    // The quota overview opens together with the homeland; it is removed here to save waiting for
    // it to close itself.
    OrvoFramework::GameMain::UI()->DestroyUI<HLTaskPage>();
    Click<HomelandPage>("mHuntBtn");
    // The page opened by the button has not seen the wanted herd and tools, so it is replaced by
    // one that has.
    return Reopen(herd, tools);
  }
  // Sets quotas 7, 3, 2, 1, the herd and the tools (stick, axe, spear, arrow), no dog, and opens the
  // hunting page afresh.
  HuntingPage* Reopen(std::array<int, 4> herd, std::array<int, 4> tools) {
    auto* tasks = Model<HLTaskDataModel>();
    const int targets[4] = {7, 3, 2, 1};
    for (size_t i = 0; i < 4; ++i) {
      tasks->taskShareDta.allTasks[i].targetNum = targets[i];
      // Written straight into the record, so that setting up a herd cannot set off a win as an
      // added animal can.
      tasks->taskShareDta.allTasks[i].curNum = herd[i];
    }
    auto* model = Model<HLToolDataModel>();
    const ItemID ids[4] = {ItemID::Stick, ItemID::StoneAxe, ItemID::Spear, ItemID::Arrow};
    for (size_t i = 0; i < 4; ++i) {
      // The stock is moved to the wanted number by the difference: three owned and one wanted
      // takes two away, and equal numbers call nothing.
      const int more = tools[i] - model->GetToolNum(ids[i]);
      if (more > 0) model->AddToolNum(ids[i], more);
      if (more < 0) model->SubToolNum(ids[i], -more);
    }
    // A default record means no dog. Without it a dog from an earlier row would still be there.
    Model<HLDogDataModel>()->dogShareData = HLDogShareData{};
    auto* ui = OrvoFramework::GameMain::UI();
    if (ui->GetUI<HuntingPage>() != nullptr) ui->DestroyUI<HuntingPage>();
    // Lets the old page go before a new one is asked for, so the new page starts with fresh state.
    world.Step();
    ui->OpenUI<HuntingPage>();
    world.Step(2);
    return Page<HuntingPage>();
  }
  // Looks the page up at each call, so it stays right after Reopen has replaced the page. The page
  // must be open.
  HuntingPage& Hunt() { return *Page<HuntingPage>(); }
  // The prey `id` reeled in: the attack or the catch begins.
  void Reeled(int id) {
    // The prey is set first, because the end of the line decides by it between a catch and an
    // attack.
    Hunt().huntingAnimalID = id;
    Hunt().OnHuntLineEnd();
  }
  HuntToolItem* Tool(int toolID) {
    // The tool window is found beside the back button, under the same parent. An id without a
    // button there, such as the arrow's 2, gives null.
    auto* object = Hunt().GetVariable("mBackBtn")->parent()->FindChild("mToolWindow/Tool" + std::to_string(toolID));
    return object == nullptr ? nullptr : object->GetComponent<HuntToolItem>();
  }
  void Throw(int toolID) {
    // Goes through the button where there is one, so the button's own path is tested as well.
    if (HuntToolItem* tool = Tool(toolID)) {
      tool->OnClickBtn();
    } else {
      Hunt().UseTool(toolID);  // the arrow has no button of its own
    }
  }
  int Owned(ItemID id) { return Model<HLTaskDataModel>()->GetCurItemNum(static_cast<int>(id)); }
  int Tools(ItemID id) { return Model<HLToolDataModel>()->GetToolNum(id); }
  std::string LossText(const engine::Ref<engine::ui::Text>& text) { return text ? text->text : "<none>"; }
};

TEST_F(HuntingTest, ThePreyIsDrawnByWeightAndNamedInTheLog) {
  // Both ends of each range are checked. The ranges are 25, 20, 10 and 5 numbers wide, 60 in all:
  // chicken 0 to 24, sheep 25 to 44, weasel 45 to 54, tiger 55 to 59.
  const std::pair<int, int> rows[] = {{0, 101}, {24, 101}, {25, 102}, {44, 102}, {45, 201}, {54, 201}, {55, 202}, {59, 202}};
  for (const auto& [r, id] : rows) EXPECT_EQ(HuntingPage::AnimalForDraw(r), id) << "r = " << r;
  ASSERT_NE(OpenHunting({0, 0, 0, 0}), nullptr);
  for (int i = 0; i < 20; ++i) {
    const int id = Hunt().GetRandomAnimalID();
    EXPECT_TRUE(world.log().Contains("狩猎 " + ItemName(static_cast<ItemID>(id)))) << id;
  }
  // The log is not cleared between draws, so one chicken among the twenty is enough.
  EXPECT_TRUE(world.log().Contains("狩猎 Chicken"));
}

TEST_F(HuntingTest, ALineNeedsFifteenTapsForACatchAndEightForAnAttackerWithOneCryOnTheEighth) {
  ASSERT_NE(OpenHunting({0, 0, 0, 0}), nullptr);
  HuntLine* line = Hunt().huntLine;
  ASSERT_NE(line, nullptr);
  struct Row {
    int id;
    const char* cry;
    int taps;
  };
  // The number of taps depends on whether the prey attacks. An id that is no known prey, 999, is
  // reeled in like a catch.
  const Row rows[] = {{101, "chicken", 15}, {102, "sheep", 15}, {201, "weasel", 8}, {202, "tiger", 8}, {999, "", 15}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    bool cast = false;
    line->HuntingLine(row.id, [&] { cast = true; });
    world.RunFor(HuntLine::kCastSeconds - 0.1);
    EXPECT_FALSE(cast);
    // 0.1 s short of the cast time and then 0.2 s more puts the second check 0.1 s after its end.
    world.RunFor(0.2);
    ASSERT_TRUE(cast);
    EXPECT_FLOAT_EQ(line->line->localScale().x, HuntLine::kCastScale);
    EXPECT_TRUE(line->animal->object().activeSelf()) << "the prey shows at the end of the line";
    int ends = 0;
    int accepted = 0;
    float want = HuntLine::kCastScale;
    world.log().Clear();
    // The limit of 20 lets a line that never ends fail the counts below and not hang the test.
    for (int tap = 1; tap <= 20 && ends == 0; ++tap) {
      line->OnClickScreen([&] { ++ends; });
      line->OnClickScreen([&] { ++ends; });  // lost: the step is still running
      ++accepted;
      // The expected scale is lowered step by step like the line's own. Working it out as tap *
      // kStep could round differently and break the exact comparison below.
      want -= HuntLine::kStep;  // in single precision, as the line counts
      // A little longer than one step, so the next tap finds the line at rest and is accepted.
      world.RunFor(HuntLine::kStepSeconds + 0.05);
      EXPECT_EQ(line->line->localScale().x, want) << "each step lands exactly on its end";
      if (*row.cry != '\0') {
        // Checked after every tap, so the cry must be absent up to the seventh and present from
        // the eighth. For an attacker the eighth tap is also the last.
        EXPECT_EQ(world.log().Contains("[sound] single " + std::string(row.cry)), accepted >= 8) << "tap " << tap;
      }
    }
    EXPECT_EQ(accepted, row.taps);
    EXPECT_EQ(ends, 1);
    // Two taps are made in each round, but the lost one must not sound either.
    EXPECT_EQ(world.log().Count("[sound] single reel_click"), static_cast<size_t>(row.taps)) << "one sound per accepted tap";
    if (*row.cry != '\0') {
      EXPECT_EQ(world.log().Count("[sound] single " + std::string(row.cry)), 1u);
    }
    // Eight taps stand for an attacker here: its line stays out, while a catch hides it.
    EXPECT_EQ(line->line->sceneObject()->activeSelf(), row.taps == 8) << "a caught prey takes the line in";
  }
}

TEST_F(HuntingTest, ACatchAddsTheAnimalAndTheLastQuotaOpensTheWinPage) {
  // Against quotas of 7, 3, 2, 1 a single sheep is missing.
  ASSERT_NE(OpenHunting({7, 2, 2, 1}), nullptr);
  // The eighth chicken goes beyond a quota that is already met. It is counted all the same, but
  // with the sheep still short it must not bring the win.
  Reeled(101);
  EXPECT_EQ(Hunt().state, HuntingState::HuntingEnd);
  world.RunFor(NormalAnimalAnimation::kShowSeconds + 0.1);
  EXPECT_EQ(Owned(ItemID::Chicken), 8);
  EXPECT_EQ(Hunt().state, HuntingState::None);
  EXPECT_EQ(Page<HLWinPage>(), nullptr);
  Reeled(102);
  world.RunFor(NormalAnimalAnimation::kShowSeconds - 0.1);
  EXPECT_EQ(Owned(ItemID::Sheep), 2) << "counted when the show ends";
  EXPECT_TRUE(world.RunUntil([&] { return Page<HLWinPage>() != nullptr; }, 1.0)) << "the sheep meets every quota";
  // The third sheep completes the quotas, and the roll that follows sets its count from 3 back to
  // 0.
  EXPECT_EQ(Owned(ItemID::Sheep), 0) << "the win rolls new quotas";
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(HuntingTest, AnAttackerIsDrivenOffByItsHitPointsInToolsOrByTheDogElseItTakesTheHerd) {
  struct Row {
    const char* what;
    int prey;
    std::vector<int> throws;  // tool ids, each after the last has landed
    int dogEnergy;            // -1: no dog sent
    bool drivenOff;
    int energyAfter;
  };
  // A weasel takes 1 point and a tiger 4; a spear does 4, an axe 2, a stick 1 and an arrow 0. An
  // axe and two sticks make 4 and drive the tiger off, while an arrow and an axe make 2 and do
  // not. The dog needs at least the attacker's points in energy and pays that much: 4 against a
  // tiger leaves 0, but 3 is refused and stays 3.
  const Row rows[] = {
      {"weasel, one axe", 201, {3}, -1, true, -1},
      {"weasel, one stick", 201, {4}, -1, true, -1},
      {"weasel, one spear", 201, {5}, -1, true, -1},
      {"tiger, four sticks", 202, {4, 4, 4, 4}, -1, true, -1},
      {"tiger, an axe and two sticks", 202, {3, 4, 4}, -1, true, -1},
      {"tiger, an arrow and an axe", 202, {2, 3}, -1, false, -1},
      {"tiger, the dog at 4", 202, {}, 4, true, 0},
      {"tiger, the dog at 3", 202, {}, 3, false, 3},
      {"weasel, the dog at 1", 201, {}, 1, true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The first row walks in from the start page and later rows replace the open page. Four sticks
    // cover the longest row of throws.
    ASSERT_NE(Page<HuntingPage>() == nullptr ? OpenHunting({4, 0, 2, 1}, {4, 2, 1, 1}) : Reopen({4, 0, 2, 1}, {4, 2, 1, 1}), nullptr);
    auto* dog = Model<HLDogDataModel>();
    if (row.dogEnergy >= 0) {
      dog->GetDog();
      // GetDog starts the dog at full energy, so what is taken off is the difference to the energy
      // the row wants.
      dog->SubDogEnergy(HLDogDataModel::DogMaxEnergy - row.dogEnergy);
    }
    Reeled(row.prey);
    ASSERT_EQ(Hunt().state, HuntingState::AttackComing);
    EXPECT_EQ(Hunt().huntingAttackAnimalHp, row.prey == 201 ? 1 : 4);
    EXPECT_TRUE(Hunt().toolsRectTran->sceneObject()->activeSelf()) << "the tool window comes";
    EXPECT_FALSE(Tool(4)->object().FindChild("Tips/2")->activeSelf()) << "a stick shows one pip";
    const int sticks = Tools(ItemID::Stick), arrows = Tools(ItemID::Arrow);
    for (int tool : row.throws) {
      Throw(tool);
      // Thrown at once, before the first has landed. If it were accepted, the counts below would
      // be short by one more tool per throw.
      Throw(tool);  // refused: a throw is in the air
      // All throws of a row must land within the attacker's approach, so longer rows have to stay
      // below kComingSeconds in total.
      world.RunFor(HuntingPage::FLY_DURATION + 0.2);  // the icon loads, then it flies
    }
    if (!row.throws.empty()) {
      const long used = std::count(row.throws.begin(), row.throws.end(), 4);
      EXPECT_EQ(Tools(ItemID::Stick), sticks - used) << "one stick per throw";
      EXPECT_EQ(Tools(ItemID::Arrow), arrows - std::count(row.throws.begin(), row.throws.end(), 2));
    }
    if (row.dogEnergy >= 0) {
      // Sent while the attacker is still on its way; after its arrival the dog would be refused
      // whatever its energy.
      Hunt().OnClickDog();
      EXPECT_EQ(dog->GetDogEnergy(), row.energyAfter);
    }
    auto* attack = Hunt().mAttackAnimalAnimation;
    ASSERT_TRUE(attack->AttackAnimalTween);
    // The wait runs past the latest possible arrival, so a false result means that the attacker
    // never got there.
    const bool lossShown =
        world.RunUntil([&] { return attack->AttackAnimalTween->object().activeSelf(); }, AttackAnimalAnimation::kComingSeconds + 0.5);
    EXPECT_EQ(lossShown, !row.drivenOff) << "the losses show when it arrives";
    if (!row.drivenOff) {
      // The rows in which the attacker gets through are all tigers. It takes four chickens, no
      // sheep and two pigs, and a loss of none is shown as "-0".
      if (row.prey == 202) {
        EXPECT_EQ(LossText(attack->AttackAnimalTween->CntJi202), "-4");
        EXPECT_EQ(LossText(attack->AttackAnimalTween->CntYang202), "-0");
        EXPECT_EQ(LossText(attack->AttackAnimalTween->CntZhu202), "-2");
      }
    }
    // Time for the retreat or the display of losses to finish and for the page to return to idle.
    world.RunFor(3.0);
    EXPECT_EQ(Hunt().state, HuntingState::None);
    EXPECT_FALSE(Hunt().GetNodeActive("mAttackAnimal"));
    EXPECT_EQ(Owned(ItemID::Chicken), row.drivenOff ? 4 : 0);
    EXPECT_EQ(Owned(ItemID::Pig), row.drivenOff ? 2 : 0);
    EXPECT_EQ(Owned(ItemID::Row), 1) << "cows are never taken";
    // This log line is tied to the loss, so it must be missing when the attacker was driven off.
    EXPECT_EQ(world.log().Contains("删除所有鸡： True"), !row.drivenOff);
    EXPECT_EQ(Errors(), 0u) << world.log().Joined();
    // Cleared for the next row, which may expect that no loss is logged.
    world.log().Clear();
  }
}

TEST_F(HuntingTest, ToolsAndTheDogDoNothingOutsideTheAttackAndALateThrowChangesNothing) {
  // Two sticks and two spears, so a refused throw shows as an unchanged count and not as an empty
  // stock.
  ASSERT_NE(OpenHunting({4, 0, 0, 0}, {2, 0, 2, 0}), nullptr);
  Model<HLDogDataModel>()->GetDog();
  Throw(5);
  Hunt().OnClickDog();
  EXPECT_EQ(Tools(ItemID::Spear), 2) << "no attack yet";
  EXPECT_EQ(Model<HLDogDataModel>()->GetDogEnergy(), HLDogDataModel::DogMaxEnergy);

  // A spear thrown just before the tiger arrives lands after it: the loss stands alone, and a new hunt
  // started afterwards is not reset by a retreat.
  Reeled(202);
  // Stops 0.3 s before the arrival. The spear, whose 4 points would be enough for the tiger, is
  // then still in the air when the tiger gets there.
  world.RunFor(AttackAnimalAnimation::kComingSeconds - 0.3);
  Throw(5);
  // The spear is spent when it is thrown, not when it lands.
  EXPECT_EQ(Tools(ItemID::Spear), 1);
  // Now 0.2 s past the arrival, so the attack has begun.
  world.RunFor(0.5);
  EXPECT_EQ(Hunt().state, HuntingState::AttackEnd);
  Throw(4);
  EXPECT_EQ(Tools(ItemID::Stick), 2) << "refused once the attack has begun";
  world.RunFor(AttackAnimalAnimation::kAttackSeconds + AttackAnimalAnimation::kLossSeconds + 0.5);
  EXPECT_EQ(Owned(ItemID::Chicken), 0);
  ASSERT_EQ(Hunt().state, HuntingState::None);
  Click<HuntingPage>("mHuntPerson");
  EXPECT_EQ(Hunt().state, HuntingState::StartHunting);
  // A retreat set off by the late spear would have ended by now and put the state back to None.
  world.RunFor(AttackAnimalAnimation::kDriveAwaySeconds + 0.5);
  EXPECT_NE(Hunt().state, HuntingState::None) << "the hunt goes on";

  // Once a tiger has arrived, neither a tool nor the dog can still drive it off.
  Reopen({4, 0, 0, 0}, {2, 0, 0, 0});
  Model<HLDogDataModel>()->GetDog();
  Reeled(202);
  world.RunFor(AttackAnimalAnimation::kComingSeconds + 0.1);
  ASSERT_EQ(Hunt().state, HuntingState::AttackEnd);
  Throw(4);
  Hunt().OnClickDog();
  EXPECT_EQ(Tools(ItemID::Stick), 2);
  // The dog has the energy to beat a tiger, so it is the state that refuses it, and nothing is
  // deducted.
  EXPECT_EQ(Model<HLDogDataModel>()->GetDogEnergy(), HLDogDataModel::DogMaxEnergy);
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(HuntingTest, ATapOnTheHunterCastsForADrawnPreyAndTheReelButtonBringsItIn) {
  ASSERT_NE(OpenHunting({0, 0, 0, 0}), nullptr);
  EXPECT_EQ(Hunt().state, HuntingState::None);
  EXPECT_FALSE(Hunt().GetNodeActive("mHuntLine"));
  Click<HuntingPage>("mHuntingBtn");
  EXPECT_EQ(Hunt().state, HuntingState::None) << "nothing to reel";
  auto* hunter = Hunt().huntPerson->skeleton->state();
  ASSERT_NE(hunter, nullptr);
  // The press on the reel button must not start the pulling animation on the main track.
  EXPECT_EQ(hunter->GetCurrent(0)->animationName(), "idle") << "the hunter does not pull at nothing";
  Click<HuntingPage>("mHuntPerson");
  EXPECT_EQ(Hunt().state, HuntingState::StartHunting);
  ASSERT_TRUE(world.RunUntil([&] { return Hunt().state == HuntingState::Hunting; }, 4.0));
  // The prey is drawn at random, so the expected outcome is worked out from its id further down.
  const int prey = Hunt().GetHuntingAnimalID();
  EXPECT_TRUE(world.log().Contains("狩猎 " + ItemName(static_cast<ItemID>(prey))));
  // Fifteen taps are enough for any prey, and the state ends the loop after eight when an attacker
  // is on the line.
  for (int tap = 0; tap < 15 && Hunt().state == HuntingState::Hunting; ++tap) {
    Click<HuntingPage>("mHuntingBtn");
    // Waits out the step, since a tap during a running step is lost.
    world.RunFor(HuntLine::kStepSeconds + 0.05);
  }
  EXPECT_NE(Hunt().state, HuntingState::Hunting);
  EXPECT_EQ(Hunt().state, HuntingPage::IsHuntingAttackAnimal(prey) ? HuntingState::AttackComing : HuntingState::HuntingEnd);
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(HuntingTest, EachToolShowsItsDamageAsPipsAndItsCount) {
  ASSERT_NE(OpenHunting({0, 0, 0, 0}, {3, 1, 0, 0}), nullptr);
  const std::pair<int, const char*> rows[] = {{5, "1111"}, {3, "1100"}, {4, "1000"}, {2, "0000"}};
  HuntToolItem* item = Tool(4);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->cnt->text, "3");
  Hunt().ShowToolWindow(true, false);  // as when an attacker comes: the buttons' first frame
  world.Step();
  // Taken through the model, so the button has to follow the event without being told by the page.
  Model<HLToolDataModel>()->SubToolNum(ItemID::Stick, 1);
  EXPECT_EQ(item->cnt->text, "2") << "follows the tool count";
  for (const auto& [tool, pips] : rows) {
    SCOPED_TRACE(tool);
    // One button is given each tool's id in turn, which also covers the arrow, a tool without a
    // button of its own.
    item->toolID = tool;
    // Measured against the tiger, whose 4 points match the four pips: a spear lights all of them,
    // an axe two, a stick one and an arrow none.
    item->UpdateDamage(202);
    std::string shown;
    for (int i = 1; i <= 4; ++i) shown += item->object().FindChild("Tips/" + std::to_string(i))->activeSelf() ? '1' : '0';
    EXPECT_EQ(shown, pips);
  }
}

TEST_F(HuntingTest, ThePromptsComeWhileIdleAndEightSecondsAfterTheLastReelAndTheBoneButtonFollowsTheDog) {
  ASSERT_NE(OpenHunting({0, 0, 0, 0}), nullptr);
  EXPECT_TRUE(world.log().Contains("[sound] multiple hunt_tips")) << "the first prompt at once";
  world.log().Clear();
  world.RunFor(HuntingPage::kTipsSeconds + 0.1);
  EXPECT_EQ(world.log().Count("[sound] multiple hunt_tips"), 1u) << "then every 8 s";
  EXPECT_FALSE(Hunt().GetButtonInteractable("mBoneBtn"));
  auto* dog = Model<HLDogDataModel>();
  dog->GetDog();
  // The bone button comes on once there are both a dog and a bone, and goes off again when the
  // bone is used.
  dog->AddDogFoodNum(1);
  EXPECT_TRUE(Hunt().GetButtonInteractable("mBoneBtn"));
  dog->SubDogFoodNum(1);
  EXPECT_FALSE(Hunt().GetButtonInteractable("mBoneBtn")) << "follows feeding";

  Hunt().huntingAnimalID = 101;
  // Casts with a fixed prey and passes the page's own completion, so the page reaches the Hunting
  // state without a draw.
  Hunt().huntLine->HuntingLine(101, [this] { Hunt().LineAnimationComplete(); });
  world.RunFor(HuntLine::kCastSeconds + 0.1);
  ASSERT_EQ(Hunt().state, HuntingState::Hunting);
  world.log().Clear();
  // 5 s of the 8 s wait pass before the press. Another 7.8 s make 12.8 s without a prompt, which
  // is possible only if the press started the wait again; 0.4 s later the prompt is due.
  world.RunFor(HuntingPage::kTipsSeconds - 3.0);
  Click<HuntingPage>("mHuntingBtn");
  world.RunFor(HuntingPage::kTipsSeconds - 0.2);
  EXPECT_FALSE(world.log().Contains("[sound] single click_tips")) << "each reel press restarts the wait";
  world.RunFor(0.4);
  EXPECT_TRUE(world.log().Contains("[sound] single click_tips"));
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(HuntingTest, AMissingToolIconOrCastAnimationIsLoggedAndTheHuntGoesOn) {
  ASSERT_NE(OpenHunting({3, 0, 0, 0}, {1, 0, 0, 0}), nullptr);
  // The stick has no icon: the stick is spent and counts, but nothing flies.
  Hunt().mConfigDataModel->itemTablesDatas[static_cast<int>(ItemID::Stick)].icon.clear();
  Reeled(201);
  Throw(4);
  // A few frames for the icon to be looked up and found missing.
  world.Step(3);
  EXPECT_TRUE(world.log().Contains("加载工具图标失败，toolID: 4")) << world.log().Joined();
  EXPECT_EQ(Tools(ItemID::Stick), 0);
  // The hit is counted at the throw, so the points reach 0 here. The retreat belongs to the
  // landing, which does not happen, so the weasel keeps coming.
  EXPECT_EQ(Hunt().huntingAttackAnimalHp, 0);
  EXPECT_FALSE(Hunt().flyImage->object().activeSelf());
  EXPECT_EQ(Hunt().state, HuntingState::AttackComing) << "no throw lands";
  // The approach and what follows it still have to run to the end, or the hunt would stay stuck in
  // the attack.
  world.RunFor(AttackAnimalAnimation::kComingSeconds + 2.0);
  EXPECT_EQ(Hunt().state, HuntingState::None);

  // A hunter whose skeleton has no cast animation still casts.
  auto* skeleton = Hunt().huntPerson->skeleton.get();
  // The sheep's skeleton stands in for the hunter's because it lacks the attack animation.
  // Initialize then rebuilds the skeleton from the new data.
  skeleton->skeletonData = Hunt().huntLine->sheepSkeletonData;
  skeleton->Initialize();
  world.log().Clear();
  Click<HuntingPage>("mHuntPerson");
  EXPECT_TRUE(world.log().Contains("猎人没有 attack 动画"));
  // Without an animation to wait for, the cast must still finish within its usual time.
  EXPECT_TRUE(world.RunUntil([&] { return Hunt().state == HuntingState::Hunting; }, HuntLine::kCastSeconds + 0.5));
}

// The earlier attacker animation the page keeps hidden: each move, its wait and its callback.
TEST_F(HuntingTest, TheEarlierAttackerAnimationMovesWaitsAndCallsBack) {
  ASSERT_NE(OpenHunting({0, 0, 0, 0}), nullptr);
  auto* ret = Hunt().GetVariable("mAnimalRet")->GetComponent<HuntingAnimalRet>();
  ASSERT_NE(ret, nullptr);
  EXPECT_FALSE(ret->object().activeSelf());
  auto& target = Hunt().endRectTransform->transform();
  // A chicken is mirrored and a weasel is not, which shows in the sign of the x scale.
  for (const auto& [id, mirror] : {std::pair{101, -1.0f}, std::pair{201, 1.0f}}) {
    SCOPED_TRACE(id);
    // The chicken's pass leaves the scale at -1, so it is put back before the weasel is shown.
    ret->animal->transform().SetLocalScale({1, 1, 1});
    ret->DefaultTween(id, target);
    EXPECT_TRUE(ret->object().activeSelf());
    EXPECT_EQ(ret->animal->id, static_cast<ItemID>(id));
    EXPECT_FLOAT_EQ(ret->animal->transform().localScale().x, mirror);
    EXPECT_NEAR(ret->transform().position().x, target.position().x, 1e-4f);
  }
  // Both moves below are measured from this one starting point.
  const float x0 = ret->rectTransform->anchoredPosition().x;
  int calls = 0;
  ret->AttackComing([&] { ++calls; });
  // The approach takes 5 s, moves 360 to the left and then calls back.
  world.RunFor(5.1);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(ret->rectTransform->anchoredPosition().x, x0 - 360, 0.01f);
  ret->AttackAnimalMoving([&] { ++calls; });
  world.RunFor(2.1);
  // From -360 to +440 is a move of 800 to the right in 2 s. The callback and the hiding come 1 s
  // later, so the count is read after that wait.
  EXPECT_NEAR(ret->rectTransform->anchoredPosition().x, x0 + 440, 0.01f);
  EXPECT_TRUE(ret->object().activeSelf()) << "hidden only 1 s after the move";
  world.RunFor(1.0);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(ret->object().activeSelf());

  auto* person = Hunt().GetVariable("mHuntPerson")->GetComponent<engine::ui::RectTransform>();
  auto* dog = Hunt().GetVariable("mDog")->GetComponent<engine::ui::RectTransform>();
  const engine::Vec2 personAt = person->anchoredPosition();
  // The move before has hidden the object, so it is shown again for the next animation.
  ret->object().SetActive(true);
  // Set by hand because no new animal is shown before this move; the tiger is the one expected to
  // push the hunter.
  ret->curAnimalID = 202;
  ret->AttackAnimalEnd(*person, *dog, [&] { ++calls; });
  world.RunFor(2.1);
  EXPECT_NEAR(person->anchoredPosition().x, personAt.x - 300, 0.01f) << "the tiger pushes the hunter back";
  // Checked at 3.6 s in all, once the hunter has been pushed 300 to the left, has returned and the
  // callback has come.
  world.RunFor(1.5);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(person->anchoredPosition(), personAt) << "and he comes back";
  EXPECT_FALSE(ret->object().activeSelf());
}

}  // namespace
}  // namespace orvo::stoneage
