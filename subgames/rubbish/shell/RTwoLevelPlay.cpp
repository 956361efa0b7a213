/*
 * Switches one object of a pair on and the other off, setting both on every call so the earlier
 * state doesn't matter. Choosing a level leaves its picture or stage as it was.
 */
#include "subgames/rubbish/shell/RTwoLevelPlay.h"

#include "engine/core/TypeBuilder.h"
#include "subgames/rubbish/shell/RSceneObjects.h"

namespace orvo::rubbish {

// Levels count from 1, pictures and stages from 0; any other number hides both.
void RTwoLevelPlay::StartLevel(int level) {
  SetActive(level1, level == 1);
  SetActive(level2, level == 2);
}

void RTwoLevelPlay::StartLevel1Turn(int index) {
  SetActive(level1State1, index == 0);
  SetActive(level1State2, index == 1);
}

void RTwoLevelPlay::ShowLevel2Stage(int index) {
  SetActive(level2State1, index == 0);
  SetActive(level2State2, index == 1);
}

}  // namespace orvo::rubbish

namespace R = orvo::rubbish;

ENGINE_REGISTER_TYPE(R::RTwoLevelPlay, "RTwoLevelPlay") {
  t.Base<OrvoFramework::UILogicBase>();
  t.Field("level1", &R::RTwoLevelPlay::level1);
  t.Field("level1State1", &R::RTwoLevelPlay::level1State1);
  t.Field("level1State2", &R::RTwoLevelPlay::level1State2);
  t.Field("level2", &R::RTwoLevelPlay::level2);
  t.Field("level2State1", &R::RTwoLevelPlay::level2State1);
  t.Field("level2State2", &R::RTwoLevelPlay::level2State2);
}
