#pragma once
// The engine log: levels, channels, a message event for developer tools and capture sinks for tests.
// Thread safe. Secrets must never be passed to it.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };
enum class LogChannel { Normal = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  LogChannel channel = LogChannel::Normal;
  std::string text;
  std::string source;  // stack trace or origin, when known
};

class Log {
 public:
  using Listener = std::function<void(const LogEntry&)>;

  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  static void Write(LogLevel level, std::string_view text, std::string_view source = {});
  static void Write(LogLevel level, LogChannel channel, std::string_view text, std::string_view source = {});
  static LogChannel ChannelFor(LogLevel level);

  // Message event: every entry, in order, on the thread that wrote it.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Console output: entries at or above this level go to stderr. Default Info.
  static void SetConsoleLevel(LogLevel level);
  static LogLevel ConsoleLevel();
};

// Collects every entry written while it lives. Used by tests and by tools that show the log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  // True when some entry contains the text.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(std::string_view text) const;
  // Every text joined with newlines, for failure messages.
  std::string Joined() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  int id_ = 0;
};

}  // namespace engine
