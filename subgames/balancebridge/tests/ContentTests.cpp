// The content check of the sub-game's package: the scene and every level template load, the level list
// names the shipped templates, the pages carry the fields their classes use, every address named by code
// or content is in the package, the packed package lists every file, the car's art plays its skeletons,
// and each page keeps the layout rules when shown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "subgames/balancebridge/balloon/Level2Bridge.h"
#include "subgames/balancebridge/balloon/Level2BridgeGenAnimal.h"
#include "subgames/balancebridge/bridge/BalanceBridgeAnimalPlacing.h"
#include "subgames/balancebridge/bridge/BalanceBridgeElement.h"
#include "subgames/balancebridge/bridge/BalanceBridgeGenAnimal.h"
#include "subgames/balancebridge/tests/BalanceBridgeWorld.h"
#include "subgames/kit/testing/PackageContent.h"

namespace orvo::balancebridge {
namespace {

using nlohmann::json;
using testing::BalanceBridgeVisit;
using testing::kPackageDir;

// The tests of this file share this one folder object. They read files as parsed JSON by their
// address, so the package content can be checked without loading it through the engine.
const kit::testing::PackageFolder kFolder(kPackageDir);
bool InPackage(const std::string& address) { return kFolder.Holds(address); }
json Parse(const std::string& address) { return kFolder.Parse(address); }
using kit::testing::CollectAddresses;

// Works on the files alone, with no scene. The set holds an address once however many files name
// it, so a missing address gives one failure that prints it.
TEST(BalanceBridgePackageContent, EveryNamedAddressIsInThePackage) {
  EXPECT_EQ(Parse("package.json").at("name"), "BalanceBridgePackage");
  EXPECT_TRUE(InPackage(testing::kEntrance));
  std::set<std::string> named;
  // These are the file kinds searched for addresses. A new kind of content file that refers to
  // others has to be added here, or its references go unchecked.
  for (const char* suffix : {".template", ".engine", ".asset", ".controller"}) {
    for (const auto& file : kFolder.Addresses(suffix)) CollectAddresses(Parse(file), named);
  }
  // Guards the loop below: if the search found nothing, that loop would pass without having
  // checked anything.
  EXPECT_GT(named.size(), 20u);
  for (const auto& address : named) EXPECT_TRUE(InPackage(address)) << address;
  // The level list's rows, and the configuration's own address as code builds it.
  BalanceBridgeLevelDataConfig::RegisterAddress();
  // The address has to be registered first, since the path is then asked of the configuration
  // class itself and not written out in the test. A renamed asset shows up here.
  EXPECT_TRUE(InPackage(BalanceBridgeLevelDataConfig::ResourcePath()));
  const json rows = Parse(BalanceBridgeLevelDataConfig::ResourcePath()).at("fields").at("All");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) {
    // The item takes its values by position: ID, name, template location, car flag. The location
    // is then read back through GetLevelLocation, so the check covers the address that the class
    // derives and not the raw text of the row.
    const BalanceBridgeLevelItem item({row.at("ID"), row.at("Name"), row.at("TemplateLocation"), row.at("UseCar")});
    EXPECT_TRUE(InPackage(item.GetLevelLocation())) << item.GetLevelLocation();
  }
}

// Each clip file must state a length above zero, and the count is exact. Adding or removing a clip
// means changing the twelve here as well.
TEST(BalanceBridgePackageContent, TwelveClipsArePlaceholders) {
  const auto clips = kFolder.Addresses(".mp3.clip");
  for (const auto& clip : clips) EXPECT_GT(Parse(clip).at("length").get<double>(), 0.0) << clip;
  EXPECT_EQ(clips.size(), 12u);
}

// The buttons and pictures a child sees say what they are, never their file names.
TEST(BalanceBridgePackageContent, EveryPictureCarriesItsOwnLabel) { kit::testing::ExpectEveryPictureHasItsOwnLabel(kFolder); }

// The package as the build packs it for offline mode lists every file of its folder under its address.
TEST(BalanceBridgePackageContent, ThePackedPackageListsEveryFileAtItsAddress) {
  kit::testing::ExpectPackedPackageListsEveryFile(kFolder, "BalanceBridgePackage",
                                                  {".template", ".engine", ".asset", ".clip", ".sprite", ".skeleton"});
}

// Loaded through the shipped scene: every page field and car part is set, every level template
// instantiates with its map, its spawn point and its bound, the car levels with a win trigger and a wall.
TEST_F(BalanceBridgeVisit, SceneAndLevelsCarryWhatTheirClassesUse) {
  Enter();
  auto* control = View<BalanceBridgeControlUI>();
  // The fields are joined into one condition, so a failure says that at least one is unset but not
  // which one.
  EXPECT_TRUE(control->mMoveLeft && control->mMoveRight && control->mRuleBtn && control->mRestartBtn &&
              control->mNextBtn && control->mTimerText);
  auto* rules = View<BalanceBridgeRuleUI>();
  EXPECT_TRUE(rules->Level1CloseButton && rules->Level2CloseButton && rules->Level3CloseButton);
  // There is one rule panel for each of the three levels, matching the three close buttons checked
  // above.
  ASSERT_EQ(rules->LevelRules.size(), 3u);
  auto* settlement = View<BalanceBridgeSettlementUI>();
  EXPECT_TRUE(settlement->timerTxt && settlement->percentTxt);
  auto* warning = View<BalanceBridgeWarningHintUI>();
  EXPECT_TRUE(warning->CloseButton && warning->RestartButton && warning->WarningText);
  EXPECT_TRUE(View<LoaderMapTransitionUI>()->TransitionImage);
  EXPECT_TRUE(View<Level3TimerUI>()->TotalTimerText && View<Level3TimerUI>()->TimerImage);
  EXPECT_TRUE(Car()->RearWheel && Car()->FrontWheel && Car()->Pivot && Car()->Body);
  EXPECT_TRUE(Car()->object().CompareTag("Player"));
  EXPECT_TRUE(Scene()->GetController<BalanceBridgeSceneLevelLoader>()->VirtualCamera);
// The clip list is a macro that applies X to each clip name. The expansion makes one expectation
// per clip and prints the failing name, so a clip added to the list is checked here without
// further work.
#define X(name) EXPECT_TRUE(BalanceBridgeAudioClip::name) << #name;
  BALANCEBRIDGE_CLIPS(X)
#undef X
  // The shipped level leaves the stage first: its bridges' IDs are taken while it lives.
  Scene()->GetController<BalanceBridgeSceneLevelLoader>()->UnLoad();
  // Unloading takes effect with the frame. Without this step the old bridges could still hold
  // their IDs when the next template registers the same ones.
  world.Step();
  for (const char* name : {"Level1", "Level2", "Level3"}) {
    SCOPED_TRACE(name);
    auto* level = engine::InstantiateAddress(testing::kLevels + name + ".template");
    ASSERT_NE(level, nullptr);
    auto* map = level->GetComponent<BalanceBridgeStageMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->SpawnPoint && map->CameraBoundCollider);
    EXPECT_TRUE(map->CameraBoundCollider->isTrigger()) << "the bound touches nothing";
    // The comparisons below use equality with this flag, so they work both ways: the two car
    // levels must have a win trigger and a wall, and Level3 must have neither.
    const bool car = std::string(name) != "Level3";
    EXPECT_EQ(level->GetComponentInChildren<BalanceBridgeWinLevelTrigger>() != nullptr, car);
    EXPECT_EQ(level->GetComponentInChildren<LevelWallCollider>() != nullptr, car) << "walls keep the car on the road";
    // Each level goes before the next is made, and the step completes the removal. Two living
    // levels would compete for the element registry.
    engine::Object::Destroy(level);
    world.Step();
  }
  // Read last, so it covers loading the scene, unloading its level and bringing up all three
  // templates.
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "[balancebridge]")) << world.log().Joined();
}

// The first level's three bridges with every part their classes use, and the five animals each hands out.
TEST_F(BalanceBridgeVisit, TheFirstLevelsBridgesCarryTheirParts) {
  Enter();
  // A negative number would mean that the layer name is not defined. The generated animals are
  // compared with "Enemy" further down, which only means something if the name is known.
  EXPECT_GE(engine::Layers::NameToLayer("Enemy"), 0);
  EXPECT_GE(engine::Layers::NameToLayer("PlayerTrigger"), 0);
  // Each ID comes with whether that bridge is marked to start in balance. Bridge8 is the only one
  // of the three that is.
  const std::vector<std::pair<std::string, bool>> bridges{{"Bridge1", false}, {"Bridge5", false}, {"Bridge8", true}};
  for (const auto& [id, startEquality] : bridges) {
    SCOPED_TRACE(id);
    auto* b = Dox44::SElement::SceneElementManager::Instance().Resolve<BalanceBridgeElement>(id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->StartEquality, startEquality);
    ASSERT_TRUE(b->GlobalEffects && b->GlobalEffects->smoke);
    ASSERT_TRUE(b->LevelTemplates);
    EXPECT_TRUE(b->Controllers().Contains<BalanceBridgeDragAnimalController>());
    EXPECT_TRUE(b->Controllers().Contains<BalanceBridgeAnimalController>());
    EXPECT_TRUE(b->Controllers().Contains<BalanceBridgeGenAnimalController>());
    EXPECT_TRUE(b->Views().Contains<AnimalWeightView>());
    auto* wall = b->WallView();
    ASSERT_TRUE(wall && wall->mStartTriggerCollider && wall->mEndTriggerCollider);
    auto* start = wall->mStartTriggerCollider->GetComponent<engine::physics::Collider2D>();
    ASSERT_TRUE(start);
    EXPECT_FALSE(start->isTrigger()) << "the wall stops the car";
    EXPECT_TRUE(wall->mStartTriggerCollider->GetComponent<BalanceBridgeWallTriggerStartCollider>());
    // The end collider is a trigger, unlike the solid start: the car has to pass through it and
    // still be noticed.
    EXPECT_TRUE(wall->mEndTriggerCollider->GetComponent<engine::physics::Collider2D>()->isTrigger());
    EXPECT_TRUE(wall->mEndTriggerCollider->GetComponent<BalanceBridgeWallTriggerEndCollider>());
    ASSERT_TRUE(b->BeamView());
    ASSERT_FALSE(b->BeamView()->SkeletonControls.empty());
    for (auto& star : b->BeamView()->SkeletonControls) {
      ASSERT_TRUE(star);
      // Stars can be switched off on a bridge that is not solved, so each one is turned on before
      // its skeleton is asked for the clip. A length above zero shows that "idle" exists in the
      // art.
      star->object().SetActive(true);
      EXPECT_GT(star->GetSkeletonClipLength("idle"), 0.0f);
    }
    auto* chains = b->ChainView();
    ASSERT_TRUE(chains && chains->LeftIronChain && chains->RightIronChain);
    // Both chains go through the same checks. The collider is a trigger so that a dragged animal
    // can overlap the chain without being pushed away, and the last check makes sure that each
    // chain points back to the view that owns it.
    for (auto* chain : {chains->LeftIronChain.get(), chains->RightIronChain.get()}) {
      EXPECT_TRUE(chain->GetComponent<engine::physics::Collider2D>()->isTrigger());
      ASSERT_TRUE(chain->IronChain);
      EXPECT_GT(BalanceBridgeCommonFunc::GetSpriteRendererHeight(chain->IronChain->transform()), 3.0f);
      EXPECT_EQ(chain->IronChainView.get(), chains);
    }
    std::set<int> kinds;
    // The argument true includes inactive children, so a palette item that is hidden at the start
    // is still counted.
    for (auto* item : b->object().GetComponentsInChildren<Level1DragAnimal>(true)) {
      EXPECT_TRUE(item->GetComponent<engine::physics::Collider2D>());
      kinds.insert(static_cast<int>(item->animalType));
    }
    // Comparing whole sets catches a missing kind as well as an unexpected one. The five values
    // double from 1 to 16, the same numbers the generator tests use as weights.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 4, 8, 16}));
  }
  // The templates are taken from Bridge1 alone. The loop above has already made sure that the
  // other bridges have theirs set.
  auto* templates = Dox44::SElement::SceneElementManager::Instance().Resolve<BalanceBridgeElement>("Bridge1")->LevelTemplates.get();
  std::set<std::string> labels;
  for (int kind : {1, 2, 4, 8, 16}) {
    SCOPED_TRACE(kind);
    auto* made = templates->GenAnimal(static_cast<BalanceBridgeLevel1AnimalType>(kind));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->activeSelf()) << "shown once it hangs or follows the finger";
    EXPECT_EQ(made->layer(), engine::Layers::NameToLayer("Enemy"));
    auto* animal = made->GetComponent<Level1Animal>();
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(static_cast<int>(animal->animalType), kind);
    ASSERT_TRUE(made->GetComponent<engine::physics::Collider2D>());
    EXPECT_TRUE(made->GetComponent<engine::physics::Collider2D>()->isTrigger());
    auto* sprite = made->GetComponent<engine::ui::SpriteRenderer>();
    ASSERT_TRUE(sprite && sprite->sprite);
    // The name is read from the sprite's own description file, found by adding the suffix to the
    // sprite's address. Two animals sharing one picture would leave fewer than five labels and
    // fail the comparison below.
    labels.insert(Parse(sprite->sprite->address + ".sprite").at("label"));
    // The animal was never hung on a bridge, so the test has to remove it itself. Doing so at once
    // keeps it out of the next round.
    engine::Object::DestroyImmediate(made);
  }
  EXPECT_EQ(labels, (std::set<std::string>{"老鼠", "鸡", "猪", "狮子", "大象"})) << "each animal shows its name";
}

// The second level's three balloon bridges with their parts, and the five balloons.
TEST_F(BalanceBridgeVisit, TheSecondLevelsBridgesCarryTheirParts) {
  Enter();
  Scene()->ChangeNextLevel();
  ASSERT_TRUE(WaitForMap(2));
  const std::vector<std::pair<std::string, bool>> bridges{{"Balloon1", false}, {"Balloon2", false}, {"Balloon3", true}};
  for (const auto& [id, startEquality] : bridges) {
    SCOPED_TRACE(id);
    auto* b = Dox44::SElement::SceneElementManager::Instance().Resolve<Level2BridgeElement>(id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->StartEquality, startEquality);
    ASSERT_TRUE(b->TemplateGenControl);
    EXPECT_TRUE(b->Controllers().Contains<Level2BridgeGenAnimalController>());
    ASSERT_TRUE(b->Controllers().Contains<Level2BridgeAnimalOperationController>());
    auto* taps = b->GetController<Level2BridgeAnimalOperationController>();
    EXPECT_TRUE(taps->mGlobalEffects && taps->mGlobalEffects->smoke);
    auto* points = b->PointView();
    ASSERT_TRUE(points && points->mStartPointCollider && points->mEndPointTrigger);
    // The start point is solid and holds the car back until the bridge is solved.
    EXPECT_FALSE(points->mStartPointCollider->GetComponent<engine::physics::Collider2D>()->isTrigger());
    EXPECT_TRUE(points->mStartPointCollider->GetComponent<Level2BridgeStartPointCollider>());
    EXPECT_TRUE(points->mEndPointTrigger->GetComponent<Level2BridgeEndPointTrigger>());
    // This layer is left out of the mask used for taps. An end trigger on another layer could
    // catch a tap meant for a balloon behind it.
    EXPECT_EQ(points->mEndPointTrigger->layer(), engine::Layers::NameToLayer("PlayerTrigger"));
    ASSERT_TRUE(b->BeamView());
    EXPECT_EQ(b->BeamView()->SkeletonControls.size(), 3u);
    auto* chains = b->ChainView();
    ASSERT_TRUE(chains && chains->LeftIronChain && chains->RightIronChain);
    EXPECT_TRUE(chains->LeftIronChain->IronChain && chains->RightIronChain->IronChain);
    // A filled list shows that the starting balloons were drawn and weighed when the map came to
    // life, not only that the parts are wired.
    EXPECT_FALSE(b->PartModel->LeftWeightList.empty());
  }
  auto* templates = Dox44::SElement::SceneElementManager::Instance().Resolve<Level2BridgeElement>("Balloon1")->TemplateGenControl.get();
  std::set<std::string> labels;
  for (int kind : {1, 2, 4, 8, 16}) {
    SCOPED_TRACE(kind);
    auto* made = templates->GenAnimal(static_cast<BalanceBridgeLevel1AnimalType>(kind));
    ASSERT_NE(made, nullptr);
    auto* piece = made->GetComponent<Level2AnimalOperation>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(static_cast<int>(piece->animalType), kind);
    // A balloon on this layer could not be tapped, because taps look through it.
    EXPECT_NE(made->layer(), engine::Layers::NameToLayer("PlayerTrigger"));
    EXPECT_TRUE(made->GetComponent<engine::physics::Collider2D>());
    auto* sprite = made->GetComponent<engine::ui::SpriteRenderer>();
    ASSERT_TRUE(sprite && sprite->sprite);
    labels.insert(Parse(sprite->sprite->address + ".sprite").at("label"));
    engine::Object::DestroyImmediate(made);
  }
  // Only the number of different labels is checked here, not their wording. Two balloons with the
  // same picture would give four.
  EXPECT_EQ(labels.size(), 5u) << "each balloon shows its animal";
}

// The car's art carries skeletons: each agent loops "idle" while the car stands by, and the car's
// animation view plays the first agent's action once, calling back when it completes.
TEST_F(BalanceBridgeVisit, TheCarIdlesOnItsAgentsAndPlaysItsActionOnce) {
  Enter();
  auto* anim = Car()->GetView<BalanceBridgeCarAnim>();
  ASSERT_NE(anim, nullptr);
  ASSERT_FALSE(anim->_listCarAnimsAgent.empty());
  // Gives the entry playing on track 0, or null when the agent has no skeleton, no state or
  // nothing playing. The callers assert on the result before reading it.
  auto current = [](kit::SkeletonAnimationAgent& agent) {
    auto* skeleton = agent.GetComponent<engine::anim::SkeletonAnimation>();
    auto* state = skeleton ? skeleton->state() : nullptr;
    return state ? state->GetCurrent(0) : nullptr;
  };
  TouchWin();
  // The idle loop is checked only once the car is in Standby, since in other states the agents may
  // be playing something else.
  ASSERT_TRUE(world.RunUntil([&] { return Car()->State() == BalanceBridgeCardState::Standby; }, 4.0));
  for (const auto& agent : anim->_listCarAnimsAgent) {
    ASSERT_TRUE(agent);
    const auto entry = current(*agent);
    ASSERT_TRUE(entry) << agent->objectName();
    EXPECT_EQ(entry->animationName(), "idle");
    EXPECT_TRUE(entry->loop);
  }
  int completed = 0;
  // Only the first agent plays the action. The counter shows how often the callback runs, not
  // merely that it runs.
  anim->PlayAnim([&] { ++completed; });
  const auto action = current(*anim->_listCarAnimsAgent.front());
  ASSERT_TRUE(action);
  EXPECT_EQ(action->animationName(), anim->_listCarAnimsAgent.front()->AnimName);
  EXPECT_NE(action->animationName(), "idle");
  EXPECT_FALSE(action->loop);
  // The callback must not run inside PlayAnim itself. It belongs to the end of the clip, which the
  // following second leaves time for, and the count of exactly one rules out a second call.
  EXPECT_EQ(completed, 0);
  world.RunFor(1.0);
  EXPECT_EQ(completed, 1);
  // A missing skeleton or agent is reported as a warning, not as an error, so the log is searched
  // for those two messages by their text.
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Warning, "without skeleton")) << world.log().Joined();
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Warning, "has no animation agent")) << world.log().Joined();
}

TEST_F(BalanceBridgeVisit, EveryPageKeepsTheLayoutRulesWhenShown) {
  Enter();
  // Shows the page, gives it two frames so that its layout is worked out, and reports each finding
  // as a separate failure. One run therefore lists the broken rules of a page together.
  auto check = [&](engine::Behaviour* page, const char* what) {
    page->object().SetActive(true);
    world.Step(2);
    for (const std::string& finding : engine::ui::testing::CheckLayout(page->object()))
      ADD_FAILURE() << what << ": " << finding;
  };
  check(View<BalanceBridgeControlUI>(), "control bar");
  // The pages are opened through their own methods and closed again before the next one, so that
  // each is measured alone. Only the rules of map 1 appear, as that is the map Enter leaves the
  // scene on.
  View<BalanceBridgeRuleUI>()->Activate();
  check(View<BalanceBridgeRuleUI>(), "rules of map 1");
  View<BalanceBridgeRuleUI>()->Deactivate();
  View<BalanceBridgeSettlementUI>()->Activate();
  check(View<BalanceBridgeSettlementUI>(), "settlement");
  View<BalanceBridgeSettlementUI>()->Deactivate();
  View<BalanceBridgeWarningHintUI>()->ShowWarning(BalanceBridgeWarningHintType::BothSideSame);
  check(View<BalanceBridgeWarningHintUI>(), "warning");
  // The text is compared too, since the type passed to ShowWarning decides which message the page
  // shows.
  EXPECT_EQ(View<BalanceBridgeWarningHintUI>()->WarningText->text, "桥的两边动物要有区别哦。");
}

}  // namespace
}  // namespace orvo::balancebridge
