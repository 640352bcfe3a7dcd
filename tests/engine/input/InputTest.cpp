// Touch phases, finger ids, mouse as touch and SDL coordinate conversion.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"

using namespace engine;

TEST(Input, PhasesAcrossFramesWithStationarySynthesised) {
  Input in;
  in.BeginFrame();
  // The 7 identifies the source of the pointer; the touch gets its own finger id, starting from 0.
  in.PointerDown(7, {10, 20});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);

  in.BeginFrame();  // held without moving
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.BeginFrame();
  in.PointerMove(7, {15, 20});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(5, 0));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(0, 0));
  // An ended touch stays readable for the rest of this frame, and the next BeginFrame removes it.
  in.PointerUp(7, {15, 20});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, TapWithinOneFrameIsBeganThenEnded) {
  Input in;
  in.BeginFrame();
  in.PointerDown(1, {5, 5});
  // The release arrives before anyone could see the press, so it is held back: this frame reports
  // Began, and the next reports Ended. Otherwise a quick tap would lose one of its phases.
  in.PointerUp(1, {5, 5});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, FingerIdsAreLowestFreeAndReused) {
  Input in;
  in.BeginFrame();
  in.PointerDown(100, {0, 0});
  in.PointerDown(200, {1, 1});
  // The mouse draws from the same pool of finger ids as real touches.
  in.PointerDown(Input::MouseSource, {2, 2});
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);
  EXPECT_EQ(in.GetTouch(2).fingerId, 2);
  in.BeginFrame();
  // The ended touch still occupies id 0 until the following BeginFrame, so the new press comes
  // after that call. FindTouch then searches by finger id, where GetTouch takes an index.
  in.PointerUp(100, {0, 0});
  in.BeginFrame();  // finger 0 gone
  in.PointerDown(300, {3, 3});
  EXPECT_NE(in.FindTouch(0), nullptr);
  EXPECT_EQ(in.FindTouch(0)->position, Vector2(3, 3));
}

TEST(Input, FocusLossCancelsTouchesAndReleasesKeys) {
  Input in;
  in.BeginFrame();
  in.PointerDown(1, {0, 0});
  in.KeyDown(KeyCode::P);
  EXPECT_TRUE(in.GetKeyDown(KeyCode::P));
  in.BeginFrame();
  // The down edge lasts one frame, while GetKey stays true as long as the key is held.
  EXPECT_FALSE(in.GetKeyDown(KeyCode::P));
  EXPECT_TRUE(in.GetKey(KeyCode::P));
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // After focus is lost the real releases may not arrive, so the event itself must end every
  // press. The key gets an up edge as if it had been released.
  in.HandleEvent(e);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_FALSE(in.GetKey(KeyCode::P));
  EXPECT_TRUE(in.GetKeyUp(KeyCode::P));
}

TEST(Input, SdlMouseAndFingerEventsBecomeBottomLeftTouches) {
  Input in;
  in.SetScreenSize(540, 960);
  in.BeginFrame();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 60;
  in.HandleEvent(e);
  ASSERT_EQ(in.touchCount(), 1);
  // SDL measures y from the top and the engine from the bottom: 960 - 60 = 900.
  EXPECT_EQ(in.GetTouch(0).position, Vector2(100, 900));
  // Mouse events SDL synthesises from touches are ignored (the finger event counts).
  SDL_Event synth = e;
  synth.button.which = SDL_TOUCH_MOUSEID;
  in.HandleEvent(synth);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 42;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  in.HandleEvent(f);
  ASSERT_EQ(in.touchCount(), 2);
  // SDL gives finger positions as fractions of the window: 0.5 * 540 = 270, and (1 - 0.25) * 960 =
  // 720.
  EXPECT_EQ(in.GetTouch(1).position, Vector2(270, 720));
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);
}
