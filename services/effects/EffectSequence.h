#pragma once
// Plays a list of effect players one after another: every player takes its ready pose at once, then
// each plays when the one before it has ended.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/effects/EffectPlayers.h"

namespace orvo::services {

class DX44F_Sequence : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  bool EnablePlay = false;
  bool IsPlaying = false;
  std::vector<engine::Ref<DX44F_Base>> _playList;

  void PlayAnim(Action onCompleted);
  // Every player: no self-start, no running tween, its ready pose.
  void ReadyPlay();
  // Plays the next player of the list, or ends the sequence after the last.
  void PlaySingleLoop();
  void EndPlay();
  bool IsLastAnim() const;
  // The player the next step plays, null after the last.
  DX44F_Base* GetNextPlayAnim() const;
  int currentPlayIndex() const { return _currentPlayIndex; }

  void OnEnable() override;

 private:
  Action _onPlayEnd;
  int _currentPlayIndex = 0;
};

}  // namespace orvo::services
