/*
 * Passes an entry first to the registered captures, then to stderr if the console settings let it
 * through. One shared state object holds the settings and the capture list; captures join it when
 * constructed and leave it when destroyed, and their queries search only their own entries.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

struct LogState {
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
  std::vector<LogCapture*> captures;

  // An unset variable or an unmatched word keeps Info; "info" itself takes that path, and matching
  // is case-sensitive.
  LogState() {
    if (const char* env = std::getenv("UG_LOG")) {
      if (!std::strcmp(env, "debug")) consoleLevel = LogLevel::Debug;
      else if (!std::strcmp(env, "warning")) consoleLevel = LogLevel::Warning;
      else if (!std::strcmp(env, "error")) consoleLevel = LogLevel::Error;
      else if (!std::strcmp(env, "off")) consoleEnabled = false;
    }
  }
};

// Built on first use, so UG_LOG is read before a setter stores its value, and the setter wins.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log(LogLevel level, std::string_view text) {
  LogState& s = State();
  // Runs before the console check, so captures also get entries that stderr filters out.
  for (LogCapture* c : s.captures) c->entries_.push_back({level, std::string(text)});
  if (s.consoleEnabled && level >= s.consoleLevel) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
}

void SetLogConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void SetLogConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Has(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::HasPart(std::string_view part) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.text.find(part) != std::string::npos; });
}

size_t LogCapture::Count(std::string_view text) const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}

}  // namespace engine
