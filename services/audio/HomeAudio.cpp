/*
 * Fetches sound clips by address on first use, passes them to AudioManager, and ties button taps,
 * toggle changes and delayed effects to sounds. A named sound goes to its provider's GetClip,
 * which answers from the kept clip or joins a load; when the load ends, the waiting callbacks get
 * the clip and start playback. The tap components subscribe on enable and unsubscribe on disable
 * with the same stored handler.
 */
#include "services/audio/HomeAudio.h"

#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "foundation/runtime/Job.h"
#include "services/audio/AudioManager.h"

namespace orvo::services {

using ClipPtr = std::shared_ptr<engine::audio::AudioClip>;

// The callback runs before this returns when the clip is already held, and from the load routine
// otherwise, so a caller must cope with both. After a failed load it receives null.
void OrvolandASyncSoundProvider::GetClip(Dox44::Utils::ClipLoadQueue::Callback onGet) {
  if (_clipCash) {
    if (onGet) onGet(_clipCash);
    return;
  }
  BeginLoad(std::move(onGet));
}

void OrvolandASyncSoundProvider::Start() {
  if (_needPreLoad && !_clipCash) BeginLoad(nullptr);
}

void OrvolandASyncSoundProvider::BeginLoad(Dox44::Utils::ClipLoadQueue::Callback onGet) {
  // The queue's answer decides whether a routine starts, so a request made during a load joins
  // that load instead of starting a second one.
  if (_queue.Enqueue(std::move(onGet))) StartRoutine(LoadRoutine());
}

engine::Routine OrvolandASyncSoundProvider::LoadRoutine() {
  ClipPtr clip;
  if (!_clipLocation.empty()) {
    auto handle = engine::assets::AssetSystem::Current().LoadAssetAsync<engine::audio::AudioClip>(_clipLocation);
    co_await handle;
    clip = handle->GetAsset<engine::audio::AudioClip>();
  } else {
    // An empty address still waits a frame, so its callbacks run after GetClip has returned rather
    // than inside it.
    co_await engine::NextFrame();
  }
  // Only a loaded clip is kept. After a failure _clipCash stays null, and the next GetClip tries
  // the load again.
  if (clip) {
    _clipCash = clip;
  } else {
    engine::Log::Warning("未找到音频 " + _clipLocation);
  }
  // Reached on success and failure alike, so waiting callers also hear of a missing clip. The clip
  // is stored first, so a callback that calls GetClip again is answered at once.
  _queue.Complete(clip);
}

namespace {

// AudioManager is looked up when the clip arrives, not when the sound is requested, because a load
// can span frames and the instance may be gone by then.
void PlayEffectOf(OrvolandASyncSoundProvider* provider) {
  if (!provider) return;
  provider->GetClip([](ClipPtr clip) {
    if (auto* audio = AudioManager::Instance()) audio->PlaySoundEffect(std::move(clip), HomeAudio::kEffectSeconds);
  });
}

void PlayEffectOf(Dox44::Utils::ASyncSoundProvider* provider) {
  if (!provider) return;
  provider->GetClip([](ClipPtr clip) {
    if (auto* audio = AudioManager::Instance()) audio->PlaySoundEffect(std::move(clip), HomeAudio::kEffectSeconds);
  });
}

}  // namespace

void HomeAudio::PlayBGM() {
  if (!_bgm) return;
  _bgm->GetClip([](ClipPtr clip) {
    if (auto* audio = AudioManager::Instance()) audio->PlayBGM(std::move(clip), 1.0f);
  });
}

void HomeAudio::PlayBearCameraKaCa() { PlayEffectOf(_bearCamera.get()); }
void HomeAudio::PlayClickBubble() { PlayEffectOf(_bearClickBubble.get()); }

void AudioClipHelper::PlayButtonTap() { PlayEffectOf(_clipButtonTap.get()); }
void AudioClipHelper::PlayCloseClip() { PlayEffectOf(_clipCloseUI.get()); }

void ButtonTapAudio::OnEnable() {
  if (auto* button = _button.Get(object())) {
    // The delegate is kept in a member because OnDisable must hand RemoveListener the same one.
    _handler = engine::Delegate<void()>::Bind(this, &ButtonTapAudio::ClickButton);
    button->onClick.AddListener(_handler);
  }
}

void ButtonTapAudio::OnDisable() {
  if (auto* button = _button.Get(object())) button->onClick.RemoveListener(_handler);
}

void ButtonTapAudio::ClickButton() {
  if (auto* helper = AudioClipHelper::Instance()) helper->PlayButtonTap();
}

void ToggleTapAudio::OnEnable() {
  if (auto* toggle = _button.Get(object())) {
    _handler = engine::Delegate<void(bool)>::Bind(this, &ToggleTapAudio::ClickToggle);
    toggle->onValueChanged.AddListener(_handler);
  }
}

void ToggleTapAudio::OnDisable() {
  if (auto* toggle = _button.Get(object())) toggle->onValueChanged.RemoveListener(_handler);
}

void ToggleTapAudio::ClickToggle(bool) {
  if (auto* helper = AudioClipHelper::Instance()) helper->PlayButtonTap();
}

void ParticlePlayAudio::OnEnable() {
  // The wait outlives this call, so the callback holds a Ref and tests it before touching the
  // component, which may have been destroyed meanwhile.
  engine::Ref<ParticlePlayAudio> self(this);
  Dox44::Utils::JobUtils::Delay(_delay, [self] {
    if (self) self->DelayPlay();
  });
}

void ParticlePlayAudio::DelayPlay() {
  if (!_clip) return;
  if (auto* audio = AudioManager::Instance()) audio->PlaySoundEffect(_clip, HomeAudio::kEffectSeconds);
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::OrvolandASyncSoundProvider, "OrvolandASyncSoundProvider") {
  using orvo::services::OrvolandASyncSoundProvider;
  t.Base<engine::Behaviour>();
  // Only the two settings are registered; _clipCash is filled at run time by LoadRoutine.
  t.Field("_needPreLoad", &OrvolandASyncSoundProvider::_needPreLoad);
  t.Field("_clipLocation", &OrvolandASyncSoundProvider::_clipLocation);
}
ENGINE_REGISTER_TYPE(orvo::services::HomeAudio, "HomeAudio") {
  using orvo::services::HomeAudio;
  t.Base<engine::Behaviour>();
  t.Field("_bgm", &HomeAudio::_bgm);
  t.Field("_bearCamera", &HomeAudio::_bearCamera);
  t.Field("_bearClickBubble", &HomeAudio::_bearClickBubble);
}
ENGINE_REGISTER_TYPE(orvo::services::AudioClipHelper, "AudioClipHelper") {
  t.Base<engine::Behaviour>();
  t.Field("_clipButtonTap", &orvo::services::AudioClipHelper::_clipButtonTap);
  t.Field("_clipCloseUI", &orvo::services::AudioClipHelper::_clipCloseUI);
}
ENGINE_REGISTER_TYPE(orvo::services::ButtonTapAudio, "ButtonTapAudio") {
  t.Base<engine::Behaviour>();
  t.Method("ClickButton", &orvo::services::ButtonTapAudio::ClickButton);
}
ENGINE_REGISTER_TYPE(orvo::services::ToggleTapAudio, "ToggleTapAudio") { t.Base<engine::Behaviour>(); }
ENGINE_REGISTER_TYPE(orvo::services::ParticlePlayAudio, "ParticlePlayAudio") {
  t.Base<engine::Behaviour>();
  t.Field("_clip", &orvo::services::ParticlePlayAudio::_clip);
  t.Field("_delay", &orvo::services::ParticlePlayAudio::_delay);
}
