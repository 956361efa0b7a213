#pragma once
// What the racer's playing field shares: creating an object from a built-in "ResTemplateUI/" template at
// a spot, the tags that tell objects apart on contact, and stepping a transform towards a point.
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace orvo::excavator {

namespace RaceTags {
inline constexpr std::string_view vehicle = "vehicle";
inline constexpr std::string_view end = "end";
inline constexpr std::string_view readFirst = "readFirst";
inline constexpr std::string_view readSecond = "readSecond";
inline constexpr std::string_view readThird = "readThird";
inline constexpr std::string_view slurry = "slurry";
}  // namespace RaceTags

inline constexpr std::string_view kTemplateFolder = "ResTemplateUI/";

// Creates "ResTemplateUI/" + name at the world point `at`, unrotated, under `parent`, and logs
// "get <kind> success" or "get <kind> failed". Null when the template is missing or broken.
engine::SceneObject* CreateRaceObject(std::string_view name, engine::Transform* parent, engine::Vec3 at,
                                      std::string_view kind);

bool HasTag(const engine::SceneObject* object, std::string_view tag);
std::string TagOf(const engine::SceneObject* object);

engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep);
// Within `range` of the point on both x and y.
bool Near(engine::Vec3 a, engine::Vec3 b, float range);

// One step of `moved` towards `point` at `speed` units a second; within `range` (x and y) it is put on the
// point and the step says so.
bool StepTowards(engine::Transform& moved, engine::Vec3 point, float speed, float range);

}  // namespace orvo::excavator
