// The car wash on the controller, washed with synthetic strokes of the pointer: a vehicle is clean on
// the frame its dirt layer is nine tenths erased, once; nothing is erased while a vehicle drives in or
// out; the jet changes frame at most every 0.2 s and only while held; the hose and the check wait for
// the first touch; the end report comes 14 s after the parade starts, once, and the wash is never
// recorded; missing pieces are logged and the wash ends or waits for its vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScratchMask.h"
#include "engine/ui/SpriteRenderer.h"
#include "subgames/excavator/chapters/S9State.h"
#include "subgames/excavator/core/ExcavatorPathHelper.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/tests/ChapterWorld.h"

namespace orvo::excavator {
namespace {

constexpr int kChapter = 12;
constexpr const char* kFrame0 = "Wash/Jet0.png";
constexpr const char* kFrame1 = "Wash/Jet1.png";
// Each dirt layer is one row of 100 mask pixels, erased by a brush half a pixel wide: a stroke from
// pixel 0 to pixel n - 1 erases exactly n hundredths of it.
constexpr int kMaskPixels = 100;
constexpr const char* kClips[] = {S9State::kMusic,   S9State::kOpening, S9State::kEngine,
                                  S9State::kWater,   S9State::kSparkle, S9State::kParadeSound};

struct Bay {
  int cars = 2;
  // The vehicle without a dirt layer (-1: none).
  int withoutLayer = -1;
  // A vehicle entry of the list that names nothing, after the first.
  bool missingVehicle = false;
  bool parade = true;
};

class WashTest : public testing::ChapterWorld {
 protected:
  void SetUp() override {
    ChapterWorld::SetUp();
    for (const char* clip : kClips) Clip(clip, 1);
    camera = world.CreateWith<engine::Camera>("Camera");
    camera->object().SetTag("MainCamera");
    camera->orthographicSize = 8;
    camera->transform().SetPosition({0, 0, -10});
    root = std::filesystem::path(world.dataDir().path()) / "content";
    std::filesystem::create_directories(root / "Wash");
    for (const char* frame : {kFrame0, kFrame1})
      std::ofstream(root / (std::string(frame) + ".sprite")) << R"({"size": [100, 60], "color": "#33AAFF"})";
    // The parade drives the first vehicle across the bay.
    std::ofstream(root / "Wash/Parade.anim")
        << R"({"name": "Parade", "loop": false, "length": 10, "curves": [{"path": "Car0", "property": "localPosition.x",
              "keys": [[0, -24], [10, 24]]}]})";
    world.AddContentRoot(root.string());
  }

  static std::string Vehicle(int index, bool layered) {
    const std::string name = "Car" + std::to_string(index);
    const std::string layer = layered ? R"({"type": "Canvas", "renderMode": 2}, {"type": "ScratchMask", "CanScartch": false,
        "maskWidth": 100, "maskHeight": 1, "brushRadius": 0.5, "readsEveryPointer": true})"
                                      : R"({"type": "Engine.Transform"})";
    const std::string rect = layered ? R"({"type": "RectTransform", "sizeDelta": [400, 100], "localScale": [0.01, 0.01, 1]}, )" : "";
    return R"({"name": ")" + name + R"(", "children": [{"name": "Dirt", "components": [)" + rect + layer +
           R"(]}, {"name": "Mud"}]})";
  }

  void Start(const Bay& bay = {}) {
    std::string cars, refs;
    for (int i = 0; i < bay.cars; ++i) {
      cars += (i ? ", " : "") + Vehicle(i, i != bay.withoutLayer);
      refs += (i ? ", " : "") + std::string(R"({"ref": "Stage/Bay/Car)") + std::to_string(i) + R"("})";
      if (i == 0 && bay.missingVehicle) refs += ", null";
    }
    const std::string parade = bay.parade ? R"({"type": "Animation", "clip": "Wash/Parade.anim", "clips": ["Wash/Parade.anim"],
        "playAutomatically": false}, )"
                                          : "";
    const std::string paradeRef = bay.parade ? R"("_Animation": {"ref": "Stage/Bay", "component": "Animation"}, )" : "";
    StartAt(kChapter, R"({"name": "Wash", "components": [{"type": "S9State", "_startSprite": {"ref": "Title/Art"},
          "_waterSprites": [")" + std::string(kFrame0) + R"(", ")" + kFrame1 + R"("],
          "_waterLine": {"ref": "Stage/Hose", "component": "LineRenderer"},
          "_washDoneEffect": {"ref": "Stage/Sparkle", "component": "ParticleSystem"}, )" + paradeRef + R"(
          "_ropeHead": {"ref": "Stage/Head"}, "_water": {"ref": "Stage/Water"},
          "_waterStartPoint": {"ref": "Stage/Water/Nozzle"}, "_waterEndPoint": {"ref": "Stage/Head/End"},
          "_cars": [)" + refs + R"(], "_man": {"ref": "Stage/Man"}, "_stage": {"ref": "Stage"}}],
        "children": [{"name": "Title", "children": [{"name": "Art", "components": [
            {"type": "Engine.Transform", "localScale": [0.5, 0.5, 1]}]}]},
          {"name": "Stage", "children": [
            {"name": "Bay", "components": [)" + parade + R"({"type": "Engine.Transform", "localPosition": [0, -2, 0]}],
             "children": [)" + cars + R"(]},
            {"name": "Water", "active": false, "components": [{"type": "SpriteRenderer", "sprite": ")" + kFrame0 + R"("}],
             "children": [{"name": "Nozzle", "components": [{"type": "Engine.Transform", "localPosition": [0, 0.5, 0]}]}]},
            {"name": "Head", "components": [{"type": "Engine.Transform", "localPosition": [-8, 5, 0]}],
             "children": [{"name": "End", "components": [{"type": "Engine.Transform", "localPosition": [0, -0.5, 0]}]}]},
            {"name": "Hose", "components": [{"type": "LineRenderer", "positions": [[7, 7, 7], [7, 7, 7]]}]},
            {"name": "Sparkle", "active": false, "components": [{"type": "ParticleSystem", "duration": 1, "loop": false,
              "playOnAwake": false}]},
            {"name": "Man"}]}]})");
    ASSERT_TRUE(world.RunUntil([&] { return (chapter = S9State::Instance()) != nullptr; }, 1.0));
  }

  engine::SceneObject* Car(int index) const { return chapter->_cars[static_cast<size_t>(index)].get(); }
  engine::ui::ScratchMask* Layer(int index) const {
    return Car(index)->GetChild(0)->GetComponent<engine::ui::ScratchMask>();
  }
  float Erased(int index) const { return Layer(index)->erasedFraction(); }
  bool InBay() const { return chapter->_isReady; }
  bool WaitForBay(double seconds = 12) {
    return world.RunUntil([&] { return InBay(); }, seconds);
  }

  // The screen point over mask pixel x (its centre at x + 0.5) of vehicle `index`'s layer.
  engine::Vec2 OverPixel(int index, float x) const {
    const auto& rect = Layer(index)->rectTransform();
    const engine::Rect r = rect.rect();
    const engine::Vec3 local{r.x + x / kMaskPixels * r.width, r.y + r.height / 2, 0};
    const engine::Vec3 screen = camera->WorldToScreenPoint(rect.TransformPoint(local));
    return {screen.x, screen.y};
  }
  // A stroke along the layer's row from pixel `from` to pixel `to` (centres), pressed and released on it,
  // over `frames` frames; `afterFrame` runs after each frame.
  void Stroke(int index, int from, int to, int frames, const std::function<void()>& afterFrame = {}) {
    engine::InputInjector in;
    in.Drag({OverPixel(index, static_cast<float>(from) + 0.5f), OverPixel(index, static_cast<float>(to) + 0.5f)}, frames);
    while (!in.Idle()) {
      world.Step();
      if (afterFrame) afterFrame();
    }
  }
  void WashClean(int index) { Stroke(index, 0, kMaskPixels - 1, 6); }
  bool Clean(int index) { return world.log().Contains("[excavator] wash: vehicle " + std::to_string(index) + " is clean"); }

  bool DrivingIn(int index) { return world.log().Contains("[excavator] wash: vehicle " + std::to_string(index) + " drives in"); }

  engine::Camera* camera = nullptr;
  std::filesystem::path root;
  S9State* chapter = nullptr;
};

TEST_F(WashTest, EightyNinePercentLeavesTheVehicleInTheBayAndTheFrameThatReachesNinetyFinishesItOnce) {
  Start();
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_15"), 0u) << "not before the title";
  ASSERT_TRUE(WaitForBay());
  EXPECT_EQ(world.log().Count("EngineCall totalGameScreen orvo_game_screen_15"), 1u);
  EXPECT_FALSE(rig->activeSelf());
  EXPECT_TRUE(Layer(0)->CanScartch);
  Stroke(0, 0, 88, 8);
  EXPECT_FLOAT_EQ(Erased(0), 0.89f);
  world.RunFor(2);
  EXPECT_TRUE(InBay());
  EXPECT_FALSE(Clean(0));
  EXPECT_TRUE(Car(0)->GetChild(1)->activeSelf());
  // One more pixel: the wash sees it in the frame that erased it.
  int frames = 0;
  float seenAt = 0;
  Stroke(0, 88, 89, 2, [&] {
    ++frames;
    if (Clean(0) && seenAt == 0) seenAt = Erased(0);
    if (!Clean(0)) {
      EXPECT_LT(Erased(0), S9State::kCleanAt) << "frame " << frames;
    }
  });
  EXPECT_FLOAT_EQ(seenAt, 0.9f);
  EXPECT_FALSE(InBay());
  EXPECT_FALSE(Layer(0)->CanScartch);
  EXPECT_FALSE(Car(0)->GetChild(1)->activeSelf()) << "the extra dirt goes";
  EXPECT_TRUE(chapter->_washDoneEffect->isPlaying());
  EXPECT_FALSE(chapter->_water->activeSelf());
  EXPECT_TRUE(world.RunUntil([&] { return world.log().Contains("clip " + std::string(S9State::kSparkle) + " started"); }, 0.2));
  // Scrubbing on while it sparkles finishes it no second time.
  Stroke(0, 0, kMaskPixels - 1, 6);
  world.RunFor(3);
  EXPECT_EQ(world.log().Count("[excavator] wash: vehicle 0 is clean"), 1u);
  EXPECT_EQ(world.log().Count("[excavator] wash: vehicle 0 drives out"), 1u);
}

// The switch is clear in the template: strokes while the vehicle drives in, and while it drives out
// after its wash, erase nothing.
TEST_F(WashTest, NothingIsErasedWhileAVehicleDrivesInOrOut) {
  Start();
  // On screen, on its way in.
  ASSERT_TRUE(world.RunUntil([&] { return DrivingIn(0) && Car(0)->transform().localPosition().x > -12; }, 6));
  bool movedIn = false;
  while (!InBay() && Car(0)->transform().localPosition().x < -1) {
    const float x = Car(0)->transform().localPosition().x;
    Stroke(0, 0, kMaskPixels - 1, 3);
    movedIn = movedIn || Car(0)->transform().localPosition().x != x;
  }
  EXPECT_TRUE(movedIn);
  EXPECT_EQ(Erased(0), 0.0f);
  ASSERT_TRUE(WaitForBay());
  WashClean(0);
  ASSERT_TRUE(Clean(0));
  const float washed = Erased(0);
  // Out it goes, with a fresh half row of dirt, and nothing more comes off.
  ASSERT_TRUE(world.RunUntil([&] { return Car(0)->transform().localPosition().x > 1; }, 4));
  Layer(0)->ResetMask();
  Stroke(0, 0, 49, 4);
  EXPECT_EQ(Erased(0), 0.0f);
  EXPECT_GT(washed, 0.99f);
  // The next vehicle comes in unerased, through strokes while it drives in.
  ASSERT_TRUE(world.RunUntil([&] { return DrivingIn(1) && Car(1)->transform().localPosition().x > -12; }, 14));
  Stroke(1, 0, kMaskPixels - 1, 4);
  EXPECT_EQ(Erased(1), 0.0f);
  EXPECT_FALSE(InBay());
}

TEST_F(WashTest, TheJetFollowsTheHeldFingerAndChangesFrameAtMostEveryFifthOfASecondOnlyWhileHeld) {
  Start();
  ASSERT_TRUE(WaitForBay());
  auto* jet = chapter->_water->GetComponent<engine::ui::SpriteRenderer>();
  ASSERT_TRUE(jet->sprite);
  EXPECT_FALSE(chapter->_water->activeSelf());
  const engine::Vec2 finger = OverPixel(0, 10);
  engine::InputInjector in;
  in.Press(finger);
  world.Step();
  EXPECT_TRUE(chapter->_water->activeSelf());
  const engine::Vec3 world0 = camera->ScreenToWorldPoint({finger.x, finger.y, 10});
  EXPECT_NEAR(chapter->_water->transform().position().x, world0.x, 0.01f);
  EXPECT_NEAR(chapter->_water->transform().position().y, world0.y, 0.01f);
  EXPECT_EQ(chapter->_water->transform().position().z, 0.0f);
  std::vector<double> changes;
  auto* shown = jet->sprite.get();
  for (int f = 0; f < 45; ++f) {
    world.Step();
    if (jet->sprite.get() != shown) {
      changes.push_back(engine::Time::timeAsDouble());
      shown = jet->sprite.get();
    }
  }
  // 1.5 s held: a change every 0.2 s and a frame, never sooner.
  ASSERT_GE(changes.size(), 5u);
  EXPECT_LE(changes.size(), 7u);
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_GT(changes[i] - changes[i - 1], S9State::kJetFrameSeconds);
  // The water sounds softer while held, and falls silent with the finger up; the jet then stays as it is.
  ASSERT_TRUE(chapter->_waterAudio);
  EXPECT_FLOAT_EQ(chapter->_waterAudio->volume(), 0.3f);
  in.Release(finger);
  world.Step(2);
  EXPECT_FALSE(chapter->_water->activeSelf());
  EXPECT_FLOAT_EQ(chapter->_waterAudio->volume(), 0.0f);
  shown = jet->sprite.get();
  int changedUp = 0;
  for (int f = 0; f < 30; ++f) {
    world.Step();
    changedUp += jet->sprite.get() != shown;
  }
  EXPECT_EQ(changedUp, 0);
  // The hose runs from the nozzle to the head's end, and the head looks at the nozzle.
  const auto* hose = chapter->_waterLine.get();
  ASSERT_EQ(hose->positionCount(), 2);
  EXPECT_TRUE(testing::Near(hose->GetPosition(0), chapter->_waterStartPoint->transform().position()));
  EXPECT_TRUE(testing::Near(hose->GetPosition(1), chapter->_waterEndPoint->transform().position()));
  const engine::Vec3 toNozzle = chapter->_waterStartPoint->transform().position() - chapter->_ropeHead->transform().position();
  const engine::Vec3 up = chapter->_ropeHead->transform().up();
  EXPECT_NEAR(up.x * toNozzle.y - up.y * toNozzle.x, 0, 1e-3f);
  EXPECT_GT(up.x * toNozzle.x + up.y * toNozzle.y, 0);
}

// Until the first touch of the chapter the hose keeps its template points and a layer erased by other
// means is not looked at; after it, both run every frame a vehicle is in the bay, touched or not.
TEST_F(WashTest, BeforeTheFirstTouchNeitherTheHoseNorTheCheckRunsAfterItBothRunUntouched) {
  Start();
  ASSERT_TRUE(WaitForBay());
  const engine::Vec3 templatePoint{7, 7, 7};
  Layer(0)->model().EraseStroke(std::vector<engine::Vec2>{{0.5f, 0.5f}, {kMaskPixels - 0.5f, 0.5f}});
  world.RunFor(2);
  EXPECT_FALSE(Clean(0));
  EXPECT_TRUE(testing::Near(chapter->_waterLine->GetPosition(0), templatePoint));
  EXPECT_FALSE(chapter->WaterStarted());
  // A tap away from the vehicle: the water turns on, and the check finds the layer erased.
  engine::InputInjector in;
  in.Tap({200, 900});
  while (!in.Idle()) world.Step();
  EXPECT_TRUE(chapter->WaterStarted());
  EXPECT_TRUE(Clean(0));
  EXPECT_FALSE(testing::Near(chapter->_waterLine->GetPosition(0), templatePoint));
  // The next vehicle is checked with no finger on the screen.
  ASSERT_TRUE(world.RunUntil([&] { return InBay(); }, 20));
  world.RunFor(0.5);
  EXPECT_FALSE(Clean(1));
  Layer(1)->model().EraseStroke(std::vector<engine::Vec2>{{0.5f, 0.5f}, {kMaskPixels - 0.5f, 0.5f}});
  world.Step();
  EXPECT_TRUE(Clean(1));
  EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

TEST_F(WashTest, TheEndIsReportedFourteenSecondsAfterTheParadeStartsOnceAndTheWashIsNeverRecorded) {
  Start();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(WaitForBay(20)) << i;
    WashClean(i);
    ASSERT_TRUE(Clean(i));
  }
  EXPECT_TRUE(chapter->_man->activeSelf());
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("All Done"); }, 20));
  const double parade = engine::Time::timeAsDouble();
  EXPECT_FALSE(chapter->_man->activeSelf());
  EXPECT_TRUE(chapter->_Animation->isPlaying());
  EXPECT_EQ(shell->subTaskOverCalls, 0);
  ASSERT_TRUE(world.RunUntil([&] { return shell->subTaskOverCalls > 0; }, 16));
  EXPECT_NEAR(engine::Time::timeAsDouble() - parade, S9State::kParadeSeconds, 0.1);
  EXPECT_TRUE(world.log().Contains("[excavator] wash: the story is over"));
  world.RunFor(20);
  EXPECT_EQ(shell->subTaskOverCalls, 1);
  EXPECT_EQ(world.log().Count("All Done"), 1u);
  EXPECT_EQ(canvas->_curStateIndex, kChapter);
  EXPECT_EQ(RecordText().find(R"("SceneID":12)"), std::string::npos) << RecordText();
  EXPECT_NE(S9State::Instance(), nullptr) << "the scene stays behind the result page";
}

// Pieces the template may lack: without clips or the parade the wash still ends; without a vehicle, or
// with a vehicle that has no dirt layer, it waits for one, and says why.
struct Fault {
  const char* name;
  Bay bay;
  bool clips;
  const char* logged;
  bool ends;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class WashFaultTest : public WashTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(WashFaultTest, AMissingPieceIsLoggedAndTheWashEndsOrWaitsForItsVehicle) {
  const Fault& fault = GetParam();
  if (!fault.clips) {
    for (const char* clip : kClips) shell->assets.erase(ExcavatorPathHelper::AudiosDirectoryPath(clip));
  }
  Start(fault.bay);
  for (int i = 0; i < fault.bay.cars; ++i) {
    if (!world.RunUntil([&] { return InBay(); }, 20)) break;
    if (chapter->CurrentLayer() == nullptr) break;
    WashClean(i);
  }
  world.RunFor(40);
  EXPECT_TRUE(world.log().Contains(fault.logged)) << fault.name;
  EXPECT_EQ(shell->subTaskOverCalls, fault.ends ? 1 : 0) << fault.name;
  EXPECT_EQ(world.log().Contains("All Done"), fault.ends) << fault.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, WashFaultTest,
    ::testing::Values(Fault{"NoParade", {2, -1, false, false}, true, "[excavator] wash: no parade animation", true},
                      Fault{"NoClips", {2, -1, false, true}, false, "[excavator] clip 洗车水声音效_sound not found", true},
                      Fault{"NoVehicle", {2, -1, true, true}, true, "[excavator] wash: no vehicle 1, the bay stays empty", false},
                      Fault{"NoLayer", {2, 1, false, true}, true, "[excavator] wash: vehicle 1 has no dirt layer", false}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// Left by the back arrow mid-wash: the bay goes off the screen, the water falls silent and no end is
// reported.
TEST_F(WashTest, LeftByTheBackArrowMidWashTheBayGoesAndNoEndIsReported) {
  Start();
  ASSERT_TRUE(WaitForBay());
  engine::InputInjector in;
  in.Press(OverPixel(0, 5));
  in.Move(OverPixel(0, 30));
  world.Step(3);
  ASSERT_TRUE(chapter->_waterAudio);
  auto* stage = chapter->_stage.get();
  canvas->LastState(true);
  world.Step(3);
  in.Release(OverPixel(0, 30));
  world.RunFor(30);
  EXPECT_FALSE(stage->activeSelf());
  EXPECT_EQ(shell->subTaskOverCalls, 0);
  EXPECT_EQ(canvas->_curStateIndex, kChapter - 1);
}

// The sub-game left through the hub's home button during the parade: the chapter goes with the scene
// and reports nothing afterwards.
TEST_F(WashTest, GoneDuringTheParadeItReportsNoEnd) {
  Start({1, -1, false, true});
  ASSERT_TRUE(WaitForBay());
  WashClean(0);
  ASSERT_TRUE(world.RunUntil([&] { return world.log().Contains("All Done"); }, 20));
  world.RunFor(5);
  engine::Object::Destroy(&canvas->object());
  world.RunFor(15);
  EXPECT_EQ(S9State::Instance(), nullptr);
  EXPECT_EQ(shell->subTaskOverCalls, 0);
}

}  // namespace
}  // namespace orvo::excavator
