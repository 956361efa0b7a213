#pragma once
// The middleware's persistent host: the scene object that runs the facade's loads and carries the test ad
// panels. Scene data provides it (the hub's permanent service object); code never creates it. While it
// lives, the sub-games' shell interface (subgames/kit/shellapi) is served by it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "shell/middleware/EditorDummyAD.h"

namespace Dox44::PMiddleWare {

class MiddleWareShellPort;

class OrvolandMiddleWareSceneObject : public engine::Behaviour {
 public:
  // Set when the application quits; the host is then never searched for again.
  static bool IsQuiting;

  engine::Ref<EditorDummyAD> DummyAD;

  // The host in use: the one held, else the first one in the loaded scenes. None logs
  // "Problem during the creation of OrvolandMiddleWareSceneObject".
  static OrvolandMiddleWareSceneObject* Instance();
  // A host is held.
  static bool IsInited();
  // Forgets the host and the quitting flag (a test's fresh start).
  static void ResetForTests();

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  static engine::Ref<OrvolandMiddleWareSceneObject>& Held();

  std::shared_ptr<MiddleWareShellPort> port_;
};

}  // namespace Dox44::PMiddleWare
