/*
 * Turns taps on trucks into one chosen route and sends the chosen truck off. A tap goes from the
 * truck to the shared play object, which keeps a single selection across all trucks and swaps the
 * grey and live go buttons; pressing go hands control back to the chosen truck, which passes its
 * route to the navigator, plays its departure and publishes the completion event when the "go"
 * animation ends. Two locks hold off taps while a voice plays: the play object's isCanClick flag
 * and the page mask. The navigator's list of chosen routes decides both which trucks are refused
 * and which opening voice is heard.
 */
#include "subgames/rubbish/chapter5/RChapter5MainUI.h"

#include <algorithm>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIComponent.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"
#include "subgames/rubbish/shell/RubbishCarMainTaskHelperPage.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

namespace {
RubbishCarMainTaskHelperPage* Navigator() { return RubbishCarMainTaskHelperPage::Current(); }
void SetPageMask(const engine::Ref<RChapter5MainPlay>& play, bool active) {
  if (auto* p = play.get()) {
    if (auto* page = p->mainUI.get()) page->SetMaskActive(active);
  }
}
}  // namespace

// ---- a truck ----

const char* RChapter5ResponseItem::MottoOf(int index) {
  // The motto follows the truck's index, while the route it drives follows its type. Content sets
  // the two fields separately, so they have to be kept in step there.
  switch (index) {
    case 0: return C::Chapter5RedVoice;
    case 1: return C::Chapter5BlueVoice;
    case 2: return C::Chapter5YellowVoice;
    case 3: return C::Chapter5GreenVoice;
    default: return "";
  }
}

void RChapter5ResponseItem::Awake() {
  if (auto* button = carBtn.get()) {
    button->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, &RChapter5ResponseItem::_HandleClickState));
    // Remembers the button that was actually given the listener, so OnDestroy removes it from that
    // one even if carBtn has been set to something else since.
    bound_ = carBtn;
  }
  isSelected = false;
  RefreshSelected();
}

void RChapter5ResponseItem::OnDestroy() {
  if (auto* button = bound_.get())
    button->onClick.RemoveListener(engine::ListenerEvent<>::Handler::Bind(this, &RChapter5ResponseItem::_HandleClickState));
  if (auto* skeleton = skeleAnim.get()) {
    // An id of 0 means Listen never attached a handler, so there is nothing to take off the
    // skeleton's state.
    if (auto* state = skeleton->state(); state != nullptr && completeHandler_ != 0) state->Complete.Remove(completeHandler_);
  }
}

void RChapter5ResponseItem::_HandleClickState() {
  RChapter5MainPlay* p = play.get();
  if (p == nullptr || !p->isCanClick) return;
  const auto chosen = RChapter5MainPlay::ChosenRoutes();
  // A route already in the navigator's list leaves the selection as it is: the truck only plays
  // the refusal, and RefreshAll is not reached.
  if (std::find(chosen.begin(), chosen.end(), type) != chosen.end()) {
    StartRoutine(UnSelectedVoice());
    return;
  }
  SetPageMask(play, true);
  // ClickVoice gets the state from before the tap, so false means the truck is being chosen and
  // true means it is being put back. The flip on the next line must not come first, or the two
  // voices would change places.
  StartRoutine(ClickVoice(isSelected));
  _SetSelected(!isSelected);
}

engine::Routine RChapter5ResponseItem::UnSelectedVoice() {
  // The flag lives on the shared play object, so every truck ignores taps until the refusal has
  // ended. The page mask is not used here.
  if (auto* p = play.get()) p->isCanClick = false;
  ClipPtr refusal;
  co_await LoadClip(C::Chaper5SelectedVoice, &refusal);
  PlaySingle(refusal);
  co_await WaitLength(refusal);
  if (auto* p = play.get()) p->isCanClick = true;
}

engine::Routine RChapter5ResponseItem::ClickVoice(bool wasSelected) {
  if (!wasSelected) {
    ClipPtr click;
    co_await LoadClip(C::Chapter5ClickVoice, &click);
    PlaySingle(click);
    co_await WaitLength(click);
    ClipPtr motto;
    co_await LoadClip(MottoOf(index), &motto);
    PlaySingle(motto);
    co_await WaitLength(motto);
  } else {
    ClipPtr close;
    co_await LoadClip(C::Chapter5CloseWindowVoice, &close);
    PlaySingle(close);
    co_await WaitLength(close);
  }
  // RefreshAll closed isCanClick during the tap and _HandleClickState raised the mask; both are
  // released here, after the last clip of either branch. A path that left this routine early would
  // keep the trucks locked.
  if (auto* p = play.get()) p->isCanClick = true;
  SetPageMask(play, false);
}

void RChapter5ResponseItem::_SetSelected(bool selected) {
  isSelected = selected;
  if (auto* p = play.get()) p->RefreshAll(index, selected);
}

void RChapter5ResponseItem::Listen() {
  auto* skeleton = skeleAnim.get();
  auto* state = skeleton != nullptr ? skeleton->state() : nullptr;
  // One handler serves "in", "loop" and "go", so a second call must not add another: with two, the
  // end of "go" would publish the completion event twice.
  if (state == nullptr || completeHandler_ != 0) return;
  engine::Ref<RChapter5ResponseItem> self(this);
  // The handler holds a Ref and tests it before use, so an animation that ends after the truck is
  // gone does nothing.
  completeHandler_ = state->Complete.Add([self](engine::anim::TrackEntry& entry) {
    if (self) self->OnAnimationComplete(entry);
  });
}

void RChapter5ResponseItem::RefreshSelected() {
  if (isSelected) {
    PlayInAndLoopAnimation();
    return;
  }
  if (auto* skeleton = skeleAnim.get()) {
    if (auto* state = skeleton->state()) state->SetAnimation(0, "out", false);
  }
}

// The handler has to be attached before "in" starts, since it is the end of "in" that switches the
// truck to its endless "loop".
void RChapter5ResponseItem::PlayInAndLoopAnimation() {
  Listen();
  if (auto* skeleton = skeleAnim.get()) {
    if (auto* state = skeleton->state()) state->SetAnimation(0, "in", false);
  }
}

void RChapter5ResponseItem::OnAnimationComplete(engine::anim::TrackEntry& entry) {
  // Ends of "out" and of each round of "loop" arrive here too and match neither name, so they pass
  // without effect.
  if (entry.animationName() == "in") {
    if (auto* state = skeleAnim ? skeleAnim->state() : nullptr) state->SetAnimation(0, "loop", true);
  } else if (entry.animationName() == "go") {
    OrvoFramework::Log::Info("[rubbish] chapter 5 truck " + std::to_string(index) + " has driven off");
    if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter5CompleteEvent::Create(true));
  }
}

engine::Routine RChapter5ResponseItem::SetGoEff() {
  // The route is handed over before the star and the horn, so the navigator has it well before the
  // completion event moves the hub on. Type None adds no route, yet the truck still drives off.
  if (auto* navigator = Navigator()) {
    switch (type) {
      case RubbishType::KitchenRubbish: navigator->SetKitchenRubbishRoad(); break;
      case RubbishType::HarmfulRubbish: navigator->SetHarmfulRubbishRoad(); break;
      case RubbishType::Recyclables: navigator->SetRecyclablesRoad(); break;
      case RubbishType::None: break;
    }
  }
  OrvoFramework::Log::Info("[rubbish] chapter 5 chose truck " + std::to_string(index) + " for route " +
                           std::to_string(static_cast<int>(type)));
  SetActive(star, true);
  co_await engine::Seconds(kStarSeconds);
  SetActive(star, false);
  ClipPtr horn;
  co_await LoadClip(C::Chapter5LabaVoice, &horn);
  PlaySingle(horn);
  // A truck normally has its handler from being selected; this call covers one that does not,
  // because without it the end of "go" would go unnoticed. The horn is not waited for, so it
  // sounds as the truck pulls away.
  Listen();
  auto* state = skeleAnim ? skeleAnim->state() : nullptr;
  if (state == nullptr || !state->SetAnimation(0, "go", false)) {
    // Without its animation the truck never drives off; the navigator's next button leads on.
    OrvoFramework::Log::Error("[rubbish] chapter 5: truck " + std::to_string(index) + " has no \"go\" animation");
  }
}

// ---- the play ----

std::vector<RubbishType> RChapter5MainPlay::ChosenRoutes() {
  auto* navigator = Navigator();
  return navigator == nullptr ? std::vector<RubbishType>{} : navigator->SelectedRubbishList();
}

void RChapter5MainPlay::GameStart() {
  isCanClick = true;
  curSelect = -1;
  // Comparing with bound_ keeps a repeated GameStart from adding a second listener to the same
  // button, which would handle one press twice.
  if (auto* button = goBtn.get(); button != nullptr && button != bound_.get()) {
    button->onClick.AddListener(engine::ListenerEvent<>::Handler::Bind(this, &RChapter5MainPlay::_HandleClickGoBtn));
    bound_ = goBtn;
  }
  SetActive(grayGo, true);
  SetActive(go, false);
}

void RChapter5MainPlay::OnDestroy() {
  if (auto* button = bound_.get())
    button->onClick.RemoveListener(engine::ListenerEvent<>::Handler::Bind(this, &RChapter5MainPlay::_HandleClickGoBtn));
  UILogicBase::OnDestroy();
}

void RChapter5MainPlay::_HandleClickGoBtn() {
  // Needs a selected truck, as curSelect is -1 when none is, and works once: isEnd turns away a
  // second press while the truck is leaving.
  if (curSelect < 0 || isEnd) return;
  CloseAllBtn();
  isEnd = true;
  RChapter5ResponseItem* chosen = nullptr;
  for (const auto& truck : responseItems) {
    if (!truck) continue;
    if (truck->index == curSelect)
      chosen = truck.get();
    else
      truck->sceneObject()->SetActive(false);
  }
  // The routine is started on the chosen truck itself, the one truck the loop above left active.
  if (chosen != nullptr) chosen->StartRoutine(chosen->SetGoEff());
}

void RChapter5MainPlay::CloseAllBtn() {
  SetActive(grayGo, false);
  SetActive(go, false);
}

// Keeps at most one truck selected. With truck 2 selected and truck 0 tapped, _SetSelected has
// already set truck 0's flag, so the first loop plays its "in"; curSelect is now 0, so the second
// loop skips truck 0, finds truck 2 still flagged, clears it and plays its "out". Tapping truck 0
// again makes curSelect -1, plays its "out" and brings the grey button back.
void RChapter5MainPlay::RefreshAll(int index, bool isSelected) {
  isCanClick = false;
  curSelect = isSelected ? index : -1;
  for (const auto& truck : responseItems) {
    // The tapped truck needs its own pass: its flag already agrees with curSelect, so the loop
    // below would skip it and its animation would not change.
    if (truck && truck->index == index) truck->RefreshSelected();
  }
  for (const auto& truck : responseItems) {
    if (!truck) continue;
    const bool selected = truck->index == curSelect;
    if (truck->isSelected == selected) continue;
    truck->isSelected = selected;
    truck->RefreshSelected();
  }
  SetActive(grayGo, curSelect == -1);
  SetActive(go, curSelect >= 0);
}

// ---- the page ----

const char* RChapter5MainUI::OpeningVoiceOf(size_t routesDone) {
  // No route chosen yet gives the chapter's own opening, one gives the second and two the third; a
  // count of three or more falls back to the first.
  switch (routesDone) {
    case 1: return C::Chapter11KCB;
    case 2: return C::Chapter16KCB;
    default: return C::Chapter5KCB;
  }
}

RChapter5MainUI::RChapter5MainUI() : RChapterPageOf({5, "", {}, kCloseNothing}) {}

RChapter5MainPlay* RChapter5MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter5MainPlay>() : nullptr;
}

void RChapter5MainUI::StartPlay() {
  if (auto* p = play()) p->GameStart();
}

// The spec given to the constructor carries no narration, because the voice depends on the routes
// chosen by the time the page runs. It is picked here, and the mask is lifted only after it has
// ended.
engine::Routine RChapter5MainUI::StartGame() {
  ClipPtr voice;
  co_await LoadClip(OpeningVoiceOf(RChapter5MainPlay::ChosenRoutes().size()), &voice);
  PlaySingle(voice);
  co_await WaitLength(voice);
  SetMaskActive(false);
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter5ResponseItem, "RChapter5ResponseItem") {
  t.Base<engine::Behaviour>();
  t.Field("star", &R::RChapter5ResponseItem::star);
  t.Field("play", &R::RChapter5ResponseItem::play);
  t.Field("index", &R::RChapter5ResponseItem::index);
  t.Field("skeleAnim", &R::RChapter5ResponseItem::skeleAnim);
  t.Field("carBtn", &R::RChapter5ResponseItem::carBtn);
  // "type" names the component in a template entry, so content sets this field as "routeType".
  t.Field("routeType", &R::RChapter5ResponseItem::type);
}
ENGINE_REGISTER_TYPE(R::RChapter5MainPlay, "RChapter5MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("responseItems", &R::RChapter5MainPlay::responseItems);
  t.Field("grayGo", &R::RChapter5MainPlay::grayGo);
  t.Field("go", &R::RChapter5MainPlay::go);
  t.Field("goBtn", &R::RChapter5MainPlay::goBtn);
  t.Field("mainUI", &R::RChapter5MainPlay::mainUI);
}
ENGINE_REGISTER_TYPE(R::RChapter5MainUI, "RChapter5MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter5UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
