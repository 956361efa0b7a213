// The content check of the sub-game's package: every template and the scene load, the pages carry the
// nodes and lists their classes use, every address named by code or content is in the package, clips are
// placeholders of 1 to 3 s and pictures are placeholder descriptors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Template.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "subgames/bus/act1/Task1DragItem.h"
#include "subgames/bus/act1/Task1Page.h"
#include "subgames/bus/act1/Task1ResponseItem.h"
#include "subgames/bus/act2/Task2Items.h"
#include "subgames/bus/act2/Task2Page.h"
#include "subgames/bus/act3/Task3Page.h"
#include "subgames/bus/act4/Task4Page.h"
#include "subgames/bus/act5/Task5Page.h"
#include "subgames/bus/act6/Task6Page.h"
#include "subgames/bus/act7/Task7Page.h"
#include "subgames/bus/act8/Task8Page.h"
#include "subgames/bus/act9/Task9Page.h"
#include "subgames/bus/act10/Task10Page.h"
#include "subgames/bus/act11/Task11Items.h"
#include "subgames/bus/act12/Task12Page.h"
#include "subgames/bus/act13/Task13Page.h"
#include "subgames/bus/act14/Task14Page.h"
#include "subgames/bus/act15/Task15Page.h"
#include "shell/tests/InGameOverlay.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "subgames/bus/shell/BusMessageBoxPage.h"
#include "subgames/bus/shell/CabControl.h"
#include "subgames/bus/tests/BusWorld.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/kit/cockpit/CabBase.h"
#include "subgames/kit/glue/Expand.h"
#include "subgames/kit/testing/PackageContent.h"
#include "subgames/kit/widgets/IDIdentification.h"

namespace orvo::bus {
namespace {

using nlohmann::json;
using testing::kPackageDir;

// Checks the sub-game's content at three depths. The plain tests read files of the package as JSON
// through kPackage and compare them with tables written here, without building scene objects. The
// act tests load a page template with Load, look at its components in their opening state and then
// destroy the root. The layout tests enter the game, play an act by taps and drags, and run the
// layout checker at chosen moments. In those walks the order of steps matters, because a later
// screen is reached by finishing the one before it.
const std::string kTemplates = "Assets/ProjectSpace/Bus/BundlePacks/Templates/UI/";

// One const reader serves the tests that work on files. The addresses given to it are the ones the
// game itself uses, such as "package.json" or a path that starts with Assets/, so a test can pass
// an address found in content straight to Holds or Parse.
const kit::testing::PackageFolder kPackage(kPackageDir);

// Works from names to files: it gathers addresses from the code's constant table and from the
// parsed templates and scenes, then asks Holds for each. The opposite direction, a file that
// nobody names, is covered for clips by the next test.
TEST(BusPackageContent, EveryAddressThatCodeOrContentNamesIsInThePackage) {
  EXPECT_EQ(kPackage.Parse("package.json").at("name"), "BusPackage");
  // The loop uses EXPECT and prints the address, so one run lists all the missing files instead of
  // stopping at the first.
  for (int i = 0; i < Constants::kAddressCount; ++i)
    EXPECT_TRUE(kPackage.Holds(Constants::kAllAddresses[i])) << Constants::kAllAddresses[i];
  // A set, because many templates name the same picture or clip. Each address is then looked up
  // and reported once, however often the content repeats it.
  std::set<std::string> named;
  for (const char* suffix : {".template", ".engine"}) {
    for (const auto& file : kPackage.Addresses(suffix))
      kit::testing::CollectAddresses(kPackage.Parse(file), named);
  }
  // Guards the loop below against passing for lack of work. If the walk over the files found
  // nothing, named would be empty and the loop would have nothing to fail on. At least 41 distinct
  // addresses are needed to get past this line.
  EXPECT_GT(named.size(), 40u);
  for (const auto& address : named) EXPECT_TRUE(kPackage.Holds(address)) << address;
  // The page templates are listed by hand, so a missing page is noticed even when no template,
  // scene or constant mentions its address. There are 17: the navigator, the fifteen acts and the
  // message box. A new page has to be added here as well.
  for (const char* page :
       {"MainTask/MainTaskHelperPage", "MainTask/Task1Page", "MainTask/Task2Page", "MainTask/Task3Page",
        "MainTask/Task4Page", "MainTask/Task5Page", "MainTask/Task6Page", "MainTask/Task7Page", "MainTask/Task8Page", "MainTask/Task9Page",
        "MainTask/Task10Page", "MainTask/Task11Page", "MainTask/Task12Page", "MainTask/Task13Page", "MainTask/Task14Page",
        "MainTask/Task15Page", "Page/BusMessageBoxPage"})
    EXPECT_TRUE(kPackage.Holds(kTemplates + page + ".template")) << page;
  EXPECT_TRUE(kPackage.Holds(testing::kEntrance));
  // These addresses come from a function of an index, so the test asks that function for the
  // indices 0 to kCounted - 1 and keeps no second list of the names.
  for (int i = 0; i < Task8Page::kCounted; ++i) EXPECT_TRUE(kPackage.Holds(Task8Page::CountingClip(i))) << i;
  // The file name has two spaces before the 1. Collapsing them into one, as some editors and
  // formatters do, would ask for a different address.
  EXPECT_TRUE(kPackage.Holds("Assets/ProjectSpace/Bus/BundlePacks/Music/MainTask/Task8/08_2  1.wav"));
}

// Works from files to names, the other way round from the test above: it lists the clip
// descriptors in the package and demands that each is named somewhere and has a length from 1 to 3
// seconds, both ends included. A clip left behind after its last user has gone fails here.
TEST(BusPackageContent, ClipsArePlaceholdersOfOneToThreeSecondsAndPicturesAreDescriptors) {
  std::vector<std::string> clips = kPackage.Addresses(".mp3.clip");
  const auto wav = kPackage.Addresses(".wav.clip");
  // The two kinds of sound are joined into one list so that the same checks run over both. The
  // list is filled before the loop starts and is not changed afterwards.
  clips.insert(clips.end(), wav.begin(), wav.end());
  // Every clip is one the code or a template names (a scene-data clip of a board, for instance).
  std::set<std::string> named(Constants::kAllAddresses, Constants::kAllAddresses + Constants::kAddressCount);
  // The counting clips are added separately, with the same function the previous test uses, so a
  // clip that is reached through its index still counts as named.
  for (int i = 0; i < Task8Page::kCounted; ++i) named.insert(Task8Page::CountingClip(i));
  // Templates are the one kind of content read here. The scene files that the previous test also
  // walks are left out, so a clip named by nothing but a scene would count as unnamed.
  for (const auto& file : kPackage.Addresses(".template")) kit::testing::CollectAddresses(kPackage.Parse(file), named);
  for (const auto& clip : clips) {
    // The file is a descriptor with .clip added to the name the game uses, so the last five
    // characters are cut before the lookup: "a.mp3.clip" is looked for as "a.mp3". Since named is
    // a set, count gives 1 for a known name and 0 for an unknown one.
    EXPECT_TRUE(named.count(clip.substr(0, clip.size() - std::string(".clip").size())) == 1) << clip;
    // A descriptor without a length makes at() throw, which ends this test as a failure. Whole
    // numbers are accepted too, because get<double> converts them.
    const double length = kPackage.Parse(clip).at("length").get<double>();
    EXPECT_GE(length, 1.0) << clip;
    EXPECT_LE(length, 3.0) << clip;
  }
  // A real picture would be listed with the ending .png. Its descriptor ends in .png.sprite and so
  // is not matched here, which lets this line demand that no real pictures are in the package.
  EXPECT_TRUE(kPackage.Addresses(".png").empty()) << "pictures without art are descriptors only";
  for (const auto& sprite : kPackage.Addresses(".png.sprite")) {
    const json d = kPackage.Parse(sprite);
    EXPECT_TRUE(d.contains("size") && d.contains("color")) << sprite;
  }
}

// A child tells the pictures apart by what they show: the clock is round with its numbers on round
// pieces and round empty places, each hand a pointer of its own shape with a place of the same shape
// drawn as an outline, the pancakes round and numbered as the minute table's rows, the keys labelled
// with their digits, and the boy, the lever and the mother named.
TEST(BusPackageContent, PicturesAreDrawnAsTheShapesTheyShow) {
  const std::string art = "Assets/ProjectSpace/Bus/Artworks/Texture/";
  // Lets the rows use short names: "Task1/clock_face" becomes the art folder, the name and
  // .png.sprite. The file is parsed anew on each call, and a field read from the result with at()
  // throws if the descriptor lacks it.
  auto descriptor = [&](const std::string& picture) { return kPackage.Parse(art + picture + ".png.sprite"); };
  // One expected picture. The loop further down compares shape, outline and label with the
  // descriptor. An empty label is not a wildcard: it asks for a label field that is present and
  // holds the empty string, while "*" asks for some text without saying which.
  struct Row {
    std::string picture;
    const char* shape;  // null: any
    bool outline;
    std::string label;  // "*": any text that names it
  };
  // Pictures without a pattern are written out here, and the numbered series are appended below.
  // Nothing is compared with the rows until the list is complete; the checks made while it grows
  // are about relations between pictures, such as colours that have to differ.
  std::vector<Row> rows = {{"Task1/clock_face", "circle", false, ""},
                           {"Task1/clock_hub", "circle", false, ""},
                           {"Task1/piece_bg", "circle", false, ""},
                           {"Task1/place_empty", "circle", true, "?"},
                           {"Task1/hour_hand", "isosceles triangle", false, ""},
                           {"Task1/hour_place", "isosceles triangle", true, ""},
                           {"Task1/minute_hand", "right triangle", false, ""},
                           {"Task1/minute_place", "right triangle", true, ""},
                           {"Task1/boy_in_bed", "rounded rectangle", false, "*"},
                           {"Task2/pan", "ellipse", false, "pan"},
                           {"Task2/lever", "rounded rectangle", false, "*"},
                           {"Task2/mom_waving", "rounded rectangle", false, "*"},
                           {"Task2/plate", "rounded rectangle", false, ""}};
  // The number in the file name must be the number on the picture: for n = 7 the row asks that
  // Task1/num_7 is a circle labelled "7". A swapped pair of files would fail here, though both
  // exist.
  for (int n = 1; n <= 12; ++n)
    rows.push_back({"Task1/num_" + std::to_string(n), "circle", false, std::to_string(n)});
  for (int n = 1; n <= 3; ++n)
    rows.push_back({"Task2/pancake_" + std::to_string(n), "circle", false, std::to_string(n)});
  for (int n = 0; n <= 9; ++n)
    rows.push_back({"Task2/key_" + std::to_string(n), "rounded rectangle", false, std::to_string(n)});
  // Nine cars give nine entries only if no two share a colour; one repeated colour leaves eight.
  // Colours are compared as text, so two spellings of the same colour would count as different.
  std::set<std::string> carColours;
  for (int n = 1; n <= 9; ++n) {
    rows.push_back({"Task3/car_" + std::to_string(n), "rounded rectangle", false, "car " + std::to_string(n)});
    carColours.insert(descriptor("Task3/car_" + std::to_string(n)).at("color").get<std::string>());
  }
  EXPECT_EQ(carColours.size(), 9u) << "the cars differ in colour as well as in number";
  rows.push_back({"Common/car_highlight", "rounded rectangle", true, ""});
  for (const char* face : {"Task3/face_happy", "Task3/face_laugh", "Task3/face_wow"})
    rows.push_back({face, "circle", false, "*"});
  rows.push_back({"Common/btn_replay", "circle", false, "*"});
  rows.push_back({"Task3/time_up", "rounded rectangle", false, "*"});
  // The rows for the vehicles accept any label that is not empty, and this set adds that the nine
  // labels differ. Together they demand a name on each vehicle without fixing the words.
  std::set<std::string> vehicleNames;
  for (int n = 1; n <= 9; ++n) {
    rows.push_back({"Task4/vehicle_" + std::to_string(n), "rounded rectangle", false, "*"});
    vehicleNames.insert(descriptor("Task4/vehicle_" + std::to_string(n)).at("label").get<std::string>());
  }
  EXPECT_EQ(vehicleNames.size(), 9u) << "each vehicle says what it is";
  rows.push_back({"Task4/wrong_mark", "circle", false, "X"});
  for (const char* part : {"body", "window", "door", "light", "mirror", "wheel"}) {
    // Any shape, as long as the part, its tray picture and its place share it.
    const std::string shape = descriptor(std::string("Task5/part_") + part).value("shape", "rectangle");
    // The null shape switches off the shape test in the loop below for these three rows. The
    // comparisons after them hold the tray picture and the place to the part's own shape instead.
    // A descriptor with no shape counts as "rectangle" on both sides, so a missing field and an
    // explicit rectangle agree.
    rows.push_back({std::string("Task5/part_") + part, nullptr, false, part});
    rows.push_back({std::string("Task5/tray_") + part, nullptr, false, part});
    rows.push_back({std::string("Task5/place_") + part, nullptr, true, ""});
    // A place is the outline of its part.
    EXPECT_EQ(descriptor(std::string("Task5/place_") + part).value("shape", "rectangle"), shape) << part;
    EXPECT_EQ(descriptor(std::string("Task5/tray_") + part).value("shape", "rectangle"), shape) << part;
  }
  // The faces are rimmed.
  for (const char* clock : {"Task7/clock_face", "Task7/clock_face_big"}) rows.push_back({clock, "circle", true, ""});
  rows.push_back({"Task7/clock_hub", "circle", false, ""});
  rows.push_back({"Task7/face_light", "circle", true, ""});
  rows.push_back({"Task7/hour_hand", "isosceles triangle", false, ""});
  rows.push_back({"Task7/minute_hand", "isosceles triangle", false, ""});
  rows.push_back({"Task7/hour_hand_big", "isosceles triangle", false, ""});
  rows.push_back({"Task7/minute_hand_big", "isosceles triangle", false, ""});
  rows.push_back({"Task7/digital_board", "rounded rectangle", false, ""});
  rows.push_back({"Task11/full_bus", "rounded rectangle", false, "*"});
  rows.push_back({"Task7/turn_hand", "circle", false, "turn"});
  // The same pairing as for the vehicles: the row accepts any text, and the set demands eight
  // different texts, so the people can be told apart by their labels.
  std::set<std::string> queue;
  for (int n = 1; n <= 8; ++n) {
    rows.push_back({"Task8/person_" + std::to_string(n), "rounded rectangle", false, "*"});
    queue.insert(descriptor("Task8/person_" + std::to_string(n)).at("label").get<std::string>());
  }
  EXPECT_EQ(queue.size(), 8u) << "each person in the queue says who it is";
  EXPECT_EQ(descriptor("Task8/person_5").at("label"), "little boy") << "the little boy stands fifth";
  for (int n = 1; n <= 5; ++n) rows.push_back({"Task8/mark_" + std::to_string(n), "circle", false, std::to_string(n)});
  for (int n = 1; n <= 4; ++n) rows.push_back({"Task8/card_" + std::to_string(n), "rounded rectangle", false, std::to_string(n)});
  rows.push_back({"Task8/gap", "rounded rectangle", true, "?"});
  rows.push_back({"Task8/queue_place", "rounded rectangle", true, ""});
  rows.push_back({"Task8/btn_ok", "circle", false, "OK"});
  rows.push_back({"Task8/sign_plus", "circle", false, "+"});
  rows.push_back({"Task8/sign_equals", "circle", false, "="});
  rows.push_back({"Task9/face_happy", "circle", false, ":)"});
  rows.push_back({"Task9/face_sad", "circle", false, ":("});
  rows.push_back({"Task9/rain", "rounded rectangle", false, "*"});
  rows.push_back({"Task9/drag_hand", "circle", false, "*"});
  for (const char* who : {"Task9/char_uncle", "Task9/char_yellowgirl", "Task9/char_granny", "Task9/item_umbrella",
                          "Task9/item_raincoat", "Task9/item_boots"})
    rows.push_back({who, "rounded rectangle", false, "*"});
  EXPECT_EQ(descriptor("Task9/char_yellowgirl").at("color"), "#F1C40F") << "the girl in yellow is yellow";
  for (int value : {1, 5, 10})
    rows.push_back({"Task12/note_" + std::to_string(value), "rounded rectangle", false, std::to_string(value) + " yuan"});
  rows.push_back({"Task12/note_selected", "rounded rectangle", true, ""});
  rows.push_back({"Task12/watermelon", "ellipse", false, "watermelon"});
  rows.push_back({"Task12/melon_piece", "isosceles triangle", false, "piece"});
  // The label states how full the bag is, and the number in the file name is the count of pieces:
  // bag_2 must read "2 of 3 pieces". The series starts at 0, the empty bag.
  for (int n = 0; n <= 3; ++n) rows.push_back({"Task12/bag_" + std::to_string(n), "rounded rectangle", false, std::to_string(n) + " of 3 pieces"});
  for (const char* shown : {"Task12/father", "Task12/wallet", "Task12/btn_pay", "Task12/oranges_bought"})
    rows.push_back({shown, "rounded rectangle", false, "*"});
  // Act 10: each note in its own colour, big with its value in yuan and small with its number; the coins
  // round and named; the places on the board and the lit coin's ring drawn as outlines.
  const int yuan[] = {1, 5, 10, 20, 50, 100};
  // Collects the colours of the large notes alone. Each small note has to match its large one, so
  // six different large notes also make the six small ones different.
  std::set<std::string> noteColours;
  for (int value : yuan) {
    const std::string v = std::to_string(value);
    rows.push_back({"Task10/note_" + v, "rounded rectangle", false, v + " yuan"});
    rows.push_back({"Task10/small_" + v, "rounded rectangle", false, v});
    noteColours.insert(descriptor("Task10/note_" + v).at("color").get<std::string>());
    // Ties the small picture of a value to the large one by colour, so that both are recognised as
    // the same note: small_20 has to have the colour written in note_20.
    EXPECT_EQ(descriptor("Task10/small_" + v).at("color"), descriptor("Task10/note_" + v).at("color")) << v;
  }
  EXPECT_EQ(noteColours.size(), 6u) << "the notes differ in colour as well as in value";
  // Runs parallel to coinPictures below: entry i of one belongs to entry i of the other. "5 jiao"
  // stands twice because both coin_5jiao and coin_5jiao_old carry that label. The order of the
  // pictures is used again further down, where entry i must be the picture of node Coin i, so a
  // change of order affects the page check too.
  const char* const coinLabels[] = {"1 jiao", "5 jiao", "1 yuan", "5 jiao", "2 yuan"};
  const char* const coinPictures[] = {"Task10/coin_1jiao", "Task10/coin_5jiao", "Task10/coin_1yuan", "Task10/coin_5jiao_old",
                                      "Task10/coin_2yuan"};
  for (int i = 0; i < 5; ++i) rows.push_back({coinPictures[i], "circle", false, coinLabels[i]});
  rows.push_back({"Task10/coin_ring", "circle", true, ""});
  rows.push_back({"Task10/note_place", "rounded rectangle", true, ""});
  rows.push_back({"Task10/exchange", "rounded rectangle", false, ""});
  rows.push_back({"Task10/coins_10x1yuan", "rounded rectangle", false, "10 x 1 yuan"});
  rows.push_back({"Task10/drag_hand", "circle", false, "*"});
  for (const char* shown : {"Task10/passenger", "Task10/wallet"}) rows.push_back({shown, "rounded rectangle", false, "*"});
  // Each paint has a pot and one layer per car. For "red" and car 2 the picture is
  // Task13/car2_red, its label "car 2 red" and its colour exactly that of pot_red, so the car
  // takes on the colour of the pot used on it.
  const char* const kPaints[] = {"blue", "green", "red", "yellow"};
  std::set<std::string> paints;
  for (const char* paint : kPaints) {
    rows.push_back({std::string("Task13/pot_") + paint, "circle", false, std::string(paint) + " paint"});
    paints.insert(descriptor(std::string("Task13/pot_") + paint).at("color").get<std::string>());
    for (int car = 1; car <= 2; ++car) {
      const std::string layer = "Task13/car" + std::to_string(car) + "_" + paint;
      rows.push_back({layer, "rounded rectangle", false, "car " + std::to_string(car) + " " + paint});
      EXPECT_EQ(descriptor(layer).at("color"), descriptor(std::string("Task13/pot_") + paint).at("color")) << layer;
    }
  }
  EXPECT_EQ(paints.size(), 4u) << "four colours";
  for (int car = 1; car <= 2; ++car)
    rows.push_back({"Task13/car" + std::to_string(car) + "_plain", "rounded rectangle", false, "car " + std::to_string(car)});
  rows.push_back({"Task13/pot_glow", "circle", true, ""});
  rows.push_back({"Task13/steering_wheel", "circle", false, "*"});
  rows.push_back({"Task13/road_fork", "rounded rectangle", false, "<- school        park ->"});
  rows.push_back({"Task13/left_car", "rounded rectangle", false, "*"});
  rows.push_back({"Task14/gap", "rounded rectangle", true, ""});
  for (const char* face : {"Task14/clock_face", "Task14/clock_face_big"}) rows.push_back({face, "circle", true, ""});
  rows.push_back({"Task14/clock_light", "circle", true, ""});
  rows.push_back({"Task14/cab_clock", "rounded rectangle", false, "9:00"});
  rows.push_back({"Task14/drag_hand", "circle", false, "drag"});
  // Five names in the files do not prove five colours in the pictures, so the colour fields are
  // collected and counted as well.
  std::set<std::string> cabs;
  for (const char* cab : {"red", "blue", "green", "purple", "orange"}) {
    rows.push_back({std::string("Task14/cab_") + cab, "rounded rectangle", false, std::string("cab ") + cab});
    cabs.insert(descriptor(std::string("Task14/cab_") + cab).at("color").get<std::string>());
  }
  EXPECT_EQ(cabs.size(), 5u) << "the five cabs differ in colour";
  rows.push_back({"Task15/fuel_cap", "circle", false, "fuel"});
  rows.push_back({"Task15/fuel_cap_glow", "circle", true, ""});
  rows.push_back({"Task15/fuel_circle", "circle", false, ""});
  for (const char* shown : {"Task15/bus", "Task15/bus_station", "Task15/fuel_pump", "Task15/fuel_gun", "Task15/full_tank"})
    rows.push_back({shown, "rounded rectangle", false, "*"});
  // The second number of size is taken as the length of a hand, as it is for the act 7 hands
  // below. The minute hand has to be strictly longer, since equal hands could not be told apart by
  // length.
  EXPECT_GT(descriptor("Task14/minute_hand").at("size")[1].get<int>(), descriptor("Task14/hour_hand").at("size")[1].get<int>());
  // Here the collected rows are applied. The same few lines run for every picture, so the trace
  // adds the picture's name to a failure message; the line number alone would not say which row
  // failed.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.picture);
    const json d = descriptor(row.picture);
    // value() fills in "rectangle" when the descriptor names no shape, so a row that asks for
    // another shape also fails on a descriptor without the field.
    if (row.shape != nullptr) {
      EXPECT_EQ(d.value("shape", "rectangle"), row.shape);
    }
    // What counts is whether the outline field is there, not what it holds. A row with outline
    // false therefore fails on any descriptor that has the field.
    EXPECT_EQ(d.contains("outline"), row.outline);
    // An ASSERT leaves the whole test, not just this row, so a picture without a label also keeps
    // the later rows and the page checks from running. In return the at("label") calls below can
    // rely on the field.
    ASSERT_TRUE(d.contains("label")) << "without one the file's name is written across it";
    if (row.label == "*") {
      EXPECT_FALSE(d.at("label").get<std::string>().empty());
    } else {
      EXPECT_EQ(d.at("label"), row.label);
    }
  }
  EXPECT_NE(descriptor("Task1/hour_hand").at("color"), descriptor("Task1/minute_hand").at("color"));
  EXPECT_NE(descriptor("Task7/hour_hand").at("color"), descriptor("Task7/minute_hand").at("color"));
  EXPECT_GT(descriptor("Task7/minute_hand").at("size")[1].get<int>(), descriptor("Task7/hour_hand").at("size")[1].get<int>())
      << "the minute hand is the longer";
  EXPECT_GT(descriptor("Task7/minute_hand_big").at("size")[1].get<int>(),
            descriptor("Task7/hour_hand_big").at("size")[1].get<int>());
  // The piece and the empty place are both circles, so the outline and the "?" of the place are
  // backed by a difference in colour.
  EXPECT_NE(descriptor("Task1/piece_bg").at("color"), descriptor("Task1/place_empty").at("color"));

  // The pages show these pictures where the things are.
  const json act1 = kPackage.Parse(kTemplates + "MainTask/Task1Page.template");
  // The parsed pages are named locals on purpose: the table below stores pointers to them and
  // walks into them, so they have to live until the last loop of the test.
  const json act2 = kPackage.Parse(kTemplates + "MainTask/Task2Page.template");
  const json act3 = kPackage.Parse(kTemplates + "MainTask/Task3Page.template");
  const json act4 = kPackage.Parse(kTemplates + "MainTask/Task4Page.template");
  const json act5 = kPackage.Parse(kTemplates + "MainTask/Task5Page.template");
  const json act6 = kPackage.Parse(kTemplates + "MainTask/Task6Page.template");
  const json act7 = kPackage.Parse(kTemplates + "MainTask/Task7Page.template");
  const json act11 = kPackage.Parse(kTemplates + "MainTask/Task11Page.template");
  const json act10 = kPackage.Parse(kTemplates + "MainTask/Task10Page.template");
  const json act12 = kPackage.Parse(kTemplates + "MainTask/Task12Page.template");
  const json act13 = kPackage.Parse(kTemplates + "MainTask/Task13Page.template");
  std::vector<std::string> notePaths;
  // Builds the node paths Note0 to Note5. They are kept in a vector of strings because the table
  // below stores bare character pointers, which need an owner that outlives them.
  for (int i = 0; i < 6; ++i) notePaths.push_back("mGame1/GamePanel/DragItems/Note" + std::to_string(i));
  std::vector<std::string> notePictures;
  // The expected picture is derived from the value the game's own function returns for the index,
  // not from a copied list. If index 0 is worth 5, node Note0 must show Task12/note_5; a change of
  // the value table without a change of the page fails here.
  for (int i = 0; i < 6; ++i)
    notePictures.push_back("Task12/note_" + std::to_string(Task12GameScene1::GetMoneyPriceByIndex(i)));
  // Each entry holds a parsed page, the path of a node in it and the picture that node has to
  // show. The entries own nothing: the page is a pointer, and so are both texts. Literals live on
  // by themselves, but a text that is put together needs a string that stays unchanged until the
  // last loop.
  std::vector<std::pair<const json*, std::pair<const char*, const char*>>> shown = {
      {&act1, {"mOperationPanel/Clock/Face", "Task1/clock_face"}},
      {&act1, {"mOperationPanel/Clock/HourHandPlace/DefaultState", "Task1/hour_place"}},
      {&act1, {"mOperationPanel/Pieces/HourHandPiece", "Task1/hour_hand"}},
      {&act1, {"mOperationPanel/Clock/MinuteHandPlace/DefaultState", "Task1/minute_place"}},
      {&act1, {"mOperationPanel/Pieces/MinuteHandPiece", "Task1/minute_hand"}},
      {&act1, {"mBoySkeleton", "Task1/boy_in_bed"}},
      {&act2, {"Plate", "Task2/plate"}},
      {&act2, {"Plate/Pancake1", "Task2/pancake_1"}},
      {&act2, {"MinuteTable/Row1", "Task2/pancake_1"}},
      {&act2, {"mPot", "Task2/pan"}},
      {&act2, {"mPot/mBtnStart", "Task2/lever"}},
      {&act2, {"mInputFrame/mNumericKeypad/Key7", "Task2/key_7"}},
      {&act3, {"mCarParent4/Car3", "Task3/car_3"}},
      {&act3, {"mCarParent9/Car9", "Task3/car_9"}},
      {&act3, {"mCarParent6/Car2/Alpha", "Common/car_highlight"}},
      {&act3, {"mBtnRestartGame", "Common/btn_replay"}},
      {&act3, {"mTimeUp", "Task3/time_up"}},
      {&act4, {"mCar9Control/Car5", "Task4/vehicle_5"}},
      {&act4, {"mCar6Control/Car3/Error", "Task4/wrong_mark"}},
      {&act5, {"mBus/Front/Wheel", "Task5/place_wheel"}},
      {&act5, {"mBus/Door/Icon", "Task5/part_door"}},
      {&act5, {"mTray/Slot1/Wheel/DefaultIcon", "Task5/tray_wheel"}},
      {&act6, {"Wardrobe/StageHat/Correct", "Task6/piece_hat_1"}},
      {&act6, {"Driver/Hat/Correct", "Task6/worn_hat_1"}},
      {&act6, {"Wardrobe/DoorClosed", "Task6/wardrobe_closed"}},
      {&act7, {"mGameScene1/ClickClock8/Dial", "Task7/clock_face"}},
      {&act7, {"mGameScene1/ClickClock8/Light", "Task7/face_light"}},
      {&act7, {"mGameScene2/Clock1/Dial/HourHand", "Task7/hour_hand"}},
      {&act7, {"mGameScene3/Clock", "Task7/clock_face_big"}},
      {&act7, {"mGameScene3/Clock/MinuteHand/Picture", "Task7/minute_hand_big"}},
      {&act7, {"mGameScene3/Clock/HourHand", "Task7/hour_hand_big"}},
      {&act7, {"mGameScene3/RotateHand", "Task7/turn_hand"}},
      {&act11, {"mGameScene2/Clock3/Dial/MinuteHand", "Task7/minute_hand"}},
      {&act11, {"Cars", "Task11/full_bus"}},
      {&act12, {"mGame2/XiGua", "Task12/watermelon"}},
      {&act12, {"mGame2/Target/Bag3", "Task12/bag_3"}},
      {&act13, {"mGame1/DragItems/PotBlue", "Task13/pot_blue"}},
      {&act13, {"mGame1/DragItems/PotYellow", "Task13/pot_yellow"}},
      {&act13, {"mGame1/Car1", "Task13/car1_plain"}},
      {&act13, {"mGame1/Car1/Red3", "Task13/car1_red"}},
      {&act13, {"mGame1/Car2/Green2", "Task13/car2_green"}},
      {&act13, {"mGame2/Road", "Task13/road_fork"}},
      {&act13, {"mGame2/Road/LeftCar", "Task13/left_car"}},
      {&act13, {"mGame2/Cab/SteeringWheel", "Task13/steering_wheel"}}};
  // The notes in the order of the value table: 5, 5, 10, 10, 1, 1.
  for (int i = 0; i < 6; ++i) shown.push_back({&act12, {notePaths[static_cast<size_t>(i)].c_str(), notePictures[static_cast<size_t>(i)].c_str()}});
  // Act 10's notes in the order of the denominations, and the coins in the order of their names.
  std::vector<std::string> act10Paths;
  // Entry i here is the picture for entry i of act10Paths, so each push into one vector below is
  // paired with a push into the other.
  std::vector<std::string> act10Pictures;
  for (int value : yuan) {
    const std::string v = std::to_string(value);
    // Three nodes per value: for 20, Money20 on the board and Big20 in the wallet both show
    // note_20, while Small20 shows small_20. Using the same picture for the first two makes a note
    // look the same in the hand and on the board.
    for (const char* path : {"mScene1/Board/Money", "mScene1/mWallet/Big"}) {
      act10Paths.push_back(path + v);
      act10Pictures.push_back("Task10/note_" + v);
    }
    act10Paths.push_back("mScene1/SmallNotes/Small" + v);
    act10Pictures.push_back("Task10/small_" + v);
  }
  // Node Coin0 has to show the first entry of coinPictures, Coin1 the second and so on. This is
  // where the order of that array becomes a rule about the page.
  for (int i = 0; i < 5; ++i) {
    act10Paths.push_back("mNewScene2/Coins/Coin" + std::to_string(i));
    act10Pictures.push_back(coinPictures[i]);
  }
  act10Paths.push_back("mScene2/Note10");
  act10Pictures.push_back("Task10/note_10");
  act10Paths.push_back("mScene2/Exchange/Gold");
  act10Pictures.push_back("Task10/coins_10x1yuan");
  // The pointers are taken only now that both vectors are complete. A push_back after a c_str()
  // call could move the strings to new memory and leave the stored pointers dangling, so further
  // paths have to be added above this line.
  for (size_t i = 0; i < act10Paths.size(); ++i) shown.push_back({&act10, {act10Paths[i].c_str(), act10Pictures[i].c_str()}});
  // Follows each path through the page's JSON and compares the picture on the node it ends at. The
  // trace names the path, as the same checks run for every entry.
  for (const auto& [page, node] : shown) {
    SCOPED_TRACE(node.first);
    const json* at = page;
    std::stringstream path(node.first);
    // Splits the path at the slashes and goes one level down per part. For "mPot/mBtnStart" it
    // looks for mPot among the root's children and then for mBtnStart among those of mPot. The
    // root's own name is not part of a path, and of several children with one name the first is
    // taken.
    for (std::string part; std::getline(path, part, '/');) {
      const auto& children = at->at("children");
      const auto it = std::find_if(children.begin(), children.end(),
                                   [&](const json& c) { return c.value("name", "") == part; });
      // Has to come before the iterator is used: when the name is not found, it points past the
      // last child and must not be dereferenced. The message gives the part of the path that was
      // missing.
      ASSERT_NE(it, children.end()) << part;
      at = &*it;
    }
    std::string sprite;
    // A node without an Image leaves sprite empty, and the comparison below then fails, because
    // the expected address starts with the art folder. With several Images the last one would
    // decide.
    for (const auto& c : at->at("components"))
      if (c.value("type", "") == "Image") sprite = c.value("sprite", "");
    EXPECT_EQ(sprite, art + node.second + ".png");
  }
}

// Adds two questions about content that the act tests share. Both start from a component and look
// at the scene object it sits on, so a test can pass the page class's own references.
class BusPackageLoad : public testing::BusVisit {
 protected:
  // Accepts null and answers false for it, so the result of a lookup can be passed in directly. A
  // skeleton component without loaded data also gives false, which means that a true answer proves
  // both that the data has arrived and that it contains each of the given names.
  static bool HasAnimations(const engine::Component* owner, std::initializer_list<const char*> names) {
    auto* skeleton =
        owner == nullptr ? nullptr : owner->sceneObject()->GetComponent<engine::anim::SkeletonComponent>();
    if (skeleton == nullptr || !skeleton->skeletonData || !skeleton->skeletonData->data) return false;
    return std::all_of(names.begin(), names.end(), [&](const char* n) {
      return skeleton->skeletonData->data->FindAnimation(n) != nullptr;
    });
  }
  // Asks for a trigger: a collider that is not one counts as missing. Unlike HasAnimations it does
  // not test its argument, so the pointer passed in must not be null.
  static bool HasCollider(const engine::Component* c) {
    auto* collider = c->sceneObject()->GetComponent<engine::physics::Collider2D>();
    return collider != nullptr && collider->isTrigger();
  }
};

// Keeps one row per page template: the file, the component and the nodes that
// ExpectPageCarriesItsNodes is asked to find. Renaming a node in a template or in its page class
// means changing the row here too.
TEST_F(BusPackageLoad, EveryTemplateLoadsAndEveryPageCarriesItsNodes) {
  struct Page {
    const char* file;
    const char* component;
    std::vector<std::string> nodes;
  };
  std::vector<std::string> task2 = {
      "mPot",          "mSkeleton1Control", "mSkeleton2Control", "mSkeletonBG", "mBtnStart",
      "mBtnStartHand", "mBtnRestartGame",   "mInputFrame",       "mBtnInput",   "mTextInput",
      "mInputLight",   "mNumericKeypad",    "mErrorTextInput"};
  // Appends nine names, from mFlatbread1Time1 to mFlatbread3Time3: three pancakes with three times
  // each. They match the nine entries that the act 2 test expects in TanbleGroup.
  for (int p = 1; p <= 3; ++p)
    for (int m = 1; m <= 3; ++m)
      task2.push_back("mFlatbread" + std::to_string(p) + "Time" + std::to_string(m));
  const std::vector<Page> pages = {
      {"MainTask/MainTaskHelperPage", "MainTaskHelperPage", {"mBtnPre", "mBtnNext"}},
      {"Page/BusMessageBoxPage",
       "BusMessageBoxPage",
       {"mTitle", "mMessage", "mSureBtnTxt", "mCancelBtnTxt", "mBtnSure", "mBtnCancel", "mBtnClose"}},
      {"MainTask/Task1Page", "Task1Page", {"mBoySkeleton", "mHintClickBoyHand", "mOperationPanel"}},
      {"MainTask/Task2Page", "Task2Page", task2},
      {"MainTask/Task3Page",
       "Task3Page",
       {"mCarParent4", "mCarParent6", "mCarParent9", "mTimeSlider", "mBtnRestartGame", "mTimeUp"}},
      {"MainTask/Task4Page", "Task4Page", {"mCar6Control", "mCar9Control", "mBtnRestartGame"}},
      {"MainTask/Task5Page", "Task5Page", {"mEnd", "mBus", "mTray"}},
      {"MainTask/Task6Page", "Task6Page", {"Driver", "Wardrobe"}},
      {"MainTask/Task7Page", "Task7Page", {"mGameScene1", "mGameScene2", "mGameScene3"}},
      {"MainTask/Task8Page",
       "Task8Page",
       {"mBG", "mGScene", "mDir", "mDefaultCab", "mGameScene", "mSuanShu", "mDragPlayer", "mPlayerAre"}},
      {"MainTask/Task9Page",
       "Task9Page",
       {"mLeftYuShua", "mRightYuShua", "mYu", "mLine", "mHintClickBoyHand", "mDragHand"}},
      {"MainTask/Task11Page", "Task11Page", {"mGameScene1", "mGameScene2", "mGameScene3", "Cars"}},
      {"MainTask/Task10Page", "Task10Page", {"mScene1", "mNewScene2", "mScene2", "mNewScene3", "mNewScene4"}},
      {"MainTask/Task12Page", "Task12Page", {"mGame1", "mGame2"}},
      {"MainTask/Task13Page", "Task13Page", {"mGame1", "mGame2", "LeftCar"}},
      {"MainTask/Task14Page", "Task14Page", {"mGame1", "mGame2"}},
      {"MainTask/Task15Page", "Task15Page", {"mGun1", "mBtnTyre", "mTyreLight", "mGuideClickHand", "mEnd"}}};
  for (const Page& page : pages)
    ExpectPageCarriesItsNodes(kTemplates + page.file + ".template", page.component, page.nodes);
}

// The lists are checked by position as well as by content. Of the 14 places, indices 0 to 11 are
// the numbers 1 to 12, and 12 and 13 are the hands. Of the seven pieces, 0 to 4 are numbers, and 5
// and 6 are the hands.
TEST_F(BusPackageLoad, ActOneHasItsTwelveNumbersTwoHandsAndSevenPieces) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task1Page.template");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task1Page>();
  // The size is asserted before the loop, which indexes the list up to 11. A shorter list ends the
  // test here instead of being read past its end.
  ASSERT_EQ(page->NumResponseItems.size(), 12u);
  for (int id = 1; id <= 12; ++id) {
    SCOPED_TRACE(id);
    const auto& place = page->NumResponseItems[static_cast<size_t>(id - 1)];
    ASSERT_TRUE(place);
    EXPECT_EQ(place->ID, id);
    // Compares the addresses of the objects, so the longer list has to refer to the very same
    // places as the shorter one and not to copies with equal ids. Place 1 sits at index 0 in both.
    EXPECT_EQ(page->AllResponseItems[static_cast<size_t>(id - 1)].get(), place.get())
        << "the closing names 1 to 12 first";
  }
  ASSERT_EQ(page->AllResponseItems.size(), 14u);
  for (const auto& place : page->AllResponseItems) {
    ASSERT_TRUE(place);
    EXPECT_TRUE(HasCollider(place.get()));
    for (const char* child : {"DefaultState", "Icon", "HighlightState", "SmallBoomStarSkeletonControl"})
      EXPECT_NE(place->transform().Find(child), nullptr) << child;
    const auto* star = place->transform().Find("SmallBoomStarSkeletonControl");
    EXPECT_TRUE(HasAnimations(star->object().GetComponent<kit::SkeletonControl>(), {"animation"}));
  }
  ASSERT_EQ(page->NumDragItems.size(), 5u);
  ASSERT_EQ(page->AllDragItems.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const auto& piece = page->AllDragItems[i];
    ASSERT_TRUE(piece);
    EXPECT_TRUE(HasCollider(piece.get()));
    // Pieces 0 to 4 are the number pieces. Each needs the twelve children Num1 to Num12 with a
    // HighlightState under each, so whichever number a piece stands for, its picture and its
    // highlight are there.
    if (i < 5) {
      EXPECT_EQ(piece.get(), page->NumDragItems[i].get());
      for (int n = 1; n <= 12; ++n)
        EXPECT_NE(piece->transform().Find("Num" + std::to_string(n) + "/HighlightState"), nullptr) << n;
    } else {
      // The two hands come after the numbers in both lists, five in one and twelve in the other,
      // so the offset is 7: piece 5 belongs to place 12 and piece 6 to place 13.
      EXPECT_EQ(piece->CorrectItem.get(), page->AllResponseItems[i + 7].get()) << "the hands' own places";
      EXPECT_TRUE(piece->HighlightObj);
    }
  }
  // The page was loaded as a bare template and not opened through the UI, so the test calls
  // SetVariables itself before its first lookup with GetVariableComponent.
  page->SetVariables();
  EXPECT_TRUE(HasAnimations(page->GetVariableComponent<kit::SkeletonControl>("mBoySkeleton"),
                            {"shuijiao", "dianji", "xianbeizi"}));
  engine::Object::DestroyImmediate(root);
}

// The pan is the centre of this check: it is found by its node name, and each pancake must refer
// to that same object as the place it belongs to. The rest covers the references and animations of
// the pan, the pancakes, the two skeletons and the keypad.
TEST_F(BusPackageLoad, ActTwoHasThreePancakesAPanAndATenKeyPad) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task2Page.template");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task2Page>();
  page->SetVariables();
  auto* pan = page->GetVariableComponent<Task2ResponseItem>("mPot");
  ASSERT_NE(pan, nullptr);
  EXPECT_TRUE(HasCollider(pan));
  EXPECT_TRUE(pan->Point1 && pan->Point2 && pan->point1Obj && pan->point2Obj && pan->BtnStart);
  EXPECT_TRUE(HasAnimations(pan->FrieSkeleton.get(), {"jiaocheng"}));
  ASSERT_EQ(page->Flatbreads.size(), 3u);
  // The ids are collected in a set and compared in one go with 1, 2 and 3. This allows any order
  // in the list, while a missing or repeated id still fails, because only three pancakes fill the
  // set.
  std::set<int> ids;
  for (const auto& pancake : page->Flatbreads) {
    ASSERT_TRUE(pancake);
    ids.insert(pancake->FlatbreadID);
    EXPECT_EQ(pancake->CorrectItem.get(), pan);
    EXPECT_TRUE(HasCollider(pancake.get()));
    EXPECT_TRUE(pancake->AlphaObj && pancake->LightObj);
    EXPECT_TRUE(HasAnimations(pancake->FlatSpint.get(), {"default", "shengdaobanshu", "banshudaoshu"}));
  }
  EXPECT_EQ(ids, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(page->TanbleGroup.size(), 9u);
  EXPECT_TRUE(
      HasAnimations(page->GetVariableComponent<kit::SkeletonControl>("mSkeleton1Control"), {"mmdazhaohu"}));
  EXPECT_TRUE(
      HasAnimations(page->GetVariableComponent<kit::SkeletonControl>("mSkeleton2Control"), {"jiaocheng"}));
  auto* keypad = page->GetVariableComponent<Task2NumericKeypad>("mNumericKeypad");
  ASSERT_NE(keypad, nullptr);
  // The ids of the keys are texts, not numbers, and are compared as a set, so the order of the
  // keys on the pad is free.
  std::set<std::string> keys;
  for (const auto& key : keypad->Nums) keys.insert(key->ID);
  EXPECT_EQ(keys, (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  engine::Object::DestroyImmediate(root);
}

TEST_F(BusPackageLoad, ActThreeHasBoardsOfFourSixAndNineCarsAndItsClock) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task3Page.template");
  ASSERT_NE(root, nullptr);
  // The two flags gather over the boards. For each car the conditional below picks which flag to
  // set, the silent one if its highlight clip is empty and the sounding one otherwise. Both must
  // be set at the end, so the page needs at least one car of each sort.
  bool someSilent = false;
  bool someSounding = false;
  // The number serves twice: it completes the node's name, as in mCarParent4, and is the count of
  // cars that board has to hold.
  for (size_t cars : {4u, 6u, 9u}) {
    SCOPED_TRACE(cars);
    auto* boardNode = Node(root->GetComponent<Task3Page>(), "mCarParent" + std::to_string(cars));
    ASSERT_NE(boardNode, nullptr);
    EXPECT_FALSE(boardNode->activeSelf()) << "a board shows when its turn comes";
    auto* board = boardNode->GetComponent<CarConntrol>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->Cars.size(), cars);
    EXPECT_EQ(board->LoopSelectNumberOfTimes, 2);
    EXPECT_EQ(board->RandomNumCount, 3);
    std::set<int> ids;
    for (const auto& car : board->Cars) {
      ASSERT_TRUE(car);
      SCOPED_TRACE(car->CarID);
      ids.insert(car->CarID);
      // The car must be a direct child of its board, so that showing or hiding the board carries
      // its cars along.
      EXPECT_EQ(car->sceneObject()->transform().parent(), &boardNode->transform());
      EXPECT_NE(car->sceneObject()->transform().Find("Alpha"), nullptr);
      EXPECT_NE(car->sceneObject()->GetComponent<engine::ui::Button>(), nullptr);
      auto* animator = car->sceneObject()->GetComponent<engine::anim::Animator>();
      ASSERT_NE(animator, nullptr);
      // The state machine is asserted before it is asked for a state. States are looked up by the
      // hash of their name, so "Shake" must be spelled exactly as it is in the controller.
      ASSERT_NE(animator->machine(), nullptr);
      EXPECT_TRUE(animator->HasState(0, engine::anim::Animator::StringToHash("Shake")));
      EXPECT_EQ(car->ExpressionList.size(), 3u);
      for (const auto& face : car->ExpressionList) {
        ASSERT_TRUE(face);
        EXPECT_FALSE(face->activeSelf()) << "no face before the car is highlighted";
      }
      EXPECT_TRUE(HasAnimations(car->SmallBoomStarSkeletonControl.get(), {"animation"}));
      (car->HighLightClip.empty() ? someSilent : someSounding) = true;
    }
    // The set drops repeated ids: six cars with two alike would leave five entries and fail. A car
    // is looked up by its id, which would be ambiguous otherwise.
    EXPECT_EQ(ids.size(), cars) << "distinct ids on a board";
  }
  EXPECT_TRUE(someSilent && someSounding) << "some cars are highlighted silently";
  auto* clock = Node(root->GetComponent<Task3Page>(), "mTimeSlider")->GetComponent<Task3TimeControl>();
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(clock->ProgressTxt);
  EXPECT_TRUE(clock->ProgressImage);
  // The clock has two colours that must differ, as a change from one to an equal one could not be
  // seen.
  EXPECT_NE(clock->CenterColor, clock->EndColor);
  EXPECT_NE(clock->CenterColor, engine::Color::White());
  EXPECT_FALSE(Node(root->GetComponent<Task3Page>(), "mTimeUp")->activeSelf());
  engine::Object::DestroyImmediate(root);
}

TEST_F(BusPackageLoad, ActFourHasBoardsOfSixAndNineCarsEachAnsweringTwoQuestionsWithItsOwnCars) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task4Page.template");
  ASSERT_NE(root, nullptr);
  // Counts closings without a clip over both boards. Two boards with two questions each give four
  // closings, and exactly one of them has to be empty: a second empty one fails just as a clip
  // added to the silent one would.
  int emptyClosings = 0;
  for (size_t cars : {6u, 9u}) {
    SCOPED_TRACE(cars);
    auto* boardNode = Node(root->GetComponent<Task4Page>(), "mCar" + std::to_string(cars) + "Control");
    ASSERT_NE(boardNode, nullptr);
    EXPECT_FALSE(boardNode->activeSelf());
    auto* board = boardNode->GetComponent<Task4ClickCarControl>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->Cars.size(), cars);
    std::set<int> ids;
    for (const auto& car : board->Cars) {
      ASSERT_TRUE(car);
      SCOPED_TRACE(car->CarID);
      ids.insert(car->CarID);
      for (const char* child : {"Alpha", "Error"})
        EXPECT_NE(car->sceneObject()->transform().Find(child), nullptr) << child;
      EXPECT_NE(car->sceneObject()->GetComponent<engine::ui::Button>(), nullptr);
      auto* animator = car->sceneObject()->GetComponent<engine::anim::Animator>();
      ASSERT_NE(animator, nullptr);
      ASSERT_NE(animator->machine(), nullptr);
      EXPECT_TRUE(animator->HasState(0, engine::anim::Animator::StringToHash("Shake")));
      EXPECT_TRUE(HasAnimations(car->SmallBoomStarSkeletonControl.get(), {"animation"}));
    }
    EXPECT_EQ(ids.size(), cars) << "distinct ids on a board";
    // count on a set is 0 or 1, so this demands that the answer's id is among the cars of the same
    // board. An id that exists on the other board alone would leave the question without an answer
    // to tap.
    EXPECT_EQ(ids.count(board->OneStateCorrectID), 1u) << "the first answer is one of the board's cars";
    EXPECT_EQ(ids.count(board->TwoStateCorrectID), 1u) << "the second answer is one of the board's cars";
    // With equal ids the second question would be answered by the car the child has just tapped.
    EXPECT_NE(board->OneStateCorrectID, board->TwoStateCorrectID);
    EXPECT_FALSE(board->OneStateHintClickClip.empty());
    EXPECT_FALSE(board->TwoStateHintClickClip.empty());
    EXPECT_NE(board->OneStateHintClickClip, board->TwoStateHintClickClip);
    emptyClosings += (board->OneEndHintClip.empty() ? 1 : 0) + (board->TwoEndHintClip.empty() ? 1 : 0);
  }
  EXPECT_EQ(emptyClosings, 1) << "one question closes without a clip";
  engine::Object::DestroyImmediate(root);
}

TEST_F(BusPackageLoad, ActFiveHasSevenPartsEachWithItsPlaceAndItsColliderChild) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task5Page.template");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task5Page>();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->ResponseItems.size(), 7u);
  ASSERT_EQ(page->DragItems.size(), 7u);
  // Collects the places the parts point to. Seven parts and seven entries mean that no two parts
  // share a place as their own.
  std::set<const Task5ResponseItem*> owned;
  for (const auto& part : page->DragItems) {
    ASSERT_TRUE(part);
    SCOPED_TRACE(part->sceneObject()->name());
    ASSERT_TRUE(part->Posobj);
    owned.insert(part->Posobj.get());
    // Part and place are matched by the names of their nodes. Since two places bear one name, a
    // part of that name can go to either of them, while Posobj still gives each part a place of
    // its own.
    EXPECT_EQ(part->Posobj->sceneObject()->name(), part->sceneObject()->name()) << "a part fits places of its name";
    EXPECT_TRUE(part->Group);
    EXPECT_TRUE(part->Selected && part->SelectIcon && part->DefaultIcon);
    // The collider sits on the moving picture, which passes its contacts to the part.
    EXPECT_NE(part->SelectIcon->GetComponent<Task5SelectIcon>(), nullptr);
    EXPECT_TRUE(HasCollider(part->SelectIcon->GetComponent<Task5SelectIcon>()));
    // The moving picture is hidden at first, and so is the collider on it; the part shows its
    // resting picture until it is picked up.
    EXPECT_FALSE(part->SelectIcon->activeSelf());
  }
  EXPECT_EQ(owned.size(), 7u) << "every place has its own part";
  // Counts how often each name occurs. There are pictures for six kinds of part and seven places,
  // so one kind has to occur twice, and the check below looks for such a name without saying
  // which.
  std::map<std::string, int> names;
  for (const auto& place : page->ResponseItems) {
    ASSERT_TRUE(place);
    ++names[place->sceneObject()->name()];
    EXPECT_TRUE(HasCollider(place.get()));
    EXPECT_NE(place->sceneObject()->transform().Find("Icon"), nullptr);
    EXPECT_TRUE(place->patSysObj);
  }
  EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const auto& n) { return n.second == 2; }))
      << "two places bear one name";
  EXPECT_FALSE(Node(page, "mEnd")->activeSelf());
  engine::Object::DestroyImmediate(root);
}

// DragItems holds one group of pieces per stage, and Task6ResponseItems the place on the driver
// for the same stage, so index n means the same stage in both. Each group has one right piece and
// three wrong ones, found by the names Correct and Error1 to Error3.
TEST_F(BusPackageLoad, ActSixHasFourStagesOfFourPiecesEachWornOnItsPlaceOfTheDriver) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task6Page.template");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task6Page>();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->DoorsSprites.size(), 2u);
  ASSERT_EQ(page->DragItems.size(), 4u);
  ASSERT_EQ(page->Task6ResponseItems.size(), 4u);
  std::set<std::string> placeNames;
  for (const auto& place : page->Task6ResponseItems) {
    ASSERT_TRUE(place);
    placeNames.insert(place->sceneObject()->name());
    EXPECT_TRUE(place->Error1 && place->Error2 && place->Error3 && place->Correct);
    EXPECT_TRUE(HasAnimations(place->patSysObj.get(), {"animation"}));
    // Any kind of collider will do for a place, whereas the pieces further down are held to a
    // trigger by HasCollider.
    EXPECT_NE(place->sceneObject()->GetComponent<engine::physics::Collider2D>(), nullptr);
  }
  EXPECT_EQ(placeNames.size(), 4u) << "a piece fits only the place of its name";
  // Gathers the clips of all four stages before counting: four stages with four pieces make 16,
  // and a narration used twice anywhere on the page leaves fewer.
  std::set<std::string> clips;
  for (int stage = 0; stage < 4; ++stage) {
    SCOPED_TRACE(stage);
    // Every stage group is active when the page opens, so its pieces take the busy event from the start.
    EXPECT_TRUE(page->DragItems[static_cast<size_t>(stage)]->activeSelf());
    for (const char* name : {"Correct", "Error1", "Error2", "Error3"}) {
      Task6DragItem* piece = page->Piece(stage, name);
      ASSERT_NE(piece, nullptr) << name;
      // Wrong pieces refer to the place of their stage as well. A wrong piece can therefore be
      // tried on the driver and is told apart by its name, not by a missing place.
      EXPECT_EQ(piece->Posobj.get(), page->Task6ResponseItems[static_cast<size_t>(stage)].get()) << name;
      EXPECT_TRUE(HasCollider(piece)) << name;
      EXPECT_TRUE(piece->Mask) << name;
      EXPECT_FALSE(piece->Clip.empty()) << name;
      clips.insert(piece->Clip);
    }
  }
  EXPECT_EQ(clips.size(), 16u) << "every piece has its own narration";
  engine::Object::DestroyImmediate(root);
}

// Both clock acts: scene 1's three faces with a light each and the digital display hidden, scene 2's three
// faces with their hour hands to set and the minute hands where the act's half or whole hour needs them,
// and scene 3's clock at the act's start time whose minute hand turns about the clock's centre.
class BusClockActContent : public BusPackageLoad {
 protected:
  // Lets two acts share one set of checks. Page is the page class of the act, and A names its
  // scene types as Scene1, Scene2, Scene3 and Drag. The three numbers are the angles in degrees
  // expected for the minute and hour hand of scene 3 and for the minute hands of scene 2. The
  // function destroys root at its end, so the caller must not use it afterwards.
  template <class Page, class A>
    static void ExpectAClockAct(engine::SceneObject* root, float minuteAt, float hourAt, float sceneTwoMinute) {
    ASSERT_NE(root, nullptr);
    auto* page = root->GetComponent<Page>();
    ASSERT_NE(page, nullptr);
    // The word template is required here because the type of the expression depends on Page.
    // Without it the compiler would read the angle bracket after GetComponent as a comparison.
    auto* one = Node(page, "mGameScene1")->template GetComponent<typename A::Scene1>();
    auto* two = Node(page, "mGameScene2")->template GetComponent<typename A::Scene2>();
    auto* three = Node(page, "mGameScene3")->template GetComponent<typename A::Scene3>();
    ASSERT_TRUE(one != nullptr && two != nullptr && three != nullptr);
    for (auto* scene : {one->sceneObject(), two->sceneObject(), three->sceneObject()})
      EXPECT_FALSE(scene->activeSelf()) << "the page shows each scene in its turn";
    // The loop copies the three references into a short list so that one body serves all of them.
    // The light is found by its node name below the face and has to start hidden.
    for (const auto& face : {one->ClickClock5, one->ClickClock9, one->ClickClock8}) {
      ASSERT_TRUE(face);
      auto* light = face->transform().Find("Light");
      ASSERT_NE(light, nullptr) << face->sceneObject()->name();
      EXPECT_FALSE(light->sceneObject()->activeSelf());
    }
    EXPECT_NE(one->ClickClock5.get(), one->ClickClock8.get());
    ASSERT_TRUE(one->Time8);
    EXPECT_FALSE(one->Time8->activeSelf());
    EXPECT_TRUE(one->clockNum8Anim && one->clockNum8Anim->hasController());
    EXPECT_FALSE(one->firstAnimators.empty());
    EXPECT_FALSE(one->secondAnimators.empty());
    EXPECT_TRUE(one->SmallBoomStarSkeletonControl);
    ASSERT_TRUE(two->ClockNum && two->ClockNum->TimeTxt);
    ASSERT_EQ(two->ClickClocks.size(), 3u);
    // Stores the bare addresses of the faces, so three entries prove three different objects; a
    // list that named one face twice would leave two.
    std::set<const void*> faces;
    for (const auto& face : two->ClickClocks) {
      ASSERT_TRUE(face && face->SelefBtn && face->HourHand && face->SmallBoomStarSkeletonControl);
      faces.insert(face.get());
      auto* minute = face->transform().Find("Dial/MinuteHand");
      ASSERT_NE(minute, nullptr);
      // Compares after WrapDegrees and with a small tolerance, since an angle read back from a
      // rotation may differ by a full turn or by rounding. The minute hands are already set in the
      // template, while the hour hand is left for the scene to set.
      EXPECT_NEAR(engine::WrapDegrees(minute->localEulerAngles().z), sceneTwoMinute, 0.01f);
    }
    EXPECT_EQ(faces.size(), 3u);
    ASSERT_TRUE(three->HourHand && three->MinuteHand);
    EXPECT_NEAR(engine::WrapDegrees(three->HourHand->localEulerAngles().z), hourAt, 0.01f);
    EXPECT_NEAR(engine::WrapDegrees(three->MinuteHand->localEulerAngles().z), minuteAt, 0.01f);
    EXPECT_NE(three->MinuteHand->sceneObject()->template GetComponent<typename A::Drag>(), nullptr);
    // Both hands turn about the clock's centre.
    auto* clock = three->MinuteHand->parent();
    // A hand turns about its own origin. With both hands under one parent and both origins within
    // 0.01 of its position, turning them keeps them on the centre; an offset would make the hand
    // swing round the face.
    EXPECT_EQ(three->HourHand->parent(), clock);
    EXPECT_LT(glm::distance(three->MinuteHand->position(), clock->position()), 0.01f);
    EXPECT_LT(glm::distance(three->HourHand->position(), clock->position()), 0.01f);
    engine::Object::DestroyImmediate(root);
  }
};

TEST_F(BusClockActContent, ActsSevenAndElevenHaveThreeScenesWithTheirFacesAndAClockAtTheirStartTime) {
  // Seven o'clock, and half past eight (the hour hand half way past 8); the faces at 12 and at 6.
  ExpectAClockAct<Task7Page, Act7Clock>(Load(kTemplates + "MainTask/Task7Page.template"), 0.0f, 150.0f, 0.0f);
  // Angles grow against the direction of the clock, so a time of h hours puts the hour hand at 360
  // - 30h. Seven o'clock gives 360 - 210 = 150, and half past eight gives 360 - 30 x 8.5 = 105.
  // The minute hand stands at 0 on the full hour and at 180 on the half hour, for the question
  // faces as well as for the clock to set.
  ExpectAClockAct<Task11Page, Act11Clock>(Load(kTemplates + "MainTask/Task11Page.template"), 180.0f, 105.0f, 180.0f);
  // The page is loaded a second time because ExpectAClockAct has destroyed its copy. What follows
  // concerns two references that are checked on act 7 alone.
  engine::SceneObject* seven = Load(kTemplates + "MainTask/Task7Page.template");
  auto* three = Node(seven->GetComponent<Task7Page>(), "mGameScene3")->GetComponent<Task7GameScene3>();
  ASSERT_TRUE(three->RotateHand && three->AniDragClock);
  EXPECT_FALSE(three->RotateHand->activeSelf());
  EXPECT_FALSE(three->AniDragClock->enabled()) << "enabled when the clock is set";
  engine::Object::DestroyImmediate(seven);
}

// Covers the two halves of the act: people dragged into a place and counted, then sums with cards
// for their gaps. The link between them is the place, which the sum panel refers to as well, so
// its figures serve both halves.
TEST_F(BusPackageLoad, ActEightHasFiveMarksAPlaceOfFourFiguresAndFourSumsWithTheirCardsAndGaps) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task8Page.template");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task8Page>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->PlayerCtrl);
  EXPECT_EQ(page->PlayerCtrl->SortObj.size(), 5u);
  ASSERT_EQ(page->PlayerCtrl->PlayerAnimators.size(), 5u);
  for (const auto& animator : page->PlayerCtrl->PlayerAnimators) EXPECT_TRUE(animator && animator->hasController());
  auto* place = Node(page, "mGScene/mGameScene/mPlayerAre")->GetComponent<Task8Game1ResponseItem>();
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->Players.size(), 4u);
  EXPECT_TRUE(place->PlayerCount && place->ConfirmBtn);
  EXPECT_TRUE(HasCollider(place));
  // Each child of the row must be a person that can be dragged to the place. An extra child
  // without the component, such as a decoration, would fail the assertion in the loop.
  int people = 0;
  const engine::Transform& row = Node(page, "mGScene/mGameScene/mDragPlayer")->transform();
  for (size_t i = 0; i < row.childCount(); ++i) {
    auto* person = row.GetChild(i)->sceneObject()->GetComponent<Task8Game1DragItem>();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->Posobj.get(), place);
    EXPECT_TRUE(HasCollider(person));
    ++people;
  }
  EXPECT_GE(people, 4) << "enough people for a wrong count of four";
  auto* panel = Node(page, "mGScene/mSuanShu")->GetComponent<Task8Game2Panel>();
  ASSERT_NE(panel, nullptr);
  // The panel has to refer to the same object the people are dragged to, not to a second place of
  // its own. Its four figures are also the limit for the totals checked below.
  EXPECT_EQ(panel->Players.get(), place);
  ASSERT_EQ(panel->ShuControls.size(), 4u) << "three asked and one spare";
  for (const auto& sum : panel->ShuControls) {
    ASSERT_TRUE(sum);
    SCOPED_TRACE(sum->sceneObject()->name());
    ASSERT_EQ(sum->CorrectList.size(), 3u);
    // The list holds the two addends and then the total, for example 1, 2 and 3. The same total
    // has to stand in ShowPlayerCount, and it may not exceed the number of figures in the place,
    // because that many have to be shown.
    EXPECT_EQ(sum->CorrectList[0] + sum->CorrectList[1], sum->CorrectList[2]);
    EXPECT_EQ(sum->ShowPlayerCount, sum->CorrectList[2]);
    EXPECT_LE(sum->ShowPlayerCount, static_cast<int>(place->Players.size()));
    ASSERT_EQ(sum->ResponseItem.size(), 3u);
    for (const auto& gap : sum->ResponseItem) {
      ASSERT_TRUE(gap);
      EXPECT_NE(gap->sceneObject()->transform().Find("NumTxt"), nullptr);
      EXPECT_TRUE(HasCollider(gap.get()));
    }
    // Lefts, Centers and Rights are lists of animators, one list for each number of the sum. They
    // must not be empty, and the first animator of each is checked for a controller.
    for (auto* group : {&sum->Lefts, &sum->Centers, &sum->Rights}) {
      ASSERT_FALSE(group->empty());
      EXPECT_TRUE(group->front()->hasController());
    }
    // Each card fits exactly the gaps of its number.
    ASSERT_EQ(sum->Game2DragItems.size(), 3u);
    std::multiset<int> cards;
    for (const auto& card : sum->Game2DragItems) {
      ASSERT_TRUE(card && !card->Posobjs.empty());
      // Compares what the card accepts with what it should accept, gap by gap. In a sum 1 + 1 = 2
      // a card whose first gap is gap 0 has the number 1, so it must list gaps 0 and 1 and must
      // not list gap 2.
      for (size_t p = 0; p < 3; ++p) {
        const bool fits = std::any_of(card->Posobjs.begin(), card->Posobjs.end(),
                                      [&](const auto& g) { return g.get() == sum->ResponseItem[p].get(); });
        // Works out the card's number from the gaps it names: the position of its first gap in
        // ResponseItem gives the entry in CorrectList. If that gap belongs to none of the three,
        // the result is -1, which stands for no number of the sum.
        const int number = [&] {
          for (size_t q = 0; q < 3; ++q)
            if (card->Posobjs.front().get() == sum->ResponseItem[q].get()) return sum->CorrectList[q];
          return -1;
        }();
        EXPECT_EQ(fits, sum->CorrectList[p] == number) << p;
      }
      EXPECT_TRUE(HasCollider(card.get()));
      // The cards lie under a layout group, which places them in a row.
      EXPECT_NE(card->sceneObject()->transform().parent()->sceneObject()->GetComponent<engine::ui::LayoutGroup>(), nullptr);
    }
    EXPECT_FALSE(sum->sceneObject()->activeSelf());
  }
  EXPECT_FALSE(Node(page, "mGScene")->activeSelf());
  EXPECT_FALSE(Node(page, "mGScene/mSuanShu")->activeSelf());
  engine::Object::DestroyImmediate(root);
}

// Each item slides towards a character that it refers to. The test checks the three pairs, the
// state of the windscreen on opening and the hints, which have to start hidden.
TEST_F(BusPackageLoad, ActNineHasWipersRainAndThreeItemsInTurnEachForAUniquelyNamedCharacterInItsRow) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task9Page.template");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task9Page>();
  ASSERT_NE(page, nullptr);
  for (const char* wiper : {"Windscreen/mLeftYuShua", "Windscreen/mRightYuShua"}) {
    auto* animator = Node(page, wiper)->GetComponent<engine::anim::Animator>();
    ASSERT_NE(animator, nullptr) << wiper;
    EXPECT_TRUE(animator->hasController());
  }
  EXPECT_TRUE(Node(page, "Windscreen/mYu")->activeSelf()) << "it rains at first";
  for (const char* hidden : {"Windscreen/mLine", "mHintClickBoyHand", "mDragHand"})
    EXPECT_FALSE(Node(page, hidden)->activeSelf()) << hidden;
  std::set<int> ids;
  std::set<std::string> names;
  std::map<std::string, int> named;
  // Counts the names of the page's direct children. The check further down expects 1 for a
  // character: 2 would mean that another node has the same name, and 0 that the character is not
  // directly below the page.
  for (size_t i = 0; i < root->transform().childCount(); ++i) ++named[root->transform().GetChild(i)->sceneObject()->name()];
  for (const char* name : {"Umbrella", "Raincoat", "Boots"}) {
    SCOPED_TRACE(name);
    auto* item = Node(page, name)->GetComponent<Task9DragItem>();
    ASSERT_NE(item, nullptr);
    ids.insert(item->DragID);
    ASSERT_TRUE(item->Posobj);
    names.insert(item->Posobj->sceneObject()->name());
    EXPECT_EQ(named[item->Posobj->sceneObject()->name()], 1) << "its character's name is its own";
    EXPECT_NE(item->sceneObject()->GetComponent<engine::ui::CanvasGroup>(), nullptr);
    EXPECT_TRUE(HasCollider(item));
    EXPECT_TRUE(HasCollider(item->Posobj.get()));
    // The item slides along its row: its character stands at its height.
    EXPECT_NEAR(item->transform().position().y, item->Posobj->transform().position().y, 1.0f);
    EXPECT_TRUE(item->Posobj->KaiXin && item->Posobj->BuKaiXin && item->Posobj->San);
    // The opening state of a character: BuKaiXin is shown, while KaiXin and San wait hidden until
    // the item has arrived.
    EXPECT_FALSE(item->Posobj->KaiXin->activeSelf());
    EXPECT_TRUE(item->Posobj->BuKaiXin->activeSelf());
    EXPECT_FALSE(item->Posobj->San->activeSelf());
  }
  // The ids have to be exactly 0, 1 and 2, without a gap or a repeat, and the three characters
  // must have three different names.
  EXPECT_EQ(ids, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(names.size(), 3u);
  engine::Object::DestroyImmediate(root);
}

// Goes through the act's five scenes in the order of play and looks at what each has to start
// from. All five scenes are hidden in the template, so the states read here are those of the nodes
// themselves, which activeSelf reports whatever their parents are.
TEST_F(BusPackageLoad, ActTenHasAWalletOfSixNotesFiveCoinsTheTenYuanExchangeFourExchangesToDrawFromAndThreeSummaryLines) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task10Page.template");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task10Page>();
  ASSERT_NE(page, nullptr);
  for (const char* scene : {"mScene1", "mNewScene2", "mScene2", "mNewScene3", "mNewScene4"})
    EXPECT_FALSE(Node(page, scene)->activeSelf()) << scene << " shows when its turn comes";
  EXPECT_NE(Node(page, "mScene1")->GetComponent<engine::ui::CanvasGroup>(), nullptr) << "the wallet's scene fades in";
  auto* scene1 = Node(page, "mScene1")->GetComponent<Task10Scene1Panel>();
  ASSERT_TRUE(scene1 != nullptr && scene1->Scene1Hand);
  EXPECT_FALSE(scene1->Scene1Hand->activeSelf());
  auto* wallet = Node(page, "mScene1/mWallet")->GetComponent<Task10Scene1DragItem>();
  ASSERT_NE(wallet, nullptr);
  EXPECT_FALSE(wallet->isDrag) << "locked until the guide hand has gone";
  EXPECT_EQ(wallet->DragID, 0);
  ASSERT_TRUE(wallet->Posobj);
  EXPECT_EQ(wallet->Posobj->sceneObject(), Node(page, "mScene1/Board"));
  EXPECT_TRUE(HasCollider(wallet));
  EXPECT_TRUE(HasCollider(wallet->Posobj.get()));
  // Index i means the same note in three places: small in the wallet, large in the hand and on the
  // board. At the start the small ones are shown and the other two sets hidden.
  for (int i = 0; i < Task10Denominations::kCount; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(wallet->SmallAt(i) && wallet->BigAt(i) && wallet->Posobj->MoneyAt(i));
    EXPECT_TRUE(wallet->SmallAt(i)->activeSelf()) << "every note is in the wallet";
    EXPECT_FALSE(wallet->BigAt(i)->activeSelf());
    EXPECT_FALSE(wallet->Posobj->MoneyAt(i)->activeSelf());
    // As a direct child of the wallet's node, the large note moves along when that node is
    // dragged, without code of its own.
    EXPECT_EQ(wallet->BigAt(i)->transform().parent(), &wallet->transform()) << "the held note follows the finger";
  }
  auto* coins = Node(page, "mNewScene2")->GetComponent<Task10NewScene2Panel>()->_clickItem.get();
  ASSERT_NE(coins, nullptr);
  // Three lists of equal length describe the coins, with the button, the guide and the highlight
  // of one coin at the same index. The sizes are asserted first because the loop indexes all
  // three.
  ASSERT_EQ(coins->_btns.size(), 5u);
  ASSERT_EQ(coins->_anim.size(), 5u);
  ASSERT_EQ(coins->_highLight.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(coins->_btns[i] && coins->_anim[i] && coins->_highLight[i]);
    EXPECT_FALSE(coins->_anim[i]->activeSelf());
    EXPECT_FALSE(coins->_highLight[i]->activeSelf());
    auto* guide = coins->_anim[i]->GetComponent<engine::anim::Animator>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->hasController());
  }
  // The 10-yuan note and its exchange form a pair like the four of the next scene. The moving
  // money and the heap of coins are hidden, so the counting out starts from nothing shown.
  auto* scene2 = Node(page, "mScene2")->GetComponent<Task10Scene2Panel>();
  ASSERT_TRUE(scene2 != nullptr && scene2->Scene2Hand);
  auto* note = Node(page, "mScene2/Note10")->GetComponent<Task10Scene2DragItem>();
  ASSERT_TRUE(note != nullptr && note->Posobj);
  EXPECT_TRUE(HasCollider(note));
  EXPECT_TRUE(HasCollider(note->Posobj.get()));
  ASSERT_TRUE(note->Posobj->MoveMoney && note->Posobj->Gold && note->Posobj->NumTxt);
  EXPECT_FALSE(note->Posobj->MoveMoney->activeSelf());
  EXPECT_FALSE(note->Posobj->Gold->activeSelf());
  auto* exchanges = Node(page, "mNewScene3")->GetComponent<Task10NewScene3Panel>();
  ASSERT_NE(exchanges, nullptr);
  // The scene draws its exchanges from these four. What follows therefore has to hold for each of
  // them, since any may be among those played.
  ASSERT_EQ(exchanges->RandomItems.size(), 4u) << "three to play and one spare";
  std::set<std::string> clips;
  for (const auto& item : exchanges->RandomItems) {
    ASSERT_TRUE(item);
    SCOPED_TRACE(item->sceneObject()->name());
    EXPECT_FALSE(item->sceneObject()->activeSelf()) << "an exchange shows when its turn comes";
    auto* money = item->Game3DragItems.get();
    ASSERT_TRUE(money != nullptr && money->Posobj);
    // Note and target are both direct children of their exchange, so one switch on the parent
    // shows or hides the pair.
    EXPECT_EQ(money->transform().parent(), &item->transform());
    EXPECT_EQ(money->Posobj->transform().parent(), &item->transform());
    EXPECT_TRUE(HasCollider(money));
    EXPECT_TRUE(HasCollider(money->Posobj.get()));
    const auto* target = money->Posobj.get();
    // The target holds a reference back to the note that belongs to it, by way of the note's
    // CanvasGroup. A reference to the note of another exchange would fail here.
    EXPECT_EQ(target->DragItem.get(), money->sceneObject()->GetComponent<engine::ui::CanvasGroup>());
    // Count is the number the counting ends at; the layout test waits for the text "X" followed by
    // it. One alone would not be an exchange into several, and more than ten is not expected.
    EXPECT_GE(target->Count, 2);
    EXPECT_LE(target->Count, 10);
    EXPECT_NE(target->audio.find("/MainTask/Task10/"), std::string::npos);
    // The clips are collected so that the four exchanges are shown to have four different ones; a
    // clip copied from one exchange to the next leaves three.
    clips.insert(target->audio);
    ASSERT_TRUE(target->MoveMoney && target->NumTxt);
    EXPECT_FALSE(target->MoveMoney->activeSelf());
  }
  EXPECT_EQ(clips.size(), 4u) << "each exchange names itself";
  auto* summary = Node(page, "mNewScene4")->GetComponent<Task10NewScene4Panel>();
  ASSERT_NE(summary, nullptr);
  ASSERT_EQ(summary->Txts.size(), 3u);
  for (const auto& line : summary->Txts) {
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->activeSelf()) << "the lines appear one by one";
    EXPECT_NE(line->GetComponent<engine::ui::Text>(), nullptr);
  }
  engine::Object::DestroyImmediate(root);
}

// Checks both games of the act while they are hidden: the notes and panels of the first, then the
// watermelon, the bag and the pieces of the second. The groups that fade in have to start at alpha
// 0.
TEST_F(BusPackageLoad, ActTwelveHasSixNotesInTheValueTablesOrderAWatermelonOfThreePiecesAndABagOfFourPictures) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task12Page.template");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task12Page>();
  ASSERT_NE(page, nullptr);
  auto* one = Node(page, "mGame1")->GetComponent<Task12GameScene1>();
  auto* two = Node(page, "mGame2")->GetComponent<Task12GameScene2>();
  ASSERT_TRUE(one != nullptr && two != nullptr);
  EXPECT_FALSE(one->sceneObject()->activeSelf());
  EXPECT_FALSE(two->sceneObject()->activeSelf());
  // (The picture of each note, the value its index has, is checked with the other pictures.)
  ASSERT_EQ(one->clickMoneyItems.size(), 6u);
  // Each entry joins the button and the highlight of one note. The animator has to sit on the
  // button's own node, as that is where it is looked for.
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const auto& note = one->clickMoneyItems[i];
    ASSERT_TRUE(note && note->moneyBtn && note->highLight);
    EXPECT_FALSE(note->highLight->activeSelf());
    auto* animator = note->moneyBtn->sceneObject()->GetComponent<engine::anim::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->hasController());
  }
  ASSERT_TRUE(one->QianBao && one->DragItems && one->GamePanel && one->EndPanel && one->BtnSureScheme && one->GuideClickObj);
  EXPECT_FLOAT_EQ(one->DragItems->alpha, 0.0f) << "the notes fade in";
  EXPECT_NE(one->QianBao->sceneObject()->GetComponent<engine::ui::Button>(), nullptr);
  EXPECT_FALSE(one->EndPanel->activeSelf());
  EXPECT_FALSE(one->GuideClickObj->activeSelf());
  ASSERT_TRUE(two->XiGua && two->DragItems && two->GuideClickObj && two->GuideDragObj && two->TargetObj);
  EXPECT_NE(two->XiGua->sceneObject()->GetComponent<engine::ui::Button>(), nullptr);
  EXPECT_FLOAT_EQ(two->DragItems->alpha, 0.0f);
  EXPECT_EQ(two->TargetObj->imgs.size(), 4u) << "no piece to three pieces";
  EXPECT_TRUE(HasCollider(two->TargetObj.get()));
  // Counts the pieces by walking the panel, and the assertion in the loop also demands that the
  // panel holds nothing else. Three pieces go with the four pictures of the bag, which run from
  // none to three.
  int pieces = 0;
  const engine::Transform& panel = two->DragItems->sceneObject()->transform();
  for (size_t i = 0; i < panel.childCount(); ++i) {
    auto* piece = panel.GetChild(i)->sceneObject()->GetComponent<Task12Game2DragItem>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Posobj.get(), two->TargetObj.get());
    EXPECT_TRUE(HasCollider(piece));
    EXPECT_NE(piece->sceneObject()->GetComponent<engine::ui::CanvasGroup>(), nullptr);
    ++pieces;
  }
  EXPECT_EQ(pieces, 3);
  engine::Object::DestroyImmediate(root);
}

// The first game pairs four pots with two cars, and the second needs a cab with a wheel to turn.
// The lists are checked by position, as the pots name the cars in a fixed order.
TEST_F(BusPackageLoad, ActThirteenHasFourPotsForBothCarsCarsOfFourColoursAndAWheelInItsCab) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task13Page.template");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task13Page>();
  ASSERT_NE(page, nullptr);
  auto* one = Node(page, "mGame1")->GetComponent<Task13Game1>();
  ASSERT_NE(one, nullptr);
  ASSERT_NE(Node(page, "mGame2")->GetComponent<Task13Game2>(), nullptr);
  EXPECT_FALSE(one->sceneObject()->activeSelf());
  EXPECT_FALSE(Node(page, "mGame2")->activeSelf());
  ASSERT_TRUE(one->Car1 && one->Car2 && one->DragItems);
  for (const auto* car : {one->Car1.get(), one->Car2.get()}) {
    SCOPED_TRACE(car->sceneObject()->name());
    EXPECT_TRUE(HasCollider(car));
    // The list holds pointers to the four references of the car, which avoids copying them. That
    // is why each is dereferenced once for the null check and once more to reach its object.
    for (const auto* layer : {&car->Blue1, &car->Green2, &car->Red3, &car->Yellow4}) {
      ASSERT_TRUE(*layer);
      EXPECT_FALSE((*layer)->activeSelf()) << "uncoloured until the first pot";
    }
  }
  const engine::Transform& pots = one->DragItems->transform();
  ASSERT_EQ(pots.childCount(), 4u);
  std::set<int> colours;
  for (size_t i = 0; i < pots.childCount(); ++i) {
    auto* pot = pots.GetChild(i)->sceneObject()->GetComponent<Task13Game1DragItem>();
    ASSERT_NE(pot, nullptr);
    colours.insert(pot->ColorID);
    EXPECT_TRUE(HasCollider(pot));
    // Every pot can go to either car and names them in the same order, Car1 at index 0 and Car2 at
    // index 1. A pot that knew one car alone could not be used on the other.
    ASSERT_EQ(pot->Posobjs.size(), 2u);
    EXPECT_EQ(pot->Posobjs[0].get(), one->Car1.get());
    EXPECT_EQ(pot->Posobjs[1].get(), one->Car2.get());
  }
  // The four ids are the digits that end the names of the layer fields, 1 for Blue1 up to 4 for
  // Yellow4. The set demands one pot for each and leaves the order of the pots free.
  EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4}));
  ASSERT_EQ(one->colorEffItems.size(), 4u);
  for (const auto& glow : one->colorEffItems) {
    ASSERT_TRUE(glow);
    EXPECT_FALSE(glow->activeSelf());
  }
  auto* cab = Node(page, "mGame2/Cab")->GetComponent<kit::Task13Cab>();
  ASSERT_NE(cab, nullptr);
  ASSERT_TRUE(cab->SteeringWheel && cab->BGAnimator);
  EXPECT_EQ(cab->PointerList.size(), 2u);
  // The wheel uses the drag component named after act 12, and it must sit on the node that the cab
  // refers to as its wheel.
  EXPECT_NE(cab->SteeringWheel->sceneObject()->GetComponent<Task12SteeringWheelDrag>(), nullptr);
  EXPECT_NE(Node(page, "mGame2/Road/LeftCar"), nullptr);
  engine::Object::DestroyImmediate(root);
}

// The first scene relies on a cab view that is not below it but next to it, so the view is looked
// up in the same way the scene does it. The second scene has a row with one gap and four faces,
// one of which is right.
TEST_F(BusPackageLoad, ActFourteenHasItsClockLightAFiveCabViewBesideItAndOneRightFaceOfFourForTheGap) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task14Page.template");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task14Page>();
  ASSERT_NE(page, nullptr);
  auto* one = Node(page, "mGame1")->GetComponent<Task14Game1>();
  auto* two = Node(page, "mGame2")->GetComponent<Task14Game2>();
  ASSERT_TRUE(one != nullptr && two != nullptr);
  ASSERT_TRUE(one->ClockLight);
  EXPECT_FALSE(one->ClockLight->activeSelf());
  // The cab view the first scene looks for beside itself, with five cabs each with its clock light.
  engine::SceneObject* view = kit::Expand::FindBrother(*one, "DefaultCab");
  ASSERT_NE(view, nullptr);
  auto* control = view->GetComponent<DefaultCabControl>();
  ASSERT_NE(control, nullptr);
  // The expected number comes from the data model's constant, so the page has to follow if the
  // game's number of cabs changes.
  ASSERT_EQ(control->Cabs.size(), static_cast<size_t>(CabDataModel::kCabCount));
  for (const auto& cab : control->Cabs) {
    ASSERT_TRUE(cab);
    SCOPED_TRACE(cab->sceneObject()->name());
    auto* light = cab->transform().Find("CabArea/Cab/TimeBG/TimeLight");
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->object().activeSelf()) << "lit until nine";
    EXPECT_TRUE(cab->BGAnimator && cab->SteeringWheel);
    EXPECT_EQ(cab->PointerList.size(), 2u);
  }
  ASSERT_TRUE(two->guideDragObj);
  EXPECT_FALSE(two->guideDragObj->activeSelf());
  EXPECT_TRUE(HasAnimations(two->SmallBoomStarSkeletonControl.get(), {"animation"}));
  auto* gap = Node(page, "mGame2/Gap")->GetComponent<Task14Game2ResponseItem>();
  ASSERT_NE(gap, nullptr);
  EXPECT_TRUE(HasCollider(gap));
  ASSERT_FALSE(gap->SuccObj.empty());
  for (const auto& shown : gap->SuccObj) EXPECT_FALSE(shown->activeSelf());
  const engine::Transform& faces = Node(page, "mGame2/Candidates")->transform();
  ASSERT_EQ(faces.childCount(), 4u);
  // Adding up the Correct flags shows that there is exactly one right face: 0 would leave the row
  // without a solution, and 2 would accept a second time. A separate check below says which face
  // it has to be.
  int right = 0;
  for (size_t i = 0; i < faces.childCount(); ++i) {
    auto* face = faces.GetChild(i)->sceneObject()->GetComponent<Task14Game2DragItem>();
    ASSERT_NE(face, nullptr);
    right += face->Correct ? 1 : 0;
    EXPECT_TRUE(HasCollider(face));
    // Right and wrong faces alike point to the one gap, so a wrong face can be dropped there too
    // and is judged by its flag.
    ASSERT_EQ(face->Posobjs.size(), 1u);
    EXPECT_EQ(face->Posobjs[0].get(), gap);
    auto* animator = face->sceneObject()->GetComponent<engine::anim::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->hasController());
  }
  EXPECT_EQ(right, 1);
  EXPECT_TRUE(Node(page, "mGame2/Candidates/CandidateNine")->GetComponent<Task14Game2DragItem>()->Correct)
      << "nine o'clock continues six, seven, eight";
  engine::Object::DestroyImmediate(root);
}

// Checks the cap, the hidden hints and the parts that the fuel gun needs. SetVariables is called
// first because the nodes are then read through GetVariable.
TEST_F(BusPackageLoad, ActFifteenHasTheFuelCapToTapAPumpWithItsGunAndAHoseOfFivePoints) {
  engine::SceneObject* root = Load(kTemplates + "MainTask/Task15Page.template");
  ASSERT_NE(root, nullptr);
  auto* page = root->GetComponent<Task15Page>();
  ASSERT_NE(page, nullptr);
  page->SetVariables();
  ASSERT_NE(page->GetVariable("mBtnTyre")->GetComponent<engine::ui::Button>(), nullptr);
  for (const char* hidden : {"mTyreLight", "mGuideClickHand", "mEnd"}) EXPECT_FALSE(page->GetVariable(hidden)->activeSelf()) << hidden;
  auto* gun = page->GetVariable("mGun1")->GetComponent<Task15GunControl>();
  ASSERT_NE(gun, nullptr);
  ASSERT_TRUE(gun->CricelTemplate && gun->StartPos && gun->LineRenderer && gun->GunHand);
  EXPECT_FALSE(gun->CricelTemplate->activeSelf()) << "a template, not a circle";
  // The hose is a line through five points, and the template has to bring that number along.
  EXPECT_EQ(gun->LineRenderer->positionCount(), 5);
  // Position and scale are compared exactly, without a tolerance. That works because the template
  // gives whole numbers and nothing has moved the gun yet.
  EXPECT_EQ(gun->GunHand->transform().localPosition(), engine::Vec3(0, 0, 0)) << "put back, the gun is at home";
  EXPECT_EQ(gun->GunHand->transform().localScale(), engine::Vec3(1, 1, 1));
  engine::Object::DestroyImmediate(root);
}

// Unlike the other tests of this fixture it loads no single template but starts the game with
// Enter. It then checks the framework's UI roots, the navigator's log entry, the cab data and that
// the start logged no errors.
TEST_F(BusPackageLoad, TheEntranceSceneStartsTheFrameworkBelowTheHubsOverlay) {
  Enter();
  for (const char* path :
       {"GameFramework/UIRoot/RootUINode", "GameFramework/UIRoot/TopUINode", "GameFramework/UIRoot/GmUINode"})
    EXPECT_NE(engine::SceneObject::Find(path), nullptr) << path;
  // A negative sorting order puts the sub-game's whole UI below canvases of order 0 and above, so
  // the hub can draw over it without knowing its pages.
  EXPECT_LT(
      engine::SceneObject::Find("GameFramework/UIRoot")->GetComponent<engine::ui::Canvas>()->sortingOrder, 0);
  EXPECT_TRUE(world.log().Contains("[page] open MainTaskHelperPage"));
  EXPECT_NE(OrvoFramework::GameMain::DataModel()->GetGlobalControl<CabDataModel>(), nullptr);
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

// The layout rules on every screen of acts 1 and 2 as the child sees it: the navigator's buttons over the
// act page, and the message box on its own, as it covers the page below.
class BusPageLayout : public testing::BusVisit {
 protected:
  // What the acts cover on purpose: a finding that names both nodes of a row is expected.
  struct Intended {
    const char* node;
    const char* over;
    const char* why;
  };
  // Both texts must occur in a finding for it to be excused. The first ends in a slash and so
  // matches any node below MinuteTable, while the second ends in the closing quote and so matches
  // mSkeletonBG itself but no node below it. Keep these endings when adding an entry, or the
  // exception grows wider than meant.
  static constexpr Intended kIntended[] = {
      {"Task2Page(Clone)/MinuteTable/", "Task2Page(Clone)/mSkeletonBG'",
       "act 2's introduction shows the mother and the tutorial on a backdrop over the whole page"}};

  // Dereferences the result of Find at once, so it may be used only after the visit has begun and
  // the framework's root exists.
  static engine::SceneObject& Screen() { return *engine::SceneObject::Find("GameFramework/UIRoot"); }
  // Runs the layout checker over root and reports each finding that kIntended does not excuse;
  // what is the name of the moment in the failure text. The overlay is created at the first check
  // of the whole screen and used again for later ones. A check of another root, such as the
  // message box, does not create it.
  void ExpectLayout(engine::SceneObject& root, const std::string& what) {
    // On a visit from the hub its in-game overlay lies above every act page.
    if (&root == &Screen() && overlay_ == nullptr) {
      overlay_ = shell::testing::ShowInGameOverlay(world, root);
      ASSERT_NE(overlay_, nullptr);
    }
    // Pages opened since the last check may have been added after the overlay and would then lie
    // above it. Moving it to the end of its siblings before each check restores the order the
    // child sees.
    if (overlay_ != nullptr) overlay_->transform().SetAsLastSibling();
    // One step lets the world take in the new order, and whatever the test has just changed,
    // before positions are measured.
    world.Step();
    for (const std::string& finding : engine::ui::testing::CheckLayout(root)) {
      // The excuse is tried on each finding separately, and the rest go on to be reported.
      // ADD_FAILURE does not stop the test, so one run shows all the findings of a screen.
      const bool intended = std::any_of(std::begin(kIntended), std::end(kIntended), [&](const Intended& i) {
        return finding.find(i.node) != std::string::npos && finding.find(i.over) != std::string::npos;
      });
      if (!intended) ADD_FAILURE() << what << ": " << finding;
    }
  }
  template <class T>
  T* Act() const {
    return Page<T>();
  }
  engine::Vec2 At(const engine::Component* c) const { return ScreenOf(*c->sceneObject()); }
  // Null until the first check of the whole screen. GoogleTest makes a new fixture object for each
  // test, so an overlay is not carried over from one test to the next.
  engine::SceneObject* overlay_ = nullptr;
  // Fries one round: drags the pancakes at indices a and b to the pan, starts it, and waits until
  // the frying is over. The wait is for Frying to be false, so it relies on the tap having started
  // the round. A failed assertion leaves this helper, not the test that called it.
  void Fry(int a, int b) {
    auto* act = Act<Task2Page>();
    for (int i : {a, b}) DragAlong(At(act->Flatbreads.at(static_cast<size_t>(i)).get()), {At(act->PotItem)});
    Tap(act->GetVariable("mBtnStart"));
    ASSERT_TRUE(world.RunUntil([&] { return !act->Frying(); }, 10.0));
    world.RunFor(1.2);
  }
};

TEST_F(BusPageLayout, EveryScreenOfActsOneAndTwoKeepsTheLayoutRules) {
  // Both acts recorded: the navigator shows its buttons on both.
  testing::WriteFile(RecordPath(), testing::RecordOf({1, 2}));
  // Comes after the record is written, so that the visit starts with both acts already in it.
  Enter();
  auto* one = Act<Task1Page>();
  // The number is an upper limit in seconds of game time, not a fixed delay: the wait ends as soon
  // as the condition holds. The condition is the point at which the screen is ready to be checked.
  ASSERT_TRUE(world.RunUntil([&] { return one->GetNodeActive("mHintClickBoyHand"); }, 20.0));
  ASSERT_TRUE(NextShown());
  ExpectLayout(Screen(), "act 1, the boy asleep");
  Tap(one->GetVariable("mBoySkeleton"));
  ASSERT_TRUE(world.RunUntil([&] { return one->IsTimer; }, 30.0)) << world.log().Joined();
  Settle();
  ExpectLayout(Screen(), "act 1, the clock to mend");
  // Lets more than ten seconds pass without touching anything, which brings up the flashing
  // pieces. An input placed between the last check and this line would change what the next check
  // sees.
  world.RunFor(10.5);
  ExpectLayout(Screen(), "act 1, the pieces flashing");

  // Calls the navigator's handler directly and then waits for the act to change, so this step does
  // not depend on where the button lies.
  Nav()->BtnNextClicked();
  ASSERT_TRUE(world.RunUntil([&] { return OpenAct() == 2; }, 3.0));
  auto* two = Act<Task2Page>();
  // The introduction shows its two skeletons one after the other. During this part the backdrop
  // covers the minute table, which is the overlap kIntended allows.
  for (const char* shown : {"mSkeleton1Control", "mSkeleton2Control"}) {
    ASSERT_TRUE(world.RunUntil([&] { return two->GetNodeActive(shown); }, 20.0)) << shown;
    ExpectLayout(Screen(), std::string("act 2, the introduction's ") + shown);
  }
  ASSERT_TRUE(world.RunUntil([&] { return two->Flatbreads.at(0)->canDrag; }, 40.0)) << world.log().Joined();
  ASSERT_TRUE(PreShown() && NextShown());
  ExpectLayout(Screen(), "act 2, the pancakes on the plate");
  // Puts two pancakes in the pan without starting it, so that the full pan can be checked at rest.
  // Fry then drags the same two again from wherever they lie.
  for (int i : {0, 1}) DragAlong(At(two->Flatbreads.at(static_cast<size_t>(i)).get()), {At(two->PotItem)});
  ExpectLayout(Screen(), "act 2, two pancakes in the pan");
  // The two rounds with the same pair are a deliberate mistake: pancakes 0 and 1 have been in the
  // pan twice, and pancake 2 not at all. That leads to the restart button, which is the next
  // screen to check.
  Fry(0, 1);
  Fry(0, 1);
  Settle();
  ASSERT_TRUE(two->GetNodeActive("mBtnRestartGame"));
  ExpectLayout(Screen(), "act 2, the restart");
  Tap(two->GetVariable("mBtnRestartGame"));
  // The good plan in three rounds: 0 and 1, then 0 and 2, then 1 and 2. Each pancake is in the pan
  // exactly twice, once per side, and the pan is full each time. Finishing this way opens the
  // input frame.
  Fry(0, 1);
  Fry(0, 2);
  Fry(1, 2);
  ASSERT_TRUE(two->GetNodeActive("mInputFrame"));
  Tap(two->GetVariable("mBtnInput"));
  ExpectLayout(Screen(), "act 2, the keypad");
  // Gives the wrong answer 5 three times. The keypad is already open for the first try and is
  // opened again for the second and third. After the first two the test waits until the field is
  // empty again; after the third the page shows the answer, so there is no such wait.
  for (int wrong = 1; wrong <= 3; ++wrong) {
    if (wrong > 1) Tap(two->GetVariable("mBtnInput"));
    Tap(Node(two, "mInputFrame/mNumericKeypad/Key5"));
    world.RunFor(0.2);
    if (wrong < 3) {
      ASSERT_TRUE(world.RunUntil([&] { return two->GetLabelText("mTextInput").empty(); }, 10.0));
    }
  }
  ASSERT_TRUE(two->GetNodeActive("mErrorTextInput"));
  ExpectLayout(Screen(), "act 2, the answer shown");

  for (int style : {0, 1}) {
    SCOPED_TRACE(style);
    // The arguments go by position: style, title, message, then text and action of the sure
    // button, then text and action of the cancel button. The types are spelled out because a
    // literal is not a std::string and a lambda is not a std::function.
    OrvoFramework::UIArgs args = {style,
                                  std::string("提示"),
                                  std::string("要离开吗？"),
                                  std::string("确定"),
                                  std::function<void()>([] {}),
                                  std::string("取消"),
                                  std::function<void()>([] {})};
    OrvoFramework::GameMain::UI()->OpenUI<BusMessageBoxPage>(args);
    ASSERT_TRUE(world.RunUntil([&] { return Page<BusMessageBoxPage>() != nullptr; }, 3.0));
    Settle();
    // Checks the box's own node instead of the whole screen, as findings between the box and the
    // page it covers would say nothing about the layout of either.
    ExpectLayout(*Page<BusMessageBoxPage>()->sceneObject(), "message box style " + std::to_string(style));
    Tap(Page<BusMessageBoxPage>()->GetVariable("mBtnSure"));
  }
}

TEST_F(BusPageLayout, EveryScreenOfActThreeKeepsTheLayoutRules) {
  // This act recorded too: the navigator shows both its buttons.
  EnterAndOpen(3, 3);
  auto* act = Act<Task3Page>();
  ASSERT_TRUE(PreShown() && NextShown());
  // Goes through the boards in the order the act shows them. The number of cars is part of the
  // message, so a failure says which board it was found on.
  for (CarConntrol* board : {act->Car4Control, act->Car6Control, act->Car9Control}) {
    const std::string what = "act 3, the board of " + std::to_string(board->Cars.size()) + " cars";
    ASSERT_TRUE(world.RunUntil([&] { return board->IsCanRest(); }, 30.0)) << what;
    ExpectLayout(Screen(), what);
    // A car highlighted shows its ring and a face.
    Tap(act->GetVariable("mBtnRestartGame"));
    // A short run is enough for the highlight to appear, and the check has to come before it is
    // gone again.
    world.RunFor(0.1);
    ExpectLayout(Screen(), what + ", a car highlighted");
    // Ends the board without playing it, by setting its flag and closing it, so that the act moves
    // on and the loop can wait for the next board.
    board->GameEnd = true;  // on to the next board
    board->OnClose();
  }
  // Puts the clock at its full time instead of waiting for it to run out, and then waits for the
  // page to notice.
  act->TimeControl->CurTime = act->TimeControl->TotalTime;
  ASSERT_TRUE(world.RunUntil([&] { return act->GetNodeActive("mTimeUp"); }, 3.0));
  ExpectLayout(Screen(), "act 3, time up");
}

TEST_F(BusPageLayout, EveryScreenOfActFourKeepsTheLayoutRules) {
  // This act recorded too: the navigator shows both its buttons.
  EnterAndOpen(4, 4);
  auto* act = Act<Task4Page>();
  ASSERT_TRUE(PreShown() && NextShown());
  for (Task4ClickCarControl* board : {act->Car6Control, act->Car9Control}) {
    const std::string what = "act 4, the board of " + std::to_string(board->Cars.size()) + " cars";
    ASSERT_TRUE(world.RunUntil([&] { return board->CanClick; }, 30.0)) << what;
    ExpectLayout(Screen(), what + ", every car lit");
    // Picks a car that is certainly wrong, whatever the current question is: car 1, unless that is
    // the right one, and then car 2. If CorrectID is 1 the tap goes to car 2; if it is 5 the tap
    // goes to car 1.
    Tap(board->GetCarByID(board->CorrectID() == 1 ? 2 : 1)->sceneObject());
    ExpectLayout(Screen(), what + ", a wrong car marked");
    // Taps are accepted again after the wrong mark has run its course. The board is ended only
    // then, so the mark does not run on into the next one.
    ASSERT_TRUE(world.RunUntil([&] { return board->CanClick; }, 10.0));
    board->GameEnd = true;  // on to the next board
  }
}

TEST_F(BusPageLayout, EveryScreenOfActFiveKeepsTheLayoutRules) {
  // This act recorded too: the navigator shows both its buttons.
  EnterAndOpen(5, 5);
  auto* act = Act<Task5Page>();
  // The parts can be dragged from a certain moment on; a drag before that would have no effect,
  // and the bus would stay unfinished.
  ASSERT_TRUE(world.RunUntil([&] { return act->DragItems.front()->isDrag; }, 10.0));
  ExpectLayout(Screen(), "act 5, the parts in the tray");
  // Each part goes to its own place, with the positions read just before the drag. After the last
  // one the bus is complete and the end node appears.
  for (const auto& part : act->DragItems) DragAlong(At(part.get()), {At(part->Posobj.get())});
  ASSERT_TRUE(world.RunUntil([&] { return act->GetNodeActive("mEnd"); }, 3.0));
  ExpectLayout(Screen(), "act 5, the bus built");
}

TEST_F(BusPageLayout, EveryScreenOfActSixKeepsTheLayoutRules) {
  // This act recorded too: the navigator shows both its buttons.
  EnterAndOpen(6, 6);
  auto* act = Act<Task6Page>();
  Settle();
  ExpectLayout(Screen(), "act 6, the wardrobe closed");
  for (int stage = 0; stage < 4; ++stage) {
    const std::string what = "act 6, stage " + std::to_string(stage + 1);
    Task6DragItem* right = act->Piece(stage, "Correct");
    // Waits for two things. Draggable concerns the piece itself, while activeInHierarchy also
    // needs its parents to be shown, so a piece that is ready but still out of sight does not end
    // the wait.
    ASSERT_TRUE(world.RunUntil([&] { return right->Draggable() && right->sceneObject()->activeInHierarchy(); }, 15.0))
        << what;
    ExpectLayout(Screen(), what);
    // Putting on the right piece both gives the next screen to check and lets the act go on to the
    // stage the next pass of the loop waits for.
    DragAlong(At(right), {At(right->Posobj.get())});
    ExpectLayout(Screen(), what + ", the right piece worn");
  }
}

// The clock acts' screens: the three faces, the time in digits, the question's faces, the clock to set.
class BusClockLayout : public BusPageLayout {
 protected:
  // One walk serves both clock acts. ActPage gives the page class, and act is the number used both
  // to open it and to name it in messages.
  template <class ActPage>
  void ExpectEveryScreenKept(int act) {
    // This act recorded too: the navigator shows both its buttons.
    EnterAndOpen(act, act);
    ASSERT_TRUE(PreShown() && NextShown());
    auto* page = Act<ActPage>();
    const std::string name = "act " + std::to_string(act);
    auto* one = page->GameScene1;
    ASSERT_TRUE(world.RunUntil([&] { return one->CanClick; }, 20.0));
    ExpectLayout(Screen(), name + ", the three faces");
    // Tapping ClickClock8 leads to the time in digits. The wait that follows is long because it
    // includes whatever the scene plays first.
    Tap(one->ClickClock8->sceneObject());
    ASSERT_TRUE(world.RunUntil([&] { return one->Time8->activeSelf(); }, 30.0));
    world.RunFor(1.0);
    ExpectLayout(Screen(), name + ", the time in digits");
    auto* two = page->GameScene2;
    // Answers three questions to get to the last scene. They share one layout, so the first alone
    // is checked; the others are just played.
    for (int q = 0; q < 3; ++q) {
      ASSERT_TRUE(world.RunUntil([&] { return two->Answerable(); }, 30.0)) << q;
      world.Step(2);
      if (q == 0) ExpectLayout(Screen(), name + ", a question");
      // The page is asked for the right face of the current question, so the walk works in
      // whatever order the questions come.
      Tap(two->GetCurrentCoutCorrect()->sceneObject());
    }
    ASSERT_TRUE(world.RunUntil([&] { return page->GetNodeActive("mGameScene3"); }, 10.0));
    world.Step(2);
    ExpectLayout(Screen(), name + ", the clock to set");
  }
};

TEST_F(BusClockLayout, EveryScreenOfActSevenKeepsTheLayoutRules) { ExpectEveryScreenKept<Task7Page>(7); }
TEST_F(BusClockLayout, EveryScreenOfActElevenKeepsTheLayoutRules) { ExpectEveryScreenKept<Task11Page>(11); }

// Plays the counting part once wrongly and once rightly, then goes into the first sum. The screens
// checked are those with the most on them: the full queue, five in the place and a gap with its
// card.
TEST_F(BusPageLayout, EveryScreenOfActEightKeepsTheLayoutRules) {
  // This act recorded too: the navigator shows both its buttons.
  EnterAndOpen(8, 8);
  auto* act = Act<Task8Page>();
  ASSERT_TRUE(world.RunUntil([&] { return act->PlayerCtrl->SortObj.back()->activeSelf(); }, 30.0));
  ExpectLayout(Screen(), "act 8, the queue counted");
  auto* place = Node(act, "mGScene/mGameScene/mPlayerAre")->GetComponent<Task8Game1ResponseItem>();
  auto* walker = Node(act, "mGScene/mGameScene/mDragPlayer/Walker1")->GetComponent<Task8Game1DragItem>();
  ASSERT_TRUE(world.RunUntil([&] { return walker->Draggable(); }, 30.0));
  ExpectLayout(Screen(), "act 8, the people to drag");
  // The same walker is dragged each time, and its position is read anew for each drag. Five drags
  // are meant to exceed the four figures of the place, so this is the fullest state the screen can
  // be in.
  for (int i = 0; i < 5; ++i) DragAlong(At(walker), {At(place)});
  ExpectLayout(Screen(), "act 8, five in the place");
  Tap(place->ConfirmBtn->sceneObject());
  // After the wrong count of five has been confirmed, three drags and a second confirmation lead
  // on to the sums.
  for (int i = 0; i < 3; ++i) DragAlong(At(walker), {At(place)});
  Tap(place->ConfirmBtn->sceneObject());
  auto* panel = act->Game2Panel;
  // The list of drawn sums may still be empty while the act is changing over. The test for that
  // comes first in the condition, so front() is not called on an empty list.
  ASSERT_TRUE(world.RunUntil([&] { return !panel->RandomShuControls.empty() && panel->RandomShuControls.front()->Game2DragItems.front()->Draggable(); }, 20.0));
  ExpectLayout(Screen(), "act 8, a sum");
  // Takes the sum that was actually drawn, not a fixed one, and the card's own first gap, so the
  // drop is right whichever sum comes up.
  auto* sum = panel->RandomShuControls.front().get();
  auto* card = sum->Game2DragItems.front().get();
  DragAlong(At(card), {At(card->Posobjs.front().get())});
  ExpectLayout(Screen(), "act 8, a gap filled");
}

TEST_F(BusPageLayout, EveryScreenOfActNineKeepsTheLayoutRules) {
  // This act recorded too: the navigator shows both its buttons.
  EnterAndOpen(9, 9);
  auto* act = Act<Task9Page>();
  ASSERT_TRUE(world.RunUntil([&] { return act->State() == TaskState::GuideClickStart; }, 20.0));
  ExpectLayout(Screen(), "act 9, the rain and the tap hint");
  // Taps a point on the glass instead of a node. The state reached by the wait before it accepts
  // the tap and moves the act on; the same point ends the drag hint further down.
  input.Tap({200, 900});
  ASSERT_TRUE(world.RunUntil([&] { return act->State() == TaskState::GuideDragStart; }, 20.0));
  ExpectLayout(Screen(), "act 9, wiped and the drag hint");
  input.Tap({200, 900});
  // A few steps let the tap take effect before the umbrella is dragged.
  world.Step(3);
  auto* umbrella = Node(act, "Umbrella")->GetComponent<Task9DragItem>();
  DragAlong(At(umbrella), {At(umbrella->Posobj.get())});
  ExpectLayout(Screen(), "act 9, granny served");
}

TEST_F(BusPageLayout, EveryScreenOfActTenKeepsTheLayoutRules) {
  // This act recorded too: the navigator shows both its buttons.
  EnterAndOpen(10, 10);
  auto* act = Act<Task10Page>();
  ASSERT_TRUE(PreShown() && NextShown());
  auto* wallet = Node(act, "mScene1/mWallet")->GetComponent<Task10Scene1DragItem>();
  auto* board = Node(act, "mScene1/Board");
  ASSERT_TRUE(world.RunUntil([&] { return act->Scene1Panel->Scene1Hand->activeSelf(); }, 20.0));
  world.RunFor(1.0);
  ExpectLayout(Screen(), "act 10, the wallet and the guide hand");
  ASSERT_TRUE(world.RunUntil([&] { return wallet->Draggable(); }, 5.0));
  // The wallet hands out its notes one by one, so the same node is dragged three times and its
  // position is read afresh for each.
  for (int i = 0; i < 3; ++i) DragAlong(At(wallet), {ScreenOf(*board)});
  // Holds a note without letting go, because the layout with the large note in the hand exists
  // only between press and release. The short first move starts the drag, and the second carries
  // the note well away from the wallet.
  input.Press(At(wallet));
  input.Move(At(wallet) + engine::Vec2(40, 0));
  input.Move(At(wallet) + engine::Vec2(300, 100));
  world.Step(2);
  ExpectLayout(Screen(), "act 10, three notes on the board and the fourth held");
  // Lets go at the wallet instead of over the board, so the fourth note is not laid down. The loop
  // after it therefore still has three notes to bring, which makes six.
  input.Release(At(wallet));
  world.Step(3);
  for (int i = 3; i < 6; ++i) DragAlong(At(wallet), {ScreenOf(*board)});
  ExpectLayout(Screen(), "act 10, six notes on the board");
  auto* coins = Node(act, "mNewScene2/Coins")->GetComponent<Task10NewScene2ClickItem>();
  // Waits until the first coin, index 0, is the one that may be tapped. The coins are taken in
  // order from here on.
  ASSERT_TRUE(world.RunUntil([&] { return coins->_isCanClickIndex == 0; }, 20.0));
  ExpectLayout(Screen(), "act 10, the coins and the first guide");
  // After two taps the second coin is lit and the guide stands at the third, the state with both a
  // ring and a hand on the screen.
  for (int i = 0; i < 2; ++i) Tap(coins->_btns[static_cast<size_t>(i)]->sceneObject());
  ExpectLayout(Screen(), "act 10, a coin lit and the third guide");
  for (int i = 2; i < 5; ++i) Tap(coins->_btns[static_cast<size_t>(i)]->sceneObject());
  auto* note = Node(act, "mScene2/Note10")->GetComponent<Task10Scene2DragItem>();
  auto* exchange = Node(act, "mScene2/Exchange")->GetComponent<Task10Scene2ResponseItem>();
  ASSERT_TRUE(world.RunUntil([&] { return act->Scene2Panel->Scene2Hand->activeSelf(); }, 30.0));
  ExpectLayout(Screen(), "act 10, the 10-yuan note and the exchange");
  ASSERT_TRUE(world.RunUntil([&] { return note->Draggable(); }, 5.0));
  DragAlong(At(note), {At(exchange)});
  ASSERT_TRUE(world.RunUntil([&] { return exchange->Gold->activeSelf(); }, 5.0));
  ExpectLayout(Screen(), "act 10, ten coins counted out");
  auto* panel = act->NewScene3Panel;
  for (int i = 0; i < 3; ++i) {
    // The condition is read from left to right: the right round, then three drawn exchanges, and
    // only then the access by index. Without the size test in the middle the index could run past
    // a list that is still being filled.
    ASSERT_TRUE(world.RunUntil([&] {
      return panel->CurrentCount == i && panel->RandomRet.size() == 3u && panel->RandomRet[static_cast<size_t>(i)]->Game3DragItems->Draggable();
    }, 30.0));
    auto* money = panel->RandomRet[static_cast<size_t>(i)]->Game3DragItems.get();
    if (i == 0) ExpectLayout(Screen(), "act 10, an exchange to play");
    DragAlong(At(money), {At(money->Posobj.get())});
    // The counting is over when the text reaches the target's number: for a Count of 5 the test
    // waits for "X5". Waiting for the text keeps the check from catching the numbers half way.
    ASSERT_TRUE(world.RunUntil([&] { return money->Posobj->NumTxt->text == "X" + std::to_string(money->Posobj->Count); }, 5.0));
    if (i == 0) ExpectLayout(Screen(), "act 10, an exchange counted out");
  }
  auto* summary = act->NewScene4Panel;
  // The lines of the summary appear one by one, so the last one being shown means that the screen
  // is complete.
  ASSERT_TRUE(world.RunUntil([&] { return summary->Txts.back()->activeSelf(); }, 30.0));
  ExpectLayout(Screen(), "act 10, the summary");
}

TEST_F(BusPageLayout, EveryScreenOfActTwelveKeepsTheLayoutRules) {
  // This act recorded too: the navigator shows both its buttons.
  EnterAndOpen(12, 12);
  auto* act = Act<Task12Page>();
  auto* one = act->GameScene1;
  ASSERT_TRUE(world.RunUntil([&] { return one->GuideClickObj->activeSelf(); }, 20.0));
  ExpectLayout(Screen(), "act 12, the wallet");
  Tap(one->QianBao->sceneObject());
  // Waits for the fade to finish, so that the notes are fully shown before they are tapped and
  // measured.
  ASSERT_TRUE(world.RunUntil([&] { return one->DragItems->alpha >= 1.0f; }, 10.0));
  // With the notes in the order 5, 5, 10, 10, 1, 1 the indices 2, 4 and 5 are worth 10, 1 and 1,
  // together 12.
  for (int i : {2, 4, 5}) Tap(one->clickMoneyItems.at(static_cast<size_t>(i))->moneyBtn->sceneObject());
  ExpectLayout(Screen(), "act 12, three notes chosen");
  Tap(one->BtnSureScheme->sceneObject());
  // Confirming the choice opens the message box that asks about another way of paying. Cancel
  // declines it, and the scene then closes with its end panel.
  ASSERT_TRUE(world.RunUntil([&] { return Page<BusMessageBoxPage>() != nullptr; }, 3.0));
  Settle();
  ExpectLayout(*Page<BusMessageBoxPage>()->sceneObject(), "act 12, another way?");
  Tap(Page<BusMessageBoxPage>()->GetVariable("mBtnCancel"));
  ASSERT_TRUE(world.RunUntil([&] { return one->EndPanel->activeSelf(); }, 3.0));
  ExpectLayout(Screen(), "act 12, the oranges bought");
  auto* two = act->GameScene2;
  ASSERT_TRUE(world.RunUntil([&] { return two->CanClick; }, 10.0));
  ExpectLayout(Screen(), "act 12, the watermelon");
  Tap(two->XiGua->sceneObject());
  ASSERT_TRUE(world.RunUntil([&] { return two->GuideDragObj->activeSelf(); }, 10.0));
  ExpectLayout(Screen(), "act 12, the pieces");
}

TEST_F(BusPageLayout, EveryScreenOfActThirteenKeepsTheLayoutRules) {
  // This act recorded too: the navigator shows both its buttons.
  EnterAndOpen(13, 13);
  auto* act = Act<Task13Page>();
  auto* one = act->Game1;
  auto* blue = Node(act, "mGame1/DragItems/PotBlue")->GetComponent<Task13Game1DragItem>();
  // One pot stands for all of them: when the blue one can be dragged, the game has reached the
  // point where the pots are lit.
  ASSERT_TRUE(world.RunUntil([&] { return blue->Draggable(); }, 20.0));
  ExpectLayout(Screen(), "act 13, the pots lit");
  // Uses two different pots on the two cars, so the check that follows sees two colours at once.
  // With both cars coloured the act goes on to the road.
  DragAlong(At(blue), {At(one->Car1.get())});
  DragAlong(At(Node(act, "mGame1/DragItems/PotRed")->GetComponent<Task13Game1DragItem>()), {At(one->Car2.get())});
  ExpectLayout(Screen(), "act 13, both cars coloured");
  auto* wheel = Node(act, "mGame2/Cab/SteeringWheel")->GetComponent<Task12SteeringWheelDrag>();
  ASSERT_TRUE(world.RunUntil([&] { return wheel->CanDrag; }, 20.0));
  ExpectLayout(Screen(), "act 13, the wheel at the fork");
}

TEST_F(BusPageLayout, EveryScreenOfActFourteenKeepsTheLayoutRules) {
  // This act recorded too: the navigator shows both its buttons.
  EnterAndOpen(14, 14);
  auto* act = Act<Task14Page>();
  // The clock's light starts hidden in the template, so its appearance marks the moment the first
  // scene has reached the hour.
  ASSERT_TRUE(world.RunUntil([&] { return act->Game1->ClockLight->activeSelf(); }, 20.0));
  ExpectLayout(Screen(), "act 14, nine o'clock");
  auto* nine = Node(act, "mGame2/Candidates/CandidateNine")->GetComponent<Task14Game2DragItem>();
  ASSERT_TRUE(world.RunUntil([&] { return nine->Draggable(); }, 20.0));
  ExpectLayout(Screen(), "act 14, the row with its gap");
  // The drop goes to the gap's own position. The right face fits there, and the row is then
  // checked in its completed form.
  DragAlong(At(nine), {ScreenOf(*Node(act, "mGame2/Gap"))});
  ExpectLayout(Screen(), "act 14, the row completed");
}

TEST_F(BusPageLayout, EveryScreenOfActFifteenKeepsTheLayoutRules) {
  // This act recorded too: the navigator shows its buttons ("next" never on the last act).
  EnterAndOpen(15, 15);
  auto* act = Act<Task15Page>();
  ASSERT_TRUE(world.RunUntil([&] { return act->GetNodeActive("mTyreLight"); }, 20.0));
  ExpectLayout(Screen(), "act 15, the fuel cap lit");
  Tap(act->GetVariable("mBtnTyre"));
  // Runs a fixed time here, because the aim is a moment in the middle of the filling and not the
  // end of it. The wait after the check then covers the rest until the tank is full.
  world.RunFor(4.0);
  ExpectLayout(Screen(), "act 15, the fuel running");
  ASSERT_TRUE(world.RunUntil([&] { return act->GetNodeActive("mEnd"); }, 10.0));
  ExpectLayout(Screen(), "act 15, the tank full");
}

// Looks at the package in its packed form, where the other plain tests read the folder. The
// endings list the kinds of file the comparison is about, so a new kind of content needs its
// ending added here.
TEST(BusPackageContent, ThePackedPackageListsEveryFileAtItsAddress) {
  kit::testing::ExpectPackedPackageListsEveryFile(kPackage, "BusPackage",
                                                  {".template", ".engine", ".clip", ".sprite", ".skeleton", ".controller", ".anim"});
}

}  // namespace
}  // namespace orvo::bus
