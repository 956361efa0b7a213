/*
 * Plays the sub-game's effects, the looping car sound and the music, gated by switches kept in the
 * shared store. A cue asks its provider for a clip, and the callback looks the manager up when the
 * clip arrives, so with no manager at that moment the sound is dropped. The manager builds its
 * model in HandleAwake, and the play calls that consult a switch do nothing before that. One-shot
 * effects borrow a source by activating its object and return it by deactivating the object after
 * a delay. The music source follows its switch through an event held from OnEnable to OnDisable.
 */
#include "subgames/pestcontrol/audio/PestAudio.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/store/Storage.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

using Dox44::Utils::WXStorage::Storage;

PestAudioManagerModel::PestAudioManagerModel() {
  auto& store = Storage::Instance();
  _isSoundOpen = store.GetBool(std::string(kSoundOpenKey), true);
  _isBgmOpen = store.GetBool(std::string(kBgmOpenKey), true);
  _isVibOpen = store.GetBool(std::string(kVibOpenKey), true);
}

// Gates later plays only: an effect or loop that is already sounding is left alone.
void PestAudioManagerModel::SetIsSoundOpen(bool value) {
  if (value == _isSoundOpen) return;
  _isSoundOpen = value;
  Storage::Instance().SetBool(std::string(kSoundOpenKey), value);
}

// The early return keeps the event for real changes. The value is stored before the event is
// raised, so a handler that reads the model or the store already finds the new one.
void PestAudioManagerModel::SetIsBgmOpen(bool value) {
  if (value == _isBgmOpen) return;
  _isBgmOpen = value;
  Storage::Instance().SetBool(std::string(kBgmOpenKey), value);
  OnBGMSwtich.Invoke(value);
}

void PestAudioManagerModel::SetIsVibOpen(bool value) {
  if (value == _isVibOpen) return;
  _isVibOpen = value;
  Storage::Instance().SetBool(std::string(kVibOpenKey), value);
}

void PestAudioManager::HandleAwake() { _model = std::make_unique<PestAudioManagerModel>(); }

// Applies the switch directly before subscribing, because changes made while this object was
// disabled raised the event without reaching it. The delegate is bound once and kept, so OnDisable
// removes the very one added here. Without a model there is nothing to follow.
void PestAudioManager::OnEnable() {
  if (!_model) return;
  if (_bgmSource) _bgmSource->SetEnabled(_model->IsBgmOpen());
  if (!_bgmHandler) _bgmHandler = engine::Delegate<void(bool)>::Bind(this, &PestAudioManager::OnBGMSwtich);
  _model->OnBGMSwtich += _bgmHandler;
}

void PestAudioManager::OnDisable() {
  if (_model && _bgmHandler) _model->OnBGMSwtich -= _bgmHandler;
}

void PestAudioManager::OnBGMSwtich(bool open) {
  if (_bgmSource) _bgmSource->SetEnabled(open);
}

// Empty references in the list are skipped. The returned source is not reserved: it stays
// available until the caller activates its object.
engine::audio::AudioSource* PestAudioManager::GetAvailableNormalSource() const {
  for (const auto& source : _normalSoundSourceList)
    if (source && !source->object().activeSelf()) return source.get();
  return nullptr;
}

void PestAudioManager::PlaySoundEffect(const Clip& clip, float duration) {
  if (!clip || !_model || !_model->IsSoundOpen()) return;
  auto* source = GetAvailableNormalSource();
  if (!source) {
    engine::Log::Info("[pestcontrol] every one-shot source is busy; " + clip->name() + " is dropped");
    return;
  }
  // Activating the object marks the source as busy, so the next request in the same frame picks
  // another one.
  source->object().SetActive(true);
  source->SetClip(clip);
  source->Play();
  // The source is given back by time, not by the clip's end, so `duration` has to cover the part
  // of the clip that should be heard.
  StartRoutine(FreeAfter(source, duration));
}

// The reference is held by value in the routine and tested after the wait, since the source may be
// destroyed in the meantime.
engine::Routine PestAudioManager::FreeAfter(engine::Ref<engine::audio::AudioSource> source, float duration) {
  co_await engine::Seconds(duration);
  if (source) source->object().SetActive(false);
}

// There is a single loop source, so a new loop replaces the clip of the previous one.
void PestAudioManager::PlayLoopSound(const Clip& clip) {
  if (!clip || !_model || !_model->IsSoundOpen() || !_loopSoundSource) return;
  _loopSoundSource->SetClip(clip);
  _loopSoundSource->SetLoop(true);
  _loopSoundSource->Play();
}

void PestAudioManager::StopLoopSound() {
  if (_loopSoundSource) _loopSoundSource->Stop();
}

void PestAudioManager::PlayBGM(const Clip& clip, float volume) {
  if (!_bgmSource || !_model) return;
  const bool open = _model->IsBgmOpen();
  // Comes before the clip check so that a call with the current clip, or with none, still restarts
  // music that was stopped.
  if (!_bgmSource->isPlaying() && open) _bgmSource->Play();
  if (!clip || clip == _bgmSource->clip()) return;
  // The new clip is set even while music is off, so the source already holds the right one when
  // the switch is turned on again.
  _bgmSource->SetClip(clip);
  _bgmSource->SetLoop(true);
  _bgmSource->SetVolume(volume);
  _bgmSource->SetEnabled(open);
  if (open) _bgmSource->Play();
}

void PestAudioManager::StopBGM() {
  if (_bgmSource) _bgmSource->Stop();
}
void PestAudioManager::ContinueBGM() {
  if (_bgmSource) _bgmSource->Play();
}
// Clearing the clip makes the next PlayBGM treat even the same clip as new, and so set loop and
// volume again. StopBGM keeps the clip.
void PestAudioManager::CloseBGM() {
  if (!_bgmSource) return;
  _bgmSource->Stop();
  _bgmSource->SetClip(nullptr);
}

// Cues.

void PestSceneAudio::PlayOneShot(Dox44::Utils::ASyncSoundProvider* provider, const char* cue) {
  if (!provider) {
    engine::Log::Warning(std::string("[pestcontrol] the cue ") + cue + " has no sound provider");
    return;
  }
  // The callback captures nothing, so it does not depend on this cue holder still existing when
  // the clip arrives. A null clip is passed on and rejected by PlaySoundEffect.
  provider->GetClip([](std::shared_ptr<engine::audio::AudioClip> clip) {
    if (auto* audio = PestAudioManager::Instance()) audio->PlaySoundEffect(clip, kCueDuration);
  });
}

void PestSceneAudio::PlayChangeCar() { PlayOneShot(_changeCar.get(), "_changeCar"); }
void PestSceneAudio::PlayAttack01() { PlayOneShot(_car01Attack.get(), "_car01Attack"); }
void PestSceneAudio::PlayChopsticksCLand() { PlayOneShot(_seesawCLand.get(), "_seesawCLand"); }
void PestSceneAudio::PlayResetLevel() { PlayOneShot(_resetButtonClick.get(), "_resetButtonClick"); }
void PestSceneAudio::PlayCollisionCup() { PlayOneShot(_collisionCup.get(), "_collisionCup"); }
void PestSceneAudio::PlayChangeCarBtn() { PlayOneShot(_changeCarBtn.get(), "_changeCarBtn"); }

void PestSceneAudio::StartCarMove() {
  if (!_carMove) {
    engine::Log::Warning("[pestcontrol] the cue _carMove has no sound provider");
    return;
  }
  _carMove->GetClip([](std::shared_ptr<engine::audio::AudioClip> clip) {
    if (auto* audio = PestAudioManager::Instance()) audio->PlayLoopSound(clip);
  });
}

// The loop is stopped without asking the effects switch, so one started before effects were turned
// off still ends. The stop cue itself goes through the switch as usual.
void PestSceneAudio::StopCarMove() {
  if (auto* audio = PestAudioManager::Instance()) audio->StopLoopSound();
  PlayOneShot(_carMoveStop.get(), "_carMoveStop");
}

// Scene music.

void ASyncSceneBGM::OnEnable() { StartRoutine(LoadAndPlay()); }

// Waits one frame first, which gives a manager enabled in the same frame time to awake. An empty
// locator skips the load and ends in the warning without an error text.
engine::Routine ASyncSceneBGM::LoadAndPlay() {
  co_await engine::NextFrame();
  std::string error;
  auto clip = _clipLocator.empty() ? nullptr
                                   : engine::Runtime::Current().assets().LoadAs<engine::audio::AudioClip>(_clipLocator, &error);
  if (!clip) {
    engine::Log::Warning("未找到音频 " + _clipLocator + (error.empty() ? "" : ": " + error));
    co_return;
  }
  if (auto* audio = PestAudioManager::Instance()) audio->PlayBGM(clip, 1.0f);
}

}  // namespace orvo::pestcontrol

namespace P = orvo::pestcontrol;

// The model and the bound handler are not registered: both are created at run time.
ENGINE_REGISTER_TYPE(P::PestAudioManager, "PestAudioManager") {
  t.Base<engine::Behaviour>();
  t.Field("_normalSoundSourceList", &P::PestAudioManager::_normalSoundSourceList);
  t.Field("_bgmSource", &P::PestAudioManager::_bgmSource);
  t.Field("_loopSoundSource", &P::PestAudioManager::_loopSoundSource);
}
ENGINE_REGISTER_TYPE(P::PestSceneAudio, "PestSceneAudio") {
  t.Base<engine::Behaviour>();
  t.Field("_changeCar", &P::PestSceneAudio::_changeCar);
  t.Field("_carMove", &P::PestSceneAudio::_carMove);
  t.Field("_carMoveStop", &P::PestSceneAudio::_carMoveStop);
  t.Field("_car01Attack", &P::PestSceneAudio::_car01Attack);
  t.Field("_seesawCLand", &P::PestSceneAudio::_seesawCLand);
  t.Field("_resetButtonClick", &P::PestSceneAudio::_resetButtonClick);
  t.Field("_collisionCup", &P::PestSceneAudio::_collisionCup);
  t.Field("_changeCarBtn", &P::PestSceneAudio::_changeCarBtn);
}
ENGINE_REGISTER_TYPE(P::ASyncSceneBGM, "ASyncSceneBGM") {
  t.Base<engine::Behaviour>();
  t.Field("_clipLocator", &P::ASyncSceneBGM::_clipLocator);
}
