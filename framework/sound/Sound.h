/*
 * Gives callers a way to play and adjust sound without holding a component. Commands go through Do
 * and queries through With, and both ask Component() afresh on each call, so nothing is cached
 * when the scene's component changes. The work is passed as a lambda that runs before the call
 * returns, or not at all. Errors raised by the component or its module are not caught here and
 * reach the caller.
 */
#pragma once
// Static facade of the sound module: each call looks the scene's SoundComponent up in the component
// registry and forwards. Without a sound component (a scene that has none, or after its shutdown) the
// calls do nothing and the queries give false and 0.
#include "framework/kernel/GameComponentEntry.h"
#include "framework/sound/SoundComponent.h"

namespace OrvoFramework {

// Holds no state, only static functions. A setter called while no usable component exists is
// dropped, not stored for later, so a component that wakes afterwards starts from its own scene
// defaults.
class Sound {
 public:
  // False is also the answer when there is no component, so it does not prove that a sound module
  // is present and unmuted.
  static bool Mute() { return With([](SoundComponent& c) { return c.Mute(); }, false); }
  static void SetMute(bool v) { Do([v](SoundComponent& c) { c.SetMute(v); }); }
  static bool IsBackgroundPlaying() { return With([](SoundComponent& c) { return c.IsBackgroundPlaying(); }, false); }
  static bool IsSinglePlaying() { return With([](SoundComponent& c) { return c.IsSinglePlaying(); }, false); }
  // The fallback is written 0.0f because With takes its return type from it; a plain 0 would make
  // the type int and cut a volume of 0.6 down to 0.
  static float BackgroundVolume() { return With([](SoundComponent& c) { return c.BackgroundVolume(); }, 0.0f); }
  static void SetBackgroundVolume(float v) { Do([v](SoundComponent& c) { c.SetBackgroundVolume(v); }); }
  static float SingleVolume() { return With([](SoundComponent& c) { return c.SingleVolume(); }, 0.0f); }
  static void SetSingleVolume(float v) { Do([v](SoundComponent& c) { c.SetSingleVolume(v); }); }
  static float MultipleVolume() { return With([](SoundComponent& c) { return c.MultipleVolume(); }, 0.0f); }
  static void SetMultipleVolume(float v) { Do([v](SoundComponent& c) { c.SetMultipleVolume(v); }); }
  static float WorldVolume() { return With([](SoundComponent& c) { return c.WorldVolume(); }, 0.0f); }
  static void SetWorldVolume(float v) { Do([v](SoundComponent& c) { c.SetWorldVolume(v); }); }
  static float OneShootVolume() { return With([](SoundComponent& c) { return c.OneShootVolume(); }, 0.0f); }
  static void SetOneShootVolume(float v) { Do([v](SoundComponent& c) { c.SetOneShootVolume(v); }); }
  // The int fallback 0 equals the component's default background priority, so callers cannot tell
  // a missing component from that setting by the result.
  static int BackgroundPriority() { return With([](SoundComponent& c) { return c.BackgroundPriority(); }, 0); }
  static void SetBackgroundPriority(int v) { Do([v](SoundComponent& c) { c.SetBackgroundPriority(v); }); }
  static int SinglePriority() { return With([](SoundComponent& c) { return c.SinglePriority(); }, 0); }
  static void SetSinglePriority(int v) { Do([v](SoundComponent& c) { c.SetSinglePriority(v); }); }
  static int MultiplePriority() { return With([](SoundComponent& c) { return c.MultiplePriority(); }, 0); }
  static void SetMultiplePriority(int v) { Do([v](SoundComponent& c) { c.SetMultiplePriority(v); }); }
  static int WorldPriority() { return With([](SoundComponent& c) { return c.WorldPriority(); }, 0); }
  static void SetWorldPriority(int v) { Do([v](SoundComponent& c) { c.SetWorldPriority(v); }); }
  static int OneShootPriority() { return With([](SoundComponent& c) { return c.OneShootPriority(); }, 0); }
  static void SetOneShootPriority(int v) { Do([v](SoundComponent& c) { c.SetOneShootPriority(v); }); }

  static void PlayBackgroundMusic(AudioClipPtr clip, bool isLoop = true, float speed = 1.0f) {
    // The clip is this function's own copy of the shared pointer, so it can be moved on without
    // emptying the caller's. Capturing by reference works because Do calls the lambda at most once
    // and before this function returns.
    Do([&](SoundComponent& c) { c.PlayBackgroundMusic(std::move(clip), isLoop, speed); });
  }
  // The flag is captured by value; pausing and resuming are gradual unless the caller passes
  // false.
  static void PauseBackgroundMusic(bool isGradual = true) { Do([=](SoundComponent& c) { c.PauseBackgroundMusic(isGradual); }); }
  static void ResumeBackgroundMusic(bool isGradual = true) {
    Do([=](SoundComponent& c) { c.ResumeBackgroundMusic(isGradual); });
  }
  static void StopBackgroundMusic() { Do([](SoundComponent& c) { c.StopBackgroundMusic(); }); }
  // Unlike background music, which loops by default, the other clips started through this class
  // play without looping unless asked.
  static void PlaySingleSound(AudioClipPtr clip, bool isLoop = false, float speed = 1.0f) {
    Do([&](SoundComponent& c) { c.PlaySingleSound(std::move(clip), isLoop, speed); });
  }
  static void PauseSingleSound(bool isGradual = true) { Do([=](SoundComponent& c) { c.PauseSingleSound(isGradual); }); }
  static void ResumeSingleSound(bool isGradual = true) { Do([=](SoundComponent& c) { c.ResumeSingleSound(isGradual); }); }
  static void StopSingleSound() { Do([](SoundComponent& c) { c.StopSingleSound(); }); }
  static void PlayMultipleSound(AudioClipPtr clip, bool isLoop = false, float speed = 1.0f) {
    Do([&](SoundComponent& c) { c.PlayMultipleSound(std::move(clip), isLoop, speed); });
  }
  // Takes the clip by reference and does not move it, since it serves to say which sound to stop
  // and stays the caller's.
  static void StopMultipleSound(const AudioClipPtr& clip) { Do([&](SoundComponent& c) { c.StopMultipleSound(clip); }); }
  static void StopAllMultipleSound() { Do([](SoundComponent& c) { c.StopAllMultipleSound(); }); }
  static void ClearIdleMultipleAudioSource() { Do([](SoundComponent& c) { c.ClearIdleMultipleAudioSource(); }); }
  // The target is passed on unchecked, null included; how it is treated is up to the module.
  // Pausing, resuming and stopping name the same target, not the clip.
  static void PlayWorldSound(engine::SceneObject* target, AudioClipPtr clip, bool isLoop = false, float speed = 1.0f) {
    Do([&](SoundComponent& c) { c.PlayWorldSound(target, std::move(clip), isLoop, speed); });
  }
  static void PauseWorldSound(engine::SceneObject* target, bool isGradual = true) {
    Do([=](SoundComponent& c) { c.PauseWorldSound(target, isGradual); });
  }
  static void ResumeWorldSound(engine::SceneObject* target, bool isGradual = true) {
    Do([=](SoundComponent& c) { c.ResumeWorldSound(target, isGradual); });
  }
  static void StopWorldSound(engine::SceneObject* target) { Do([=](SoundComponent& c) { c.StopWorldSound(target); }); }
  static void StopAllWorldSound() { Do([](SoundComponent& c) { c.StopAllWorldSound(); }); }
  static void ClearIdleWorldAudioSource() { Do([](SoundComponent& c) { c.ClearIdleWorldAudioSource(); }); }
  // The last argument is a volume scale for this one call, where the other play functions take
  // loop and speed. The one-shot channel has no pause, resume or stop here.
  static void PlayOneShoot(AudioClipPtr clip, float volumeScale = 1.0f) {
    Do([&](SoundComponent& c) { c.PlayOneShoot(std::move(clip), volumeScale); });
  }

 private:
  static SoundComponent* Component() {
    auto* c = GameComponentEntry::GetComponent<SoundComponent>();
    // Tests the manager as well as the component. A component whose Awake has not run, or found no
    // manager, would throw from its forwarding methods, so it is treated as absent.
    return c != nullptr && c->Manager() != nullptr ? c : nullptr;
  }
  // Runs f on the component if there is one, otherwise does nothing. The caller gets no sign of
  // which happened.
  template <class F>
  static void Do(F&& f) {
    if (auto* c = Component()) f(*c);
  }
  // R is deduced from the fallback alone, and the result of f is converted to it. With(..., false)
  // therefore returns bool and With(..., 0) returns int, so the fallback's literal must have the
  // type the query returns.
  template <class F, class R>
  static R With(F&& f, R fallback) {
    auto* c = Component();
    return c != nullptr ? f(*c) : fallback;
  }
};

}  // namespace OrvoFramework
