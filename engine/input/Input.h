#pragma once
// Polled input of the current frame (mouse or first touch as pointer 0, touches, keys) and the
// injector that tests and `orvoland --script` drive it with.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Down;
  int pointerId = 0;  // 0 is the mouse / first finger
  Vec2 position{0, 0};  // screen pixels, origin bottom-left
  bool touch = false;   // from a finger rather than the mouse
};

// Per-runtime input state, filled in frame phase 2 from queued events.
class InputSystem : public RuntimeSystem {
 public:
  void OnInput() override;

  // Queues a raw event for the next input phase (the window front end and the injector use this).
  void Queue(const PointerEvent& e) { queued_.push_back(e); }
  void QueueKey(const std::string& key, bool down) { queuedKeys_.emplace_back(key, down); }
  // The right (1) and middle (2) mouse buttons; the left button is pointer 0's presses.
  void QueueButton(int button, bool down) { queuedButtons_.emplace_back(button, down); }
  // Typed text (UTF-8) for the focused text field, and the IME's text being composed ("" when none).
  void QueueText(const std::string& utf8) { queuedText_.push_back(utf8); }
  void SetComposition(const std::string& utf8) { composition_ = utf8; }
  const std::vector<std::string>& frameText() const { return frameText_; }
  const std::string& composition() const { return composition_; }

  // This frame's events, in order (the UI event system reads them after the input phase).
  const std::vector<PointerEvent>& frameEvents() const { return frameEvents_; }

  bool ButtonDown(int button) const { return button == 0 ? downThisFrame_ : OtherButton(button, 0); }
  bool ButtonUp(int button) const { return button == 0 ? upThisFrame_ : OtherButton(button, 1); }
  bool ButtonHeld(int button) const { return button == 0 ? held_ : OtherButton(button, 2); }
  Vec2 mousePosition() const { return mousePosition_; }
  const std::vector<Touch>& touches() const { return touchList_; }
  bool KeyDown(const std::string& key) const { return keysDown_.count(key) != 0; }
  bool KeyUp(const std::string& key) const { return keysUp_.count(key) != 0; }
  bool KeyHeld(const std::string& key) const { return keysHeld_.count(key) != 0; }

  // Whether the first finger also drives the mouse button and position (on unless switched off). Switched
  // off, finger events still reach the touches and the UI; a finger already holding the button releases it.
  bool simulateMouseWithTouches() const { return simulateMouse_; }
  void SetSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }

  // Feeds scheduled injector actions before reading the queue.
  std::function<void()> beforeInput;
  const void* beforeInputOwner = nullptr;

 private:
  bool OtherButton(int button, int what) const {
    return button >= 1 && button <= 2 && otherButtons_[static_cast<size_t>(button - 1)][static_cast<size_t>(what)];
  }
  std::vector<PointerEvent> queued_;
  std::vector<std::pair<std::string, bool>> queuedKeys_;
  std::vector<std::pair<int, bool>> queuedButtons_;
  bool otherButtons_[2][3] = {};  // down, up, held of buttons 1 and 2
  std::vector<std::string> queuedText_, frameText_;
  std::string composition_;
  std::vector<PointerEvent> frameEvents_;
  std::map<int, Touch> touches_;
  std::vector<Touch> touchList_;
  std::set<std::string> keysDown_, keysUp_, keysHeld_;
  Vec2 mousePosition_{0, 0};
  bool downThisFrame_ = false, upThisFrame_ = false, held_ = false;
  bool heldByTouch_ = false;
  bool simulateMouse_ = true;
};

// Static facade over the current runtime's input.
class Input {
 public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  static Vec2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKeyDown(const std::string& key);
  static bool GetKeyUp(const std::string& key);
  static bool GetKey(const std::string& key);
  static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool on);
  static InputSystem* System();
};

// A path of screen points walked at an even pace: `At(f)` is the point a fraction `f` (0 to 1) of the
// path's length from its first point. A path of one point, or of points all in one place, stays there.
class Polyline {
 public:
  Polyline() = default;
  explicit Polyline(std::vector<Vec2> points);
  Vec2 At(float fraction) const;
  const std::vector<Vec2>& points() const { return points_; }

 private:
  std::vector<Vec2> points_;
  std::vector<float> lengths_;  // the length walked up to each point
};

// Schedules pointer and key actions frame by frame. Actions run one after another: each call starts
// when the previous one has finished.
class InputInjector {
 public:
  // Screen position of a named node's centre ("Canvas/Panel/mBtnNext"); set by the UI layer.
  using NodeLocator = std::function<std::optional<Vec2>(const std::string& path)>;
  static void SetNodeLocator(NodeLocator locator);
  static std::optional<Vec2> LocateNode(const std::string& path);

  explicit InputInjector(InputSystem* system = nullptr);
  ~InputInjector();
  InputInjector(const InputInjector&) = delete;
  InputInjector& operator=(const InputInjector&) = delete;

  void Press(Vec2 p, int pointer = 0);
  void Move(Vec2 p, int pointer = 0);
  void Release(Vec2 p, int pointer = 0);
  // Press in one frame, release in the next.
  void Tap(Vec2 p, int pointer = 0);
  bool TapNode(const std::string& path);
  // Press at the first point, move along the path over `frames` frames, release at the last point.
  void Drag(const std::vector<Vec2>& path, int frames, int pointer = 0);
  void KeyDown(const std::string& key);
  // Lets `frames` frames pass with no action.
  void Wait(int frames);

  bool Idle() const { return schedule_.empty(); }
  size_t PendingFrames() const { return schedule_.size(); }
  // Moves the next frame's actions into the input system (called from its input phase).
  void Feed();

 private:
  struct FrameActions {
    std::vector<PointerEvent> pointers;
    std::vector<std::string> keys;
  };
  InputSystem* System();
  InputSystem* system_;
  std::deque<FrameActions> schedule_;
};

}  // namespace engine
