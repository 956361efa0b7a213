/*
 * Builds one entry per write, prints it to stderr if its level reaches the console threshold, then
 * hands it to the registered listeners whatever that threshold is. The state they share is one
 * process-wide LogState. LogCapture is such a listener: it registers on construction, stores
 * copies under its own mutex and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
  // Recursive because listeners run with it held: one that logs, adds or removes listeners locks
  // it again on the same thread.
  std::recursive_mutex mutex;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  // Atomic because Write reads it before taking the mutex.
  std::atomic<int> consoleLevel{static_cast<int>(LogLevel::Info)};
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging may happen during exit
  return *state;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
  }
  return "?";
}

}  // namespace

LogChannel Log::ChannelFor(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return LogChannel::Warning;
    case LogLevel::Error: return LogChannel::Error;
    default: return LogChannel::Normal;
  }
}

void Log::Write(LogLevel level, std::string_view text, std::string_view source) {
  Write(level, ChannelFor(level), text, source);
}

void Log::Write(LogLevel level, LogChannel channel, std::string_view text, std::string_view source) {
  LogEntry entry{level, channel, std::string(text), std::string(source)};
  auto& s = State();
  // At the default Info (1), a Debug entry (0) stays off stderr but still reaches the listeners.
  if (static_cast<int>(level) >= s.consoleLevel.load()) {
    std::fprintf(stderr, "[%s] %s\n", LevelTag(level), entry.text.c_str());
  }
  // Held through the calls, so entries from different threads reach listeners one at a time, and
  // RemoveListener on another thread waits until the current dispatch ends.
  std::lock_guard lock(s.mutex);
  // Copy so that a listener may add or remove listeners.
  auto listeners = s.listeners;
  for (auto& [id, fn] : listeners) {
    if (fn) fn(entry);
  }
}

int Log::AddListener(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  const int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = static_cast<int>(level); }
LogLevel Log::ConsoleLevel() { return static_cast<LogLevel>(State().consoleLevel.load()); }

LogCapture::LogCapture() {
  id_ = Log::AddListener([this](const LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

// Takes no lock itself: Count locks mutex_, which is not recursive.
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (auto& e : entries_)
    if (e.level == level && e.text.find(text) != std::string::npos) return true;
  return false;
}

// Counts entries, not occurrences: one entry holding the text twice adds 1. An empty text matches
// every entry.
size_t LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& e : entries_)
    if (e.text.find(text) != std::string::npos) ++n;
  return n;
}

std::string LogCapture::Joined() const {
  std::lock_guard lock(mutex_);
  std::string out;
  for (auto& e : entries_) {
    out += e.text;
    out += '\n';
  }
  return out;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
