/*
 * Carries calls to the Android side through one installed peer and brings messages back to
 * receivers looked up by object name. The peer and the receiver table are process-wide and share
 * one mutex, which is released before a peer or receiver runs. With a DesktopBridgePeer installed,
 * a call is recorded, its scripted result is returned at once, and the replies are posted to the
 * main thread, where Deliver hands them to the receivers.
 */
#include "engine/platform/AndroidBridge.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine::platform {
namespace {
std::mutex gMutex;
std::map<std::string, BridgeReceivers::Receiver>& Receivers() {
  static std::map<std::string, BridgeReceivers::Receiver> receivers;
  return receivers;
}
std::shared_ptr<BridgePeer>& Peer() {
  static std::shared_ptr<BridgePeer> peer;
  return peer;
}
}  // namespace

BridgeMessage BridgeMessage::Parse(const std::string& text) {
  // Only the first colon splits, so "a:b:c" gives type "a" and body "b:c", and a JSON body keeps
  // its own colons.
  auto colon = text.find(':');
  if (colon == std::string::npos) return {text, "", false};
  return {text.substr(0, colon), text.substr(colon + 1), true};
}

void BridgeReceivers::Register(const std::string& objectName, Receiver receiver) {
  std::lock_guard lock(gMutex);
  Receivers()[objectName] = std::move(receiver);
}
void BridgeReceivers::Unregister(const std::string& objectName) {
  std::lock_guard lock(gMutex);
  Receivers().erase(objectName);
}
bool BridgeReceivers::Deliver(const std::string& objectName, const std::string& method,
                              const std::string& message) {
  // Copied out under the lock and called after it is released, so a receiver may itself register,
  // unregister or deliver without deadlocking on the non-recursive mutex.
  Receiver receiver;
  {
    std::lock_guard lock(gMutex);
    auto it = Receivers().find(objectName);
    if (it != Receivers().end()) receiver = it->second;
  }
  if (!receiver) {
    // Only the type: bodies can carry tokens.
    Log::Warning("bridge message for \"" + objectName + "." + method + "\" dropped: no such receiver (type " +
                 BridgeMessage::Parse(message).type + ")");
    return false;
  }
  receiver(method, BridgeMessage::Parse(message));
  return true;
}
void BridgeReceivers::Clear() {
  std::lock_guard lock(gMutex);
  Receivers().clear();
}

BridgeResult AndroidBridge::Call(const std::string& method, const std::vector<BridgeArg>& args) {
  // This reference keeps the peer alive through the call even if InstallPeer replaces it on
  // another thread meanwhile.
  std::shared_ptr<BridgePeer> peer;
  {
    std::lock_guard lock(gMutex);
    peer = Peer();
  }
  if (!peer) {
    // How a desktop is, not a fault: the caller learns it from the result.
    Log::Debug("bridge call " + method + ": " + kNotOnAndroid);
    return {false, "", kNotOnAndroid};
  }
  return peer->Call(method, args);
}
bool AndroidBridge::IsAvailable() {
  std::lock_guard lock(gMutex);
  return Peer() != nullptr;
}
void AndroidBridge::InstallPeer(std::shared_ptr<BridgePeer> peer) {
  std::lock_guard lock(gMutex);
  Peer() = std::move(peer);
}

void DesktopBridgePeer::Answer(const std::string& method, std::vector<Reply> replies, std::string value) {
  std::lock_guard lock(mutex_);
  scripts_[method] = Script{true, std::move(value), "", std::move(replies)};
}
void DesktopBridgePeer::Fail(const std::string& method, std::string error) {
  std::lock_guard lock(mutex_);
  scripts_[method] = Script{false, "", std::move(error), {}};
}
BridgeResult DesktopBridgePeer::Call(const std::string& method, const std::vector<BridgeArg>& args) {
  Script script;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the lookup, so Calls() also lists calls that had no script.
    calls_.push_back({method, args});
    auto it = scripts_.find(method);
    if (it == scripts_.end()) return {false, "", "no scripted answer for " + method};
    script = it->second;
  }
  if (!script.ok) return {false, "", script.error};
  // Each reply is captured by value because the local script may be gone when the posted task
  // runs.
  for (auto& reply : script.replies)
    MainThread::Post([reply] { BridgeReceivers::Deliver(reply.receiver, reply.method, reply.message); });
  return {true, script.value, ""};
}
std::vector<DesktopBridgePeer::Received> DesktopBridgePeer::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

}  // namespace engine::platform
