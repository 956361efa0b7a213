#pragma once
// Base of every event class. An event class adds its payload, a static Create(...) that takes an object
// from the reference pool and fills it, and a Clear() that resets the payload:
//
//   class ChapterFinished : public EventHandlerBase {
//    public:
//     int SceneId = 0;
//     static ChapterFinished* Create(int sceneId) {
//       auto* e = ReferencePool::Acquire<ChapterFinished>();
//       e->SceneId = sceneId;
//       return e;
//     }
//     void Clear() override { SceneId = 0; }
//   };
//
// Publishing hands the object back to the pool; neither publisher nor handlers keep it afterwards.
#include "framework/kernel/ReferencePool.h"

namespace OrvoFramework {

class EventHandlerBase : public IReference {};

}  // namespace OrvoFramework
