/*
 * Sends each named request through the one owned connection, which writes it to the log, and turns
 * an incoming message into a bus event of the same name with an empty argument list.
 */
#include "subgames/excavator/core/ConnectMgr.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "subgames/excavator/core/EventDispatcher.h"

namespace orvo::excavator {

void TestEditorConnect::EngineCall(const std::string& methodName, const std::string& message) {
  engine::Log::Info("EngineCall " + methodName + (message.empty() ? "" : " " + message));
}

ConnectMgr::ConnectMgr() : _Connect(std::make_unique<TestEditorConnect>()) {}

void ConnectMgr::CallEngine(const std::string& message) {
  engine::Log::Info("CallEngine " + message);
  EventDispatcher::Instance().DispatchEvent(message, {});
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::ConnectMgr, "ConnectMgr") { t.Base<engine::Behaviour>(); }
