#pragma once
// Classes that the framework scenes of the tests name: stand-in modules of several priorities with
// their components, the timer module with a journal of its updates, game procedures and data models of
// a "TestGame" code module, all writing what happens to one journal.
#include <string>
#include <vector>

#include "framework/kernel/GameFrameworkComponent.h"
#include "framework/kernel/GameFrameworkModule.h"
#include "framework/kernel/GlobalControlBase.h"
#include "framework/kernel/ProcedureBase.h"
#include "framework/timers/TimerManager.h"

namespace OrvoFramework::Tests {

// "frame:what", the frame counted from the frame the scene was created in.
std::vector<std::string>& Journal();
void SetJournalBaseFrame(long long frame);
void Note(const std::string& what);

// Stand-in module interfaces and modules, named as framework types.
class IPoolStandIn {
 public:
  virtual ~IPoolStandIn() = default;
};
class IDebuggerStandIn {
 public:
  virtual ~IDebuggerStandIn() = default;
};

class NotedModule : public GameFrameworkModule {
 public:
  explicit NotedModule(std::string name) : name_(std::move(name)) {}
  void Update(float, float) override { Note(name_ + ".Update"); }
  void Shutdown() override { Note(name_ + ".Shutdown"); }

 private:
  std::string name_;
};

class PoolStandIn : public NotedModule, public IPoolStandIn {
 public:
  PoolStandIn() : NotedModule("Pool") {}
  int Priority() const override { return 6; }
};
class DebuggerStandIn : public NotedModule, public IDebuggerStandIn {
 public:
  DebuggerStandIn() : NotedModule("Debugger") {}
  int Priority() const override { return -1; }
};

// The timer module, noting its updates and the times it was given.
class NotedTimerManager : public TimerManager {
 public:
  void Update(float elapse, float realElapse) override;
  void Shutdown() override;
  float LastElapse() const { return elapse_; }
  float LastRealElapse() const { return realElapse_; }

 private:
  float elapse_ = -1;
  float realElapse_ = -1;
};
// A second class for the same interface: a later scene that names it still gets the first mapping.
class OtherTimerManager : public NotedTimerManager {};

class PoolStandInComponent : public GameFrameworkComponent {
 protected:
  void Awake() override { AwakeService<IPoolStandIn>("Object pool manager is invalid."); }
};
class DebuggerStandInComponent : public GameFrameworkComponent {
 protected:
  void Awake() override { AwakeService<IDebuggerStandIn>("Debugger manager is invalid."); }
};

// Procedures of the game module: the bootstrap switches to the main procedure on its first update.
class NotedProcedure : public ProcedureBase {
 public:
  explicit NotedProcedure(std::string name) : name_(std::move(name)) {}
  void OnInit() override { Note(name_ + ".OnInit"); }
  void OnEnter(ProcedureBase* last) override;
  void OnUpdate() override { Note(name_ + ".OnUpdate"); }
  void OnLeave(ProcedureBase* next) override;

 private:
  std::string name_;
};
class BootProcedure : public NotedProcedure {
 public:
  BootProcedure() : NotedProcedure("Boot") {}
  void OnUpdate() override;
};
class MainProcedure : public NotedProcedure {
 public:
  MainProcedure() : NotedProcedure("Main") {}
};

class NotedModel : public GlobalControlBase {
 public:
  explicit NotedModel(std::string name) : name_(std::move(name)) {}
  void OnInit() override { Note(name_ + ".OnInit"); }
  void OnReady() override { Note(name_ + ".OnReady"); }
  void OnUpdate() override { Note(name_ + ".OnUpdate"); }
  void OnShutdown() override { Note(name_ + ".OnShutdown"); }

 private:
  std::string name_;
};
class ProgressModel : public NotedModel {
 public:
  ProgressModel() : NotedModel("Progress") {}
};
class OtherModel : public NotedModel {
 public:
  OtherModel() : NotedModel("Other") {}
};
// Its OnInit fails part of the way, like a record whose file could not be read.
class FailingModel : public NotedModel {
 public:
  FailingModel() : NotedModel("Failing") {}
  void OnInit() override;
};

}  // namespace OrvoFramework::Tests
