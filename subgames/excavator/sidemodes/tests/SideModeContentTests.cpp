// The side modes' built-in content: every template and scene loads, every address that code or content
// names is there, tags and spots are what the race needs, the screens keep the layout rules under the hub's
// overlay, a race on the shipped scene runs from the car choice to the saved totals, and the word-card
// browser shows its thirty cards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Gestures.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/excavator/sidemodes/CardGameScene.h"
#include "subgames/excavator/sidemodes/GameProcess.h"
#include "subgames/excavator/sidemodes/RaceConstants.h"
#include "subgames/excavator/sidemodes/RewardControl.h"
#include "subgames/excavator/sidemodes/Totals.h"
#include "subgames/excavator/sidemodes/WordCardScene.h"
#include "subgames/excavator/sidemodes/field/RaceItems.h"
#include "subgames/excavator/sidemodes/field/RaceTemplates.h"
#include "subgames/excavator/sidemodes/field/Vehicle.h"
#include "subgames/excavator/sidemodes/field/WordCards.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Taken from the source tree through a path fixed at build time, so the tests read the content as
// it stands there, whatever directory they are started from.
const fs::path kContent = fs::path(ORVO_SOURCE_DIR) / "content";
const fs::path kBuiltin = kContent / "builtin";
const std::string kRacerScene = std::string(GameStart::kRacerScene) + ".engine";

// A missing or malformed file makes the parser throw, which fails the running test instead of
// giving it an empty document.
json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// The racer's files: its templates and pictures, its clips and its two scenes.
std::vector<fs::path> RacerFiles(const std::string& extension) {
  std::vector<fs::path> found;
  // Subfolders are included. A folder that is missing altogether throws here, so it cannot pass as
  // one without files.
  for (const char* folder : {"ResTemplateUI", "ResAudio", "ResWordCard", "Resources/ResScenes"})
    for (const auto& entry : fs::recursive_directory_iterator(kBuiltin / folder))
      if (entry.path().string().ends_with(extension)) found.push_back(entry.path());
  // This scene lies outside the four folders and is added by hand, and only when scenes are asked
  // for.
  if (extension == ".engine") found.push_back(kBuiltin / "Scenes/DiggerRunStart.engine");
  return found;
}

// Collects string values at any depth. Looping over a JSON object yields its values, so member
// names are not collected and cannot be taken for addresses.
void StringsIn(const json& node, std::vector<std::string>& out) {
  if (node.is_string()) out.push_back(node.get<std::string>());
  if (node.is_array() || node.is_object())
    for (const auto& child : node) StringsIn(child, out);
}

// Content may name a picture or clip without its file extension, so the bare address is tried
// first and then the two endings.
bool InBuiltin(const std::string& address) {
  return fs::exists(kBuiltin / address) || fs::exists(kBuiltin / (address + ".sprite")) ||
         fs::exists(kBuiltin / (address + ".clip"));
}

TEST(RacerContent, EveryAddressThatCodeOrContentNamesIsBuiltIn) {
  // Gathers the addresses that are put together in code and cannot be found by searching the
  // content files: sounds, word voices, templates and the racer scene.
  std::vector<std::string> named;
  for (std::string_view sound :
       {Constants::UIloginBtn, Constants::UIClickBtn, Constants::BGMGameReadyToStart, Constants::BGMgame, Constants::BGMWin,
        Constants::Sound_correct1, Constants::Sound_correct2, Constants::Sound_correct3, Constants::Sound_correct4,
        Constants::Sound_near_correct1, Constants::Sound_near_correct2, Constants::Sound_near_correct3,
        Constants::Sound_near_correct4, Constants::pass_correct_card, Constants::pass_wrong_card,
        Constants::vehicle_change_lane, Constants::voice_digger_running, Constants::voice_eat_gemstone,
        Constants::voice_digger_down, Constants::voice_Gemstone_out, Constants::voice_gemtone_count,
        Constants::voice_star_count})
    named.push_back(std::string(AudioSvc::kAudioFolder) + std::string(sound) + ".clip");
  std::vector<std::string> templates{std::string(CardsControl::kSignTemplate), std::string(Constants::Read1srtWord),
                                     std::string(Constants::ToReadSecWord), std::string(Constants::ToReadThirdWord),
                                     std::string(Constants::GemStone), std::string(Constants::GemDrop)};
  // Each word needs two files: a voice named by its clip name and a template named by the word
  // itself.
  for (const Card& word : WordTable()) {
    named.push_back(std::string(AudioSvc::kWordsFolder) + word.audioClipName + ".clip");
    templates.push_back(word.wordname);
  }
  for (const std::string& name : templates) named.push_back("ResTemplateUI/" + name + ".template");
  named.push_back(kRacerScene);
  // Stricter than InBuiltin: these addresses already carry their extension, so exactly that file
  // must exist.
  for (const std::string& address : named) EXPECT_TRUE(fs::exists(kBuiltin / address)) << address;

  // Addresses inside the content: pictures, clips, templates.
  size_t checked = 0;
  for (const std::string& extension : {std::string(".template"), std::string(".engine"), std::string(".asset")}) {
    for (const fs::path& file : RacerFiles(extension)) {
      std::vector<std::string> strings;
      StringsIn(ReadJson(file), strings);
      for (const std::string& s : strings) {
        // Only strings under these two folders are taken as addresses; labels, tags and other text
        // in the files are passed over.
        if (!s.starts_with("ResTemplateUI/") && !s.starts_with("ResWordCard/")) continue;
        ++checked;
        EXPECT_TRUE(InBuiltin(s)) << s << " in " << file.filename();
      }
    }
  }
  // Guards the loops above against passing on nothing. If the folders held few files or the
  // prefixes changed, no address would fail, but this count would drop below the 150 expected.
  EXPECT_GT(checked, 60u + 90u);
}

// Runs the shipped content in a test world. Load starts the racer through its own bootstrap
// component instead of opening the scene directly, and the path helpers then reach into the loaded
// scene, inactive panels included.
class RacerScene : public testing::ExcavatorWorld {
 protected:
  void SetUp() override {
    ExcavatorWorld::SetUp();
    // This root is the folder above the built-in one, while the scene search in the next line gets
    // the built-in folder itself.
    engine::assets::AssetSystem::Current().SetContentRoot(kContent);
    world.AddContentRoot(kBuiltin.string());  // scenes by name
  }
  // The racer scene as the bootstrap brings it in.
  void Load() {
    world.Create("Bootstrap")->AddComponent<GameStart>();
    // A failed assertion leaves only Load, not the test that called it. Canvas is then still null,
    // which is why the tests check it right after loading.
    ASSERT_TRUE(world.RunUntil([] { return engine::SceneObject::Find("Canvas/ChoosePanel") != nullptr; }, 3.0));
    world.Step();
    canvas = engine::SceneObject::Find("Canvas");
  }
  // Inactive nodes too, by their path from a root.
  engine::SceneObject* Node(const std::string& path) const {
    // Splits at the first slash: "Canvas/RewardWind/Star1" looks for the root "Canvas" and then
    // for "RewardWind/Star1" below it. A path without a slash names the root itself.
    const size_t slash = path.find('/');
    auto* root = engine::SceneObject::Find(path.substr(0, slash));
    if (root == nullptr || slash == std::string::npos) return root;
    auto* found = root->transform().Find(path.substr(slash + 1));
    return found != nullptr ? found->sceneObject() : nullptr;
  }
  // Gives null for a missing node as well as for a node without a button.
  engine::ui::Button* ButtonAt(const std::string& path) const {
    auto* node = Node(path);
    return node != nullptr ? node->GetComponent<engine::ui::Button>() : nullptr;
  }

  engine::SceneObject* canvas = nullptr;
};

TEST_F(RacerScene, EveryTemplateLoadsWithTheTagsAndPiecesTheRaceTellsApartAndTheSceneHasItsSpots) {
  // Loads the templates from disk rather than from a list of names, so one added later is covered
  // without a change here.
  for (const fs::path& file : RacerFiles(".template")) {
    const std::string address = fs::relative(file, kBuiltin).string();
    std::string error;
    auto asset = engine::assets::AssetSystem::Current().LoadBuiltin<engine::TemplateAsset>(address, &error);
    ASSERT_NE(asset, nullptr) << address << ": " << error;
    engine::SceneObject* made = engine::Instantiate(*asset, nullptr, &error);
    ASSERT_NE(made, nullptr) << address << ": " << error;
    const std::string name = file.stem().string();
    // The file name decides whether a template is a word card. Markers, gems and other templates
    // match no word and only have to load and instantiate.
    if (auto* word = std::find_if(WordTable().begin(), WordTable().end(), [&](const Card& c) { return c.wordname == name; });
        word != WordTable().end()) {
      // The tag must equal the word, and the card needs a collider beside its CardCollider; these
      // are the pieces by which the race tells cards apart.
      EXPECT_EQ(made->tag(), name);
      EXPECT_NE(made->GetComponent<CardCollider>(), nullptr) << name;
      EXPECT_NE(made->GetComponent<engine::physics::Collider2D>(), nullptr) << name;
    }
    // Removed at once instead of at the end of a frame, so that no copies pile up and none is left
    // when the scene is loaded and searched below.
    engine::Object::DestroyImmediate(made);
  }
  // Catches problems that were logged as errors while a template was still created and returned.
  EXPECT_FALSE(world.log().Contains("[E]"));
  for (auto [marker, tag] : std::vector<std::pair<std::string, std::string>>{
           {"ToReadFirstWord", "readFirst"}, {"ToReadSecWord", "readSecond"}, {"ToReadThirdWord", "readThird"},
           {"Slurry", "slurry"}}) {
    // The tags are not the file names: ToReadFirstWord must carry readFirst, for example. They are
    // read straight from the file, without creating the object.
    EXPECT_EQ(ReadJson(kBuiltin / "ResTemplateUI" / (marker + ".template"))["tag"], tag) << marker;
  }

  Load();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(world.log().Contains("Game Start..."));
  auto* items = GemStoneControl::Instance();
  ASSERT_NE(items, nullptr);
  EXPECT_GE(items->gameItemTransArr.size(), 12u);
  EXPECT_GT(items->gemDeltX, 0.0f);
  EXPECT_NE(items->slurryTemplate, nullptr);
  EXPECT_TRUE(HasTag(Node("Canvas/Vehicle"), "vehicle"));
  EXPECT_TRUE(HasTag(Node("Canvas/Track/FinishLine"), "end"));
  auto* scene = engine::SceneObject::FindObjectOfType<CardGameScene>();
  ASSERT_NE(scene, nullptr);
  EXPECT_GE(scene->_buttons.size(), 2u);
  // The three lists belong together by index: one button, one picture for the choice and one for
  // the road per car. A shorter list would leave a button without its picture.
  EXPECT_EQ(scene->_carTexture.size(), scene->_buttons.size());
  EXPECT_EQ(scene->_moveCarTextur.size(), scene->_buttons.size());
  for (const auto& picture : scene->_moveCarTextur) EXPECT_NE(picture, nullptr);
  auto* cards = CardsControl::Instance();
  ASSERT_NE(cards, nullptr);
  // The spots are members set by the scene, so a reference that was not filled in there shows up
  // here and not in the middle of a race.
  for (auto* spot : {&cards->firtTrans, &cards->secTransUp, &cards->thirdTransDown, &cards->thirdTransToRead})
    EXPECT_TRUE(*spot);
}

TEST_F(RacerScene, TheChoiceAndTheResultsKeepTheLayoutRulesUnderTheHubOverlay) {
  Load();
  ASSERT_NE(canvas, nullptr);
  // The overlay has to be up before the check, since the screens must keep the rules with the
  // hub's own controls lying over them.
  ASSERT_NE(shell::testing::ShowInGameOverlay(world, *canvas), nullptr);
  for (const std::string& finding : engine::ui::testing::CheckLayout(*canvas)) ADD_FAILURE() << "choosing: " << finding;
  Node("Canvas/ChoosePanel")->SetActive(false);
  // Shows the window directly, without running a race, and with all three stars on, which is its
  // fullest state.
  Node("Canvas/RewardWind")->SetActive(true);
  for (auto* star : {"Canvas/RewardWind/Star1", "Canvas/RewardWind/Star2", "Canvas/RewardWind/Star3"})
    Node(star)->SetActive(true);
  // Lets a frame pass between switching the panels and measuring them.
  world.Step();
  for (const std::string& finding : engine::ui::testing::CheckLayout(*canvas)) ADD_FAILURE() << "results: " << finding;
}

// Steers through the right card of every group with swipes on the touch panel, as a child would.
TEST_F(RacerScene, ARaceOnTheShippedSceneScoresEveryRightCardAndSavesItsGemsAndStars) {
  Load();
  ASSERT_NE(canvas, nullptr);
  // The choice goes through the same buttons a player uses, first the car and then the start.
  ButtonAt("Canvas/ChoosePanel/Car1")->Press();
  ButtonAt("Canvas/ChoosePanel/StartBtn")->Press();
  auto* process = GameProcess::Instance();
  auto* cards = CardsControl::Instance();
  auto* vehicle = VehicleMoveControl::Instance();
  auto* swipe = Node("Canvas/TouchPanel")->GetComponent<engine::ui::SwipeGesture>();
  ASSERT_TRUE(process && cards && vehicle && swipe);
  EXPECT_FALSE(Node("Canvas/ChoosePanel")->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return process->gameStart; }, 6.0));
  EXPECT_TRUE(Node("Canvas/Vehicle/Car")->activeSelf()) << "the chosen car is on the road";

  // Indexed by group and then by lane, with the lanes in the order Low, Mid, Up of the list below.
  // Pointers are kept because the values are read anew on every call of the steering, not copied
  // once here.
  const std::array<std::array<const Card*, 3>, 3> groups{{
      {&cards->firtSelectCard1, &cards->firtSelectCard2, &cards->firtSelectCard3},
      {&cards->secondSelectCard1, &cards->secondSelectCard2, &cards->secondSelectCard3},
      {&cards->thirdSelectCard1, &cards->thirdSelectCard2, &cards->thirdSelectCard3}}};
  const std::array<const Card*, 3> words{&cards->firtShowCard, &cards->secondShowCard, &cards->thirdShowCard};
  const std::array<bool*, 3> judged{&cards->firtGroupChecked, &cards->secondGroupChecked, &cards->thirdGroupChecked};
  const std::array<VehiclePosition, 3> lanes{VehiclePosition::Low, VehiclePosition::Mid, VehiclePosition::Up};
  // Runs while the world steps. It takes the first group not judged yet, finds the lane of the
  // card that matches the shown word and swipes towards it.
  auto steer = [&] {
    size_t group = 0;
    while (group < 3 && *judged[group]) ++group;
    // Nothing is sent once all groups are judged or while the vehicle is still changing lanes.
    // Otherwise a new swipe would go out on each call before the last one had taken effect.
    if (group == 3 || vehicle->toMoveToPos || vehicle->toMoveUpY || vehicle->toMoveMidY || vehicle->toMoveLowY) return;
    VehiclePosition want = VehiclePosition::Mid;
    for (size_t lane = 0; lane < 3; ++lane)
      if (*groups[group][lane] == *words[group]) want = lanes[lane];
    if (want == vehicle->vehiclePosition) return;
    // Upper lanes have the smaller enum values, so a wanted lane with a smaller value means an
    // upward swipe. If one swipe does not reach the lane, a later call sends the next.
    const bool up = static_cast<int>(want) < static_cast<int>(vehicle->vehiclePosition);
    swipe->onVerticalMovement.Invoke(up ? 240.0f : -240.0f);
  };
  ASSERT_TRUE(world.RunUntil([&] { return Node("Canvas/RewardWind")->activeSelf(); }, 40.0, steer));
  EXPECT_EQ(cards->starNumber, 3);
  // Three log lines tie the three stars to right cards in all three groups.
  EXPECT_EQ(world.log().Count("right card"), 3u);
  // Read as the results open and kept, so the totals are later compared with what the race itself
  // collected.
  const int gems = process->gemstoneNumber;
  EXPECT_GT(gems, 0) << "the middle and the lanes it drove through had gems";
  auto* shown = TotalAcctOnScene::Instance();
  // The stars start to move after the gems, so waiting for the third star is meant to find the
  // gems in the total as well; the next line checks that.
  ASSERT_TRUE(world.RunUntil([&] { return shown->star == 3; }, 10.0));
  EXPECT_EQ(shown->gemstone, gems);
  EXPECT_EQ(Node("Canvas/Totals/Gems")->GetComponent<engine::ui::Text>()->text, std::to_string(gems));
  // Reads the save back from disk and decodes it, so the result is checked in the file and not
  // only in the numbers on screen.
  std::ifstream file(DiggerRunCreateSave::SavePath(), std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const auto saved = DecodeDiggerRunSave(bytes.str());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->gemstone, gems);
  EXPECT_EQ(saved->star, 3);
  // One save for each gem and star: a race with 12 gems, for example, must log 15.
  EXPECT_EQ(world.log().Count("DiggerRunSave saved"), static_cast<size_t>(gems + 3));
  // Standalone, no scene loader takes the racer back to the menu: that is logged.
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("no scene manager to go back to ExcessiveScene"); }, 5.0));
}

// Reuses the content roots and helpers of the racer's fixture but not its Load: the browser is
// opened as a scene of its own, without the bootstrap.
class BrowserScene : public RacerScene {
 protected:
  void LoadBrowser() {
    // Entered from the excavator, whose package is open: the story's audio manager takes the voices there.
    world.AddContentRoot((kContent / "ExcavatorPackage").string());
    // Additive loading keeps whatever is already in the world, as when the browser opens over a
    // running game.
    world.runtime().scenes().LoadSceneAsync(kBrowserScene, engine::LoadSceneMode::Additive);
    ASSERT_TRUE(world.RunUntil([] { return engine::SceneObject::FindObjectOfType<WordCardScene>() != nullptr; }, 3.0));
    world.Step();
    browser = engine::SceneObject::FindObjectOfType<WordCardScene>();
    // Points canvas at the browser's own object, so the layout checks measure this screen.
    canvas = browser->sceneObject();
  }
  static constexpr const char* kBrowserScene = "Resources/ResScenes/WordCardScene.engine";
  WordCardScene* browser = nullptr;
};

TEST_F(BrowserScene, ThirtyCardsWithTheirOwnPicturesAndVoicesTurnByPageAndOpenLargeWithinTheLayoutRules) {
  LoadBrowser();
  ASSERT_NE(browser, nullptr);
  ASSERT_NE(browser->_wordCardInfo, nullptr);
  const auto& infos = browser->_wordCardInfo->Infos;
  ASSERT_EQ(infos.size(), 30u);
  std::set<const void*> pictures;
  std::set<std::string> voices;
  for (const auto& info : infos) {
    for (const auto& picture : {info.Icon, info.CNtextures, info.Entextures}) {
      // Checked before it is inserted, because a null pointer would count as one more distinct
      // picture.
      ASSERT_NE(picture, nullptr);
      pictures.insert(picture.get());
    }
    voices.insert(info.CNVoice);
    voices.insert(info.ENVoice);
  }
  // Sets drop duplicates, so a shared picture or voice makes them smaller: 30 cards with three
  // pictures give 90, and with two voices each 60.
  EXPECT_EQ(pictures.size(), 90u) << "a picture of its own for every side of every card";
  EXPECT_EQ(voices.size(), 60u);
  ASSERT_EQ(browser->_iconsbtns.size(), 10u);
  // Ten buttons on three pages make room for exactly the thirty cards.
  ASSERT_EQ(browser->_pages.size(), 3u);
  EXPECT_FALSE(world.log().Contains("no card entry"));

  ASSERT_NE(shell::testing::ShowInGameOverlay(world, *canvas), nullptr);
  for (const std::string& finding : engine::ui::testing::CheckLayout(*canvas)) ADD_FAILURE() << "icons: " << finding;
  browser->_sliderDirection->OnSlideRight.Invoke();
  // After one turn the second page is open, so button 3 stands for card 1 x 10 + 3 = 13, the entry
  // used in the checks below.
  browser->_iconsbtns[3]->Press();
  EXPECT_TRUE(world.log().Contains("[excavator] voice " + infos[13].ENVoice));
  // A card opens with its English side, and the voice logged above is the English one too.
  EXPECT_EQ(browser->_showImage->texture(), infos[13].Entextures->texture);
  world.Step();
  // Gives the voice half a second to load. Checked at once, the missing line in the log would
  // prove nothing, as a failed load might not have been reported yet.
  world.RunFor(0.5);
  EXPECT_FALSE(world.log().Contains("clip " + infos[13].ENVoice + " not found")) << "its voice is in the package";
  // The large card is a panel over the whole page, which it dims and blocks.
  engine::SceneObject* panel = browser->_showImage->transform().parent()->sceneObject();
  // Checks the panel alone, since the icons under it are covered while the card is open and would
  // be reported as overlapping.
  for (const std::string& finding : engine::ui::testing::CheckLayout(*panel)) ADD_FAILURE() << "card open: " << finding;
}

}  // namespace
}  // namespace orvo::excavator
