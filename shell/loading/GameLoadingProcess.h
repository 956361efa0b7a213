#pragma once
// The loading element of the scene "Loading": a state machine that runs the start-up steps in a fixed
// order (SDK placeholder, supplementary metadata, content update with code modules and tables, done),
// a progress model for the loading view, and the completion action the scene's entry component sets.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/elements/GenericSceneElement.h"
#include "shell/loading/GameLoadingModel.h"

namespace orvo::shell {

class GameLoadingUI;

enum class GameLoadingProcessState { Null = 0, SDKInitLogin = 1, LoadMetadataAOT = 2, Hotfix = 3, Completed = 4 };
std::string ToString(GameLoadingProcessState state);

class GameLoadingProcess
    : public Dox44::SElement::GenericSceneElement<GameLoadingProcess, GameLoadingProcessState> {
 public:
  GameLoadingModel* Model = nullptr;
  engine::Ref<GameLoadingUI> ventGameUI;
  std::function<void()> onLoadingCompleted = [] {};

  void OnInit(std::any data) override;
  // Enters the first state; the view calls it when the intro video has ended.
  void StartLoading();
  // Only stores the completion action.
  void StartLoading(std::function<void()> completed);
  void LoadingCompleted();
  // Writes to the log (the error channel when isError); an important text also goes on the info line.
  void DebugLog(const std::string& text, bool isImportant = false, bool isError = false);

  // The work of a state, as a routine hosted here whose first step runs on the next frame.
  void RunJob(engine::Routine work);

 private:
  static engine::Routine NextFrameThen(engine::Routine work);
};

// Controller without work: sign-in is optional and not part of start-up.
class GameLogin : public Dox44::SElement::ElementBehavior<GameLoadingProcess> {
 public:
  void StartLogin() {}
  void LoginWXCompleted();
};

// Text wrapped in pure red or pure green colour markup.
std::string Red(const std::string& text);
std::string Green(const std::string& text);

}  // namespace orvo::shell
