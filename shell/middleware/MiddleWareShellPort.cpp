/*
 * Translates the sub-games' shell calls into calls on the middleware facade or on the hub's
 * handlers. Loads, unload and adverts are passed straight on, with the requested type dropped.
 * Visit calls look up the handler at the moment of the call, so handlers may be installed or
 * replaced at any time. The port object itself holds no state.
 */
#include "shell/middleware/MiddleWareShellPort.h"

#include "engine/core/Log.h"
#include "shell/middleware/OrvolandMiddleWare.h"

namespace Dox44::PMiddleWare {

namespace {
// An empty handler is an expected state, not an error: the call is logged under its name and
// otherwise ignored.
void Forward(const std::function<void()>& handler, const char* call) {
  if (handler)
    handler();
  else
    engine::Log::Warning(std::string(call) + ": the hub's game manager is not there");
}
}  // namespace

MiddleWareShellPort::VisitHandlers& MiddleWareShellPort::Handlers() {
  // Shared by all port instances, so the handlers can be set before a host wakes and outlast any
  // one port.
  static VisitHandlers handlers;
  return handlers;
}

// Replaces all three handlers together; a member left empty goes back to logging.
void MiddleWareShellPort::SetVisitHandlers(VisitHandlers handlers) { Handlers() = std::move(handlers); }

// The kit casts what arrives to the type it asked for, so the load takes any asset at the address.
void MiddleWareShellPort::LoadAsync(std::string location, std::type_index, AssetCallback onCompleted) {
  OrvolandMiddleWare::LoadAsync<engine::Asset>(std::move(location), std::move(onCompleted));
}

engine::Routine MiddleWareShellPort::IELoadAsync(std::string location, std::type_index, AssetCallback onCompleted) {
  return OrvolandMiddleWare::IELoadAsync<engine::Asset>(std::move(location), std::move(onCompleted));
}

void MiddleWareShellPort::InstantiateSceneObjectAsync(std::string location, SceneObjectCallback onCompleted) {
  OrvolandMiddleWare::InstantiateSceneObjectAsync(std::move(location), std::move(onCompleted));
}

void MiddleWareShellPort::LoadSceneAsync(std::string location, engine::LoadSceneMode mode) {
  OrvolandMiddleWare::LoadSceneAsync(std::move(location), mode);
}

engine::Routine MiddleWareShellPort::IELoadSceneAsync(std::string location, engine::LoadSceneMode mode) {
  return OrvolandMiddleWare::IELoadSceneAsync(std::move(location), mode);
}

void MiddleWareShellPort::Unload() { OrvolandMiddleWare::Unload(); }

void MiddleWareShellPort::ShowRewardedAd(std::string placement, std::string parameter, AdCallback onResult) {
  // The facade takes both strings by const reference, so only the callback is worth moving.
  OrvolandMiddleWare::ShowRewardedAd(placement, parameter, std::move(onResult));
}

// Only asks whether a host is held; unlike Instance() it neither searches the scene nor logs.
bool MiddleWareShellPort::IsInited() { return OrvolandMiddleWareSceneObject::IsInited(); }

void MiddleWareShellPort::SubTaskOver() { Forward(Handlers().subTaskOver, "SubTaskOver"); }
void MiddleWareShellPort::ClickBackHomeEntry() { Forward(Handlers().clickBackHomeEntry, "ClickBackHomeEntry"); }
void MiddleWareShellPort::BackHome() { Forward(Handlers().backHome, "BackHome"); }

}  // namespace Dox44::PMiddleWare
