/*
 * Keeps repeating timers in one shared list that moves only when UpdateTime is called; one-shot
 * delays go to the kit's timers and never enter it. SetInterval hands out a tag, by which the
 * update loop, GetTimer and ClearTimer find the entry again.
 */
#include "subgames/stoneage/shell/TimeToolkit.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::stoneage {

namespace {

std::vector<TimerComponent>& Components() {
  // Allocated once and not deleted, so the list stays usable during static destruction at exit.
  static auto* components = new std::vector<TimerComponent>();
  return *components;
}

int& TagCount() {
  static int tagCount = 1000;
  return tagCount;
}

std::vector<TimerComponent>::iterator Find(int tag) {
  auto& list = Components();
  return std::find_if(list.begin(), list.end(), [tag](const TimerComponent& c) { return c.tag == tag; });
}

}  // namespace

int TimeToolkit::SetTimeout(float delay, std::function<void()> action) {
  kit::TimeToolkit::SetTimeout(delay, std::move(action));
  // Tags here start at 1001, so -1 matches no timer and ClearTimer cannot cancel the delay.
  return -1;
}

int TimeToolkit::SetInterval(float interval, std::function<void()> action, int times) {
  const int tag = ++TagCount();
  Components().push_back(TimerComponent{tag, 0.0f, interval, times, std::move(action)});
  return tag;
}

std::optional<TimerComponent> TimeToolkit::GetTimer(int tag) {
  const auto it = Find(tag);
  if (it == Components().end()) return std::nullopt;
  return *it;
}

void TimeToolkit::ClearTimer(int tag) {
  const auto it = Find(tag);
  if (it != Components().end()) Components().erase(it);
}

void TimeToolkit::ClearAllTimer() { Components().clear(); }

void TimeToolkit::UpdateTime() { UpdateTime(engine::Time::deltaTime()); }

void TimeToolkit::UpdateTime(float deltaTime) {
  // The tags of this call's timers: an action that clears or adds timers changes the list under the
  // loop, and walking the tags makes every remaining timer advance exactly once.
  std::vector<int> tags;
  for (const auto& c : Components()) tags.push_back(c.tag);
  for (int tag : tags) {
    auto it = Find(tag);
    if (it == Components().end()) continue;
    it->tm += deltaTime;
    if (it->tm < it->life) continue;
    // Carries the overshoot over: with life 0.1, a step of 0.25 fires once and leaves 0.15, so the
    // next call fires again.
    it->tm -= it->life;
    // Copied because the erase, or the action itself, may destroy the stored entry.
    std::function<void()> action = it->func;
    if (it->count == 1) Components().erase(it);
    else --it->count;
    if (action) action();
  }
}

}  // namespace orvo::stoneage
