/*
 * Stores the screen values in a system of the current runtime, which the accessors look up on
 * every call, so switching runtimes switches the values.
 */
#include "engine/camera/Screen.h"

#include <algorithm>
#include <optional>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Per-runtime screen values.
class ScreenState : public RuntimeSystem {
 public:
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  std::optional<Rect> safeArea;
  float dpi = 96.0f;
  uint64_t version = 1;
};

[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<ScreenState>(0);

// Null when no runtime is current; the getters then return defaults and the setters do nothing.
ScreenState* State() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->GetSystem<ScreenState>() : nullptr;
}

}  // namespace

int Screen::width() { return State() ? State()->width : kDefaultWidth; }
int Screen::height() { return State() ? State()->height : kDefaultHeight; }

void Screen::SetResolution(int w, int h) {
  ScreenState* s = State();
  if (!s) return;
  s->width = std::max(1, w);
  s->height = std::max(1, h);
  // The old safe area was in pixels of the old resolution, so it is dropped rather than kept.
  s->safeArea.reset();
  ++s->version;
}

Rect Screen::safeArea() {
  ScreenState* s = State();
  if (s && s->safeArea) return *s->safeArea;
  return Rect(0, 0, static_cast<float>(width()), static_cast<float>(height()));
}

void Screen::SetSafeArea(const Rect& area) {
  if (ScreenState* s = State()) {
    s->safeArea = area;
    ++s->version;
  }
}

float Screen::dpi() { return State() ? State()->dpi : 96.0f; }
void Screen::SetDpi(float dpi) {
  if (ScreenState* s = State()) {
    s->dpi = dpi;
    ++s->version;
  }
}
// A new state starts at 1, so 0 tells a caller that there is no state.
uint64_t Screen::version() { return State() ? State()->version : 0; }

}  // namespace engine
