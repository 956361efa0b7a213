/*
 * Runs four levels of dragging pieces into boxes, alternating between two kinds of level. A
 * correct drop calls Succ on the box; a full box reports to its level, and a finished level
 * reports to RChapter13MainPlay, which opens the next one or ends the chapter. Sorting levels
 * finish as soon as their boxes are full, while even-split levels wait for a confirm click on each
 * side and may empty that side again. All parts share one page mask, raised during voices and
 * effects, and whichever part raises it must also see it lowered.
 */
#include "subgames/rubbish/chapter13/RChapter13MainUI.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/SkeletonComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RButtons.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RPictures.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;
using OrvoFramework::GameUtility;

namespace {

const char* const kWho = "chapter 13";

void Log(const std::string& text) { OrvoFramework::Log::Info("[rubbish] chapter 13 " + text); }

}  // namespace

// ---- a box of a sorting level ----

void RChapter13ResponseItem::OnDestroy() {
  // The callback given to the burst captures this box, so the burst is stopped before the base
  // teardown.
  star_.Stop();
  RResponseItem::OnDestroy();
}

void RChapter13ResponseItem::SetPageMask(bool active) {
  if (auto* level = ctrl.get()) level->SetPageMask(active);
}

void RChapter13ResponseItem::Succ(int index) {
  curCompleteCount += 1;
  // The mask stays up from here until OnAnimationComplete, through the loading of the sound and
  // the whole star burst.
  SetPageMask(true);
  // A slot that is not there (or holds no picture) is passed over; the piece still counts.
  if (index >= 0 && static_cast<size_t>(index) < correctImg.size()) SetActive(correctImg[static_cast<size_t>(index)], true);
  Log("box " + std::to_string(levelIndex) + " has " + std::to_string(curCompleteCount) + " of " +
      std::to_string(CompleteCount));
  StartRoutine(PlayCorrectEff());
}

engine::Routine RChapter13ResponseItem::PlayCorrectEff() {
  engine::Routine sound = LoadAndPlaySingle(C::CorrectVoice);
  co_await sound;
  star_.Play(*this, StarAnim, kWho, [this] { OnAnimationComplete(); });
}

void RChapter13ResponseItem::OnAnimationComplete() {
  // The mask goes down before the level check, because that check may open the next level, whose
  // Open raises the mask for its own voice. Lowering it afterwards could undo that.
  SetPageMask(false);
  // With a CompleteCount of 3, the first two pieces return here and the third goes on. isComplete
  // keeps a box from reporting twice.
  if (curCompleteCount < CompleteCount || isComplete) return;
  isComplete = true;
  Log("box " + std::to_string(levelIndex) + " full");
  if (auto* level = ctrl.get()) level->CheckLvComplete();
}

// ---- a piece of a sorting level ----

const char* RChapter13DragItem::HintOf(int lvIndex) { return lvIndex == 1 ? C::Chapter13SizeError : C::Chapter13HuaWen; }

engine::Routine RChapter13DragItem::OnCorrectDrop(RResponseItem& target) {
  // Succ(int) belongs to the chapter's own box type, hence the cast. The effect routine is started
  // on the box, not on the piece that is deactivated next.
  if (auto* box = dynamic_cast<RChapter13ResponseItem*>(&target)) box->Succ(index);
  sceneObject()->SetActive(false);
  co_return;
}

engine::Routine RChapter13DragItem::OnWrongDrop() {
  // The reference is copied before the wait and tested again after it, so raising and lowering the
  // mask concern the same play part, and one that is gone by then is skipped.
  engine::Ref<RChapter13MainPlay> p = play;
  if (p) p->SetPageMask(true);
  engine::Routine hint = GameUtility::PlayAndWaitAudioClip(HintOf(lvIndex));
  co_await hint;
  if (p) p->SetPageMask(false);
}

// ---- a sorting level ----

void RChapter13Type1Play::SetPageMask(bool active) {
  if (auto* p = mainPlay.get()) p->SetPageMask(active);
}

// Reached for level 3 only, since OpenLevel does not call it for level 1. PlayOpenVoice lowers the
// mask again when the clip is over.
void RChapter13Type1Play::Open() {
  SetPageMask(true);
  StartRoutine(PlayOpenVoice());
}

engine::Routine RChapter13Type1Play::PlayOpenVoice() {
  engine::Routine belt = GameUtility::PlayAndWaitAudioClip(C::Chapter13Move);
  co_await belt;
  SetPageMask(false);
}

// Each box calls this once, when it becomes full, and the last one to do so finds no incomplete
// box left. Empty references in the list do not hold the level up.
void RChapter13Type1Play::CheckLvComplete() {
  for (const auto& box : lvType1ResItem) {
    if (box && !box->isComplete) return;
  }
  if (auto* p = mainPlay.get()) p->CheckLvComplete();
}

// ---- a box of an even-split level ----

void RChapter13Play2ResponseItem::OnDestroy() {
  star_.Stop();
  RResponseItem::OnDestroy();
}

void RChapter13Play2ResponseItem::Succ(int index) {
  curIndex.push_back(index);
  curCompleteCount += 1;
  // The slot is fixed now and handed to the routine, because another drop may raise
  // curCompleteCount while the sound loads. The second piece gives count 2 and slot 1.
  const int slot = curCompleteCount - 1;
  Log("side " + std::to_string(type) + " box " + std::to_string(levelIndex) + " takes piece " +
      std::to_string(index));
  // Full in the call that places the last piece, so the side's other pieces are sent to the other box
  // before the next drop (there is no mask while the correct sound loads).
  if (IsFull() && !isComplete) {
    isComplete = true;
    // levelIndex must equal the box's position in its side's list, since the level uses it to
    // leave this box out of its search for room.
    if (auto* level = ctrl.get()) level->CheckLvComplete(type, levelIndex);
  }
  StartRoutine(PlayCorrectEff(index, slot));
}

engine::Routine RChapter13Play2ResponseItem::PlayCorrectEff(int index, int slot) {
  const int filling = fillings();
  engine::Routine sound = LoadAndPlaySingle(C::CorrectVoice);
  co_await sound;
  // fillings() is read before the wait and compared after it. If the box has gone on to another
  // filling meanwhile, the picture of this piece is dropped instead of appearing in a box that was
  // emptied.
  if (filling != fillings()) co_return;
  auto* level = ctrl.get();
  // SlotFor is asked with numbers from 1, so slot 0 becomes 1.
  if (auto image = SlotFor(slot + 1); level != nullptr && image) SetImg(level->GetImgUrl(type, index), image);
}

// Clears the count, the piece list and the full flag together; Succ, IsFull and IsNeedRevert read
// them as one state, so none may be left behind.
void RChapter13Play2ResponseItem::ResetBox() {
  isComplete = false;
  curCompleteCount = 0;
  curIndex.clear();
  HidePictures();
}

// No callback is passed: PlaySuccEff does not wait for the burst but for a fixed time.
void RChapter13Play2ResponseItem::PlaySkeleton() { star_.Play(*this, StarAnim, kWho, nullptr); }

// ---- a piece of an even-split level ----

engine::Routine RChapter13Play2DragItem::OnCorrectDrop(RResponseItem& target) {
  // Must be set before Succ. If this piece fills the box, Succ calls CheckLvComplete within the
  // same call, and that redirects the pieces not yet marked as placed.
  isDragComplete = true;
  if (auto* box = dynamic_cast<RChapter13Play2ResponseItem*>(&target)) box->Succ(curIndex);
  sceneObject()->SetActive(false);
  co_return;
}

engine::Routine RChapter13Play2DragItem::OnWrongDrop() {
  engine::Routine wrong = LoadAndPlaySingle(C::ErrorVoice);
  co_await wrong;
}

// ---- an even-split level ----

const char* RChapter13Type2Play::SuccessClipOf(int lvIndex, bool matched) {
  // lvIndex is the level number counted from 1, unlike curLvIndex in the play part, which counts
  // from 0.
  if (lvIndex == 2) return matched ? C::Chapter13Lv2Succ1 : C::Chapter13Lv2Succ2;
  if (lvIndex == 4) return matched ? C::Chapter13Lv4Succ1 : C::Chapter13Lv4Succ2;
  return "";
}

void RChapter13Type2Play::BindConfirmClicks(bool add) {
  BindClicks<RChapter13Type2Play>(this, {{leftBtn.get(), &RChapter13Type2Play::HandleClickLeftBtn},
                                         {rightBtn.get(), &RChapter13Type2Play::HandleClickRightBtn}},
                                  add);
}

// The confirm buttons are found rather than set by content: each is the child named "Button" of
// its side's light object. Because of this nesting, a side can be confirmed only while SetState
// shows its light. Both sides start gray.
void RChapter13Type2Play::Awake() {
  auto buttonUnder = [](const engine::Ref<engine::SceneObject>& light) -> engine::ui::Button* {
    auto* node = light.get();
    auto* child = node != nullptr ? node->transform().Find("Button") : nullptr;
    return child != nullptr ? child->sceneObject()->GetComponent<engine::ui::Button>() : nullptr;
  };
  leftBtn = engine::Ref<engine::ui::Button>(buttonUnder(leftLight));
  rightBtn = engine::Ref<engine::ui::Button>(buttonUnder(rightLight));
  BindConfirmClicks(true);
  isCompleteLeft = false;
  isCompleteRight = false;
  SetLeftState(false, false);
  SetRightState(false, false);
}

void RChapter13Type2Play::OnDestroy() {
  // Takes off the same two handlers that Awake added, as they call into this object.
  BindConfirmClicks(false);
  engine::Behaviour::OnDestroy();
}

// A side has three looks: light (active), gray (not active) and nothing at all (allClose, which
// overrides active). Type 0 is the left side, and any other value is the right.
void RChapter13Type2Play::SetState(int type, bool active, bool allClose) {
  SetActive(type == 0 ? leftLight : rightLight, !allClose && active);
  SetActive(type == 0 ? leftGray : rightGray, !allClose && !active);
}

void RChapter13Type2Play::SetLeftState(bool active, bool allClose) { SetState(0, active, allClose); }
void RChapter13Type2Play::SetRightState(bool active, bool allClose) { SetState(1, active, allClose); }
void RChapter13Type2Play::HandleClickLeftBtn() { CheckPartComplete(0); }
void RChapter13Type2Play::HandleClickRightBtn() { CheckPartComplete(1); }

void RChapter13Type2Play::SetPageMask(bool active) {
  if (auto* p = mainPlay.get()) p->SetPageMask(active);
}

void RChapter13Type2Play::Open() {
  SetPageMask(true);
  StartRoutine(PlayOpenVoice());
}

engine::Routine RChapter13Type2Play::PlayOpenVoice() {
  // The clips play one after the other, and the mask stays up until the second has ended.
  for (const char* clip : {C::Chapter13Move, C::Chapter13Type2KCB}) {
    engine::Routine voice = GameUtility::PlayAndWaitAudioClip(clip);
    co_await voice;
  }
  SetPageMask(false);
}

std::string RChapter13Type2Play::GetImgUrl(int type, int index) const {
  // The key is level, side and piece written together: level 2, right side (1), piece 3 gives
  // "213", which initDic maps to Chapter13Lv2RightRes3. A combination outside that table throws in
  // GetResDicValue.
  const std::string key = std::to_string(lvIndex) + std::to_string(type) + std::to_string(index);
  auto* p = mainPlay.get();
  if (p == nullptr) throw std::logic_error("chapter 13: an even-split level without its play part");
  return p->GetResDicValue(key);
}

// Called by box `index` when it becomes full. Takes two boxes of 2: when box 0 fills first, box 1
// still has room, so the unplaced pieces may now go to box 1 only and the side stays gray. When
// box 1 fills too, no room is found and the light with its confirm button appears.
void RChapter13Type2Play::CheckLvComplete(int type, int index) {
  const auto& boxes = BoxesOf(type);
  RChapter13Play2ResponseItem* room = nullptr;
  for (size_t i = 0; i < boxes.size() && room == nullptr; ++i) {
    auto* box = boxes[i].get();
    if (static_cast<int>(i) != index && box != nullptr && box->curCompleteCount < box->CompleteCount) room = box;
  }
  if (room == nullptr) {
    Log("side " + std::to_string(type) + " full");
    SetState(type, true, false);
    return;
  }
  for (const auto& piece : PiecesOf(type)) {
    if (piece && !piece->isDragComplete) piece->Posobj = {engine::Ref<RChapter13Play2ResponseItem>(room)};
  }
  SetState(type, false, false);
}

void RChapter13Type2Play::CheckPartComplete(int type) {
  const auto& boxes = BoxesOf(type);
  for (const auto& box : boxes) {
    // A wrong split empties the boxes but leaves the light showing until a box fills again, so a
    // click can arrive while there is still room. It is ignored here.
    if (box && box->curCompleteCount < box->CompleteCount) return;
  }
  if (IsNeedRevert(type, boxes)) {
    Log("side " + std::to_string(type) + " split wrong");
    ResetByType(type);
    return;
  }
  Log("side " + std::to_string(type) + " split right");
  (type == 0 ? isCompleteLeft : isCompleteRight) = true;
  // Hiding both looks also hides the confirm button, so a finished side cannot be confirmed again.
  SetState(type, false, true);
  StartRoutine(PlaySuccEff(boxes));
}

// Looks for a box whose pieces clash. The first piece that names a clashing partner sets `first`,
// and a later piece with that index makes the split wrong. If piece 0 has errorIndex 2, a box
// holding 0 then 2 returns true, while 0 then 1 passes. The search runs from earlier to later
// pieces, so for 2 then 0 to be caught, piece 2 must name 0 as well.
bool RChapter13Type2Play::IsNeedRevert(int type, const std::vector<engine::Ref<RChapter13Play2ResponseItem>>& boxes) const {
  for (const auto& box : boxes) {
    if (!box) continue;
    int first = -1;
    for (int v : box->curIndex) {
      if (first >= 0 && v == first) return true;
      if (first == -1) first = GetErrorIndex(type, v);
    }
  }
  return false;
}

int RChapter13Type2Play::GetErrorIndex(int type, int index) const {
  for (const auto& piece : PiecesOf(type)) {
    if (piece && piece->curIndex == index) return piece->errorIndex;
  }
  // The same value as the default errorIndex, so an unknown piece counts as one without a clashing
  // partner.
  return -1;
}

void RChapter13Type2Play::ResetByType(int type) {
  SetPageMask(true);
  // Pieces may have been narrowed to a single box by CheckLvComplete, so each is handed the
  // complete list of the side's boxes again.
  std::vector<engine::Ref<RChapter13Play2ResponseItem>> list;
  for (const auto& box : BoxesOf(type)) {
    if (!box) continue;
    box->ResetBox();
    list.push_back(box);
  }
  for (const auto& piece : PiecesOf(type)) {
    if (piece) piece->ResetDrag(list);
  }
  // The mask raised at the top is lowered by this routine when the error voice is over.
  StartRoutine(PlayRevertVoice());
}

// Order and extra pieces do not matter: a Condition of 0 and 1 is met by a box holding 1 then 0.
// An empty Condition is met by any box.
bool RChapter13Type2Play::IsConditionContained(const std::vector<int>& list) const {
  return std::all_of(Condition.begin(), Condition.end(),
                     [&](int v) { return std::find(list.begin(), list.end(), v) != list.end(); });
}

// The list is taken by value, so the routine has its own copy to walk while it runs on after the
// caller has returned.
engine::Routine RChapter13Type2Play::PlaySuccEff(std::vector<engine::Ref<RChapter13Play2ResponseItem>> boxes) {
  SetPageMask(true);
  bool matched = false;
  for (const auto& box : boxes) {
    if (!box) continue;
    // One box that meets the Condition is enough to choose the matched clip. The test is skipped
    // after that, but the remaining boxes still get their burst.
    if (!matched) matched = IsConditionContained(box->curIndex);
    box->PlaySkeleton();
  }
  if (const std::string clip = SuccessClipOf(lvIndex, matched); !clip.empty()) {
    engine::Routine voice = LoadAndPlaySingle(clip);
    co_await voice;
  }
  co_await engine::Seconds(kSuccessSeconds);
  SetPageMask(false);
  // The first side to finish sees the other flag still false and stops here; the second finds both
  // set and reports the level. This comes after the mask is lowered, because the next level's Open
  // raises it again.
  if (isCompleteLeft && isCompleteRight) {
    if (auto* p = mainPlay.get()) p->CheckLvComplete();
  }
}

engine::Routine RChapter13Type2Play::PlayRevertVoice() {
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(C::Chpater13Type2Error);
  co_await voice;
  SetPageMask(false);
}

// ---- the play ----

void RChapter13MainPlay::SetPageMask(bool active) {
  if (auto* page = mainUI.get()) page->SetMask(active);
}

void RChapter13MainPlay::GameStart() {
  curLvIndex = 0;
  // The table has to be filled before any even-split level asks for a picture.
  initDic();
  OpenLevel();
}

void RChapter13MainPlay::initDic() {
  imgDic = {{"200", C::Chapter13Lv2LeftRes0},  {"201", C::Chapter13Lv2LeftRes1},  {"202", C::Chapter13Lv2LeftRes2},
            {"203", C::Chapter13Lv2LeftRes3},  {"210", C::Chapter13Lv2RightRes0}, {"211", C::Chapter13Lv2RightRes1},
            {"212", C::Chapter13Lv2RightRes2}, {"213", C::Chapter13Lv2RightRes3}, {"400", C::Chapter13Lv4LeftRes0},
            {"401", C::Chapter13Lv4LeftRes1},  {"402", C::Chapter13Lv4LeftRes2},  {"403", C::Chapter13Lv4LeftRes3},
            {"410", C::Chapter13Lv4RightRes0}, {"411", C::Chapter13Lv4RightRes1}, {"412", C::Chapter13Lv4RightRes2},
            {"413", C::Chapter13Lv4RightRes3}};
}

const std::string& RChapter13MainPlay::GetResDicValue(const std::string& key) const { return imgDic.at(key); }

void RChapter13MainPlay::OpenLevel() {
  // Just one level object is active at a time, so the boxes and pieces of the others are hidden.
  for (size_t i = 0; i < levels.size(); ++i) SetActive(levels[i], static_cast<int>(i) == curLvIndex);
  Log("level " + std::to_string(curLvIndex + 1));
  // Generic so that it serves both lists of levels. A missing entry is passed over, and that level
  // then opens without its voice.
  auto start = [](const auto& plays, size_t i) {
    if (i < plays.size() && plays[i]) plays[i]->Open();
  };
  // curLvIndex counts all four levels from 0, while each list holds only its own kind: type2Play
  // has levels 2 and 4, and type1Play has levels 1 and 3. Level 3 is therefore index 2 here and
  // entry 1 of type1Play.
  switch (curLvIndex) {
    case 1: start(type2Play, 0); break;
    case 2: start(type1Play, 1); break;
    case 3: start(type2Play, 1); break;
    default: break;  // level 1: the page's narration introduces it
  }
}

// Both kinds of level end here. With four levels, finishing the last one makes curLvIndex 4, which
// is no longer below the size, so GameOver runs instead of OpenLevel.
void RChapter13MainPlay::CheckLvComplete() {
  curLvIndex += 1;
  if (curLvIndex < static_cast<int>(levels.size())) {
    OpenLevel();
  } else {
    StartRoutine(GameOver());
  }
}

engine::Routine RChapter13MainPlay::GameOver() {
  co_await engine::Seconds(kBeforeCompleteSeconds);
  // The event waits 3 s after the last level and is skipped when there is no event system.
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter13CompleteEvent::Create(true));
}

// ---- the page ----

RChapter13MainUI::RChapter13MainUI()
    : RChapterPageOf({13, "rChapter13", {C::Chapter13KCB, C::Chapter13KCB2}, kCloseNothing}) {}

RChapter13MainPlay* RChapter13MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter13MainPlay>() : nullptr;
}

// Without a play part on the page, no level opens.
void RChapter13MainUI::StartPlay() {
  if (auto* p = play()) p->GameStart();
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

// Content sets how many pieces fill a box and which picture belongs to which piece index. The
// running count is not registered, as it changes during play.
ENGINE_REGISTER_TYPE(R::RChapter13ResponseItem, "RChapter13ResponseItem") {
  t.Base<R::RResponseItem>();
  t.Field("CompleteCount", &R::RChapter13ResponseItem::CompleteCount);
  t.Field("levelIndex", &R::RChapter13ResponseItem::levelIndex);
  t.Field("correctImg", &R::RChapter13ResponseItem::correctImg);
  t.Field("StarAnim", &R::RChapter13ResponseItem::StarAnim);
  t.Field("ctrl", &R::RChapter13ResponseItem::ctrl);
}
ENGINE_REGISTER_TYPE(R::RChapter13DragItem, "RChapter13DragItem") {
  t.Base<R::RDragItem>();
  t.Field("index", &R::RChapter13DragItem::index);
  t.Field("lvIndex", &R::RChapter13DragItem::lvIndex);
  t.Field("play", &R::RChapter13DragItem::play);
}
ENGINE_REGISTER_TYPE(R::RChapter13Type1Play, "RChapter13Type1Play") {
  t.Base<engine::Behaviour>();
  t.Field("lvType1ResItem", &R::RChapter13Type1Play::lvType1ResItem);
  t.Field("mainPlay", &R::RChapter13Type1Play::mainPlay);
}
ENGINE_REGISTER_TYPE(R::RChapter13Play2ResponseItem, "RChapter13Play2ResponseItem") {
  t.Base<R::RPictureBox>();
  t.Field("CompleteCount", &R::RChapter13Play2ResponseItem::CompleteCount);
  t.Field("levelIndex", &R::RChapter13Play2ResponseItem::levelIndex);
  t.Field("StarAnim", &R::RChapter13Play2ResponseItem::StarAnim);
  // "type" names the component in a template entry, so content sets the side as "side".
  t.Field("side", &R::RChapter13Play2ResponseItem::type);
  t.Field("ctrl", &R::RChapter13Play2ResponseItem::ctrl);
}
// Posobj starts with the boxes set by content and is rewritten during play by CheckLvComplete.
ENGINE_REGISTER_TYPE(R::RChapter13Play2DragItem, "RChapter13Play2DragItem") {
  t.Base<R::RDragItem>();
  t.Field("errorIndex", &R::RChapter13Play2DragItem::errorIndex);
  t.Field("curIndex", &R::RChapter13Play2DragItem::curIndex);
  t.Field("root", &R::RChapter13Play2DragItem::root);
  t.Field("Posobj", &R::RChapter13Play2DragItem::Posobj);
}
// leftBtn and rightBtn are missing from the list because Awake finds them under the light objects.
ENGINE_REGISTER_TYPE(R::RChapter13Type2Play, "RChapter13Type2Play") {
  t.Base<engine::Behaviour>();
  t.Field("lvType2LeftResItem", &R::RChapter13Type2Play::lvType2LeftResItem);
  t.Field("lvType2RightResItem", &R::RChapter13Type2Play::lvType2RightResItem);
  t.Field("leftDragItems", &R::RChapter13Type2Play::leftDragItems);
  t.Field("rightDragItems", &R::RChapter13Type2Play::rightDragItems);
  t.Field("mainPlay", &R::RChapter13Type2Play::mainPlay);
  t.Field("leftGray", &R::RChapter13Type2Play::leftGray);
  t.Field("rightGray", &R::RChapter13Type2Play::rightGray);
  t.Field("leftLight", &R::RChapter13Type2Play::leftLight);
  t.Field("rightLight", &R::RChapter13Type2Play::rightLight);
  t.Field("lvIndex", &R::RChapter13Type2Play::lvIndex);
  t.Field("Condition", &R::RChapter13Type2Play::Condition);
}
// The order of the entries matters: levels runs from level 1 to 4, and OpenLevel picks from
// type1Play and type2Play by position.
ENGINE_REGISTER_TYPE(R::RChapter13MainPlay, "RChapter13MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("levels", &R::RChapter13MainPlay::levels);
  t.Field("mainUI", &R::RChapter13MainPlay::mainUI);
  t.Field("type1Play", &R::RChapter13MainPlay::type1Play);
  t.Field("type2Play", &R::RChapter13MainPlay::type2Play);
}
ENGINE_REGISTER_TYPE(R::RChapter13MainUI, "RChapter13MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter13UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
