/*
 * Sets the app's start conditions in the constructor and takes its systems down on disposal. Each
 * finished step adds its name to startSteps_, so a new step belongs before its own entry. The
 * forwarding methods in the header use the system group without a null check, so code run by the
 * earlier steps must not call them.
 */
#include "services/app/App.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "foundation/elements/SceneElementManager.h"
#include "services/app/LDebug.h"
#include "services/snapshots/PowerSchedule.h"

namespace orvo::services {

App::App() {
  auto* runtime = engine::Runtime::TryCurrent();
  // Without a current runtime the seed is 0, and the random state starts the same each time.
  seed_ = runtime ? runtime->wallClock().LocalNow().millisecond : 0;
  LDebug::Log("App instantiate. seed:" + std::to_string(seed_));
  startSteps_.push_back("seed");
  engine::Random::InitState(static_cast<uint64_t>(seed_));
  startSteps_.push_back("random");
  PowerSchedule::Init();
  startSteps_.push_back("key recorder");
  Dox44::SElement::SceneElementManager::Instance().Init();
  startSteps_.push_back("element manager");
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  startSteps_.push_back("frame rate");
  _systemGroup = std::make_unique<SystemGroup>();
  startSteps_.push_back("systems");
  const engine::Scene* active = runtime ? runtime->scenes().activeScene() : nullptr;
  SceneManager = std::make_unique<SceneManagerOrvo>(active ? active->name() : std::string());
  startSteps_.push_back("scenes");
  IsBasicComponentLoaded = false;
}

void App::OnDispose() {
  Singleton<App>::OnDispose();
  // Empties the group but keeps the object, so a later Online or Offline through the app does not
  // meet a null pointer.
  _systemGroup->UnregisterAll();
  LDebug::Log("App destory.");
}

}  // namespace orvo::services
