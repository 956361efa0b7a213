#pragma once
// The glue tool's pads: each chongjiao swing on a glue level lays one pad two units ahead of the car
// into the level's pad group, up to a cap counted over the whole visit.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"

namespace orvo::pestcontrol {

class DrawCurve : public engine::Behaviour {
 public:
  std::shared_ptr<engine::TemplateAsset> GameTemplate;
  int maxCnt = 20;
  int pointsCnt = 0;
  engine::Ref<engine::SceneObject> parentObj;

  // Lays one pad and returns its name; "" without a group or a template, or past the cap.
  std::string AddChongjiao();
  // The pointer on the world plane at the camera's z minus its near clip distance.
  engine::Vec3 GetMousePositionInWorldSpace() const;
};

}  // namespace orvo::pestcontrol
