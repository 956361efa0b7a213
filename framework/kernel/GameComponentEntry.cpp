/*
 * Keeps the framework components in one process-wide list of weak handles, at most one live
 * component per exact class. Registration first sweeps out destroyed entries and then compares
 * classes, while lookups and the count skip dead handles and leave them in place. Shutdown stops
 * the base component, empties the list and then, by type, does nothing more, stops the runtime or
 * loads a scene.
 */
#include "framework/kernel/GameComponentEntry.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "framework/kernel/BaseComponent.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/GameFrameworkComponent.h"
#include "framework/kernel/GameFrameworkLinkedList.h"
#include "framework/kernel/Log.h"

namespace OrvoFramework {
namespace {

struct ComponentState {
  // Weak handles: a component destroyed without a shutdown (a scene without AutoShowdown) reads as
  // absent instead of dangling.
  GameFrameworkLinkedList<engine::Ref<GameFrameworkComponent>> components;
  std::string restartScene;
};

ComponentState& State() {
  static ComponentState* state = new ComponentState();
  return *state;
}

void DropDestroyed() {
  auto& list = State().components;
  for (auto* node = list.First(); node != nullptr;) {
    // Read before Remove, which resets the node's links and moves it to the list's cache.
    auto* next = node->Next();
    if (!node->Value()) list.Remove(node);
    node = next;
  }
}

const char* NameOf(ShutdownType type) {
  switch (type) {
    case ShutdownType::None: return "None";
    case ShutdownType::Restart: return "Restart";
    case ShutdownType::Quit: return "Quit";
  }
  return "None";
}

}  // namespace

bool GameComponentEntry::RegisterComponent(GameFrameworkComponent* component) {
  if (component == nullptr) {
    Log::Error("Game Framework component is invalid.");
    return false;
  }
  // Lets the class of a destroyed component register again, and leaves no dead handle for the loop
  // below to dereference.
  DropDestroyed();
  // typeid of the object gives its most derived class, so a base class and a class derived from it
  // can both be registered.
  const std::type_index type(typeid(*component));
  for (const auto& registered : State().components) {
    const GameFrameworkComponent* other = registered.get();
    if (std::type_index(typeid(*other)) == type) {
      Log::Error("Game Framework component type '{0}' is already exist.", FrameworkType::FullName(type));
      return false;
    }
  }
  State().components.AddLast(engine::Ref<GameFrameworkComponent>(component));
  return true;
}

GameFrameworkComponent* GameComponentEntry::GetComponent(std::type_index type) {
  for (const auto& registered : State().components) {
    GameFrameworkComponent* component = registered.get();
    if (component != nullptr && std::type_index(typeid(*component)) == type) return component;
  }
  return nullptr;
}

GameFrameworkComponent* GameComponentEntry::GetComponent(std::string_view typeName) {
  for (const auto& registered : State().components) {
    GameFrameworkComponent* component = registered.get();
    if (component == nullptr) continue;
    const std::type_index type(typeid(*component));
    // Either name matches, and the earliest registered component wins when two classes share a
    // short name.
    if (FrameworkType::FullName(type) == typeName || FrameworkType::ShortName(type) == typeName) return component;
  }
  return nullptr;
}

int GameComponentEntry::Count() {
  int count = 0;
  for (const auto& registered : State().components) count += registered ? 1 : 0;
  return count;
}

void GameComponentEntry::Shutdown(ShutdownType shutdownType) {
  Log::Info("Shutdown Game Framework ({0})...", NameOf(shutdownType));
  // Comes before Clear, so the registry is still filled when the base component starts to shut
  // down.
  if (auto* base = GetComponent<BaseComponent>(); base != nullptr && !base->IsDestroyPending()) base->Shutdown();
  State().components.Clear();
  switch (shutdownType) {
    case ShutdownType::None:
      break;
    case ShutdownType::Quit:
      engine::Runtime::Current().RequestStop();
      break;
    case ShutdownType::Restart: {
      // The scene at build index GameFrameworkSceneId, unless a restart scene was named.
      auto& scenes = engine::Runtime::Current().scenes();
      std::string scene = State().restartScene;
      // A named scene wins. Otherwise the build list must be longer than the index: with index 0,
      // an empty list fails 0 > 0 and only the warning follows.
      if (scene.empty() && scenes.buildList().size() > static_cast<size_t>(GameFrameworkSceneId))
        scene = scenes.buildList()[GameFrameworkSceneId];
      if (scene.empty()) {
        Log::Warning("No restart scene is set.");
      } else {
        scenes.LoadSceneAsync(scene);
      }
      break;
    }
  }
}

// Shutdown does not reset this name, so it holds for later restarts too.
void GameComponentEntry::SetRestartScene(std::string sceneName) { State().restartScene = std::move(sceneName); }

}  // namespace OrvoFramework
