// The game's window in the browser: the page's canvas (#canvas), which fills the
// page; its drawing buffer follows the canvas's size on the page times the device
// pixel ratio. A WebGL 2 context (OpenGL ES 3.0) draws into it. Touches (each with
// its own id), the mouse as finger 0, the wheel and keys are queued as the browser
// delivers them and fed to the frame's Input after its BeginFrame; focus and page
// visibility become the application's focus and pause.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/app/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

SdlWindow* SdlWindow::current_ = nullptr;

namespace {

constexpr const char* kCanvas = "#canvas";

// One record serves every kind of event. Pointer kinds fill source and position, Wheel fills
// amount, key kinds fill key, and the focus and visibility kinds carry nothing but their kind.
struct PendingEvent {
  enum Kind { Down, Move, Up, Cancel, Wheel, KeyDown, KeyUp, Focus, Blur, Hidden, Shown } kind;
  int64_t source = 0;
  Vector2 position{0.0f};
  float amount = 0;
  KeyCode key = KeyCode::None;
};

// Browser callbacks append here and PollEvents replays the entries in arrival order, so a press
// and release between two frames both reach Input.
std::vector<PendingEvent> pending;
// Keys pressed with no release seen yet; Blur needs the list to let them go.
std::vector<KeyCode> heldKeys;
// TrackPlacement writes these two and ToBuffer reads them. They live outside the class because the
// callbacks are registered without a window pointer.
double pixelRatio = 1.0;
int bufferHeight = 1;

// Page CSS pixels (top-left origin) to drawing-buffer pixels (bottom-left origin).
Vector2 ToBuffer(double cssX, double cssY) {
  // With a ratio of 2 and a buffer 1200 high, page point (100, 50) becomes (200, 1100).
  return Vector2(static_cast<float>(cssX * pixelRatio), static_cast<float>(bufferHeight - cssY * pixelRatio));
}

// Maps the browser's key value first and uses the physical code just for the modifiers, because
// the key value is the same for a left and a right Shift. Unmapped keys give None.
KeyCode FromDomKey(const char* key, const char* code) {
  if (std::strlen(key) == 1) {
    char c = key[0];
    // Letters are folded to lower case so Shift or Caps Lock does not change the key. The cast
    // below relies on KeyCode using the character values for letters and digits.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<KeyCode>(c);
    if (c == ' ') return KeyCode::Space;
    if (c == '+' || c == '=') return KeyCode::Plus;
    if (c == '-') return KeyCode::Minus;
  }
  struct Named {
    const char* name;
    KeyCode key;
  };
  static const Named named[] = {
      {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},          {"Enter", KeyCode::Return},
      {"Escape", KeyCode::Escape},       {"Delete", KeyCode::Delete},    {"ArrowLeft", KeyCode::LeftArrow},
      {"ArrowRight", KeyCode::RightArrow}, {"ArrowUp", KeyCode::UpArrow}, {"ArrowDown", KeyCode::DownArrow},
  };
  for (const Named& n : named) {
    if (std::strcmp(key, n.name) == 0) return n.key;
  }
  static const Named codes[] = {
      {"ShiftLeft", KeyCode::LeftShift},     {"ShiftRight", KeyCode::RightShift}, {"ControlLeft", KeyCode::LeftControl},
      {"ControlRight", KeyCode::RightControl}, {"AltLeft", KeyCode::LeftAlt},     {"AltRight", KeyCode::RightAlt},
  };
  for (const Named& n : codes) {
    if (std::strcmp(code, n.name) == 0) return n.key;
  }
  // "F10" parses to 10 and becomes F1 + 9, which needs F1 to F12 to be consecutive in KeyCode.
  // "F13" passes the digit test but fails the range and ends as None.
  if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
    const int n = std::atoi(key + 1);
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  return KeyCode::None;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not change in this event; queuing those would repeat
    // their last action.
    if (!t.isChanged) continue;
    PendingEvent p{};
    p.kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PendingEvent::Down
             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PendingEvent::Move
             : type == EMSCRIPTEN_EVENT_TOUCHEND  ? PendingEvent::Up
                                                  : PendingEvent::Cancel;
    // The mask keeps the source between 0 and 2147483647 even for a negative identifier: -1
    // becomes 2147483647.
    p.source = static_cast<int64_t>(t.identifier) & 0x7fffffff;
    p.position = ToBuffer(t.targetX, t.targetY);
    pending.push_back(p);
  }
  return EM_TRUE;  // no emulated mouse events, no page scrolling
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  // Only the left button counts as a pointer. Moves skip the test because their button field does
  // not name a pressed button.
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
  PendingEvent p{};
  p.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PendingEvent::Down
           : type == EMSCRIPTEN_EVENT_MOUSEUP ? PendingEvent::Up
                                              : PendingEvent::Move;
  p.source = Input::MouseSource;
  // Moves and releases are registered on the window, so their positions are measured from the
  // window's corner. That matches the canvas as long as the canvas fills the page.
  p.position = ToBuffer(e->targetX, e->targetY);
  pending.push_back(p);
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
  // One notch is about 100 pixels (or 3 lines); positive is away from the player.
  double notches = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0
                   : e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3.0
                                                    : e->deltaY;
  PendingEvent p{};
  p.kind = PendingEvent::Wheel;
  // The browser's deltaY grows downwards, hence the sign change: 200 pixels down gives -2, and 6
  // lines up gives 2.
  p.amount = static_cast<float>(-notches);
  pending.push_back(p);
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  const KeyCode key = FromDomKey(e->key, e->code);
  if (key == KeyCode::None) return EM_FALSE;
  // Auto-repeat is swallowed, so holding a key queues a single KeyDown.
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;
  PendingEvent p{};
  p.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? PendingEvent::KeyDown : PendingEvent::KeyUp;
  p.key = key;
  pending.push_back(p);
  return key == KeyCode::F11 || key == KeyCode::Tab || key == KeyCode::Backspace || key == KeyCode::Space
             ? EM_TRUE  // keep the browser from acting on these too
             : EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
  PendingEvent p{};
  p.kind = type == EMSCRIPTEN_EVENT_FOCUS ? PendingEvent::Focus : PendingEvent::Blur;
  pending.push_back(p);
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  PendingEvent p{};
  p.kind = e->hidden ? PendingEvent::Hidden : PendingEvent::Shown;
  pending.push_back(p);
  return EM_FALSE;
}

// A marker the header's isOpen() sees while the canvas has its context.
char openMarker;

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const std::string& title, int width, int height, std::string* error) {
  WindowPlacement placement;
  placement.width = width;
  placement.height = height;
  return Open(title, placement, error);
}

bool SdlWindow::Open(const std::string& title, const WindowPlacement& placement, std::string* error) {
  // Reopening first releases this window's earlier context.
  Close();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_TRUE;
  attrs.antialias = EM_FALSE;
  // The buffer's contents are not kept once the browser has shown them, so a frame has to be
  // redrawn whole and read back within the callback that drew it.
  attrs.preserveDrawingBuffer = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
  if (ctx <= 0) {
    if (error) *error = "this browser gives no WebGL 2 context";
    return false;
  }
  emscripten_webgl_make_context_current(ctx);
  // The context handle is an integer carried in a pointer field; Close converts it back the same
  // way.
  context_ = reinterpret_cast<void*>(static_cast<intptr_t>(ctx));
  window_ = reinterpret_cast<SDL_Window*>(&openMarker);
  current_ = this;
  windowed_ = placement;
  emscripten_set_window_title(title.c_str());

  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  // Moves and releases outside the canvas still belong to a drag that began on it.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, OnWheel);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);

  // Sizes the buffer before Open returns, so the drawable size is right for the caller's first
  // query. It must follow the window_ assignment, since TrackPlacement does nothing without it.
  TrackPlacement();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  LogInfo(std::string("Window: browser canvas, ") + (version ? version : "WebGL"));
  vsync_ = true;  // animation frames follow the display
  return true;
}

void SdlWindow::Close() {
  if (context_) {
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)));
  }
  context_ = nullptr;
  window_ = nullptr;
  // Another window may have become current since; its registration is left alone.
  if (current_ == this) current_ = nullptr;
  vsync_ = false;
}

// The drawing buffer follows the canvas's size on the page and the pixel ratio.
void SdlWindow::TrackPlacement() {
  if (!window_) return;
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  pixelRatio = emscripten_get_device_pixel_ratio();
  // Written as a negation so that NaN also falls back to 1.
  if (!(pixelRatio > 0)) pixelRatio = 1.0;
  // Rounded to the nearest pixel: 412.5 CSS pixels at a ratio of 2.625 give 1083. The minimum of 1
  // covers a canvas with no size on the page.
  const int w = std::max(1, static_cast<int>(std::lround(cssW * pixelRatio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * pixelRatio)));
  int haveW = 0, haveH = 0;
  emscripten_get_canvas_element_size(kCanvas, &haveW, &haveH);
  // Setting a canvas's size clears its drawing buffer even when the size is the same, so it is
  // done on a real change only.
  if (w != haveW || h != haveH) emscripten_set_canvas_element_size(kCanvas, w, h);
  bufferHeight = h;
  // Remembers the size in CSS pixels, not buffer pixels, and leaves it untouched in full screen so
  // Placement still reports the windowed size.
  if (!isFullscreen()) {
    windowed_.width = std::clamp(static_cast<int>(cssW), WindowPlacement::MinSize, WindowPlacement::MaxSize);
    windowed_.height = std::clamp(static_cast<int>(cssH), WindowPlacement::MinSize, WindowPlacement::MaxSize);
  }
}

// Call it once a frame after the Input's BeginFrame. Without a current Input, pointer, wheel and
// key events are dropped, while focus and pause changes still reach their callbacks.
bool SdlWindow::PollEvents() {
  TrackPlacement();
  Input* input = Input::Current();
  for (const PendingEvent& e : pending) {
    switch (e.kind) {
      case PendingEvent::Down:
        if (input) input->PointerDown(e.source, e.position);
        break;
      case PendingEvent::Move:
        if (input) input->PointerMove(e.source, e.position);
        break;
      case PendingEvent::Up:
        if (input) input->PointerUp(e.source, e.position);
        break;
      case PendingEvent::Cancel:
        // One canceled touch ends them all, since the call takes no source.
        if (input) input->CancelAll();
        break;
      case PendingEvent::Wheel:
        if (input) input->Scroll(e.amount);
        break;
      case PendingEvent::KeyDown:
        // This runs from the frame and not from the key's own callback, so entering full screen
        // may depend on the deferral in SetFullscreen.
        if (e.key == KeyCode::F11) ToggleFullscreen();
        if (input) input->KeyDown(e.key);
        // Listing a key once keeps Blur from releasing it twice.
        if (std::find(heldKeys.begin(), heldKeys.end(), e.key) == heldKeys.end()) heldKeys.push_back(e.key);
        break;
      case PendingEvent::KeyUp:
        if (input) input->KeyUp(e.key);
        heldKeys.erase(std::remove(heldKeys.begin(), heldKeys.end(), e.key), heldKeys.end());
        break;
      case PendingEvent::Focus:
        if (onFocusChanged) onFocusChanged(true);
        break;
      case PendingEvent::Blur:
        // As on the desktop: touches are canceled and held keys let go.
        if (input) {
          input->CancelAll();
          // A key released while the page lacks focus sends no event here, so without this it
          // would stay down.
          for (KeyCode k : heldKeys) input->KeyUp(k);
        }
        heldKeys.clear();
        if (onFocusChanged) onFocusChanged(false);
        break;
      case PendingEvent::Hidden:
        if (onPauseChanged) onPauseChanged(true);
        break;
      case PendingEvent::Shown:
        if (onPauseChanged) onPauseChanged(false);
        break;
    }
  }
  pending.clear();
  return true;  // a page is left by closing its tab, which ends the frames
}

bool SdlWindow::isFullscreen() const {
  // The browser is asked each time because the player can leave full screen without going through
  // SetFullscreen.
  EmscriptenFullscreenChangeEvent status;
  return window_ && emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

void SdlWindow::SetFullscreen(bool on) {
  if (!window_ || on == isFullscreen()) return;
  if (on) {
    // Browsers grant this only while a tap or key is being handled; the request is
    // deferred to the next one when made outside.
    EmscriptenFullscreenStrategy strategy{};
    strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
    // The browser library leaves the drawing buffer's size alone; TrackPlacement adjusts it on a
    // later poll.
    strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
    strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
    emscripten_request_fullscreen_strategy(kCanvas, EM_TRUE, &strategy);
  } else {
    emscripten_exit_fullscreen();
  }
}

WindowPlacement SdlWindow::Placement() const {
  WindowPlacement p = windowed_;
  p.fullscreen = isFullscreen();
  p.maximised = false;
  return p;
}

void SdlWindow::Clear() {
  glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
  // glClear obeys the scissor box and the write masks, so state left by earlier drawing can limit
  // it. The stencil buffer is not cleared here.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The browser shows the drawing buffer when the animation frame's callback returns.
void SdlWindow::Present() {}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  // Never below 1, so callers can divide by it.
  return std::max(1, w);
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return std::max(1, h);
}

// Returns the time since the previous call, or 0 on the first, so a call just before the loop sets
// the starting point. Readings of 5000.25 ms and then 5016.75 ms give 0.0165. The gap is not
// capped: time spent with the frames stopped comes back whole in the next reading.
double SdlWindow::MeasureFrameSeconds() {
  const double now = emscripten_get_now();  // milliseconds
  const unsigned long long nowUs = static_cast<unsigned long long>(now * 1000.0);
  const double seconds = lastCounter_ == 0 ? 0.0 : static_cast<double>(nowUs - lastCounter_) / 1e6;
  lastCounter_ = nowUs;
  return seconds;
}

}  // namespace engine
