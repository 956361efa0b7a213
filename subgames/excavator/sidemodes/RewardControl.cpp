/*
 * Runs the racer's result sequence as a chain of flags and delayed calls. SetToShowReward starts
 * it; Update then counts the gems up frame by frame, and when the count is done ShowStarNumber
 * reveals the stars and schedules both collecting steps. CollectGems and ShowCollectStarNumber
 * move gems and stars into the totals one by one, and the latter also schedules the return to the
 * menu. Delayed calls mostly just set a flag that the next Update acts on, so the order of the
 * checks in Update matters.
 */
#include "subgames/excavator/sidemodes/RewardControl.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/sidemodes/CardGameScene.h"
#include "subgames/excavator/sidemodes/GameProcess.h"
#include "subgames/excavator/sidemodes/RaceConstants.h"
#include "subgames/excavator/sidemodes/Totals.h"
#include "subgames/excavator/sidemodes/field/WordCards.h"

namespace orvo::excavator {

namespace {

// Without a GameProcess the race counts as having no gems, and the sequence still runs through.
int RaceGems() {
  auto* process = GameProcess::Instance();
  return process != nullptr ? process->gemstoneNumber : 0;
}

int RaceStars() {
  auto* cards = CardsControl::Instance();
  return cards != nullptr ? cards->starNumber : 0;
}

// The pool gives successive plays different sources, which suits gem sounds that follow each other
// within 0.05 s.
void PlayCountSound(std::string_view name, bool onPool) {
  auto* audio = AudioSvc::Instance();
  if (audio == nullptr) return;
  if (onPool) {
    audio->PlayOverlapAudioAudio(std::string(name));
  } else {
    audio->PlayUIAudio(std::string(name));
  }
}

}  // namespace

// Halves go to the even side: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
int RewardControl::RoundHalfToEven(float value) {
  // The default rounding mode sends halves to the even neighbour.
  return static_cast<int>(std::nearbyint(value));
}

// The stars start hidden so that ShowStarNumber can reveal just those earned.
void RewardControl::Start() {
  for (auto* star : {&star1, &star2, &star3})
    if (auto* shown = star->get()) shown->SetActive(false);
}

void RewardControl::ShowCount(int value) {
  if (auto* text = gemstoneText.get()) text->text = "X " + std::to_string(value);
}

void RewardControl::Update() {
  // One-shot flags are cleared before their work is done, so each request is handled once.
  if (toShowReward) {
    toShowReward = false;
    toLerpGemstone = true;
  }
  if (toLerpGemstone) {
    // Read again each frame, so the count heads for the race's current number of gems.
    gemstoneNumber = RaceGems();
    CountStep();
  }
  if (toShowStarNumber) {
    toShowStarNumber = false;
    ShowStarNumber();
  }
  // CollectGems clears this flag itself once its timers are set.
  if (toShowCollectGemstone) CollectGems();
  if (toReplay) {
    toReplay = false;
    if (auto* scene = cardGameScene.get()) {
      scene->BackToExcessiveScene();
    } else {
      engine::Log::Error("RewardControl: no racer scene to return from");
    }
  }
}

// Moves the shown count towards the target at speed * speedRation gems per second. At 20 per
// second and a frame of 0.05 s the step is 1, so 3 gems show as 1, 2, 3, and the following frame
// finds the count finished.
void RewardControl::CountStep() {
  gemstoneTarget = {static_cast<float>(gemstoneNumber), 0};
  const bool counted = glm::length(gemstoneBegin - gemstoneTarget) <= kCountedWithin;
  if (counted) {
    toLerpGemstone = false;
    gemstoneBegin = gemstoneTarget;
  } else {
    const engine::Vec2 towards = gemstoneTarget - gemstoneBegin;
    const float step = static_cast<float>(speed * speedRation) * engine::Time::deltaTime();
    // Stops on the target when it is within one step, so the count cannot overshoot. The direction
    // is never a zero vector here, since the distance is above kCountedWithin.
    gemstoneBegin = glm::length(towards) <= step ? gemstoneTarget : gemstoneBegin + glm::normalize(towards) * step;
  }
  // The last value is shown too, so the count ends on the race's gems.
  const int shown = RoundHalfToEven(gemstoneBegin.x);
  ShowCount(shown);
  // A sound plays only when the rounded number rises, and just one even if a long frame skips
  // several numbers.
  if (shown > numberlast) {
    numberlast = shown;
    PlayCountSound(Constants::voice_gemtone_count, true);
  }
  if (!counted) return;
  gemstoneBegin = {0, 0};
  // Update checks this flag after CountStep, so the stars are started in the same frame.
  toShowStarNumber = true;
}

void RewardControl::ShowStarNumber() {
  starNumber = RaceStars();
  engine::Log::Info("results: " + std::to_string(gemstoneNumber) + " gems, " + std::to_string(starNumber) + " stars");
  const std::array<engine::Ref<engine::SceneObject>*, 3> stars{&star1, &star2, &star3};
  // At most three stars are shown, at 0.3, 0.6 and 0.9 s.
  for (int i = 1; i <= starNumber && i <= 3; ++i) {
    // The reference is copied into the delayed call, because the loop's variables are gone by the
    // time it runs.
    engine::Ref<engine::SceneObject> star = *stars[static_cast<size_t>(i - 1)];
    InvokeLater(kStarStep * static_cast<float>(i), [star] {
      if (auto* shown = star.get()) shown->SetActive(true);
      PlayCountSound(Constants::voice_star_count, false);
    });
  }
  // Both delays count from now, not from each other. With 40 gems the last one moves at 1.5 + 40 *
  // 0.05 = 3.5 s, just as the stars begin.
  InvokeLater(kCollectGemsAfter, [this] { SetToShowCollectGemstone(); });
  InvokeLater(kCollectStarsAfter, [this] { ShowCollectStarNumber(); });
}

void RewardControl::CollectGems() {
  if (toShowCollectGemstoneInit) {
    toShowCollectGemstoneInit = false;
    const int gems = RaceGems();
    gemstoneBegin = {static_cast<float>(gems), 0};
    gemstoneTarget = {0, 0};
    gemstoneNumber = numberlast = gems;
  }
  // GemNum is the number still on show, while gemstoneNumber stays fixed as the loop's bound. With
  // 3 gems the text goes "X 2", "X 1", "X 0".
  GemNum = gemstoneNumber;
  for (int i = 1; i <= gemstoneNumber; ++i) {
    InvokeLater(kGemStep * static_cast<float>(i), [this] {
      AddTotoalGemStoneOne();
      --GemNum;
      ShowCount(GemNum);
      PlayCountSound(Constants::voice_gemtone_count, true);
      PlayOverlapAniOnce();
    });
  }
  // Without this, Update would schedule the whole set of gems again every frame.
  toShowCollectGemstone = false;
}

void RewardControl::ShowCollectStarNumber() {
  starNumber = RaceStars();
  const std::array<engine::Ref<engine::anim::Animation>*, 3> flights{&colStar1, &colStar2, &colStar3};
  // The stars fly in from the last one earned.
  for (int star = std::min(starNumber, 3), order = 1; star >= 1; --star, ++order) {
    engine::Ref<engine::anim::Animation> flight = *flights[static_cast<size_t>(star - 1)];
    InvokeLater(kStarStep * static_cast<float>(order), [this, flight] {
      if (auto* played = flight.get()) played->Play();
      AddTotoalStar(1);
    });
  }
  // Scheduled outside the loop, so a race with no stars returns to the menu as well.
  InvokeLater(kReplayAfter, [this] { SetToReplay(); });
}

void RewardControl::AddTotoalStar(int n) { AddStarsToTotals(n); }

void RewardControl::AddTotoalGemStone(int n) { AddGemsToTotals(n); }

void RewardControl::PlayOverlapAniOnce() { PlayInTurn(ani, overlap); }

void RewardControl::PlayOverlapAni() {
  // 24 plays, from 0.1 s to 0.1 + 23 * 0.05 = 1.25 s.
  for (int i = 0; i < 24; ++i) InvokeLater(0.1f + 0.05f * static_cast<float>(i), [this] { PlayOverlapAniOnce(); });
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::RewardControl, "RewardControl") {
  using M = orvo::excavator::RewardControl;
  t.Base<engine::Behaviour>();
  t.Field("cardGameScene", &M::cardGameScene);
  t.Field("star1", &M::star1);
  t.Field("star2", &M::star2);
  t.Field("star3", &M::star3);
  t.Field("gemstoneText", &M::gemstoneText);
  t.Field("colStar1", &M::colStar1);
  t.Field("colStar2", &M::colStar2);
  t.Field("colStar3", &M::colStar3);
  t.Field("speed", &M::speed);
  t.Field("speedRation", &M::speedRation);
  t.Field("ani", &M::ani);
  t.Method("SetToShowReward", &M::SetToShowReward);
}
