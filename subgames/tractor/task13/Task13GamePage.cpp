/*
 * Plays a turn-based chase on a graph of points, where the child moves the dog by tapping and the
 * lamb answers by itself. The page shows both animals, starts the game and then waits for the
 * controller's end flag. Turns pass by events: the lamb publishes Task13DogMoveEvent when it has
 * run, and the dog publishes Task13SheelMoveEvent when it has. Both rely on CurrentPoint, which
 * changes on arrival. When the lamb has no free neighbour it makes a last run, the dog follows,
 * and the flag lets the page play its ending.
 */
#include "subgames/tractor/task13/Task13GamePage.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/kernel/GameMain.h"
#include "framework/pages/UIType.h"
#include "subgames/tractor/shell/GameConstants.h"
#include "subgames/tractor/shell/TractorUtility.h"

namespace orvo::tractor {

namespace {

// Lets a routine wait for a tween by testing its completion through a handle.
engine::Routine Await(engine::tween::Tween& tween) {
  std::function<bool()> done = engine::tween::WaitForCompletion(engine::tween::TweenHandle(tween));
  co_await engine::Until(done);
}

// A clip played once on the multiple channel and stopped by clip.
struct MultipleClip {
  OrvoFramework::GameUtility::AudioClipPtr clip;
  void Stop() const {
    auto* audio = OrvoFramework::GameMain::Audio();
    if (clip && audio != nullptr) audio->StopMultipleSound(clip);
  }
};

// The holder is shared with the caller, which later stops the same clip through it. If loading
// fails the clip stays null, and both playing and stopping do nothing.
engine::Routine PlayMultiple(const char* address, std::shared_ptr<MultipleClip> out) {
  co_await TaskPage::LoadClip(address, &out->clip);
  auto* audio = OrvoFramework::GameMain::Audio();
  if (out->clip && audio != nullptr) audio->PlayMultipleSound(out->clip, false, 1.0f);
}

// Stores the callback for the later removal and sets the flag only once it is really registered,
// so StopListening knows whether there is something to remove.
template <class Event, class Handler>
void Listen(OrvoFramework::EventObjectCallback& callback, Handler* self, void (Handler::*method)(OrvoFramework::EventHandlerBase&),
            bool& listening) {
  callback = OrvoFramework::EventObjectCallback(self, method);
  if (auto* events = OrvoFramework::GameMain::Event()) {
    events->AddListener<Event>(callback);
    listening = true;
  }
}

template <class Event>
void StopListening(OrvoFramework::EventObjectCallback& callback, bool& listening) {
  if (auto* events = OrvoFramework::GameMain::Event(); events != nullptr && listening) events->RemoveListener<Event>(callback);
  listening = false;
}

}  // namespace

// ---- Task13GamePoint ----

bool Task13GamePoint::Reaches(const Task13GamePoint* point) const {
  // Looks in this point's own list, so a link works in one direction unless both points list each
  // other. The null test comes first because an empty Ref in the list would otherwise match a null
  // point.
  return point != nullptr &&
         std::any_of(CanMovePoint.begin(), CanMovePoint.end(), [point](const engine::Ref<Task13GamePoint>& p) { return p.get() == point; });
}

// ---- Task13Animal ----

void Task13Animal::SetAlpha(float alpha) {
  if (auto* group = Group.get()) group->alpha = alpha;
}

void Task13Animal::Play(const char* animation, bool loop) {
  if (auto* skeleton = SkeletonAni.get()) skeleton->SkeletonPlay(0, animation, loop);
}

float Task13Animal::Length(const char* animation) {
  auto* skeleton = SkeletonAni.get();
  // Without a skeleton the length is 0, so a wait on it adds no time and the turn goes on.
  return skeleton == nullptr ? 0.0f : skeleton->GetSkeletonClipLength(animation);
}

void Task13Animal::Face(bool right) {
  // The skeleton's flag is the reverse of ours: it gets true to face left.
  if (auto* skeleton = SkeletonAni.get()) skeleton->SkeletonRotatBySkeleton(!right);
}

bool Task13Animal::IsRightOf(engine::Vec3 point, const char* rightLine, const char* leftLine) const {
  // An equal x counts as right. Example: from x = 3, a point at 3 or 5 is to the right and one at
  // 2.9 to the left.
  const bool right = point.x >= transform().position().x;
  engine::Log::Info(right ? rightLine : leftLine);
  return right;
}

// Puts the animal on a random start point and fades it in. CurrentPoint is set here for the first
// time; if there is no start it stays unset, and then the dog refuses moves and the lamb counts as
// caught.
engine::Routine Task13Animal::Show(const Task13Points& starts, const char* who) {
  auto* start = Task13GameController::RandomGamePoint(starts);
  if (start == nullptr) {
    engine::Log::Error(std::string("[tractor] task 13: the ") + who + " has no start point");
    co_return;
  }
  CurrentPoint = engine::Ref<Task13GamePoint>(start);
  transform().SetPosition(start->Position());
  if (auto* group = Group.get()) co_await Await(engine::tween::FadeTo(*group, 1.0f, kShowSeconds));
}

// The run shared by both animals: sound, run clip, facing, tween, then the arrival clip. The
// caller works out `right` beforehand, while the animal still stands at its old place. The arrival
// clip is started but not waited for.
engine::Routine Task13Animal::RunTo(Task13GamePoint* point, const char* clip, bool right, const char* arrival, bool loopArrival) {
  auto* control = GameControl.get();
  if (control == nullptr || point == nullptr) co_return;
  auto running = std::make_shared<MultipleClip>();
  co_await PlayMultiple(clip, running);
  Play("run", true);
  Face(right);
  co_await Await(control->MoveToPoint(transform(), point->Position(), nullptr));
  // Set after the tween has ended, so during the run other code still reads the point the animal
  // came from.
  CurrentPoint = engine::Ref<Task13GamePoint>(point);
  Play(arrival, loopArrival);
  running->Stop();
}

// ---- Dog ----

void Dog::Start() { Listen<Task13DogMoveEvent>(moveEvent_, this, &Dog::OnMoveEvent, listening_); }

void Dog::OnDestroy() { StopListening<Task13DogMoveEvent>(moveEvent_, listening_); }

void Dog::OnMoveEvent(OrvoFramework::EventHandlerBase& e) {
  auto* move = dynamic_cast<Task13DogMoveEvent*>(&e);
  if (move == nullptr) return;
  // The lamb sends false when its turn begins and true when it ends, which is how taps get locked
  // and unlocked.
  CanMove = move->CanMove;
  if (move->IsFrist) {
    for (const auto& anima : Animas) Utility::SetActive(anima, true);
  }
}

bool Dog::IsRight(engine::Vec3 point) const { return IsRightOf(point, "狗往右", "狗往左"); }

engine::Routine Dog::ShowDog() { co_await Show(DogRandomPoint, "dog"); }

engine::Routine Dog::Move(engine::Ref<Task13GamePoint> point) {
  auto* target = point.get();
  auto* current = CurrentPoint.get();
  // A tap counts only in the dog's turn and on a point listed by its current one. Example: at a
  // point listing B and C, a tap on D is logged and dropped, and CanMove stays true for another
  // try.
  if (!CanMove || target == nullptr || target == current || current == nullptr || !current->Reaches(target)) {
    engine::Log::Info("此时不能移动");
    co_return;
  }
  engine::Log::Info("移动");
  // Locked from the accepted tap on: a second tap during the run would send the dog again from its old
  // point and hand the lamb two turns.
  CanMove = false;
  co_await RunTo(target, Constants::Task13DogRunning, IsRight(target->Position()), "jusang", false);
  // RunTo has started "jusang" without a loop, so its length is waited out before "idle" takes
  // over.
  co_await engine::Seconds(Length("jusang"));
  Play("idle", true);
  co_await engine::Seconds(1.0);
  // Hands the turn to the lamb. CanMove is still false and stays so until the lamb's own event.
  Utility::Publish(Task13SheelMoveEvent::Create(true));
}

// The closing run of the catch. It skips the CanMove and Reaches tests because no tap asked for
// it, and it publishes nothing, so no further lamb turn follows.
engine::Routine Dog::MoveEnd(engine::Ref<Task13GamePoint> point) {
  if (auto* target = point.get()) co_await RunTo(target, Constants::Task13DogRunning, IsRight(target->Position()), "idle", true);
}

// ---- Sheep ----

void Sheep::Start() { Listen<Task13SheelMoveEvent>(moveEvent_, this, &Sheep::OnMoveEvent, listening_); }

void Sheep::OnDestroy() { StopListening<Task13SheelMoveEvent>(moveEvent_, listening_); }

void Sheep::OnMoveEvent(OrvoFramework::EventHandlerBase& e) {
  auto* move = dynamic_cast<Task13SheelMoveEvent*>(&e);
  if (move != nullptr && move->CanMove) StartRoutine(Move(false));
}

bool Sheep::IsRight(engine::Vec3 point) const { return IsRightOf(point, "羊往右", "羊往左"); }

engine::Routine Sheep::ShowSheep() { co_await Show(SheepRandomPoint, "lamb"); }

// A point is free if the dog neither stands on it nor can reach it in one move. Example: with the
// dog on B reaching C and D, a lamb whose neighbours are C and E finds only E free.
bool Sheep::IsFree(const Task13GamePoint* point, const Task13Points& dogReach) const {
  auto* control = GameControl.get();
  const auto* dog = control == nullptr ? nullptr : control->Dog.get();
  if (point == nullptr || (dog != nullptr && dog->CurrentPoint.get() == point)) return false;
  return std::none_of(dogReach.begin(), dogReach.end(), [point](const engine::Ref<Task13GamePoint>& p) { return p.get() == point; });
}

// The lamb is caught when none of its neighbours is free. A lamb without a current point, or whose
// point lists no neighbours, is caught as well, since none_of is true for an empty list.
bool Sheep::IsGameEnd(const Task13Points& dogReach) const {
  const auto* current = CurrentPoint.get();
  if (current == nullptr) return true;
  return std::none_of(current->CanMovePoint.begin(), current->CanMovePoint.end(),
                      [&](const engine::Ref<Task13GamePoint>& p) { return IsFree(p.get(), dogReach); });
}

// Draws among the neighbours that pass the same IsFree test as IsGameEnd. Move asks IsGameEnd
// first, so in its use the list has at least one entry and the empty-list error is not logged.
Task13GamePoint* Sheep::RandomNotDogPath(const Task13Points& dogReach) const {
  Task13Points free;
  if (const auto* current = CurrentPoint.get()) {
    for (const auto& p : current->CanMovePoint)
      if (IsFree(p.get(), dogReach)) free.push_back(p);
  }
  return Task13GameController::RandomGamePoint(free);
}

engine::Routine Sheep::Move(bool isFrist) {
  // Locks the dog before anything else, so that the reach read below cannot change through a tap
  // while the lamb is choosing and running.
  Utility::Publish(Task13DogMoveEvent::Create(false, false));
  auto* control = GameControl.get();
  if (control == nullptr) co_return;
  // One copy serves both the end test and the draw, so the two judge the same position.
  const Task13Points reach = control->GetDogCanMovePoint();
  if (IsGameEnd(reach)) {
    co_await Caught();
    co_return;
  }
  auto* target = RandomNotDogPath(reach);
  if (target == nullptr) {
    co_await Caught();
    co_return;
  }
  co_await RunTo(target, Constants::Task13LambRunning, IsRight(target->Position()), "kaixin", false);
  co_await engine::Seconds(Length("kaixin"));
  Play("idle", true);
  // In the first turn the dog stays locked until the prompt has been spoken; later turns unlock it
  // right after the arrival clip.
  if (isFrist) {
    double length = 0;
    co_await TaskPage::PlayNarration(Constants::Task13Prompt, &length);
    co_await engine::Seconds(length);
  }
  Utility::Publish(Task13DogMoveEvent::Create(true, false));
}

// Sends the lamb on a last run, the dog after it to the same point, and then ends the game. It
// uses GameControl without a test, so it must be called after one, as Move does.
engine::Routine Sheep::Caught() {
  auto* control = GameControl.get();
  auto* current = CurrentPoint.get();
  // Any neighbour, the dog's included; a lamb without neighbours is caught where it stands.
  Task13GamePoint* target = current == nullptr ? nullptr : Task13GameController::RandomGamePoint(current->CanMovePoint);
  if (target != nullptr) co_await RunTo(target, Constants::Task13LambRunning, IsRight(target->Position()), "idle", true);
  else target = current;
  if (auto* dog = control->Dog.get(); dog != nullptr && target != nullptr)
    co_await dog->MoveEnd(engine::Ref<Task13GamePoint>(target));
  // Comes last because the page's ending starts on this flag and places the tussle where the dog
  // stands.
  control->SetGameEnd(true);
}

// ---- DaDou ----

void DaDou::PlayDaDouAni() {
  if (auto* skeleton = SkeletonAni.get()) skeleton->SkeletonPlay(0, "idle", true);
}

float DaDou::GetSkeletonClipLength() {
  auto* skeleton = SkeletonAni.get();
  return skeleton == nullptr ? 0.0f : skeleton->GetSkeletonClipLength("idle");
}

// ---- Task13GameController ----

void Task13GameController::Start() {
  for (const auto& button : PointBtns) {
    auto* b = button.get();
    auto* point = b == nullptr ? nullptr : b->GetComponent<Task13GamePoint>();
    // A button without a Task13GamePoint gets no listener, so tapping it moves nothing.
    if (point == nullptr) continue;
    // The listener holds Refs and resolves them at the click. An empty point reaches Dog::Move as
    // null and is refused there.
    b->onClick.AddListener([self = engine::Ref<Task13GameController>(this), p = engine::Ref<Task13GamePoint>(point)] {
      if (auto* control = self.get()) control->PointBtnClicked(p.get());
    });
  }
}

void Task13GameController::PointBtnClicked(Task13GamePoint* point) {
  // Starts a routine for each tap; Dog::Move itself decides whether the tap counts.
  if (auto* dog = Dog.get()) StartRoutine(dog->Move(engine::Ref<Task13GamePoint>(point)));
}

engine::Routine Task13GameController::StartGame() {
  co_await engine::NextFrame();
  engine::Log::Info("开始游戏");
  // Passing true marks the opening turn, the one that speaks the prompt.
  if (auto* sheep = Sheep.get()) StartRoutine(sheep->Move(true));
}

void Task13GameController::SetGameStart(bool start) {
  GameStart = start;
  if (start) StartRoutine(StartGame());
}

float Task13GameController::GetDaDouSkeletonClipLength() {
  auto* dadou = DaDouSkeleton.get();
  return dadou == nullptr ? 0.0f : dadou->GetSkeletonClipLength();
}

engine::Routine Task13GameController::ShowDog() {
  if (auto* dog = Dog.get()) co_await dog->ShowDog();
}

engine::Routine Task13GameController::ShowSheep() {
  if (auto* sheep = Sheep.get()) co_await sheep->ShowSheep();
}

Task13Points Task13GameController::GetDogCanMovePoint() const {
  const auto* dog = Dog.get();
  const auto* point = dog == nullptr ? nullptr : dog->CurrentPoint.get();
  // Without a dog or its point the list is empty, so none of the lamb's neighbours is ruled out by
  // the dog's reach.
  return point == nullptr ? Task13Points{} : point->CanMovePoint;
}

Task13GamePoint* Task13GameController::RandomGamePoint(const Task13Points& points) {
  if (points.empty()) {
    engine::Log::Error("[tractor] task 13: a point drawn from an empty list");
    return nullptr;
  }
  // Relies on Range leaving out its upper bound: for 3 points the index runs from 0 to 2.
  return points[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(points.size())))].get();
}

// Returns the running tween so that the caller can wait for it or delay it, as MoveHome does with
// the dog's.
engine::tween::Tween& Task13GameController::MoveToPoint(engine::Transform& moveT, engine::Vec3 endPoint, std::function<void()> endCallback) {
  auto& move = engine::tween::Move(moveT, endPoint, kRunSeconds);
  if (endCallback) move.AddOnComplete(std::move(endCallback));
  return move;
}

bool Task13GameController::IsRight(engine::Vec3 point) const {
  // Measured from the controller's own position, whereas Task13Animal::IsRightOf measures from the
  // animal.
  const bool right = point.x >= transform().position().x;
  engine::Log::Info(right ? "往右" : "往左");
  return right;
}

void Task13GameController::DaDou() {
  auto* dog = Dog.get();
  auto* sheep = Sheep.get();
  // The animals are made transparent but stay active, so they keep their positions and EndDaDou
  // just has to restore the alpha.
  if (dog != nullptr) dog->SetAlpha(0);
  if (sheep != nullptr) sheep->SetAlpha(0);
  if (auto* dadou = DaDouSkeleton.get()) {
    // Moved before it is activated, so that it does not appear at its former place first.
    if (dog != nullptr) dadou->transform().SetPosition(dog->transform().position());
    dadou->sceneObject()->SetActive(true);
    dadou->PlayDaDouAni();
  }
  engine::Log::Info("结束,播放打斗动画");
}

void Task13GameController::EndDaDou() {
  if (auto* dog = Dog.get()) dog->SetAlpha(1);
  if (auto* sheep = Sheep.get()) sheep->SetAlpha(1);
  if (auto* dadou = DaDouSkeleton.get()) dadou->sceneObject()->SetActive(false);
}

engine::Routine Task13GameController::MoveHome() {
  auto* dog = Dog.get();
  auto* sheep = Sheep.get();
  auto* dogEnd = DogEndPoint.get();
  auto* sheepEnd = SheepEndPoint.get();
  // The run home needs both animals and both spots; if one is missing it is skipped, and EndScene
  // carries on with the gate and the closing lines.
  if (dog == nullptr || sheep == nullptr || dogEnd == nullptr || sheepEnd == nullptr) {
    engine::Log::Error("[tractor] task 13 has no dog, lamb or pen spot");
    co_return;
  }
  auto running = std::make_shared<MultipleClip>();
  co_await PlayMultiple(Constants::Task13IntoThePen, running);
  sheep->Face(IsRight(sheepEnd->transform().position()));
  dog->Face(IsRight(dogEnd->transform().position()));
  sheep->Play("run", true);
  dog->Play("run", true);
  MoveToPoint(sheep->transform(), sheepEnd->transform().position(), nullptr);
  // The dog sets off 0.5 s after the lamb and both runs last kRunSeconds, so the dog arrives last
  // and waiting for its tween covers the lamb's too.
  auto& dogRun = MoveToPoint(dog->transform(), dogEnd->transform().position(), nullptr).SetDelay(0.5);
  co_await Await(dogRun);
  sheep->Play("jusang", false);
  dog->Play("kaixin", false);
  running->Stop();
  co_await engine::Seconds(1.0);
}

// ---- Task13GamePage ----

void Task13GamePage::OnInit() {
  TaskPage::OnInit();
  GameControl = GetVariableComponent<Task13GameController>("mGamePanel");
}

void Task13GamePage::OnOpen(const OrvoFramework::UIArgs& args) {
  TaskPage::OnOpen(args);
  StartRoutine(StartScene());
}

engine::Routine Task13GamePage::StartScene() {
  // Without the game there is nothing to wait for, so the scene stops here and the next task is
  // not entered.
  if (GameControl == nullptr) {
    engine::Log::Error("[tractor] task 13 has no game at \"mGamePanel\"");
    co_return;
  }
  double length = 0;
  co_await PlayNarration(Constants::Task13Opening, &length);
  co_await engine::Seconds(length);
  co_await engine::Seconds(1.0);
  co_await GameControl->ShowDog();
  co_await engine::Seconds(1.0);
  co_await GameControl->ShowSheep();
  // Started after both animals are shown, because the lamb's first turn reads the CurrentPoint of
  // each, and Show sets it.
  GameControl->SetGameStart(true);
  // SetGameStart does not wait for the game. The scene resumes here once Sheep::Caught has set the
  // end flag.
  co_await engine::Until([this] { return GameControl->GetGameEnd(); });
  co_await EndScene();
}

engine::Routine Task13GamePage::EndScene() {
  auto tussle = std::make_shared<MultipleClip>();
  // The sound is loaded before the animals are swapped for the tussle, so a slow load does not use
  // up the tussle's time.
  co_await PlayMultiple(Constants::Task13Tussle, tussle);
  GameControl->DaDou();
  co_await engine::Seconds(kTussleSeconds);
  GameControl->EndDaDou();
  tussle->Stop();
  co_await GameControl->MoveHome();
  // The nodes are swapped once MoveHome has returned, just before the gate line is spoken.
  SetNodeActive("mClose", true);
  SetNodeActive("mOpen", false);
  double length = 0;
  co_await PlayNarration(Constants::Task13GateClosing, &length);
  co_await engine::Seconds(length);
  co_await PlayNarration(Constants::Task13Praise, &length);
  co_await engine::Seconds(length);
  co_await engine::Seconds(0.2);
  co_await PlayNarration(Constants::Task13Bark, &length);
  co_await engine::Seconds(length);
  // Called after the last clip has been waited out, so the bark is heard to its end before the
  // page moves on.
  EnterNextTask();
}

}  // namespace orvo::tractor

namespace T = orvo::tractor;

ENGINE_REGISTER_TYPE(T::Task13GamePoint, "Tractor.Task13GamePoint") {
  t.Base<engine::Behaviour>();
  t.Field("PointName", &T::Task13GamePoint::PointName);
  // These lists are the edges of the board: the dog's allowed taps, the lamb's choices and the end
  // of the game all follow from them.
  t.Field("CanMovePoint", &T::Task13GamePoint::CanMovePoint);
}
// CurrentPoint is left out here because Show and RunTo set it during play.
ENGINE_REGISTER_TYPE(T::Task13Animal, "Tractor.Task13Animal") {
  t.Base<engine::Behaviour>();
  t.Field("GameControl", &T::Task13Animal::GameControl);
  t.Field("Group", &T::Task13Animal::Group);
  t.Field("SkeletonAni", &T::Task13Animal::SkeletonAni);
}
ENGINE_REGISTER_TYPE(T::Dog, "Tractor.Dog") {
  t.Base<T::Task13Animal>();
  t.Field("DogRandomPoint", &T::Dog::DogRandomPoint);
  t.Field("Animas", &T::Dog::Animas);
}
ENGINE_REGISTER_TYPE(T::Sheep, "Tractor.Sheep") {
  t.Base<T::Task13Animal>();
  t.Field("SheepRandomPoint", &T::Sheep::SheepRandomPoint);
}
ENGINE_REGISTER_TYPE(T::DaDou, "Tractor.DaDou") {
  t.Base<engine::Behaviour>();
  t.Field("SkeletonAni", &T::DaDou::SkeletonAni);
}
ENGINE_REGISTER_TYPE(T::Task13GameController, "Tractor.Task13GameController") {
  t.Base<engine::Behaviour>();
  // Start wires the taps from this list, so a point whose button is missing from it cannot be
  // chosen by the child, though the lamb may still run there.
  t.Field("PointBtns", &T::Task13GameController::PointBtns);
  t.Field("Dog", &T::Task13GameController::Dog);
  t.Field("Sheep", &T::Task13GameController::Sheep);
  t.Field("DaDouSkeleton", &T::Task13GameController::DaDouSkeleton);
  t.Field("DogEndPoint", &T::Task13GameController::DogEndPoint);
  t.Field("SheepEndPoint", &T::Task13GameController::SheepEndPoint);
}
ENGINE_REGISTER_TYPE(T::Task13GamePage, "Tractor.Task13GamePage") {
  t.Base<T::TaskPage>();
  OrvoFramework::UIResource::Register(t.info(), T::Constants::TemplateOf("Task13GamePage"),
                                      OrvoFramework::UIType::RootUILayer);
}
