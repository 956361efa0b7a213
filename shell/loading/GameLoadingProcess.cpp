/*
 * Sets up the loading element: the progress model, the view, the controllers, and four states with
 * the transitions between them. StartLoading() enters the first state; states hand their work to
 * RunJob as routines and report through DebugLog. At the end LoadingCompleted runs the action that
 * the other StartLoading stored. OnInit must come first, since the model and the states do not
 * exist before it.
 */
#include "shell/loading/GameLoadingProcess.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/extensions/TextStrHelper.h"
#include "shell/loading/GameLoadingProgressControl.h"
#include "shell/loading/GameLoadingStates.h"
#include "shell/loading/GameLoadingUI.h"

namespace orvo::shell {

std::string ToString(GameLoadingProcessState state) {
  switch (state) {
    case GameLoadingProcessState::Null: return "Null";
    case GameLoadingProcessState::SDKInitLogin: return "SDKInitLogin";
    case GameLoadingProcessState::LoadMetadataAOT: return "LoadMetadataAOT";
    case GameLoadingProcessState::Hotfix: return "Hotfix";
    case GameLoadingProcessState::Completed: return "Completed";
  }
  // Reached only by a number outside the enum, which is printed as digits: a cast 7 gives "7".
  return std::to_string(static_cast<int>(state));
}

std::string Red(const std::string& text) { return Dox44::Utils::TextStrHelper::IncludeColor(text, engine::Color(1, 0, 0, 1)); }
std::string Green(const std::string& text) {
  return Dox44::Utils::TextStrHelper::IncludeColor(text, engine::Color(0, 1, 0, 1));
}

void GameLoadingProcess::OnInit(std::any) {
  PrintStateLog = true;
  Model = Models().Add(std::make_unique<GameLoadingModel>());
  if (ventGameUI) Views().Add(ventGameUI.get());
  if (auto* login = GetComponent<GameLogin>()) Controllers().Add(login);
  if (auto* control = GetComponent<GameLoadingProgressControl>()) Controllers().Add(control);
  using S = GameLoadingProcessState;
  AddState<GameLoadingSDKInitLoginState>(S::SDKInitLogin);
  AddState<GameLoadingLoadMetadataAOTState>(S::LoadMetadataAOT);
  AddState<GameLoadingHotfixState>(S::Hotfix);
  AddState<GameLoadingCompletedState>(S::Completed);
  AddStateTransition<GameLoadingSDKInitLoginState, GameLoadingLoadMetadataAOTState>();
  AddStateTransition<GameLoadingLoadMetadataAOTState, GameLoadingHotfixState>();
  // A second way out of the metadata state, past the content update; the state's own routine takes
  // the one to Hotfix.
  AddStateTransition<GameLoadingLoadMetadataAOTState, GameLoadingCompletedState>();
  AddStateTransition<GameLoadingHotfixState, GameLoadingCompletedState>();
  // Shown after it is attached, so that its subscriptions find the model.
  if (ventGameUI) ventGameUI->object().SetActive(true);
  Model->SetLoadProgress(0.0f, ProgressSpeed::Middle);
}

void GameLoadingProcess::StartLoading() {
  if (!IsInit) {
    engine::Log::Error("GameLoadingProcess: StartLoading before the element was initialised");
    return;
  }
  StateModel().SetCurrentState(GameLoadingProcessState::SDKInitLogin);
}

void GameLoadingProcess::StartLoading(std::function<void()> completed) {
  // An empty function is replaced by one that does nothing, because LoadingCompleted calls the
  // action unchecked and an empty std::function would throw there.
  onLoadingCompleted = completed ? std::move(completed) : std::function<void()>([] {});
}

void GameLoadingProcess::LoadingCompleted() { onLoadingCompleted(); }

void GameLoadingProcess::DebugLog(const std::string& text, bool isImportant, bool isError) {
  if (isError)
    engine::Log::Error(text);
  else
    engine::Log::Info(text);
  // Until OnInit has created the model, an important text reaches only the log.
  if (isImportant && Model) Model->SetLoadingText(text);
}

// The work is taken by value, so this coroutine's frame owns it across the wait. The wait keeps
// the work out of the begin() that started it, so its state changes do not nest inside that call.
engine::Routine GameLoadingProcess::NextFrameThen(engine::Routine work) {
  co_await engine::NextFrame();
  co_await std::move(work);
}

void GameLoadingProcess::RunJob(engine::Routine work) { StartRoutine(NextFrameThen(std::move(work))); }

void GameLogin::LoginWXCompleted() {
  if (_context) _context->DebugLog("auth/signinWX completed");
}

}  // namespace orvo::shell

ENGINE_REGISTER_TYPE(orvo::shell::GameLoadingProcess, "GameLoadingProcess") {
  using orvo::shell::GameLoadingProcess;
  t.Base<Dox44::SElement::SceneElement>();
  t.Field("ventGameUI", &GameLoadingProcess::ventGameUI);
}

ENGINE_REGISTER_TYPE(orvo::shell::GameLogin, "GameLogin") { t.Base<engine::Behaviour>(); }
