#pragma once
// The excavator's process-wide, string-keyed event bus. Handlers registered under one name run in
// registration order; a handler that throws ends that one dispatch (logged), the bus stays usable.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvo::excavator {

using EventArgs = std::vector<std::any>;

// A handler with its identity (the owning object and the operation's name), by which it is unregistered.
struct MyEventHandler {
  const void* target = nullptr;
  std::string method;
  std::function<void(const EventArgs&)> fn;

  explicit operator bool() const { return static_cast<bool>(fn); }
  bool SameAs(const MyEventHandler& other) const { return target == other.target && method == other.method; }
};

struct EventNameDef {
  static constexpr const char* LANGUAGE_TYPE_CHANGED = "LANGUAGE_TYPE_CHANGED";
  static constexpr const char* LOGIN_SUCCESS = "LOGIN_SUCCESS";
  static constexpr const char* LOGIN_FAIL = "LOGIN_FAIL";
  static constexpr const char* PARENTAL_GATE_SUCCESS = "PARENTAL_GATE_SUCCESS";
  static constexpr const char* EXIT_ACCOUNT = "EXIT_ACCOUNT";
};

class EventDispatcher {
 public:
  static constexpr const char* szErrorMessage = "DispatchEvent Error, Event:{0}, Error:{1}, {2}";

  static EventDispatcher& Instance();

  void Regist(const std::string& evt, MyEventHandler handler);
  void UnRegist(const std::string& evt, const MyEventHandler& handler);
  void DispatchEvent(const std::string& evt, const EventArgs& objs = {});
  void ClearEvents(const std::string& key);

  bool IsRegistered(const std::string& evt) const { return listeners.count(evt) != 0; }

 private:
  std::map<std::string, std::vector<MyEventHandler>> listeners;
};

}  // namespace orvo::excavator
