/*
 * Sends a circle along a line once a second until it is stopped. StartMove starts the endless Gas
 * routine and keeps its handle, and EndMove needs that handle to stop it, so EndMove has to come
 * before another StartMove. A circle destroys itself when its path ends, and EndMove destroys
 * those still moving.
 */
#include "subgames/bus/act15/Task15Items.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/RectTransform.h"

namespace orvo::bus {

void Task15GunControl::StartMove() { GasC = StartRoutine(Gas()); }

void Task15GunControl::EndMove() {
  // The routine is stopped first so that no new circle joins the list while it is being emptied of
  // live ones.
  if (GasC) StopRoutine(GasC);
  GasC = {};
  int removed = 0;
  for (auto it = CricleTemplates.rbegin(); it != CricleTemplates.rend(); ++it) {
    if (engine::SceneObject* circle = it->get()) {
      engine::Object::Destroy(circle);
      ++removed;
    }
  }
  engine::Log::Info("[bus] act 15 fuel stopped after " + std::to_string(CricleTemplates.size()) + " circles, " +
                    std::to_string(removed) + " still on the hose");
}

engine::Routine Task15GunControl::Gas() {
  auto* line = LineRenderer.get();
  // This test has to precede the loop, because SendCircle dereferences the template without
  // checking it.
  if (!CricelTemplate || line == nullptr || line->positionCount() == 0) {
    engine::Log::Error("[bus] act 15 has no fuel circle or no hose to send it along");
    co_return;
  }
  while (true) {
    SendCircle();
    co_await engine::Seconds(kEverySeconds);
  }
}

void Task15GunControl::SendCircle() {
  engine::SceneObject* circle = engine::Instantiate(*CricelTemplate, sceneObject());
  if (circle == nullptr) return;
  circle->SetActive(true);
  if (auto* rt = circle->GetComponent<engine::ui::RectTransform>(); rt != nullptr && StartPos)
    rt->SetAnchoredPosition(StartPos->anchoredPosition());
  CricleTemplates.emplace_back(circle);
  // The points are read again for each circle, so if the hose has moved, the next circle follows
  // its new shape.
  std::vector<engine::Vec3> hose;
  if (auto* line = LineRenderer.get()) {
    for (int i = 0; i < line->positionCount(); ++i) hose.push_back(line->WorldPosition(i));
  }
  // The Ref lets the completion callback notice that EndMove has already destroyed the circle.
  engine::Ref<engine::SceneObject> held(circle);
  engine::tween::MovePath(circle->transform(), std::move(hose), kPathSeconds, engine::tween::PathType::Linear,
                          kStepsPerSegment)
      .OnComplete([held] {
        if (held) engine::Object::Destroy(held.get());
      });
}

}  // namespace orvo::bus

ENGINE_REGISTER_TYPE(orvo::bus::Task15GunControl, "Task15GunControl") {
  using T = orvo::bus::Task15GunControl;
  t.Base<engine::Behaviour>();
  t.Field("CricelTemplate", &T::CricelTemplate);
  t.Field("StartPos", &T::StartPos);
  t.Field("LineRenderer", &T::LineRenderer);
  t.Field("GunHand", &T::GunHand);
}
