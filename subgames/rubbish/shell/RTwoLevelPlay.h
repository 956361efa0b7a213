#pragma once
// The play part of a chapter with an explanation level of two pictures and a game level of two stages
// (chapters 9 and 14): showing one level, one explanation picture and one stage scene at a time.
#include "engine/core/SceneObject.h"
#include "framework/pages/UILogicBase.h"

namespace orvo::rubbish {

class RTwoLevelPlay : public OrvoFramework::UILogicBase {
 public:
  engine::Ref<engine::SceneObject> level1;
  engine::Ref<engine::SceneObject> level1State1;
  engine::Ref<engine::SceneObject> level1State2;
  engine::Ref<engine::SceneObject> level2;
  engine::Ref<engine::SceneObject> level2State1;
  engine::Ref<engine::SceneObject> level2State2;

  // Level 1 or 2 shown, the other hidden.
  void StartLevel(int level);
  // The explanation picture: 0 the first, 1 the second.
  void StartLevel1Turn(int index);

 protected:
  // The stage scene of level 2: 0 the first, 1 the second.
  void ShowLevel2Stage(int index);
};

}  // namespace orvo::rubbish
