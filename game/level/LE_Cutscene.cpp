/*
 * Drives a cutscene event from load to clean-up for both kinds, chosen by isExternalScene.
 * PostLoad gathers the dialogue bars early; PreRun resets the game speed, shows the cutscene and
 * makes this event the active one, with hooks_ as the current listener. While it plays, animation
 * callbacks go through hooks_ to the runner, and Running moves the fade of a separate scene.
 * PostRun gives up those registrations and puts the level's objects back from levelGO and
 * levelGOActiveState, which must match index by index.
 */
#include "game/level/LE_Cutscene.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameClock.h"
#include "game/level/CutsceneController.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

namespace ug {

LE_Cutscene::LE_Cutscene(const GDLEItem& data) : LE(data) {
  // The count is checked before the read, so data with too few bool values counts as the level's
  // own cutscene.
  isExternalScene = data.GetBCount() > CUTSCENE::B_ExternalScene && data.GetB(CUTSCENE::B_ExternalScene);
}

// A scene load may still be pending and the listener slot may still point at hooks_, so both links
// are cut before the members are destroyed.
LE_Cutscene::~LE_Cutscene() {
  *alive_ = false;
  if (CutsceneListener::Current() == &hooks_) {
    CutsceneListener::SetCurrent(nullptr);
  }
}

void LE_Cutscene::AnimationHooks::NotifyScenicAnimCompleted() {
  if (owner_.HasRunner()) {
    owner_.Runner().NotifyScenicAnimCompleted();
  }
}
void LE_Cutscene::AnimationHooks::NotifyCutsceneFadeOut() {
  if (owner_.HasRunner()) {
    owner_.Runner().NotifyCutsceneFadeOut();
  }
}
void LE_Cutscene::AnimationHooks::NotifyCutsceneAnimCompleted() {
  if (owner_.HasRunner()) {
    owner_.Runner().NotifyCutsceneAnimCompleted();
  }
}

void LE_Cutscene::PostLoad() {
  if (!isExternalScene) {
    // The level's own cutscene: its bars read their texts and voices now, not as it plays.
    if (HasRunner()) {
      LEManager& runner = Runner();
      if (engine::GameObject* cutscene = runner.LevelData() ? runner.LevelData()->TheCutscene : nullptr) {
        PrepareBars({cutscene});
      }
    }
    return;
  }
  levelScene = engine::SceneManager::GetActiveScene();
  levelGO.clear();
  levelGO.reserve(LevelObjectCapacity);
  levelGOActiveState.clear();
  levelGOActiveState.reserve(LevelObjectCapacity);
  cutsceneGO.clear();
  cutsceneGO.reserve(CutsceneObjectCapacity);
  hud = HasRunner() ? Runner().HUD() : nullptr;
  isFadingIn = true;
  isFadingOut = false;
  fadingTimer = 1;
  if (levelScene) {
    levelGO = levelScene->GetRootObjects();
  }
  const std::string name =
      theData->GetSCount() > CUTSCENE::S_SceneName ? theData->GetS(CUTSCENE::S_SceneName) : "";
  load_ = engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
  if (!load_) {
    engine::LogError("Cutscene " + std::to_string(Id()) + ": no scene named \"" + name + "\"");
    return;
  }
  // The lambda holds its own copy of the shared flag, so the flag outlives this event. When it
  // reads false, scene stays null and nothing is reached through the dangling this pointer.
  load_->OnCompleted([this, alive = alive_](engine::AsyncOperation& op) {
    engine::Scene* scene = *alive ? engine::SceneManager::GetSceneByName(op.sceneName()) : nullptr;
    if (scene) {
      PrepareBars(scene->GetRootObjects());
      preparedScene_ = scene;
    }
  });
}

void LE_Cutscene::PrepareBars(const std::vector<engine::GameObject*>& roots) {
  if (!HasRunner()) {
    return;
  }
  LEManager& runner = Runner();
  bars_.clear();
  for (engine::GameObject* go : roots) {
    if (go) {
      go->GetComponentsInChildren<CutsceneController>(bars_, true);
    }
  }
  for (CutsceneController* bar : bars_) {
    bar->PrepareTexts(&runner.Audio().Voice());
  }
}

void LE_Cutscene::SetAnimId(engine::GameObject& go) {
  if (auto* anim = go.GetComponent<engine::Animator>()) {
    anim->SetInteger("AnimId", theData->GetI(CUTSCENE::I_CutsceneAnimId));
  }
}

// The cutscene's dialogue bars take their texts and the runner's voice.
void LE_Cutscene::InitDialogBars(engine::GameObject& go, LEManager& runner) {
  // Bars gathered by PostLoad are reused just for the level's own cutscene object. Otherwise, or
  // when none were gathered, the object's children are searched now.
  const bool own = !isExternalScene && runner.LevelData() && &go == runner.LevelData()->TheCutscene;
  if (own && !bars_.empty()) {
    for (CutsceneController* bar : bars_) {
      bar->InitByLECutscene(&runner);
    }
    return;
  }
  std::vector<CutsceneController*> bars;
  go.GetComponentsInChildren<CutsceneController>(bars, true);
  for (CutsceneController* bar : bars) {
    bar->InitByLECutscene(&runner);
  }
}

void LE_Cutscene::PreRun() {
  if (!HasRunner()) {
    return;
  }
  LEManager& runner = Runner();
  runner.SpeedNormalIfSpedUp();
  runner.Host().SetGameSpeed_Normal();
  if (isExternalScene) {
    levelGOActiveState.clear();
    for (engine::GameObject* go : levelGO) {
      // A null object still gets an entry, which keeps both lists aligned for PostRun. The
      // runner's own object is recorded too but stays active while the rest of the level is
      // hidden.
      levelGOActiveState.push_back(go && go->activeSelf());
      if (go && go != &runner.gameObject()) {
        go->SetActive(false);
      }
    }
    runner.HideForCutscene();
    cutsceneScene = engine::SceneManager::sceneCount() > 1 ? engine::SceneManager::GetSceneAt(1) : nullptr;
    cutsceneGO.clear();
    if (cutsceneScene) {
      // The bars found at load when this is the scene they were found in.
      const bool prepared = cutsceneScene == preparedScene_;
      for (engine::GameObject* go : cutsceneScene->GetRootObjects()) {
        cutsceneGO.push_back(go);
        go->SetActive(true);
        SetAnimId(*go);
        if (!prepared) {
          InitDialogBars(*go, runner);
        }
      }
      // Prepared bars are initialised once, after every root is active and has its AnimId;
      // unprepared ones were handled root by root in the loop above.
      if (prepared) {
        for (CutsceneController* bar : bars_) {
          bar->InitByLECutscene(&runner);
        }
      }
    } else {
      engine::LogError("Cutscene " + std::to_string(Id()) + ": its scene is not loaded");
    }
  } else {
    char line[64];
    std::snprintf(line, sizeof line, " >>>>>>>>>>>>>  Scene count = %d", engine::SceneManager::sceneCount());
    engine::LogDebug(line);
    engine::GameObject* cutscene = runner.LevelData() ? runner.LevelData()->TheCutscene : nullptr;
    if (cutscene && cutscene->GetComponent<engine::Animator>()) {
      runner.Cutscene().SetInCutscene(true);
      std::snprintf(line, sizeof line, "LE_Cutscene_Start requested Idx={0} Found %d",
                    static_cast<int>(theData->GetI(CUTSCENE::I_CutsceneAnimId)));
      engine::LogDebug(line);
      cutscene->SetActive(true);
      SetAnimId(*cutscene);
      InitDialogBars(*cutscene, runner);
    }
  }
  CutsceneListener::SetCurrent(&hooks_);
  LE* previous = runner.List().GetActiveLECutscene();
  // One cutscene is active at a time, so a different one still registered is finished before this
  // event takes its place.
  if (previous && previous != this) {
    previous->SetStatus(LEStatus::Finished);
  }
  runner.List().SetActiveLECutscene(this);
}

void LE_Cutscene::Running() {
  if (!isExternalScene) {
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (isFadingIn) {
    // The timer is the fade level, 1 for black and 0 for clear. With frames of 0.4 s it goes 1,
    // 0.6, 0.2, then -0.2 clamped to 0, which ends the fade-in.
    fadingTimer = std::clamp(fadingTimer - dt, 0.0f, 1.0f);
    if (hud) {
      hud->SetFade(fadingTimer);
    }
    if (fadingTimer <= 0) {
      isFadingIn = false;
    }
  } else if (isFadingOut) {
    fadingTimer = std::clamp(fadingTimer + dt, 0.0f, 1.0f);
    if (hud) {
      hud->SetFade(fadingTimer);
    }
    if (fadingTimer >= 1) {
      isFadingOut = false;
    }
  }
}

// Restarts from clear even when a fade-in is unfinished. isFadingIn must be dropped because
// Running tests it first and would otherwise hold back the fade-out. For the level's own cutscene
// Running returns early, so these values have no effect.
void LE_Cutscene::StartFadeout() {
  fadingTimer = 0;
  isFadingIn = false;
  isFadingOut = true;
}

void LE_Cutscene::PostRun() {
  if (!HasRunner()) {
    return;
  }
  LEManager& runner = Runner();
  // Another cutscene may have taken over the listener or the active slot by now, so each is
  // cleared only while it still refers to this event.
  if (CutsceneListener::Current() == &hooks_) {
    CutsceneListener::SetCurrent(nullptr);
  }
  runner.Cutscene().SetInCutscene(false);
  if (runner.List().GetActiveLECutscene() == this) {
    runner.List().SetActiveLECutscene(nullptr);
  }
  if (!isExternalScene) {
    return;
  }
  for (engine::GameObject* go : cutsceneGO) {
    if (go) {
      go->SetActive(false);
    }
  }
  for (size_t i = 0; i < levelGO.size() && i < levelGOActiveState.size(); ++i) {
    // Objects that were inactive before the cutscene stay inactive, and SetActive is called just
    // where the state differs.
    if (levelGO[i] && levelGO[i]->activeSelf() != levelGOActiveState[i]) {
      levelGO[i]->SetActive(levelGOActiveState[i]);
    }
  }
  runner.ShowForCutscene();
}

}  // namespace ug
