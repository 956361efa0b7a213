/*
 * Carries the root from creation to destruction. Awake installs the helpers, then runs the stored
 * settings through the public setters and subscribes to the low-memory notice. Each setter writes
 * the stored field and the engine together, so the two stay in step. Pausing is nothing but game
 * speed 0 with the former speed kept aside. Module updates and module shutdown depend on
 * IsRegistered(), while the notice is removed in either case.
 */
#include "framework/kernel/BaseComponent.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkAsset.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/GameFrameworkLog.h"
#include "framework/kernel/UtilityText.h"
#include "framework/utility/UtilityJson.h"

namespace OrvoFramework {
namespace {

// How one helper kind reports a missing class or instance: logged (text, JSON) or raised (asset, log).
struct HelperKind {
  // Both messages receive the type name as argument {0}.
  const char* notFound;
  const char* cannotCreate;
  bool raise;
};

// Returns only for kinds that log; the caller then hands back null and the helper already in place
// stays.
void Report(const HelperKind& kind, const char* format, const std::string& name) {
  const std::string message = Utility::Text::Format(format, name);
  if (kind.raise) throw GameFrameworkException(message);
  Log::Error(message);
}

// The helper named `typeName` as interface I; null after reporting when it cannot be made. An empty
// name installs nothing and reports nothing.
template <class I>
std::shared_ptr<I> CreateHelper(const std::string& typeName, const HelperKind& kind) {
  if (typeName.empty()) return nullptr;
  const engine::TypeInfo* type = Utility::Assembly::GetType(typeName);
  if (type == nullptr) {
    Report(kind, kind.notFound, typeName);
    return nullptr;
  }
  // The factory is called only when CanCreate() allows it; a refusal and a null result end in the
  // same report.
  std::unique_ptr<engine::Reflected> instance = type->CanCreate() ? type->factory() : nullptr;
  if (!instance) {
    Report(kind, kind.cannotCreate, typeName);
    return nullptr;
  }
  // Shared ownership starts before the cast, so the interface pointer shares it, and a failed cast
  // destroys the instance as the exception leaves.
  std::shared_ptr<engine::Reflected> shared(std::move(instance));
  auto helper = std::dynamic_pointer_cast<I>(shared);
  // A class of the wrong kind raises even for the helpers whose other errors are merely logged.
  if (!helper) {
    throw GameFrameworkException(
        Utility::Text::Format("Type '{0}' is not a '{1}'.", type->fullName, engine::TypeNameOf<I>()));
  }
  return helper;
}

}  // namespace

BaseComponent::BaseComponent() { SetAutoRegister(false); }

void BaseComponent::Awake() {
  SetAutoRegister(false);
  GameFrameworkComponent::Awake();
  InstallHelpers();
  // Going through the setters also corrects scene values: a stored speed of -1 becomes 0, so the
  // game starts paused.
  SetFrameRate(m_FrameRate);
  SetGameSpeed(m_GameSpeed);
  SetRunInBackground(m_RunInBackground);
  SetNeverSleep(m_NeverSleep);
  // The callback tests the reference instead of capturing `this`, so a reference that has become
  // null is skipped.
  engine::Ref<BaseComponent> self(this);
  lowMemoryNotice_ = engine::platform::Platform::AddLowMemoryNotice([self] {
    if (auto* base = self.get()) base->OnLowMemory();
  });
}

void BaseComponent::OnLowMemory() {
  // The framework has no object-pool module yet, so there is nothing of its own to release.
  Log::Info("Low memory reported...");
}

void BaseComponent::StopLowMemoryNotice() {
  // Zero means no subscription. Quitting and destruction both call this method, and the reset
  // below turns the second call into a no-op.
  if (lowMemoryNotice_ == 0) return;
  engine::platform::Platform::RemoveLowMemoryNotice(lowMemoryNotice_);
  lowMemoryNotice_ = 0;
}

// A setter runs only when its helper was made. An asset or log helper that cannot be made raises,
// which also skips the helpers after it and the settings that Awake applies next.
void BaseComponent::InstallHelpers() {
  // Text first: an error while installing it in the first framework scene reaches no log writer yet.
  if (auto text = CreateHelper<Utility::Text::ITextHelper>(
          m_TextHelperTypeName,
          {"Can not find text helper type '{0}'.", "Can not create text helper instance '{0}'.", false})) {
    Utility::Text::SetTextHelper(std::move(text));
  }
  if (auto asset = CreateHelper<GameFrameworkAsset::IAssetHelper>(
          m_AssetHelperTypeName,
          {"Can not find asset helper type '{0}'.", "Can not create asset helper instance '{0}'.", true})) {
    GameFrameworkAsset::SetAssetHelper(std::move(asset));
  }
  if (auto log = CreateHelper<GameFrameworkLog::ILogHelper>(
          m_LogHelperTypeName,
          {"Can not find log helper type '{0}'.", "Can not create log helper instance '{0}'.", true})) {
    GameFrameworkLog::SetLogHelper(std::move(log));
  }
  if (auto json = CreateHelper<Utility::Json::IJsonHelper>(
          m_JsonHelperTypeName,
          {"Can not find JSON helper type '{0}'.", "Can not create JSON helper instance '{0}'.", false})) {
    Utility::Json::SetJsonHelper(std::move(json));
  }
}

void BaseComponent::SetFrameRate(int value) {
  m_FrameRate = value;
  engine::Time::SetTargetFrameRate(value);
}

void BaseComponent::SetGameSpeed(float value) {
  // NaN fails this comparison and becomes 0; testing for `value < 0` instead would let it through.
  m_GameSpeed = value >= 0.0f ? value : 0.0f;
  engine::Time::SetTimeScale(m_GameSpeed);
}

void BaseComponent::SetRunInBackground(bool value) {
  m_RunInBackground = value;
  engine::platform::Platform::SetRunInBackground(value);
}
void BaseComponent::SetNeverSleep(bool value) {
  m_NeverSleep = value;
  engine::platform::Platform::SetSleepTimeout(value ? engine::platform::Platform::kSleepNever
                                                    : engine::platform::Platform::kSleepSystem);
}

void BaseComponent::PauseGame() {
  // Without this check a second pause would save 0 as the speed to restore. From speed 2, pausing
  // saves 2 and sets 0, and resuming sets 2 again.
  if (IsGamePaused()) return;
  gameSpeedBeforePause_ = m_GameSpeed;
  SetGameSpeed(0.0f);
}

void BaseComponent::ResumeGame() {
  // If the speed was set to 0 directly, without PauseGame, this restores the last saved speed, or
  // 1 when none was saved.
  if (!IsGamePaused()) return;
  SetGameSpeed(gameSpeedBeforePause_);
}

void BaseComponent::ResetNormalGameSpeed() {
  // On a paused game this resumes at speed 1 and leaves the saved speed as it was.
  if (IsNormalGameSpeed()) return;
  SetGameSpeed(1.0f);
}

void BaseComponent::Shutdown() { engine::Object::Destroy(sceneObject()); }

void BaseComponent::Update() {
  // A refused second root must not update the modules twice.
  if (!IsRegistered()) return;
  GameFrameworkModuleEntry::Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void BaseComponent::OnDestroy() {
  // Comes before the registration test because Awake subscribes without asking whether the root
  // was registered.
  StopLowMemoryNotice();
  if (IsRegistered()) GameFrameworkModuleEntry::Shutdown();
}

// Leaves the modules running; their shutdown belongs to OnDestroy.
void BaseComponent::OnApplicationQuit() {
  StopLowMemoryNotice();
  StopAllRoutines();
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::BaseComponent, "OrvoFramework.BaseComponent") {
  using OrvoFramework::BaseComponent;
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkComponent>();
  // The eight scene settings are reflected; the saved pause speed and the notice handle are
  // run-time state and stay out.
  t.Field("m_TextHelperTypeName", &BaseComponent::m_TextHelperTypeName);
  t.Field("m_LogHelperTypeName", &BaseComponent::m_LogHelperTypeName);
  t.Field("m_JsonHelperTypeName", &BaseComponent::m_JsonHelperTypeName);
  t.Field("m_AssetHelperTypeName", &BaseComponent::m_AssetHelperTypeName);
  t.Field("m_FrameRate", &BaseComponent::m_FrameRate);
  t.Field("m_GameSpeed", &BaseComponent::m_GameSpeed);
  t.Field("m_RunInBackground", &BaseComponent::m_RunInBackground);
  t.Field("m_NeverSleep", &BaseComponent::m_NeverSleep);
}
