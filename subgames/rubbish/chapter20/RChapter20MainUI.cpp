/*
 * Runs a sorting game in which nine shoes go into boxes of three and each box must share a
 * feature. A drop passes the shoe's features as text to the box's Succ, which records them and
 * later paints the shoe's picture. A box that fills up calls CheckBoxComplete, which narrows the
 * targets of the remaining shoes and lights the confirm button once no box is open. Confirming
 * reads correctList of each box and leads either to the ending or to a full reset. GameStart must
 * run first, because it builds the picture table and binds the button.
 */
#include "subgames/rubbish/chapter20/RChapter20MainUI.h"

#include <sstream>

#include "engine/anim/SkeletonComponents.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/kernel/Log.h"
#include "framework/pages/UIType.h"
#include "subgames/rubbish/shell/RButtons.h"
#include "subgames/rubbish/shell/RClips.h"
#include "subgames/rubbish/shell/RSceneObjects.h"
#include "subgames/rubbish/shell/RubbishCarConstants.h"

namespace orvo::rubbish {

using C = RubbishCarConstants;
using OrvoFramework::GameUtility;

namespace {

void Log(const std::string& text) { OrvoFramework::Log::Info("[rubbish] chapter 20 " + text); }

// The parts of "a_b_c".
std::vector<std::string> Split(const std::string& data) {
  // "0_2_2" gives the parts "0", "2" and "2"; an empty text gives no parts.
  std::vector<std::string> parts;
  std::stringstream in(data);
  for (std::string part; std::getline(in, part, '_');) parts.push_back(part);
  return parts;
}

}  // namespace

// ---- a box ----

void RChapter20ResponseItem::Awake() {
  correctList.clear();
  totalCompleteCount = 3;
}

void RChapter20ResponseItem::OnDestroy() {
  // The star burst is stopped before the base class lets go of the box.
  burst_.Stop();
  RPictureBox::OnDestroy();
}

void RChapter20ResponseItem::Succ(const std::string& data) {
  correctList.push_back(data);
  curCompleteCount += 1;
  Log("box " + std::to_string(index) + " takes " + data);
  // Full in the call that places its third shoe, so the other shoes are sent to the boxes with room
  // before the next drop (there is no mask while the put-down sound loads).
  if (curCompleteCount >= totalCompleteCount && !isComplete) {
    isComplete = true;
    if (auto* p = play.get()) p->CheckBoxComplete(index);
  }
  // The count is handed over as it is now, so that shoes dropped in quick succession each fill
  // their own picture slot even while sounds are loading.
  StartRoutine(PlayCorrectEff(data, curCompleteCount));
}

// The text is taken by value because the routine outlives the call, while the string behind Succ's
// reference is a temporary of the drop.
engine::Routine RChapter20ResponseItem::PlayCorrectEff(std::string data, int count) {
  const int filling = fillings();
  engine::Routine put = LoadAndPlaySingle(C::Chapter20PutVoice);
  co_await put;
  // The number of the filling is compared across the wait, so a routine started before a change of
  // filling does not paint its shoe afterwards.
  if (filling != fillings()) co_return;
  std::string key;
  // The picture table uses keys without separators, so "0_2_2" becomes "022".
  for (const auto& part : Split(data)) key += part;
  if (auto image = SlotFor(count); image) {
    if (auto* p = play.get()) SetImg(p->GetImgUrl(key), image);
  }
}

void RChapter20ResponseItem::ResetBox() {
  isComplete = false;
  curCompleteCount = 0;
  correctList.clear();
  HidePictures();
}

void RChapter20ResponseItem::PlayStarEff() { SetActive(StarAnim, true); }

void RChapter20ResponseItem::PlaySkeleton() {
  auto* star = StarAnim.get();
  burst_.Play(*this, engine::Ref<engine::anim::SkeletonGraphic>(star != nullptr ? star->GetComponent<engine::anim::SkeletonGraphic>() : nullptr),
              Who(), nullptr);
}

// ---- a shoe ----

std::string RChapter20DragItem::Data() const {
  // The features are joined with underscores, so 0, 2 and 2 give "0_2_2", the form that Split
  // takes apart again.
  std::string data;
  for (size_t i = 0; i < typeParams.size(); ++i) data += (i == 0 ? "" : "_") + std::to_string(typeParams[i]);
  return data;
}

engine::Routine RChapter20DragItem::OnCorrectDrop(RResponseItem& target) {
  // The flag is set before Succ, because Succ may call CheckBoxComplete at once, and that replaces
  // the targets of every shoe not yet marked as placed.
  isDragComplete = true;
  if (auto* box = dynamic_cast<RChapter20ResponseItem*>(&target)) box->Succ(Data());
  // The shoe itself disappears, and the box shows a picture of it instead.
  sceneObject()->SetActive(false);
  co_return;
}

engine::Routine RChapter20DragItem::OnWrongDrop() {
  engine::Routine wrong = LoadAndPlaySingle(C::ErrorVoice);
  co_await wrong;
}

// ---- the play ----

bool RChapter20MainPlay::AreThreeElementsSame(const std::vector<int>& list) {
  // A list that is not exactly three long does not match, so a box with too few shoes fails the
  // test.
  return list.size() == 3 && list[0] == list[1] && list[1] == list[2];
}

int RChapter20MainPlay::GetSatisfiedProperty(const std::vector<int>& first, const std::vector<int>& second,
                                             const std::vector<int>& third) {
  // The features are tried in order and the first match wins. Shoes 022, 120 and 221 give 0,1,2
  // for the first and 2,2,2 for the second, so the result is 2; -1 means that nothing is shared.
  if (AreThreeElementsSame(first)) return 1;
  if (AreThreeElementsSame(second)) return 2;
  if (AreThreeElementsSame(third)) return 3;
  return -1;
}

const char* RChapter20MainPlay::SuccessClipOf(int feature) {
  switch (feature) {
    case 1: return C::Chapter20Succ1Voice;
    case 2: return C::Chapter20Succ2Voice;
    case 3: return C::Chapter20Succ3Voice;
    default: return "";
  }
}

void RChapter20MainPlay::BindConfirm(bool add) {
  // Adding and removing go through the same button and method, and bound_ records which of the two
  // came last.
  BindClicks<RChapter20MainPlay>(this, {{confirmBtn.get(), &RChapter20MainPlay::HandleClickConfirmBtn}}, add);
  bound_ = add;
}

void RChapter20MainPlay::OnDestroy() {
  if (bound_) BindConfirm(false);
  OrvoFramework::UILogicBase::OnDestroy();
}

void RChapter20MainPlay::GameStart() {
  auto* node = lightOk.get();
  auto* child = node != nullptr ? node->transform().Find("Button") : nullptr;
  // The old binding is removed while confirmBtn still points to the old button; after the next
  // line it could no longer be reached.
  if (bound_) BindConfirm(false);
  confirmBtn = engine::Ref<engine::ui::Button>(child != nullptr ? child->sceneObject()->GetComponent<engine::ui::Button>() : nullptr);
  if (!confirmBtn) OrvoFramework::Log::Error("[rubbish] chapter 20: the confirm button is missing");
  BindConfirm(true);
  type1.clear();
  type2.clear();
  type3.clear();
  initDic();
  SetOKBtnState(false, false);
}

void RChapter20MainPlay::initDic() {
  // Each key is a shoe's three feature values in the order of typeParams, so a shoe with other
  // values needs an entry here.
  imgDic = {{"022", C::Chapter20ResItem0}, {"120", C::Chapter20ResItem1}, {"221", C::Chapter20ResItem2},
            {"112", C::Chapter20ResItem3}, {"011", C::Chapter20ResItem4}, {"210", C::Chapter20ResItem5},
            {"222", C::Chapter20ResItem6}, {"020", C::Chapter20ResItem7}, {"121", C::Chapter20ResItem8}};
}

// One of the two buttons shows, lit when active and gray when not; allClose hides both whatever
// active says.
void RChapter20MainPlay::SetOKBtnState(bool active, bool allClose) {
  SetActive(grayOk, !allClose && !active);
  SetActive(lightOk, !allClose && active);
}

// An unknown key makes at() throw, so each shoe's features must be in imgDic.
const std::string& RChapter20MainPlay::GetImgUrl(const std::string& data) const { return imgDic.at(data); }

void RChapter20MainPlay::CheckBoxComplete(int index) {
  // An index outside the list, an unset box or a box that is not full changes nothing.
  if (index < 0 || static_cast<size_t>(index) >= boxes.size() || !boxes[static_cast<size_t>(index)] ||
      !boxes[static_cast<size_t>(index)]->isComplete)
    return;
  std::vector<engine::Ref<RChapter20ResponseItem>> open;
  for (const auto& box : boxes) {
    if (box && !box->isComplete) open.push_back(box);
  }
  for (const auto& shoe : shoes) {
    // Shoes still outside get only the boxes with room as targets; placed ones keep their list.
    if (shoe && !shoe->isDragComplete) shoe->Posobj = open;
  }
  // With no open box left the grouping can be judged, so the lit button replaces the gray one.
  if (open.empty()) {
    Log("all boxes full");
    SetOKBtnState(true, false);
  }
}

// Every box must share a feature, and it must be the same one throughout: results of 2, 2 and 2
// pass, while 2, 2 and 1 fail at the third box.
void RChapter20MainPlay::HandleClickConfirmBtn() {
  int chosen = -1;
  bool wrong = false;
  for (const auto& box : boxes) {
    if (!box) continue;
    // The lists are members reused for each box, so they are emptied first; leftovers would make
    // them longer than three and no feature would match.
    type1.clear();
    type2.clear();
    type3.clear();
    for (const auto& entry : box->correctList) {
      const auto parts = Split(entry);
      std::vector<int>* lists[3] = {&type1, &type2, &type3};
      // The first part of each entry goes to type1, the second to type2 and the third to type3, so
      // each list holds one feature across the box's shoes.
      for (size_t i = 0; i < 3 && i < parts.size(); ++i) lists[i]->push_back(std::stoi(parts[i]));
    }
    const int feature = GetSatisfiedProperty(type1, type2, type3);
    if (feature == -1 || (chosen != -1 && feature != chosen)) {
      wrong = true;
      break;
    }
    chosen = feature;
  }
  // chosen is still -1 when there was no box to look at, and that counts as a wrong grouping too.
  if (!wrong && chosen != -1) {
    Log("grouped by feature " + std::to_string(chosen));
    // Both buttons vanish before the ending starts, so it cannot be confirmed a second time.
    SetOKBtnState(false, true);
    StartRoutine(PlayEndEff(chosen));
  } else {
    Log("grouping wrong");
    StartRoutine(PlayErrorEff());
  }
}

void RChapter20MainPlay::ResetState() {
  SetOKBtnState(false, false);
  for (const auto& shoe : shoes) {
    // The full list of boxes is passed along because CheckBoxComplete had cut the shoes' targets
    // down to the open ones.
    if (shoe) shoe->ResetDrag(boxes);
  }
  for (const auto& box : boxes) {
    if (box) box->ResetBox();
  }
}

engine::Routine RChapter20MainPlay::PlayErrorEff() {
  // The board is cleared before the voice plays, so the child can start again while listening.
  ResetState();
  engine::Routine voice = GameUtility::PlayAndWaitAudioClip(C::Chapter20ErrorVoice);
  co_await voice;
}

engine::Routine RChapter20MainPlay::PlayEndEff(int feature) {
  for (const auto& box : boxes) {
    if (box) box->PlayStarEff();
  }
  // A feature without a clip skips straight to the closing voice.
  if (const std::string clip = SuccessClipOf(feature); !clip.empty()) {
    engine::Routine success = GameUtility::PlayAndWaitAudioClip(clip);
    co_await success;
  }
  ClipPtr closing;
  // The closing clip is loaded before the result appears, so the picture and the voice start
  // together.
  co_await LoadClip(C::Chapter20EndVoice, &closing);
  PlaySingle(closing);
  SetActive(resultPart, true);
  co_await WaitLength(closing);
  // The success picture waits for the end of the voice and stays for kBeforeCompleteSeconds before
  // the event is published.
  SetActive(succImg, true);
  co_await engine::Seconds(kBeforeCompleteSeconds);
  if (auto* events = OrvoFramework::GameMain::Event()) events->Publish(RChapter20CompleteEvent::Create(true));
}

// ---- the page ----

RChapter20MainUI::RChapter20MainUI()
    : RChapterPageOf({20, "rChapter20", {C::Chapter20KCB1, C::Chapter20KCB2}, kStopSingleSound}) {}

RChapter20MainPlay* RChapter20MainUI::play() const {
  return mainPlay != nullptr ? mainPlay->GetComponent<RChapter20MainPlay>() : nullptr;
}

void RChapter20MainUI::StartPlay() {
  if (auto* p = play()) p->GameStart();
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RChapter20ResponseItem, "RChapter20ResponseItem") {
  t.Base<R::RPictureBox>();
  t.Field("StarAnim", &R::RChapter20ResponseItem::StarAnim);
  t.Field("index", &R::RChapter20ResponseItem::index);
  t.Field("play", &R::RChapter20ResponseItem::play);
}
ENGINE_REGISTER_TYPE(R::RChapter20DragItem, "RChapter20DragItem") {
  t.Base<R::RDragItem>();
  t.Field("errorIndex", &R::RChapter20DragItem::errorIndex);
  t.Field("curIndex", &R::RChapter20DragItem::curIndex);
  t.Field("root", &R::RChapter20DragItem::root);
  // Content supplies the targets a shoe starts with; CheckBoxComplete replaces them during play.
  t.Field("Posobj", &R::RChapter20DragItem::Posobj);
  t.Field("typeParams", &R::RChapter20DragItem::typeParams);
}
ENGINE_REGISTER_TYPE(R::RChapter20MainPlay, "RChapter20MainPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("boxes", &R::RChapter20MainPlay::boxes);
  t.Field("shoes", &R::RChapter20MainPlay::shoes);
  t.Field("grayOk", &R::RChapter20MainPlay::grayOk);
  t.Field("lightOk", &R::RChapter20MainPlay::lightOk);
  t.Field("resultPart", &R::RChapter20MainPlay::resultPart);
  t.Field("succImg", &R::RChapter20MainPlay::succImg);
}
ENGINE_REGISTER_TYPE(R::RChapter20MainUI, "RChapter20MainUI") {
  t.Base<R::RChapterPage>();
  OrvoFramework::UIResource::Register(t.info(), R::RubbishCarConstants::TemplateOf("RChapter20UI"),
                                      OrvoFramework::UIType::RootUILayer);
}
