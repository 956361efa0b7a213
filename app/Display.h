#pragma once
// What the app shows: an SDL window (SDL input and audio; a frame is drawn when its picture changed, at
// the window's size) or nothing (headless); a screenshot in either mode draws the whole design size
// through the same renderer (headless through EGL).
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace orvoland {

struct DisplayOptions {
  bool window = false;
  std::string screenshot;  // PNG file; empty: none
  long atFrame = -1;       // the frame after which it is taken; -1: at the end of the run
  int windowWidth = 0, windowHeight = 0;  // 0 x 0: as large as the desktop allows
};

class Display {
 public:
  // Before the runtime exists: the window's audio goes to the SDL device.
  static void PrepareAudio(const DisplayOptions& options);
  // Null (logged) when the window or the headless renderer the options need cannot be made.
  static std::unique_ptr<Display> Open(const DisplayOptions& options, engine::Runtime& runtime);
  ~Display();

  bool windowed() const;
  // Window events into the engine input; a close asks the platform to quit.
  void PumpEvents();
  // Frame time for the next step: real time in the window (no shorter than one frame at the app's
  // target frame rate, at most 1/10 s), the fixed step headless.
  double NextFrameTime(double fixedStep);
  // After frame `frame` (counted from 1) ran.
  void AfterFrame(long frame);
  // When the run ends; false when the screenshot could not be written.
  bool Finish();

 private:
  struct Impl;
  explicit Display(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvoland
