/*
 * Runs a list of players as a chain: PlayAnim poses them, then PlaySingleLoop starts one and
 * passes itself on as the completion callback, so the end of one player starts the next.
 */
#include "services/effects/EffectSequence.h"

#include "engine/core/TypeBuilder.h"

namespace orvo::services {

void DX44F_Sequence::PlayAnim(Action onCompleted) {
  _onPlayEnd = std::move(onCompleted);
  _currentPlayIndex = 0;
  IsPlaying = true;
  ReadyPlay();
  PlaySingleLoop();
}

void DX44F_Sequence::ReadyPlay() {
  for (auto& player : _playList) {
    if (!player) continue;
    // Otherwise a player whose object is enabled during the sequence would start itself out of
    // turn.
    player->EnablePlay = false;
    // Killed before the pose is taken, or a running tween would overwrite it.
    player->InterruptPlay();
    player->EnterReadyPlay();
  }
}

void DX44F_Sequence::PlaySingleLoop() {
  // Players that are gone are passed over.
  while (_currentPlayIndex < static_cast<int>(_playList.size())) {
    DX44F_Base* player = _playList[static_cast<size_t>(_currentPlayIndex)].get();
    // Advanced before playing, because a player with a missing target ends at once and re-enters
    // this method from inside PlayAnim. With three entries and the second gone, index 0 plays, 1
    // is skipped, 2 plays, and 3 ends the sequence.
    ++_currentPlayIndex;
    if (!player) continue;
    player->PlayAnim([self = engine::Ref<DX44F_Sequence>(this)] {
      if (DX44F_Sequence* sequence = self.get()) sequence->PlaySingleLoop();
    });
    return;
  }
  IsPlaying = false;
  if (_onPlayEnd) _onPlayEnd();
}

void DX44F_Sequence::EndPlay() {
  IsPlaying = false;
  if (_onPlayEnd) _onPlayEnd();
}

// The index already points past the running player, so this is true while the last one still
// plays, and for an empty list.
bool DX44F_Sequence::IsLastAnim() const { return _currentPlayIndex >= static_cast<int>(_playList.size()); }

DX44F_Base* DX44F_Sequence::GetNextPlayAnim() const {
  if (IsLastAnim()) return nullptr;
  // Null here can also mean that the player at this place is gone, so it does not prove the end of
  // the list.
  return _playList[static_cast<size_t>(_currentPlayIndex)].get();
}

void DX44F_Sequence::OnEnable() {
  if (EnablePlay) PlayAnim(nullptr);
}

}  // namespace orvo::services

ENGINE_REGISTER_TYPE(orvo::services::DX44F_Sequence, "DX44F_Sequence") {
  using orvo::services::DX44F_Sequence;
  t.Base<engine::Behaviour>();
  t.Field("EnablePlay", &DX44F_Sequence::EnablePlay);
  t.Field("_playList", &DX44F_Sequence::_playList);
}
