#include "framework/tests/FrameworkTestTypes.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/Procedure.h"

namespace OrvoFramework::Tests {
namespace {

// Subtracted when an entry is written; changing it later does not renumber entries already in the
// journal.
long long g_baseFrame = 0;

// typeid on the dereferenced pointer gives the object's real class, so a MainProcedure held as
// ProcedureBase* is still named as such. The null check comes first because typeid of a
// dereferenced null pointer throws.
std::string NameOf(ProcedureBase* procedure) {
  return procedure == nullptr ? "null" : FrameworkType::ShortName(typeid(*procedure));
}

}  // namespace

// Built on the first call and handed out by reference, so entries stay until a caller clears them.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void SetJournalBaseFrame(long long frame) { g_baseFrame = frame; }

// With base frame 10, a note "Timer.Update" made in frame 12 becomes "2:Timer.Update".
void Note(const std::string& what) {
  Journal().push_back(std::to_string(engine::Time::frameCount() - g_baseFrame) + ":" + what);
}

void NotedTimerManager::Update(float elapse, float realElapse) {
  elapse_ = elapse;
  realElapse_ = realElapse;
  // Noted before the base class runs, so entries caused by timers firing in this update come after
  // it.
  Note("Timer.Update");
  TimerManager::Update(elapse, realElapse);
}

void NotedTimerManager::Shutdown() {
  Note("Timer.Shutdown");
  TimerManager::Shutdown();
}

void NotedProcedure::OnEnter(ProcedureBase* last) {
  Note(name_ + ".OnEnter(" + NameOf(last) + ") current=" + NameOf(Procedure::CurrentProcedure()));
}

void FailingModel::OnInit() {
  // Runs first so that "Failing.OnInit" is in the journal before the exception leaves.
  NotedModel::OnInit();
  throw std::runtime_error("record file unreadable");
}

void NotedProcedure::OnLeave(ProcedureBase* next) { Note(name_ + ".OnLeave(" + NameOf(next) + ")"); }

void BootProcedure::OnUpdate() {
  // Keeps "Boot.OnUpdate" ahead of whatever the switch writes.
  NotedProcedure::OnUpdate();
  SwitchProcedure<MainProcedure>();
}

}  // namespace OrvoFramework::Tests

namespace T = OrvoFramework::Tests;
using OrvoFramework::FrameworkType;
using OrvoFramework::GameFrameworkComponent;
using OrvoFramework::GameFrameworkModule;

ENGINE_REGISTER_TYPE(T::IPoolStandIn, "OrvoFramework.Tests.IPoolStandIn") {
  t.Module("OrvoFrameworkTests");
  FrameworkType::MarkInterface(t.info());
}
ENGINE_REGISTER_TYPE(T::IDebuggerStandIn, "OrvoFramework.Tests.IDebuggerStandIn") {
  t.Module("OrvoFrameworkTests");
  FrameworkType::MarkInterface(t.info());
}
ENGINE_REGISTER_TYPE(T::PoolStandIn, "OrvoFramework.Tests.PoolStandIn") {
  t.Module("OrvoFrameworkTests");
  t.Base<GameFrameworkModule>();
  t.Interface<T::IPoolStandIn>();
}
ENGINE_REGISTER_TYPE(T::DebuggerStandIn, "OrvoFramework.Tests.DebuggerStandIn") {
  t.Module("OrvoFrameworkTests");
  t.Base<GameFrameworkModule>();
  t.Interface<T::IDebuggerStandIn>();
}
ENGINE_REGISTER_TYPE(T::NotedTimerManager, "OrvoFramework.Tests.NotedTimerManager") {
  t.Module("OrvoFrameworkTests");
  t.Base<OrvoFramework::TimerManager>();
}
ENGINE_REGISTER_TYPE(T::OtherTimerManager, "OrvoFramework.Tests.OtherTimerManager") {
  t.Module("OrvoFrameworkTests");
  t.Base<T::NotedTimerManager>();
}
ENGINE_REGISTER_TYPE(T::PoolStandInComponent, "OrvoFramework.Tests.PoolStandInComponent") {
  t.Module("OrvoFrameworkTests");
  t.Base<GameFrameworkComponent>();
}
ENGINE_REGISTER_TYPE(T::DebuggerStandInComponent, "OrvoFramework.Tests.DebuggerStandInComponent") {
  t.Module("OrvoFrameworkTests");
  t.Base<GameFrameworkComponent>();
}
ENGINE_REGISTER_TYPE(T::BootProcedure, "TestGame.BootProcedure") {
  t.Module("TestGame");
  t.Base<OrvoFramework::ProcedureBase>();
}
ENGINE_REGISTER_TYPE(T::MainProcedure, "TestGame.MainProcedure") {
  t.Module("TestGame");
  t.Base<OrvoFramework::ProcedureBase>();
}
ENGINE_REGISTER_TYPE(T::ProgressModel, "TestGame.ProgressModel") {
  t.Module("TestGame");
  t.Base<OrvoFramework::GlobalControlBase>();
}
ENGINE_REGISTER_TYPE(T::FailingModel, "TestGame.FailingModel") {
  t.Module("TestGame");
  t.Base<OrvoFramework::GlobalControlBase>();
}
ENGINE_REGISTER_TYPE(T::OtherModel, "TestGame.OtherModel") {
  t.Module("TestGame");
  t.Base<OrvoFramework::GlobalControlBase>();
}
