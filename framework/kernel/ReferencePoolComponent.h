#pragma once
// Switches the reference pool's strict check for a framework scene: set when the component starts, from
// its scene setting.
#include <cstdint>

#include "framework/kernel/GameFrameworkComponent.h"

namespace OrvoFramework {

enum class ReferenceStrictCheckType : uint8_t {
  AlwaysEnable = 0,
  OnlyEnableWhenDevelopment = 1,
  OnlyEnableInEditor = 2,
  AlwaysDisable = 3,
};

class ReferencePoolComponent : public GameFrameworkComponent {
 public:
  ReferencePoolComponent();

  // Scene setting.
  ReferenceStrictCheckType m_EnableStrictCheck = ReferenceStrictCheckType::AlwaysEnable;

  bool EnableStrictCheck() const;
  // Switching it on logs that the check slows the pool down.
  void SetEnableStrictCheck(bool value);

  // What a setting means in this build: development builds are those without NDEBUG; there is no editor.
  static bool StrictCheckFor(ReferenceStrictCheckType setting);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace OrvoFramework
