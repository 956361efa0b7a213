#pragma once
// The clock acts (eight o'clock, half past eight) share one page flow and three scenes: pick the face
// that shows the act's time, find the face for three spoken-and-written times, and turn the minute hand
// until the hour hand reaches the next hour. Each act names its classes and events and gives its
// settings through a traits struct `A`:
//   A::Scene1, A::Scene2, A::Scene3, A::Face, A::Num  the act's classes
//   A::ClickEvent, A::BusyEvent, A::DragEvent          the act's events (dispatch is by exact class)
//   A::kSettings                                       a ClockActSettings
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Text.h"
#include "subgames/bus/shell/BusTaskPage.h"
#include "subgames/bus/shell/EventListeners.h"
#include "subgames/bus/shell/TaskNodeBase.h"

namespace engine::ui {
class Canvas;
}  // namespace engine::ui
namespace orvo::kit {
class SkeletonControl;
}  // namespace orvo::kit

namespace orvo::bus {

struct ClockActSettings {
  int act = 0;
  const char* timeSuffix = ":00";  // scene 2's digital time after the hour
  float hourHandOffset = 0.0f;     // scene 2's faces: the hour hand at -30 × hour plus this
  float doneReading = 0.0f;        // scene 3 ends once the hour reading reaches this
  float doneHourAngle = 0.0f;      // and places the hour hand here (the minute hand at 12)
  // Scene 2: a right or wrong answer goes on once its sound has started (act 7) or at once (act 11).
  bool answerOnceSoundStarts = true;
  // Scene 2: a wrong face shakes itself on the tap (act 11) rather than when its answer sounds (act 7).
  bool faceShakesItself = false;
  // Scene 3 writes the hour reading of every step to the debug log.
  bool logsReading = false;
  const char* scene1Prompt = "";
  const char* scene1Reading = "";
  const char* scene1Digital = "";
  const char* scene1Colon = "";
  const char* scene2Prompt = "";
  const char* scene3Prompt = "";
};

// Scenes 1 and 2 share their idle hint: ten seconds without a tap light the faces, until the next
// restart of the hint takes the lights off again.
class ClockHintScene : public TaskNodeBase {
 public:
  static constexpr float kIdleHintSeconds = 10.0f;

  engine::RoutineHandle RemindTime;

  virtual void ShowLight() = 0;
  virtual void HideLight() = 0;
  void IERestartRemindTime();

 protected:
  // Stops a hint that was started (its lights may still be on) and takes its lights off.
  void StopRemind();

 private:
  engine::Routine IERemind();
  bool reminded_ = false;
};

// ------------------------------------------------------------------------------------------ scene 1

template <class A>
class ClockScene1 : public ClockHintScene {
 public:
  static constexpr float kFeedbackSeconds = 3.0f;
  // Up to this many wrong taps light the tapped face; later ones light the right face.
  static constexpr int kTappedFaceLights = 3;

  engine::Ref<engine::ui::Button> ClickClock5;
  engine::Ref<engine::ui::Button> ClickClock9;
  engine::Ref<engine::ui::Button> ClickClock8;
  std::vector<engine::Ref<engine::anim::Animator>> firstAnimators;
  std::vector<engine::Ref<engine::anim::Animator>> secondAnimators;
  engine::Ref<engine::anim::Animator> clockNum8Anim;
  engine::Ref<engine::SceneObject> Time8;
  std::vector<engine::Ref<engine::SceneObject>> Lights;
  engine::Ref<engine::SceneObject> CorrectLight;
  engine::Ref<engine::SceneObject> Clock9Light;
  engine::Ref<engine::SceneObject> Clock5Light;
  engine::Ref<kit::SkeletonControl> SmallBoomStarSkeletonControl;
  int ErrorCount = 0;
  bool CanClick = false;

  void Awake() override;
  void StartGame() override;

  void OnBtnClickClock5() { WrongTap(ClickClock5.get(), Clock5Light.get()); }
  void OnBtnClickClock9() { WrongTap(ClickClock9.get(), Clock9Light.get()); }
  void OnBtnClickClock8();
  void ShowLight() override { SetLights(true); }
  void HideLight() override { SetLights(false); }
  void ShowCorrectLight() { SetActive(CorrectLight.get(), true); }
  void HideCorrectLight() { SetActive(CorrectLight.get(), false); }

 protected:
  // The animator of the digital display's minutes (":00" or ":30").
  virtual engine::anim::Animator* MinuteDigitsAnimator() const = 0;

 private:
  static void SetActive(engine::SceneObject* node, bool active);
  void SetLights(bool shown);
  void WrongTap(engine::ui::Button* tapped, engine::SceneObject* light);
  engine::Routine IEStart();
  engine::Routine IEEnd();
};

// ------------------------------------------------------------------------------------------ scene 2

template <class A>
class ClockFace : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> SelefBtn;
  bool Correct = false;
  int Time = 0;
  engine::Ref<engine::Transform> HourHand;
  engine::Ref<kit::SkeletonControl> SmallBoomStarSkeletonControl;

  // Shows `time` on the face (its hour hand) and hides the star burst.
  void Init(bool correct, int time);
  void AddButtonClicked();
  void ShowHightLit();
  void ShowHightLit3Min();
  void HideHightLit();

 private:
  void OnClicked();
};

template <class A>
class ClockNum : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> TimeTxt;
  void SetTimeTxt(int time);
};

template <class A>
class ClockScene2 : public ClockHintScene {
 public:
  using Face = typename A::Face;
  struct Data {
    bool Correct = false;
    engine::Ref<Face> ClockClock;
    int Time = 0;
  };

  static constexpr float kHighlightSeconds = 3.0f;
  static constexpr int kTappedFaceHints = 3;

  int MaxCount = 3;
  int CurrentCount = 0;
  engine::Ref<typename A::Num> ClockNum;
  std::vector<engine::Ref<Face>> ClickClocks;
  std::map<int, std::vector<Data>> TotalData;
  std::vector<int> TimePool;
  int ErrorCount = 0;

  void Awake() override;
  void OnDestroy() override { listeners_.RemoveAll(); }
  void StartGame() override;

  void RandomTotalData();
  engine::Routine SetLoopUI();
  Face* GetCurrentCoutCorrect() const;
  void ShowLight() override;
  void HideLight() override;
  // True while a question is on the faces and not yet answered right.
  bool Answerable() const { return answerable_; }

 private:
  void OnClickResult(OrvoFramework::EventHandlerBase& event);
  engine::Routine Answer(bool correct, engine::Ref<Face> clock);
  engine::Routine IEStart();
  void StartNextQuestion();

  bool answerable_ = false;
  EventListeners listeners_;
};

// ------------------------------------------------------------------------------------------ scene 3

template <class A>
class ClockScene3 : public TaskNodeBase {
 public:
  engine::Ref<engine::Transform> HourHand;
  engine::Ref<engine::Transform> MinuteHand;

  void Awake() override;
  void OnDestroy() override { listeners_.RemoveAll(); }
  void StartGame() override;

  // The hour the hour hand shows: (360 - z) / 30 for its world angle z in [0, 360).
  float HourReading() const;
  // Places the hands for a time given in seconds.
  void SetTime(float second);

 protected:
  // The hint hand shown while the prompt plays (none by default).
  virtual void ShowHintHand(bool) {}
  // What follows once the hands are placed at the next hour: by default the scene ends at once.
  virtual engine::Routine GameEndAction();

 private:
  void OnDragData(OrvoFramework::EventHandlerBase& event);
  engine::Routine IEStart();
  EventListeners listeners_;
};

template <class A>
class MinHandDrag : public engine::Behaviour,
                    public engine::ui::IBeginDragHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler {
 public:
  engine::Ref<engine::ui::Canvas> m_Canvas;
  bool CanDrag = false;
  engine::Quat StartQuaternion{1, 0, 0, 0};
  engine::Quat EndQuaternion{1, 0, 0, 0};

  void Awake() override;
  void OnDestroy() override { listeners_.RemoveAll(); }

  void OnBeginDrag(engine::ui::PointerEventData&) override {}
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData&) override {}
  std::optional<engine::Vec3> CalculateWorldToScreenPos(const engine::Vec3& world) const;

 private:
  void OnBusy(OrvoFramework::EventHandlerBase& event);
  EventListeners listeners_;
};

// ------------------------------------------------------------------------------------------ the page

template <class A>
class ClockActPage : public BusTaskPage {
 public:
  static constexpr float kStartSeconds = 1.0f;

  ClockActPage() : BusTaskPage(A::kSettings.act) {}

  typename A::Scene1* GameScene1 = nullptr;
  typename A::Scene2* GameScene2 = nullptr;
  typename A::Scene3* GameScene3 = nullptr;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;

 protected:
  // After scene 3 has ended: by default it is hidden at once.
  virtual engine::Routine AfterScenes();

 private:
  engine::Routine InitTaskProcedure();
  engine::Routine PlayScene(const char* node, TaskNodeBase* scene);
};

}  // namespace orvo::bus
