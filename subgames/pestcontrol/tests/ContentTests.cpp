// The content check of the sub-game's package: the scene and every level template load, the lists name
// shipped templates and pictures, the scene's parts carry the fields their classes use, every address
// named by code or content is in the package, the packed package lists every file, the car's types each
// show their own art and idle on their skeletons, and each page keeps the layout rules when shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/camera/Camera.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/pestcontrol/car/DragItem.h"
#include "subgames/pestcontrol/pests/SceneBugMovers.h"
#include "subgames/pestcontrol/helpers/PestHelpers.h"
#include "subgames/pestcontrol/props/DeskProps.h"
#include "subgames/pestcontrol/props/LevelProps.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/kit/testing/PackageContent.h"
#include "subgames/pestcontrol/shell/PestConstants.h"
#include "subgames/pestcontrol/tests/PestWorld.h"

namespace orvo::pestcontrol {
namespace {

using nlohmann::json;
using testing::PestVisit;

// Reads the package's files straight from disk, so a file can be checked without any scene loading
// it.
const kit::testing::PackageFolder kFolder(testing::kPackageDir);

TEST(PestPackageContent, EveryNamedAddressIsInThePackage) {
  EXPECT_EQ(kFolder.Parse("package.json").at("name"), "PestControlPlanPackage");
  EXPECT_TRUE(kFolder.Holds(testing::kEntrance));
  // The address is written both in the constants and in the test helpers, and the two must not
  // drift apart.
  EXPECT_EQ(std::string(kEntranceScene), testing::kEntrance);
  EXPECT_TRUE(kFolder.Holds(std::string(kExampleTemplate)));
  std::set<std::string> named;
  // These are the kinds of file that can name others. The set keeps an address used in many places
  // to a single check.
  for (const char* suffix : {".template", ".engine", ".asset", ".timeline", ".controller"})
    for (const auto& file : kFolder.Addresses(suffix)) kit::testing::CollectAddresses(kFolder.Parse(file), named);
  // Without a lower bound, a collector that found nothing would let the loop below pass with no
  // address checked.
  EXPECT_GT(named.size(), 20u);
  for (const auto& address : named) EXPECT_TRUE(kFolder.Holds(address)) << address;
  CarDataConfig::RegisterAddress();
  LevelDataConfig::RegisterAddress();
  // A missing file stops the test here, as the parsing below can't do without it.
  ASSERT_TRUE(kFolder.Holds(CarDataConfig::ResourcePath()));
  ASSERT_TRUE(kFolder.Holds(LevelDataConfig::ResourcePath()));
  const json cars = kFolder.Parse(CarDataConfig::ResourcePath()).at("fields").at("AllCar");
  ASSERT_EQ(cars.size(), 4u);
  // A set drops duplicates, so two cars sharing a type would leave three entries instead of four.
  std::set<int> types;
  for (const auto& car : cars) types.insert(car.at("Type").get<int>());
  EXPECT_EQ(types.size(), 4u) << "one car per type";
  // The first entry is the car a new player drives, and other tests rely on it having index 0.
  EXPECT_EQ(cars.at(0).at("Index"), 0);
  EXPECT_EQ(cars.at(0).at("Type"), static_cast<int>(CarType::ExcavatorCar));
  const json levels = kFolder.Parse(LevelDataConfig::ResourcePath()).at("fields").at("All");
  ASSERT_EQ(levels.size(), 6u);
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i].at("ID"), static_cast<int>(i) + 1) << "IDs run from 1 without gaps";
    // The address is asked of the level item itself, so the check follows the same rule as the
    // game when it loads a level.
    const LevelItem item({levels[i].at("ID"), levels[i].at("Name"), levels[i].at("TemplateLocation")});
    EXPECT_TRUE(kFolder.Holds(item.GetLevelLocation())) << item.GetLevelLocation();
  }
  // The built-in scene that the entrance opens without the hub.
  const json before = nlohmann::json::parse(
      kit::testing::ReadFile(std::string(ORVO_SOURCE_DIR) + "/content/builtin/" + std::string(kBeforeGameSceneAddress)));
  // The scene's own name has to match the constant as well, not only its place among the
  // resources.
  EXPECT_EQ(before.at("name"), std::string(kBeforeGameScene));
}

TEST(PestPackageContent, NineClipsArePlaceholders) {
  const auto clips = kFolder.Addresses(".mp3.clip");
  for (const auto& clip : clips) EXPECT_GT(kFolder.Parse(clip).at("length").get<double>(), 0.0) << clip;
  // The exact count means that adding a placeholder, or replacing one with a real recording, has
  // to be followed here.
  EXPECT_EQ(clips.size(), 9u);
}

// The buttons and pictures a child sees say what they are, never their file names.
TEST(PestPackageContent, EveryPictureCarriesItsOwnLabel) { kit::testing::ExpectEveryPictureHasItsOwnLabel(kFolder); }

TEST(PestPackageContent, ThePackedPackageListsEveryFileAtItsAddress) {
  kit::testing::ExpectPackedPackageListsEveryFile(kFolder, "PestControlPlanPackage",
                                                  {".template", ".engine", ".asset", ".clip", ".sprite", ".skeleton", ".timeline",
                                                   ".controller", ".anim", ".renderTexture"});
}

// What each level carries besides its road: the props and pests of its theme, each with its references.
void ExpectPropsOf(const std::string& level, engine::SceneObject& root) {
  // Records a failure and goes on, so that one run reports everything a level lacks. That is why
  // the callers test the pointer again before they read its fields.
  auto has = [&](auto* component, const char* what) { EXPECT_NE(component, nullptr) << level << ": " << what; };
  // The probe is a null pointer that only carries the type to look for and is never read through.
  // Inactive objects are searched too.
  auto all = [&](auto probe) {
    using T = std::remove_pointer_t<decltype(probe)>;
    return root.GetComponentsInChildren<T>(true);
  };
  // Level04 has no branch in this function, as its pest, blocks and egg are checked by the calling
  // test.
  if (level == "Level01") {
    has(root.GetComponentInChildren<SpeedChangeArea>(), "slow zone");
    has(root.GetComponentInChildren<PestCarStopCollider>(), "no way back");
    has(root.GetComponentInChildren<JumpLand>(), "jump pad");
    auto* cup = root.GetComponentInChildren<FishCup>();
    has(cup, "cup");
    if (cup) {
      // The reference alone isn't enough, since an animator without a controller has no animation
      // to play.
      EXPECT_TRUE(cup->_animator && cup->_animator->hasController());
    }
    auto* fade = root.GetComponentInChildren<AlphaChanger>();
    has(fade, "fade");
    if (fade) {
      EXPECT_TRUE(fade->_alphaTarget);
    }
    auto* anim = root.GetComponentInChildren<PestCarTriggerPlayAnim>();
    has(anim, "animator trigger");
    if (anim) {
      EXPECT_TRUE(anim->_animator && anim->_animator->hasController());
    }
    has(root.GetComponentInChildren<PestCarTurn>(), "turn");
    // The random delay sits after the behaviour it delays, the first one of its object.
    auto* delay = root.GetComponentInChildren<BehaviourRandomEnbale>(true);
    has(delay, "random delay");
    if (delay) {
      // An ASSERT returns from this helper only. The calling test goes on with its next statement.
      ASSERT_TRUE(delay->_behaviour);
      ASSERT_EQ(&delay->_behaviour->object(), &delay->object());
      const auto components = delay->object().GetComponents<engine::Component>();
      // Gives a component's place in the object's own order, so that a smaller iterator means an
      // earlier component: the behaviour at place 1 and its delay at place 2 would pass.
      const auto at = [&](const engine::Component* c) { return std::find(components.begin(), components.end(), c); };
      EXPECT_LT(at(delay->_behaviour.get()), at(delay));
      // The delay acts on the first behaviour of its object, so a behaviour added ahead of that
      // one would break the pairing.
      EXPECT_EQ(delay->object().GetComponents<engine::Behaviour>().front(), delay->_behaviour.get());
    }
  }
  if (level == "Level02") {
    auto* dirt = root.GetComponentInChildren<AlphaChangeByWater>();
    has(dirt, "dirt");
    if (dirt) {
      EXPECT_TRUE(dirt->_renderer);
    }
    auto* sw = root.GetComponentInChildren<WaterSwitch>();
    has(sw, "switch");
    if (sw) {
      // A playable without an asset has no timeline to run, so the asset is checked along with the
      // reference. The order of the terms keeps a null playable from being read.
      EXPECT_TRUE(sw->_switchTransform && sw->_playable && sw->_playable->asset);
    }
    auto* mill = root.GetComponentInChildren<TimelineWater>();
    has(mill, "mill");
    if (mill) {
      EXPECT_TRUE(mill->_playable && mill->_playable->asset);
    }
    auto* swap = root.GetComponentInChildren<PestCarTriggerColliderChange>();
    has(swap, "collider swap");
    if (swap) {
      // The list sizes are pinned too, because an emptied list would go unnoticed if only the
      // single reference were checked.
      EXPECT_TRUE(swap->CloseCollider2d && swap->CloseCollider2ds.size() == 1 && swap->OpenCollider2ds.size() == 1);
    }
    has(root.GetComponentInChildren<Seesaw>(), "seesaw");
    auto* bell = root.GetComponentInChildren<PestCarCollisionPlayAudio>();
    has(bell, "bell");
    if (bell) {
      EXPECT_TRUE(bell->_soundProvider);
    }
  }
  if (level == "Level03") {
    auto* patrol = root.GetComponentInChildren<SceneBugMoveLoopWait>();
    has(patrol, "patrol");
    if (patrol) {
      EXPECT_TRUE(patrol->_left && patrol->_right);
    }
    auto* chase = root.GetComponentInChildren<SceneBugMoveMutliPtLoopWait>();
    has(chase, "chase");
    if (chase) {
      // The chase runs along its points, and the count shows that none was lost from the scene
      // data.
      EXPECT_EQ(chase->vecPts.size(), 3u);
    }
    auto* run = root.GetComponentInChildren<SceneBugMoveTirgger>();
    has(run, "run zone");
    if (run) {
      EXPECT_TRUE(run->_moveTo);
    }
    auto* eye = root.GetComponentInChildren<FishEye>();
    has(eye, "fish eye");
    if (eye) {
      EXPECT_TRUE(eye->_moveEyeTransform);
    }
    auto* scaler = root.GetComponentInChildren<DistanceScaler>();
    has(scaler, "scaler");
    if (scaler) {
      EXPECT_TRUE(scaler->_point01 && scaler->_point02 && scaler->_scaleTarget);
    }
    auto* lift = root.GetComponentInChildren<TimelineTrigger>();
    has(lift, "carrying timeline");
    if (lift) {
      // The lift needs all four: the timeline and its asset to move, a collider to notice the car,
      // and a point to hold the car while it rides.
      EXPECT_TRUE(lift->_playable && lift->_playable->asset && lift->_collider && lift->_carFreezePoint);
    }
    // Goes over every pest of the level, the inactive ones included. The wet handler has to sit on
    // the pest's own object, since children aren't searched for it.
    for (auto* bug : all(static_cast<SceneBug*>(nullptr))) {
      EXPECT_TRUE(bug->Collider && bug->Pivot) << bug->objectName();
      EXPECT_NE(bug->GetComponent<BugWetHandler>(), nullptr) << bug->objectName();
    }
  }
  if (level == "Level05") {
    for (const char* name : {"Desk3-Mirror", "Desk3-VR-Pen"}) EXPECT_NE(root.FindChild(name), nullptr) << name;
    const auto images = all(static_cast<RenderTextureToSprite*>(nullptr));
    // The counts come before the loops, so an empty list can't pass as one without faults.
    EXPECT_EQ(images.size(), 3u);
    for (auto* image : images) EXPECT_TRUE(image->renderTexture && image->spriteRenderer) << image->objectName();
    const auto mirrors = all(static_cast<MirrorCamera*>(nullptr));
    EXPECT_EQ(mirrors.size(), 2u);
    for (auto* mirror : mirrors) {
      EXPECT_TRUE(mirror->objSrc && mirror->Mirror) << mirror->objectName();
      auto* camera = mirror->GetComponent<engine::Camera>();
      // The mirror's picture is whatever its camera draws into the texture, so a camera without a
      // target would leave the picture empty.
      EXPECT_TRUE(camera && camera->targetTexture()) << mirror->objectName() << " renders into its picture";
    }
    EXPECT_FLOAT_EQ(root.FindChild("SpawnPoint")->transform().position().x, 60.0f) << "the desk runs from x 60 to 90";
  }
  if (level == "Level06") {
    auto* patrol = root.GetComponentInChildren<SceneBugMoveLoopWait>();
    has(patrol, "a pest to glue");
  }
}

// Loaded through the shipped scene: every part the scene flow and the car use is set, every cue has a
// clip, every level carries its map, spawn point, a bound that touches nothing, a goal and a token.
TEST_F(PestVisit, SceneAndLevelsCarryWhatTheirClassesUse) {
  Enter();
  EXPECT_EQ(Car()->objectName(), "PestCar");
  EXPECT_TRUE(Car()->object().CompareTag("Player"));
  EXPECT_TRUE(Car()->RearWheel && Car()->FrontWheel && Car()->Pivot && Car()->Body);
  // The drive test compares the rear wheel's limit with this one, so a zero on both would pass
  // there. A motor without torque can't turn its wheel.
  EXPECT_NE(Car()->FrontWheel->maxMotorTorque(), 0.0f);
  auto* meshes = Car()->GetView<PestCarMeshView>();
  auto* anim = Car()->GetView<PestCarAnim>();
  // Both lists are indexed by car type, so they need one entry for each of the four types.
  ASSERT_EQ(meshes->_indexToCarMeshObj.size(), 4u);
  ASSERT_EQ(anim->_listCarAnimsAgent.size(), 4u);
  EXPECT_TRUE(Car()->Controllers().Contains<PestCarAttackController>());
  EXPECT_TRUE(Car()->Controllers().Contains<PestCarFreezeController>());
  EXPECT_TRUE(Scene()->Views().Contains<PestControlUI>() && Scene()->Views().Contains<CarChooseUI>() &&
              Scene()->Views().Contains<PestLevelPassUI>());
  EXPECT_EQ(Scene()->GetView<PestControlUI>()->objectName(), "PestControlUI");
  EXPECT_TRUE(Loader()->VirtualCamera);
  // The camera has to follow the car's own object, or the view would stay behind when the car
  // drives off.
  EXPECT_EQ(Loader()->VirtualCamera->follow.get(), &Car()->object());
  auto* audio = PestAudioManager::Instance();
  // Four one-shot cues can overlap. A fifth started while all four sources are held is dropped.
  EXPECT_EQ(audio->_normalSoundSourceList.size(), 4u);
  EXPECT_TRUE(audio->_bgmSource && audio->_loopSoundSource);
  auto* cues = PestSceneAudio::Instance();
  // A cue without a provider or clip is merely silent during play, so a missing one is caught here
  // instead.
  for (auto* provider : {cues->_changeCar.get(), cues->_carMove.get(), cues->_carMoveStop.get(), cues->_car01Attack.get(),
                         cues->_seesawCLand.get(), cues->_resetButtonClick.get(), cues->_collisionCup.get(),
                         cues->_changeCarBtn.get()}) {
    ASSERT_NE(provider, nullptr);
    EXPECT_TRUE(kFolder.Holds(provider->_clipLocation)) << provider->_clipLocation;
  }
  // The music needn't play from the first frame, so the test waits for it for up to a second.
  ASSERT_TRUE(world.RunUntil([&] { return audio->_bgmSource->isPlaying(); }, 1.0)) << "the scene music plays";
  EXPECT_EQ(audio->_bgmSource->clip()->name(), "PestBGM");
  for (const auto& item : Scene()->SubSystem.CarSystem->CarItemList) EXPECT_TRUE(item->Data.UIIcon) << item->Data.Name;
  for (const char* name : {"Level01", "Level02", "Level03", "Level04", "Level05", "Level06"}) {
    SCOPED_TRACE(name);
    // Kept under a name of its own, because the loops over the desk blocks further down reuse the
    // shorter one.
    const std::string level_name = name;
    // The template is created beside the level already running, so the lookups below start from
    // its own root and not from the whole world.
    auto* level = engine::InstantiateAddress(testing::kLevels + name + ".template");
    ASSERT_NE(level, nullptr);
    auto* map = level->GetComponent<StageMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->SpawnPoint && map->CameraBoundCollider);
    EXPECT_TRUE(map->CameraBoundCollider->isTrigger()) << "the bound touches nothing";
    // Level 4 is won by its last pest, every other one at its goal.
    EXPECT_EQ(level->GetComponentInChildren<WinLevelTrigger>() != nullptr, level_name != "Level04");
    // Tokens for the three other cars on levels 1, 3 and 4.
    static const std::map<std::string, CarType> kTokens = {
        {"Level01", CarType::WaterCar}, {"Level03", CarType::ChongjiaoCar}, {"Level04", CarType::RouchCar}};
    auto* stone = level->GetComponentInChildren<CarStone>();
    // Works both ways: a token must be there on the three listed levels and absent from the other
    // three.
    EXPECT_EQ(stone != nullptr, kTokens.count(level_name) == 1);
    if (stone && kTokens.count(level_name)) {
      EXPECT_EQ(stone->Type, kTokens.at(level_name));
    }
    if (level_name == "Level04") {
      EXPECT_NE(level->FindChild("Level4DragItem"), nullptr);
      auto* bug = level->FindChild("BugB");
      ASSERT_NE(bug, nullptr);
      // The last pest, the throw blocks and the egg carry the same tag, so losing it on any of
      // them is a failure.
      EXPECT_TRUE(bug->CompareTag("Aim"));
      EXPECT_NE(bug->GetComponent<LastBugShowPopup>(), nullptr);
      auto* pest = bug->GetComponent<SceneBug>();
      ASSERT_NE(pest, nullptr);
      EXPECT_TRUE(pest->Collider);
      // Each block is looked up under the desk by the names the desk code uses, so renaming one in
      // the template alone fails here.
      for (const char* name : desk::kThrowBlocks) {
        auto* block = level->FindChild(std::string("Desk/") + name);
        ASSERT_NE(block, nullptr) << name;
        EXPECT_TRUE(block->CompareTag("Aim")) << name;
        auto* mood = block->GetComponent<MoodBlock>();
        ASSERT_NE(mood, nullptr) << name;
        EXPECT_TRUE(mood->rb) << name;
      }
      auto* egg = level->FindChild(std::string(desk::kEggMark));
      ASSERT_NE(egg, nullptr);
      EXPECT_TRUE(egg->CompareTag("Aim"));
      EXPECT_NE(egg->FindChild(desk::kEgg)->GetComponent<MoveAndRotateSphere>(), nullptr);
      for (const char* piece : {desk::kEggPieceBack, desk::kEggPieceFront})
        EXPECT_NE(egg->FindChild(piece)->GetComponent<engine::ui::SpriteRenderer>(), nullptr) << piece;
      EXPECT_NE(level->GetComponentInChildren<DragItem>(), nullptr);
    }
    EXPECT_EQ(level->FindChild("ChongjiaoGroup") != nullptr, level_name == "Level06");
    ExpectPropsOf(level_name, *level);
    engine::Object::Destroy(level);
    // Destroy takes effect with a later step, so one runs before the next level is created.
    // Otherwise two levels would be present together.
    world.Step();
  }
  // Read once at the end, so an error that any of the six levels logged while it was created or
  // destroyed fails the test, with the whole log as the message.
  EXPECT_FALSE(world.log().Contains(engine::LogLevel::Error, "[pestcontrol]")) << world.log().Joined();
}

// Each type shows only its own art, and every agent idles on its skeleton with an action of its own.
TEST_F(PestVisit, EachCarTypeShowsItsOwnArtAndIdlesOnItsSkeleton) {
  Enter();
  auto* meshes = Car()->GetView<PestCarMeshView>();
  auto* anim = Car()->GetView<PestCarAnim>();
  std::set<std::string> pictures;
  for (const auto& item : Scene()->SubSystem.CarSystem->CarItemList) {
    SCOPED_TRACE(item->Data.Name);
    Car()->ChangeCar(item, true);
    const auto type = static_cast<size_t>(item->Data.Type);
    // The type's number is the index of its art: for the water car, type 1, only entry 1 may be
    // active.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(meshes->_indexToCarMeshObj[i]->activeSelf(), i == type);
    auto* renderer = meshes->_indexToCarMeshObj[type]->GetComponent<engine::ui::SpriteRenderer>();
    ASSERT_TRUE(renderer && renderer->sprite);
    // Collected by picture name across all cars. Two types sharing one picture would leave fewer
    // than four names at the end.
    pictures.insert(renderer->sprite->name);
    // The idle animation is set on a step after the change, so the track is read only once two
    // steps have run.
    world.Step(2);
    auto& agent = *anim->_listCarAnimsAgent[type];
    auto* skeleton = agent.GetComponent<engine::anim::SkeletonAnimation>();
    ASSERT_TRUE(skeleton && skeleton->state());
    // Track 0 is the base track of the skeleton, where the idle animation has to be running.
    auto entry = skeleton->state()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->animationName(), "idle");
    // If the action were named idle too, an attack would look the same as standing still.
    EXPECT_NE(agent.AnimName, "idle");
    // The control page changes with the car: only this one type is steered by joystick, and
    // switching away from it has to take the joystick off again.
    EXPECT_EQ(Scene()->GetView<PestControlUI>()->UsesJoystick, item->Data.Type == CarType::RouchCar);
  }
  EXPECT_EQ(pictures.size(), 4u) << "a child tells the cars apart";
}

// Each page with the hub's in-game overlay above it, as a child sees it on a visit from the hub.
TEST_F(PestVisit, EveryPageKeepsTheLayoutRulesWhenShown) {
  Enter();
  engine::SceneObject* root = engine::SceneObject::Find("PestControlPlan/UIRoot");
  ASSERT_NE(root, nullptr);
  // The overlay goes up before any page is checked, so a page control lying under one of the hub's
  // buttons is found as well.
  ASSERT_NE(shell::testing::ShowInGameOverlay(world, *root), nullptr);
  // Shows one page, lets its layout settle for two steps, checks the whole root with the overlay,
  // and hides the page again so that it can't overlap the next one. Each finding is added as a
  // failure of its own, so one run lists them all.
  auto check = [&](engine::Behaviour* page, const char* what) {
    page->object().SetActive(true);
    world.Step(2);
    for (const std::string& finding : engine::ui::testing::CheckLayout(*root)) ADD_FAILURE() << what << ": " << finding;
    page->object().SetActive(false);
  };
  // The control page goes first and stays hidden afterwards, so the two pages that follow are
  // measured without it.
  check(Scene()->GetView<PestControlUI>(), "control page");
  check(Scene()->GetView<CarChooseUI>(), "car choice");
  check(PassPage(), "level pass");
}

}  // namespace
}  // namespace orvo::pestcontrol
