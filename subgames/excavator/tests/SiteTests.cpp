// The first building site on the controller: four lever-driven digs in their fixed times, the hint at
// the lever, the mixer truck's pour with its countdown and drag, and the truck leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/S1State.h"
#include "subgames/excavator/story/Helpers.h"
#include "subgames/excavator/tests/ChapterWorld.h"

namespace orvo::excavator {
namespace {

using testing::Near;

constexpr double kLeverVoice = 3.0;

// Chapter 4 is the site: four holes and heaps, a clump of earth, the cement, the countdown ring on the
// page, and the mixer truck with its driver, chute and two pouring frames. The rig and bar of assembly
// variant 0 serve it; the hint marker is a plain object.
class SiteTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    for (const char* clip : {S1State::kMusic, S1State::kOpening, S1State::kTruckEngine, S1State::kPourVoice,
                             S1State::kPourSound})
      Clip(clip, 0.5);
    Clip(S1State::kLeverVoice, kLeverVoice);
    auto* tipObject = world.Create("Tip");
    tipObject->AddComponent<engine::ui::RawImage>();
    tipObject->AddComponent<engine::anim::Animation>();
    tipObject->AddComponent<engine::audio::AudioSource>();
    tip = tipObject->AddComponent<ActionTip>();
  }

  void Start(bool withTruck = true) {
    UseChapter(4, Template(withTruck));
    MakeCanvas(4);
    WireRigVariants();
    canvas->ResetPlayerBase(0);
    ASSERT_TRUE(world.RunUntil([&] { return (chapter = S1State::Instance()) != nullptr; }, 1.0));
    lever = control->GreenBtn.get();
    ASSERT_NE(lever, nullptr);
    if (withTruck) {
      truck = chapter->_car.get();
      truck->_carSprites = {engine::ui::Sprite::Create(nullptr), engine::ui::Sprite::Create(nullptr)};
      truck->_spriteRenderer->sprite = truck->_carSprites[0];
    }
  }

  static std::string Pictures(const char* name, int count) {
    std::string list;
    for (int i = 0; i < count; ++i)
      list += std::string(i ? "," : "") + R"({"name": ")" + name + std::to_string(i) + R"(", "components": [{"type": "SpriteRenderer"}]})";
    return list;
  }
  static std::string Refs(const char* name, int count, const char* component = nullptr) {
    std::string list;
    for (int i = 0; i < count; ++i) {
      list += std::string(i ? "," : "") + R"({"ref": "Stage/)" + name + std::to_string(i) + "\"";
      if (component) list += std::string(R"(, "component": ")") + component + "\"";
      list += "}";
    }
    return list;
  }
  static std::string Template(bool withTruck) {
    const std::string truck = withTruck ? R"("_car": {"ref": "Stage/Truck", "component": "MixCar"},
        "_man": {"ref": "Stage/Truck/Driver", "component": "SpriteRenderer"}, "_pipe": {"ref": "Stage/Truck/Chute"},)"
                                        : "";
    return R"({"name": "Site", "components": [{"type": "S1State", )" + truck + R"(
        "_timeCount": {"ref": "Ring"}, "_holes": [)" + Refs("Hole", 4, "SpriteRenderer") + R"(],
        "_mounds": [)" + Refs("Heap", 4) + R"(], "_macadam": {"ref": "Stage/Clump"}, "_cements": {"ref": "Stage/Cement"},
        "_stage": {"ref": "Stage"}}],
      "children": [{"name": "Stage", "children": [)" + Pictures("Hole", 4) + "," + Pictures("Heap", 4) + R"(,
          {"name": "Clump", "active": false, "components": [{"type": "SpriteRenderer"}]},
          {"name": "Cement", "components": [{"type": "SpriteRenderer"}]},
          {"name": "Truck", "components": [{"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "size": [4, 2]},
            {"type": "MixCar", "_comentLiquid": [{"ref": "Stage/Truck/Liquid0"}, {"ref": "Stage/Truck/Liquid1"}]}],
           "children": [{"name": "Driver", "components": [{"type": "SpriteRenderer"}]}, {"name": "Chute"},
             {"name": "Liquid0"}, {"name": "Liquid1"}]}]},
        {"name": "Ring", "components": [{"type": "RectTransform"}], "children": [{"name": "Fill", "components": [
          {"type": "RectTransform"}, {"type": "Image", "imageType": 3}]}]}]})";
  }

  bool WaitLever() { return world.RunUntil([&] { return lever->interactable && chapter->_isCurDigFinish; }, 10.0); }
  engine::Vec3 Rig() const { return rig->transform().position(); }
  // Until the rig stands exactly there: a move ends on its end point.
  double Until(engine::Vec3 at, double timeout = 15) {
    return world.SecondsUntil([&] {
      const engine::Vec3 p = Rig();
      return std::abs(p.x - at.x) < 1e-4f && std::abs(p.y - at.y) < 1e-4f;
    }, timeout);
  }
  // The fourth hole, with three dug before.
  void DigLast() {
    ASSERT_TRUE(WaitLever());
    chapter->_digTimes = 3;
    lever->Press();
    ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("[excavator] site 1: hole 4 dug"); }, 15.0));
  }
  void DragTruck(float worldX) {
    engine::ui::PointerEventData drag;
    drag.position = {worldX, 0};
    truck->OnDrag(drag);
  }

  S1State* chapter = nullptr;
  MixCar* truck = nullptr;
  engine::ui::Button* lever = nullptr;
  ActionTip* tip = nullptr;
};

TEST_F(SiteTest, EachPressDigsOneHoleInItsFixedTimesAndPressesDuringADigDoNothing) {
  Start();
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_07"), 1u);
  EXPECT_TRUE(canvas->_playerCanvas->activeSelf());
  EXPECT_TRUE(rig->activeSelf());
  // The lever waits for the narration that asks for it.
  world.Step(2);
  EXPECT_FALSE(lever->interactable);
  EXPECT_NEAR(world.SecondsUntil([&] { return lever->interactable; }, 10), kLeverVoice, 0.15);
  struct Dig {
    double toStart, toDrop;
  };
  const Dig digs[] = {{2, 3}, {2, 3}, {3, 2}, {3, 2}};
  for (int d = 0; d < 4; ++d) {
    SCOPED_TRACE("dig " + std::to_string(d + 1));
    auto* hole = chapter->_holes[static_cast<size_t>(d)].get();
    EXPECT_FLOAT_EQ(hole->color.a, 0);
    ASSERT_TRUE(WaitLever());
    lever->Press();
    EXPECT_EQ(chapter->_digTimes, d + 1);
    EXPECT_NEAR(Until(PlayerPos::DigStartPo[static_cast<size_t>(d)]), digs[d].toStart, 0.1);
    // The lever counts for nothing while the rig is out.
    lever->Press();
    chapter->PushButton();
    EXPECT_EQ(chapter->_digTimes, d + 1);
    EXPECT_NEAR(Until(PlayerPos::DigEndPos[static_cast<size_t>(d)]), 2, 0.1);
    EXPECT_NEAR(Until(PlayerPos::DropPos), 1 + digs[d].toDrop, 0.1);
    EXPECT_TRUE(chapter->_mounds[static_cast<size_t>(d)]->activeSelf());
    EXPECT_TRUE(chapter->_macadam->activeSelf());
    EXPECT_NEAR(Until(PlayerPos::OgPos), 1 + 3, 0.15);
    EXPECT_FLOAT_EQ(hole->color.a, 1);
    EXPECT_FALSE(chapter->_macadam->activeSelf());
    world.Step();
    EXPECT_TRUE(world.log().Contains("[excavator] site 1: hole " + std::to_string(d + 1) + " dug"));
  }
  // The fourth hole turns the lever off and takes its action away.
  EXPECT_FALSE(lever->interactable);
  EXPECT_EQ(lever->onClick.GetRuntimeListenerCount(), 0u);
  EXPECT_FALSE(chapter->_isCurDigFinish);
  EXPECT_TRUE(world.log().Contains("[excavator] clip " + std::string(S1State::kTruckEngine) + " started"));
}

TEST_F(SiteTest, TheHintPointsAtTheLeverEveryFiveSecondsAndWaitsWhileTheRigDigs) {
  Start();
  // Awaited from the start, narration or not.
  const double first = world.SecondsUntil([&] { return tip->IsOpen(); }, 10);
  EXPECT_NEAR(first, 5, 0.1);
  EXPECT_TRUE(Near(tip->transform().position(), control->GreenBtnPos()));
  EXPECT_NEAR(world.SecondsUntil([&] { return !tip->IsOpen(); }, 10), 3, 0.1);
  EXPECT_NEAR(world.SecondsUntil([&] { return tip->IsOpen(); }, 10) + 3, 5, 0.1);
  // Two seconds after that hint the rig goes out; none comes while it digs, and the count goes on from
  // where it stopped when the rig is home.
  world.RunFor(2);
  ASSERT_TRUE(lever->interactable);
  lever->Press();
  double dig = 0;
  int opened = 0;
  bool was = tip->IsOpen();
  while (!chapter->_isCurDigFinish && dig < 20) {
    world.Step();
    dig += world.dt();
    if (tip->IsOpen() && !was) ++opened;
    was = tip->IsOpen();
  }
  EXPECT_NEAR(dig, 2 + 2 + 1 + 3 + 1 + 3, 0.1);
  EXPECT_EQ(opened, 0);
  EXPECT_NEAR(world.SecondsUntil([&] { return tip->IsOpen(); }, 10), 3, 0.15);
}

TEST_F(SiteTest, AfterTheFourthHoleTheTruckPoursForTwentySecondsWhereverItIsDraggedAndThenLeaves) {
  Start();
  engine::SceneObject* ring = chapter->_timeCount.get();
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_TRUE(Near(truck->transform().localPosition(), {-24, 1, 0}));
  DigLast();
  // The truck drives in for 8 s, the driver walks to the chute, opens it and climbs back in.
  EXPECT_NEAR(world.SecondsUntil([&] { return chapter->_pipe->activeSelf(); }, 20), 8 + 2 + 1, 0.15);
  EXPECT_NEAR(truck->transform().localPosition().x, 5, 0.01);
  EXPECT_FALSE(truck->m_isReady);
  EXPECT_NEAR(world.SecondsUntil([&] { return chapter->_isCount; }, 10), 1 + 2, 0.15);
  EXPECT_TRUE(ring->activeSelf());
  EXPECT_TRUE(truck->m_isReady);
  EXPECT_TRUE(Near(chapter->_man->transform().localPosition(), {2.25f, 0.07f, 0}));
  // Cement that started higher stops at the trench's top.
  chapter->_cements->transform().SetLocalPosition({0, -0.5f, 0});

  // Dragged far left, then far right: the truck follows and stops at the trench's ends.
  float lowest = 100, highest = -100;
  double pouring = 0;
  bool frames = true;
  auto pour = [&](float towards, double seconds) {
    for (double t = 0; t < seconds && chapter->_isCount; t += world.dt()) {
      DragTruck(towards);
      world.Step();
      pouring += world.dt();
      const float x = truck->transform().position().x;
      lowest = std::min(lowest, x);
      highest = std::max(highest, x);
      // Once the pouring frames run, one of the two shows at a time.
      if (pouring > 0.5) frames = frames && truck->_comentLiquid[1]->activeSelf() != truck->_comentLiquid[0]->activeSelf();
    }
  };
  pour(-100, 9);
  EXPECT_NEAR(chapter->RingFill(), (20 - pouring) / 20, 0.01);
  EXPECT_LT(truck->transform().position().x, -6);
  pour(100, 9);
  EXPECT_GE(lowest, MixCar::kMinX);
  EXPECT_LE(highest, MixCar::kMaxX);
  EXPECT_GT(highest, 8);
  EXPECT_TRUE(frames);
  EXPECT_NEAR(truck->transform().position().y, MixCar::kRoadY, 0.01);
  pour(0, 30);
  EXPECT_NEAR(pouring, S1State::kPourSeconds, 0.05);
  EXPECT_FLOAT_EQ(chapter->RingFill(), 0);
  EXPECT_FLOAT_EQ(chapter->_cements->transform().localPosition().y, 0);
  EXPECT_FALSE(truck->m_isReady);
  // No longer draggable, and the pouring sound stopped.
  const float stopped = truck->transform().position().x;
  DragTruck(-100);
  world.Step(3);
  EXPECT_FLOAT_EQ(truck->transform().position().x, stopped);
  EXPECT_TRUE(world.log().Contains("[excavator] clip " + std::string(S1State::kPourSound) + " stopped"));
  // The driver closes the chute and the truck leaves: 2 + 1 + 1 + 2 s, then 3 s of driving.
  EXPECT_NEAR(world.SecondsUntil([&] { return !chapter->_pipe->activeSelf(); }, 10) + 3, 2 + 1 + 3, 0.15);
  EXPECT_NEAR(world.SecondsUntil([&] { return Current() == 5; }, 15) + 6, 2 + 1 + 1 + 2 + 3 + 3, 0.3);
}

TEST_F(SiteTest, WithoutTheMixerTruckTheSiteSaysSoAndStillComesToItsEnd) {
  Start(false);
  EXPECT_TRUE(world.log().Contains("[excavator] site 1: no mixer truck"));
  DigLast();
  EXPECT_TRUE(world.log().Contains("[excavator] site 1: no mixer truck or driver"));
  EXPECT_LT(world.SecondsUntil([&] { return Current() == 5; }, 30), 22);
}

}  // namespace
}  // namespace orvo::excavator
