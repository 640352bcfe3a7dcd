#pragma once
// A dialogue panel that slides in and out over a fixed time of real time, and a text
// label with a window of visible characters, and a skip or close button. These keep
// the state the dialogue box, the info popup and the cutscene bars play through; the
// screens draw them.
#include <string>

namespace ug {

struct LEDialogPanel {
  enum class Move { None, Showing, Hiding };
  static constexpr float TransitionTime = 0.25f;  // seconds in or out, unscaled

  bool active = false;  // the object is on
  bool shown = false;   // fully on screen
  Move move = Move::None;
  float t = 0;  // 0 off screen .. 1 on screen

  void Show() {
    active = true;
    move = Move::Showing;
  }
  void Hide() {
    if (active) {
      move = Move::Hiding;
    }
  }
  // Advances the transition; returns the transition that ended this step, if any.
  Move Step(float unscaledDeltaTime) {
    if (move == Move::None) {
      return Move::None;
    }
    const float d = unscaledDeltaTime / TransitionTime;
    if (move == Move::Showing) {
      t = t + d >= 1 ? 1 : t + d;
      if (t < 1) {
        return Move::None;
      }
      shown = true;
    } else {
      t = t - d <= 0 ? 0 : t - d;
      if (t > 0) {
        return Move::None;
      }
      shown = false;
    }
    const Move ended = move;
    move = Move::None;
    return ended;
  }
};

struct LEDialogLabel {
  bool active = false;
  std::string text;
  int firstVisibleCharacter = 0;
  int maxVisibleCharacters = 0;  // characters shown from the first
};

struct LEDialogButton {
  bool active = false;
  bool interactable = false;
};

}  // namespace ug
