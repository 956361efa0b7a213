/*
 * Runs the celebration as a one-way chain: Start plays the clip, Update polls it, End closes the
 * iris and fades the music, and Speak types the sentence and hands over to CanvasMgr. A missing
 * iris or text skips only its own wait, so the chain still reaches its end.
 */
#include "subgames/excavator/chapters/S8State.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Text.h"
#include "subgames/excavator/chapters/ChapterKit.h"
#include "subgames/excavator/story/AudioManager.h"
#include "subgames/excavator/story/CanvasMgr.h"
#include "subgames/excavator/story/FadeTool.h"

namespace orvo::excavator {

namespace tw = engine::tween;
using chapter::Show;

void S8State::Start() {
  if (!IsRegistered()) return;
  chapter::OpenSite({}, "orvo_game_screen_14", false, false, kMusic);
  if (auto* ani = _ani.get()) {
    state = ani->GetState(kClip);
    ani->Play();
  } else {
    engine::Log::Error("[excavator] site 8: no animation");
  }
  // Without the clip the celebration cannot tell when it is over, so it stays on it.
  if (!state) engine::Log::Error("[excavator] site 8: no clip \"" + std::string(kClip) + "\"");
}

// Ends at 98 % or when a clip once seen running has stopped. Playing at 0.5 it waits; stopped at 0
// after running it ends; stopped at 0 and not yet seen running it waits for the start. _isDone
// keeps End from running twice.
void S8State::Update() {
  if (!state || _isDone) return;
  const bool playing = state.isPlaying();
  if (playing) _seenPlaying = true;
  if (state.normalizedTime() < kEndAt && (playing || !_seenPlaying)) return;
  engine::Log::Info("播放结束");
  _isDone = true;
  End();
}

void S8State::End() {
  Show(_circle, true);
  Show(_blackCurtain, true);
  if (auto* audio = AudioManager::Instance()) FadeTool::AudioFadeInNOut(audio->BgmAudioSource.get(), 1, 0.01f, 0, 0, 2, 1);
  engine::Ref<S8State> self(this);
  // Used by both branches, so the sentence comes after the iris has closed or, without one, at
  // once.
  auto closed = [self] {
    if (auto* s = self.get()) s->Speak();
  };
  if (auto* circle = _circle.get()) {
    tw::Scale(circle->transform(), 0.0f, kIrisSeconds).OnComplete(closed);
  } else {
    engine::Log::Error("[excavator] site 8: no iris");
    closed();
  }
}

void S8State::Speak() {
  if (auto* audio = AudioManager::Instance()) audio->StopAudio(audio->BgmAudioSource.get());
  chapter::PlayVoice(kVoice);
  chapter::PlaySound(kTyping, 0.8f);
  // The chapter is handed over when the typing is done, whether or not the voice has finished by
  // then.
  auto handOver = [] {
    if (auto* canvas = CanvasMgr::Instance()) canvas->EndAni(false);
  };
  if (auto* text = _text.get()) {
    tw::TypeText(*text, kSentence, kTypingSeconds, true).OnComplete(handOver);
  } else {
    engine::Log::Error("[excavator] site 8: no text");
    handOver();
  }
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::S8State, "S8State") {
  using C = orvo::excavator::S8State;
  t.Base<engine::Behaviour>();
  t.Field("_ani", &C::_ani);
  t.Field("_circle", &C::_circle);
  t.Field("_blackCurtain", &C::_blackCurtain);
  t.Field("_text", &C::_text);
}
