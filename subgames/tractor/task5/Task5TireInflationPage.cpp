/*
 * Plays a scripted scene as a chain of routines: StartScene speaks the opening lines and sets
 * CanClick, a tap runs TipsBtnClicked, and that hands over to ReadNum, which goes through the
 * gauge's numbers and leaves for the next task. Trie runs beside this chain and sends bubbles
 * along the hose until ReadNum sets IsEnd, the flag that joins the two. OnInit must come first, as
 * it reads the positions between which the nozzle moves. A separate drag item snaps to its target
 * on release and takes no part in the chain.
 */
#include "subgames/tractor/task5/Task5TireInflationPage.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/assets/GameUtility.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/kit/shellapi/OrvolandMiddleWare.h"
#include "subgames/tractor/shell/GameConstants.h"

namespace orvo::tractor {

// ---- ReadNum ----

void ReadNum::Start() { _rectTransform = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>()); }

// Move and zoom are started without being awaited, so they run while the clip loads. The routine
// ends when the needle's turn is over, which lets the page await the numbers one after another.
engine::Routine ReadNum::IEReadNum() {
  if (auto* text = ShuZi.get()) text->text = Num;
  // Looks the rect up again in case the routine runs before Start has filled it.
  if (!_rectTransform) _rectTransform = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
  if (auto* rt = _rectTransform.get()) engine::tween::AnchorMove(*rt, engine::Vec2(0, 0), kZoomSeconds);
  engine::tween::Scale(transform(), kZoomScale, kZoomSeconds);
  OrvoFramework::GameUtility::AudioClipPtr clip;
  co_await TaskPage::LoadClip(Clip, &clip);
  if (clip) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlayMultipleSound(clip, false, 1.0f);
  }
  const double length = engine::audio::AudioClip::LengthOf(clip);
  // The needle turns for the clip's length but at least kShortestTurn: a 1.2 s clip gives a 2 s
  // turn, a 3.5 s clip one of 3.5 s.
  const double turn = length > kShortestTurn ? length : kShortestTurn;
  if (auto* needle = ZhiZhen.get()) {
    engine::tween::LocalRotate(needle->transform(), engine::Vec3(0, 0, AngleZ), turn).SetEase(engine::tween::Ease::Linear);
  }
  co_await engine::Seconds(turn);
  sceneObject()->SetActive(false);
}

// ---- Task5EquipmentDragItem ----

void Task5EquipmentDragItem::Awake() {
  TractorDragItem::Awake();
  // The target's position is read once, so a target moved later is not followed. The handle takes
  // the value unconverted, which needs both rects to be anchored alike.
  if (auto* target = Posobj.get()) {
    if (auto* rt = target->GetComponent<engine::ui::RectTransform>()) TriggerObjPos = rt->anchoredPosition();
  }
  isDrag = true;
}

// Posobj alone counts as a touch; contact with other objects leaves the state as it was.
void Task5EquipmentDragItem::OnTriggerEnter2D(engine::physics::Collider2D* other) {
  auto* touched = other == nullptr ? nullptr : other->sceneObject();
  if (touched == nullptr || touched != Posobj.get()) return;
  _isTrigger = true;
  TriggerObj = engine::Ref<engine::SceneObject>(touched);
}

void Task5EquipmentDragItem::OnTriggerExit2D(engine::physics::Collider2D* other) {
  auto* touched = other == nullptr ? nullptr : other->sceneObject();
  // Leaving some other object changes nothing, while an exit that names no object clears the touch
  // as well.
  if (touched != nullptr && touched != Posobj.get()) return;
  _isTrigger = false;
  TriggerObj = {};
}

void Task5EquipmentDragItem::OnDropped() {
  engine::Log::Info(std::string("_isTrigger :") + (_isTrigger ? "True" : "False"));
  if (!_isTrigger) return;
  // The remembered object is compared with Posobj once more, so a target destroyed or replaced
  // since the touch gives no snap.
  if (TriggerObj && TriggerObj.get() == Posobj.get()) {
    if (auto* rt = m_rt.get()) rt->SetAnchoredPosition(TriggerObjPos);
    engine::Log::Info("拖拽成功");
  } else {
    engine::Log::Info("拖拽失败");
  }
}

// ---- Task5TireInflationPage ----

void Task5TireInflationPage::OnInit() {
  TaskPage::OnInit();
  Tire = engine::Ref<engine::ui::LineRenderer>(GetVariableComponent<engine::ui::LineRenderer>("mTire"));
  // A missing marker gives a warning and the position (0, 0), so the scene still runs.
  auto anchored = [this](const char* name) {
    auto* rt = GetVariableComponent<engine::ui::RectTransform>(name);
    if (rt == nullptr) engine::Log::Warning(std::string("[tractor] task 5 has no \"") + name + "\"");
    return rt == nullptr ? engine::Vec2(0, 0) : rt->anchoredPosition();
  };
  EndPos = anchored("mEndPos");
  StartPos = anchored("mStartPos");
  // This rect is the nozzle that MoveNozzle shifts, while EndPos and StartPos are plain values
  // copied from their markers.
  TrieHandEndPos = engine::Ref<engine::ui::RectTransform>(GetVariableComponent<engine::ui::RectTransform>("mDefaultEndPos"));
}

void Task5TireInflationPage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  SetNodeActive("mTipsBtn", false);
  AddButtonClick("mTipsBtn", Action::Bind(this, &Task5TireInflationPage::OnTipsTapped));
  SetNodeActive("mNumList", false);
  StartRoutine(StartScene());
}

void Task5TireInflationPage::OnClose() {
  if (TipsRoutine) StopRoutine(TipsRoutine);
  TaskPage::OnClose();
}

void Task5TireInflationPage::OnTipsTapped() { TipsRoutine = StartRoutine(TipsBtnClicked()); }

void Task5TireInflationPage::MoveNozzle(engine::Vec2 to) {
  if (auto* nozzle = TrieHandEndPos.get()) nozzle->SetAnchoredPosition(to);
}

// PlayNarration reports the line's length and the wait for it is a step of its own; `length` is
// reused for both lines.
engine::Routine Task5TireInflationPage::StartScene() {
  co_await engine::Seconds(kOpeningDelay);
  double length = 0;
  co_await PlayNarration(Constants::Task5Prologue, &length);
  co_await engine::Seconds(length);
  // The button appears before the second line, yet a tap has no effect until that line has ended
  // and CanClick is set.
  SetNodeActive("mTipsBtn", true);
  co_await PlayNarration(Constants::Task5Prologue2, &length);
  co_await engine::Seconds(length);
  CanClick = true;
}

engine::Routine Task5TireInflationPage::TipsBtnClicked() {
  if (!CanClick) co_return;
  // Hiding the button at once keeps a second tap from starting the sequence again.
  SetNodeActive("mTipsBtn", false);
  MoveNozzle(EndPos);
  co_await engine::Seconds(kNozzleSeconds);
  OrvoFramework::GameUtility::AudioClipPtr hiss;
  co_await LoadClip(Constants::Task5LunTaiChongQi, &hiss);
  if (hiss) {
    if (auto* audio = OrvoFramework::GameMain::Audio()) audio->PlaySingleSound(hiss, true, 1.0f);
  }
  // Started, not awaited: bubbles go on through the hiss, the gauge and the whole count.
  StartRoutine(Trie());
  co_await engine::Seconds(kHissSeconds);
  if (auto* audio = OrvoFramework::GameMain::Audio()) audio->StopSingleSound();
  SetNodeActive("mNumList", true);
  co_await engine::Seconds(kGaugeShownSeconds);
  double length = 0;
  co_await PlayNarration(Constants::Task5ReadNumPrologue, &length);
  co_await engine::Seconds(length);
  // Inside this class the name means the member routine, not the gauge number type, which the
  // header therefore writes as tractor::ReadNum.
  StartRoutine(ReadNum());
}

engine::Routine Task5TireInflationPage::Trie() {
  while (!IsEnd) {
    std::shared_ptr<engine::TemplateAsset> bubble;
    // Named, not temporaries of the awaited expression: those do not outlive a suspension safely here.
    std::function<void(std::shared_ptr<engine::TemplateAsset>)> take = [&bubble](std::shared_ptr<engine::TemplateAsset> t) {
      bubble = std::move(t);
    };
    engine::Routine load = kit::OrvolandMiddleWare::IELoadAsync<engine::TemplateAsset>(BubbleTemplate(), take);
    co_await load;
    // The count may end while the template loads. Without this second check a bubble would be made
    // after ReadNum had emptied the list.
    if (IsEnd) co_return;
    auto* parent = GetVariable("mTrieParet");
    if (!bubble || parent == nullptr) {
      // No bubbles then; the pumping and the count go on without them.
      engine::Log::Error("[tractor] task 5 cannot make its bubbles: " +
                         (bubble ? std::string("no \"mTrieParet\"") : "no template at " + BubbleTemplate()));
      co_return;
    }
    engine::SceneObject* copy = OrvoFramework::GameUtility::Clone(*bubble, parent);
    if (copy != nullptr) {
      if (auto* rt = copy->GetComponent<engine::ui::RectTransform>()) rt->SetAnchoredPosition(StartPos);
      // Listed so that ReadNum can remove bubbles still under way. With one made about every
      // second and 3 s spent on the hose, roughly three are moving at once.
      CricleTemplates.emplace_back(copy);
      RendererMove(copy);
    }
    co_await engine::Seconds(kBubbleEvery);
  }
}

// Local points are converted when called, so each bubble follows the hose as it lies at that
// moment. Without a hose the list is empty.
std::vector<engine::Vec3> Task5TireInflationPage::HosePoints() const {
  std::vector<engine::Vec3> points;
  auto* hose = Tire.get();
  if (hose == nullptr) return points;
  for (const auto& p : hose->positions) points.push_back(hose->useWorldSpace ? p : hose->transform().TransformPoint(p));
  return points;
}

void Task5TireInflationPage::RendererMove(engine::SceneObject* bubble) {
  auto points = HosePoints();
  // With no path the bubble is destroyed straight away; its entry in CricleTemplates stays and is
  // skipped at the end.
  if (points.empty()) {
    engine::Object::Destroy(bubble);
    return;
  }
  // A reference, not the bare pointer, since ReadNum may destroy the bubble before its path is
  // complete.
  engine::Ref<engine::SceneObject> moving(bubble);
  engine::tween::MovePath(bubble->transform(), std::move(points), kBubbleAlongHose, engine::tween::PathType::Linear,
                          kPathResolution)
      .OnComplete([moving] {
        if (auto* b = moving.get()) engine::Object::Destroy(b);
      });
}

engine::Routine Task5TireInflationPage::ReadNum() {
  // List order is counting order. Each number takes at least 2 s, so ten of them need 20 s or
  // more.
  for (const auto& number : ReadNums) {
    if (auto* n = number.get()) co_await n->IEReadNum();
  }
  // Nothing suspends between setting the flag and clearing the list, so Trie cannot add a bubble
  // in between.
  IsEnd = true;
  for (auto it = CricleTemplates.rbegin(); it != CricleTemplates.rend(); ++it) {
    // Bubbles that reached the end of the hose are already destroyed and read as null here.
    if (auto* bubble = it->get()) engine::Object::Destroy(bubble);
  }
  CricleTemplates.clear();
  // StartPos serves twice: it is where new bubbles are placed and where the nozzle returns.
  MoveNozzle(StartPos);
  double length = 0;
  co_await PlayNarration(Constants::Task5End, &length);
  co_await engine::Seconds(length);
  EnterNextTask();
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::ReadNum, "Tractor.ReadNum") {
  t.Base<engine::Behaviour>();
  t.Field("Clip", &T::ReadNum::Clip);
  t.Field("ZhiZhen", &T::ReadNum::ZhiZhen);
  t.Field("ShuZi", &T::ReadNum::ShuZi);
  t.Field("Num", &T::ReadNum::Num);
  t.Field("AngleZ", &T::ReadNum::AngleZ);
}
ENGINE_REGISTER_TYPE(T::Task5EquipmentDragItem, "Tractor.Task5EquipmentDragItem") { t.Base<T::TractorDragItem>(); }
// ReadNums is the one field registered here; the hose, the nozzle and the two positions are looked
// up by variable name in OnInit.
ENGINE_REGISTER_TYPE(T::Task5TireInflationPage, "Tractor.Task5TireInflationPage") {
  t.Base<T::TaskPage>();
  t.Field("ReadNums", &T::Task5TireInflationPage::ReadNums);
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task5TireInflationPage"),
                                      OrvoFramework::UIType::RootUILayer);
}
