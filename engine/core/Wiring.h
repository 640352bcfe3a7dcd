#pragma once
// The error contract for wiring mistakes: a part used without what the code that
// assembles it must give it (a creature without its level runner, a second runner in
// one level). Such a mistake is a bug in the game, never bad data, so in checked
// builds (dev, ci and the tests: built without NDEBUG) UG_WIRED logs it and aborts;
// a release build logs it and goes on, and the caller falls back to the neutral value
// it names. Bad data from outside (package files, saves, scripts, the command line)
// is no wiring mistake: it gets a log line and a neutral value, never this macro.
//
//   if (!UG_WIRED(runner_, "a creature without its level runner")) return none;

namespace engine {

// Logs "Wiring mistake: <what> (<file>:<line>)"; aborts in checked builds.
void WiringMistake(const char* what, const char* file, int line);

// Whether this build aborts on a wiring mistake.
constexpr bool WiringChecked() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

}  // namespace engine

// True when `cond` holds; otherwise reports the mistake (see above) and is false.
#define UG_WIRED(cond, what) \
  (static_cast<bool>(cond) || (::engine::WiringMistake((what), __FILE__, __LINE__), false))
