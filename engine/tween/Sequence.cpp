/*
 * Plays tweens and callbacks on one shared timeline. The building methods place children and cues
 * in time order and lengthen the loop to fit, and they are refused once the sequence has started.
 * Render splits a move of the playhead into passes over the loop, RenderPass stops at each due
 * cue, and RenderChildren sets the tweens to the time reached. Callbacks may change the sequence
 * while it plays, so these methods compare Version() and give up the rest of a move when it
 * differs.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenTime.h"

namespace engine::tween {
namespace {

// A step (or goto) over very many passes of a short looping sequence replays only the last ones.
constexpr int kMaxReplayedPasses = 100;

}  // namespace

Sequence::Sequence() : Tween(0.0) { SetEase(Ease::Linear); }

Sequence::~Sequence() = default;

bool Sequence::Editable(const char* what) const {
  if (!IsActive() || IsStarted()) {
    Warn((std::string(what) + " ignored: the sequence has already started or was killed").c_str());
    return false;
  }
  return true;
}

bool Sequence::Adopt(Tween& tween, double atTime) {
  if (!Editable("Adding a tween")) return false;
  // Walking up the parents also catches a longer cycle, such as adding A to B when B already sits
  // inside A.
  for (const Tween* owner = this; owner; owner = owner->parent_) {
    if (owner == &tween) {
      Warn("a sequence cannot contain itself");
      return false;
    }
  }
  if (tween.parent_ || !tween.IsActive() || tween.started_ || tween.delayElapsed_ > 0.0) {
    Warn("only a fresh tween that belongs to no sequence can be added");
    return false;
  }
  if (tween.loops_ < 0) {
    Warn("infinite loops inside a sequence are played once");
    tween.loops_ = 1;
  }
  tween.parent_ = this;
  atTime = std::max(0.0, atTime);
  // upper_bound puts a tween after those with the same start, so ties keep the order of adding,
  // which decides who wins an overlap in RenderChildren.
  const auto at = std::upper_bound(children_.begin(), children_.end(), atTime,
                                   [](double time, const Child& child) { return time < child.start; });
  children_.insert(at, Child{atTime, tween.shared_from_this()});
  lastStart_ = atTime;
  Grow(atTime + tween.Delay() + tween.FullDuration());
  return true;
}

void Sequence::AddCue(double atTime, TweenCallback callback) {
  atTime = std::max(0.0, atTime);
  const auto at = std::upper_bound(cues_.begin(), cues_.end(), atTime,
                                   [](double time, const Cue& cue) { return time < cue.time; });
  cues_.insert(at, Cue{atTime, std::move(callback)});
  lastStart_ = atTime;
  Grow(atTime);
}

void Sequence::Grow(double end) { SetLoopDuration(std::max(LoopDuration(), end)); }

void Sequence::Shift(double seconds) {
  for (Child& child : children_) child.start += seconds;
  for (Cue& cue : cues_) cue.time += seconds;
  SetLoopDuration(LoopDuration() + seconds);
}

Sequence& Sequence::Append(Tween& tween) {
  Adopt(tween, LoopDuration());
  return *this;
}

Sequence& Sequence::Join(Tween& tween) {
  // lastStart_ follows callbacks and intervals too: after AppendInterval(1) on a 2 s sequence, a
  // joined tween starts at 2.
  Adopt(tween, lastStart_);
  return *this;
}

Sequence& Sequence::Insert(double atTime, Tween& tween) {
  Adopt(tween, atTime);
  return *this;
}

Sequence& Sequence::Prepend(Tween& tween) {
  if (!Editable("Prepend")) return *this;
  // Must match the length Adopt will give the tween, which cuts endless loops to one.
  const double length = tween.Delay() + (tween.loops_ < 0 ? tween.LoopDuration() : tween.FullDuration());
  // Room is made before adopting: prepending 1 s to a 2 s sequence moves its content to start at 1
  // and makes it 3 s long. If Adopt refuses, the shift is taken back.
  Shift(length);
  if (!Adopt(tween, 0.0)) Shift(-length);
  return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
  if (!Editable("AppendInterval")) return *this;
  lastStart_ = LoopDuration();
  SetLoopDuration(LoopDuration() + std::max(0.0, seconds));
  return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
  if (!Editable("PrependInterval")) return *this;
  Shift(std::max(0.0, seconds));
  lastStart_ = 0.0;
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  if (Editable("AppendCallback")) AddCue(LoopDuration(), std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(double atTime, TweenCallback callback) {
  if (Editable("InsertCallback")) AddCue(atTime, std::move(callback));
  return *this;
}

Sequence& Sequence::PrependCallback(TweenCallback callback) {
  if (Editable("PrependCallback")) AddCue(0.0, std::move(callback));
  return *this;
}

// ---- playback -------------------------------------------------------------------------------------

void Sequence::Render(double previous, double position, bool fire) {
  const std::uint64_t version = Version();
  if (LoopDuration() <= 0.0) {
    // Only instant content: everything happens in one go.
    RenderPass(0, 0.0, 0.0, fire);
    return;
  }
  const auto [fromLoop, fromTime] = Split(previous);
  const auto [toLoop, toTime] = Split(position);
  // On a backward pass the time is mirrored into a timeline position, so 0.5 s into a 2 s loop is
  // position 1.5.
  const double from = Backward(fromLoop) ? LoopDuration() - fromTime : fromTime;
  const double to = Backward(toLoop) ? LoopDuration() - toTime : toTime;
  if (toLoop == fromLoop) {
    RenderPass(toLoop, from, to, fire);
  } else if (toLoop > fromLoop) {
    RenderPass(fromLoop, from, PassEnd(fromLoop), fire);
    // Going from pass 0 to pass 1000 resumes at pass 900; callbacks of the passes between do not
    // fire.
    const int first = std::max(fromLoop + 1, toLoop - kMaxReplayedPasses);
    for (int loop = first; loop <= toLoop && version == Version(); ++loop) {
      BeginPass(loop);
      RenderPass(loop, PassStart(loop), loop == toLoop ? to : PassEnd(loop), fire);
    }
  } else {
    // Going back to an earlier pass is silent: cues up to the new position are marked as fired
    // without being called, so playing on fires just the later ones.
    BeginPass(toLoop);
    RenderPass(toLoop, PassStart(toLoop), to, false);
  }
  // Wound back to the very beginning: nothing has fired yet.
  if (position <= 0.0 && previous > 0.0 && version == Version()) ResetCues();
}

void Sequence::BeginPass(int loop) {
  ResetCues();
  // A yoyo pass turns round where the last one ended; any other pass starts from scratch.
  if (GetLoopType() != LoopType::Yoyo || loop == 0) RewindChildren();
}

void Sequence::RenderPass(int loop, double from, double to, bool fire) {
  const bool forwardPass = !Backward(loop);
  // A move of zero length counts as going with the pass, so an unfired cue exactly at the
  // playhead, such as one at 0, still fires.
  const bool forward = to > from || (to == from && forwardPass);
  if (forward != forwardPass) {
    // Played against the pass (a goto or a rewind): callbacks ahead of the playhead are due again.
    for (Cue& cue : cues_) {
      if (forwardPass ? cue.time > to + kTimeEpsilon : cue.time < to - kTimeEpsilon) cue.fired = false;
    }
    RenderChildren(to, forward, fire);
    return;
  }
  const std::uint64_t version = Version();
  for (;;) {
    Cue* due = nullptr;
    if (forwardPass) {
      for (Cue& cue : cues_) {
        if (cue.time > to + kTimeEpsilon) break;
        if (!cue.fired) {
          due = &cue;
          break;
        }
      }
    } else {
      for (auto it = cues_.rbegin(); it != cues_.rend(); ++it) {
        if (it->time < to - kTimeEpsilon) break;
        if (!it->fired) {
          due = &*it;
          break;
        }
      }
    }
    if (!due) break;
    // Marked before the call so that the search moves on to the next cue, and also when fire is
    // false, so a silent jump does not leave it to go off later.
    due->fired = true;
    // Children first reach the cue's time, so the callback sees the timeline as it is at that moment.
    RenderChildren(forwardPass ? std::min(due->time, to) : std::max(due->time, to), forward, fire);
    if (version != Version()) return;
    if (fire) Fire(due->callback);
    if (version != Version()) return;
  }
  RenderChildren(to, forward, fire);
}

void Sequence::RenderChildren(double time, bool forward, bool fire) {
  const std::uint64_t version = Version();
  auto visit = [&](Child& child) {
    Tween& tween = *child.tween;
    if (!tween.IsActive()) return;
    if (!tween.TargetAlive()) return tween.Die();
    const double local = time - child.start;
    // A child not yet reached is left untouched unless it had started, in which case it is put
    // back to its beginning without callbacks.
    if (local >= -kTimeEpsilon)
      tween.SetTimeline(std::max(0.0, local), fire);
    else if (tween.IsStarted())
      tween.SetTimeline(0.0, false);
  };
  // Later tweens win where they overlap going forwards, earlier ones going backwards.
  if (forward) {
    for (size_t i = 0; i < children_.size() && version == Version(); ++i) visit(children_[i]);
  } else {
    for (size_t i = children_.size(); i > 0 && version == Version(); --i) visit(children_[i - 1]);
  }
}

void Sequence::RewindChildren() {
  // Last to first, so where several children drive one value, the earliest child's start value is
  // what remains.
  for (size_t i = children_.size(); i > 0; --i) {
    Tween& tween = *children_[i - 1].tween;
    if (tween.IsActive() && tween.IsStarted() && tween.TargetAlive()) tween.SetTimeline(0.0, false);
  }
}

void Sequence::ResetCues() {
  for (Cue& cue : cues_) cue.fired = false;
}

void Sequence::Rewind() {
  RewindChildren();
  ResetCues();
}

void Sequence::OnKilled() {
  // Adopted tweens end with their sequence rather than staying active under a dead parent.
  for (Child& child : children_) child.tween->Die();
}

}  // namespace engine::tween
