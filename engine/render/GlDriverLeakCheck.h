#pragma once
// The leak checker and the system GL driver.
//
// The driver keeps a little memory it never frees, and it unloads its libraries when the
// video subsystem quits, after which the leak checker can no longer tell whose memory it
// was. So, in leak-checked builds: making and destroying a context is not leak-checked
// (GlDriverLeakPause), PinGlDriver keeps the driver's libraries loaded until the process
// ends, and the checker ignores leaks whose allocation passed through them. Everything
// else done while a context is open stays leak-checked. Outside such builds all of this
// does nothing.
namespace engine {

// Call once a GL context exists.
void PinGlDriver();

// Allocations on this thread are not leak-checked while one of these lives.
class GlDriverLeakPause {
 public:
  GlDriverLeakPause();
  ~GlDriverLeakPause();
  GlDriverLeakPause(const GlDriverLeakPause&) = delete;
  GlDriverLeakPause& operator=(const GlDriverLeakPause&) = delete;
};

}  // namespace engine
