/*
 * Button clicks travel from Chapter16MainPlay through Turn to the current level, which swaps its
 * view image and, on the first match, marks itself complete and starts the shutter and voice
 * routine. That routine reaches back through mainPlay to the page's mask, the effect node and the
 * guide, so levels and play refer to each other. isComplete is what lets the next button move on.
 * Each level draws its own angles in Awake, while GameStart shuffles the levels, wires the buttons
 * and shows the first.
 */
#include "subgames/train/chapter16/Chapter16.h"

#include <random>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdLevels.h"
#include "subgames/train/shell/TdNodes.h"
#include "subgames/train/shell/TdSound.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

namespace {

// Used for the log line in GameStart; the question mark covers a number outside the enumerators,
// which a cast or loaded data could bring in.
const char* AngleName(EAngleType angle) {
  switch (angle) {
    case EAngleType::Top: return "Top";
    case EAngleType::Left: return "Left";
    case EAngleType::Right: return "Right";
  }
  return "?";
}

const char* BuildName(BuildType type) {
  switch (type) {
    case BuildType::ZhongLou: return "ZhongLou";
    case BuildType::GuLou: return "GuLou";
    case BuildType::DaYanTa: return "DaYanTa";
    case BuildType::XiaoYanTa: return "XiaoYanTa";
  }
  return "?";
}

// Shows the image of `shown` among the three angle images and hides the other two.
void ShowAngle(const engine::Ref<engine::ui::Image>& top, const engine::Ref<engine::ui::Image>& left,
               const engine::Ref<engine::ui::Image>& right, EAngleType shown) {
  // Pairing each image with its angle lets one comparison decide all three, and an image that is
  // not set is skipped.
  const std::pair<const engine::Ref<engine::ui::Image>*, EAngleType> images[] = {
      {&top, EAngleType::Top}, {&left, EAngleType::Left}, {&right, EAngleType::Right}};
  for (const auto& [image, angle] : images) {
    if (auto* i = image->get()) i->sceneObject()->SetActive(angle == shown);
  }
}

}  // namespace

// ---- the page ----

Chapter16MainPlay* Chapter16MainUI::Play() const { return MainPlayAs<Chapter16MainPlay>(); }

void Chapter16MainUI::StartPlay() {
  if (auto* play = Play()) play->GameStart();
}

engine::Routine Chapter16MainUI::StartGame() { return NarrateThenUnmask({TdConstants::Chapter16KCB1, TdConstants::Chapter16KCB2}); }

// ---- the landmarks ----

std::string Chapter16LevelPlay::VoiceOf(BuildType type) {
  // Without a default case a compiler can warn when a new BuildType has no voice here.
  switch (type) {
    case BuildType::ZhongLou: return TdConstants::Chapter16Zhonglou;
    case BuildType::GuLou: return TdConstants::Chapter16Gulou;
    case BuildType::DaYanTa: return TdConstants::Chapter16DaYanTa;
    case BuildType::XiaoYanTa: return TdConstants::Chapter16XxiaoYanTa;
  }
  return "";
}

void Chapter16LevelPlay::Awake() {
  for (const auto* image : {&buildTopImg, &buildLeftImg, &buildRightImg}) {
    if (auto* i = image->get()) i->sceneObject()->SetActive(false);
  }
  // The photo's angle must be drawn first because RandomBuild leaves it out; in the other order
  // the starting view could already match the photo.
  RandomPhoto();
  RandomBuild();
  ShowAngle(photoTopImg, photoLeftImg, photoRightImg, correctType);
}

void Chapter16LevelPlay::RandomPhoto() {
  std::mt19937 generator = engine::Random::MakeGenerator();
  // Both bounds are inclusive and cover the enumerators 0 to 2. A further angle needs this range,
  // the list in RandomBuild and the pairs in ShowAngle changed together.
  correctType = static_cast<EAngleType>(std::uniform_int_distribution<int>(0, 2)(generator));
}

void Chapter16LevelPlay::RandomBuild() {
  // One of the two other angles, so the first view never matches the photo.
  std::vector<EAngleType> others;
  // Exactly two angles remain, so the draw of 0 or 1 below fits: with a photo from the left, the
  // choice is between top and right.
  for (EAngleType angle : {EAngleType::Top, EAngleType::Left, EAngleType::Right})
    if (angle != correctType) others.push_back(angle);
  std::mt19937 generator = engine::Random::MakeGenerator();
  // Uses the same setter as the buttons; since this angle differs from the photo's, it cannot
  // complete the level at the start.
  SetShowBuildAngle(others[static_cast<size_t>(std::uniform_int_distribution<int>(0, 1)(generator))]);
}

// The view changes on each call, also after the match, but the effect runs once per level.
void Chapter16LevelPlay::SetShowBuildAngle(EAngleType type) {
  shown_ = type;
  ShowAngle(buildTopImg, buildLeftImg, buildRightImg, type);
  if (isComplete || type != correctType) return;
  // Set before the routine starts, so turning away and back to the right angle does not start a
  // second effect.
  isComplete = true;
  StartRoutine(PlayCorrectEffect(VoiceOf(buildType)));
}

// Holds the mask from the shutter to the end of the voice, then shows the guide and lifts the
// mask. Each wait can outlive the play or the page, so both are fetched again afterwards instead
// of reusing the first pointers.
engine::Routine Chapter16LevelPlay::PlayCorrectEffect(std::string audioName) {
  auto* play = mainPlay.get();
  auto* page = play != nullptr ? play->mainUI.get() : nullptr;
  if (page != nullptr) page->SetMask(true);
  double shutter = 0.0;
  // The callback writes into a local of this coroutine, so the routine has to be awaited while
  // that local exists. If no length is reported, the wait below is zero.
  engine::Routine photo = PlaySingleThen(TdConstants::Chapter16PhotoVoice, [&shutter](double length) { shutter = length; });
  if (play != nullptr) play->SetEffNode(true);
  co_await photo;
  co_await engine::Seconds(shutter);
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(std::move(audioName));
  co_await voice;
  if ((play = mainPlay.get()) != nullptr) {
    play->SetEffNode(false);
    play->SetGuideGoActive(true);
  }
  // The page is reached through the fresh play pointer; without a play it becomes null and the
  // unmasking is skipped.
  if ((page = play != nullptr ? play->mainUI.get() : nullptr) != nullptr) page->SetMask(false);
}

// ---- the play ----

void Chapter16MainPlay::GameStart() {
  curLevelIndex = 0;
  completed_ = false;
  // Shuffled before the first level is shown, so index 0 already refers to the new order.
  RandomLevels();
  engine::Ref<Chapter16MainPlay> self(this);
  // The table keeps the wiring of the four buttons in one place. The listeners hold a reference
  // that is checked on each click, so a click after the play is gone does nothing.
  const std::pair<engine::Ref<engine::ui::Button>*, void (Chapter16MainPlay::*)()> buttons[] = {
      {&topBtn, &Chapter16MainPlay::_handleClickTopBtn},
      {&rightBtn, &Chapter16MainPlay::_handleClickRightBtn},
      {&leftBtn, &Chapter16MainPlay::_handleClickLeftBtn},
      {&nextBtn, &Chapter16MainPlay::_handleClickNextBtn}};
  for (const auto& [button, handler] : buttons) {
    if (auto* b = button->get()) {
      // A structured binding could not be captured by name before C++20, hence the copy into a
      // capture of its own.
      b->onClick.AddListener([self, handler = handler] {
        if (auto* play = self.get()) (play->*handler)();
      });
    }
  }
  ShowOnlyLevel(levels, curLevelIndex);
  SetEffNode(false);
  SetGuideGoActive(false);
  std::string order;
  for (const auto& level : levels) {
    if (auto* l = level.get())
      order += std::string(" ") + BuildName(l->buildType) + "(photo " + AngleName(l->correctType) + ", view " + AngleName(l->ShownAngle()) + ")";
  }
  OrvoFramework::Log::Info("chapter 16: landmarks" + order);
}

// Fisher-Yates shuffle: with four levels i runs 3, 2, 1 and j is drawn from 0 to i. Including i
// lets a level keep its place, which makes every order equally likely.
void Chapter16MainPlay::RandomLevels() {
  std::mt19937 generator = engine::Random::MakeGenerator();
  // The size is cast before the subtraction, so an empty list gives -1 and skips the loop instead
  // of wrapping around.
  for (int i = static_cast<int>(levels.size()) - 1; i >= 1; --i) {
    const int j = std::uniform_int_distribution<int>(0, i)(generator);
    std::swap(levels[static_cast<size_t>(i)], levels[static_cast<size_t>(j)]);
  }
}

// Returns null for an index outside the list as well as for an empty reference, so callers test
// the result before use.
Chapter16LevelPlay* Chapter16MainPlay::GetPlayLevel() const {
  if (curLevelIndex < 0 || curLevelIndex >= static_cast<int>(levels.size())) return nullptr;
  return levels[static_cast<size_t>(curLevelIndex)].get();
}

void Chapter16MainPlay::SwitchLevel() {
  auto* level = GetPlayLevel();
  // Pressing next before the view matches has no effect beyond the click sound.
  if (level == nullptr || !level->isComplete) return;
  // A false result means there is no further level to show, so the guide and the last landmark
  // stay as they are.
  if (!NextLevelOrComplete<Chapter16CompleteEvent>(curLevelIndex, levels.size(), completed_)) return;
  SetGuideGoActive(false);
  ShowOnlyLevel(levels, curLevelIndex);
}

// The click sound is started and not waited for, so the view turns at once.
void Chapter16MainPlay::Turn(EAngleType type) {
  StartRoutine(PlayClickBtnVoice());
  if (auto* level = GetPlayLevel()) level->SetShowBuildAngle(type);
}

void Chapter16MainPlay::_handleClickTopBtn() { Turn(EAngleType::Top); }
void Chapter16MainPlay::_handleClickLeftBtn() { Turn(EAngleType::Left); }
void Chapter16MainPlay::_handleClickRightBtn() { Turn(EAngleType::Right); }

void Chapter16MainPlay::_handleClickNextBtn() {
  StartRoutine(PlayClickBtnVoice());
  SwitchLevel();
}

engine::Routine Chapter16MainPlay::PlayClickBtnVoice() { return GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter16ClickVoice); }

void Chapter16MainPlay::SetEffNode(bool active) { Show(effNode, active); }
void Chapter16MainPlay::SetGuideGoActive(bool isActive) { Show(guideGo, isActive); }

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter16MainUI, "Chapter16MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter16Template, OrvoFramework::UIType::RootUILayer);
}
// The photo angle, the shown angle and the completion flag are left out because they are set at
// run time; the kind of landmark comes from the registered data.
ENGINE_REGISTER_TYPE(T::Chapter16LevelPlay, "Chapter16LevelPlay") {
  using L = T::Chapter16LevelPlay;
  t.Base<engine::Behaviour>();
  t.Field("photoTopImg", &L::photoTopImg);
  t.Field("photoLeftImg", &L::photoLeftImg);
  t.Field("photoRightImg", &L::photoRightImg);
  t.Field("buildTopImg", &L::buildTopImg);
  t.Field("buildLeftImg", &L::buildLeftImg);
  t.Field("buildRightImg", &L::buildRightImg);
  t.Field("buildType", &L::buildType);
  t.Field("mainPlay", &L::mainPlay);
}
ENGINE_REGISTER_TYPE(T::Chapter16MainPlay, "Chapter16MainPlay") {
  using P = T::Chapter16MainPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("levels", &P::levels);
  t.Field("topBtn", &P::topBtn);
  t.Field("rightBtn", &P::rightBtn);
  t.Field("leftBtn", &P::leftBtn);
  t.Field("nextBtn", &P::nextBtn);
  t.Field("effNode", &P::effNode);
  t.Field("guideGo", &P::guideGo);
  t.Field("mainUI", &P::mainUI);
}
