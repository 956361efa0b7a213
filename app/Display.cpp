/*
 * Puts the engine's render system behind an SDL window, an offscreen renderer or no renderer, and
 * paces and closes each frame around it. Open fills an Impl and hands its renderer to the render
 * system as the backend; from then on the system draws, and the renderer calls back into the Impl
 * for the developer windows. NextFrameTime leaves the step it measured for the next developer
 * window frame. Finish has to run before the Display is destroyed, because a late screenshot still
 * needs the backend.
 */
#include "Display.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlDevice.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/imgui/ImGuiLayer.h"
#include "engine/render/sdl/SdlInput.h"
#include "engine/render/sdl/SdlWindow.h"

namespace orvoland {

namespace {
// Seconds. After a stall of 2 s the game steps 0.1 s, so it falls behind real time instead of
// jumping.
constexpr double kLongestFrame = 0.1;
constexpr double kRateInterval = 10.0;
}

struct Display::Impl {
  DisplayOptions options;
  engine::render::SdlWindow* window = nullptr;  // owned by the renderer's context
  std::shared_ptr<engine::render::GlRenderer> renderer;
  engine::render::RenderSystem* system = nullptr;
  engine::render::SdlInput input;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  // Frames run and drawn in the window, logged every kRateInterval seconds.
  std::chrono::steady_clock::time_point rateStart = std::chrono::steady_clock::now();
  // rateFrames restarts with each interval, while rateDrawn holds the system's running total at
  // rateStart, to be subtracted later.
  long rateFrames = 0;
  int rateDrawn = 0;
  // Set by the attempt, not by success, so a failed screenshot is not tried again in Finish.
  bool shotTaken = false;
  bool shotFailed = false;
  // Headless, NextFrameTime returns before writing this, so recorded developer windows keep
  // stepping by 1/30 s.
  double lastFrameTime = 1.0 / 30.0;
  // Developer windows: drawn over the window after the game, or recorded headless. Destroyed first,
  // while the renderer's context still exists.
  std::unique_ptr<engine::render::ImGuiLayer> gui;

  // Needs window and renderer already set for the Gl backend. If Init fails, gui stays null and
  // the game runs without developer windows, so users of gui test it first.
  void OpenGui(engine::render::ImGuiLayer::Backend backend) {
    gui = std::make_unique<engine::render::ImGuiLayer>(backend);
    if (!gui->Init()) {
      gui.reset();
      return;
    }
    engine::render::ImGuiLayer::SetCurrent(gui.get());
    if (backend != engine::render::ImGuiLayer::Backend::Gl) return;
    renderer->overlayVisible = [this] { return gui->drawerCount() > 0; };
    renderer->overlay = [this](int drawableWidth, int) {
      const float width = static_cast<float>(window->windowWidth());
      const float height = static_cast<float>(window->windowHeight());
      // Width is a divisor below: a drawable 1920 wide in a window 960 wide gives a pixel scale of
      // 2.
      if (width <= 0 || height <= 0) return;
      gui->Frame(width, height, static_cast<float>(lastFrameTime), static_cast<float>(drawableWidth) / width);
    };
  }
  // The callbacks capture this and the renderer is shared, so they are cleared in case another
  // owner keeps it longer. The body runs before members are destroyed, so gui is still alive when
  // it stops being current.
  ~Impl() {
    if (renderer) {
      renderer->overlay = nullptr;
      renderer->overlayVisible = nullptr;
    }
    if (gui) engine::render::ImGuiLayer::SetCurrent(nullptr);
  }

  // Counts a frame and logs once the interval is over. With 600 frames in 10 s and framesDrawn()
  // gone from 100 to 400, it logs 60.0 frames a second, 30.0 drawn.
  void LogRate() {
    ++rateFrames;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - rateStart).count();
    if (seconds < kRateInterval) return;
    char line[128];
    std::snprintf(line, sizeof line, "[display] %.1f frames a second, %.1f drawn", rateFrames / seconds,
                  (system->framesDrawn() - rateDrawn) / seconds);
    engine::Log::Info(line);
    rateStart = now;
    rateFrames = 0;
    rateDrawn = system->framesDrawn();
  }

  bool TakeScreenshot() {
    shotTaken = true;
    if (!system->backend()) return false;
    // A screenshot is the whole design size, whatever the window's size.
    renderer->fitToWindow = false;
    // Draws again at once, so that ReadScreen gets a picture made with fitToWindow off.
    system->RenderNow();
    auto pixels = renderer->ReadScreen();
    renderer->fitToWindow = window != nullptr;
    std::vector<uint8_t> png = pixels ? pixels->EncodeToPng() : std::vector<uint8_t>{};
    std::ofstream out(options.screenshot, std::ios::binary | std::ios::trunc);
    // An empty png stands for both a failed read and a failed encoding.
    if (png.empty() || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
      engine::Log::Error("[screenshot] cannot write '" + options.screenshot + "'");
      shotFailed = true;
      return false;
    }
    engine::Log::Info("[screenshot] wrote '" + options.screenshot + "' (" + std::to_string(pixels->width()) + " x " +
                      std::to_string(pixels->height()) + ")");
    return true;
  }
};

void Display::PrepareAudio(const DisplayOptions& options) {
  if (!options.window) return;
  engine::audio::AudioSystem::SetDefaultDeviceFactory([]() -> std::unique_ptr<engine::audio::MixerDevice> {
    auto device = std::make_unique<engine::audio::SdlDevice>();
    device->Open();  // logs and keeps advancing by frame time when there is no output
    return device;
  });
}

// Both failing returns come before the render system is changed, so the caller can try again with
// headless options.
std::unique_ptr<Display> Display::Open(const DisplayOptions& options, engine::Runtime& runtime) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  impl->system = runtime.GetSystem<engine::render::RenderSystem>();
  if (options.window) {
    std::string error;
    engine::render::SdlWindow::Options wo;
    wo.logicalWidth = engine::Screen::width();
    wo.logicalHeight = engine::Screen::height();
    wo.width = options.windowWidth;
    wo.height = options.windowHeight;
    auto window = engine::render::SdlWindow::Create(wo, &error);
    if (!window) {
      engine::Log::Error("orvoland: cannot open a window: " + error);
      return nullptr;
    }
    // Taken before the move below gives the window to the renderer.
    impl->window = window.get();
    impl->renderer = engine::render::GlRenderer::Create(std::move(window));
    if (!impl->renderer) return nullptr;
    impl->system->drawEveryFrame = true;
    impl->renderer->fitToWindow = true;
    const char* whole = std::getenv("ORVO_DRAW_WHOLE_FRAMES");
    // Unset, empty and "0" leave this off; any other text, even "false", turns it on.
    impl->system->drawWholeFrames = whole && *whole && std::string(whole) != "0";
    impl->OpenGui(engine::render::ImGuiLayer::Backend::Gl);
  } else if (!options.screenshot.empty()) {
    impl->renderer = engine::render::GlRenderer::CreateHeadless();
    if (!impl->renderer) return nullptr;
  }
  if (!impl->window) impl->OpenGui(engine::render::ImGuiLayer::Backend::Recording);
  // A headless run without a screenshot has no renderer and sets no backend.
  if (impl->renderer) impl->system->SetBackend(impl->renderer);
  // The constructor is private, out of reach of make_unique.
  return std::unique_ptr<Display>(new Display(std::move(impl)));
}

Display::Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Display::~Display() {
  // The system belongs to the runtime and is held here by plain pointer, so the Display must be
  // destroyed while the runtime still exists.
  if (impl_->system) impl_->system->SetBackend(nullptr);
}

bool Display::windowed() const { return impl_->window != nullptr; }

void Display::PumpEvents() {
  if (!impl_->window) return;
  // Refreshed on each call, since the window may have been resized since the last one.
  impl_->input.SetView(impl_->window->windowWidth(), impl_->window->windowHeight(), engine::Screen::width(),
                       engine::Screen::height());
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // What a developer window takes does not reach the game, except releases, so no press hangs.
    // The window's picture may be lost or its size changed: the next frame draws whole.
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED))
      impl_->system->RedrawAll();
    const bool forGui = impl_->gui && impl_->gui->ProcessSdlEvent(e);
    if (forGui && e.type != SDL_MOUSEBUTTONUP && e.type != SDL_KEYUP) continue;
    switch (impl_->input.Handle(e)) {
      case engine::render::SdlInput::Action::Quit:
        engine::platform::Platform::Quit();
        break;
      case engine::render::SdlInput::Action::ToggleFullscreen:
        impl_->window->ToggleFullscreen();
        break;
      case engine::render::SdlInput::Action::None:
        break;
    }
  }
}

double Display::NextFrameTime(double fixedStep) {
  if (!impl_->window) return fixedStep;
  // Capped at the app's frame rate: wait out the rest of the frame, then measure what really passed.
  using clock = std::chrono::steady_clock;
  const int fps = engine::Time::targetFrameRate();
  // At 60 fps a call 5 ms after the last sleeps until 16.7 ms; a call after 40 ms does not sleep
  // and returns 0.04. A rate of zero or less falls back to the fixed step.
  const double shortest = fps > 0 ? 1.0 / fps : fixedStep;
  const auto target = impl_->last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(shortest));
  if (clock::now() < target) std::this_thread::sleep_until(target);
  const auto now = clock::now();
  const double dt = std::chrono::duration<double>(now - impl_->last).count();
  // Keeps the real time, not the target or the capped step, so neither oversleeping nor a stall
  // carries into the next frame.
  impl_->last = now;
  impl_->lastFrameTime = std::min(dt, kLongestFrame);
  return impl_->lastFrameTime;
}

void Display::AfterFrame(long frame) {
  if (impl_->window) impl_->LogRate();
  // Developer windows change on their own: a frame whose game picture did not change still shows them.
  if (impl_->window && impl_->gui && impl_->gui->drawerCount() > 0 &&
      impl_->system->lastChange().kind == engine::render::ScreenChange::Kind::None)
    impl_->renderer->Present();
  // Headless, developer windows are run and recorded only while something draws them.
  if (!impl_->window && impl_->gui && impl_->gui->drawerCount() > 0)
    impl_->gui->Frame(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()),
                      static_cast<float>(impl_->lastFrameTime));
  // The first frame at or past atFrame takes it, and shotTaken stops the later ones. With atFrame
  // -1 it is left to Finish.
  if (!impl_->options.screenshot.empty() && !impl_->shotTaken && impl_->options.atFrame >= 0 &&
      frame >= impl_->options.atFrame)
    impl_->TakeScreenshot();
}

// Also covers a run that ends before atFrame, such as frame 100 asked of a 60-frame run.
bool Display::Finish() {
  if (!impl_->options.screenshot.empty() && !impl_->shotTaken) impl_->TakeScreenshot();
  return !impl_->shotFailed;
}

}  // namespace orvoland
