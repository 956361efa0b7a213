#pragma once
// The story's chapter controller: one chapter template on show at a time, the following chapter loaded
// ahead and kept inactive, a step on when a chapter reports its end, a front arrow over chapters already
// finished and a back arrow after a step back. The progress record decides only the front arrow.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "subgames/excavator/core/Singleton.h"
#include "subgames/kit/records/SubGameRecords.h"

namespace orvo::excavator {

class Player;

// A chapter that has shared objects to finish or tidy when it is left.
class IStateExit {
 public:
  virtual ~IStateExit() = default;
  virtual void ExitHandle() = 0;
};

class CanvasMgr : public Singleton<CanvasMgr> {
 public:
  static constexpr std::string_view kTypeName = "CanvasMgr";

  std::vector<std::string> _stateCanvasLocation;
  int _curStateIndex = 0;
  engine::Ref<engine::SceneObject> _frontButton;
  engine::Ref<engine::SceneObject> _backButton;

  engine::Ref<engine::SceneObject> CurStory;
  engine::Ref<engine::SceneObject> _nextStory;
  engine::Ref<engine::SceneObject> _preStory;
  ExcavatorRecordManager RecordManager;

  // The excavator built in assembly: player bars by body variant, arms and buckets by their variants.
  std::vector<std::string> _playerBarsLocation;
  std::vector<std::shared_ptr<engine::TemplateAsset>> _playerArms;
  std::vector<std::shared_ptr<engine::TemplateAsset>> _playerShovels;
  engine::Ref<engine::SceneObject> _player;
  engine::Ref<engine::SceneObject> _playerCanvas;
  engine::Ref<engine::SceneObject> CurPlayerBase;
  engine::Ref<engine::SceneObject> CurPlayerArm;
  engine::Ref<engine::SceneObject> CurPlayerShovel;
  engine::Ref<engine::SceneObject> Car;

  void Start() override;
  void OnDestroy() override;

  void FirstEnter();
  void NextState(bool isMove);
  void LastState(bool isMove);
  void EndAni(bool stop);
  void RefreshLeftAndRightBtnActive(bool refreshLeft);
  // The arrows' bindings.
  void OnFrontArrow() { NextState(true); }
  void OnBackArrow() { LastState(true); }

  bool IsLastProcedure() const { return _curStateIndex + 1 == ChapterCount(); }
  bool IsFristProcedure() const { return _curStateIndex == 0; }
  void SetExcavatorSceneFinished(int sceneID, bool finished) { RecordManager.SetMainTaskSceneFinished(sceneID, finished); }
  void ReturnStartScene();

  void SetPlayerActive(bool baseActive, bool armActive, bool isLeft);
  void ResetPlayerBase(int index);
  void UpdatePlayerDownArm(int index);
  void UpdatePlayerBasket(int index);
  void UpdateCar(engine::SceneObject* car);

  int ChapterCount() const { return static_cast<int>(_stateCanvasLocation.size()); }
  // A forward step asked for before the following chapter arrived, done when it does.
  bool IsStepWaiting() const { return stepWaiting_; }

 private:
  // The rig's script, found through the rig object first.
  Player* Rig() const;
  // Asks for chapter `index`'s template; `arrived` gets it unless a later request of the same kind or a
  // step superseded this one (the late object is destroyed then).
  void Request(int index, int* token, std::function<void(engine::SceneObject*)> arrived);
  void RequestNext();
  void Arrived(engine::SceneObject* chapter, int index, bool active);
  void StopEverything();
  void ShowArrows(bool front, bool back);

  int barToken_ = 0;
  int nextToken_ = 0;
  int currentToken_ = 0;
  bool nextLoading_ = false;
  bool stepWaiting_ = false;
  bool refreshLeft_ = false;
};

}  // namespace orvo::excavator
