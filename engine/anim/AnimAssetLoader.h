#pragma once
// Readers for the animation content files. Each takes the file's text and a source name for log lines;
// damaged JSON, a missing required field or a wrong type is logged (naming the source and the field) and
// gives no asset (null). Optional fields take the defaults shown.
//
// *.anim - AnimationClip
//   { "name": "DoorOpen",                       required
//     "length": 1.0,                            default: the latest key or event time
//     "frameRate": 60,
//     "wrapMode": "Once",                       "Once" | "Loop" | "PingPong" | "ClampForever"
//     "loop": false,                            true is a shorthand for "wrapMode": "Loop"
//     "curves": [
//       { "path": "Door", "component": "Transform", "property": "localPosition.x",   property required
//         "type": "float",                      "float" | "bool" | "reference" ("bool" for "m_IsActive")
//         "tangents": "linear",                 "linear" | "flat" | "constant": for keys without tangents
//         "preWrap": "Clamp", "postWrap": "Clamp",   "Clamp" | "Loop" | "PingPong"
//         "keys": [ [0, 0], [0.5, 2, 0, 0], {"time": 1, "value": 5, "in": 0, "out": 0} ] },   required
//       { "path": "Icon", "property": "sprite", "type": "reference",
//         "keys": [ {"time": 0, "value": "Assets/Art/a.png"}, [0.5, "Assets/Art/b.png"] ] } ],
//     "events": [ { "time": 0.5, "function": "OnHit", "string": "", "int": 0, "float": 0 } ] }
//   Keys are [time, value] or [time, value, inTangent, outTangent]; bool keys are 0/1 or true/false and
//   always step.
//
// *.controller - AnimatorController
//   { "name": "Door",                                                   required
//     "parameters": [ { "name": "Open", "type": "trigger" },            "float" | "int" | "bool" | "trigger"
//                     { "name": "Count", "type": "int", "default": 0 } ],
//     "layers": [
//       { "name": "Base Layer", "defaultState": "Idle",                 defaultState: the first state
//         "states": [
//           { "name": "Idle", "clip": "Assets/Anim/Idle.anim", "speed": 1, "tag": "",   name required
//             "transitions": [
//               { "to": "Open",                                         required
//                 "conditions": [ { "mode": "If", "parameter": "Open", "threshold": 0 } ],
//                 "hasExitTime": false, "exitTime": 1, "duration": 0, "offset": 0 } ] } ],
//         "anyState": [ { "to": "Idle", "conditions": [...], "canTransitionToSelf": true } ] } ] }
//   Condition modes: "If", "IfNot" (bool, trigger), "Greater", "Less", "Equals", "NotEqual" (int, float).
//   A state without "clip" runs one-second loops. Without "layers", top-level
//   "states", "defaultState" and "anyState" form one layer named "Base Layer". Destinations, default states
//   and condition parameters must exist.
//
// *.skeleton - SkeletonData
//   { "name": "Hero",                                                   required
//     "skins": ["default", "red"],                                      default: ["default"]
//     "animations": [ { "name": "idle", "duration": 1.0,               both required
//                       "events": [ { "name": "step", "time": 0.5,                 name, time required
//                                     "int": 0, "float": 0, "string": "" } ] } ],
//     "defaultMix": 0,
//     "mixes": [ { "from": "idle", "to": "walk", "duration": 0.2 } ] }
#include <memory>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"

namespace engine::anim {

std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, std::string_view source);
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text, std::string_view source);
std::shared_ptr<SkeletonData> ParseSkeletonData(std::string_view text, std::string_view source);

}  // namespace engine::anim
