#pragma once
// Debug log with levels. Everything goes to stderr (unless muted) and to any
// active LogCapture, so tests can assert on the exact texts the game logs.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogEntry {
  LogLevel level;
  std::string text;
};

void Log(LogLevel level, std::string_view text);
inline void LogDebug(std::string_view text) { Log(LogLevel::Debug, text); }
inline void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Log(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log(LogLevel::Error, text); }

// Lowest level written to stderr (default Info; UG_LOG=debug|info|warning|error|off).
void SetLogConsoleLevel(LogLevel level);
void SetLogConsoleEnabled(bool enabled);

// Collects every entry logged while it lives. Captures nest; all active ones receive entries.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // True when some entry's text equals `text` exactly.
  bool Has(std::string_view text) const;
  // True when some entry's text contains `part`.
  bool HasPart(std::string_view part) const;
  size_t Count(std::string_view text) const;
  void Clear() { entries_.clear(); }

 private:
  friend void Log(LogLevel, std::string_view);
  std::vector<LogEntry> entries_;
};

}  // namespace engine
