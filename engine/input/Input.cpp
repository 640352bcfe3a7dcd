/*
 * Turns pointer, key and wheel input into state that the game reads frame by frame. HandleEvent
 * translates SDL events into the same PointerDown, KeyDown and Scroll style calls that can also be
 * made directly, and those calls change the touch list, the key lists and the mouse fields.
 * BeginFrame then ages that state, so it has to run before the new frame's events or it would wipe
 * them. The screen size must be current before events arrive, because positions are flipped and
 * scaled with it.
 */
#include "engine/input/Input.h"

#ifndef __EMSCRIPTEN__  // the web build feeds input from its own backend
#include <SDL.h>
#endif

#include <algorithm>

namespace engine {

namespace {
Input* currentInput = nullptr;

#ifndef __EMSCRIPTEN__
KeyCode FromSdl(SDL_Keycode k) {
  // SDL's codes for these keys are their ASCII values, as in KeyCode, so a cast is enough.
  if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) {
    return static_cast<KeyCode>(k);
  }
  switch (k) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    // The keysym ignores Shift, so on a layout where plus is Shift and equals, the key arrives as
    // equals.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      return KeyCode::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return KeyCode::Minus;
    default:
      break;
  }
  // Both enums number F1 to F12 without gaps: SDLK_F3 is offset 2, which gives KeyCode::F3.
  if (k >= SDLK_F1 && k <= SDLK_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  }
  return KeyCode::None;
}
#endif

bool Contains(const std::vector<KeyCode>& v, KeyCode k) {
  return std::find(v.begin(), v.end(), k) != v.end();
}
}  // namespace

Input* Input::Current() {
  return currentInput;
}
void Input::SetCurrent(Input* input) {
  currentInput = input;
}

void Input::SetScreenSize(int width, int height) {
  // The floor of 1 keeps a zero size from collapsing finger positions or reaching code that
  // divides by it.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void Input::Scroll(float notches) {
  scrollDelta_ += notches;
}

void Input::BeginFrame() {
  pressed_.clear();
  released_.clear();
  scrollDelta_ = 0.0f;
  for (auto it = touches_.begin(); it != touches_.end();) {
    Touch& t = it->touch;
    // The end was already visible for one frame, so the entry can go, which also frees its finger
    // id.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      it = touches_.erase(it);
      continue;
    }
    // A touch pressed and lifted in frame 1 shows Began there, becomes Ended here in frame 2 and
    // is erased in frame 3.
    if (it->endPending) {
      t.phase = it->canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      it->endPending = false;
    } else {
      t.phase = TouchPhase::Stationary;
    }
    t.deltaPosition = Vector2(0.0f);
    it->updatedThisFrame = false;
    ++it;
  }
}

Input::Tracked* Input::Find(int64_t source) {
  for (Tracked& t : touches_) {
    // Finished or finishing touches are skipped, so a finger pressed again in the same frame gets
    // a new entry instead of reviving the old one.
    if (t.source == source && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled &&
        !t.endPending) {
      return &t;
    }
  }
  return nullptr;
}

int Input::FreeFingerId() const {
  // Ended touches still in the list keep their ids: with 0 and 2 listed, the result is 1.
  for (int id = 0;; ++id) {
    bool used = std::any_of(touches_.begin(), touches_.end(),
                            [&](const Tracked& t) { return t.touch.fingerId == id; });
    if (!used) {
      return id;
    }
  }
}

// The pointer leads into touches_, so PointerDown or BeginFrame can invalidate it.
const Touch* Input::FindTouch(int fingerId) const {
  for (const Tracked& t : touches_) {
    if (t.touch.fingerId == fingerId) {
      return &t.touch;
    }
  }
  return nullptr;
}

void Input::PointerDown(int64_t source, Vector2 position) {
  if (source == MouseSource) {
    mouseDown_ = true;
    mousePosition_ = position;
    mouseSeen_ = true;
  }
  if (Tracked* existing = Find(source)) {
    // A second press without a release: treat as a move.
    PointerMove(source, position);
    (void)existing;
    return;
  }
  Tracked t{source, Touch{}, true, false, false};
  t.touch.fingerId = FreeFingerId();
  t.touch.position = position;
  t.touch.rawPosition = position;
  t.touch.phase = TouchPhase::Began;
  touches_.push_back(t);
}

void Input::PointerMove(int64_t source, Vector2 position) {
  // The mouse position follows even with no button down, when Find has no touch to move.
  if (source == MouseSource) {
    mousePosition_ = position;
    mouseSeen_ = true;
  }
  Tracked* t = Find(source);
  if (!t) {
    return;
  }
  Vector2 delta = position - t->touch.position;
  if (delta == Vector2(0.0f)) {
    return;
  }
  // Deltas add up over the frame: x going from 10 to 13 and then to 18 reports 8.
  t->touch.deltaPosition += delta;
  t->touch.position = position;
  // Began must survive a move in the same frame, or a reader would miss the press.
  if (t->touch.phase != TouchPhase::Began) {
    t->touch.phase = TouchPhase::Moved;
  }
  t->updatedThisFrame = true;
}

void Input::PointerUp(int64_t source, Vector2 position) {
  if (source == MouseSource) {
    mouseDown_ = false;
    mousePosition_ = position;
  }
  Tracked* t = Find(source);
  if (!t) {
    return;
  }
  if (position != t->touch.position) {
    t->touch.deltaPosition += position - t->touch.position;
    t->touch.position = position;
  }
  // Ending now would overwrite a Began that no reader has seen yet, so the end waits for
  // BeginFrame.
  if (t->touch.phase == TouchPhase::Began) {
    t->endPending = true;
  } else {
    t->touch.phase = TouchPhase::Ended;
  }
}

void Input::CancelAll() {
  mouseDown_ = false;
  for (Tracked& t : touches_) {
    if (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled) {
      continue;
    }
    if (t.touch.phase == TouchPhase::Began) {
      t.endPending = true;
      t.canceled = true;
    } else {
      t.touch.phase = TouchPhase::Canceled;
    }
  }
}

void Input::KeyDown(KeyCode key) {
  // A key already held is ignored, so a press enters pressed_ once until the key is released.
  if (key == KeyCode::None || Contains(held_, key)) {
    return;
  }
  held_.push_back(key);
  pressed_.push_back(key);
}

void Input::KeyUp(KeyCode key) {
  auto it = std::find(held_.begin(), held_.end(), key);
  if (it == held_.end()) {
    return;
  }
  held_.erase(it);
  // pressed_ is left alone: a key tapped within one frame answers true to both GetKeyDown and
  // GetKeyUp, but false to GetKey.
  released_.push_back(key);
}

bool Input::GetKey(KeyCode key) const {
  return Contains(held_, key);
}
bool Input::GetKeyDown(KeyCode key) const {
  return Contains(pressed_, key);
}
bool Input::GetKeyUp(KeyCode key) const {
  return Contains(released_, key);
}

#ifndef __EMSCRIPTEN__
void Input::HandleEvent(const SDL_Event& e) {
  // SDL counts y from the top: with height 960, a y of 100 becomes 860.
  auto mouse = [&](int x, int y) { return Vector2(static_cast<float>(x), static_cast<float>(height_ - y)); };
  // Finger coordinates arrive as fractions of the window: (0.5, 0.25) at 540 by 960 becomes (270,
  // 720).
  auto finger = [&](float x, float y) {
    return Vector2(x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_));
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also sends mouse events made from touches; taking them would report a finger twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
        break;
      }
      PointerDown(MouseSource, mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
        break;
      }
      PointerUp(MouseSource, mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) {
        break;
      }
      PointerMove(MouseSource, mouse(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
      // Clearing the sign bit keeps a finger's source id from equalling MouseSource, which is -1.
      PointerDown(static_cast<int64_t>(e.tfinger.fingerId) & 0x7fffffffffffffffLL,
                  finger(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      PointerMove(static_cast<int64_t>(e.tfinger.fingerId) & 0x7fffffffffffffffLL,
                  finger(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      PointerUp(static_cast<int64_t>(e.tfinger.fingerId) & 0x7fffffffffffffffLL,
                finger(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) {
        break;
      }
      Scroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
      break;
    case SDL_KEYDOWN:
      // After a focus loss has emptied held_, a repeat event would otherwise count as a fresh
      // press.
      if (!e.key.repeat) {
        KeyDown(FromSdl(e.key.keysym.sym));
      }
      break;
    case SDL_KEYUP:
      KeyUp(FromSdl(e.key.keysym.sym));
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        CancelAll();
        // KeyUp erases from held_, so the loop walks a copy. The real releases may go to another
        // window, which would leave the keys stuck.
        for (KeyCode k : std::vector<KeyCode>(held_)) {
          KeyUp(k);
        }
      }
      break;
    default:
      break;
  }
}
#endif

}  // namespace engine
