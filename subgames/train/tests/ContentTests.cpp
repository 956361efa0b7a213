// The content check of the sub-game's package: every template and the scene load without an error, the
// pages carry the nodes their classes use, the animator states and skeleton animations that code plays
// exist, every address named by code or content is in the package, clips are placeholders of 0.5 to 2 s
// and pictures are descriptors with a size and a colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/anim/SkeletonData.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/core/Template.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/tests/LayoutCheck.h"
#include "shell/tests/InGameOverlay.h"
#include "subgames/train/chapter1/Chapter1MainUI.h"
#include "subgames/train/chapter1/Chapter1Play.h"
#include "subgames/train/chapter2/Chapter2MainUI.h"
#include "subgames/train/chapter2/Chapter2Play.h"
#include "subgames/train/shell/TdLevels.h"
#include "subgames/train/chapter3/Chapter3.h"
#include "subgames/train/chapter4/Chapter4.h"
#include "subgames/train/chapter5/Chapter5.h"
#include "subgames/train/chapter6/Chapter6.h"
#include "subgames/train/chapter7/Chapter7.h"
#include "subgames/train/chapter8/Chapter8.h"
#include "subgames/train/chapter10/Chapter10.h"
#include "subgames/train/chapter11/Chapter11.h"
#include "subgames/train/chapter12/Chapter12.h"
#include "subgames/train/chapter13/Chapter13.h"
#include "subgames/train/chapter14/Chapter14.h"
#include "subgames/train/chapter15/Chapter15.h"
#include "subgames/train/chapter16/Chapter16.h"
#include "subgames/train/chapter17/Chapter17.h"
#include "subgames/train/chapter18/Chapter18.h"
#include "subgames/train/chapter19/Chapter19.h"
#include "subgames/train/chapter9/Chapter9.h"
#include "subgames/train/shell/TdScrollLimit.h"
#include "subgames/kit/testing/PackageContent.h"
#include "subgames/train/tests/TrainWorld.h"

namespace orvo::train {
namespace {

using C = TdConstants;
using nlohmann::json;
using testing::kPackageDir;

// Load puts a short file name between this prefix and ".template", so the tables below can name
// templates by file alone.
const std::string kTemplates = "Assets/ProjectSpace/Traindriver/Templates/";

// The wrappers below and the packed-package test share this one view of the folder. It reads the
// files directly, so the plain TEST cases need no running world.
const kit::testing::PackageFolder kFolder(kPackageDir);
std::vector<std::string> Addresses(const std::string& suffix) { return kFolder.Addresses(suffix); }
bool InPackage(const std::string& address) { return kFolder.Holds(address); }
json Parse(const std::string& address) { return kFolder.Parse(address); }
using kit::testing::CollectAddresses;

// Addresses come from two sources: the constants that code uses, and the strings collected from
// templates, scenes and controllers. Either kind can go stale when a file is renamed, so both are
// looked up in the folder.
TEST(TraindriverPackageContent, EveryAddressThatCodeOrContentNamesIsInThePackage) {
  EXPECT_EQ(Parse("package.json").at("name"), "TraindriverPackage");
  for (int i = 0; i < C::kAddressCount; ++i) {
    const std::string address = C::kAllAddresses[i];
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: a constant that merely contains the package path further on fails.
    EXPECT_EQ(address.rfind("Assets/ProjectSpace/Traindriver/", 0), 0u) << address;
    EXPECT_TRUE(InPackage(address)) << address;
  }
  // A set, so an address named by many templates is looked up and reported once.
  std::set<std::string> named;
  for (const char* suffix : {".template", ".engine", ".controller"}) {
    for (const auto& file : Addresses(suffix)) CollectAddresses(Parse(file), named);
  }
  // Guards the loop below, which would pass without checking anything if the collector found no
  // addresses.
  EXPECT_GT(named.size(), 30u);
  for (const auto& address : named) EXPECT_TRUE(InPackage(address)) << address;
  EXPECT_TRUE(InPackage(testing::kEntrance));
}

TEST(TraindriverPackageContent, ClipsAreShortPlaceholdersAndPicturesHaveASizeAndAColour) {
  // Clips come with two source extensions, so both lists are joined before the count and the
  // length limits are applied. A new audio format would need its own suffix here.
  std::vector<std::string> clips = Addresses(".mp3.clip");
  for (const auto& wav : Addresses(".wav.clip")) clips.push_back(wav);
  EXPECT_GE(clips.size(), 20u);
  for (const auto& clip : clips) {
    // The access throws when the length is missing, so a clip without one fails the test instead
    // of slipping by on a default.
    const double length = Parse(clip).at("length").get<double>();
    EXPECT_GE(length, 0.5) << clip;
    EXPECT_LE(length, 2.0) << clip;
  }
  const auto sprites = Addresses(".png.sprite");
  // The minimum count keeps the loop from passing on an empty folder or a mistyped suffix.
  EXPECT_GE(sprites.size(), 20u);
  for (const auto& sprite : sprites) {
    const json d = Parse(sprite);
    EXPECT_EQ(d.at("size").size(), 2u) << sprite;
    EXPECT_TRUE(d.at("color").is_string()) << sprite;
  }
  // The suffix match takes the end of the address, so "x.png.sprite" does not count here; only a
  // raw picture file would.
  EXPECT_TRUE(Addresses(".png").empty()) << "pictures without art are descriptors";
}

class TraindriverPackageLoad : public testing::TrainVisit {
 protected:
  // Counts the errors logged since the world began, not since the last load. Callers take the
  // number before a load and compare it afterwards, so an earlier error is not blamed on the
  // template at hand.
  size_t Errors() {
    const auto entries = world.log().Entries();
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const engine::LogEntry& e) {
      return e.level == engine::LogLevel::Error;
    }));
  }
  // Returns null after recording a failure when the asset does not load, so each caller asserts on
  // the result. EXPECT is used because ASSERT cannot return from a function with a return value.
  // The caller owns the new root and destroys it when done.
  engine::SceneObject* Load(const std::string& file) {
    std::string error;
    auto asset = world.runtime().assets().LoadAs<engine::TemplateAsset>(kTemplates + file + ".template", &error);
    EXPECT_NE(asset, nullptr) << error;
    return asset ? engine::Instantiate(*asset, nullptr, &error) : nullptr;
  }
};

TEST_F(TraindriverPackageLoad, EveryTemplateLoadsAndEveryPageCarriesItsNodes) {
  // One row per page: the template's file name, the registered type name of its logic component,
  // and the variable names that must resolve to nodes.
  struct Page {
    const char* file;
    const char* component;
    std::vector<std::string> nodes;
  };
  // The names must match the template's variables letter for letter. The mask is "mMask" in
  // chapters 1, 15, 18 and 19 and "mask" in the other chapters, so a row copied from a neighbour
  // may need that name changed.
  const std::vector<Page> pages = {
      {"TdMainTaskHelperPage", "TdMainTaskHelperPage", {"mBtnPre", "mBtnNext", "mBtnEnglishTime"}},
      {"InitWindow", "TdMainTaskStart", {"mStartGameBtn"}},
      {"Chapter1UI", "Chapter1MainUI", {"mMainPlay", "mMask", "mUpBtn", "mLeftBtn", "mRightBtn", "mGuideClick", "mGuideDrag"}},
      {"Chapter2UI", "Chapter2MainUI", {"mMainPlay", "mask", "guideClick"}},
      {"Chapter3UI", "Chapter3MainUI", {"mMainPlay", "mask", "roleAnim", "guideDrag"}},
      {"Chapter4UI", "Chapter4MainUI", {"mMainPlay", "mask"}},
      {"Chapter5UI", "Chapter5MainUI", {"mMainPlay", "mask", "lineV", "lineH", "smallMap"}},
      {"Chapter6UI", "Chapter6MainUI", {"mMainPlay", "mask"}},
      {"Chapter7UI", "Chapter7MainUI", {"mMainPlay", "mask"}},
      {"Chapter8UI", "Chapter8MainUI", {"mMainPlay", "mask"}},
      {"Chapter9UI", "Chapter9MainUI", {"mMainPlay", "mask", "lineAnim"}},
      {"Chapter10UI", "Chapter10MainUI", {"mMainPlay", "mask"}},
      {"Chapter11UI", "Chapter11MainUI", {"mMainPlay", "mask"}},
      {"Chapter12UI", "Chapter12MainUI", {"mMainPlay", "mask", "play2", "mask2", "guideClick"}},
      {"Chapter13UI", "Chapter13MainUI", {"mMainPlay", "mask"}},
      {"Chapter14UI", "Chapter14MainUI", {"mMainPlay", "mask"}},
      {"Chapter15UI", "Chapter15MainUI", {"mMainPlay", "mMask", "mGuideClick", "mRawImage"}},
      {"Chapter16UI", "Chapter16MainUI", {"mMainPlay", "mask"}},
      {"Chapter17UI", "Chapter17MainUI", {"mMainPlay", "mask"}},
      {"Chapter18UI", "Chapter18MainUI", {"mMainPlay", "mMask", "mPosStar", "mGuideClick"}},
      {"Chapter19UI", "Chapter19MainUI", {"mMainPlay", "mMask", "mSuccImage", "mRawImage"}}};
  for (const Page& page : pages) {
    SCOPED_TRACE(page.file);
    // Taken before the load, so the comparison below sees just what this template adds to the log.
    const size_t errors = Errors();
    engine::SceneObject* root = Load(page.file);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Errors(), errors) << world.log().Joined();
    // Looked up by the base class so that one loop serves all pages. The next check then compares
    // the object's dynamic type with the table, which catches a template that carries another
    // page's class.
    auto* logic = root->GetComponent<OrvoFramework::TemplateLogicBase>();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(engine::TypeNameOf(typeid(*logic)), page.component);
    // The page is instantiated here without being opened through the UI, so its variables are
    // filled by hand before GetVariable is asked for them.
    logic->SetVariables();
    for (const auto& name : page.nodes) EXPECT_NE(logic->GetVariable(name), nullptr) << name;
    // Each root goes before the next one is loaded, so pages do not pile up in the world and mix
    // their nodes or log lines.
    engine::Object::DestroyImmediate(root);
  }
}

// The scene data the later chapters' play relies on.
TEST_F(TraindriverPackageLoad, TheLaterChaptersCarryTheSceneDataTheirPlayNeeds) {
  {
    SCOPED_TRACE("chapter 3");
    engine::SceneObject* root = Load("Chapter3UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter3LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->items.size(), 4u) << "four clothing slots";
    EXPECT_TRUE(play->errorRole && play->errorImg && play->scrollViewRect);
    EXPECT_NE(play->scrollViewRect->sceneObject()->GetComponent<engine::ui::ScrollRect>(), nullptr);
    EXPECT_NE(root->transform().Find("mMainPlay/TriggerArea"), nullptr);
    // Slots are compared by address. Each piece adds the slot it belongs to, and the loop over
    // play->items then requires every slot to be in the set. More pieces than slots are allowed,
    // but a slot that no piece points to fails.
    std::set<const Chapter3ResponseItem*> owned;
    for (auto* piece : root->GetComponentsInChildren<Chapter3DragItem>(true)) {
      ASSERT_TRUE(piece->Posobj && piece->play) << piece->sceneObject()->name();
      owned.insert(piece->Posobj.get());
      // Two levels up: the piece's parent is the list's content, and the content's parent is the
      // view that clips it. An extra wrapper node in the template would break this.
      EXPECT_NE(piece->transform().parent()->parent()->object().GetComponent<engine::ui::RectMask2D>(), nullptr)
          << "in the list's content, under its clipping view";
    }
    for (const auto& slot : play->items) {
      EXPECT_TRUE(owned.count(slot.get())) << "every slot has its piece";
      EXPECT_TRUE(slot->Image && slot->effNode1 && slot->play);
    }
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 4");
    engine::SceneObject* root = Load("Chapter4UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter4LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->CompleteCounts, 2);
    // Seats are reached by child position, not by name: five rows of five children make 25 seats.
    // A decorative child added to a row would change the count and fail here.
    ASSERT_EQ(play->rowList.size(), 5u);
    for (const auto& row : play->rowList) {
      ASSERT_EQ(row->transform().childCount(), 5u);
      for (size_t c = 0; c < 5; ++c) {
        auto& seat = row->transform().GetChild(c)->object();
        EXPECT_TRUE(seat.GetComponent<Chapter4ResponseItem>() && seat.GetComponent<engine::ui::CanvasGroup>() &&
                    seat.GetComponent<engine::ui::Image>());
      }
    }
    EXPECT_GE(play->dragList.size(), 4u);
    // Checked per entry, because a list of the right length can still hold empty references.
    for (const auto& item : play->dragList) EXPECT_TRUE(item && item->parent);
    EXPECT_TRUE(play->successObj && play->effNode && play->endEffNode && play->main);
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 5");
    engine::SceneObject* root = Load("Chapter5UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter5LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->points.size(), 8u) << "eight cities";
    // Eight points giving eight different numbers means there are no duplicates. The same set then
    // serves to check the links, since linkPoints names cities by number rather than by reference.
    std::set<int> indices;
    for (const auto& city : play->points) indices.insert(city->index);
    EXPECT_EQ(indices.size(), 8u) << "each city its own number";
    for (const auto& city : play->points) {
      EXPECT_TRUE(city->btn && city->activation && city->play) << city->index;
      // A link to a number that no city has fails, and the message shows both ends, for instance
      // "3 -> 9".
      for (int link : city->linkPoints) EXPECT_TRUE(indices.count(link)) << city->index << " -> " << link;
    }
    ASSERT_EQ(play->includePoints.size(), 2u);
    EXPECT_TRUE(play->car && play->footItemTemplate && play->footParent && play->startBtn && play->refreshBtn && play->succImg);
    // The route the child is asked for: six cities, found among all eight.
    for (const auto& city : play->points) city->isActive = true;
    // All eight cities were just switched on, so the search is free to use any of them and must
    // still come out with a path of six. Adding or removing a link in the template can change that
    // length.
    ASSERT_TRUE(play->FindPath());
    EXPECT_EQ(play->path.size(), 6u);
    // The opening's two map positions lie inside the scroll bounds, so the limiter leaves the moves alone.
    auto* limit = root->GetComponentInChildren<Chapter5ScrollLimit>(true);
    ASSERT_NE(limit, nullptr);
    // The limiter must act on the very node that carries the play, otherwise it would bound one
    // rectangle while another one moves.
    EXPECT_EQ(limit->content.get(), play->sceneObject()->GetComponent<engine::ui::RectTransform>());
    // The comparison is strict, so a position lying exactly on a bound fails too. Whoever narrows
    // the bounds or changes the opening's positions has to keep both points inside.
    for (engine::Vec2 p : {engine::Vec2{-40, -511}, engine::Vec2{-356, -77}}) {
      EXPECT_TRUE(p.x > limit->minX && p.x < limit->maxX && p.y > limit->minY && p.y < limit->maxY) << p.x << "," << p.y;
    }
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 6");
    engine::SceneObject* root = Load("Chapter6UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter6LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->items.size(), 4u);
    // The position in the list and the stored index must agree, so reordering the items in the
    // template without renumbering them fails.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(play->items[i]->index, i) << "the spots in corner order";
      EXPECT_TRUE(play->items[i]->play);
      EXPECT_NE(play->items[i]->sceneObject()->GetComponent<engine::ui::CanvasGroup>(), nullptr);
    }
    EXPECT_GE(play->effNodes.size(), 4u);
    EXPECT_TRUE(play->endEffNode && play->succImg && play->shuaziGo && play->trainMoveAnim);
    // The brush is found through the play's own reference, which also proves that shuaziGo points
    // at the draggable node. Its Posobj is a list here, while a chapter 3 piece has a single slot.
    auto* brush = play->shuaziGo->GetComponent<Chapter6DragItem>();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->Posobj.size(), 4u) << "the brush cleans every spot";
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 7");
    engine::SceneObject* root = Load("Chapter7UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter7LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->guideBtns.size(), 6u);
    const auto& mask = root->transform().Find("mask")->object();
    for (const auto& button : play->guideBtns) {
      ASSERT_TRUE(button);
      // Drawn after the mask, so the mask that covers the cab does not cover them.
      const auto* holder = &button->transform();
      while (holder->parent() != &root->transform()) holder = holder->parent();
      // Sibling indices can be compared only under one parent, so the loop above climbs from the
      // button to its ancestor directly below the root, where the mask sits as well. A higher
      // index is drawn later and so lies on top.
      EXPECT_GT(holder->GetSiblingIndex(), mask.transform().GetSiblingIndex());
    }
    EXPECT_TRUE(play->shakeBg && play->moveBg && play->lightImg && play->powerState1 && play->powerState2 &&
                play->acceleratorState1 && play->acceleratorState2 && play->succImg && play->mainUI && play->animator);
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 8");
    engine::SceneObject* root = Load("Chapter8UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter8LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    // The two lists run in parallel, so a level added without its prompt shows up as a difference
    // in size.
    ASSERT_EQ(play->levels.size(), play->audioNames.size()) << "a prompt for each level";
    EXPECT_TRUE(play->anim);
    for (const auto& level : play->levels) {
      ASSERT_TRUE(level);
      EXPECT_TRUE(level->correctBtn && level->effNode && level->play);
      EXPECT_FALSE(level->errorBtn.empty());
      // The right button must not also be listed as a wrong one, or a single tap would count as
      // both.
      for (const auto& wrong : level->errorBtn) EXPECT_NE(wrong.get(), level->correctBtn.get());
      // The state's name is data stored in the level, so it is looked up in the play's animator
      // here. A typing error in the template would otherwise show only when a child taps the wrong
      // button.
      EXPECT_TRUE(play->anim->HasState(0, engine::anim::Animator::StringToHash(level->errorAnimName))) << level->errorAnimName;
    }
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 9");
    engine::SceneObject* root = Load("Chapter9UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter9LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->items.size(), 6u) << "six passengers";
    ASSERT_EQ(play->dragItems.size(), 6u);
    EXPECT_EQ(play->effNodes.size(), 6u) << "an effect per passenger";
    EXPECT_TRUE(play->ZhanZhangBtn && play->ZZState1 && play->ZZState2);
    // Three numbers have to agree for each passenger: the list position, the index of the item and
    // the index of its drag item. Entry 2 in both lists must carry index 2, for example.
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(play->items[i]->index, static_cast<int>(i));
      const auto& drag = play->dragItems[i];
      EXPECT_EQ(drag->index, static_cast<int>(i));
      ASSERT_TRUE(drag->Posobj) << i;
      EXPECT_TRUE(drag->Posobj->play);
      // The safe passenger stands on its own place, which stays when the passenger is in danger.
      EXPECT_EQ(play->items[i]->transform().parent(), &drag->Posobj->transform());
    }
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 10");
    engine::SceneObject* root = Load("Chapter10UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter10LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->columCount, 10);
    ASSERT_TRUE(play->itemParents && play->dragImg && play->ticketNum);
    // The drag script, the canvas group and the collider must sit on the dragged picture itself.
    // The trigger area below needs a collider as well, since an overlap takes two.
    EXPECT_NE(play->dragImg->sceneObject()->GetComponent<Chapter10DragItem>(), nullptr);
    EXPECT_NE(play->dragImg->sceneObject()->GetComponent<engine::ui::CanvasGroup>(), nullptr);
    EXPECT_NE(play->dragImg->sceneObject()->GetComponent<engine::physics::Collider2D>(), nullptr);
    auto* area = root->transform().Find("mMainPlay/TriggerArea");
    ASSERT_NE(area, nullptr);
    EXPECT_NE(area->object().GetComponent<engine::physics::Collider2D>(), nullptr);
    engine::Object::DestroyImmediate(root);

    // The row: five seats, each with its parts, its own effect and a collider.
    engine::SceneObject* row = Load("Chapter10RowItem");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->transform().childCount(), 5u) << "A, B, C, D and F";
    for (size_t i = 0; i < 5; ++i) {
      engine::Transform* seat = row->transform().GetChild(i);
      SCOPED_TRACE(seat->object().name());
      auto* item = seat->object().GetComponent<Chapter10ResponseItem>();
      ASSERT_NE(item, nullptr);
      EXPECT_NE(seat->object().GetComponent<engine::physics::Collider2D>(), nullptr);
      ASSERT_TRUE(item->effNode);
      // The reference could point at a neighbour's effect and still be set, so the parent is
      // checked as well: success on one seat must not light up another.
      EXPECT_EQ(item->effNode->transform().parent(), seat) << "its own effect";
      EXPECT_FALSE(item->effNode->activeSelf());
      EXPECT_TRUE(item->seatID && item->haveGo && item->noneGo && item->roleImg) << "ID, Have, None and People";
    }
    engine::Object::DestroyImmediate(row);
  }
  {
    SCOPED_TRACE("chapter 11");
    engine::SceneObject* root = Load("Chapter11UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter11LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->levels.size(), 3u) << "three junctions";
    std::set<EChapter11AnswerType> ways;
    // Checks each junction by its place in the list, because its number and its animator state
    // both follow from it.
    for (size_t i = 0; i < play->levels.size(); ++i) {
      const auto& level = play->levels[i];
      ASSERT_TRUE(level && level->animator && level->skeletonGraphic);
      EXPECT_EQ(level->play.get(), play);
      EXPECT_EQ(level->levelID, static_cast<int>(i + 1));
      // Level numbers start at 1, so the entry at position 0 needs the state "Level1_in" and the
      // last of the three needs "Level3_in".
      const std::string state = "Level" + std::to_string(level->levelID) + "_in";
      EXPECT_TRUE(level->animator->HasState(0, engine::anim::Animator::StringToHash(state))) << state;
      // The skeleton must hang below its own level, so that it is shown and hidden together with
      // it.
      EXPECT_TRUE(level->skeletonGraphic->transform().IsChildOf(&level->transform()));
      ways.insert(level->answerType);
    }
    // Two different answers among three junctions, so always choosing the same side cannot be
    // right throughout.
    EXPECT_EQ(ways.size(), 2u) << "both ways are right somewhere";
    auto* ctrl = play->operationCtrl.get();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->play.get(), play);
    ASSERT_TRUE(ctrl->ChooseLeftBtn && ctrl->ChooseRightBtn && ctrl->VoiceBtn && ctrl->CorrectImg);
    ASSERT_TRUE(ctrl->anim) << "the display's animator";
    EXPECT_TRUE(ctrl->anim->HasState(0, engine::anim::Animator::StringToHash("FlagAnim")));
    // As many praise voices as there are junctions.
    EXPECT_EQ(ctrl->succVoices.size(), 3u);
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 12");
    engine::SceneObject* root = Load("Chapter12UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter12LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    auto* page = root->GetComponent<Chapter12MainUI>();
    EXPECT_EQ(play->mainUI.get(), page);
    ASSERT_EQ(play->items.size(), 4u) << "four carriages";
    for (const auto& carriage : play->items) {
      ASSERT_TRUE(carriage && carriage->State1 && carriage->State2 && carriage->EffNode);
      EXPECT_NE(carriage->sceneObject()->GetComponent<engine::physics::Collider2D>(), nullptr);
      EXPECT_FALSE(carriage->EffNode->activeSelf());
    }
    // One pile per material, each with its own carriage.
    const auto piles = root->GetComponentsInChildren<Chapter12DragItem>(true);
    ASSERT_EQ(piles.size(), 4u);
    std::set<int> materials;
    for (auto* pile : piles) {
      SCOPED_TRACE(pile->sceneObject()->name());
      materials.insert(pile->index);
      // These bounds are asserted, not just expected, because the index is used on the carriage
      // list right below. A negative value cast to size_t would become a huge position.
      ASSERT_GE(pile->index, 0);
      ASSERT_LT(pile->index, 4);
      EXPECT_EQ(pile->Posobj.get(), play->items[static_cast<size_t>(pile->index)].get());
      EXPECT_EQ(pile->play.get(), play);
      EXPECT_NE(pile->sceneObject()->GetComponent<engine::ui::CanvasGroup>(), nullptr);
      EXPECT_NE(pile->sceneObject()->GetComponent<engine::physics::Collider2D>(), nullptr);
    }
    // Four piles with four different numbers in the range 0 to 3 leave no carriage without a pile
    // and none with two.
    EXPECT_EQ(materials.size(), 4u);
    // The train scrolls sideways only, its content bounded.
    auto* limit = root->GetComponentInChildren<Chapter12ScrollLimit>(true);
    ASSERT_NE(limit, nullptr);
    ASSERT_TRUE(limit->scrollRect && limit->content);
    EXPECT_EQ(limit->content.get(), play->sceneObject()->GetComponent<engine::ui::RectTransform>());
    // The scroll view and the limiter must share one content node; otherwise the child would
    // scroll one rectangle while the limiter holds another.
    EXPECT_EQ(limit->scrollRect->content.get(), limit->content.get());
    EXPECT_FALSE(limit->scrollRect->vertical);
    // With equal bounds the content would have no room to move and the far carriages could not be
    // reached.
    EXPECT_LT(limit->minX, limit->maxX);
    // The pad: ten digits, clear and OK, the input, the four pictures and the star.
    auto* pad = root->GetComponentInChildren<Chapter12LevelPlay2>(true);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->mainUI.get(), page);
    // The loop goes over pointers to the members, so the twelve keys need to be of one and the
    // same type. It tests that each reference is set, without pressing anything.
    for (const auto* key : {&pad->btn0, &pad->btn1, &pad->btn2, &pad->btn3, &pad->btn4, &pad->btn5, &pad->btn6, &pad->btn7,
                            &pad->btn8, &pad->btn9, &pad->btnCancel, &pad->btnSure})
      EXPECT_TRUE(*key);
    EXPECT_TRUE(pad->text && pad->item0 && pad->item1 && pad->item2 && pad->item3 && pad->star);
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 13");
    engine::SceneObject* root = Load("Chapter13UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter13LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->lightEff && play->moveBg && play->shakeBg && play->animator);
    EXPECT_FALSE(play->animals.empty());
    for (const auto& sheep : play->animals) {
      ASSERT_TRUE(sheep && sheep->State1 && sheep->State2);
      // Both references could be set to the same node, and then switching from one state to the
      // other would show no change.
      EXPECT_NE(sheep->State1.get(), sheep->State2.get());
    }
    // Three buttons, drawn after (above) the mask.
    ASSERT_EQ(play->guideBtns.size(), 3u);
    auto* mask = root->transform().Find("mask");
    ASSERT_NE(mask, nullptr);
    for (const auto& button : play->guideBtns) {
      ASSERT_TRUE(button);
      // Compares the button's parent with the mask, not the button itself. That is meaningful only
      // while this parent sits directly below the root beside the mask; chapter 7 climbs to that
      // level instead.
      EXPECT_GT(button->transform().parent()->GetSiblingIndex(), mask->GetSiblingIndex());
    }
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 14");
    engine::SceneObject* root = Load("Chapter14UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter14LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->voiceBtn && play->lightBtn && play->lightEff && play->errorImg && play->correctRabbit && play->correctSheep);
    ASSERT_TRUE(play->sheepCollider && play->rabbititCollider && play->sheepBubbleAnim && play->rabbitBubbleAnim);
    // Both bubbles are played by one state name, so each of the two animators must have it.
    for (const auto* bubble : {&play->sheepBubbleAnim, &play->rabbitBubbleAnim})
      EXPECT_TRUE((*bubble)->HasState(0, engine::anim::Animator::StringToHash(Chapter14LevelPlay::kBubbleAnim)));
    // One zone of each type, each a collider; only the error zone starts hidden.
    for (EColliderType type : {EColliderType::Left, EColliderType::Right, EColliderType::Error}) {
      // The lookup is made by type and must also return the error zone, which is inactive at this
      // point; the last check in the loop confirms that it is.
      auto* zone = play->GetColliderPos(type);
      ASSERT_NE(zone, nullptr) << static_cast<int>(type);
      EXPECT_NE(zone->sceneObject()->GetComponent<engine::physics::Collider2D>(), nullptr);
      EXPECT_EQ(zone->sceneObject()->activeSelf(), type != EColliderType::Error);
    }
    // The two animals, each with its looks, its collider and its canvas group.
    const auto animals = root->GetComponentsInChildren<Chapter14DragItem>(true);
    ASSERT_EQ(animals.size(), 2u);
    std::set<EAnimalType> types;
    for (auto* animal : animals) {
      types.insert(animal->type);
      EXPECT_EQ(animal->play.get(), play);
      EXPECT_NE(animal->sceneObject()->GetComponent<engine::ui::CanvasGroup>(), nullptr);
      auto* looks = animal->sceneObject()->GetComponent<Chapter14ResponseItem>();
      ASSERT_NE(looks, nullptr);
      EXPECT_TRUE(looks->State1 && looks->State2);
      // Ties three things together: the animal's type, the play's collider field for that type,
      // and the node. Swapped fields in the template would let a drop be judged for the wrong
      // animal.
      auto* own = animal->type == EAnimalType::Sheep ? play->sheepCollider.get() : play->rabbititCollider.get();
      EXPECT_EQ(own->sceneObject(), animal->sceneObject());
    }
    EXPECT_EQ(types.size(), 2u) << "a sheep and a rabbit";
    EXPECT_EQ(play->animals.size(), 2u);
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 15 page");
    engine::SceneObject* root = Load("Chapter15UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter15LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->mainUI.get(), root->GetComponent<Chapter15MainUI>());
    ASSERT_TRUE(play->LockBtn && play->UnLockBtn);
    // One icon for each of the five cities that the map block below expects.
    ASSERT_EQ(play->showIconItems.size(), 5u);
    for (const auto& icon : play->showIconItems) {
      ASSERT_TRUE(icon && icon->progress && icon->selectedImg && icon->unSelectedImg);
      EXPECT_NE(icon->selectedImg->sceneObject()->GetComponent<engine::anim::Animator>(), nullptr);
    }
    auto* view = root->transform().Find("mRawImage")->object().GetComponent<engine::ui::RawImage>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->raycastTarget) << "taps go through to the map";
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 15 map");
    // The map is a template of its own and is not in the table of pages, so its clean load is
    // checked here.
    const size_t errors = Errors();
    engine::SceneObject* root = Load("Chapter15Scene");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Errors(), errors) << world.log().Joined();
    auto* scene = root->GetComponent<Chapter15SceneManager>();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->camera && scene->followCam && scene->carGo);
    EXPECT_EQ(scene->followCam->camera.get(), scene->camera->sceneObject());
    EXPECT_FLOAT_EQ(scene->followCam->transform().position().z, -10.0f);
    auto* train = scene->carGo->GetComponent<engine::anim::SkeletonAnimation>();
    ASSERT_TRUE(train && train->state());
    // The animations are looked up by these exact names, one for each direction of travel.
    for (const char* animation : {"left", "right", "up", "down"}) EXPECT_NE(train->state()->data().FindAnimation(animation), nullptr) << animation;
    // The map's cell (0, 0) corner at world (-8, -8), and something under the map for taps to hit.
    engine::Transform& map = *scene->carGo->transform().parent();
    // The car's parent serves as the map's origin. Converting to Vec2 drops the depth, so only x
    // and y are compared.
    EXPECT_EQ(engine::Vec2(map.position()), engine::Vec2(-8.0f, -8.0f));
    EXPECT_FALSE(map.object().GetComponentsInChildren<engine::physics::Collider2D>(true).empty());
    std::set<int> cities;
    for (const auto& place : scene->placeItems) {
      ASSERT_TRUE(place && place->ReachImg && place->UnReachImg && place->skeletonAnim);
      cities.insert(place->index);
    }
    // City numbers start at 4. The map file uses the same values for city cells, which is why the
    // scan of dataList below takes values of 4 and more.
    EXPECT_EQ(cities, (std::set<int>{4, 5, 6, 7, 8}));
    // The shipped map: rows of equal length, each city once, and every city reachable from every spawn cell.
    scene->mapData = kit::MapData::Parse(testing::ReadFile(kPackageDir + "/" + C::Chapter15Map));
    ASSERT_TRUE(scene->mapData && scene->mapData->roadDataArr && scene->mapData->mapItems);
    for (const auto& row : *scene->mapData->roadDataArr) EXPECT_EQ(row.size(), scene->mapData->roadDataArr->front().size());
    scene->InitMap();
    // Keyed by city value, so five entries mean five different cities. The stored pointers lead
    // into dataList and hold only as long as that list is not rebuilt.
    std::map<int, const MapSceneMapData*> cityCells;
    for (const auto& cell : scene->dataList)
      if (cell.value >= 4) cityCells[cell.value] = &cell;
    EXPECT_EQ(cityCells.size(), 5u);
    EXPECT_GE(scene->mapData->mapItems->size(), 2u);
    for (const auto& spawn : *scene->mapData->mapItems) {
      // Asserted first because the next line reads the value through the same lookup; a spawn on a
      // blocked or absent cell would otherwise be a null access.
      ASSERT_NE(scene->GetGridObject(spawn.cx, spawn.cy), nullptr) << "a spawn cell is usable";
      EXPECT_EQ(scene->GetGridObject(spawn.cx, spawn.cy)->value, 0) << "no spawn on a city";
      // Each spawn is tried with each city, so two spawns and five cities make ten searches. One
      // changed road cell in the map file can cut off just one of these pairs.
      for (const auto& [value, cell] : cityCells) EXPECT_TRUE(scene->FindPath(spawn.cx, spawn.cy, cell->x, cell->y)) << value;
    }
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 16");
    engine::SceneObject* root = Load("Chapter16UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter16MainPlay>(true);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->mainUI.get(), root->GetComponent<Chapter16MainUI>());
    ASSERT_TRUE(play->topBtn && play->leftBtn && play->rightBtn && play->nextBtn && play->effNode && play->guideGo);
    // One landmark per type, each with three photos and three views; the mask lies above the buttons.
    std::set<BuildType> types;
    // The list may be in any order. Four levels holding four different types, as checked after the
    // loop, leave exactly one level per type.
    for (const auto& level : play->levels) {
      ASSERT_TRUE(level);
      types.insert(level->buildType);
      EXPECT_EQ(level->mainPlay.get(), play);
      EXPECT_TRUE(level->photoTopImg && level->photoLeftImg && level->photoRightImg);
      EXPECT_TRUE(level->buildTopImg && level->buildLeftImg && level->buildRightImg);
      EXPECT_TRUE(level->sceneObject()->activeSelf()) << "each draws its angles when it is made";
    }
    EXPECT_EQ(types.size(), 4u);
    EXPECT_EQ(play->levels.size(), 4u);
    auto* mask = root->transform().Find("mask");
    ASSERT_NE(mask, nullptr);
    // The indices are comparable because both nodes sit under the page's root. Moving the play
    // below a wrapper node would make this check meaningless.
    EXPECT_GT(mask->GetSiblingIndex(), play->transform().GetSiblingIndex());
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 17");
    engine::SceneObject* root = Load("Chapter17UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter17MainPlay>(true);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->mainUI.get(), root->GetComponent<Chapter17MainUI>());
    ASSERT_TRUE(play->scrollRect && play->scrollContent && play->carRoot && play->redLight && play->greenLight && play->zhanLan);
    // The view must scroll the same content that the play holds, or a position set by the play
    // would not be what the child sees.
    EXPECT_EQ(play->scrollRect->content.get(), play->scrollContent.get());
    EXPECT_FALSE(play->scrollRect->vertical);
    auto* limit = root->GetComponentInChildren<Chapter17ScrollLimit>(true);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->content.get(), play->scrollContent.get());
    EXPECT_FLOAT_EQ(limit->minX, -1920.0f) << "the road's end lies one screen on";
    EXPECT_FLOAT_EQ(limit->maxX, 0.0f);
    // Six stop positions with index 0 to 5 in the parked vehicles' group, each with its vehicle to drag.
    ASSERT_EQ(play->targetItem.size(), 6u);
    std::set<int> indices;
    for (const auto& stop : play->targetItem) {
      ASSERT_TRUE(stop && stop->car && stop->line && stop->effNode && stop->star);
      indices.insert(stop->index);
      EXPECT_EQ(stop->level.get(), play);
      EXPECT_NE(stop->car->GetComponent<engine::ui::Button>(), nullptr);
      EXPECT_NE(stop->sceneObject()->GetComponent<engine::physics::Collider2D>(), nullptr);
      EXPECT_EQ(stop->transform().parent(), &play->carRoot->transform()) << "it drives off with the group";
    }
    // Comparing whole sets catches a gap as well as a number out of range; with six stops it also
    // rules out a duplicate.
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3, 4, 5}));
    const auto vehicles = root->GetComponentsInChildren<Chapter17DragItem>(true);
    ASSERT_EQ(vehicles.size(), 6u);
    std::set<const Chapter17ResponseItem*> owned;
    for (auto* vehicle : vehicles) {
      ASSERT_TRUE(vehicle->Posobj);
      // Six vehicles must give six different stops. If two vehicles shared one, the set would hold
      // five entries and the size check after the loop would fail.
      owned.insert(vehicle->Posobj.get());
      EXPECT_NE(vehicle->sceneObject()->GetComponent<engine::ui::CanvasGroup>(), nullptr);
      EXPECT_NE(vehicle->sceneObject()->GetComponent<engine::physics::Collider2D>(), nullptr);
    }
    EXPECT_EQ(owned.size(), 6u) << "one vehicle per stop";
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 18");
    engine::SceneObject* root = Load("Chapter18UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter18LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->goLeftBtn && play->goRightBtn && play->goForwardBtn && play->refreshBtn);
    ASSERT_TRUE(play->rolePosition && play->succImg && play->starSkeleton && play->footItemTemplate && play->footParent);
    EXPECT_FALSE(play->footItemTemplate->activeSelf()) << "the footprint is a template";
    EXPECT_FALSE(root->transform().Find("mPosStar")->object().activeSelf()) << "shown by the opening";
    // The shipped map: rows of equal length, one goal, and the goal reachable from the start by the buttons.
    play->mapData = kit::MapData::Parse(testing::ReadFile(kPackageDir + "/" + C::Chapter18Map));
    ASSERT_TRUE(play->mapData && play->mapData->roadDataArr && play->mapData->mapItems && !play->mapData->mapItems->empty());
    for (const auto& row : *play->mapData->roadDataArr) EXPECT_EQ(row.size(), play->mapData->roadDataArr->front().size());
    play->InitMap();
    int goals = 0;
    for (const auto& cell : play->dataList) goals += cell.value == Chapter18LevelPlay::kGoal ? 1 : 0;
    EXPECT_EQ(goals, 1);
    // What has been visited is a cell together with a facing. The same cell reached while facing
    // another way offers other moves, so remembering the cell alone could cut off a route that
    // exists.
    std::set<std::pair<std::pair<int, int>, int>> seen;
    // Entries are taken from the back, so the search goes deep first. That is enough because the
    // question is whether the goal can be reached, not in how few moves. It begins at the role's
    // start cell with facing 0.
    std::vector<std::pair<engine::Vec2, int>> queue = {{play->roleInitPos, 0}};
    bool reached = false;
    while (!queue.empty() && !reached) {
      const auto [at, facing] = queue.back();
      queue.pop_back();
      // A failed insert means that this cell and facing were handled before. Skipping them makes
      // the search end even on a map with loops.
      if (!seen.insert({{static_cast<int>(at.x), static_cast<int>(at.y)}, facing}).second) continue;
      // Mirrors the three buttons: straight on, and a turn to either side. From facing 0 these are
      // 0, 1 and 3; from facing 3 they are 3, 0 and 2. The opposite direction is left out because
      // no button gives it.
      for (int d : {facing, (facing + 1) % 4, (facing + 3) % 4}) {
        const engine::Vec2 to = play->FindNearestTile(at, static_cast<Direction>(d));
        // Getting the same position back means there is no tile to go to in that direction, so
        // nothing is queued.
        if (to == at) continue;
        reached = reached || play->GetTileType(to) == Chapter18LevelPlay::kGoal;
        // The direction just taken becomes the new facing, on which the next three choices depend.
        queue.push_back({to, d});
      }
    }
    EXPECT_TRUE(reached) << "the bazaar can be reached";
    engine::Object::DestroyImmediate(root);
  }
  {
    SCOPED_TRACE("chapter 19");
    engine::SceneObject* root = Load("Chapter19UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter19LevelPlay>(true);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->mainUI.get(), root->GetComponent<Chapter19MainUI>());
    EXPECT_TRUE(play->refreshBtn && play->clickGuide);
    EXPECT_FALSE(root->transform().Find("mRawImage")->object().GetComponent<engine::ui::RawImage>()->raycastTarget);
    engine::Object::DestroyImmediate(root);
    // A fresh count, since the map is loaded separately after the page has gone.
    const size_t errors = Errors();
    engine::SceneObject* map = Load("Chapter19Scene");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Errors(), errors) << world.log().Joined();
    auto* scene = map->GetComponent<Chapter19SceneManager>();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->camera && scene->train && scene->cellParentNode && scene->pinkStar && scene->skeletonStar);
    ASSERT_TRUE(scene->guideStep1 && scene->guideStep2 && scene->guideStep3);
    // Pairs each of the first two guides with the state it must have. The third guide is checked
    // above for presence alone.
    for (const auto& [guide, state] : {std::pair{scene->guideStep1.get(), Chapter19SceneManager::kGuideAnim1}, std::pair{scene->guideStep2.get(), Chapter19SceneManager::kGuideAnim2}})
      EXPECT_TRUE(guide->HasState(0, engine::anim::Animator::StringToHash(state))) << state;
    engine::Transform& grid = *scene->train->transform().parent();
    EXPECT_EQ(engine::Vec2(grid.position()), engine::Vec2(-6.0f, -3.0f)) << "cell (0, 0)'s corner";
    EXPECT_FALSE(grid.object().GetComponentsInChildren<engine::physics::Collider2D>(true).empty());
    // The shipped map: equal rows, one end cell, free cells left of and above the train.
    scene->mapData = kit::MapData::Parse(testing::ReadFile(kPackageDir + "/" + C::Chapter19Map));
    ASSERT_TRUE(scene->mapData && scene->mapData->roadDataArr && scene->mapData->mapItems && !scene->mapData->mapItems->empty());
    for (const auto& row : *scene->mapData->roadDataArr) EXPECT_EQ(row.size(), scene->mapData->roadDataArr->front().size());
    scene->InitMap();
    // Filled by InitMap. A second end cell in the map file would give the train two places to
    // finish, and none would leave the level without an end.
    EXPECT_EQ(scene->rodeDataModelSet.size(), 1u) << "one end cell";
    const engine::Vec2 t = scene->trainPos;
    // The lookup takes whole cells, hence the casts. Left is x - 1 and up is y + 1, so a train at
    // (3, 2) needs cells at (2, 2) and (3, 3).
    EXPECT_NE(scene->GetGridObject(static_cast<int>(t.x) - 1, static_cast<int>(t.y)), nullptr);
    EXPECT_NE(scene->GetGridObject(static_cast<int>(t.x), static_cast<int>(t.y) + 1), nullptr);
    engine::Object::DestroyImmediate(map);
    // The single road cell is a template of its own, so it is loaded apart from the map to check
    // its four direction pictures.
    engine::SceneObject* cell = Load("Chapter19SceneItem");
    ASSERT_NE(cell, nullptr);
    auto* item = cell->GetComponent<Chapter19RoadItem>();
    ASSERT_TRUE(item && item->upImg && item->downImg && item->leftImg && item->rightImg);
    engine::Object::DestroyImmediate(cell);
  }
}

// Each state a chapter plays is in the controller of the node that plays it.
TEST_F(TraindriverPackageLoad, TheAnimatorStatesThatTheChaptersPlayExist) {
  // The template to load, the path of the node below its root, and the state that its animator
  // must have.
  struct Row {
    const char* file;
    const char* node;
    const char* state;
  };
  // Paths are relative to the page's root, so moving a node in a template means changing its row;
  // chapter 5 has "MapView" above its play node. The first and the last icon stand for the whole
  // row of chapter 15.
  const Row rows[] = {
      {"Chapter3UI", "mMainPlay/roleAnim", "RoleScaleAnim"},
      {"Chapter3UI", "guideDrag", "Chapter3HandDragAnim"},
      {"Chapter5UI", "MapView/mMainPlay/lineV", "ClickAnim1"},
      {"Chapter5UI", "MapView/mMainPlay/lineH", "ClickAnim1"},
      {"Chapter6UI", "mMainPlay/Train", "Chapter6_che_out"},
      {"Chapter7UI", "mMainPlay/Wheel", "RotateAnim"},
      {"Chapter8UI", "mMainPlay/ErrorMark", "Level1Error"},
      {"Chapter8UI", "mMainPlay/ErrorMark", "Level2Error"},
      {"Chapter8UI", "mMainPlay/ErrorMark", "Level3Error"},
      {"Chapter9UI", "mMainPlay/lineAnim", "Chapter9LineAnim"},
      {"Chapter9UI", "mMainPlay/lineAnim", "Chapter9LineIdleAnim"},
      {"Chapter10UI", "mMainPlay/Ticket/TicketNum", "TicketNumAnim"},
      {"Chapter11UI", "mMainPlay/Operation/CorrectImg", "FlagAnim"},
      {"Chapter13UI", "mMainPlay/Wheel", "Chapter13RotateAnim"},
      {"Chapter15UI", "mMainPlay/IconRow/Icon0/Selected", "Chapter15PlaceAnim"},
      {"Chapter15UI", "mMainPlay/IconRow/Icon4/Selected", "Chapter15PlaceAnim"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.file) + " " + row.node);
    // The page is loaded anew for each row, even when several rows name the same file, so that no
    // row depends on what another one left behind.
    engine::SceneObject* root = Load(row.file);
    ASSERT_NE(root, nullptr);
    auto* node = root->transform().Find(row.node);
    ASSERT_NE(node, nullptr);
    auto* animator = node->object().GetComponent<engine::anim::Animator>();
    ASSERT_NE(animator, nullptr);
    // States are looked up by the hash of their name on layer 0, so the spelling and the letter
    // case must match the controller.
    EXPECT_TRUE(animator->HasState(0, engine::anim::Animator::StringToHash(row.state))) << row.state;
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(TraindriverPackageLoad, TheStatesAnimationsAndLevelsThatCodePlaysExist) {
  // A missing animator gives false instead of a null access, so a node without the component shows
  // up as an ordinary failed expectation.
  auto hasState = [](engine::anim::Animator* animator, const char* state) {
    return animator != nullptr && animator->HasState(0, engine::anim::Animator::StringToHash(state));
  };
  {
    engine::SceneObject* root = Load("InitWindow");
    ASSERT_NE(root, nullptr);
    auto* button = root->transform().Find("mStartGameBtn");
    ASSERT_NE(button, nullptr) << "a direct child of the page";
    EXPECT_TRUE(hasState(button->object().GetComponent<engine::anim::Animator>(), "StartBtnAnim"));
    engine::Object::DestroyImmediate(root);
  }
  {
    engine::SceneObject* root = Load("Chapter1UI");
    ASSERT_NE(root, nullptr);
    // One hand animator has to hold all three drag hints.
    auto* hand = root->transform().Find("mGuideDrag")->object().GetComponent<engine::anim::Animator>();
    for (const char* state : {"HandDrag1Anim", "HandDrag2Anim", "HandDrag3Anim"}) EXPECT_TRUE(hasState(hand, state)) << state;
    auto* play = root->GetComponentInChildren<Chapter1Play>(true);
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->levels.size(), 3u) << "two levels and the closing level";
    EXPECT_TRUE(play->effectNode && play->endEffNode && play->mainUI);
    // Stops before the last entry, the closing level, which has no parts to check. Writing i + 1
    // on the left avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < play->levels.size(); ++i) {
      const auto& level = *play->levels[i];
      EXPECT_EQ(level.partsNum.size(), level.parts.size());
      // Part types count from 1, so two parts mean types 1 and 2. A type without an empty slot
      // would leave the child with a part that fits nowhere.
      for (int type = 1; type <= static_cast<int>(level.parts.size()); ++type) EXPECT_GT(level.EmptySlots(type), 0) << type;
      EXPECT_TRUE(level.DesignUpImg && level.DesignLeftImg && level.DesignRightImg);
    }
    engine::Object::DestroyImmediate(root);
  }
  {
    engine::SceneObject* root = Load("Chapter2UI");
    ASSERT_NE(root, nullptr);
    auto* play = root->GetComponentInChildren<Chapter2MainPlay>(true);
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->levels.size(), 4u);
    // Both flags gather over all levels: some level must have a junction and some level two
    // trains, but which one is left to the content.
    bool junction = false;
    bool twoTrains = false;
    for (size_t i = 0; i < play->levels.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& level = *play->levels[i];
      twoTrains = twoTrains || level.trainsInCellID.size() == 2;
      for (const auto& cell : level.cells) {
        EXPECT_GE(cell->cellID, 0);
        // Seven times five gives 35 cells, numbered 0 to 34.
        EXPECT_LT(cell->cellID, 35) << "on the 7 x 5 grid";
        // A cell that opens in three directions counts as a junction.
        junction = junction || cell->dir.size() == 3;
      }
      ASSERT_TRUE(level.skeletonAnim);
      // The skeleton is initialized by hand before its state is read, because the level has not
      // been played here.
      level.skeletonAnim->Initialize();
      ASSERT_NE(level.skeletonAnim->state(), nullptr);
      // Numbered from 1, so the four levels need "Levels01" to "Levels04". The digit 0 is fixed
      // text, so a tenth level would become "Levels010".
      const std::string name = "Levels0" + std::to_string(i + 1);
      EXPECT_NE(level.skeletonAnim->state()->data().FindAnimation(name), nullptr) << name;
    }
    EXPECT_TRUE(junction);
    EXPECT_TRUE(twoTrains);
    engine::Object::DestroyImmediate(root);
  }
}

// A child tells the pictures apart by what they show, read back from the pictures as they load: each part
// type has a shape of its own that its fitted part and its slot repeat, a slot being only the outline; the
// track cells are squares with plain bars for rails, a junction cell another shape; the station, the trains
// and the buttons carry their words.
TEST_F(TraindriverPackageLoad, PicturesAreDrawnAsTheShapesTheyShow) {
  const std::string art = "Assets/ProjectSpace/Traindriver/Art/Texture/";
  // Goes through the asset loader and gives the sprite as drawn, whereas descriptor below reads
  // the JSON it is made from. Checking both catches a shape that is named correctly but drawn
  // differently.
  auto load = [&](const std::string& picture) { return world.runtime().assets().LoadAs<engine::ui::Sprite>(art + picture + ".png"); };
  auto descriptor = [&](const std::string& picture) { return Parse(art + picture + ".png.sprite"); };
  // Coordinates run from 0 to 1 across the picture. Alpha above one half counts as drawn, which
  // leaves room for soft edges.
  auto drawnAt = [](const engine::ui::Sprite& sprite, float x, float y) { return sprite.AlphaAt({x, y}) > 0.5f; };
  struct Look {
    const char* picture;
    const char* shape;
    bool centre, corner, edge;  // drawn in the middle, at the bottom-left corner, at the middle of the left side
  };
  // The three samples tell the shapes apart. A filled circle covers the middle and the side but
  // not the corner; its slot loses the middle, being a frame; a square covers all three; a star
  // covers just the middle.
  const Look looks[] = {
      {"Chapter1/part1", "circle", true, false, true},          {"Chapter1/part1_fitted", "circle", true, false, true},
      {"Chapter1/slot1", "circle", false, false, true},         {"Chapter1/part2", "square", true, true, true},
      {"Chapter1/part2_fitted", "square", true, true, true},    {"Chapter1/slot2", "square", false, true, true},
      {"Chapter2/tile", "square", true, true, true},            {"Chapter2/junction_tile", "rounded rectangle", true, false, true},
      {"Chapter2/highlight", "rounded rectangle", false, false, true}, {"Chapter2/station", "pentagon", true, false, false},
      {"Chapter2/rail", "rectangle", true, true, true},         {"Chapter2/rail_v", "rectangle", true, true, true},
      {"Chapter1/star_effect", "star", true, false, false}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.picture);
    // A descriptor without a shape is taken as a plain rectangle, so the default here keeps such
    // pictures comparable with the table.
    EXPECT_EQ(descriptor(look.picture).value("shape", "rectangle"), look.shape);
    const auto sprite = load(look.picture);
    ASSERT_TRUE(sprite && sprite->texture);
    EXPECT_EQ(drawnAt(*sprite, 0.5f, 0.5f), look.centre) << "middle";
    // For a circle of radius 0.5 this point lies about 0.69 from the centre and is empty, while
    // (0.03, 0.5) in the next check lies 0.47 away and is drawn. An outline thinner than 0.03
    // would miss that second point.
    EXPECT_EQ(drawnAt(*sprite, 0.01f, 0.01f), look.corner) << "corner";
    EXPECT_EQ(drawnAt(*sprite, 0.03f, 0.5f), look.edge) << "left side";
  }
  for (const char* type : {"1", "2"}) {
    const json part = descriptor(std::string("Chapter1/part") + type);
    const json fitted = descriptor(std::string("Chapter1/part") + type + "_fitted");
    EXPECT_EQ(fitted.at("color"), part.at("color")) << "a fitted part looks like the part dragged in";
    // The odd default makes a missing label fail: the label has to be present and empty.
    EXPECT_EQ(fitted.value("label", "?"), "");
    EXPECT_TRUE(descriptor(std::string("Chapter1/slot") + type).contains("outline")) << "an empty slot is a frame";
  }
  EXPECT_NE(descriptor("Chapter1/part1").at("shape"), descriptor("Chapter1/part2").at("shape"));

  // Rails are plain bars (a name on them would be noise); what a child reads or taps says what it is.
  for (const char* rail : {"Chapter2/rail", "Chapter2/rail_v"}) EXPECT_EQ(descriptor(rail).value("label", "?"), "") << rail;
  const std::pair<const char*, const char*> words[] = {
      {"Start/start_btn", "Start"},   {"Chapter2/start_btn", "Go"},    {"Chapter2/station", "station"},
      {"Chapter2/train1", "train 1"}, {"Chapter2/train2", "train 2"},  {"Common/btn_pre", "<"},
      {"Common/btn_next", ">"},       {"Chapter1/btn_up", "up"},       {"Chapter1/btn_left", "left"},
      {"Chapter1/btn_right", "right"}};
  // None of the expected words is empty, so a picture without a label fails through the empty
  // default.
  for (const auto& [picture, label] : words) EXPECT_EQ(descriptor(picture).value("label", ""), label) << picture;
  // The three view buttons differ in colour as well as in their words.
  const std::set<std::string> views = {descriptor("Chapter1/btn_up").at("color"), descriptor("Chapter1/btn_left").at("color"),
                                        descriptor("Chapter1/btn_right").at("color")};
  // Three entries left in the set mean that no two buttons share a colour string.
  EXPECT_EQ(views.size(), 3u);
}

TEST_F(TraindriverPackageLoad, TheEntranceSceneStartsTheFrameworkAndOpensTheStartPage) {
  Enter();
  for (const char* path : {"GameFramework/UIRoot/RootUINode", "GameFramework/UIRoot/TopUINode", "MapNode"})
    EXPECT_NE(engine::SceneObject::Find(path), nullptr) << path;
  // The page canvas needs a negative order so that the overlay can be drawn above it.
  EXPECT_LT(engine::SceneObject::Find("GameFramework/UIRoot")->GetComponent<engine::ui::Canvas>()->sortingOrder, 0)
      << "below the hub's overlay";
  EXPECT_TRUE(world.log().Contains("[page] open TdMainTaskHelperPage"));
  EXPECT_TRUE(world.log().Contains("[page] open TdMainTaskStart"));
  // Counts from the start of the world, so an error at any point between start-up and the first
  // page fails the test.
  EXPECT_EQ(Errors(), 0u) << world.log().Joined();
}

// What the child sees keeps the layout rules: the navigator over the start page, and over each level of
// chapters 1 and 2, on a revisit (both arrows shown).
class TraindriverPackageLayout : public testing::TrainVisit {
 protected:
  // Marks pages 1 to 20 as finished. The record is written after the base set-up and before any
  // test calls Enter, so the visit starts with it in place and both arrows can appear.
  void SetUp() override {
    TrainVisit::SetUp();
    std::string record;
    // The first entry is preceded by "[" and the later ones by a comma; the closing bracket is
    // added when the file is written.
    for (int page = 1; page <= 20; ++page) record += std::string(record.empty() ? "[" : ",") + R"({"SceneID":)" + std::to_string(page) + R"(,"Finished":true})";
    testing::WriteFile(RecordPath(), record + "]");
  }
  // The arrows are refreshed first, so that they are part of what is measured. Needs a page to be
  // open, as it looks below the running UI root. The argument only labels the findings.
  void ExpectLayoutKept(const std::string& shown) {
    Nav()->RefreshLeftAndRightBtnActive();
    engine::SceneObject* root = engine::SceneObject::Find("GameFramework/UIRoot");
    ASSERT_NE(root, nullptr);
    // The hub's in-game overlay lies above every page on a visit from the hub.
    if (!overlay_) overlay_ = shell::testing::ShowInGameOverlay(world, *root);
    ASSERT_NE(overlay_, nullptr);
    // Lets the changes made just before, such as a new level or the overlay, take effect before
    // positions are measured.
    world.Step(2);
    // Every finding becomes a failure of its own and the test goes on, so one run lists the
    // problems of all levels and pages.
    for (const std::string& finding : engine::ui::testing::CheckLayout(*root)) ADD_FAILURE() << shown << ": " << finding;
  }
  engine::SceneObject* overlay_ = nullptr;
  template <class Play>
  void ExpectEveryLevelKept(const char* chapter) {
    // The chapter's page must be open already, because its play is searched for below the running
    // framework rather than loaded from a template.
    auto* play = engine::SceneObject::Find("GameFramework")->GetComponentInChildren<Play>();
    ASSERT_NE(play, nullptr);
    for (size_t i = 0; i < play->levels.size(); ++i) {
      // Leaves one level visible at a time; overlapping levels would otherwise be reported against
      // each other.
      ShowOnlyLevel(play->levels, static_cast<int>(i));
      ExpectLayoutKept(std::string(chapter) + " level " + std::to_string(i + 1));
    }
  }
};

TEST_F(TraindriverPackageLayout, TheStartPageAndEveryChapterLevelKeepTheLayoutRules) {
  Enter();
  // Waits until the start page's sound has ended, within 10 s, so that the page is measured in its
  // settled state.
  ASSERT_TRUE(world.RunUntil([&] { return Page<TdMainTaskStart>()->_isPlaySoundEnd; }, 10.0));
  ExpectLayoutKept("start page");
  // Page numbers are one ahead of chapter numbers, so page 2 holds chapter 1 and page 3 below
  // holds chapter 2.
  Goto(2);
  // The mask going away marks the end of the opening. The time limit makes an opening that hangs
  // fail here instead of being measured half way.
  ASSERT_TRUE(world.RunUntil([&] { return !Page<Chapter1MainUI>()->MaskActive(); }, 15.0));
  ExpectEveryLevelKept<Chapter1Play>("chapter 1");
  Goto(3);
  ASSERT_TRUE(world.RunUntil([&] { return !Page<Chapter2MainUI>()->MaskActive(); }, 10.0));
  ExpectEveryLevelKept<Chapter2MainPlay>("chapter 2");
}

// The later chapters as the child sees them once their opening is over (chapter 7 keeps its mask and
// shows its first control).
TEST_F(TraindriverPackageLayout, EveryLaterChapterKeepsTheLayoutRulesAfterItsOpening) {
  Enter();
  // Pairs of page number and seconds to let its opening run. Pages 4 to 20 are chapters 3 to 19. A
  // fixed time is used instead of waiting for the mask, which would not end for chapter 7. A
  // longer opening needs a larger number here.
  const std::pair<int, double> pages[] = {{4, 6.0}, {5, 3.0}, {6, 15.0}, {7, 3.0}, {8, 3.0}, {9, 3.0}, {10, 3.0}, {11, 3.0}, {12, 6.0}, {13, 3.0}, {14, 5.0}, {15, 5.0}, {16, 5.0}, {17, 3.0}, {18, 4.0}, {19, 4.0}, {20, 12.0}};
  for (const auto& [page, opening] : pages) {
    SCOPED_TRACE(page);
    Goto(page);
    world.RunFor(opening);
    ExpectLayoutKept("page " + std::to_string(page));
  }
  // Chapter 12's number pad with its tapping hint, over the train.
  Goto(13);
  // Time for page 13, which holds chapter 12, to open before it is looked up.
  world.RunFor(3.0);
  auto* loading = Page<Chapter12MainUI>();
  ASSERT_NE(loading, nullptr);
  // Goes straight to the pad without loading the carriages first. The 2 s that follow give the
  // tapping hint time to appear, so it is measured together with the pad.
  loading->StartNumberPlay(0);
  world.RunFor(2.0);
  ExpectLayoutKept("page 13 with the pad");
}

// The package as the build packs it for offline mode lists every file of its folder under its address.
TEST(TraindriverPackageContent, ThePackedPackageListsEveryFileAtItsAddress) {
  // The suffixes are the kinds of file the package is made of. A new kind of content has to be
  // added to this list for the check to cover it.
  kit::testing::ExpectPackedPackageListsEveryFile(
      kFolder, "TraindriverPackage", {".template", ".engine", ".clip", ".sprite", ".controller", ".anim", ".skeleton"});
}

}  // namespace
}  // namespace orvo::train
