// The animal view: what it shows for each item, how it walks and faces, what a tap does, stopping,
// flying into a target, and the exchange page's pointer actions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "subgames/stoneage/play/AnimalItem.h"
#include "subgames/stoneage/tests/StoneAgeWorld.h"

namespace orvo::stoneage {
namespace {

// Builds an AnimalItem by hand in a test world, drives it through SetData, AnimatorStopPlay,
// FlyAnimal, button clicks and pointer calls, then reads back its transform, tween handles,
// skeleton track and the sound log. MakeView wires the view with in-memory skeletons from
// Skeleton, while Playing and Calls turn the skeleton state and the log into plain values to
// compare. Time moves through world.Step and world.RunFor, so an expectation holds for the moment
// that the steps before it have reached. Each test calls Enter before it makes its first view.
std::shared_ptr<engine::anim::SkeletonDataAsset> Skeleton(const std::string& name) {
  auto data = std::make_shared<engine::anim::SkeletonData>();
  data->name = name;
  data->AddAnimation({"walk", 1.0f, {}});
  data->AddAnimation({"idle", 1.0f, {}});
  return engine::anim::MakeSkeletonAsset(data);
}

class AnimalItemTest : public testing::StoneAgeWorld {
 protected:
  // Sets calls for the chicken and the dog but none for the sheep, which the silent-tap check
  // relies on. The 100 by 100 size serves as a marker: an item with a skeleton must keep it, while
  // an item shown as a picture takes the picture's size. No item is chosen here, so the caller
  // sets any flags first and then calls SetData.
  AnimalItem* MakeView(engine::SceneObject* parent = nullptr) {
    engine::SceneObject* view = world.Create("Animal", parent);
    view->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({100, 100});
    view->AddComponent<engine::ui::Image>();
    view->AddComponent<engine::ui::Button>();
    auto* item = view->AddComponent<AnimalItem>();
    engine::SceneObject* body = world.Create("Skeleton", view);
    body->AddComponent<engine::ui::RectTransform>();
    item->skeleton = body->AddComponent<engine::anim::SkeletonGraphic>();
    item->chickenSkeletonData = Skeleton("chicken");
    item->sheepSkeletonData = Skeleton("sheep");
    item->pigSkeletonData = Skeleton("pig");
    item->rowSkeletonData = Skeleton("cow");
    item->chickenAudio = engine::audio::AudioClip::Placeholder("chicken-call", 0.5);
    item->dogAudio = engine::audio::AudioClip::Placeholder("dog-call", 0.5);
    return item;
  }
  // Reads track 0 and gives an empty string when there is no skeleton, no state or no current
  // entry, so a picture item compares equal to "".
  static std::string Playing(AnimalItem& item) {
    auto* state = item.skeleton ? item.skeleton->state() : nullptr;
    auto entry = state == nullptr ? nullptr : state->GetCurrent(0);
    return entry == nullptr ? "" : entry->animationName();
  }
  // Counts log entries by substring, adding one for each match. An empty `clip` leaves just the
  // common prefix and so counts single sounds of whatever name.
  int Calls(const std::string& clip) {
    int count = 0;
    for (const auto& entry : world.log().Entries()) count += entry.text.find("[sound] single " + clip) != std::string::npos;
    return count;
  }
};

TEST_F(AnimalItemTest, AnimalsShowTheirSkeletonWalkingOrIdleAndOtherItemsTheirPicture) {
  Enter();
  const std::string dogIcon = "Assets/ProjectSpace/StoneEra/BundlePacks/Textures/Homeland/Main/狗.png";
  const std::string boneIcon = "Assets/ProjectSpace/StoneEra/BundlePacks/Textures/Homeland/Dog/狗粮.png";
  auto picture = [](int w, int h) {
    auto sprite = engine::ui::Sprite::Create(std::make_shared<engine::ui::Texture2D>(w, h));
    return sprite;
  };
  // The two pictures differ in size from each other and from the view's 100 by 100, so the size
  // check shows that the view took its size from the right picture.
  shell->assets[dogIcon] = picture(180, 120);
  shell->assets[boneIcon] = picture(60, 40);
  struct Row {
    ItemID id;
    bool move;
    bool ownFlag;
    bool skeleton;
    std::string animation;
    bool walks;
    engine::Vec2 size;  // of the picture, for an item without a skeleton
  };
  // The walk animation follows `move` alone, while the pacing tween needs both `move` and the
  // view's own isMove. The sheep row separates the two: with move true and isMove false it plays
  // "walk" but stays in place.
  const Row rows[] = {
      {ItemID::Chicken, true, true, true, "walk", true, {100, 100}},
      {ItemID::Row, false, true, true, "idle", false, {100, 100}},
      {ItemID::Sheep, true, false, true, "walk", false, {100, 100}},
      {ItemID::Pig, true, true, true, "walk", true, {100, 100}},
      {ItemID::Dog, true, true, false, "", true, {180, 120}},
      {ItemID::Bone, false, true, false, "", false, {60, 40}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(ItemName(row.id));
    AnimalItem* item = MakeView();
    item->isMove = row.ownFlag;
    item->SetData(row.id, row.move);
    world.Step(2);
    EXPECT_EQ(item->id, row.id);
    EXPECT_EQ(item->isSkeleton, row.skeleton);
    EXPECT_EQ(item->skeleton->object().activeSelf(), row.skeleton);
    EXPECT_EQ(item->GetComponent<engine::ui::Image>()->enabled(), !row.skeleton);
    EXPECT_EQ(Playing(*item), row.animation);
    EXPECT_EQ(item->moveSequence.IsActive(), row.walks);
    auto* image = item->GetComponent<engine::ui::Image>();
    EXPECT_EQ(image->rectTransform().sizeDelta(), row.size);
    EXPECT_EQ(image->sprite != nullptr, !row.skeleton);
  }
  AnimalItem* item = MakeView();
  AnimalItem::SkeletonData data;
  EXPECT_TRUE(item->GetAnimalSkeleton(103, data));
  EXPECT_EQ(data, item->pigSkeletonData);
  // `data` still holds the pig's skeleton from the call before, so the null check after this one
  // proves that a failed lookup clears its output and does not leave the old value.
  EXPECT_FALSE(item->GetAnimalSkeleton(100, data));
  EXPECT_EQ(data, nullptr);
  EXPECT_FALSE(item->GetAnimalSkeleton(201, data));
}

TEST_F(AnimalItemTest, AWalkPacesAHundredEachWayFacingTheWayItGoesAndRepeats) {
  Enter();
  // A fixed seed, set before the view exists, makes the numbers drawn from Random the same in each
  // run.
  engine::Random::InitState(99);
  AnimalItem* item = MakeView();
  item->transform().SetLocalPosition({40, 0, 0});
  item->SetData(ItemID::Chicken, true);
  float minX = 40, maxX = 40, last = 40;
  int turns = 0;
  float lastFacing = 1;
  for (int frame = 0; frame < 300; ++frame) {  // 10 s, at least two whole walks
    world.Step();
    const float x = item->transform().localPosition().x;
    const float facing = item->transform().localScale().x;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    // Frames where the view hardly moves, such as at a turn, have no direction to compare and are
    // skipped. A positive product means the signs agree: scale x above zero goes with moving
    // right, below zero with moving left.
    if (std::abs(x - last) > 0.01f) {
      EXPECT_GT((x - last) * facing, 0.0f) << "frame " << frame << " faces the way it goes";
    }
    turns += facing != lastFacing;
    lastFacing = facing;
    last = x;
  }
  // The walk is centred on where the view stood when SetData ran: 40 + 100 = 140 on the right and
  // 40 - 100 = -60 on the left.
  EXPECT_NEAR(maxX, 140.0f, 0.5f);
  EXPECT_NEAR(minX, -60.0f, 0.5f);
  EXPECT_GE(turns, 4) << "it keeps walking";
  EXPECT_TRUE(item->moveSequence.IsActive());
}

TEST_F(AnimalItemTest, ATapWobblesForASecondCallsOnceAndWalksOnFromWhereItPaused) {
  Enter();
  AnimalItem* item = MakeView();
  item->SetData(ItemID::Chicken, true);
  item->SetData(ItemID::Chicken, true);  // set again: still one reaction
  world.RunFor(0.3);
  world.log().Clear();
  // Read right before the tap, as the reference for both the pause and the resumed walk. The log
  // was cleared just above, so the count that follows covers this tap alone.
  const float pausedAt = item->transform().localPosition().x;
  item->btn->onClick.Invoke();
  EXPECT_EQ(Calls("chicken-call"), 1);
  world.RunFor(0.5);
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, pausedAt) << "the walk waits";
  EXPECT_NEAR(item->transform().localEulerAngles().z, AnimalItem::kWobbleDegrees, 2.0f);
  // 0.5 + 0.6 = 1.1 s after the tap, just past the one-second wobble, so the tilt must be back at
  // zero and its tween finished.
  world.RunFor(0.6);
  EXPECT_NEAR(item->transform().localEulerAngles().z, 0.0f, 0.01f);
  EXPECT_FALSE(item->rotateSequence.IsActive());
  world.RunFor(0.2);
  EXPECT_NE(item->transform().localPosition().x, pausedAt) << "and goes on";
  EXPECT_LT(std::abs(item->transform().localPosition().x - pausedAt), 40.0f) << "from where it paused";

  AnimalItem* quiet = MakeView();
  quiet->SetData(ItemID::Sheep, false);  // no sheep call on this view
  world.log().Clear();
  quiet->btn->onClick.Invoke();
  EXPECT_EQ(Calls(""), 0) << "no clip, no sound";
  AnimalItem* still = MakeView();
  // Set before SetData, and on a dog, which does have a call here, so the missing wobble cannot be
  // put down to a missing clip.
  still->isCanClick = false;
  still->SetData(ItemID::Dog, false);
  still->btn->onClick.Invoke();
  EXPECT_FALSE(still->rotateSequence.IsActive()) << "a view that may not be tapped does not wobble";
}

TEST_F(AnimalItemTest, StoppingFlyingIntoATargetAndThePointerActions) {
  Enter();
  AnimalItem* item = MakeView();
  item->SetData(ItemID::Pig, true);
  // The walk loop lasts 1 s, so at 1.2 s the second loop is running. It ends at 2.0 s, and the
  // next check at 2.4 s falls inside the queued idle.
  world.RunFor(1.2);
  item->AnimatorStopPlay(true);
  EXPECT_FALSE(item->moveSequence.IsActive());
  world.RunFor(1.2);
  EXPECT_EQ(Playing(*item), "idle") << "queued after the walk's loop";
  item->AnimatorStopPlay(false);
  EXPECT_TRUE(item->moveSequence.IsActive());

  engine::SceneObject* pan = world.Create("Pan");
  auto* rect = pan->AddComponent<engine::ui::RectTransform>();
  rect->SetSizeDelta({200, 100});
  pan->transform().SetPosition({500, 300, 0});
  pan->transform().SetLocalScale({2, 2, 1});
  int landed = 0;
  engine::Random::InitState(5);
  // Predicts the landing point by drawing from the same seed that is set again just before
  // FlyAnimal. The prediction depends on the flight drawing x first and then y, over half of the
  // 200 by 100 rectangle to each side; another draw in between would shift both values.
  const float rx = engine::Random::Range(-100.0f, 100.0f);
  const float ry = engine::Random::Range(-50.0f, 50.0f);
  engine::Random::InitState(5);
  item->FlyAnimal(pan->transform(), true, [&] { ++landed; });
  EXPECT_FALSE(item->moveSequence.IsActive()) << "it stops to fly";
  world.RunFor(0.5);
  EXPECT_EQ(landed, 0);
  world.RunFor(0.6);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(item->object().parent(), pan);
  // The random point of the target's own rectangle, placed through its whole transform (scale 2).
  const engine::Vec3 local = item->transform().localPosition();
  EXPECT_NEAR(local.x, rx, 0.05f);
  EXPECT_NEAR(local.y, ry, 0.05f);
  EXPECT_NEAR(item->transform().position().x, 500 + 2 * rx, 0.1f);
  EXPECT_EQ(item->transform().localScale(), engine::Vec3(-1, 1, 1));

  AnimalItem* lost = MakeView();
  engine::SceneObject* gone = world.Create("Gone");
  int never = 0;
  // The target is destroyed straight after take-off. The 1.2 s wait is longer than the flight
  // above needed to land, so a callback that was still going to run would have done so.
  lost->FlyAnimal(gone->transform(), false, [&] { ++never; });
  engine::Object::Destroy(gone);
  world.RunFor(1.2);
  EXPECT_EQ(never, 0) << "a target gone in flight ends the flight quietly";

  engine::ui::PointerEventData data;
  AnimalItem* touched = MakeView();
  touched->SetData(ItemID::Sheep, false);
  touched->OnPointerDown(data);  // no actions yet: nothing
  std::vector<std::string> heard;
  // The down action also receives the view itself, unlike the up and drag actions, which receive
  // the event and the item.
  touched->pointerDownAction = [&](engine::ui::PointerEventData&, ItemID id, AnimalItem* view) {
    heard.push_back("down " + ItemName(id) + (view == touched ? " self" : ""));
  };
  touched->pointerUpAction = [&](engine::ui::PointerEventData&, ItemID id) { heard.push_back("up " + ItemName(id)); };
  touched->dragAction = [&](engine::ui::PointerEventData&, ItemID id) { heard.push_back("drag " + ItemName(id)); };
  touched->OnPointerDown(data);
  touched->OnDrag(data);
  touched->OnPointerUp(data);
  EXPECT_EQ(heard, (std::vector<std::string>{"down Sheep self", "drag Sheep", "up Sheep"}));

  AnimalItem* walker = MakeView();
  walker->SetData(ItemID::Chicken, true);
  // The handle is copied out because the view must not be read once it is destroyed; the copy can
  // still be asked whether the tween lives.
  const engine::tween::TweenHandle walk = walker->moveSequence;
  ASSERT_TRUE(walk.IsActive());
  engine::Object::Destroy(&walker->object());
  world.Step();
  EXPECT_FALSE(walk.IsActive()) << "its tweens die with it";
}

}  // namespace
}  // namespace orvo::stoneage
