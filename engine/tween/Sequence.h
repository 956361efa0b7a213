#pragma once
// A timeline of tweens, intervals and callbacks played as one tween. The sequence owns the tweens put
// into it; build it completely before it starts playing.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

class Sequence : public Tween {
 public:
  Sequence();
  ~Sequence() override;

  // Each takes a tween that has not started and is not in another sequence; infinite loops of a
  // nested tween are played once.
  Sequence& Append(Tween& tween);
  // At the time of the last item added.
  Sequence& Join(Tween& tween);
  Sequence& Insert(double atTime, Tween& tween);
  // At the start; everything already there moves later by the tween's length.
  Sequence& Prepend(Tween& tween);
  Sequence& AppendInterval(double seconds);
  Sequence& PrependInterval(double seconds);
  // Callbacks fire when the playhead reaches their time, once per pass, also when a step jumps
  // over them.
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(double atTime, TweenCallback callback);
  Sequence& PrependCallback(TweenCallback callback);

 protected:
  void Render(double previous, double position, bool fire) override;
  void Rewind() override;
  void OnKilled() override;

 private:
  struct Child {
    double start;
    std::shared_ptr<Tween> tween;
  };
  struct Cue {
    double time;
    TweenCallback callback;
    bool fired = false;
  };

  bool Editable(const char* what) const;
  bool Adopt(Tween& tween, double atTime);
  void AddCue(double atTime, TweenCallback callback);
  void Shift(double seconds);
  void Grow(double end);
  double PassStart(int loop) const { return Backward(loop) ? LoopDuration() : 0.0; }
  double PassEnd(int loop) const { return Backward(loop) ? 0.0 : LoopDuration(); }
  void BeginPass(int loop);
  void RenderPass(int loop, double from, double to, bool fire);
  void RenderChildren(double time, bool forward, bool fire);
  void RewindChildren();
  void ResetCues();

  std::vector<Child> children_;  // by start time, then by insertion
  std::vector<Cue> cues_;        // by time, then by insertion
  double lastStart_ = 0.0;
};

}  // namespace engine::tween
