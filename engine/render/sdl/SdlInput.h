#pragma once
// Turns SDL events into the engine's input: the left mouse button is pointer 0 while it is held (a
// hovering mouse moves no finger), touches are pointers 1, 2, ... by finger (each with its own path),
// the right and middle buttons are buttons 1 and 2, keys are pressed and released by SDL's key names
// ("Escape" is the back key), the wheel scrolls the UI under the mouse, typed text and IME composition go
// to the input's text channel. Window coordinates map to the logical screen through the letterbox.
#include <map>

#include <SDL_events.h>

#include "engine/math/Math.h"

namespace engine {
class InputSystem;
}

namespace engine::render {

class SdlInput {
 public:
  enum class Action { None, Quit, ToggleFullscreen };

  // The window (in mouse-event coordinates) and the logical screen it shows, letterboxed.
  void SetView(int windowWidth, int windowHeight, int screenWidth, int screenHeight);
  // Queues the event into `input` (the current runtime's when null); returns what the front end must do.
  Action Handle(const SDL_Event& event, InputSystem* input = nullptr);
  // Screen point (bottom-left origin) of a window point (top-left origin); bars clamp to the edge.
  Vec2 ToScreen(float windowX, float windowY) const;

 private:
  int PointerFor(SDL_FingerID finger, bool create);
  int windowW_ = 1920, windowH_ = 1080, screenW_ = 1920, screenH_ = 1080;
  bool leftHeld_ = false;
  Vec2 mouse_{0, 0};
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine::render
