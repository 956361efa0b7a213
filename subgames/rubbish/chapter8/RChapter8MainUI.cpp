/*
 * Runs a packing game of four turns, where a box shows goods of one kind with one place empty and
 * the child drags in the missing one. Control goes round in a loop: PlayRound picks an unplayed
 * kind, SetGameData fills places and offers, a correct drop leads to Succ and SuccEff on the
 * place, and PlayBoxEff on the play closes the box and calls PlayRound again or publishes
 * completion. The turn count curRound, the round stored with each kind and the page mask tie the
 * steps together. Awake has to build the kind table before GameStart, or PlayRound finds nothing
 * to play.
 */
#include "subgames/rubbish/chapter8/RChapter8MainUI.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RPictures.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;

namespace {

void SetAlpha(const engine::Ref<engine::ui::CanvasGroup>& group, float alpha) {
  if (auto* g = group.get()) g->alpha = alpha;
}

// Reduces each path to its file name without folder or extension for the log, so "a/apple.png" and
// "a/pear.png" give "apple, pear".
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + std::filesystem::path(name).stem().string();
  return text;
}

}  // namespace

// ---- a place in the box ----

void RChapter8ResponseItem::Awake() { SetAlpha(canvasGroup, 0.0f); }

// The handler comes off the star's animation state before the base class tears down.
void RChapter8ResponseItem::OnDestroy() {
  StopListening();
  RResponseItem::OnDestroy();
}

// The empty place loads its picture too but keeps the image object inactive, so Succ only has to
// switch it on. The kind is stored at once, while the group turns opaque only in the callback,
// when the sprite has been set.
void RChapter8ResponseItem::SetImg(const std::string& address, bool isTarget, RChapter8Type type) {
  correctType = type;
  LoadPicture(this, "chapter 8", address, [isTarget](RChapter8ResponseItem& place, std::shared_ptr<engine::ui::Sprite> sprite) {
    ShowSprite(place.Img, std::move(sprite));
    if (auto* img = place.Img.get()) img->sceneObject()->SetActive(!isTarget);
    SetAlpha(place.canvasGroup, 1.0f);
  });
}

void RChapter8ResponseItem::Hide() { SetAlpha(canvasGroup, 0.0f); }

// Raises the page mask first; it stays up through SuccEff and the box animation until PlayBoxEff
// lowers it for the next turn.
void RChapter8ResponseItem::Succ() {
  if (auto* p = play.get()) p->SetPageMask(true);
  if (auto* img = Img.get()) img->sceneObject()->SetActive(true);
  StartRoutine(SuccEff());
}

// Plays the success sequence strictly in order: pause, star with the kind's voice, closing sound,
// then the box animation. The last step is started on the play, which owns the turn loop.
engine::Routine RChapter8ResponseItem::SuccEff() {
  co_await engine::Seconds(kBeforeVoiceSeconds);
  ClipPtr voice;
  // Loaded before the star is shown, so that loading time does not separate the star from its
  // voice.
  co_await LoadClip(RChapter8MainPlay::VoiceOf(correctType), &voice);
  if (auto* star = Star.get()) {
    star->sceneObject()->SetActive(true);
    if (auto* state = star->state()) {
      // Zero means no handler is registered. The check keeps a place from adding a second one if
      // the previous star has not completed yet.
      if (completeHandler_ == 0) {
        // The callback holds a Ref and tests it, instead of a bare this, because the animation
        // state may call it after the place is gone.
        engine::Ref<RChapter8ResponseItem> self(this);
        completeHandler_ = state->Complete.Add([self](engine::anim::TrackEntry& entry) {
          if (self) self->OnAnimationComplete(entry);
        });
      }
      state->SetAnimation(0, "animation", false);
    } else {
      engine::Log::Error("[rubbish] chapter 8: the star has no skeleton");
    }
  }
  PlaySingle(voice);
  co_await WaitLength(voice);
  engine::Routine lid = LoadAndPlaySingle(C::Chapter8Close);
  co_await lid;
  if (auto* p = play.get()) p->StartRoutine(p->PlayBoxEff());
}

// Hides the star and clears its tracks, then drops the handler, so the next success on this place
// registers a fresh one.
void RChapter8ResponseItem::OnAnimationComplete(engine::anim::TrackEntry&) {
  if (auto* star = Star.get()) {
    star->sceneObject()->SetActive(false);
    if (auto* state = star->state()) state->ClearTracks();
  }
  StopListening();
}

// Can be called repeatedly: the id goes back to zero even when the star or its state no longer
// exists.
void RChapter8ResponseItem::StopListening() {
  if (completeHandler_ == 0) return;
  if (auto* star = Star.get()) {
    if (auto* state = star->state()) state->Complete.Remove(completeHandler_);
  }
  completeHandler_ = 0;
}

// ---- an offered good ----

void RChapter8DragItem::SetImage(const std::string& address) {
  // Dragging is enabled and the object activated only when the picture has arrived. This also
  // brings back an item that OnCorrectDrop hid in the turn before.
  LoadPicture(this, "chapter 8", address, [](RChapter8DragItem& item, std::shared_ptr<engine::ui::Sprite> sprite) {
    ShowSprite(item.image, std::move(sprite));
    if (!item.canvasGroup) item.canvasGroup = engine::Ref<engine::ui::CanvasGroup>(item.sceneObject()->GetComponent<engine::ui::CanvasGroup>());
    SetAlpha(item.canvasGroup, 1.0f);
    item.isDrag = true;
    item.sceneObject()->SetActive(true);
  });
}

// Parent and sibling index are recorded before the move, since afterwards they would describe the
// drag layer. Without a layer the item stays under its parent and only becomes the last child.
void RChapter8DragItem::OnDragBegun() {
  auto* parent = transform().parent();
  originalParent = parent != nullptr ? engine::Ref<engine::SceneObject>(&parent->object()) : engine::Ref<engine::SceneObject>();
  originalSiblingIndex = transform().GetSiblingIndex();
  if (auto* p = play.get()) {
    if (auto* layer = p->root.get()) transform().SetParent(&layer->transform(), true);
  }
  transform().SetAsLastSibling();
}

// The parent is restored before the index, because the index counts positions among that parent's
// children.
void RChapter8DragItem::OnReleased() {
  if (auto* parent = originalParent.get()) {
    transform().SetParent(&parent->transform(), true);
    transform().SetSiblingIndex(originalSiblingIndex);
  }
}

engine::Routine RChapter8DragItem::OnCorrectDrop(RResponseItem&) {
  // The sound plays on the play part: a hidden item runs nothing more.
  if (auto* p = play.get()) p->StartRoutine(LoadAndPlaySingle(C::Chapter8DragSucc));
  sceneObject()->SetActive(false);
  co_return;
}

// Only sounds the error; the item's place in the hierarchy is restored by OnReleased.
engine::Routine RChapter8DragItem::OnWrongDrop() {
  engine::Routine wrong = LoadAndPlaySingle(C::ErrorVoice);
  co_await wrong;
}

// ---- the play ----

const char* RChapter8MainPlay::VoiceOf(RChapter8Type type) {
  switch (type) {
    case RChapter8Type::YiSui: return C::Chapter8YiSui;
    case RChapter8Type::JinShu: return C::Chapter8JinShu;
    case RChapter8Type::Study: return C::Chapter8Study;
    case RChapter8Type::Ball: return C::Chapter8Ball;
  }
  // Reached only by a value outside the four enumerators, as each of those returns above.
  return "";
}

void RChapter8MainPlay::Awake() {
  yisuiObjImgs = {C::Chapter8YiSui1, C::Chapter8YiSui2, C::Chapter8YiSui3, C::Chapter8YiSui4};
  jinshuObjImgs = {C::Chapter8JinShu1, C::Chapter8JinShu2, C::Chapter8JinShu3, C::Chapter8JinShu4};
  studyObjImgs = {C::Chapter8Study1, C::Chapter8Study2, C::Chapter8Study3, C::Chapter8Study4};
  ballObjImgs = {C::Chapter8Ball1, C::Chapter8Ball2, C::Chapter8Ball3, C::Chapter8Ball4};
  // Each entry holds its own copy of the image list and starts with round 0, so later changes to
  // the four vectors do not reach the turns.
  allImageDic = {{RChapter8Type::JinShu, RChaptper8Data(jinshuObjImgs)},
                 {RChapter8Type::YiSui, RChaptper8Data(yisuiObjImgs)},
                 {RChapter8Type::Study, RChaptper8Data(studyObjImgs)},
                 {RChapter8Type::Ball, RChaptper8Data(ballObjImgs)}};
}

void RChapter8MainPlay::SetPageMask(bool active) {
  if (auto* page = mainUI.get()) page->SetMask(active);
}

void RChapter8MainPlay::GameStart() {
  curRound = 0;
  PlayRound();
}

// Collects the indices of kinds whose round is still 0 and draws one. If entries 1 and 3 have been
// played, open is {0, 2} and the draw of 0 or 1 selects entry 0 or 2.
void RChapter8MainPlay::PlayRound() {
  // Raised before it is stored, so a played kind never gets 0, the mark for unplayed.
  curRound += 1;
  std::vector<size_t> open;
  for (size_t i = 0; i < allImageDic.size(); ++i)
    if (allImageDic[i].second.round == 0) open.push_back(i);
  if (open.empty()) return;
  // Bound by reference, so that writing the round below marks the entry in the table and not a
  // copy.
  auto& [type, data] = allImageDic[open[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())))]];
  data.round = curRound;
  SetGameData(type, data.imgs);
}

void RChapter8MainPlay::SetGameData(RChapter8Type correctType, const std::vector<std::string>& images) {
  std::vector<std::string> goods = images;
  ShuffleList(goods);
  // The upper bound is exclusive, giving 0 to 3, which matches the four images of each kind. With
  // target 2, the good shuffled to index 2 is hidden in its place and becomes the right offer.
  const int target = engine::Random::Range(0, 4);
  for (size_t i = 0; i < responseItem.size() && i < goods.size(); ++i) {
    if (auto* place = responseItem[i].get()) place->SetImg(goods[i], static_cast<int>(i) == target, correctType);
  }
  const std::string right = static_cast<size_t>(target) < goods.size() ? goods[static_cast<size_t>(target)] : "";
  std::vector<std::string> offer = {right};
  for (auto& other : GetRandomImagesFromOtherTypes(correctType, 2)) offer.push_back(std::move(other));
  ShuffleList(offer);
  RChapter8ResponseItem* empty =
      static_cast<size_t>(target) < responseItem.size() ? responseItem[static_cast<size_t>(target)].get() : nullptr;
  for (size_t j = 0; j < dragItems.size() && j < offer.size(); ++j) {
    auto* item = dragItems[j].get();
    if (item == nullptr) continue;
    item->SetImage(offer[j]);
    // Only the offer equal to the hidden good gets the empty place as its goal; the others get
    // null, which also clears a goal left from an earlier turn.
    item->SetPosObj(offer[j] == right ? empty : nullptr);
  }
  SetBoxIsCommon(correctType);
  OrvoFramework::Log::Info("[rubbish] chapter 8 turn " + std::to_string(curRound) + " kind " +
                           std::to_string(static_cast<int>(correctType)) + " empty place " + std::to_string(target) +
                           " offers " + Joined(offer));
}

// Pools the images of the three other kinds, 12 in all, and draws from them. A pool that is too
// small is logged, and the result is then shorter than count.
std::vector<std::string> RChapter8MainPlay::GetRandomImagesFromOtherTypes(RChapter8Type excludeType, int count) const {
  std::vector<std::string> pool;
  for (const auto& [type, data] : allImageDic)
    if (type != excludeType) pool.insert(pool.end(), data.imgs.begin(), data.imgs.end());
  if (static_cast<int>(pool.size()) < count) engine::Log::Error("其他类型中的图片数量不足");
  // Drawn without replacement, so the draw ends even when there are fewer than asked for.
  std::vector<std::string> drawn;
  while (static_cast<int>(drawn.size()) < count && !pool.empty()) {
    const auto k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())));
    drawn.push_back(pool[k]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return drawn;
}

void RChapter8MainPlay::SetBoxIsCommon(RChapter8Type type) {
  const bool fragile = type == RChapter8Type::YiSui;
  SetActive(box1, fragile);
  SetActive(boxTag, fragile);
  SetActive(box2, !fragile);
}

// Fisher-Yates shuffle: with four entries, k is drawn from 0 to 3 and swapped into slot 3, then
// from 0 to 2 into slot 2, and so on. Lists of zero or one entry are left alone.
void RChapter8MainPlay::ShuffleList(std::vector<std::string>& list) {
  int n = static_cast<int>(list.size());
  while (n > 1) {
    const int k = engine::Random::Range(0, n);
    n -= 1;
    std::swap(list[static_cast<size_t>(n)], list[static_cast<size_t>(k)]);
  }
}

// On turns 1 to 3 the next round is dealt 2.15 seconds after the animation starts (0.45 + 1.7) and
// the mask is lifted at 2.9. On turn 4 the mask is left up and completion is published at 3.45.
engine::Routine RChapter8MainPlay::PlayBoxEff() {
  if (auto* a = animator.get()) a->Rebind();
  ClipPtr label;
  // Fetched before the animation starts, so the label sound keeps its 0.45 second offset however
  // long loading takes.
  co_await LoadClip(C::Chapter8TieTag, &label);
  const bool last = curRound >= kTurns;
  if (auto* a = animator.get()) a->Play(last ? "RChapter8UI_in1" : "RChapter8UI_in", -1, 0.0f);
  co_await engine::Seconds(kLabelSeconds);
  PlaySingle(label);
  // Makes the places transparent before the next deal; SetImg turns each one opaque again when its
  // new picture is ready.
  for (auto& place : responseItem) {
    if (auto* p = place.get()) p->Hide();
  }
  if (!last) {
    co_await engine::Seconds(kBeforeNextTurnSeconds);
    PlayRound();
    co_await engine::Seconds(kBeforeUnmaskSeconds);
    SetPageMask(false);
  } else {
    co_await engine::Seconds(kBeforeCompleteSeconds);
    if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter8CompleteEvent::Create(true));
  }
}

// ---- the page ----

RChapter8MainUI::RChapter8MainUI() : RChapterPageOf({8, "rChapter8", {C::Chapter8KCB1, C::Chapter8KCB2}, kCloseNothing}) {}

// Looks the component up on every call and gives null when the play object or its component is
// absent, which StartPlay checks.
RChapter8MainPlay* RChapter8MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter8MainPlay>() : nullptr;
}

void RChapter8MainUI::StartPlay() {
  if (auto* p = play()) p->GameStart();
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter8ResponseItem, "RChapter8ResponseItem") {
  t.Base<R::RResponseItem>();
  t.Field("play", &R::RChapter8ResponseItem::play);
  t.Field("Img", &R::RChapter8ResponseItem::Img);
  t.Field("Star", &R::RChapter8ResponseItem::Star);
  t.Field("canvasGroup", &R::RChapter8ResponseItem::canvasGroup);
}
// The original parent and index are not registered, because OnDragBegun writes them at each drag.
ENGINE_REGISTER_TYPE(R::RChapter8DragItem, "RChapter8DragItem") {
  t.Base<R::RDragItem>();
  t.Field("play", &R::RChapter8DragItem::play);
  t.Field("image", &R::RChapter8DragItem::image);
}
// Only the scene references are registered; the image lists and the kind table are filled in
// Awake.
ENGINE_REGISTER_TYPE(R::RChapter8MainPlay, "RChapter8MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("dragItems", &R::RChapter8MainPlay::dragItems);
  t.Field("responseItem", &R::RChapter8MainPlay::responseItem);
  t.Field("animator", &R::RChapter8MainPlay::animator);
  t.Field("box1", &R::RChapter8MainPlay::box1);
  t.Field("box2", &R::RChapter8MainPlay::box2);
  t.Field("boxTag", &R::RChapter8MainPlay::boxTag);
  t.Field("mainUI", &R::RChapter8MainPlay::mainUI);
  t.Field("root", &R::RChapter8MainPlay::root);
}
ENGINE_REGISTER_TYPE(R::RChapter8MainUI, "RChapter8MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter8UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
