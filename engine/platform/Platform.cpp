/*
 * Holds process-wide platform state (language, clipboard text, screen, notices and similar
 * settings) and opens URLs by starting a separate program. The state is one State object behind
 * gMutex, reached through S() with the lock held. Launchers, notices and the stop hook are copied
 * out under the lock and called after it is released, so they can call back into Platform. Quit
 * runs the quit notices and then the stop hook, and does so once until Reset puts the defaults
 * back.
 */
#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

struct State {
  std::optional<DeviceLanguage> language;
  std::string clipboard;
  Platform::Launcher launcher;
  bool quitting = false;
  // Shared by both notice maps, so between resets a quit notice and a low-memory notice never have
  // the same id.
  int nextNotice = 1;
  std::map<int, std::function<void()>> notices;  // ids grow, so the map keeps the order added
  std::function<void()> stopLoop;
  std::map<int, std::function<void()>> lowMemoryNotices;
  bool runInBackground = false;
  int sleepTimeout = Platform::kSleepSystem;
  ScreenSize screen;
  std::optional<Rect> safeArea;
  NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
};

std::mutex gMutex;
// Built on first use, so it is ready even for calls made during static initialization. Callers
// hold gMutex while they use the reference.
State& S() {
  static State state;
  return state;
}

std::optional<std::string> ProcessEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

bool IsAbsoluteUrl(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = url[i];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!(letter || (i > 0 && other))) return false;
  }
  // The cast keeps UTF-8 bytes from 0x80 up from counting as negative and being refused as control
  // characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

DeviceLanguage Platform::Language() {
  {
    std::lock_guard lock(gMutex);
    if (S().language) return *S().language;
  }
  // Reached only without an override from SetLanguage; the environment is read again on each call.
  return LanguageFromEnvironment(ProcessEnv);
}

void Platform::SetLanguage(std::optional<DeviceLanguage> language) {
  std::lock_guard lock(gMutex);
  S().language = language;
}

DeviceLanguage Platform::LanguageFromEnvironment(const EnvLookup& env) {
  // The first variable that is set and not empty decides, even when its locale is not recognized:
  // LC_ALL=C gives Unknown although LANG may be fr_FR.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (auto v = env(name); v && !v->empty()) return LanguageFromLocale(*v);
  return DeviceLanguage::Unknown;
}

// Works on a lower-case copy with "-" turned into "_". "zh_TW.UTF-8" is cut to "zh_tw", giving
// lang "zh" and rest "tw", so Traditional; "zh-Hant-TW" leaves "hant_tw", which matches by its
// prefix. Chinese with any other suffix, such as "zh_Hans_HK", counts as Simplified, and bare "zh"
// stays plain Chinese.
DeviceLanguage Platform::LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], or a tag such as "zh-Hant-TW".
  std::string lower;
  for (char c : locale.substr(0, locale.find_first_of(".@")))
    lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : (c == '-' ? '_' : c));
  const std::string lang = lower.substr(0, lower.find('_'));
  const std::string rest = lang.size() < lower.size() ? lower.substr(lang.size() + 1) : "";
  if (lang == "zh") {
    if (rest.empty()) return DeviceLanguage::Chinese;
    if (rest.rfind("hant", 0) == 0 || rest == "tw" || rest == "hk" || rest == "mo")
      return DeviceLanguage::ChineseTraditional;
    return DeviceLanguage::ChineseSimplified;
  }
  static const std::map<std::string, DeviceLanguage> kLanguages = {
      {"en", DeviceLanguage::English}, {"ja", DeviceLanguage::Japanese},   {"ko", DeviceLanguage::Korean},
      {"fr", DeviceLanguage::French},  {"de", DeviceLanguage::German},     {"es", DeviceLanguage::Spanish},
      {"it", DeviceLanguage::Italian}, {"pt", DeviceLanguage::Portuguese}, {"ru", DeviceLanguage::Russian},
  };
  auto it = kLanguages.find(lang);
  return it == kLanguages.end() ? DeviceLanguage::Unknown : it->second;
}

const char* Platform::LanguageName(DeviceLanguage language) {
  switch (language) {
    case DeviceLanguage::Unknown:
      return "Unknown";
    case DeviceLanguage::English:
      return "English";
    case DeviceLanguage::Chinese:
      return "Chinese";
    case DeviceLanguage::ChineseSimplified:
      return "ChineseSimplified";
    case DeviceLanguage::ChineseTraditional:
      return "ChineseTraditional";
    case DeviceLanguage::Japanese:
      return "Japanese";
    case DeviceLanguage::Korean:
      return "Korean";
    case DeviceLanguage::French:
      return "French";
    case DeviceLanguage::German:
      return "German";
    case DeviceLanguage::Spanish:
      return "Spanish";
    case DeviceLanguage::Italian:
      return "Italian";
    case DeviceLanguage::Portuguese:
      return "Portuguese";
    case DeviceLanguage::Russian:
      return "Russian";
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
  // when a new language lacks a case.
  return "Unknown";
}

std::string Platform::ClipboardText() {
  std::lock_guard lock(gMutex);
  return S().clipboard;
}
// The text is kept in this process's state only.
void Platform::SetClipboardText(const std::string& text) {
  std::lock_guard lock(gMutex);
  S().clipboard = text;
}

bool Platform::OpenUrl(const std::string& url) {
  if (!IsAbsoluteUrl(url)) {
    Log::Error("open URL refused: \"" + url + "\" is not an absolute URL");
    return false;
  }
  Launcher launcher;
  {
    std::lock_guard lock(gMutex);
    launcher = S().launcher;
  }
  const std::vector<std::string> argv = {"xdg-open", url};
  // An installed launcher replaces the real process start, and an empty one restores it. True says
  // that the opener started, not that the page was shown.
  const bool started = launcher ? launcher(argv) : SpawnDetached(argv);
  if (!started) Log::Error("open URL: could not start xdg-open for " + url);
  return started;
}

void Platform::SetLauncher(Launcher launcher) {
  std::lock_guard lock(gMutex);
  S().launcher = std::move(launcher);
}

bool Platform::SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // Everything the child needs is built before fork: only fork, execvp and _exit run in it.
  std::vector<char*> args;
  // The pointers borrow the strings in argv, which outlive this call; the cast is needed because
  // execvp takes non-const pointers, though it does not change the text.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Reports an exec failure back from the grandchild. Both ends are close-on-exec, so a successful
  // exec closes the grandchild's write end by itself.
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return false;
  }
  if (child == 0) {
    // The middle process exits at once, so the program is adopted by init and never left a zombie here.
    if (::fork() == 0) {
      ::execvp(args[0], args.data());
      // Runs only when execvp returned, which it does only on failure; the byte makes the parent's
      // read return 1 instead of 0.
      const char failed = 1;
      [[maybe_unused]] auto n = ::write(pipeFds[1], &failed, 1);
      ::_exit(127);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  // Reaps the middle process, which would otherwise remain a zombie of this one.
  int status = 0;
  ::waitpid(child, &status, 0);
  // The pipe closes without a byte when exec succeeded (close-on-exec).
  char failed = 0;
  // Blocks until a byte arrives or every write end is closed, which is why the parent closes its
  // own copy first.
  ssize_t n = ::read(pipeFds[0], &failed, 1);
  ::close(pipeFds[0]);
  return n == 0;
}

void Platform::Quit() {
  std::vector<std::function<void()>> notices;
  std::function<void()> stop;
  {
    std::lock_guard lock(gMutex);
    // Set before the notices run, so a notice that calls Quit again returns here instead of
    // starting a second round.
    if (S().quitting) return;
    S().quitting = true;
    for (auto& [id, notice] : S().notices) notices.push_back(notice);
    stop = S().stopLoop;
  }
  // Runs in the order added, from a copy: a notice removed by an earlier one still runs in this
  // round. A standard exception is logged and the remaining notices go on.
  for (auto& notice : notices) {
    try {
      notice();
    } catch (const std::exception& e) {
      Log::Error(std::string("quit notice failed: ") + e.what());
    }
  }
  // Comes last, so the notices have run before the loop is asked to stop.
  if (stop) stop();
}

bool Platform::IsQuitting() {
  std::lock_guard lock(gMutex);
  return S().quitting;
}
int Platform::AddQuitNotice(std::function<void()> notice) {
  std::lock_guard lock(gMutex);
  const int id = S().nextNotice++;
  S().notices[id] = std::move(notice);
  return id;
}
void Platform::RemoveQuitNotice(int id) {
  std::lock_guard lock(gMutex);
  S().notices.erase(id);
}
void Platform::SetStopLoop(std::function<void()> stop) {
  std::lock_guard lock(gMutex);
  S().stopLoop = std::move(stop);
}

ScreenSize Platform::Screen() {
  std::lock_guard lock(gMutex);
  return S().screen;
}
void Platform::SetScreen(ScreenSize size) {
  std::lock_guard lock(gMutex);
  S().screen = size;
}
Rect Platform::SafeArea() {
  std::lock_guard lock(gMutex);
  // Without an override the safe area is the whole screen and follows later SetScreen calls. The
  // size is read from the state directly, since calling Screen() here would lock gMutex twice.
  if (S().safeArea) return *S().safeArea;
  return Rect(0, 0, static_cast<float>(S().screen.width), static_cast<float>(S().screen.height));
}
void Platform::SetSafeArea(std::optional<Rect> area) {
  std::lock_guard lock(gMutex);
  S().safeArea = area;
}

NetworkReachability Platform::Reachability() {
  std::lock_guard lock(gMutex);
  return S().reachability;
}
void Platform::SetReachability(NetworkReachability reachability) {
  std::lock_guard lock(gMutex);
  S().reachability = reachability;
}

// Works like the notice round in Quit but has no once-only flag, so each call runs the notices
// again.
void Platform::RaiseLowMemory() {
  std::vector<std::function<void()>> notices;
  {
    std::lock_guard lock(gMutex);
    for (auto& [id, notice] : S().lowMemoryNotices) notices.push_back(notice);
  }
  for (auto& notice : notices) {
    try {
      notice();
    } catch (const std::exception& e) {
      Log::Error(std::string("low-memory notice failed: ") + e.what());
    }
  }
}
int Platform::AddLowMemoryNotice(std::function<void()> notice) {
  std::lock_guard lock(gMutex);
  const int id = S().nextNotice++;
  S().lowMemoryNotices[id] = std::move(notice);
  return id;
}
void Platform::RemoveLowMemoryNotice(int id) {
  std::lock_guard lock(gMutex);
  S().lowMemoryNotices.erase(id);
}
void Platform::SetRunInBackground(bool run) {
  std::lock_guard lock(gMutex);
  S().runInBackground = run;
}
bool Platform::RunInBackground() {
  std::lock_guard lock(gMutex);
  return S().runInBackground;
}
void Platform::SetSleepTimeout(int seconds) {
  std::lock_guard lock(gMutex);
  S().sleepTimeout = seconds;
}
int Platform::SleepTimeout() {
  std::lock_guard lock(gMutex);
  return S().sleepTimeout;
}

// Drops the notices, the launcher and the stop hook along with the settings, so a later Quit stops
// no loop until SetStopLoop is called again. Ids restart at 1, so an id from before the reset must
// not be used for removal afterwards.
void Platform::Reset() {
  std::lock_guard lock(gMutex);
  S() = State{};
}

}  // namespace engine::platform
