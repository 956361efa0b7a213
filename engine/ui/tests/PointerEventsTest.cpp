/*
 * Feeds scripted presses, moves, releases and taps to a scene with two images and checks which
 * events reach which one, and in what order. Both images carry a recorder that appends entries
 * such as "down:Btn" to one log held by the fixture. Most tests queue input on an injector, step
 * the world through Run until it is used up, then compare the log for one object through Of. The
 * touch test queues its events on the input system itself, because it needs two of them within one
 * frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/tests/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testsupport;

namespace {

class PointerCapture : public engine::testing::WorldTest {
 protected:
  // The images are 200 px wide and centred on x = 500 and x = 900, so they cover 400 to 600 and
  // 800 to 1000 with a gap between them.
  void SetUp() override {
    Canvas* canvas = MakeCanvas("Canvas");
    for (auto [name, x] : {std::pair{"Btn", 500.0f}, std::pair{"Other", 900.0f}}) {
      auto* rec = AddImage(&canvas->object(), name, {x, 500}, {200, 200})->object().AddComponent<EventRecorder>();
      rec->log = &log;
    }
  }
  // Events of the named object, in order.
  std::vector<std::string> Of(const std::string& name) const {
    std::vector<std::string> out;
    // The name must be all the text after the colon. For "down:Btn" and "Btn" the compare starts
    // at 5, the colon is at 4 and "down" is kept. The length test comes first so that the unsigned
    // subtractions cannot wrap on a short entry.
    for (auto& e : log)
      if (e.size() > name.size() && e.compare(e.size() - name.size(), name.size(), name) == 0 &&
          e[e.size() - name.size() - 1] == ':')
        out.push_back(e.substr(0, e.size() - name.size() - 1));
    return out;
  }
  // Steps one frame more after the injector goes idle, so the log is read after a frame without
  // new input.
  void Run(InputInjector& in) {
    while (!in.Idle()) world.Step();
    world.Step();
  }
  // Both recorders hold a pointer to this one list, so it also keeps the order of events between
  // the two elements.
  std::vector<std::string> log;
};

using Events = std::vector<std::string>;

TEST_F(PointerCapture, DragAndUpReachThePressedElementAfterThePointerLeaves) {
  InputInjector in;
  in.Press({500, 500});
  in.Move({505, 500});  // below the threshold
  in.Move({800, 500});  // outside the button
  in.Move({950, 500});  // over the other element
  in.Release({950, 500});
  Run(in);
  // The 5 px move gives nothing; the move to 800 gives both "begin" and the first "drag", and the
  // move to 950 the second.
  EXPECT_EQ(Of("Btn"), (Events{"down", "init", "begin", "drag", "drag", "up", "end"}));
  EXPECT_EQ(Of("Other"), (Events{"drop"}));
}

// The distance is the straight line from the press, not the path travelled: the two moves add up
// to about 13.6 px, yet the pointer ends 9 px away and the click stays.
TEST_F(PointerCapture, NoDragEventsBelowTheThresholdAndTheClickStays) {
  InputInjector in;
  in.Press({500, 500});
  in.Move({506, 505});  // 7.8 px
  in.Move({509, 500});
  in.Release({509, 500});
  Run(in);
  EXPECT_EQ(Of("Btn"), (Events{"down", "init", "up", "click"}));
}

TEST_F(PointerCapture, DragStartsExactlyTenPixelsFromThePress) {
  struct Case {
    Vec2 move;
    bool drags;
  };
  const Case cases[] = {
      {{9.9f, 0}, false},
      {{6, 7.9f}, false},  // 9.96 px diagonally
      {{10, 0}, true},
      {{6, 8}, true},  // 10 px diagonally
      {{0, -10}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.move.x << "," << c.move.y);
    // The cases share one scene and one log, so what the last case recorded must go first.
    log.clear();
    InputInjector in;
    in.Press({500, 500});
    in.Move(Vec2(500, 500) + c.move);
    in.Release(Vec2(500, 500) + c.move);
    Run(in);
    const Events events = Of("Btn");
    const bool began = std::find(events.begin(), events.end(), "begin") != events.end();
    EXPECT_EQ(began, c.drags);
    EXPECT_EQ(std::find(events.begin(), events.end(), "drag") != events.end(), c.drags);
    if (!c.drags) {
      EXPECT_EQ(events, (Events{"down", "init", "up", "click"}));
    }
  }
}

TEST_F(PointerCapture, ClickOnlyWhenPressAndReleaseLandOnTheSameElement) {
  struct Case {
    Vec2 press, release;
    Events btn, other;
  };
  const Case cases[] = {
      {{500, 500}, {500, 500}, {"down", "init", "up", "click"}, {}},
      // Released over another element after a drag: no click anywhere, the drop goes there.
      {{500, 500}, {900, 500}, {"down", "init", "begin", "drag", "up", "end"}, {"drop"}},
      // Released outside any element.
      {{500, 500}, {1500, 900}, {"down", "init", "begin", "drag", "up", "end"}, {}},
  };
  for (const Case& c : cases) {
    log.clear();
    InputInjector in;
    in.Press(c.press);
    in.Move(c.release);
    in.Release(c.release);
    Run(in);
    EXPECT_EQ(Of("Btn"), c.btn);
    EXPECT_EQ(Of("Other"), c.other);
  }
}

TEST_F(PointerCapture, EachTouchIsItsOwnPointer) {
  InputInjector in;
  auto* system = Input::System();
  // Two fingers go down in one frame on different elements and lift in the next.
  system->Queue({PointerEvent::Kind::Down, 1, {500, 500}});
  system->Queue({PointerEvent::Kind::Down, 2, {900, 500}});
  world.Step();
  // The fingers lift in the opposite order to the one they went down in, so each release has to be
  // matched by its pointer id.
  system->Queue({PointerEvent::Kind::Up, 2, {900, 500}});
  system->Queue({PointerEvent::Kind::Up, 1, {500, 500}});
  world.Step();
  EXPECT_EQ(Of("Btn"), (Events{"down", "init", "up", "click"}));
  EXPECT_EQ(Of("Other"), (Events{"down", "init", "up", "click"}));
  EXPECT_EQ(UISystem::Current()->pointer(1), nullptr);
}

TEST_F(PointerCapture, EnterAndExitFollowTheHoveredElement) {
  // Enter and exit are logged only with this switch on, which is why the other tests do not list
  // them.
  for (auto* rec : SceneObject::Find("Canvas")->GetComponentsInChildren<EventRecorder>()) rec->recordMoves = true;
  InputInjector in;
  in.Move({500, 500});
  in.Move({900, 500});
  in.Move({1500, 900});
  Run(in);
  EXPECT_EQ(log, (Events{"enter:Btn", "exit:Btn", "enter:Other", "exit:Other"}));
}

TEST_F(PointerCapture, SelectionMovesToThePressedSelectableAndClearsOnEmptySpace) {
  // Selects its own object when pressed; nothing here deselects, so the clearing on empty space
  // comes from the UI system.
  struct Selector : public Behaviour, public ISelectHandler, public IDeselectHandler, public IPointerDownHandler {
    std::vector<std::string>* log = nullptr;
    void OnSelect(PointerEventData*) override { log->push_back("select:" + objectName()); }
    void OnDeselect(PointerEventData*) override { log->push_back("deselect:" + objectName()); }
    void OnPointerDown(PointerEventData&) override { UISystem::Current()->SetSelectedGameObject(&object()); }
  };
  for (const char* name : {"Canvas/Btn", "Canvas/Other"}) SceneObject::Find(name)->AddComponent<Selector>()->log = &log;
  InputInjector in;
  in.Tap({500, 500});
  in.Tap({900, 500});
  in.Tap({1500, 900});
  Run(in);
  // The recorders write down, up and click to the same log, so only entries that begin with
  // "select" or "deselect" are kept.
  Events selection;
  for (auto& e : log)
    if (e.rfind("select", 0) == 0 || e.rfind("deselect", 0) == 0) selection.push_back(e);
  EXPECT_EQ(selection, (Events{"select:Btn", "deselect:Btn", "select:Other", "deselect:Other"}));
  EXPECT_EQ(UISystem::Current()->currentSelectedGameObject(), nullptr);
}

}  // namespace
