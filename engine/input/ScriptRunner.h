#pragma once
// Runs a small text script of pointer actions and waits through the input injector, one frame at a time.
//
//   # comment
//   tap 960 540            tap at a screen point (origin bottom-left)
//   tap @Canvas/Home/mBtn  tap the centre of a named node
//   press X Y | move X Y | release X Y
//   drag X1 Y1 X2 Y2 [FRAMES]   (default 10 frames)
//   key NAME
//   wait SECONDS           frame time
//   frames N
//   log TEXT
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class ScriptRunner {
 public:
  struct Command {
    std::string verb;
    std::vector<float> numbers;
    std::string text;
    int line = 0;
  };

  // Parses the script; false with `error` naming the line when a command is malformed.
  bool Load(const std::string& text, std::string* error);
  // Call once per frame before the runtime steps; `dt` is the frame time about to run.
  void Tick(InputInjector& injector, double dt);
  bool Finished() const { return next_ >= commands_.size() && waitLeft_ <= 0 && framesLeft_ <= 0; }
  const std::vector<Command>& commands() const { return commands_; }

 private:
  std::vector<Command> commands_;
  size_t next_ = 0;
  double waitLeft_ = 0;
  int framesLeft_ = 0;
};

}  // namespace engine
