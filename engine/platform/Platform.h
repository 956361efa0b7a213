#pragma once
// What the game asks of the device: platform name and kind, device language, clipboard, opening a link,
// quitting, screen size and safe area, network reachability. Process-wide state that Reset() clears, so a
// fresh runtime (or test) starts from the defaults.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine::platform {

enum class DeviceLanguage {
  Unknown,
  English,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Japanese,
  Korean,
  French,
  German,
  Spanish,
  Italian,
  Portuguese,
  Russian,
};

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

struct ScreenSize {
  int width = 1920;
  int height = 1080;
};

class Platform {
 public:
  using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
  // Starts a program with these arguments (argv[0] is the program); false when it could not start.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  static constexpr const char* kName = "PC";
  static std::string Name() { return kName; }
  static bool IsMobile() { return false; }

  // The language set by SetLanguage, else the one of the process locale.
  static DeviceLanguage Language();
  static void SetLanguage(std::optional<DeviceLanguage> language);
  // LC_ALL, then LC_MESSAGES, then LANG, as the C library picks the message language.
  static DeviceLanguage LanguageFromEnvironment(const EnvLookup& env);
  // "zh_CN.UTF-8", "zh_TW", "zh-Hant", "en_US", "C"...
  static DeviceLanguage LanguageFromLocale(std::string_view locale);
  static const char* LanguageName(DeviceLanguage language);

  // In-process on a headless run; the window layer can install the system clipboard later.
  static std::string ClipboardText();
  static void SetClipboardText(const std::string& text);

  // Opens the link with xdg-open, the URL as one argument and no shell. Refuses text that is not an absolute
  // URL (so it can never be read as an option).
  static bool OpenUrl(const std::string& url);
  static void SetLauncher(Launcher launcher);  // null restores the real one
  // Starts the program detached (double fork, no shell); the default launcher.
  static bool SpawnDetached(const std::vector<std::string>& argv);

  // Sets the quitting flag, runs the quit notices in the order added, then asks the loop to stop. Later calls
  // do nothing.
  static void Quit();
  static bool IsQuitting();
  static int AddQuitNotice(std::function<void()> notice);
  static void RemoveQuitNotice(int id);
  // Installed by the runtime.
  static void SetStopLoop(std::function<void()> stop);

  // The system's low-memory notice: the window front end raises it (SDL_APP_LOWMEMORY); the notices run
  // on the main thread in the order added.
  static void RaiseLowMemory();
  static int AddLowMemoryNotice(std::function<void()> notice);
  static void RemoveLowMemoryNotice(int id);

  // Whether the loop keeps running while the window is in the background, and the screen's sleep
  // time-out in seconds (kSleepNever, kSleepSystem). The window front end applies them where the desktop
  // allows (keeping the loop running, holding off the screen saver); headless they are only kept.
  static constexpr int kSleepNever = -1;
  static constexpr int kSleepSystem = -2;
  static void SetRunInBackground(bool run);
  static bool RunInBackground();
  static void SetSleepTimeout(int seconds);
  static int SleepTimeout();

  static ScreenSize Screen();
  static void SetScreen(ScreenSize size);
  // In pixels from the bottom-left; the whole screen unless set.
  static Rect SafeArea();
  static void SetSafeArea(std::optional<Rect> area);

  // A desktop is taken to be on a local network unless told otherwise.
  static NetworkReachability Reachability();
  static void SetReachability(NetworkReachability reachability);

  static void Reset();
};

}  // namespace engine::platform
