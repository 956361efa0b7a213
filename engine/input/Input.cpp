/*
 * Turns queued raw input into the state of one frame, and plays scripted input into the same
 * queues. OnInput first calls beforeInput, through which an InputInjector feeds at most one
 * scheduled entry, and then works out touches, the mouse, keys, buttons and text. The static Input
 * calls read the current runtime's InputSystem and fall back to fixed defaults when there is none.
 * State that describes a change lasts one frame, while held state stays until a release arrives.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// The variable exists for the effect of its initialiser, which registers the system during static
// initialisation.
[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<InputSystem>(0);
// A local static is built on first use, so a caller in another file's static initialisation finds
// it ready.
InputInjector::NodeLocator& Locator() {
  static InputInjector::NodeLocator locator;
  return locator;
}
}  // namespace

void InputSystem::OnInput() {
  // Runs before the queue is taken, so whatever the hook queues counts in this same frame.
  if (beforeInput) beforeInput();
  frameEvents_ = std::move(queued_);
  // A moved-from container may hold anything, so it is emptied explicitly.
  queued_.clear();
  downThisFrame_ = upThisFrame_ = false;
  keysDown_.clear();
  keysUp_.clear();
  // Touches that ended last frame go; the rest are stationary until an event says otherwise.
  for (auto it = touches_.begin(); it != touches_.end();) {
    if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled) {
      it = touches_.erase(it);
    } else {
      it->second.phase = TouchPhase::Stationary;
      it->second.deltaPosition = {0, 0};
      ++it;
    }
  }
  for (auto& e : frameEvents_) {
    // A pointer that is not down (a hovering mouse) moves no finger.
    if (e.kind != PointerEvent::Kind::Down && !touches_.count(e.pointerId)) {
      if (e.pointerId == 0) mousePosition_ = e.position;
      // An Up with no Down before it stops here too, so it reports no button release.
      continue;
    }
    Touch& t = touches_[e.pointerId];
    t.fingerId = e.pointerId;
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        t.phase = TouchPhase::Began;
        t.deltaPosition = {0, 0};
        break;
      case PointerEvent::Kind::Move:
        // Began outlasts a move in the same frame, or the press would go unseen.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        // Needs the old position, so it must come before the assignment below. Moves add up: from
        // x = 0 to 3 and then 5 gives a delta of 5.
        t.deltaPosition += e.position - t.position;
        break;
      case PointerEvent::Kind::Up:
        t.phase = TouchPhase::Ended;
        break;
    }
    t.position = e.position;
    // A finger's release still ends the button it holds after the emulation was switched off.
    const bool endsTouchHold = e.touch && heldByTouch_ && e.kind == PointerEvent::Kind::Up;
    // Pointer 0 drives the mouse. A real mouse always does, a finger only while emulation is on or
    // when it ends its own hold.
    if (e.pointerId == 0 && (!e.touch || simulateMouse_ || endsTouchHold)) {
      mousePosition_ = e.position;
      if (e.kind == PointerEvent::Kind::Down) {
        downThisFrame_ = true;
        held_ = true;
        heldByTouch_ = e.touch;
      } else if (e.kind == PointerEvent::Kind::Up) {
        upThisFrame_ = true;
        held_ = false;
        heldByTouch_ = false;
      }
    }
  }
  // A flat copy of the map, so that GetTouch can work by index.
  touchList_.clear();
  for (auto& [id, t] : touches_) touchList_.push_back(t);
  // Applied in queue order: a key pressed and released within one frame shows as both down and up,
  // and ends not held.
  for (auto& [key, down] : queuedKeys_) {
    if (down) {
      keysDown_.insert(key);
      keysHeld_.insert(key);
    } else {
      keysUp_.insert(key);
      keysHeld_.erase(key);
    }
  }
  queuedKeys_.clear();
  // Slots 0 and 1 are down and up for this frame. Slot 2 is the held state and must survive the
  // reset.
  for (auto& b : otherButtons_) b[0] = b[1] = false;
  for (auto [button, down] : queuedButtons_) {
    // Buttons 1 and 2 use rows 0 and 1; other numbers are dropped before they can index outside
    // the array.
    if (button < 1 || button > 2) continue;
    bool* state = otherButtons_[button - 1];
    state[down ? 0 : 1] = true;
    state[2] = down;
  }
  queuedButtons_.clear();
  frameText_ = std::move(queuedText_);
  queuedText_.clear();
}

bool Input::simulateMouseWithTouches() { return System() ? System()->simulateMouseWithTouches() : true; }
void Input::SetSimulateMouseWithTouches(bool on) {
  if (InputSystem* s = System()) s->SetSimulateMouseWithTouches(on);
}

InputSystem* Input::System() {
  auto* rt = Runtime::TryCurrent();
  return rt ? rt->GetSystem<InputSystem>() : nullptr;
}
bool Input::GetMouseButtonDown(int b) { return System() && System()->ButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return System() && System()->ButtonUp(b); }
bool Input::GetMouseButton(int b) { return System() && System()->ButtonHeld(b); }
Vec2 Input::mousePosition() { return System() ? System()->mousePosition() : Vec2(0); }
int Input::touchCount() { return System() ? static_cast<int>(System()->touches().size()) : 0; }
Touch Input::GetTouch(int i) {
  // An index out of range gives a default Touch.
  if (!System() || i < 0 || i >= touchCount()) return {};
  return System()->touches()[i];
}
bool Input::GetKeyDown(const std::string& k) { return System() && System()->KeyDown(k); }
bool Input::GetKeyUp(const std::string& k) { return System() && System()->KeyUp(k); }
bool Input::GetKey(const std::string& k) { return System() && System()->KeyHeld(k); }

// One locator serves all injectors, and a new one replaces the last.
void InputInjector::SetNodeLocator(NodeLocator locator) { Locator() = std::move(locator); }
std::optional<Vec2> InputInjector::LocateNode(const std::string& path) {
  if (!Locator()) return std::nullopt;
  return Locator()(path);
}

// lengths_[i] is the distance along the line up to point i: (0,0), (3,4), (3,10) give 0, 5, 11.
Polyline::Polyline(std::vector<Vec2> points) : points_(std::move(points)) {
  for (size_t i = 0; i < points_.size(); ++i)
    lengths_.push_back(i == 0 ? 0.0f : lengths_.back() + glm::distance(points_[i - 1], points_[i]));
}

Vec2 Polyline::At(float fraction) const {
  if (points_.empty()) return Vec2(0);
  if (fraction >= 1.0f) return points_.back();
  const float target = lengths_.back() * std::max(0.0f, fraction);
  for (size_t i = 1; i < points_.size(); ++i) {
    // Finds the first segment that reaches the target. With lengths 0, 5, 11 a fraction of 0.5
    // gives 5.5, which lies 0.5 / 6 of the way along the second segment.
    if (lengths_[i] >= target) {
      const float seg = lengths_[i] - lengths_[i - 1];
      // Two equal points make a segment of length zero, which must not be divided by.
      const float t = seg > 0 ? (target - lengths_[i - 1]) / seg : 1.0f;
      return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
    }
  }
  // A line of one point has no segments and ends up here.
  return points_.back();
}

InputInjector::InputInjector(InputSystem* system) : system_(system) {
  if (InputSystem* s = System()) {
    s->beforeInput = [this] { Feed(); };
    // Marks whose hook is installed. A newer injector takes the hook over, and the destructor of
    // the older one then leaves it alone.
    s->beforeInputOwner = this;
  }
}

InputInjector::~InputInjector() {
  // The input system outlives the injector only while its runtime is still the current one.
  InputSystem* s = Input::System();
  if (s && s == system_ && s->beforeInputOwner == this) {
    s->beforeInput = nullptr;
    s->beforeInputOwner = nullptr;
  }
}

InputSystem* InputInjector::System() {
  if (!system_) system_ = Input::System();
  return system_;
}

// Each schedule entry is one frame of input, since Feed takes one per call.
void InputInjector::Press(Vec2 p, int pointer) {
  schedule_.push_back({{{PointerEvent::Kind::Down, pointer, p}}, {}});
}
void InputInjector::Move(Vec2 p, int pointer) {
  schedule_.push_back({{{PointerEvent::Kind::Move, pointer, p}}, {}});
}
void InputInjector::Release(Vec2 p, int pointer) {
  schedule_.push_back({{{PointerEvent::Kind::Up, pointer, p}}, {}});
}
// Takes two frames, the press in one and the release in the next.
void InputInjector::Tap(Vec2 p, int pointer) {
  Press(p, pointer);
  Release(p, pointer);
}
bool InputInjector::TapNode(const std::string& path) {
  auto p = LocateNode(path);
  if (!p) return false;
  // The position is fixed now, though the tap plays in later frames; a node that moves in between
  // is not followed.
  Tap(*p);
  return true;
}
void InputInjector::Drag(const std::vector<Vec2>& path, int frames, int pointer) {
  if (path.empty()) return;
  // At least one move, which also keeps the division below away from zero.
  frames = std::max(1, frames);
  Press(path.front(), pointer);
  const Polyline line(path);
  // With frames = 4 the moves go to 0.25, 0.5, 0.75 and 1; with press and release the drag takes 6
  // frames.
  for (int f = 1; f <= frames; ++f) Move(line.At(static_cast<float>(f) / static_cast<float>(frames)), pointer);
  Release(path.back(), pointer);
}
void InputInjector::KeyDown(const std::string& key) { schedule_.push_back({{}, {key}}); }
void InputInjector::Wait(int frames) {
  // An empty entry uses up a frame without queueing anything.
  for (int i = 0; i < frames; ++i) schedule_.push_back({});
}

void InputInjector::Feed() {
  if (schedule_.empty()) return;
  InputSystem* s = System();
  auto next = std::move(schedule_.front());
  // Taken off before the check for a system, so an entry is used up even when there is nobody to
  // receive it.
  schedule_.pop_front();
  if (!s) return;
  for (auto& e : next.pointers) s->Queue(e);
  for (auto& k : next.keys) {
    s->QueueKey(k, true);
  }
}

}  // namespace engine
