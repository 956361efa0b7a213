// SDL events, pushed through SDL's dummy video driver, reach the UI exactly as injected pointers do.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/render/sdl/SdlInput.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScratchMask.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::render;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

// Mouse and Finger turn screen points into SDL events and queue them; Frame drains the queue
// through SdlInput and then steps the world, so what a test pushes is visible to Input and the UI
// once Frame returns.
class SdlEvents : public engine::testing::WorldTest {
 protected:
  static void SetUpTestSuite() {
    // SDL chooses its video driver during SDL_Init, so the variable must be set first; the 1
    // replaces a value that is already there.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    // SDL's queue is shared by the whole process, so events left by an earlier test are dropped
    // here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // A 960 x 600 window shows the 1920 x 1080 screen at half size with 30-pixel bars above and below.
    input.SetView(960, 600, 1920, 1080);
  }

  // Window point of a screen point.
  static SDL_Point W(Vec2 screen) { return {int(screen.x / 2), int(30 + (1080 - screen.y) / 2)}; }

  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void Mouse(Uint32 type, Vec2 screen, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL counts y downwards and the screen counts it upwards: (400, 300) becomes window point
    // (200, 420), as 30 + (1080 - 300) / 2 = 420. Halves are cut off, so an odd coordinate can
    // come back one unit away.
    const SDL_Point p = W(screen);
    // SDL_Event is a union, so the member that is filled in has to match the type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = p.x;
      e.motion.y = p.y;
    } else {
      e.button.button = button;
      e.button.x = p.x;
      e.button.y = p.y;
    }
    Push(e);
  }
  void Finger(Uint32 type, SDL_FingerID id, Vec2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    const SDL_Point p = W(screen);
    // SDL gives finger positions as fractions of the window: screen (100, 100) is window (50,
    // 520), sent as about 0.052 and 0.867.
    e.tfinger.x = p.x / 960.0f;
    e.tfinger.y = p.y / 600.0f;
    Push(e);
  }
  // Delivers the pushed events and runs one frame.
  std::vector<SdlInput::Action> Frame() {
    // One entry per polled event, in queue order, so a test can compare the whole list.
    std::vector<SdlInput::Action> actions;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) actions.push_back(input.Handle(e));
    world.Step();
    return actions;
  }

  EventRecorder* Target(std::vector<std::string>& log) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = AddImage(&canvas->object(), "Button", {400, 300}, {300, 200});
    auto* rec = img->object().AddComponent<EventRecorder>();
    // The recorder writes through this pointer, so the log must outlive each step that delivers
    // events.
    rec->log = &log;
    return rec;
  }

  SdlInput input;
};

// Tap, then a drag along four points.
const std::vector<Vec2> kDrag{{350, 300}, {380, 300}, {420, 310}, {470, 320}};

TEST_F(SdlEvents, MouseClickAndDragMatchInjectedPointers) {
  std::vector<std::string> injected;
  {
    // This world ends with the block, before the SDL half begins; the log is declared outside so
    // that it survives.
    engine::testing::TestWorld other;
    Target(injected);
    InputInjector inj;
    inj.Tap({400, 300});
    inj.Press(kDrag[0]);
    for (size_t i = 1; i < kDrag.size(); ++i) inj.Move(kDrag[i]);
    inj.Release(kDrag.back());
    // Eight steps for seven pointer changes: down and up of the tap, the press, three moves and
    // the release.
    other.Step(static_cast<int>(kDrag.size()) + 4);
  }
  std::vector<std::string> fromSdl;
  Target(fromSdl);
  Mouse(SDL_MOUSEBUTTONDOWN, {400, 300});
  // Each SDL event gets a frame of its own, so the UI sees the gesture unfold in separate steps.
  Frame();
  Mouse(SDL_MOUSEBUTTONUP, {400, 300});
  Frame();
  Mouse(SDL_MOUSEBUTTONDOWN, kDrag[0]);
  Frame();
  for (size_t i = 1; i < kDrag.size(); ++i) {
    Mouse(SDL_MOUSEMOTION, kDrag[i]);
    Frame();
  }
  Mouse(SDL_MOUSEBUTTONUP, kDrag.back());
  Frame();
  EXPECT_EQ(fromSdl, injected);
  // Two empty logs would also be equal, so the click and the end of the drag are looked for by
  // name.
  EXPECT_NE(std::find(fromSdl.begin(), fromSdl.end(), "click:Button"), fromSdl.end());
  EXPECT_NE(std::find(fromSdl.begin(), fromSdl.end(), "end:Button"), fromSdl.end());
}

TEST_F(SdlEvents, HoverMovesNoFingerAndOtherButtonsAreButtons) {
  std::vector<std::string> log;
  Target(log);
  Mouse(SDL_MOUSEMOTION, {400, 300});
  Mouse(SDL_MOUSEMOTION, {420, 300});
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(log.empty());
  // An injected move without a press makes no touch either.
  Input::System()->Queue(PointerEvent{PointerEvent::Kind::Move, 0, {10, 10}});
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 10));

  Mouse(SDL_MOUSEBUTTONDOWN, {400, 300}, SDL_BUTTON_RIGHT);
  Frame();
  // Input numbers the left button 0 and the right one 1, unlike SDL, where they are 1 and 3.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(log.empty());  // a right click is no pointer press
  Mouse(SDL_MOUSEBUTTONUP, {400, 300}, SDL_BUTTON_RIGHT);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(SdlEvents, FingersAreTheirOwnPointers) {
  Finger(SDL_FINGERDOWN, 77, {100, 100});
  Finger(SDL_FINGERDOWN, 78, {900, 500});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // SDL's ids 77 and 78 become 1 and 2, in order of arrival.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_NEAR(Input::GetTouch(1).position.x, 900, 2.0);
  EXPECT_NEAR(Input::GetTouch(1).position.y, 500, 2.0);
  Finger(SDL_FINGERUP, 77, {100, 100});
  // The lift gets its own frame before the next finger lands, so that id 1 has been given back.
  Frame();
  Finger(SDL_FINGERDOWN, 79, {300, 300});
  Frame();
  // The lifted finger's id is free again; the other finger kept its own.
  ASSERT_EQ(Input::touchCount(), 2);
  // Finger 79 takes the freed id 1 and is listed first although it landed last; its x of 300
  // proves it is the new touch.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_NEAR(Input::GetTouch(0).position.x, 300, 2.0);
}

TEST_F(SdlEvents, TwoFingersScratchTwoBands) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* rt = Place(&canvas->object(), "Cover", {960, 540}, {800, 400});
  auto* scratch = rt->object().AddComponent<ScratchMask>();
  // A radius of 10 clears y 430 to 450 for one finger and 630 to 650 for the other.
  scratch->brushRadius = 10;
  world.Step();
  Finger(SDL_FINGERDOWN, 1, {600, 440});
  Finger(SDL_FINGERDOWN, 2, {600, 640});
  Frame();
  for (int x = 650; x <= 1300; x += 50) {
    Finger(SDL_FINGERMOTION, 1, {float(x), 440});
    // Both fingers move within the same frame, so their strokes have to be told apart by id.
    Finger(SDL_FINGERMOTION, 2, {float(x), 640});
    Frame();
  }
  Finger(SDL_FINGERUP, 1, {1300, 440});
  Finger(SDL_FINGERUP, 2, {1300, 640});
  Frame();
  const ScratchMaskModel& m = scratch->model();
  // Mask pixels match the rect's units here (800 x 400 from its bottom-left at 560, 340).
  EXPECT_EQ(m.AlphaAt(900 - 560, 440 - 340), 0);
  EXPECT_EQ(m.AlphaAt(900 - 560, 640 - 340), 0);
  // Were the fingers mixed into one pointer, the stroke would jump between y 440 and 640 and clear
  // this middle part. The range stays 20 units away from both bands.
  for (int y = 470; y <= 610; y += 10) EXPECT_EQ(m.AlphaAt(900 - 560, y - 340), 255) << "between the bands at " << y;
}

TEST_F(SdlEvents, KeysTextAndWindowActions) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  // The same event is sent again with only its type changed, so the key stays Escape.
  key.type = SDL_KEYUP;
  Push(key);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp("Escape"));
  EXPECT_FALSE(Input::GetKey("Escape"));

  auto* field = world.Create("Field")->AddComponent<InputField>();
  // Typed text goes to the active field, so it is activated before the event is pushed.
  field->ActivateInputField();
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL's text buffer has a fixed size; these two characters take six UTF-8 bytes and a
  // terminator.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "你好");
  Push(text);
  Frame();
  world.Step();
  EXPECT_EQ(field->text(), "你好");

  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  Push(f11);
  // Comparing the whole list also checks that the single event gave exactly one action.
  EXPECT_EQ(Frame(), std::vector<SdlInput::Action>{SdlInput::Action::ToggleFullscreen});
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_EQ(Frame(), std::vector<SdlInput::Action>{SdlInput::Action::Quit});
}

TEST(SdlInputMapping, LetterboxBarsClampToTheScreenEdge) {
  SdlInput in;
  // The scale is 1000 / 1920, so the picture is 562.5 pixels high with bars of 218.75. Window y 10
  // and 990 fall into the bars and clamp to 1080 and 0.
  in.SetView(1000, 1000, 1920, 1080);  // a square window: bars above and below
  EXPECT_NEAR(in.ToScreen(500, 500).x, 960, 1e-3);
  EXPECT_NEAR(in.ToScreen(500, 500).y, 540, 1e-3);
  EXPECT_NEAR(in.ToScreen(0, 10).y, 1080, 1e-3);   // in the top bar
  EXPECT_NEAR(in.ToScreen(1000, 990).y, 0, 1e-3);  // in the bottom bar
  EXPECT_NEAR(in.ToScreen(1000, 990).x, 1920, 1e-3);
}

}  // namespace
