#pragma once
// Runs a small text script of pointer actions and waits through the input injector, one frame at a time.
//
//   # comment
//   tap 960 540            tap at a screen point (origin bottom-left)
//   tap @Canvas/Home/mBtn  tap the centre of a named node
//   press X Y | move X Y | release X Y
//   drag X1 Y1 X2 Y2 [FRAMES]   (default 10 frames)
//   drag X1 Y1 X2 Y2 X3 Y3 ... [FRAMES]   along a path of up to 64 points, at an even pace
//   drag @FROM @TO [FRAMES]     from the centre of one named node to another's
//   hold @NODE SECONDS          press on a named node, release after that much frame time
//   until @NODE SECONDS         wait until a named node is active, at most that much frame time
//                               (the node names of drag, hold and until hold no spaces)
//   key NAME
//   wait SECONDS           frame time
//   frames N
//   log TEXT
//
// Every argument is checked when the script loads; an error names the line. Counts are bounded, and a
// drag feeds its moves one frame at a time, so a long drag costs no memory up front.
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class ScriptRunner {
 public:
  // Bounds of the counts a script may ask for (about four days of frames at 30 per second).
  static constexpr long long kMaxFrames = 10'000'000;
  static constexpr double kMaxWaitSeconds = 1'000'000.0;
  // Coordinates further out than this are refused as typing mistakes.
  static constexpr double kMaxCoordinate = 1'000'000.0;
  static constexpr size_t kMaxDragPoints = 64;

  struct Command {
    std::string verb;
    std::vector<double> numbers;
    std::string text;
    std::string text2;  // the target node of `drag @from @to`
    int line = 0;
    long long count = 0;  // frames of `frames` and `drag`
  };

  // Parses the script; false with `error` naming the line when a command is malformed.
  bool Load(const std::string& text, std::string* error);
  // Call once per frame before the runtime steps; `dt` is the frame time about to run.
  void Tick(InputInjector& injector, double dt);
  bool Finished() const {
    return next_ >= commands_.size() && waitLeft_ <= 0 && framesLeft_ <= 0 && !drag_.active && !hold_.active &&
           !until_.active;
  }
  const std::vector<Command>& commands() const { return commands_; }

 private:
  struct DragState {
    bool active = false;
    Polyline path;
    long long frames = 0;
    long long done = 0;  // moves fed so far
  };
  struct HoldState {
    bool active = false;
    Vec2 at{0};
    double left = 0;  // frame time still to hold
  };
  struct UntilState {
    bool active = false;
    std::string node;
    double seconds = 0;
    double left = 0;  // frame time still to wait
    int line = 0;
  };
  // Counts down a running until; false when none runs (or its node has just appeared).
  bool FeedUntil(double dt);
  // Feeds the next step of a running drag; false when none runs.
  bool FeedDrag(InputInjector& injector);
  // Counts down a running hold and releases it; false when none runs.
  bool FeedHold(InputInjector& injector, double dt);

  std::vector<Command> commands_;
  size_t next_ = 0;
  double waitLeft_ = 0;
  long long framesLeft_ = 0;
  DragState drag_;
  HoldState hold_;
  UntilState until_;
};

}  // namespace engine
