/*
 * Loads the background scene alongside the current one while a cover image fades. The Load routine
 * drives the operation and sets `loaded`; Update only mirrors that state into the progress bar,
 * and fades the cover on its own count.
 */
#include "game/menu/MMBackgroundSceneLoader.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace ug {

const char* const MMBackgroundSceneLoader::SceneName = "01MenuBackground";

void MMBackgroundSceneLoader::Start() {
  if (world().IsRegistered(SceneName)) StartRoutine(Load());
}

engine::Routine MMBackgroundSceneLoader::Load() {
  co_await engine::NextFrame{};
  operation = world().LoadSceneAsync(SceneName, engine::LoadSceneMode::Additive);
  // With no operation, `loaded` stays false and the bar stays at its initial progress.
  if (!operation) co_return;
  operation->allowActivation = false;
  while (!operation->isDone()) {
    if (operation->progress() >= 0.9f) operation->allowActivation = true;
    co_await engine::NextFrame{};
  }
  loaded = true;
}

void MMBackgroundSceneLoader::Update() {
  if (operation) progress = loaded ? 1.0f : operation->progress();
  if (ProgressBar) {
    ProgressBar->fillAmount = progress;
    if (loaded && ProgressBar->gameObject().activeSelf()) ProgressBar->gameObject().SetActive(false);
  }
  if (Cover && Cover->gameObject().activeSelf()) {
    // A fixed step per update, whatever the frame time: an opaque cover takes about 180 updates,
    // three seconds at 60 frames a second.
    Cover->color.a = std::max(0.0f, Cover->color.a - 1.0f / 180.0f);
    if (Cover->color.a <= 0) Cover->gameObject().SetActive(false);
  }
}

}  // namespace ug
