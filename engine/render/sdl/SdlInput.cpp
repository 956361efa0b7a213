/*
 * Handles one SDL event per call, turning it into queued input or a UI scroll and keeping what
 * later events depend on: the view size, the last mouse point, the left button's state and the id
 * of every finger that is down. SetView has to follow each change of the window's size, because
 * mouse and finger positions all pass through ToScreen, which works from those four numbers.
 * Quitting and fullscreen are only reported to the caller, which has to act on them.
 */
#include "engine/render/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

namespace engine::render {

// The lower bound of 1 keeps ToScreen from dividing by zero when a size of 0 comes in.
void SdlInput::SetView(int ww, int wh, int sw, int sh) {
  windowW_ = std::max(1, ww);
  windowH_ = std::max(1, wh);
  screenW_ = std::max(1, sw);
  screenH_ = std::max(1, sh);
}

// The smaller ratio fits the whole screen and the rest becomes two equal bars. A 1000 x 1000
// window showing 1920 x 1080 has scale 0.5208 and oy 218.75: wy 500 gives y 540, while wy 100, in
// the upper bar, gives about 1308 and clamps to 1080.
Vec2 SdlInput::ToScreen(float wx, float wy) const {
  const float scale = std::min(static_cast<float>(windowW_) / screenW_, static_cast<float>(windowH_) / screenH_);
  const float ox = (windowW_ - screenW_ * scale) * 0.5f, oy = (windowH_ - screenH_ * scale) * 0.5f;
  const float x = std::clamp((wx - ox) / scale, 0.0f, static_cast<float>(screenW_));
  const float y = std::clamp(screenH_ - (wy - oy) / scale, 0.0f, static_cast<float>(screenH_));
  return {x, y};
}

// Gives a new finger the lowest free id, so lifting finger 1 frees id 1 while finger 2 keeps its
// own. A motion or lift of an unknown finger gets -1 and is dropped by Handle.
int SdlInput::PointerFor(SDL_FingerID finger, bool create) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  std::set<int> used;
  for (auto& [f, id] : fingers_) used.insert(id);
  int id = 1;
  while (used.count(id)) ++id;
  fingers_[finger] = id;
  return id;
}

SdlInput::Action SdlInput::Handle(const SDL_Event& e, InputSystem* input) {
  if (!input) input = Input::System();
  auto queue = [&](PointerEvent::Kind kind, int id, Vec2 p) {
    if (input) input->Queue(PointerEvent{kind, id, p});
  };
  switch (e.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Action::Quit;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the touch itself arrives as a finger
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      mouse_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) {
        // A repeated press or release is dropped, so pointer 0 alternates strictly between Down
        // and Up.
        if (down == leftHeld_) break;
        leftHeld_ = down;
        queue(down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0, mouse_);
      } else if (input && (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE)) {
        input->QueueButton(e.button.button == SDL_BUTTON_RIGHT ? 1 : 2, down);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      if (leftHeld_) queue(PointerEvent::Kind::Move, 0, mouse_);
      break;
    case SDL_MOUSEWHEEL:
      if (ui::UISystem* ui = ui::UISystem::Current()) {
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        ui->SendScroll(mouse_, Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL reports touches as fractions of the window, so they are scaled to window coordinates
      // first.
      const Vec2 p = ToScreen(e.tfinger.x * windowW_, e.tfinger.y * windowH_);
      const int id = PointerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN) queue(PointerEvent::Kind::Down, id, p);
      else if (e.type == SDL_FINGERMOTION) queue(PointerEvent::Kind::Move, id, p);
      else {
        queue(PointerEvent::Kind::Up, id, p);
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Repeats go before the F11 test, so holding F11 toggles fullscreen once.
      if (e.key.repeat) break;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) return Action::ToggleFullscreen;
      const char* name = SDL_GetKeyName(e.key.keysym.sym);
      if (input && name && *name) input->QueueKey(name, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_TEXTINPUT:
      if (input) {
        input->QueueText(e.text.text);
        input->SetComposition("");
      }
      break;
    case SDL_TEXTEDITING:
      if (input) input->SetComposition(e.edit.text);
      break;
    default:
      break;
  }
  return Action::None;
}

}  // namespace engine::render
