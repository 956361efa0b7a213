/*
 * Runs a clock act as three scenes in a row: the page waits for its start, then shows a scene,
 * starts it and polls it until it reports its end. Inside a scene, coroutines play the speech and
 * flags decide whether a tap or drag counts. Scenes 2 and 3 get their input through events: a
 * tapped face publishes a click that scene 2 judges, and the dragged minute hand publishes its
 * turn, which scene 3 applies to both hands. Scene 3 in turn publishes a busy event that locks or
 * frees the drag. Timers and listeners hold Refs and test them, because a scene can be gone by the
 * time they fire.
 */
#pragma once
// The bodies of the clock acts' scenes; included by the .cpp file of each act after its own classes.
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "framework/assets/GameUtility.h"
#include "subgames/bus/act7/ClockScenes.h"
#include "subgames/bus/shell/BusConstants.h"
#include "subgames/bus/shell/ClockHandStep.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/kit/glue/Expand.h"
#include "subgames/kit/glue/TimeToolkit.h"

namespace orvo::bus {

namespace clock_detail {

inline std::string ActTag(int act) { return "[bus] act " + std::to_string(act); }

// A missing animator drops just its own step, so the timed sequence in IEEnd carries on without
// it.
inline void SetTrigger(engine::anim::Animator* animator) {
  if (animator != nullptr) animator->SetTrigger("Play");
}

// The object is activated before the animation is started, because scene 2's Init leaves the star
// inactive.
inline void PlayStar(kit::SkeletonControl* star) {
  if (star == nullptr) return;
  star->sceneObject()->SetActive(true);
  star->SkeletonPlay(0, "animation", false);
}

// Takes a plain Component so that WrongTap can pass a button and Answer a face; what moves is that
// component's own transform.
inline void Shake(engine::Component* c) {
  if (c != nullptr) kit::Expand::DOShakePos(c->transform());
}

}  // namespace clock_detail

// ------------------------------------------------------------------------------------------ scene 1

template <class A>
void ClockScene1<A>::SetActive(engine::SceneObject* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}

template <class A>
void ClockScene1<A>::Awake() {
  // Gives an empty Ref when the face or its "Light" child is missing; SetActive skips such
  // entries, so Lights can hold them.
  const auto lightOf = [](engine::ui::Button* face) -> engine::Ref<engine::SceneObject> {
    if (face == nullptr) return {};
    auto* light = face->transform().Find("Light");
    return engine::Ref<engine::SceneObject>(light != nullptr ? light->sceneObject() : nullptr);
  };
  Clock5Light = lightOf(ClickClock5.get());
  Clock9Light = lightOf(ClickClock9.get());
  CorrectLight = lightOf(ClickClock8.get());
  Lights = {Clock5Light, Clock9Light, CorrectLight};
  engine::Ref<ClockScene1> self(this);
  // Pairs a face with its member function so that one loop wires all three; a missing face is
  // logged and the others still get their listeners.
  const std::pair<engine::ui::Button*, void (ClockScene1::*)()> taps[] = {
      {ClickClock5.get(), &ClockScene1::OnBtnClickClock5},
      {ClickClock9.get(), &ClockScene1::OnBtnClickClock9},
      {ClickClock8.get(), &ClockScene1::OnBtnClickClock8}};
  for (const auto& [button, handler] : taps) {
    if (button == nullptr) {
      engine::Log::Error(clock_detail::ActTag(A::kSettings.act) + " scene 1 lacks a clock face");
      continue;
    }
    // The init capture copies the member pointer out of the structured binding, so the listener
    // does not depend on the local table.
    button->onClick.AddListener([self, handler = handler] {
      if (self) (self.get()->*handler)();
    });
  }
}

template <class A>
void ClockScene1<A>::StartGame() {
  TaskNodeBase::StartGame();
  StartRoutine(IEStart());
}

template <class A>
void ClockScene1<A>::SetLights(bool shown) {
  for (const auto& light : Lights) SetActive(light.get(), shown);
}


// Taps stay shut through the prompt and the three seconds of light after it, since CanClick is set
// last. The idle hint is started just before, so a first tap already finds a hint to restart.
template <class A>
engine::Routine ClockScene1<A>::IEStart() {
  engine::Routine prompt = PlayAndWaitAudioClip(A::kSettings.scene1Prompt);
  co_await prompt;
  ShowLight();
  co_await engine::Seconds(kFeedbackSeconds);
  HideLight();
  IERestartRemindTime();
  CanClick = true;
}

// Shuts the faces for three seconds while the answer sounds and one light is on. ErrorCount is
// read before it is raised: taps 1 to 3 see 0, 1 and 2 and light the tapped face, tap 4 sees 3 and
// lights the right one.
template <class A>
void ClockScene1<A>::WrongTap(engine::ui::Button* tapped, engine::SceneObject* light) {
  if (!CanClick) return;
  CanClick = false;
  // Has to come before the light is put on: the restart goes through HideLight, which would switch
  // the new light off again.
  IERestartRemindTime();
  StartRoutine(PlayMultipleAudioClip(Constants::CommonError));
  clock_detail::Shake(tapped);
  StartRoutine(PlaySingleAudioClip(Constants::CommonZaiXCiangXiangBa));
  engine::SceneObject* shown = ErrorCount < kTappedFaceLights ? light : CorrectLight.get();
  SetActive(shown, true);
  engine::Ref<ClockScene1> self(this);
  // The timer keeps the light chosen now; choosing again when it fires would use the raised
  // ErrorCount and could pick another one.
  engine::Ref<engine::SceneObject> lit(shown);
  kit::TimeToolkit::SetTimeout(
      kFeedbackSeconds,
      [self, lit] {
        if (!self) return;
        self->CanClick = true;
        SetActive(lit.get(), false);
      },
      engine::Ref<engine::Object>(this));
  ++ErrorCount;
}

// CanClick is not set again on this path, so the ending starts once. No wrong tap's timer can
// reopen the faces either, because a right tap is accepted only after that timer has run.
template <class A>
void ClockScene1<A>::OnBtnClickClock8() {
  if (!CanClick) return;
  CanClick = false;
  StartRoutine(IEEnd());
}

template <class A>
engine::Routine ClockScene1<A>::IEEnd() {
  // Without this the ten-second hint could light the faces in the middle of the closing sequence,
  // which lasts longer than that.
  StopRemind();
  clock_detail::PlayStar(SmallBoomStarSkeletonControl.get());
  engine::Routine praise = PlayMultipleAndWaitAudioClip(Constants::CommonSucc);
  co_await praise;
  engine::Routine reading = PlaySingleAudioClip(A::kSettings.scene1Reading);
  co_await reading;
  co_await engine::Seconds(1.0);
  for (const auto& animator : firstAnimators) clock_detail::SetTrigger(animator.get());
  co_await engine::Seconds(1.5);
  for (const auto& animator : secondAnimators) clock_detail::SetTrigger(animator.get());
  co_await engine::Seconds(3.0);
  engine::Routine digital = PlayMultipleAndWaitAudioClip(A::kSettings.scene1Digital);
  co_await digital;
  SetActive(Time8.get(), true);
  engine::Routine colon = PlaySingleAudioClip(A::kSettings.scene1Colon);
  co_await colon;
  co_await engine::Seconds(1.0);
  clock_detail::SetTrigger(clockNum8Anim.get());
  co_await engine::Seconds(2.0);
  clock_detail::SetTrigger(MinuteDigitsAnimator());
  co_await engine::Seconds(3.5);
  // GameEnd is set before StopAllRoutines because this routine is among those being stopped; the
  // page's wait needs the flag to go on to scene 2.
  GameEnd = true;
  kit::TimeToolkit::ClearAllTimer();
  StopAllRoutines();
}

// ------------------------------------------------------------------------------------------ scene 2

template <class A>
void ClockFace<A>::Init(bool correct, int time) {
  Correct = correct;
  Time = time;
  if (auto* hand = HourHand.get())
    hand->SetLocalEulerAngles({0.0f, 0.0f, -30.0f * static_cast<float>(time) + A::kSettings.hourHandOffset});
  if (auto* star = SmallBoomStarSkeletonControl.get()) star->sceneObject()->SetActive(false);
}

template <class A>
void ClockFace<A>::AddButtonClicked() {
  auto* button = SelefBtn.get();
  if (button == nullptr) return;
  // SetLoopUI calls this for the same faces on each question; without the removal, a tap on the
  // second question would publish two clicks. It also drops listeners added to the button
  // elsewhere.
  button->onClick.RemoveAllListeners();
  engine::Ref<ClockFace> self(this);
  button->onClick.AddListener([self] {
    if (self) self->OnClicked();
  });
}

template <class A>
void ClockFace<A>::OnClicked() {
  if (Correct) {
    if (auto* star = SmallBoomStarSkeletonControl.get()) {
      clock_detail::PlayStar(star);
      engine::Ref<engine::SceneObject> shown(star->sceneObject());
      // The star is hidden again after the length of its own clip, so a longer animation needs no
      // change here.
      kit::TimeToolkit::SetTimeout(
          star->GetSkeletonClipLength("animation"),
          [shown] {
            if (shown) shown->SetActive(false);
          },
          engine::Ref<engine::Object>(this));
    }
  } else if (A::kSettings.faceShakesItself) {
    clock_detail::Shake(SelefBtn.get());
  }
  // The downcast requires this object to really be an A::Face, so ClockFace must serve as a base
  // of that class and not be put on an object by itself.
  BusTaskPage::Publish(A::ClickEvent::Create(Correct, engine::Ref<typename A::Face>(static_cast<typename A::Face*>(this))));
}

template <class A>
void ClockFace<A>::ShowHightLit() {
  engine::Log::Debug("高亮");
}
template <class A>
void ClockFace<A>::ShowHightLit3Min() {
  engine::Log::Debug("高亮3miao");
}
template <class A>
void ClockFace<A>::HideHightLit() {
  engine::Log::Debug("quxiao高亮");
}

// The hour is not padded: 8 with the suffix ":30" reads "8:30".
template <class A>
void ClockNum<A>::SetTimeTxt(int time) {
  if (auto* text = TimeTxt.get()) text->text = std::to_string(time) + A::kSettings.timeSuffix;
}

// The pool of hours 1 to 12 has to be filled before the draw. All questions are drawn here, ahead
// of StartGame, so SetLoopUI later just looks them up.
template <class A>
void ClockScene2<A>::Awake() {
  listeners_.Add<typename A::ClickEvent>(this, &ClockScene2::OnClickResult);
  TimePool.clear();
  for (int hour = 1; hour <= 12; ++hour) TimePool.push_back(hour);
  RandomTotalData();
}

// Draws three hours for a question and puts them on three shuffled faces. The third entry is the
// right one; the shuffle is what moves the answer about, as without it the same face would be
// right each time. Entries keep Refs to the faces rather than indices, so shuffling ClickClocks
// for the next question leaves earlier ones intact.
template <class A>
void ClockScene2<A>::RandomTotalData() {
  using OrvoFramework::GameUtility;
  TotalData.clear();
  for (int q = 0; q < MaxCount; ++q) {
    const auto hours = GameUtility::GetRandomElement(TimePool, 3);
    // A failed draw leaves a gap at key q, and SetLoopUI ends the scene when it reaches that gap,
    // even if later questions were drawn.
    if (!hours) continue;
    if (ClickClocks.size() < 3) {
      engine::Log::Error(clock_detail::ActTag(A::kSettings.act) + " scene 2 has " +
                         std::to_string(ClickClocks.size()) + " faces for a question of 3");
      continue;
    }
    GameUtility::Disrupt(ClickClocks);
    GameUtility::Disrupt(ClickClocks);
    std::vector<Data> question;
    std::string drawn;
    for (size_t i = 0; i < 3; ++i) {
      question.push_back({i == 2, ClickClocks[i], (*hours)[i]});
      drawn += (i == 0 ? "" : ", ") + std::to_string((*hours)[i]) + " on " +
               (ClickClocks[i] ? ClickClocks[i]->sceneObject()->name() : std::string("none"));
    }
    engine::Log::Info(clock_detail::ActTag(A::kSettings.act) + " question " + std::to_string(q + 1) +
                      " hours " + drawn + ", asking " + std::to_string(question.back().Time));
    TotalData[q] = std::move(question);
  }
}

template <class A>
void ClockScene2<A>::StartGame() {
  TaskNodeBase::StartGame();
  StartRoutine(IEStart());
}

// The first question is set up while the prompt is still playing, so a tap during the speech
// already counts.
template <class A>
engine::Routine ClockScene2<A>::IEStart() {
  co_await engine::NextFrame();
  StartRoutine(SetLoopUI());
  engine::Routine prompt = PlayAndWaitAudioClip(A::kSettings.scene2Prompt);
  co_await prompt;
}

// Puts question CurrentCount on the faces, or ends the scene. With MaxCount 3, counts 0, 1 and 2
// are asked and the call at 3 ends it. Answer must therefore raise the count before this runs
// again.
template <class A>
engine::Routine ClockScene2<A>::SetLoopUI() {
  const auto question = TotalData.find(CurrentCount);
  if (CurrentCount >= MaxCount || question == TotalData.end()) {
    // A question that could not be drawn ends the scene rather than waiting for a tap no face answers.
    if (CurrentCount < MaxCount)
      engine::Log::Error(clock_detail::ActTag(A::kSettings.act) + " scene 2 has no faces for question " +
                         std::to_string(CurrentCount + 1));
    GameEnd = true;
    kit::TimeToolkit::ClearAllTimer();
    StopAllRoutines();
    co_return;
  }
  // The wrong-tap count is per question, so a new one starts again with hints on the tapped face.
  ErrorCount = 0;
  for (const Data& entry : question->second) {
    Face* face = entry.ClockClock.get();
    if (face == nullptr) continue;
    if (entry.Correct && ClockNum) ClockNum->SetTimeTxt(entry.Time);
    face->Init(entry.Correct, entry.Time);
    face->AddButtonClicked();
  }
  // Opened after the loop, when all faces carry this question's hour and Correct flag; earlier, a
  // tap could be judged by the previous question's values.
  answerable_ = true;
  ShowLight();
  co_await engine::Seconds(kHighlightSeconds);
  HideLight();
  IERestartRemindTime();
}

template <class A>
typename ClockScene2<A>::Face* ClockScene2<A>::GetCurrentCoutCorrect() const {
  const auto question = TotalData.find(CurrentCount);
  if (question == TotalData.end()) return nullptr;
  for (const Data& entry : question->second) {
    if (entry.Correct) return entry.ClockClock.get();
  }
  return nullptr;
}

template <class A>
void ClockScene2<A>::ShowLight() {
  const auto question = TotalData.find(CurrentCount);
  if (question == TotalData.end()) return;
  for (const Data& entry : question->second) {
    if (entry.ClockClock) entry.ClockClock->ShowHightLit3Min();
  }
}

template <class A>
void ClockScene2<A>::HideLight() {
  const auto question = TotalData.find(CurrentCount);
  // Reached when the last question is answered within its three-second highlight: CurrentCount is
  // then already MaxCount when SetLoopUI resumes and calls this.
  if (question == TotalData.end()) {
    engine::Log::Info(clock_detail::ActTag(A::kSettings.act) + " scene 2 has no question " +
                      std::to_string(CurrentCount + 1) + " to take the highlight off");
    return;
  }
  for (const Data& entry : question->second) {
    if (entry.ClockClock) entry.ClockClock->HideHightLit();
  }
}


template <class A>
void ClockScene2<A>::OnClickResult(OrvoFramework::EventHandlerBase& event) {
  auto* result = dynamic_cast<typename A::ClickEvent*>(&event);
  if (result == nullptr || GameEnd) return;
  // One right answer per question: taps wait until the next question is on the faces.
  if (!answerable_) return;
  // Cleared here and not in Answer, which may first wait for its sound; a second right tap in that
  // gap would otherwise skip a question. A wrong tap leaves the question open.
  if (result->SelectCorrect) answerable_ = false;
  StartRoutine(Answer(result->SelectCorrect, result->ClickClock));
}

// The sound hands its length to the callback, and the timer then waits that long, so the next
// question appears when the praise is over. Both steps test the scene again because it may have
// been destroyed meanwhile.
template <class A>
void ClockScene2<A>::StartNextQuestion() {
  engine::Ref<ClockScene2> self(this);
  StartRoutine(PlaySingleAudioClip(Constants::CommonTaiBangLa, [self](float length) {
    if (!self) return;
    kit::TimeToolkit::SetTimeout(
        length,
        [self] {
          if (self) self->StartRoutine(self->SetLoopUI());
        },
        engine::Ref<engine::Object>(self.get()));
  }));
}

// A right answer moves on to the next question; a wrong one gives a hint and leaves the question
// as it is.
template <class A>
engine::Routine ClockScene2<A>::Answer(bool correct, engine::Ref<Face> clock) {
  IERestartRemindTime();
  engine::Routine sound = PlayMultipleAudioClip(correct ? Constants::CommonSucc : Constants::CommonError);
  if (A::kSettings.answerOnceSoundStarts) {
    co_await sound;
  } else {
    StartRoutine(std::move(sound));
  }
  if (correct) {
    engine::Log::Debug("选择正确");
    // Raised before the next question is scheduled, since SetLoopUI finds its question by this
    // count.
    ++CurrentCount;
    StartNextQuestion();
    co_return;
  }
  // Skipped when the face has already shaken itself on the tap, so that a wrong answer shakes
  // once.
  if (!A::kSettings.faceShakesItself) clock_detail::Shake(clock.get());
  engine::Log::Debug("选择错误");
  // Wrong answers 1 to 3 see a count of 0 to 2 and point at the tapped face; from the fourth on
  // the right face is pointed out.
  Face* hinted = ErrorCount < kTappedFaceHints ? clock.get() : GetCurrentCoutCorrect();
  if (hinted != nullptr) hinted->ShowHightLit3Min();
  StartRoutine(PlaySingleAudioClip(Constants::CommonZaiXCiangXiangBa));
  ++ErrorCount;
}

// ------------------------------------------------------------------------------------------ scene 3

template <class A>
void ClockScene3<A>::Awake() {
  listeners_.Add<typename A::DragEvent>(this, &ClockScene3::OnDragData);
}

template <class A>
void ClockScene3<A>::StartGame() {
  TaskNodeBase::StartGame();
  StartRoutine(IEStart());
}

// The busy events bracket the prompt: MinHandDrag refuses drags from the first and accepts them
// from the second.
template <class A>
engine::Routine ClockScene3<A>::IEStart() {
  BusTaskPage::Publish(A::BusyEvent::Create(true));
  ShowHintHand(true);
  engine::Routine prompt = PlayAndWaitAudioClip(A::kSettings.scene3Prompt);
  co_await prompt;
  ShowHintHand(false);
  BusTaskPage::Publish(A::BusyEvent::Create(false));
}

// Clockwise turning lowers z, hence the subtraction: z = 120 reads 8 and z = 90 reads 9. Straight
// up reads 12, not 0, while a hand just past it reads slightly above 0. A missing hand reads 0.
template <class A>
float ClockScene3<A>::HourReading() const {
  if (!HourHand) return 0.0f;
  return (360.0f - engine::WrapDegrees(HourHand->eulerAngles().z)) / 30.0f;
}

// For 28890 seconds h is 8, m is 1 and s is 30: the hour hand goes to -240 and the minute hand to
// -9. The hour hand moves in whole hours here, while the minute hand includes the seconds.
template <class A>
void ClockScene3<A>::SetTime(float second) {
  const int whole = static_cast<int>(second);
  const int h = whole / 3600;
  const int m = (whole % 3600) / 60;
  const float s = second - static_cast<float>(h * 3600 + m * 60);
  if (HourHand) HourHand->SetLocalEulerAngles({0.0f, 0.0f, -30.0f * static_cast<float>(h)});
  if (MinuteHand) MinuteHand->SetLocalEulerAngles({0.0f, 0.0f, -6.0f * (static_cast<float>(m) + s / 60.0f)});
  engine::Log::Debug(std::to_string(h));
}

// Applies one drag step: the minute hand takes the finger's world rotation and the hour hand adds
// its share to its local angle. With a doneReading of 9, a world z of 91.5 reads 8.95 and the drag
// goes on; at 90 the scene finishes.
template <class A>
void ClockScene3<A>::OnDragData(OrvoFramework::EventHandlerBase& event) {
  auto* step = dynamic_cast<typename A::DragEvent*>(&event);
  if (step == nullptr || GameEnd || !HourHand || !MinuteHand) return;
  const ClockHandStep::Turn turn = ClockHandStep::Between(step->StartQuaternion, step->EndQuaternion);
  MinuteHand->SetRotation(step->EndQuaternion);
  engine::Vec3 hour = HourHand->localEulerAngles();
  hour.z += ClockHandStep::HourHandChange(turn);
  HourHand->SetLocalEulerAngles(hour);
  const float reading = HourReading();
  if (A::kSettings.logsReading) engine::Log::Debug(std::to_string(reading));
  if (reading < A::kSettings.doneReading) return;
  // The last step may overshoot, so both hands are set to their exact end positions.
  MinuteHand->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  HourHand->SetLocalEulerAngles({0.0f, 0.0f, A::kSettings.doneHourAngle});
  // Locks the drag for the ending, because GameEnd can stay false until GameEndAction has
  // finished.
  BusTaskPage::Publish(A::BusyEvent::Create(true));
  StopAllRoutines();
  kit::TimeToolkit::ClearAllTimer();
  // Must follow StopAllRoutines, which would otherwise stop the ending as well and leave the page
  // waiting.
  StartRoutine(GameEndAction());
}

template <class A>
engine::Routine ClockScene3<A>::GameEndAction() {
  GameEnd = true;
  co_return;
}

template <class A>
void MinHandDrag<A>::Awake() {
  m_Canvas = engine::Ref<engine::ui::Canvas>(GetComponentInParent<engine::ui::Canvas>());
  listeners_.Add<typename A::BusyEvent>(this, &MinHandDrag::OnBusy);
}

// CanDrag starts out false, so the hand stays fixed until the first event that says not busy.
template <class A>
void MinHandDrag<A>::OnBusy(OrvoFramework::EventHandlerBase& event) {
  if (auto* busy = dynamic_cast<typename A::BusyEvent*>(&event)) CanDrag = !busy->Busy;
}

template <class A>
std::optional<engine::Vec3> MinHandDrag<A>::CalculateWorldToScreenPos(const engine::Vec3& world) const {
  return ClockHandStep::ScreenPoint(m_Canvas.get(), world);
}

// Does not turn the hand itself: it publishes the rotation before and after this step, and scene 3
// moves both hands together. When no finger rotation can be worked out, the step is dropped and
// the stored pair stays as it was.
template <class A>
void MinHandDrag<A>::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!CanDrag) return;
  const engine::Quat start = transform().rotation();
  const auto end = ClockHandStep::FingerRotation(m_Canvas.get(), transform(), eventData);
  if (!end) return;
  StartQuaternion = start;
  EndQuaternion = *end;
  BusTaskPage::Publish(A::DragEvent::Create(start, *end));
}

// ------------------------------------------------------------------------------------------ the page

template <class A>
void ClockActPage<A>::OnInit() {
  BusTaskPage::OnInit();
  GameScene1 = this->template GetVariableComponent<typename A::Scene1>("mGameScene1");
  GameScene2 = this->template GetVariableComponent<typename A::Scene2>("mGameScene2");
  GameScene3 = this->template GetVariableComponent<typename A::Scene3>("mGameScene3");
  if (GameScene1 == nullptr || GameScene2 == nullptr || GameScene3 == nullptr)
    engine::Log::Error(clock_detail::ActTag(A::kSettings.act) + " lacks one of its three scenes");
}

template <class A>
void ClockActPage<A>::OnOpen(const OrvoFramework::UIArgs&) {
  BusTaskPage::OnOpen({});
  this->StartRoutine(InitTaskProcedure());
}

// The wait also ends if the scene is destroyed, since the empty Ref satisfies the condition;
// otherwise the page would hang.
template <class A>
engine::Routine ClockActPage<A>::PlayScene(const char* node, TaskNodeBase* scene) {
  if (scene == nullptr) co_return;
  this->SetNodeActive(node, true);
  engine::Ref<TaskNodeBase> held(scene);
  scene->StartGame();
  auto done = engine::Until([held] { return !held || held->EndGame(); });
  co_await done;
}

template <class A>
engine::Routine ClockActPage<A>::AfterScenes() {
  this->SetNodeActive("mGameScene3", false);
  co_return;
}

// Scenes 1 and 2 are hidden here, but scene 3 is left to AfterScenes, so an act can keep it on
// screen for a closing step. The next task is called up once that has finished.
template <class A>
engine::Routine ClockActPage<A>::InitTaskProcedure() {
  auto started = engine::Until([this] { return this->StartTask(); });
  co_await started;
  co_await engine::Seconds(kStartSeconds);
  engine::Routine one = PlayScene("mGameScene1", GameScene1);
  co_await one;
  this->SetNodeActive("mGameScene1", false);
  engine::Routine two = PlayScene("mGameScene2", GameScene2);
  co_await two;
  this->SetNodeActive("mGameScene2", false);
  engine::Routine three = PlayScene("mGameScene3", GameScene3);
  co_await three;
  engine::Routine after = AfterScenes();
  co_await after;
  this->AutoNextTask();
}

}  // namespace orvo::bus

namespace orvo::bus::clock_detail {

// The scene data each clock-act class reads from its template, under the same names in both acts.
template <class T>
void RegisterScene1(engine::TypeBuilder<T>& t) {
  t.template Base<TaskNodeBase>();
  t.Field("ClickClock5", &T::ClickClock5);
  t.Field("ClickClock9", &T::ClickClock9);
  t.Field("ClickClock8", &T::ClickClock8);
  t.Field("firstAnimators", &T::firstAnimators);
  t.Field("secondAnimators", &T::secondAnimators);
  t.Field("clockNum8Anim", &T::clockNum8Anim);
  t.Field("Time8", &T::Time8);
  t.Field("SmallBoomStarSkeletonControl", &T::SmallBoomStarSkeletonControl);
}
// Correct and Time are not listed, as Init sets them anew for each question.
template <class T>
void RegisterFace(engine::TypeBuilder<T>& t) {
  t.template Base<engine::Behaviour>();
  t.Field("SelefBtn", &T::SelefBtn);
  t.Field("HourHand", &T::HourHand);
  t.Field("SmallBoomStarSkeletonControl", &T::SmallBoomStarSkeletonControl);
}
template <class T>
void RegisterNum(engine::TypeBuilder<T>& t) {
  t.template Base<engine::Behaviour>();
  t.Field("TimeTxt", &T::TimeTxt);
}
template <class T>
void RegisterScene2(engine::TypeBuilder<T>& t) {
  t.template Base<TaskNodeBase>();
  t.Field("ClockNum", &T::ClockNum);
  t.Field("ClickClocks", &T::ClickClocks);
}
template <class T>
void RegisterScene3(engine::TypeBuilder<T>& t) {
  t.template Base<TaskNodeBase>();
  t.Field("HourHand", &T::HourHand);
  t.Field("MinuteHand", &T::MinuteHand);
}

}  // namespace orvo::bus::clock_detail
