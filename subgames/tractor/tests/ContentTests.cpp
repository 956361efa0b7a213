// The content check of the sub-game's package: every template and the scene load, the pages carry the
// nodes their classes use, every address named by code or content is in the package, clips are
// placeholders of 1 to 4 s, pictures load from their descriptors and the characters look different, and
// the pages keep the layout rules on the full-HD screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/glue/UICamera.h"
#include "subgames/tractor/cabs/TractorCabs.h"
#include "subgames/tractor/task2/Task2PlayerAndDogPage.h"
#include "subgames/tractor/task3/Task3ReloadingPage.h"
#include "subgames/tractor/task4/Task4CarModKnowPage.h"
#include "subgames/tractor/task5/Task5TireInflationPage.h"
#include "subgames/tractor/task6/Task6CabIntroductionPage.h"
#include "subgames/tractor/task7/Task7AddFoodPage.h"
#include "subgames/tractor/task8/Task8MilkChurnPage.h"
#include "subgames/tractor/task10/Task10GoUplandPage.h"
#include "subgames/tractor/task11/Task11SaveCarPage.h"
#include "subgames/tractor/task12/Task12HayStackPage.h"
#include "subgames/tractor/task13/Task13GamePage.h"
#include "subgames/tractor/task14/Task14WashClothesPage.h"
#include "subgames/tractor/task9/Task9GettingWheatPage.h"
#include "subgames/tractor/task9/Task9TriggerControl.h"
#include "engine/anim/Animation.h"
#include "engine/ui/LineRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/tractor/tests/TractorWorld.h"

namespace orvo::tractor {
namespace {

using nlohmann::json;
using testing::kPackageDir;
namespace fs = std::filesystem;

// Lists the files of the package folder whose path ends in the suffix, as paths relative to that
// folder, which is the form in which code and content name them. No match gives an empty list, so
// a caller that loops over the result checks nothing unless it also tests the size.
std::vector<std::string> Addresses(const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(kPackageDir)) {
    if (!entry.is_regular_file()) continue;
    const std::string address = fs::relative(entry.path(), kPackageDir).string();
    // The length test has to come first: for a path shorter than the suffix the subtraction would
    // wrap round to a huge position and compare would throw.
    if (address.size() >= suffix.size() && address.compare(address.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(address);
  }
  // Directory iteration has no fixed order; sorting makes the failures come out in the same order
  // on every run.
  std::sort(out.begin(), out.end());
  return out;
}

// An address may be a file itself or stand for a descriptor beside it: a sound x.mp3 counts as
// present when x.mp3.clip exists, a picture x.png when x.png.sprite does.
bool InPackage(const std::string& address) {
  const fs::path path = fs::path(kPackageDir) / address;
  return fs::exists(path) || fs::exists(path.string() + ".clip") || fs::exists(path.string() + ".sprite");
}

// Text that is not valid JSON throws here, which fails the test that asked for it.
json Parse(const std::string& address) { return json::parse(testing::ReadFile(fs::path(kPackageDir) / address)); }

// Walks the JSON to any depth and gathers the string values that begin with "Assets/". Going
// through an object visits its values and not its keys, so an address used as a key is not found.
// Numbers, booleans and null end the walk, and the set drops repeated addresses.
void CollectAddresses(const json& node, std::set<std::string>& out) {
  if (node.is_string()) {
    const auto& text = node.get_ref<const std::string&>();
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    if (text.rfind("Assets/", 0) == 0) out.insert(text);
  } else if (node.is_array() || node.is_object()) {
    for (const auto& child : node) CollectAddresses(child, out);
  }
}

// Checks from the users' side: the clips in the code's table, the template behind each task's
// page, the navigator, the entrance scene and then whatever address the content files mention must
// exist in the package. Skeletons are checked the other way as well, so one that nothing names
// fails too.
TEST(TractorPackageContent, EveryAddressThatCodeOrContentNamesIsInThePackage) {
  EXPECT_EQ(Parse("package.json").at("name"), "TractorPackage");
  for (int i = 0; i < Constants::kClipCount; ++i) EXPECT_TRUE(InPackage(Constants::kAllClips[i])) << Constants::kAllClips[i];
  for (const auto& [task, page] : MainTaskHelperPage::Tasks()) {
    SCOPED_TRACE(task);
    ASSERT_NE(page, nullptr) << "every task of the table is a registered page class";
    const auto* resource = OrvoFramework::UIResource::Find(*page);
    ASSERT_NE(resource, nullptr);
    EXPECT_TRUE(InPackage(resource->ResourcePath)) << resource->ResourcePath;
  }
  // The whole farm day: tasks 1 to 14, none missing.
  const auto table = MainTaskHelperPage::Tasks();
  // The count together with the first and last number leaves no room for a gap: fourteen different
  // whole numbers from 1 to 14 must be all of them.
  ASSERT_EQ(table.size(), 14u);
  EXPECT_EQ(table.begin()->first, 1);
  EXPECT_EQ(table.rbegin()->first, 14);
  EXPECT_TRUE(InPackage(Constants::TemplateOf("MainTaskHelperPage")));
  EXPECT_TRUE(InPackage(testing::kEntrance));
  std::set<std::string> named;
  // These four kinds are JSON that can point at other files. A new kind of file that carries
  // addresses has to be added here, or its addresses go unchecked.
  for (const char* suffix : {".template", ".engine", ".controller", ".anim"}) {
    for (const auto& file : Addresses(suffix)) CollectAddresses(Parse(file), named);
  }
  EXPECT_FALSE(Addresses(".skeleton").empty());
  for (const auto& skeleton : Addresses(".skeleton")) EXPECT_TRUE(named.count(skeleton)) << skeleton << " is used";
  // Guards the loop below against passing because the search found next to nothing.
  EXPECT_GT(named.size(), 10u);
  for (const auto& address : named) EXPECT_TRUE(InPackage(address)) << address;
}

// Works from the descriptors in the package, so a clip that neither the code's table nor a
// template names fails here even if its length is right.
TEST(TractorPackageContent, ClipsArePlaceholdersOfOneToFourSeconds) {
  const auto clips = Addresses(".mp3.clip");
  // Each is a clip the code names or one a template names (a garment's own line).
  std::set<std::string> named(Constants::kAllClips, Constants::kAllClips + Constants::kClipCount);
  for (const auto& file : Addresses(".template")) CollectAddresses(Parse(file), named);
  for (const auto& clip : clips) {
    // The names are gathered without the descriptor's ending, so x.mp3.clip is cut to x.mp3 before
    // the lookup.
    EXPECT_TRUE(named.count(clip.substr(0, clip.size() - std::string(".clip").size()))) << clip;
    const double length = Parse(clip).at("length").get<double>();
    EXPECT_GE(length, 1.0) << clip;
    EXPECT_LE(length, 4.0) << clip;
  }
}

// A child tells the four characters apart: each picture differs in colour and shows its own name.
TEST(TractorPackageContent, TheCharactersLookDifferent) {
  // Sets drop equal entries, so four pictures leave four entries only if no two share a colour or
  // a label.
  std::set<std::string> colours, labels;
  for (const char* who : {"role1", "role2", "role3", "dog"}) {
    const json d = Parse(std::string("Assets/ProjectSpace/Tractor/BundlePacks/Texture/Task2/") + who + ".png.sprite");
    colours.insert(d.at("color").get<std::string>());
    // A missing label becomes an empty string instead of an exception; the last check of the test
    // then reports it. A missing colour does throw.
    labels.insert(d.value("label", ""));
  }
  EXPECT_EQ(colours.size(), 4u);
  EXPECT_EQ(labels.size(), 4u);
  EXPECT_FALSE(labels.count(""));
}

// Seconds a task page runs before its layout is checked, so that the check sees the page after its
// opening moments.
constexpr double kLayoutCheckedAfter = 4.0;

class TractorPackageLoad : public testing::TractorVisit {
 protected:
  // Counts the error entries logged so far in the visit. A caller can expect zero or, as the
  // template test does, compare the counts before and after one step.
  size_t Errors() {
    const auto entries = world.log().Entries();
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
      return e.level == engine::LogLevel::Error;
    }));
  }
};

// Both looks of the wardrobe; five groups, all shown, of one right garment and one to three wrong ones,
// each with its slot of the figure, its own line and its hanger; each slot has a look for every garment
// of its group and a sparkle.
void CheckWardrobe(const Task3ReloadingPage& page) {
  // The sizes are asserted before anything is indexed. A failed ASSERT leaves just this helper, so
  // the calling test still destroys the page and goes on to the next one.
  ASSERT_EQ(page.DoorsSprites.size(), 2u);
  EXPECT_TRUE(page.DoorsSprites[0] && page.DoorsSprites[1]);
  ASSERT_EQ(page.DragItems.size(), static_cast<size_t>(Task3ReloadingPage::kSteps));
  ASSERT_EQ(page.PlayerDragItems.size(), page.DragItems.size());
  std::set<std::string> slotNames;
  for (size_t step = 0; step < page.DragItems.size(); ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(page.DragItems[step]);
    EXPECT_TRUE(page.DragItems[step]->activeSelf()) << "shown, so its pieces take the lock from the start";
    auto* slot = page.PlayerDragItems[step].get();
    ASSERT_NE(slot, nullptr);
    slotNames.insert(slot->sceneObject()->name());
    EXPECT_TRUE(slot->patSysObj && slot->patSysObj->GetComponent<engine::ui::ParticleSystem>() != nullptr);
    const auto pieces = page.DragItems[step]->GetComponentsInChildren<EquipmentDragItem>(true);
    EXPECT_GE(pieces.size(), 2u);
    EXPECT_LE(pieces.size(), 4u);
    int right = 0;
    for (auto* piece : pieces) {
      const std::string& name = piece->sceneObject()->name();
      SCOPED_TRACE(name);
      // The pieces are tallied here and compared with 1 after the loop, so a group with no right
      // garment fails as surely as a group with two.
      right += piece->IsRight() ? 1 : 0;
      EXPECT_TRUE(name == "Correct" || name == "Error1" || name == "Error2" || name == "Error3");
      EXPECT_EQ(piece->Slot(), slot) << "worn in its step's slot";
      EXPECT_TRUE(piece->Mask);
      EXPECT_FALSE(piece->Clip.empty());
      EXPECT_NE(piece->sceneObject()->GetComponent<engine::ui::CanvasGroup>(), nullptr);
      EXPECT_NE(piece->sceneObject()->GetComponent<engine::physics::Collider2D>(), nullptr);
      // Picks the slot's field that belongs to the piece's name. A name outside the four ends up
      // at Error3, but the name check above has reported it by then.
      const engine::Ref<engine::SceneObject>* look = name == "Correct"  ? &slot->Correct
                                                     : name == "Error1" ? &slot->Error1
                                                     : name == "Error2" ? &slot->Error2
                                                                        : &slot->Error3;
      EXPECT_TRUE(*look) << "the figure has a look for it";
    }
    EXPECT_EQ(right, 1);
  }
  // A name used by two slots would be stored once, leaving the set smaller than the five steps.
  EXPECT_EQ(slotNames.size(), page.DragItems.size()) << "slots are told apart by name";
}

// Seven slots of distinct names, each an outline with its fitted picture, a sparkle and a collider; seven
// pieces, each named as and belonging to one of them, with its highlight and its canvas group.
void CheckTractorParts(const Task4CarModKnowPage& page) {
  // Both lists must have the expected number of parts, since the comparison of the two name sets
  // at the end proves a one-to-one match only for lists of equal length.
  ASSERT_EQ(page.CarItems.size(), static_cast<size_t>(Task4CarModKnowPage::kParts));
  ASSERT_EQ(page.DragItems.size(), page.CarItems.size());
  std::set<std::string> slots;
  for (const auto& slot : page.CarItems) {
    ASSERT_TRUE(slot);
    SCOPED_TRACE(slot->sceneObject()->name());
    slots.insert(slot->sceneObject()->name());
    EXPECT_NE(slot->sceneObject()->GetComponent<engine::ui::Image>(), nullptr) << "its outline";
    EXPECT_NE(slot->sceneObject()->transform().Find("Icon"), nullptr);
    EXPECT_TRUE(slot->patSysObj && slot->patSysObj->GetComponent<engine::ui::ParticleSystem>() != nullptr);
    EXPECT_NE(slot->sceneObject()->GetComponent<engine::physics::Collider2D>(), nullptr);
  }
  EXPECT_EQ(slots.size(), page.CarItems.size());
  std::set<std::string> pieces;
  for (const auto& piece : page.DragItems) {
    ASSERT_TRUE(piece);
    const std::string& name = piece->sceneObject()->name();
    SCOPED_TRACE(name);
    pieces.insert(name);
    ASSERT_TRUE(piece->Posobj);
    // The piece and its target share a name, which is what lets the sets of piece names and slot
    // names be compared.
    EXPECT_EQ(piece->Posobj->name(), name);
    EXPECT_NE(piece->Posobj->GetComponent<Task4CarEquipmentItem>(), nullptr);
    EXPECT_TRUE(piece->Selected);
    EXPECT_NE(piece->sceneObject()->GetComponent<engine::ui::CanvasGroup>(), nullptr);
    EXPECT_NE(piece->sceneObject()->GetComponent<engine::physics::Collider2D>(), nullptr);
  }
  // With seven distinct slot names, seven pieces can give the same set only if each slot has
  // exactly one piece. Two pieces for one slot would leave another name out.
  EXPECT_EQ(pieces, slots);
}

// A hose of six points; the numbers 1 to 10 in order, each with its own clip, the needle, its text and a
// mark further round than the one before.
void CheckGauge(Task5TireInflationPage& page) {
  auto* hose = page.GetVariableComponent<engine::ui::LineRenderer>("mTire");
  ASSERT_NE(hose, nullptr);
  EXPECT_EQ(hose->positions.size(), 6u);
  // The order is the numbers' own: index 0 is the clip for "1" and index 9 the one for "10". The
  // loop relies on this when it compares both the text and the clip by index.
  const char* const clips[] = {Constants::Task5ReadNum1, Constants::Task5ReadNum2, Constants::Task5ReadNum3,
                               Constants::Task5ReadNum4, Constants::Task5ReadNum5, Constants::Task5ReadNum6,
                               Constants::Task5ReadNum7, Constants::Task5ReadNum8, Constants::Task5ReadNum9,
                               Constants::Task5ReadNum10};
  ASSERT_EQ(page.ReadNums.size(), 10u);
  for (size_t i = 0; i < page.ReadNums.size(); ++i) {
    SCOPED_TRACE(i);
    auto* number = page.ReadNums[i].get();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Num, std::to_string(i + 1));
    EXPECT_EQ(number->Clip, clips[i]);
    EXPECT_TRUE(number->ZhiZhen && number->ShuZi);
    // The first number has nothing before it to compare with. From the second on, the angle must
    // be strictly smaller, so two marks at the same angle fail as well.
    if (i > 0) {
      EXPECT_LT(number->AngleZ, page.ReadNums[i - 1]->AngleZ);
    }
  }
  auto* pump = page.sceneObject()->GetComponentInChildren<Task5EquipmentDragItem>(true);
  ASSERT_NE(pump, nullptr);
  EXPECT_TRUE(pump->Posobj && pump->Posobj->GetComponent<engine::physics::Collider2D>() != nullptr);
}

// The harvester with its reel, wheel, arm and cutter; the truck; four and five wheat buttons, each a marked
// patch with its highlight; a path of six targets needing all four directions, and one arrow piece of
// each direction.
void CheckHarvest(Task9GettingWheatPage& page) {
  // The template is merely instantiated here and not opened as a page, so OnInit is called by hand
  // before the page's fields are read.
  page.OnInit();
  auto* harvester = page.mTractorParent.get();
  ASSERT_NE(harvester, nullptr);
  EXPECT_TRUE(harvester->Rotate && harvester->LunZi && harvester->CheBi);
  auto* cutter = harvester->sceneObject()->GetComponentInChildren<Task9TriggerControl>(true);
  ASSERT_NE(cutter, nullptr);
  // The cutter harvests on trigger contact, so without a collider the harvester would drive
  // through the wheat and leave it standing.
  EXPECT_NE(cutter->GetComponent<engine::physics::Collider2D>(), nullptr);
  EXPECT_NE(page.mTruck.get(), nullptr);
  struct Stage {
    const std::vector<engine::Ref<engine::ui::Button>>& buttons;
    const std::vector<engine::Ref<engine::SceneObject>>& effects;
    size_t count;
  };
  // Stage holds references to the page's own lists, so both stages go through the same checks and
  // differ just in the expected count, 4 and 5.
  for (const Stage& stage : {Stage{page.TwoWheatBtns, page.TwoEffects, 4}, Stage{page.ThreeWheatBtns, page.ThreeEffects, 5}}) {
    SCOPED_TRACE(stage.count);
    ASSERT_EQ(stage.buttons.size(), stage.count);
    EXPECT_EQ(stage.effects.size(), stage.count);
    for (const auto& button : stage.buttons) {
      ASSERT_TRUE(button);
      auto* sign = button->GetComponent<WheatSign>();
      ASSERT_NE(sign, nullptr) << button->objectName();
      // The cutter hides the objects in this list; with an empty one, a harvested patch would lose
      // nothing but its button.
      EXPECT_FALSE(sign->ChildObj.empty());
      // The other half of the contact: the cutter finds the patch through the collider on the
      // button's object.
      EXPECT_NE(button->GetComponent<engine::physics::Collider2D>(), nullptr);
    }
  }
  ASSERT_EQ(page.ResponseItems.size(), 6u);
  std::set<EDirectionType> needed, pieces;
  for (const auto& target : page.ResponseItems) {
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->Icon && target->Effect) << target->objectName();
    EXPECT_NE(target->GetComponent<engine::physics::Collider2D>(), nullptr);
    needed.insert(target->DirectionType);
  }
  // Six targets fold into a set of four directions, so some directions are needed more than once.
  EXPECT_EQ(needed.size(), 4u) << "the path turns every way";
  const auto arrows = page.GetVariable("mButtons")->GetComponentsInChildren<Task9DragItem>(true);
  for (auto* arrow : arrows) {
    EXPECT_NE(arrow->GetComponent<engine::physics::Collider2D>(), nullptr);
    pieces.insert(arrow->DirectionType);
  }
  // Four pieces whose directions form the same set of four mean one piece for each direction; a
  // double would leave a needed direction without a piece.
  EXPECT_EQ(arrows.size(), 4u);
  EXPECT_EQ(pieces, needed);
}

// The cab with the navigation panel, which carries both answer buttons, the highlight, the wrong mark
// and the route arrow; the walkie-talkie's blinking overlay; the route's animation with its clip.
void CheckNavigation(Task10GoUplandPage& page) {
  // The fields checked below belong to the page and are read after its OnInit. The two buttons and
  // the panel are looked up separately, by node name and through the cab.
  page.OnInit();
  auto* cab = page.sceneObject()->GetComponentInChildren<GoUpCab>(true);
  ASSERT_NE(cab, nullptr);
  ASSERT_TRUE(cab->mNavigation);
  for (const char* name : {"mRightBtn", "mBtnError"}) {
    EXPECT_NE(page.GetVariableComponent<engine::ui::Button>(name), nullptr) << name;
    // Hanging under the panel ties the buttons to it: they move with it and are hidden when it is
    // switched off.
    EXPECT_TRUE(page.GetVariable(name)->transform().IsChildOf(&cab->mNavigation->transform())) << name;
  }
  EXPECT_TRUE(page.mArticle && page.mArticleAlpha && page.ShinBtn && page.mError && page.mArrow);
  ASSERT_TRUE(page.Ani);
  auto* route = page.Ani->GetComponent<engine::anim::Animation>();
  ASSERT_NE(route, nullptr);
  EXPECT_NE(route->clip, nullptr) << "a default clip";
}

// Four places, each with its bale's picture, guide line and sparkle; four bales numbered 1 to 4 from the
// biggest down, each belonging to a place of its own, with its fade group and collider.
void CheckBales(const Task12HayStackPage& page) {
  // The number of places is fixed first, because the bales are then compared with it twice: by
  // their count and by the number of different places they belong to.
  ASSERT_EQ(page.ResponseItems.size(), static_cast<size_t>(Task12HayStackPage::kBales));
  for (const auto& place : page.ResponseItems) {
    ASSERT_TRUE(place);
    EXPECT_TRUE(place->Icon && place->Line && place->ParSystem) << place->objectName();
    EXPECT_NE(place->GetComponent<engine::physics::Collider2D>(), nullptr);
  }
  auto bales = page.sceneObject()->GetComponentsInChildren<Task12StackDragItem>(true);
  ASSERT_EQ(bales.size(), page.ResponseItems.size());
  // The order in the hierarchy says nothing about the numbering, so the bales are sorted by
  // ThisID. After that, index 0 must hold 1 and index 3 must hold 4, which rules out gaps and
  // doubles.
  std::sort(bales.begin(), bales.end(), [](auto* a, auto* b) { return a->ThisID < b->ThisID; });
  std::set<std::string> places;
  // Starts far above a bale's real area so that the first comparison passes; from then on it holds
  // the area of the bale before.
  float area = 1e9f;
  for (size_t i = 0; i < bales.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bales[i]->ThisID, static_cast<int>(i) + 1);
    ASSERT_TRUE(bales[i]->Posobj);
    EXPECT_NE(bales[i]->Posobj->GetComponent<Task12ResponseItem>(), nullptr);
    places.insert(bales[i]->Posobj->name());
    EXPECT_NE(bales[i]->GetComponent<engine::ui::CanvasGroup>(), nullptr);
    EXPECT_NE(bales[i]->GetComponent<engine::physics::Collider2D>(), nullptr);
    const engine::Vec2 size = bales[i]->GetComponent<engine::ui::RectTransform>()->sizeDelta();
    // The areas must fall strictly, so two bales of the same size fail.
    EXPECT_LT(size.x * size.y, area) << "from big to small";
    area = size.x * size.y;
  }
  // Two bales that share a place would add its name once, leaving three names for four bales.
  EXPECT_EQ(places.size(), bales.size());
}

// Seven points, each on its own button with neighbours among them; the dog, the lamb and the tussle
// with their skeletons; the pen spots; the gate open. No pair of start points corners the lamb at once,
// so the child always gets to herd it.
void CheckHerding(Task13GamePage& page) {
  // GameControl is read right after OnInit and asserted, since everything below goes through it.
  page.OnInit();
  auto* game = page.GameControl;
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->PointBtns.size(), 7u);
  // Points are identified by address here, so a neighbour must be the very component on one of the
  // seven buttons and not a look-alike with the same name.
  std::set<const Task13GamePoint*> points;
  for (const auto& button : game->PointBtns) {
    ASSERT_TRUE(button);
    auto* point = button->GetComponent<Task13GamePoint>();
    ASSERT_NE(point, nullptr);
    points.insert(point);
  }
  EXPECT_EQ(points.size(), 7u);
  for (const auto* point : points) {
    SCOPED_TRACE(point->PointName);
    EXPECT_FALSE(point->CanMovePoint.empty());
    // Catches a link that leads off the graph, to a point that has no button among the seven.
    for (const auto& next : point->CanMovePoint) EXPECT_TRUE(points.count(next.get())) << "a neighbour on the graph";
  }
  auto* dog = game->Dog.get();
  auto* sheep = game->Sheep.get();
  ASSERT_TRUE(dog && sheep && game->DaDouSkeleton && game->DogEndPoint && game->SheepEndPoint);
  EXPECT_FALSE(game->DaDouSkeleton->sceneObject()->activeSelf()) << "the tussle waits for the catch";
  // The tussle is switched on to read its clip, so this has to stay after the check that it starts
  // hidden.
  game->DaDouSkeleton->sceneObject()->SetActive(true);
  EXPECT_GT(game->GetDaDouSkeletonClipLength(), 0.0f);
  // Dog and lamb are checked through their common base type: the same link back to the game, the
  // same four animations and a fade group that starts fully transparent.
  for (Task13Animal* animal : std::initializer_list<Task13Animal*>{dog, sheep}) {
    SCOPED_TRACE(animal->objectName());
    EXPECT_EQ(animal->GameControl.get(), game);
    ASSERT_TRUE(animal->Group && animal->SkeletonAni);
    EXPECT_EQ(animal->Group->alpha, 0.0f);
    // The lookup goes by name, and a length above zero shows that the skeleton really has an
    // animation of that name.
    for (const char* name : {"idle", "run", "jusang", "kaixin"}) EXPECT_GT(animal->Length(name), 0.0f) << name;
  }
  EXPECT_TRUE(page.GetNodeActive("mOpen"));
  EXPECT_FALSE(page.GetNodeActive("mClose"));
  ASSERT_FALSE(dog->DogRandomPoint.empty());
  ASSERT_FALSE(sheep->SheepRandomPoint.empty());
  // Goes through every pairing of a dog start with a lamb start; 2 and 3 start points, for
  // example, would make 6 checks. A single pairing that ends the game at once is reported with the
  // names of both points.
  for (const auto& dogStart : dog->DogRandomPoint) {
    for (const auto& lambStart : sheep->SheepRandomPoint) {
      ASSERT_TRUE(points.count(dogStart.get()) && points.count(lambStart.get()));
      // Both animals are put on their points before the question is asked, because whether the
      // lamb is caught depends on its own point and on where the dog can go.
      dog->CurrentPoint = dogStart;
      sheep->CurrentPoint = lambStart;
      EXPECT_FALSE(sheep->IsGameEnd(game->GetDogCanMovePoint())) << dogStart->PointName << " " << lambStart->PointName;
    }
  }
}

// Goes through a table of templates: each is loaded, instantiated without an error, checked for
// its class and its named nodes, handed to the checks of its own page and destroyed. The name in
// the table's second column is that of the class without its "Tractor." prefix, or null for a
// piece that is not a page.
TEST_F(TractorPackageLoad, EveryTemplateLoadsAndEveryPageCarriesItsNodes) {
  struct Page {
    const char* file;
    const char* component;
    std::vector<std::string> nodes;
  };
  // The node names of task 2 come from the page's own table of characters, so a character added
  // there is looked for here without a change to this test.
  std::vector<std::string> task2Nodes;
  for (const auto& c : Task2PlayerAndDogPage::kCharacters) {
    task2Nodes.push_back(c.button);
    task2Nodes.push_back(c.animator);
  }
  const std::vector<Page> pages = {{"MainTaskHelperPage", "MainTaskHelperPage", {"mBtnPre", "mBtnNext"}},
                                   {"Task1SelectCarsPage", "Task1SelectCarsPage", {}},
                                   {"Task2PlayerAndDogPage", "Task2PlayerAndDogPage", task2Nodes},
                                   {"Task3ReloadingPage", "Task3ReloadingPage", {}},
                                   {"Task4CarModKnowPage", "Task4CarModKnowPage", {"mEnd"}},
                                   {"Task5TireInflationPage", "Task5TireInflationPage",
                                    {"mTire", "mEndPos", "mStartPos", "mDefaultEndPos", "mTipsBtn", "mNumList", "mTrieParet"}},
                                   {"CricelTemplate", nullptr, {}},
                                   {"Task6CabIntroductionPage", "Task6CabIntroductionPage",
                                    {"mBtnYinQing", "mBtnQianDeng", "mBtnLaBa", "mYinQing", "mCheDengHand", "mLaBa", "mLight"}},
                                   {"Task7AddFoodPage", "Task7AddFoodPage",
                                    {"mAnimations", "mBtnHay1", "mBtnHay2", "mBtnHay3", "mShining", "mParSys"}},
                                   {"Task8MilkChurnPage", "Task8MilkChurnPage",
                                    {"mBtn1Milk", "mBtn2Milk", "mBtn3Milk", "mBtn4Milk", "mBtn5Milk", "mMask"}},
                                   {"Task9GettingWheatPage", "Task9GettingWheatPage",
                                    {"mTractorParent", "mTruck", "mWheatStart", "mWheatEffect", "mPathGroup", "mButtons",
                                     "mHandAni", "mParticleWheatEffect", "mWheat1", "mWheat2", "mWheat3"}},
                                   {"Task10GoUplandPage", "Task10GoUplandPage",
                                    {"mMask", "mArticle", "mArticleAlpha", "mShinBtn", "mError", "mArrow", "mRightBtn", "mBtnError"}},
                                   {"Task11SaveCarPage", "Task11SaveCarPage",
                                    {"mOperations", "mLeftButtomPoint", "mRightButtomPoint", "mPoint", "mCar", "mTractor",
                                     "mBtnLeftButtom", "mBtnLeftCenter", "mBtnRightButtom", "mParSystem"}},
                                   {"Task12HayStackPage", "Task12HayStackPage", {"mHandAni"}},
                                   {"Task13GamePage", "Task13GamePage", {"mGamePanel", "mOpen", "mClose"}},
                                   {"Task14WashClothesPage", "Task14WashClothesPage",
                                    {"mItems", "mHandAni", "mParSys", "mTipHand", "mBtnStartWash", "mWashMachine", "mDog",
                                     "mDogMask", "mFullMask", "mNight"}}};
  // Every template in the package must be accounted for: the 16 entries above plus one cab for
  // each theme. A new template without an entry in this table fails here.
  EXPECT_EQ(Addresses(".template").size(), pages.size() + TractorCabCreateDataModel::kThemes.size());
  for (const Page& page : pages) {
    SCOPED_TRACE(page.file);
    std::string error;
    auto asset = world.runtime().assets().LoadAs<engine::TemplateAsset>(Constants::TemplateOf(page.file), &error);
    ASSERT_NE(asset, nullptr) << error;
    // Counted just before the instantiation, so that an error of an earlier template is not blamed
    // on this one.
    const size_t errors = Errors();
    engine::SceneObject* root = engine::Instantiate(*asset, nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(Errors(), errors) << world.log().Joined();
    if (page.component == nullptr) {  // a piece the page clones, not a page
      EXPECT_NE(root->GetComponent<engine::ui::RectTransform>(), nullptr);
      // The piece has no page logic, so it is destroyed here and the page checks below are
      // skipped.
      engine::Object::DestroyImmediate(root);
      continue;
    }
    auto* logic = root->GetComponent<OrvoFramework::TemplateLogicBase>();
    ASSERT_NE(logic, nullptr);
    // The type is taken from the object itself and not from the base pointer, so this proves that
    // the template carries the expected page class under its registered name.
    EXPECT_EQ(engine::TypeNameOf(typeid(*logic)), std::string("Tractor.") + page.component);
    // Lookups by node name depend on this call, so it comes before the node check and the
    // page-specific checks.
    logic->SetVariables();
    for (const auto& name : page.nodes) EXPECT_NE(logic->GetVariable(name), nullptr) << name;
    // Each of the casts from here on succeeds for its own page class and gives null for the
    // others, so a template goes through the extra checks of its page alone.
    if (auto* task2 = dynamic_cast<Task2PlayerAndDogPage*>(logic)) {
      EXPECT_TRUE(task2->DogHand && task2->Role1Hand && task2->Role2DogHand && task2->Role3DogHand);
      for (const auto& c : Task2PlayerAndDogPage::kCharacters) {
        auto* animator = logic->GetVariableComponent<engine::anim::Animator>(c.animator);
        ASSERT_NE(animator, nullptr) << c.animator;
        animator->SetTrigger("Play");
      }
    }
    if (auto* task3 = dynamic_cast<Task3ReloadingPage*>(logic)) CheckWardrobe(*task3);
    if (auto* task4 = dynamic_cast<Task4CarModKnowPage*>(logic)) CheckTractorParts(*task4);
    if (auto* task5 = dynamic_cast<Task5TireInflationPage*>(logic)) CheckGauge(*task5);
    if (auto* task9 = dynamic_cast<Task9GettingWheatPage*>(logic)) CheckHarvest(*task9);
    if (auto* task10 = dynamic_cast<Task10GoUplandPage*>(logic)) CheckNavigation(*task10);
    if (auto* task11 = dynamic_cast<Task11SaveCarPage*>(logic)) {
      // As with the other pages checked through their fields, OnInit has to run before those
      // fields are read.
      task11->OnInit();
      EXPECT_TRUE(task11->OldParent && task11->LeftButtomParent && task11->RightButtomParent && task11->Point &&
                  task11->CatTrns && task11->_tractorControl);
      EXPECT_EQ(task11->ShinBtns.size(), 3u);
      EXPECT_FALSE(task11->NiTuList.empty());
      for (const auto& clod : task11->NiTuList) EXPECT_TRUE(clod);
    }
    if (auto* task12 = dynamic_cast<Task12HayStackPage*>(logic)) CheckBales(*task12);
    if (auto* task13 = dynamic_cast<Task13GamePage*>(logic)) CheckHerding(*task13);
    if (auto* task14 = dynamic_cast<Task14WashClothesPage*>(logic)) {
      task14->OnInit();
      EXPECT_TRUE(task14->ItemsGroup && task14->DogControl && task14->FullControl);
      // Counts the pieces with IsHide set. Those without it are checked for target, clip and fade
      // group all the same, but do not count towards the expected number.
      int washable = 0;
      for (auto* piece : task14->GetVariable("mItems")->GetComponentsInChildren<Task14WashDragItem>(true)) {
        SCOPED_TRACE(piece->objectName());
        washable += piece->IsHide ? 1 : 0;
        EXPECT_TRUE(piece->Posobj && piece->Posobj->GetComponent<engine::physics::Collider2D>() != nullptr);
        EXPECT_FALSE(piece->Clip.empty());
        EXPECT_NE(piece->GetComponent<engine::ui::CanvasGroup>(), nullptr);
      }
      EXPECT_EQ(washable, Task14WashClothesPage::kWashable) << "four pieces belong in the machine";
    }
    // The cast serves as a test of the type alone; what is checked here is reached by node name.
    if (dynamic_cast<Task7AddFoodPage*>(logic) != nullptr) {
      auto* animation = logic->GetVariableComponent<engine::anim::Animation>("mAnimations");
      ASSERT_NE(animation, nullptr);
      EXPECT_NE(logic->GetVariableComponent<kit::KvAnimation>("mAnimations"), nullptr);
      for (const char* clip : {"AddFood1", "AddFood2", "AddFood3"}) EXPECT_GT(animation->GetClipLength(clip), 0.0f) << clip;
      EXPECT_NE(logic->GetVariable("mShining")->GetComponent<engine::ui::Image>(), nullptr);
    }
    if (auto* task8 = dynamic_cast<Task8MilkChurnPage*>(logic)) {
      ASSERT_EQ(task8->CardCtls.size(), 5u) << "five churns, five cards";
      for (const auto& card : task8->CardCtls) {
        ASSERT_TRUE(card);
        SCOPED_TRACE(card->objectName());
        EXPECT_TRUE(card->cardManager && card->cardManager->paintIn);
        EXPECT_TRUE(card->Num && card->Hand && card->PaySys);
        ASSERT_TRUE(card->Ani);
        EXPECT_GT(card->Ani->GetClipLength("MilkqRotate"), 0.0f);
        EXPECT_NE(card->Ani->clip, nullptr) << "the demonstration";
        EXPECT_FALSE(card->Clip.empty());
      }
    }
    if (auto* task6 = dynamic_cast<Task6CabIntroductionPage*>(logic)) {
      auto* cab = task6->sceneObject()->GetComponentInChildren<CabIntroduction>(true);
      ASSERT_NE(cab, nullptr);
      EXPECT_FALSE(cab->AutoPlay) << "the engine's tap starts the cab";
      EXPECT_TRUE(cab->YinQing && cab->CheDeng && cab->LaBa);
      // The buttons are looked for under the cab's own controls and not just anywhere on the page,
      // so a button moved out of its control fails even though the node check above still finds
      // it.
      EXPECT_TRUE(cab->YinQing->transform().Find("mBtnYinQing") && cab->CheDeng->transform().Find("mBtnQianDeng") &&
                  cab->LaBa->transform().Find("mBtnLaBa"))
          << "each control carries its button";
    }
    // Removes the page at once, so that it is gone before the next template is instantiated and
    // its errors are counted.
    engine::Object::DestroyImmediate(root);
  }
}

// Each theme's cab: a template named as the theme with its still cockpit at "Ops" and the places the
// task pages put their controls; the scene's store holds the six.
TEST_F(TractorPackageLoad, EachThemeHasItsCabWithAStillCockpit) {
  // The templates are taken from the scene's store and not loaded by address, so the entrance
  // scene has to be running first.
  Enter();
  for (const char* theme : TractorCabCreateDataModel::kThemes) {
    SCOPED_TRACE(theme);
    auto asset = DataStore::Instance()->GetTemplate(theme);
    ASSERT_NE(asset, nullptr);
    std::string error;
    engine::SceneObject* cab = engine::Instantiate(*asset, nullptr, &error);
    ASSERT_NE(cab, nullptr) << error;
    engine::Transform* ops = cab->transform().Find("Ops");
    ASSERT_NE(ops, nullptr);
    auto* cockpit = ops->object().GetComponent<kit::Cockpit>();
    ASSERT_NE(cockpit, nullptr);
    // The template's own cockpit must stand still, so that the placing component decides whether
    // it plays.
    EXPECT_FALSE(cockpit->AutoPlay);
    // Found directly under Ops; a place renamed or moved to another parent in one theme would show
    // up here with that theme's name.
    for (const char* place : {"Op2", "Op3", "Op4", "Op10"}) EXPECT_NE(ops->Find(place), nullptr) << place;
    for (const char* picture : {"youcao.png", "meicao.png", "b.png", "dao.png"})
      EXPECT_TRUE(InPackage(TractorCabCreateDataModel::PictureOf(theme, picture))) << picture;
    engine::Object::DestroyImmediate(cab);
  }
  // Covers the whole visit: the start of the scene as well as the six cabs.
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

TEST_F(TractorPackageLoad, EveryPictureLoadsFromItsDescriptor) {
  const auto descriptors = Addresses(".png.sprite");
  EXPECT_GE(descriptors.size(), 8u);
  for (const auto& descriptor : descriptors) {
    // Pictures are loaded by the address without the descriptor's ending, so x.png.sprite is asked
    // for as x.png.
    const std::string address = descriptor.substr(0, descriptor.size() - std::string(".sprite").size());
    std::string error;
    auto sprite = world.runtime().assets().LoadAs<engine::ui::Sprite>(address, &error);
    ASSERT_NE(sprite, nullptr) << address << ": " << error;
    const json d = Parse(descriptor);
    // Compares the loaded rectangle with the width and height in the descriptor, which shows that
    // the size was really read and not replaced by a default.
    EXPECT_EQ(sprite->rect.size(), engine::Vec2(d["size"][0].get<float>(), d["size"][1].get<float>())) << address;
  }
  // The descriptors end in .sprite and so do not match this suffix; only a bare picture file
  // would.
  EXPECT_TRUE(Addresses(".png").empty()) << "no flat picture stands in for art";
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

// The entrance scene starts the framework, its layers and the scene's objects without an error, and
// task 2 with the navigator's two buttons and the hub's overlay shown keeps the layout rules on the
// screen as one page.
TEST_F(TractorPackageLoad, TheEntranceSceneStartsAndItsPagesKeepTheLayoutRules) {
  Enter();
  Settle();
  for (const char* path : {"GameFramework/UIRoot/RootUINode", "GameFramework/UIRoot/TopUINode", "UICamera/Main Camera",
                           "MapNode"}) {
    EXPECT_NE(engine::SceneObject::Find(path), nullptr) << path;
  }
  ASSERT_NE(kit::UICamera::Instance()->Camera.get(), nullptr);
  auto* backdrop = engine::SceneObject::Find("GameFramework/UIRoot")->transform().Find("Task2BG");
  ASSERT_NE(backdrop, nullptr);
  // The same object must be reached both ways, by its place in the scene and through the store
  // that the pages ask.
  EXPECT_EQ(DataStore::Instance()->Task2BG.get(), &backdrop->object());
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
  // The hub's in-game overlay lies above every page on a visit from the hub.
  ASSERT_NE(shell::testing::ShowInGameOverlay(world, *engine::SceneObject::Find("GameFramework/UIRoot")), nullptr);
  // Both buttons are forced on, whatever the navigator shows at this moment, so that the check
  // covers the fullest screen. The step after it lets the change take effect before anything is
  // measured.
  Nav()->SetNodeActive("mBtnPre", true);
  Nav()->SetNodeActive("mBtnNext", true);
  world.Step();
  // Each finding becomes a failure of its own and the test goes on, so one run lists all the
  // layout problems.
  for (const std::string& finding : engine::ui::testing::CheckLayout(*engine::SceneObject::Find("GameFramework/UIRoot")))
    ADD_FAILURE() << finding;
  // Every later task page, a few seconds in, with both navigator buttons shown.
  for (const auto& [task, page] : MainTaskHelperPage::Tasks()) {
    // The visit already stands at task 2, which was checked above. From there NextPage moves on
    // one task at a time, so the table has to be walked in ascending order.
    if (task <= 2) continue;
    SCOPED_TRACE(task);
    Nav()->NextPage();
    // Opening a page takes some frames, so the test waits up to 5 seconds for it. The copy in the
    // capture is there because a name from a structured binding cannot be captured by reference in
    // C++17.
    ASSERT_TRUE(world.RunUntil([&, task = task] { return OpenTask() == task; }, 5.0));
    world.RunFor(kLayoutCheckedAfter);
    // Set again for each page after its run, since the buttons may have been hidden when the page
    // changed or while it played.
    Nav()->SetNodeActive("mBtnPre", true);
    Nav()->SetNodeActive("mBtnNext", true);
    world.Step();
    for (const std::string& finding : engine::ui::testing::CheckLayout(*engine::SceneObject::Find("GameFramework/UIRoot")))
      ADD_FAILURE() << finding;
  }
  // The count covers the whole walk, so an error logged by a page between two layout checks fails
  // the test too.
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

// The package as the build packs it for offline mode lists every file of its folder under its address.
TEST(TractorPackageContent, ThePackedPackageListsEveryFileAtItsAddress) {
  // Looks at the build's output and not at the source folder, so the package has to be packed
  // before this test can pass.
  const fs::path packed = fs::path(ORVO_BINARY_DIR) / "app/content/packages/TractorPackage";
  // The version becomes part of the manifest's file name, so a line break at the end of the file
  // has to be trimmed or the name would not match.
  std::string version = testing::ReadFile(packed / "TractorPackage.version");
  while (!version.empty() && std::isspace(static_cast<unsigned char>(version.back()))) version.pop_back();
  ASSERT_FALSE(version.empty()) << packed;
  // With exceptions turned off, a missing or broken manifest gives a value that is not an object,
  // and the assertion below reports it instead of a throw.
  const json manifest = json::parse(testing::ReadFile(packed / ("TractorPackage_" + version + ".manifest")), nullptr, false);
  ASSERT_TRUE(manifest.is_object());
  std::set<std::string> listed;
  for (const auto& asset : manifest.at("assets")) listed.insert(asset.at("address").get<std::string>());
  // The check runs one way: the files of these kinds in the source folder must be listed, while an
  // extra entry in the manifest passes. The suffix .clip also covers x.mp3.clip, and .sprite
  // covers x.png.sprite.
  for (const char* suffix : {".template", ".engine", ".clip", ".sprite", ".controller", ".anim", ".skeleton"}) {
    for (const auto& address : Addresses(suffix)) EXPECT_TRUE(listed.count(address)) << address;
  }
  EXPECT_TRUE(listed.count(testing::kEntrance));
}

}  // namespace
}  // namespace orvo::tractor
