#pragma once
// Base of every data model (a "global control"): scene-wide state of a framework scene, such as a
// sub-game's progress record. Data models are catalogue classes named in the scene's data-model list.
#include "engine/core/Reflected.h"

namespace OrvoFramework {

class GlobalControlBase : public engine::Reflected {
 public:
  ~GlobalControlBase() override = default;

  // At scene start, in list order.
  virtual void OnInit() {}
  // At the end of the scene's first frame (after the first OnUpdate).
  virtual void OnReady() {}
  // Every frame.
  virtual void OnUpdate() {}
  // At framework shutdown (scene unload): where records save.
  virtual void OnShutdown() {}
  // When the application is paused (true: sent to the background) and resumed (false); only a data model
  // that got OnInit hears it. Records that must survive the app being killed in the background save here.
  virtual void OnApplicationPause(bool paused) { (void)paused; }
};

}  // namespace OrvoFramework
