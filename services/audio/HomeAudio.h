#pragma once
// The hub's named sounds, their clips loaded on demand from the default package, and the small
// components that make buttons, toggles and particle effects click.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/motion/ASyncSoundProvider.h"
#include "foundation/motion/ClipLoadQueue.h"
#include "foundation/runtime/BehaviourSingleton.h"
#include "foundation/runtime/DelayGetComponent.h"

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui

namespace orvo::services {

// One clip of the default package, loaded once; every caller who asks while it loads is answered.
class OrvolandASyncSoundProvider : public engine::Behaviour {
 public:
  bool _needPreLoad = false;
  std::string _clipLocation;
  std::shared_ptr<engine::audio::AudioClip> _clipCash;

  void GetClip(Dox44::Utils::ClipLoadQueue::Callback onGet);
  void Start() override;
  bool IsLoading() const { return _queue.IsLoading(); }

 private:
  void BeginLoad(Dox44::Utils::ClipLoadQueue::Callback onGet);
  engine::Routine LoadRoutine();
  Dox44::Utils::ClipLoadQueue _queue;
};

class HomeAudio : public Dox44::Utils::BehaviourSingleton<HomeAudio> {
 public:
  static constexpr float kEffectSeconds = 2.5f;
  engine::Ref<OrvolandASyncSoundProvider> _bgm;
  engine::Ref<OrvolandASyncSoundProvider> _bearCamera;
  engine::Ref<OrvolandASyncSoundProvider> _bearClickBubble;

  void PlayBGM();
  void PlayBearCameraKaCa();
  void PlayClickBubble();
};

class AudioClipHelper : public Dox44::Utils::BehaviourSingleton<AudioClipHelper> {
 public:
  engine::Ref<Dox44::Utils::ASyncSoundProvider> _clipButtonTap;
  engine::Ref<Dox44::Utils::ASyncSoundProvider> _clipCloseUI;

  void PlayButtonTap();
  void PlayCloseClip();
  void PlayShowDialogClip() {}
};

class ButtonTapAudio : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void ClickButton();

 private:
  Dox44::Utils::DelayGetComponent<engine::ui::Button> _button;
  engine::Delegate<void()> _handler;
};

class ToggleTapAudio : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void ClickToggle(bool isOn);

 private:
  Dox44::Utils::DelayGetComponent<engine::ui::Toggle> _button;
  engine::Delegate<void(bool)> _handler;
};

class ParticlePlayAudio : public engine::Behaviour {
 public:
  std::shared_ptr<engine::audio::AudioClip> _clip;
  float _delay = 0;

  void OnEnable() override;
  void DelayPlay();
};

}  // namespace orvo::services
