#pragma once
// Pieces both kinds of bridge are made of: the beam's turns, the stars, and a chain that stacks and
// weighs what hangs on it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "subgames/balancebridge/bridge/BalanceBridgeVocabulary.h"
#include "subgames/kit/animation/SkeletonControl.h"

namespace orvo::balancebridge {

// To `degrees` over `t` seconds the short way, easing out; at once for 0. A running turn is not stopped.
void TurnBeam(engine::Transform& beam, float degrees, float t);
// To 0° over `t` seconds with the default ease, then `t` seconds more of scaled time; the task ends,
// cancelled, when the beam's object goes.
engine::Task<> LevelBeam(engine::Transform& beam, float t);
// On: shown, "idle" looped on track 0; off: stopped and hidden.
void SetStars(const std::vector<engine::Ref<kit::WorldSkeletonControl>>& stars, bool on);
// The children top to bottom from `topGap` under the top of the chain's sprite, 0.05 apart.
void StackChildren(engine::Transform& chain, float topGap);

// The warning page of the scene: both sides empty, or the same animals on both; `who` names the bridge
// in the log when there is no page to show.
void ShowBalancedWarning(bool bothEmpty, const std::string& who);

// The kinds of the children that carry a `Piece`, in sibling order; others are logged and skipped.
template <class Piece>
AnimalList KindsOfChildren(const engine::SceneObject& chain, std::string_view missing) {
  AnimalList kinds;
  for (auto* child : chain.children()) {
    if (auto* piece = child->GetComponent<Piece>()) {
      kinds.push_back(piece->animalType);
    } else {
      engine::Log::Warning(std::string(missing) + " (" + child->name() + ")");
    }
  }
  return kinds;
}

}  // namespace orvo::balancebridge
