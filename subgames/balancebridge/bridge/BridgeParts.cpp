/*
 * Turns and levels a beam, shows or hides stars, lays out a chain's children and raises the
 * warning page. The functions keep no state: they work on the scene objects they are given, and
 * the warning looks up the scene afresh at each call. LevelBeam uses TurnBeam for an immediate
 * turn; for a timed one it starts its own tween and hands the wait to Settle.
 */
#include "subgames/balancebridge/bridge/BridgeParts.h"

#include "engine/tween/TransformTweens.h"
#include "foundation/elements/SceneElementManager.h"
#include "subgames/balancebridge/pages/BalanceBridgePages.h"
#include "subgames/balancebridge/scene/BalanceBridgeScene.h"
#include "subgames/balancebridge/level/BalanceBridgeLevelHelpers.h"
#include "subgames/balancebridge/shell/BalanceBridgeConstants.h"

namespace orvo::balancebridge {

void TurnBeam(engine::Transform& beam, float degrees, float t) {
  if (t <= 0) {
    const auto euler = beam.localEulerAngles();
    beam.SetLocalEulerAngles({euler.x, euler.y, degrees});
    return;
  }
  engine::tween::LocalRotateZ(beam, degrees, t).SetEase(engine::tween::Ease::OutCirc);
}

namespace {
// Takes its arguments by value because they must outlive LevelBeam's locals while the coroutine is
// suspended.
engine::Task<> Settle(engine::CancellationToken token, std::function<bool()> turned, double t) {
  (void)token;
  co_await engine::Until(std::move(turned));
  co_await engine::Seconds(t);
}
}  // namespace

// Not a coroutine itself, so the turn starts during the call. With t = 0.5 the task ends about a
// second later.
engine::Task<> LevelBeam(engine::Transform& beam, float t) {
  std::function<bool()> turned = [] { return true; };
  if (t <= 0) {
    TurnBeam(beam, 0, 0);
  } else {
    // The tween library's default ease.
    turned = engine::tween::WaitForCompletion(engine::tween::LocalRotateZ(beam, 0, t));
  }
  return Settle(engine::CancelOnDestroy(&beam.object()), std::move(turned), t);
}

void SetStars(const std::vector<engine::Ref<kit::WorldSkeletonControl>>& stars, bool on) {
  for (auto& control : stars) {
    if (!control) continue;
    if (on) {
      control->object().SetActive(true);
      control->SkeletonPlay(0, std::string(kStarAnimation), true);
    } else {
      control->SkeletonStop();
      control->object().SetActive(false);
    }
  }
}

void ShowBalancedWarning(bool bothEmpty, const std::string& who) {
  auto* scene = Dox44::SElement::SceneElementManager::Instance().Resolve<BalanceBridgeScene>();
  if (!scene || !scene->IsInit || !scene->Views().Contains<BalanceBridgeWarningHintUI>()) {
    engine::Log::Warning("[balancebridge] no warning page to show for " + who);
    return;
  }
  scene->GetView<BalanceBridgeWarningHintUI>()->ShowWarning(bothEmpty ? BalanceBridgeWarningHintType::LeftAndRightEmpty
                                                                      : BalanceBridgeWarningHintType::BothSideSame);
}

void StackChildren(engine::Transform& chain, float topGap) {
  const auto children = chain.object().children();
  // Chain height 4 and topGap 0.5 start y at 1.5; a child 1 high is centred at 1.0 and the next
  // top is 0.45.
  float y = BalanceBridgeCommonFunc::GetSpriteRendererHeight(chain) / 2 - topGap;
  for (auto* child : children) {
    const float h = BalanceBridgeCommonFunc::GetSpriteRendererHeight(child->transform());
    child->transform().SetLocalPosition({0, y - h / 2, 0});
    y -= h + kChainAnimalGap;
  }
}

}  // namespace orvo::balancebridge
