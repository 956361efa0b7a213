#pragma once
// The part of a finite state machine that does not depend on its owner's class: what the FSM module
// needs to list, update and shut down machines of every owner class together.
#include <optional>
#include <string>
#include <typeindex>

#include "framework/kernel/TypeNamePair.h"

namespace OrvoFramework {

class FsmBase {
 public:
  virtual ~FsmBase() = default;

  const std::string& Name() const { return _name; }
  // The owner class's full name, followed by "." and the name when the name is not empty.
  std::string FullName() const { return TypeNamePair(OwnerType(), _name).ToString(); }

  virtual std::type_index OwnerType() const = 0;
  virtual int FsmStateCount() const = 0;
  virtual bool IsRunning() const = 0;
  virtual bool IsDestroyed() const = 0;
  // The current state's class full name, or nothing while the machine is not running.
  virtual std::optional<std::string> CurrentStateName() const = 0;
  virtual float CurrentStateTime() const = 0;
  virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
  // Hands the machine back to the reference pool, which clears it.
  virtual void Shutdown() = 0;

 protected:
  void SetName(const std::string* name) { _name = name != nullptr ? *name : std::string(); }

  std::string _name;
};

}  // namespace OrvoFramework
