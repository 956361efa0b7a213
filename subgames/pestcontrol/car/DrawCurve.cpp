/*
 * Lays glue pads by copying a template into the pad group, numbering each copy and placing it
 * beside the car. The group is looked up by name when needed and then remembered, and one running
 * count drives both the cap and the pad names. Each early exit returns an empty string, which
 * tells the caller that nothing was laid.
 */
#include "subgames/pestcontrol/car/DrawCurve.h"

#include <cstdio>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "subgames/pestcontrol/car/PestCar.h"
#include "subgames/pestcontrol/shell/PestConstants.h"

namespace orvo::pestcontrol {

namespace {
// %g drops trailing zeros, so 2 is logged as "2" and not "2.000000".
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}
}  // namespace

std::string DrawCurve::AddChongjiao() {
  if (!parentObj) parentObj = engine::SceneObject::Find(std::string(kPadGroupName));
  if (!parentObj || !GameTemplate) {
    if (!GameTemplate) engine::Log::Warning("[pestcontrol] the glue tool has no pad template");
    return "";
  }
  // The cap counts every pad of the visit, and the 21st is the last one laid.
  if (pointsCnt > maxCnt) {
    engine::Log::Info(std::string(kPadCapLog));
    return "";
  }
  auto* pad = engine::Instantiate(*GameTemplate, nullptr);
  if (!pad) return "";
  const auto placement = pad->transform().position();
  pad->SetParent(parentObj.get(), true);
  pad->transform().SetPosition(placement);
  // Counted before naming, so the first pad gets number 1.
  ++pointsCnt;
  pad->SetName(std::string(kPadNamePrefix) + std::to_string(pointsCnt));
  auto* car = GetComponent<PestCar>();
  // The pivot's x scale carries the facing: 1 puts the pad two units to the right, -1 two units to
  // the left. Without a car or pivot it counts as 1.
  const float scale = car && car->Pivot ? car->Pivot->localScale().x : 1.0f;
  const auto position = transform().position() + engine::Vec3{2 * scale, 0, 0};
  pad->transform().SetPosition(position);
  engine::Log::Info(std::string(kPadLog) + Number(scale) + "   pos:   (" + Number(position.x) + ", " + Number(position.y) +
                    ", " + Number(position.z) + ")");
  return pad->name();
}

engine::Vec3 DrawCurve::GetMousePositionInWorldSpace() const {
  auto* camera = engine::Camera::main();
  if (!camera) return {0, 0, 0};
  const auto pointer = engine::Input::mousePosition();
  return camera->ScreenToWorldPoint({pointer.x, pointer.y, camera->transform().position().z - camera->nearClipPlane});
}

}  // namespace orvo::pestcontrol

// The count and the group are run-time state and are not registered, so a new component starts at
// zero.
ENGINE_REGISTER_TYPE(orvo::pestcontrol::DrawCurve, "DrawCurve") {
  t.Base<engine::Behaviour>();
  t.Field("GameTemplate", &orvo::pestcontrol::DrawCurve::GameTemplate);
  t.Field("maxCnt", &orvo::pestcontrol::DrawCurve::maxCnt);
}
