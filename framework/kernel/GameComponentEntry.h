#pragma once
// The component registry: the framework components of the running framework scene, in registration
// order, found by exact class. Emptied by Shutdown when the scene's AutoShowdown goes.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace OrvoFramework {

class GameFrameworkComponent;

enum class ShutdownType : uint8_t { None = 0, Restart = 1, Quit = 2 };

class GameComponentEntry {
 public:
  // The build index of the scene that a restart loads.
  static constexpr int GameFrameworkSceneId = 0;

  // Appends the component; null or a second component of the same exact class is logged and refused.
  // Returns whether it was registered.
  static bool RegisterComponent(GameFrameworkComponent* component);

  // The live registered component of exactly class T, or null.
  template <class T>
  static T* GetComponent() {
    return static_cast<T*>(GetComponent(std::type_index(typeid(T))));
  }
  static GameFrameworkComponent* GetComponent(std::type_index type);
  // The first component whose class's full or short name is `typeName`.
  static GameFrameworkComponent* GetComponent(std::string_view typeName);
  // Live registered components.
  static int Count();

  static void Shutdown(ShutdownType shutdownType);

  // The scene that a restart loads (the engine loads scenes by name).
  static void SetRestartScene(std::string sceneName);
};

}  // namespace OrvoFramework
