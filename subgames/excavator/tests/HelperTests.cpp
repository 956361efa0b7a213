// The chapters' small helpers: the hint marker's count of physics steps, the picture shown with its
// object, the pulsing scale, the fades and the pointer-event router with its pool of entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/story/FadeTool.h"
#include "subgames/excavator/story/Helpers.h"
#include "subgames/excavator/story/ItmeEvent.h"
#include "subgames/excavator/tests/ExcavatorWorld.h"

namespace orvo::excavator {
namespace {

// Puts each helper on a scene object, moves the simulated world on by frames or seconds, and reads
// back what a player would see or hear: a scale, an alpha, a volume, an active flag. The fade test
// runs one timeline over four component types through a table of lambdas. The pointer tests use a
// derived fixture whose actions write into one list, so the order of firing can be compared. The
// entry pool is reached through static calls and not through a component, so those tests compare
// its size with a count taken shortly before and never with a fixed number.
class HelperTest : public testing::ExcavatorWorld {};

TEST_F(HelperTest, AnOpenedTipClosesAfterItsSecondsOfPhysicsStepsAndReopeningRestartsTheCount) {
  auto* object = world.Create("Tip");
  object->AddComponent<engine::ui::RawImage>();
  object->AddComponent<engine::anim::Animation>();
  object->AddComponent<engine::audio::AudioSource>();
  auto* tip = object->AddComponent<ActionTip>();
  world.Step(2);
  EXPECT_FALSE(tip->IsOpen());
  tip->OpenTip(3);
  const double shown = world.SecondsUntil([&] { return !tip->IsOpen(); }, 10.0);
  EXPECT_NEAR(shown, 3.0, 0.1);
  tip->OpenTip(3);
  world.RunFor(2.0);
  // Reopened 2 s into a count of 3 s. After 2 more seconds an unbroken first count would have run
  // out 1 s ago, so a tip still open proves the restart. About 1 s is then left, which the last
  // wait of 1.5 s covers.
  tip->OpenTip(3);
  world.RunFor(2.0);
  EXPECT_TRUE(tip->IsOpen());
  EXPECT_TRUE(world.RunUntil([&] { return !tip->IsOpen(); }, 1.5));
}

TEST_F(HelperTest, TheQRcodePictureFollowsItsObject) {
  auto* picture = world.Create("QRcodeImage");
  auto* holder = world.Create("QRcode");
  // The holder is off while the component gets its picture, so switching it on later is the first
  // activation that finds QRcodeImage set.
  holder->SetActive(false);
  holder->AddComponent<QRcode>()->QRcodeImage = picture;
  picture->SetActive(false);
  holder->SetActive(true);
  EXPECT_TRUE(picture->activeSelf());
  holder->SetActive(false);
  EXPECT_FALSE(picture->activeSelf());
}

TEST_F(HelperTest, TheBreathSwingsBetweenItsLimitsFromAnyStart) {
  // With the lower limit above the start the first step below it turns the scale to growing; after
  // that it swings between the limits, overshooting each by at most one frame's change.
  for (const float toSmall : {0.9f, 1.1f}) {
    auto* breath = world.CreateWith<ObjectScaleBreath>("Breath");
    breath->_scaleToSmall = toSmall;
    breath->_scaleSpeed = 0.5f;
    // Both start outside the range the scale can reach, so the first sample replaces them.
    float lowest = 10, highest = 0;
    // These seconds are not sampled. With the lower limit at 1.1 the scale starts below it, and
    // that approach would otherwise be recorded as the lowest value.
    world.RunFor(6.0);
    for (int i = 0; i < 600; ++i) {
      world.Step();
      lowest = std::min(lowest, breath->transform().localScale().x);
      highest = std::max(highest, breath->transform().localScale().x);
    }
    EXPECT_GT(lowest, toSmall - 0.02f) << toSmall;
    // Strictly below the limit: the turn comes only after the scale has passed it, and the check
    // above keeps that overshoot under 0.02.
    EXPECT_LT(lowest, toSmall) << toSmall;
    EXPECT_GT(highest, 1.3f) << toSmall;
    EXPECT_LT(highest, 1.32f) << toSmall;
    engine::Object::Destroy(&breath->object());
    world.Step();
  }
}

// One row per component type. The lambdas hide whether the faded value is a volume or a colour's
// alpha, so a single timeline serves the four kinds.
struct FadeCase {
  const char* kind;
  std::function<void(engine::SceneObject*)> start;  // sets the target up and starts the fade
  std::function<float(engine::SceneObject*)> value;
};

TEST_F(HelperTest, EachFadeGoesInHoldsAndGoesOutForItsLoopsThenStays) {
  using engine::ui::Image;
  using engine::ui::RawImage;
  using engine::ui::SpriteRenderer;
  using engine::audio::AudioSource;
  const std::vector<FadeCase> cases{
      {"audio",
       [](engine::SceneObject* o) {
         auto* s = o->AddComponent<AudioSource>();
         s->SetVolume(0);
         // The times 1, 1 and 0.5 add up to a pass of 2.5 s, and the final 2 asks for two passes,
         // so the fade is over after 5 s. The other three rows use the same numbers, because the
         // loop below checks them at the same moments.
         FadeTool::AudioFadeInNOut(s, 1, 1, 0.5f, 0, 1, 2);
       },
       [](engine::SceneObject* o) { return o->GetComponent<AudioSource>()->volume(); }},
      {"image",
       [](engine::SceneObject* o) {
         auto* i = o->AddComponent<Image>();
         i->color.a = 0;
         FadeTool::ImageFadeInNOut(i, 1, 1, 0.5f, 0, 1, 2);
       },
       [](engine::SceneObject* o) { return o->GetComponent<Image>()->color.a; }},
      {"raw image",
       [](engine::SceneObject* o) {
         auto* i = o->AddComponent<RawImage>();
         i->color.a = 0;
         FadeTool::RawImageFadeInNOut(i, 1, 1, 0.5f, 0, 1, 2);
       },
       [](engine::SceneObject* o) { return o->GetComponent<RawImage>()->color.a; }},
      {"sprite",
       [](engine::SceneObject* o) {
         auto* s = o->AddComponent<SpriteRenderer>();
         s->color.a = 0;
         FadeTool::SpriteRendererFadeInNOut(s, 1, 1, 0.5f, 0, 1, 2);
       },
       [](engine::SceneObject* o) { return o->GetComponent<SpriteRenderer>()->color.a; }},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.kind);
    auto* target = world.Create(c.kind);
    c.start(target);
    world.RunFor(0.5);
    // Half a second into the fade the value only has to be on its way; the wide bounds leave the
    // shape of the curve open.
    EXPECT_GT(c.value(target), 0.1f);
    EXPECT_LT(c.value(target), 0.95f);
    world.RunFor(0.75);  // 1.25 s: holding
    EXPECT_FLOAT_EQ(c.value(target), 1);
    world.RunFor(1.3);  // 2.55 s: out, the second pass begins
    // Only 0.05 s of the second pass has gone by, so the value is still close to the bottom.
    EXPECT_LT(c.value(target), 0.2f);
    world.RunFor(1.2);  // 3.75 s: the second hold
    EXPECT_FLOAT_EQ(c.value(target), 1);
    // Now at 5.75 s, 0.75 s after the end. A third pass would already have lifted the value above
    // 0.
    world.RunFor(2.0);  // past the second pass: it stays out
    EXPECT_FLOAT_EQ(c.value(target), 0);
    world.RunFor(1.0);
    EXPECT_FLOAT_EQ(c.value(target), 0);
  }
}

// Collects the notes of fired actions in heard, in the order they ran.
class ItmeEventTest : public HelperTest {
 protected:
  using Kind = engine::ui::EventTriggerType;
  // The action holds a pointer to the fixture and its own copy of the text, so it may fire only
  // while the test is alive.
  ItmeEvent::Action Note(const std::string& note) {
    return ItmeEvent::Action([this, note](engine::ui::PointerEventData&) { heard.push_back(note); });
  }
  // Runs the trigger directly, with no pointer or hit test involved. The object must already have
  // an EventTrigger.
  void Fire(engine::SceneObject* object, Kind kind) {
    engine::ui::PointerEventData data;
    object->GetComponent<engine::ui::EventTrigger>()->Execute(kind, data);
  }
  std::vector<std::string> heard;
};

TEST_F(ItmeEventTest, ItBringsABoxColliderAndATriggerOnlyWhereTheyAreMissing) {
  auto* bare = world.Create("Bare");
  bare->AddComponent<ItmeEvent>();
  EXPECT_NE(bare->GetComponent<engine::physics::BoxCollider2D>(), nullptr);
  EXPECT_NE(bare->GetComponent<engine::ui::EventTrigger>(), nullptr);
  auto* round = world.Create("Round");
  auto* circle = round->AddComponent<engine::physics::CircleCollider2D>();
  auto* events = round->AddComponent<ItmeEvent>();
  // An existing collider of another shape is taken over as it is, so no box is added beside it.
  EXPECT_EQ(events->_collider2D.get(), circle);
  EXPECT_EQ(round->GetComponent<engine::physics::BoxCollider2D>(), nullptr);
}

TEST_F(ItmeEventTest, ActionsOfOneKindShareAnEntryAndTheLastOneRemovedReturnsItToThePool) {
  auto* item = world.Create("Item");
  auto* events = item->AddComponent<ItmeEvent>();
  auto* trigger = item->GetComponent<engine::ui::EventTrigger>();
  // Kept in variables because a removal has to name the same action that was registered.
  ItmeEvent::Action a = Note("a"), b = Note("b");
  events->RegiestItemEvent(a, Kind::PointerClick);
  events->RegiestItemEvent(b, Kind::PointerClick);
  ASSERT_EQ(trigger->triggers.size(), 1u);
  // Remembered to recognise the entry when the pool hands it out again.
  const auto entry = trigger->triggers.front();
  Fire(item, Kind::PointerClick);
  events->RemoveSignalEvent(a, Kind::PointerClick);
  Fire(item, Kind::PointerClick);
  // The first click reaches both in the order of registration; the second finds only b, since a
  // was removed in between.
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "b"}));
  // Counted while b still holds the shared entry: removing a alone has returned nothing.
  const size_t pooled = ItmeEvent::PooledEntries();
  events->RemoveSignalEvent(b, Kind::PointerClick);
  EXPECT_TRUE(trigger->triggers.empty());
  EXPECT_EQ(ItmeEvent::PooledEntries(), pooled + 1);
  EXPECT_TRUE(events->_entriesDic.empty());
  EXPECT_TRUE(events->_actionsDic.empty());
  // The pooled entry comes back clean for the next registration.
  events->RegiestItemEvent(Note("c"), Kind::PointerDown);
  // The entry returned last is the one handed out next, now serving another kind.
  EXPECT_EQ(trigger->triggers.front(), entry);
  EXPECT_EQ(ItmeEvent::PooledEntries(), pooled);
  Fire(item, Kind::PointerDown);
  EXPECT_EQ(heard.back(), "c");
  // Three notes from the clicks and one from c: neither old action runs again from the reused
  // entry.
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(ItmeEventTest, RemovingAKindOrDestroyingTheObjectReturnsItsEntriesAndTheGoneOneIsLogged) {
  auto* item = world.Create("Item");
  auto* events = item->AddComponent<ItmeEvent>();
  events->RegiestItemEvent(Note("click"), Kind::PointerClick);
  events->RegiestItemEvent(Note("down"), Kind::PointerDown);
  // Two entries are in use at this point. Removing the down kind gives one back, the up kind takes
  // it again, and destroying the object returns both, hence the final pooled + 2.
  const size_t pooled = ItmeEvent::PooledEntries();
  events->RemoveTypeEvent(Kind::PointerDown);
  events->RemoveTypeEvent(Kind::PointerDown);  // a kind no longer there: nothing
  EXPECT_EQ(ItmeEvent::PooledEntries(), pooled + 1);
  Fire(item, Kind::PointerDown);
  Fire(item, Kind::PointerClick);
  EXPECT_EQ(heard, std::vector<std::string>{"click"});
  // The returned entry serves the next kind without its old action.
  events->RegiestItemEvent(Note("up"), Kind::PointerUp);
  EXPECT_EQ(ItmeEvent::PooledEntries(), pooled);
  Fire(item, Kind::PointerUp);
  EXPECT_EQ(heard, (std::vector<std::string>{"click", "up"}));
  engine::Object::Destroy(item);
  world.Step();
  EXPECT_EQ(ItmeEvent::PooledEntries(), pooled + 2);
  // Two in the whole test, so the earlier RemoveTypeEvent calls write no such line.
  EXPECT_EQ(world.log().Count("回收Item的事件注册"), 2u);  // one line per entry
}

TEST_F(ItmeEventTest, ACustomListenerIsAddedToAnyControlAndNeverComesBackToThePool) {
  auto* control = world.Create("Control");
  // The control has no ItmeEvent. The static call alone must provide the EventTrigger that Fire
  // relies on.
  ItmeEvent::AddCustomEventListener(*control, Kind::PointerClick, Note("custom"));
  Fire(control, Kind::PointerClick);
  EXPECT_EQ(heard, std::vector<std::string>{"custom"});
  // Taken after the listener is in place, so an entry returned by the destruction would show as
  // one more.
  const size_t pooled = ItmeEvent::PooledEntries();
  engine::Object::Destroy(control);
  world.Step();
  EXPECT_EQ(ItmeEvent::PooledEntries(), pooled);
}

}  // namespace
}  // namespace orvo::excavator
