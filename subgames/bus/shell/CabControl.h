#pragma once
// The cab drawn once per visit, and the cab views that show it: every view reads the one index, so all
// of them show the same one of their five cabs.
#include <vector>

#include "engine/core/Component.h"
#include "framework/kernel/GlobalControlBase.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace orvo::kit {
class CabBase;
}  // namespace orvo::kit

namespace orvo::bus {

class CabDataModel : public OrvoFramework::GlobalControlBase {
 public:
  static constexpr int kCabCount = 5;

  int CabIndex = 0;

  // Draws the cab of this visit, 0 to 4.
  void OnReady() override;
  int GetCabIndex() const { return CabIndex; }
};

class CabControlBase : public engine::Behaviour {
 public:
  std::vector<engine::Ref<kit::CabBase>> Cabs;
  CabDataModel* cabDataModel = nullptr;

  void Awake() override;
  // Hides every cab, then shows the drawn one; an index past the list shows none (and says so).
  void RunCab();
  // The light of the chosen cab's clock display, or null.
  engine::SceneObject* GetTimeLight() const;

 private:
  kit::CabBase* Chosen() const;
};

class DefaultCabControl : public CabControlBase {
 public:
  void Start() override { RunCab(); }
};

}  // namespace orvo::bus
