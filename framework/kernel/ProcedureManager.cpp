/*
 * Holds one procedure per concrete class and runs the current one each frame. Initialize fills the
 * map, StartProcedure is simply a switch with no predecessor, and later switches pick their target
 * from the same map. An unknown class is logged and leaves the current procedure running.
 */
#include "framework/kernel/ProcedureManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/Log.h"

namespace OrvoFramework {

// Leaves the current procedure and its time alone, so a full restart calls ShutdownProcedure
// first.
void ProcedureManager::Initialize(std::vector<std::shared_ptr<ProcedureBase>> procedures) {
  Procedures.clear();
  for (auto& procedure : procedures) {
    if (!procedure) continue;
    const std::type_index type(typeid(*procedure));
    if (Procedures.count(type) != 0) {
      // Straight to the engine log, as the flow set-up reports its own duplicates.
      engine::Log::Error("Procedure " + FrameworkType::ShortName(type) + " has already existed!");
      continue;
    }
    // OnInit runs before the procedure enters the map. With A, B and C in the list, B's OnInit can
    // look up A but neither itself nor C.
    procedure->OnInit();
    Procedures.emplace(type, std::move(procedure));
  }
}

void ProcedureManager::ShutdownProcedure() {
  mCurrentProcedure.reset();
  mCurrentProcedureTime = 0.0f;
  Procedures.clear();
}

bool ProcedureManager::HasProcedure(std::type_index procedureType) const { return Procedures.count(procedureType) != 0; }

ProcedureBase* ProcedureManager::GetProcedure(std::type_index procedureType) const {
  auto it = Procedures.find(procedureType);
  if (it == Procedures.end()) {
    Log::Error("获取流程失败：不存在流程  {0} 或者流程未激活！", FrameworkType::ShortName(procedureType));
    return nullptr;
  }
  return it->second.get();
}

void ProcedureManager::SwitchProcedure(std::type_index type) {
  auto it = Procedures.find(type);
  if (it == Procedures.end()) {
    Log::Error("切换流程失败：不存在流程 {0} 或者流程未激活！", FrameworkType::ShortName(type));
    return;
  }
  // Local shared copies keep both procedures alive through the two hooks, even if a hook empties
  // the map. Switching to the class already current is allowed and runs OnLeave and OnEnter on the
  // same object.
  std::shared_ptr<ProcedureBase> last = mCurrentProcedure;
  std::shared_ptr<ProcedureBase> next = it->second;
  if (last) last->OnLeave(next.get());
  next->OnEnter(last.get());
  mCurrentProcedure = std::move(next);
  mCurrentProcedureTime = 0.0f;
}

void ProcedureManager::Update(float elapseSeconds, float) {
  if (!mCurrentProcedure) return;
  // The copy keeps the object alive if OnUpdate switches or shuts down the flow.
  const std::shared_ptr<ProcedureBase> current = mCurrentProcedure;
  // Time is added before the hook, so with 0.02 s frames the first OnUpdate after a switch reads
  // 0.02, not 0.
  mCurrentProcedureTime += elapseSeconds;
  current->OnUpdate();
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::IProcedureManager, "OrvoFramework.IProcedureManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}

ENGINE_REGISTER_TYPE(OrvoFramework::ProcedureBase, "OrvoFramework.ProcedureBase") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Abstract();
}

ENGINE_REGISTER_TYPE(OrvoFramework::ProcedureManager, "OrvoFramework.ProcedureManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkModule>();
  t.Interface<OrvoFramework::IProcedureManager>();
}
