#pragma once
// Touches, the mouse as a touch, and the keyboard.
//
// Positions are in window pixels with (0, 0) at the bottom-left. Each touch has a
// small finger id (the lowest free one, like a phone reports), and one of five
// phases per frame: Began, Moved, Stationary (synthesised for a held finger that
// did not move this frame), Ended, Canceled. A touch that begins and ends within
// one frame is reported Began on that frame and Ended on the next.
#include <cstdint>
#include <vector>

#include "engine/core/Maths.h"

union SDL_Event;

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};
  Vector2 deltaPosition{0.0f};
  Vector2 rawPosition{0.0f};  // where the touch began
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// Key codes; letters and digits are their lower-case ASCII codes.
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  LeftArrow = 256, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Plus, Minus,
};

class Input {
 public:
  // The input the running program feeds (set by the frame loop's owner); tests
  // make their own.
  static Input* Current();
  static void SetCurrent(Input* input);

  // Call once per frame before feeding that frame's events.
  void BeginFrame();
  // SDL events: mouse buttons and motion, finger events, keys, focus loss.
  void HandleEvent(const SDL_Event& event);
  void SetScreenSize(int width, int height);
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  // ---- direct feeding (bottom-left pixels); the SDL path uses the same calls ----
  // Source ids tell apart fingers of the touch screen; the mouse is source -1.
  void PointerDown(int64_t source, Vector2 position);
  void PointerMove(int64_t source, Vector2 position);
  void PointerUp(int64_t source, Vector2 position);
  // Every active touch is canceled (focus lost).
  void CancelAll();
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  // Mouse wheel turned by `notches` this frame (positive: away from the user).
  void Scroll(float notches);

  // ---- reading ----
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)].touch; }
  // The touch with this finger id, or null.
  const Touch* FindTouch(int fingerId) const;
  bool mousePresent() const { return mouseSeen_; }
  Vector2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton() const { return mouseDown_; }
  // Wheel notches turned this frame (positive: away from the user); 0 when none.
  float scrollDelta() const { return scrollDelta_; }

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;  // pressed this frame
  bool GetKeyUp(KeyCode key) const;    // released this frame
  bool anyKeyDown() const { return !pressed_.empty(); }

  static constexpr int MouseSource = -1;

 private:
  struct Tracked {
    int64_t source;
    Touch touch;
    bool updatedThisFrame;
    bool endPending;  // lifted in the frame it began
    bool canceled;
  };
  Tracked* Find(int64_t source);
  int FreeFingerId() const;

  std::vector<Tracked> touches_;
  std::vector<KeyCode> held_;
  std::vector<KeyCode> pressed_;
  std::vector<KeyCode> released_;
  Vector2 mousePosition_{0.0f};
  bool mouseDown_ = false;
  bool mouseSeen_ = false;
  float scrollDelta_ = 0.0f;
  int width_ = 540;
  int height_ = 960;
};

}  // namespace engine
