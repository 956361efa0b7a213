/*
 * Turns the move requests collected since the last update into one step of the picture, then
 * checks its edge markers against those of the screen frame and takes back a step that uncovers
 * too much. The request flags, BGLastPos and BGInitPos carry the state between frames. Start has
 * to run first, because it records the position that the larger correction returns to.
 */
#include "subgames/excavator/sidemodes/garden/BGSceneControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace orvo::excavator {

namespace {

float Y(const engine::Ref<engine::Transform>& t) { return t ? t->position().y : 0.0f; }
float X(const engine::Ref<engine::Transform>& t) { return t ? t->position().x : 0.0f; }

}  // namespace

void BGSceneControl::Start() {
  BGInitPos = transform().position();
  BGLastPos = BGInitPos;
}

// A pair with a missing marker keeps its gap of 0, which exceeds neither limit, so that edge is
// simply not checked.
BGSceneControl::Gaps BGSceneControl::FrameGaps() const {
  Gaps g;
  if (UpInUI && UpInBG) g.up = Y(UpInUI) - Y(UpInBG);
  if (DownInBG && DownInUI) g.down = Y(DownInBG) - Y(DownInUI);
  if (RightInUI && RightInBG) g.right = X(RightInUI) - X(RightInBG);
  if (LeftInBG && LeftInUI) g.left = X(LeftInBG) - X(LeftInUI);
  return g;
}

void BGSceneControl::Update() {
  auto& own = transform();
  const float s = own.localScale().x;
  // Above scale 1.5 the range gets an extra half: scale 1.5 gives 6 * 1.5 * 1 = 9 units each way,
  // scale 2 gives 6 * 2 * 1.5 = 18.
  const float k = s > 1.5f ? 1.5f : 1.0f;
  if (auto* constraint = positionConstraint.get()) {
    const float half = kHalfRange * s * k * constraintUnit;
    constraint->min = {-half, 0};
    constraint->max = {half, 0};
  }

  const float step = speedRatio * static_cast<float>(speed) * engine::Time::deltaTime();
  engine::Vec3 p = own.position();
  // The picture moves against the requested direction, so the view seems to travel that way. With
  // speedRatio 3, speed 100 and a frame of 0.02 s the step is 6.
  if (ToMoveUp) p.y -= step;
  if (ToMoveDown) p.y += step;
  if (ToMoveRight) p.x -= step;
  if (ToMoveLeft) p.x += step;
  // Requests last one update; a caller that wants continued movement must ask again.
  ToMoveUp = ToMoveDown = ToMoveRight = ToMoveLeft = false;
  if (p != own.position()) own.SetPosition(p);

  // Measured after the step, and each axis is restored alone, so a blocked vertical move still
  // lets the horizontal one through.
  const Gaps moved = FrameGaps();
  if (moved.Vertical(kBackToLast) || moved.Horizontal(kBackToLast)) {
    p = own.position();
    if (moved.Vertical(kBackToLast)) p.y = BGLastPos.y;
    if (moved.Horizontal(kBackToLast)) p.x = BGLastPos.x;
    own.SetPosition(p);
  }
  BGLastPos = own.position();

  // The gaps are measured again because the correction above may have closed them. A gap of 0.2
  // only undoes the step; one still above 0.3 here sends both axes to the start.
  const Gaps now = FrameGaps();
  if (now.Vertical(kBackToStart) || now.Horizontal(kBackToStart)) own.SetPosition(BGInitPos);
}

void BGSceneControl::SetSelection(bool on) {
  if (auto* selection = fingerSelection.get()) selection->SetEnabled(on);
}

}  // namespace orvo::excavator

ENGINE_REGISTER_TYPE(orvo::excavator::BGSceneControl, "BGSceneControl") {
  using M = orvo::excavator::BGSceneControl;
  t.Base<engine::Behaviour>();
  t.Field("UpInBG", &M::UpInBG);
  t.Field("DownInBG", &M::DownInBG);
  t.Field("LeftInBG", &M::LeftInBG);
  t.Field("RightInBG", &M::RightInBG);
  t.Field("UpInUI", &M::UpInUI);
  t.Field("DownInUI", &M::DownInUI);
  t.Field("LeftInUI", &M::LeftInUI);
  t.Field("RightInUI", &M::RightInUI);
  t.Field("speed", &M::speed);
  t.Field("speedRatio", &M::speedRatio);
  t.Field("positionConstraint", &M::positionConstraint);
  t.Field("fingerSelection", &M::fingerSelection);
  t.Field("constraintUnit", &M::constraintUnit);
  t.Method("SetToMoveRight", &M::SetToMoveRight);
  t.Method("SetToMoveLeft", &M::SetToMoveLeft);
  t.Method("SetToMoveUp", &M::SetToMoveUp);
  t.Method("SetToMoveDown", &M::SetToMoveDown);
  t.Method("SetTapfySelected", &M::SetTapfySelected);
  t.Method("DisableSetTapfySelected", &M::DisableSetTapfySelected);
}
