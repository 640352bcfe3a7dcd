#pragma once
// A world with one 540 x 960 canvas (one unit = one pixel) and helpers to add
// rectangles, images and labels under it.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace uitest {

using namespace engine;

class UIFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    UISystem::Reset();
    UISystem::SetScreenSize(540, 960);
    canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    input.SetScreenSize(540, 960);
  }
  void TearDown() override { UISystem::Reset(); }

  // A rectangle anchored at `anchor` of its parent with the given size and pivot position.
  RectTransform* Rect(const char* name, GameObject* parent, Vector2 anchor, Vector2 size, Vector2 pos = {0, 0}) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : &canvasObject->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->Place(anchor, size, pos);
    return rt;
  }
  Image* Img(const char* name, GameObject* parent, Vector2 anchor, Vector2 size, Vector2 pos = {0, 0}) {
    return Rect(name, parent, anchor, size, pos)->gameObject().AddComponent<Image>();
  }

  // One frame of input: BeginFrame, the given feeding, then UI routing.
  template <class F>
  void Frame(F&& feed) {
    input.BeginFrame();
    feed(input);
    UISystem::ProcessInput(input);
  }
  void Frame() {
    input.BeginFrame();
    UISystem::ProcessInput(input);
  }
  // Press, optionally move in steps, release: one frame per step.
  void Tap(Vector2 p) {
    Frame([&](Input& in) { in.PointerDown(1, p); });
    Frame([&](Input& in) { in.PointerUp(1, p); });
    Frame();
  }
  void DragPath(Vector2 from, Vector2 to, int steps) {
    Frame([&](Input& in) { in.PointerDown(1, from); });
    for (int i = 1; i <= steps; ++i) {
      Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      Frame([&](Input& in) { in.PointerMove(1, p); });
    }
    Frame([&](Input& in) { in.PointerUp(1, to); });
    Frame();
  }

  World world;
  Input input;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace uitest
