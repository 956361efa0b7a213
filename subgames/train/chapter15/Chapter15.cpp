/*
 * Runs a tour of five cities on a map that is loaded separately from the page. The page places the
 * map, connects it to its view and opens it to the child once the voices have ended, while the
 * play keeps the route and gives the map one target at a time. Each arrival calls back into the
 * play, which lights the icon and sets the next target, until the fifth starts the end wait.
 * Loading and voices run side by side, so the mask waits for both, and a failed load also ends
 * that wait. Closing the page removes the map and turns away one that arrives late.
 */
#include "subgames/train/chapter15/Chapter15.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/train/shell/TdConstants.h"
#include "subgames/train/shell/TdNodes.h"
#include "subgames/train/shell/TdPicture.h"
#include "subgames/train/shell/TdSound.h"

namespace orvo::train {

using OrvoFramework::GameUtility;

namespace {

const char* CityName(ECityType city) {
  switch (city) {
    case ECityType::ShangHai: return "ShangHai";
    case ECityType::XiAn: return "XiAn";
    case ECityType::WuHan: return "WuHan";
    case ECityType::ChengDu: return "ChengDu";
    case ECityType::LanZhou: return "LanZhou";
  }
  return "?";
}

}  // namespace

// ---- the page ----

Chapter15LevelPlay* Chapter15MainUI::Play() const { return MainPlayAs<Chapter15LevelPlay>(); }

void Chapter15MainUI::ResolveNodes() {
  engine::SceneObject* hint = GetVariable("mGuideClick");
  guideClick = hint != nullptr ? hint->GetComponent<engine::anim::Animator>() : nullptr;
  engine::SceneObject* view = GetVariable("mRawImage");
  rawImg = view != nullptr ? view->GetComponent<engine::ui::RawImage>() : nullptr;
  // A missing map view is logged here, while a missing hint is accepted silently because its users
  // check for null.
  if (!rawImg) OrvoFramework::Log::Error("chapter 15: no \"mRawImage\" to show the map");
}

// The order matters: open_ must be true before loading starts, since the callback drops the map
// otherwise, and GameStart must have built the route and the city table before the callback asks
// for the first target.
void Chapter15MainUI::StartPlay() {
  open_ = true;
  sceneFailed_ = false;
  if (auto* play = Play()) play->GameStart();
  LoadeScene();
}

void Chapter15MainUI::LoadeScene() {
  engine::Ref<Chapter15MainUI> self(this);
  kit::OrvolandMiddleWare::LoadAsync<engine::TemplateAsset>(
      TdConstants::Chapter15SceneTemplate, [self](std::shared_ptr<engine::TemplateAsset> asset) {
        auto* page = self.get();
        // A map that arrives after the page closed stays unmade.
        if (page == nullptr || !page->open_) return;
        engine::SceneObject* mapNode = engine::SceneObject::Find("MapNode");
        if (!asset || mapNode == nullptr) {
          OrvoFramework::Log::Error(std::string("chapter 15 cannot place its map: ") +
                                    (!asset ? "no template at " + std::string(TdConstants::Chapter15SceneTemplate) : "no \"MapNode\" in the scene"));
          // The flag releases the wait in StartGame; without it the mask would stay up for as long
          // as the page is open.
          page->sceneFailed_ = true;
          return;
        }
        engine::SceneObject* clone = GameUtility::Clone(*asset, mapNode);
        // Stored before the manager is checked, so OnChapterClosed can still remove a clone that
        // turns out to have no manager.
        page->sceneTemplate = clone;
        page->sceneManager = clone != nullptr ? clone->GetComponent<Chapter15SceneManager>() : nullptr;
        auto* scene = page->sceneManager.get();
        if (scene == nullptr) {
          OrvoFramework::Log::Error("chapter 15: the map template has no Chapter15SceneManager");
          page->sceneFailed_ = true;
          return;
        }
        // Matches the lock state GameStart gave the buttons. Dragging stays off until StartGame
        // has finished its voices, and the target is set last, on a scene that already has its
        // view.
        scene->SetLocked(true);
        scene->SetCanDrag(false);
        scene->SetRT(page->rawImg.get());
        if (auto* play = page->Play()) play->InitSceneTarget();
      });
}

// The first two voices are waited out in full. The third hands its length to the callback instead,
// so the hint can be shown first and stay up for that length.
engine::Routine Chapter15MainUI::StartGame() {
  engine::Routine first = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter15KCB1);
  co_await first;
  engine::Routine second = GameUtility::PlayAndWaitAudioClip(TdConstants::Chapter15KCB2);
  co_await second;
  double length = 0.0;
  engine::Routine third = PlaySingleThen(TdConstants::Chapter15KCB3, [&length](double l) { length = l; });
  co_await third;
  if (auto* hint = guideClick.get()) hint->sceneObject()->SetActive(true);
  co_await engine::Seconds(length);
  // Taps go to the map only once it is there: a slow scene gets them on arrival.
  auto sceneThere = engine::Until([this] { return sceneManager || sceneFailed_; });
  // Ends on either outcome. After a failed load sceneManager is null, so the mask still lifts but
  // no dragging is switched on.
  co_await sceneThere;
  if (auto* hint = guideClick.get()) hint->sceneObject()->SetActive(false);
  SetMaskActive(false);
  if (auto* scene = sceneManager.get()) scene->SetCanDrag(true);
}

void Chapter15MainUI::OnChapterClosed() {
  open_ = false;
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopAllMultipleSound();
  // The scene releases its render texture as it goes.
  if (auto* clone = sceneTemplate.get()) GameUtility::Kill(clone);
  // With both references cleared, SceneManager() returns null and the play's calls to the scene
  // become no-ops.
  sceneTemplate = nullptr;
  sceneManager = nullptr;
}

// ---- the icon row ----

std::pair<std::string, std::string> Chapter15ShowIconItem::IconsOf(ECityType city) {
  using C = TdConstants;
  switch (city) {
    case ECityType::ShangHai: return {C::Chapter15ShangHaiIcon, C::Chapter15ShangHaiIconDone};
    case ECityType::XiAn: return {C::Chapter15XiAnIcon, C::Chapter15XiAnIconDone};
    case ECityType::WuHan: return {C::Chapter15WuHanIcon, C::Chapter15WuHanIconDone};
    case ECityType::ChengDu: return {C::Chapter15ChengDuIcon, C::Chapter15ChengDuIconDone};
    case ECityType::LanZhou: return {C::Chapter15LanZhouIcon, C::Chapter15LanZhouIconDone};
  }
  return {};
}

// The animator is taken from the selected picture's own object, so it is null when that picture is
// not set. The icon starts in its not-yet-reached look, before a city is assigned.
void Chapter15ShowIconItem::Awake() {
  auto* picture = selectedImg.get();
  animator = picture != nullptr ? picture->sceneObject()->GetComponent<engine::anim::Animator>() : nullptr;
  isComplete = false;
  SetCompleteState();
}

void Chapter15ShowIconItem::SetType(ECityType city) {
  type = city;
  LoadRes();
}

void Chapter15ShowIconItem::LoadRes() {
  const auto [before, after] = IconsOf(type);
  engine::Ref<Chapter15ShowIconItem> self(this);
  // The state is applied again when the picture arrives and reads isComplete at that moment, so a
  // city reached during loading still shows as reached.
  SetRes(before, unSelectedImg, [self] {
    if (auto* icon = self.get()) icon->SetCompleteState();
  });
  SetRes(after, selectedImg, {});
}

// The callback runs whatever result LoadPicture reports, and an empty one is allowed, as LoadRes
// passes for the second picture.
void Chapter15ShowIconItem::SetRes(const std::string& url, engine::Ref<engine::ui::Image> image, std::function<void()> cb) {
  LoadPicture(url, std::move(image), "chapter 15", [cb = std::move(cb)](bool) {
    if (cb) cb();
  });
}

// The state changes first because the animator sits on the selected picture's object, which is
// inactive until SetCompleteState switches it on.
void Chapter15ShowIconItem::SetComplete() {
  isComplete = true;
  SetCompleteState();
  if (auto* a = animator.get()) a->Play(kPlaceAnim);
}

void Chapter15ShowIconItem::SetCompleteState() {
  // Lanzhou is the last stop: no mark leads on from it.
  Show(progress, isComplete && type != ECityType::LanZhou);
  if (auto* picture = selectedImg.get()) picture->sceneObject()->SetActive(isComplete);
  if (auto* picture = unSelectedImg.get()) picture->sceneObject()->SetActive(!isComplete);
}

// ---- the route ----

void Chapter15LevelPlay::GameStart() {
  // Gives each city the value its map cell carries, so the numbers must agree with the map. A city
  // left out would be read as 0 by the lookup in TargetScene.
  dic = {{ECityType::ShangHai, 6}, {ECityType::XiAn, 7}, {ECityType::WuHan, 8}, {ECityType::ChengDu, 4}, {ECityType::LanZhou, 5}};
  completeProgress = 0;
  // The visible button shows the present state, not the action: LockBtn is up while the view is
  // locked, and tapping it unlocks.
  SetLockBtnShow(true);
  engine::Ref<Chapter15LevelPlay> self(this);
  if (auto* lock = LockBtn.get()) {
    lock->onClick.AddListener([self] {
      auto* play = self.get();
      if (play == nullptr) return;
      play->StartRoutine(play->PlayClickVoice());
      play->SetLockBtnShow(false);
      if (auto* scene = play->Scene()) scene->SetLocked(false);
    });
  }
  if (auto* unlock = UnLockBtn.get()) {
    unlock->onClick.AddListener([self] {
      auto* play = self.get();
      if (play == nullptr) return;
      play->StartRoutine(play->PlayClickVoice());
      play->SetLockBtnShow(true);
      if (auto* scene = play->Scene()) scene->SetLocked(true);
    });
  }
  // A wrong count is only logged. The tour still has five stops: with four icons the fifth city is
  // driven to and counted, but no icon lights for it.
  if (showIconItems.size() != kIcons) OrvoFramework::Log::Error("chapter 15: the icon row has " + std::to_string(showIconItems.size()) + " icons");
  RandomPlace();
}

void Chapter15LevelPlay::SetLockBtnShow(bool locked) {
  isLocked = locked;
  if (auto* b = LockBtn.get()) b->sceneObject()->SetActive(locked);
  if (auto* b = UnLockBtn.get()) b->sceneObject()->SetActive(!locked);
}

// Lanzhou is added after the shuffle, which keeps it last and leaves 24 possible orders for the
// other four. The same list sets icons and targets, so the icon at index i belongs to stop i. The
// order XiAn, ChengDu, ShangHai, WuHan gives the targets 7, 4, 6, 8 and then 5.
void Chapter15LevelPlay::RandomPlace() {
  std::vector<ECityType> cities = {ECityType::ShangHai, ECityType::XiAn, ECityType::WuHan, ECityType::ChengDu};
  Shuffle(cities);
  cities.push_back(ECityType::LanZhou);
  availableCities = cities;
  std::string route;
  for (ECityType city : availableCities) route += std::string(" ") + CityName(city);
  OrvoFramework::Log::Info("chapter 15: route" + route);
  for (size_t i = 0; i < showIconItems.size() && i < availableCities.size(); ++i) {
    auto* icon = showIconItems[i].get();
    if (icon == nullptr) continue;
    icon->type = availableCities[i];
    icon->LoadRes();
  }
}

engine::Routine Chapter15LevelPlay::PlayClickVoice() { return GameUtility::PlaySingleSoundAudioClip(TdConstants::Chapter5Click); }

// Null until the map has arrived, after a failed load and after closing, so callers check it each
// time.
Chapter15SceneManager* Chapter15LevelPlay::Scene() const {
  auto* page = mainUI.get();
  return page != nullptr ? page->SceneManager() : nullptr;
}

// An index outside the route, or an empty route, falls back to Lanzhou instead of reading past the
// list.
ECityType Chapter15LevelPlay::GetCurTargetCityType() const {
  if (completeProgress < 0 || completeProgress >= static_cast<int>(availableCities.size())) return ECityType::LanZhou;
  return availableCities[static_cast<size_t>(completeProgress)];
}

// Does nothing without a scene, which is why the page calls InitSceneTarget when the map arrives.
// The callback holds a Ref and checks it, as the play may be gone when the train gets there.
void Chapter15LevelPlay::TargetScene() {
  auto* scene = Scene();
  if (scene == nullptr) return;
  engine::Ref<Chapter15LevelPlay> self(this);
  scene->SetTarget(dic[GetCurTargetCityType()], [self] {
    if (auto* play = self.get()) play->CompleteProgress();
  });
}

void Chapter15LevelPlay::InitSceneTarget() {
  completeProgress = 0;
  TargetScene();
}

// completeProgress is the index of the stop being driven to, so its icon is lit before the count
// goes up. At 0 the first icon lights and stop 1 becomes the target; at 4 Lanzhou lights, the
// count becomes 5 and the end begins.
void Chapter15LevelPlay::CompleteProgress() {
  // The tour ends at the fifth city: a later call lights nothing and ends nothing twice.
  if (completeProgress >= kIcons) return;
  const size_t at = static_cast<size_t>(completeProgress);
  if (at < showIconItems.size()) {
    if (auto* icon = showIconItems[at].get()) icon->SetComplete();
  }
  ++completeProgress;
  if (completeProgress < kIcons) {
    TargetScene();
    return;
  }
  // No target is left, so the map takes no more taps.
  if (auto* scene = Scene()) {
    scene->SetTarget(kNoTarget, {});
    scene->SetCanDrag(false);
  }
  StartRoutine(PlayCompleteEff());
}

engine::Routine Chapter15LevelPlay::PlayCompleteEff() {
  co_await engine::Seconds(kEndAfter);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(Chapter15CompleteEvent::Create(true));
}

}  // namespace orvo::train

namespace T = orvo::train;

ENGINE_REGISTER_TYPE(T::Chapter15MainUI, "Chapter15MainUI") {
  t.Base<T::TdChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), T::TdConstants::Chapter15Template, OrvoFramework::UIType::RootUILayer);
}
// The city type and the animator are not content fields: RandomPlace assigns the first and Awake
// finds the second.
ENGINE_REGISTER_TYPE(T::Chapter15ShowIconItem, "Chapter15ShowIconItem") {
  using I = T::Chapter15ShowIconItem;
  t.Base<engine::Behaviour>();
  t.Field("progress", &I::progress);
  t.Field("selectedImg", &I::selectedImg);
  t.Field("unSelectedImg", &I::unSelectedImg);
}
ENGINE_REGISTER_TYPE(T::Chapter15LevelPlay, "Chapter15LevelPlay") {
  using L = T::Chapter15LevelPlay;
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("showIconItems", &L::showIconItems);
  t.Field("LockBtn", &L::LockBtn);
  t.Field("UnLockBtn", &L::UnLockBtn);
  // Content must link the page here, since Scene() reaches the map through it and no target is set
  // without it.
  t.Field("mainUI", &L::mainUI);
}
