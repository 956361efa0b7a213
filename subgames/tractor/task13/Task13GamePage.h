#pragma once
// Task 13, herding the lamb: the dog and the lamb stand on points of a small graph drawn on the page.
// The child moves the dog one step by tapping a point next to it; after every dog move the lamb runs to
// a point the dog cannot reach in one step. When no such point is left the lamb is caught, the two
// tussle, run into the pen and the gate closes. The two animals hand the turn to each other by events.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/kernel/EventComponent.h"
#include "subgames/kit/animation/SkeletonControl.h"
#include "subgames/tractor/shell/TaskPage.h"
#include "subgames/tractor/shell/TractorEvents.h"

namespace orvo::tractor {

class Task13GameController;

// One point of the graph, on its button; its neighbours are the points one step away.
class Task13GamePoint : public engine::Behaviour {
 public:
  std::string PointName;
  std::vector<engine::Ref<Task13GamePoint>> CanMovePoint;

  bool Reaches(const Task13GamePoint* point) const;
  engine::Vec3 Position() const { return transform().position(); }
};

using Task13Points = std::vector<engine::Ref<Task13GamePoint>>;

// What the dog and the lamb share: a fade group, start points, the point stood on, a skeleton.
class Task13Animal : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 1.0f;

  engine::Ref<Task13GameController> GameControl;
  engine::Ref<engine::ui::CanvasGroup> Group;
  engine::Ref<Task13GamePoint> CurrentPoint;
  engine::Ref<kit::SkeletonControl> SkeletonAni;

  void SetAlpha(float alpha);
  void Play(const char* animation, bool loop);
  float Length(const char* animation);
  // Mirrors the skeleton toward `target` (true when it lies right of the animal).
  void Face(bool right);

 protected:
  // Draws a start point, stands there and fades in.
  engine::Routine Show(const Task13Points& starts, const char* who);
  // Runs to `point` with its clip; `arrived` runs on arrival, before the clip stops.
  engine::Routine RunTo(Task13GamePoint* point, const char* clip, bool right, const char* arrival, bool loopArrival);
  bool IsRightOf(engine::Vec3 point, const char* rightLine, const char* leftLine) const;
};

class Dog : public Task13Animal {
 public:
  Task13Points DogRandomPoint;
  bool CanMove = false;
  std::vector<engine::Ref<engine::SceneObject>> Animas;

  void Start() override;
  void OnDestroy() override;

  engine::Routine ShowDog();
  engine::Routine Move(engine::Ref<Task13GamePoint> point);
  engine::Routine MoveEnd(engine::Ref<Task13GamePoint> point);
  bool IsRight(engine::Vec3 point) const;

 private:
  void OnMoveEvent(OrvoFramework::EventHandlerBase& e);
  OrvoFramework::EventObjectCallback moveEvent_;
  bool listening_ = false;
};

class Sheep : public Task13Animal {
 public:
  Task13Points SheepRandomPoint;

  void Start() override;
  void OnDestroy() override;

  engine::Routine ShowSheep();
  engine::Routine Move(bool isFrist);
  bool IsRight(engine::Vec3 point) const;
  // Cornered: none of the lamb's neighbours is free (neither the dog's point nor in `dogReach`). A lamb
  // without neighbours is cornered where it stands.
  bool IsGameEnd(const Task13Points& dogReach) const;
  // A free neighbour drawn uniformly; none when there is none.
  Task13GamePoint* RandomNotDogPath(const Task13Points& dogReach) const;

 private:
  bool IsFree(const Task13GamePoint* point, const Task13Points& dogReach) const;
  engine::Routine Caught();
  void OnMoveEvent(OrvoFramework::EventHandlerBase& e);
  OrvoFramework::EventObjectCallback moveEvent_;
  bool listening_ = false;
};

// The tussle of the dog and the lamb, hidden until the catch.
class DaDou : public engine::Behaviour {
 public:
  engine::Ref<kit::SkeletonControl> SkeletonAni;

  void PlayDaDouAni();
  float GetSkeletonClipLength();
};

class Task13GameController : public engine::Behaviour {
 public:
  static constexpr float kRunSeconds = 1.5f;

  std::vector<engine::Ref<engine::ui::Button>> PointBtns;
  engine::Ref<tractor::Dog> Dog;
  engine::Ref<tractor::Sheep> Sheep;
  engine::Ref<tractor::DaDou> DaDouSkeleton;
  bool GameStart = false;
  bool GameEnd = false;
  engine::Ref<engine::SceneObject> DogEndPoint;
  engine::Ref<engine::SceneObject> SheepEndPoint;

  void Start() override;

  void PointBtnClicked(Task13GamePoint* point);
  engine::Routine StartGame();
  void SetGameStart(bool start);
  bool GetGameStart() const { return GameStart; }
  void SetGameEnd(bool end) { GameEnd = end; }
  bool GetGameEnd() const { return GameEnd; }
  float GetDaDouSkeletonClipLength();
  engine::Routine ShowDog();
  engine::Routine ShowSheep();
  // The dog's reach: the neighbours of its point (none before it stands anywhere).
  Task13Points GetDogCanMovePoint() const;
  // An element drawn uniformly; none from an empty list (logged).
  static Task13GamePoint* RandomGamePoint(const Task13Points& points);
  // Moves `moveT` to the world position `endPoint` in kRunSeconds, then calls `endCallback`.
  engine::tween::Tween& MoveToPoint(engine::Transform& moveT, engine::Vec3 endPoint, std::function<void()> endCallback);
  bool IsRight(engine::Vec3 point) const;

  void DaDou();
  void EndDaDou();
  engine::Routine MoveHome();
};

class Task13GamePage : public TaskPage {
 public:
  static constexpr float kTussleSeconds = 3.0f;

  Task13GamePage() : TaskPage(13) {}

  Task13GameController* GameControl = nullptr;

  void OnInit() override;
  void OnOpen(const OrvoFramework::UIArgs& args) override;

  engine::Routine StartScene();
  engine::Routine EndScene();
};

}  // namespace orvo::tractor
