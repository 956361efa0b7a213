#pragma once
// The hub's game manager as a sub-game reaches it: through its single instance, for SubTaskOver only.
// Forwards to the installed shell port (ShellPort.h).
namespace orvo::kit {

class OrvoGameManager {
 public:
  static OrvoGameManager& Instance();
  // Reports that the running sub-game has ended; the sub-game scene stays loaded behind the result page.
  void SubTaskOver();

 private:
  OrvoGameManager() = default;
};

}  // namespace orvo::kit
