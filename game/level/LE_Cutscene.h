#pragma once
// A cutscene: either the level's own cutscene animation (LESpecificData TheCutscene)
// or a separate scene loaded beside the level at load and shown in its place. The
// animation's "AnimId" picks the cutscene; its state hooks end it or start its fade
// out (through the runner's Notify* calls). A separate scene fades in from black over
// one second of game time and the level is hidden until the cutscene ends.
#include <memory>
#include <vector>

#include "game/fx/ScenicBehaviour.h"
#include "game/level/LE.h"
#include "game/level/LEHooks.h"

namespace engine {
class GameObject;
class Scene;
class AsyncOperation;
}  // namespace engine

namespace ug {

class CutsceneController;
class LEHUDHooks;

class LE_Cutscene : public LE, public LECutsceneHooks {
 public:
  static constexpr size_t LevelObjectCapacity = 20;
  static constexpr size_t CutsceneObjectCapacity = 10;

  explicit LE_Cutscene(const GDLEItem& data);
  ~LE_Cutscene() override;
  void PostLoad() override;
  void PreRun() override;
  void Running() override;
  void PostRun() override;

  void Dismiss() { SetStatus(LEStatus::Finished); }
  void StartFadeout();
  void DismissCutscene() override { Dismiss(); }
  void FadeOutCutscene() override { StartFadeout(); }

  bool isExternalScene = false;
  engine::Scene* levelScene = nullptr;
  engine::Scene* cutsceneScene = nullptr;
  std::vector<engine::GameObject*> levelGO;
  std::vector<bool> levelGOActiveState;
  std::vector<engine::GameObject*> cutsceneGO;
  LEHUDHooks* hud = nullptr;  // the runner's, taken at load
  bool isFadingIn = false;
  bool isFadingOut = false;
  float fadingTimer = 0;

 private:
  // While this cutscene plays, the animation state hooks reach the runner through it.
  class AnimationHooks : public CutsceneListener {
   public:
    explicit AnimationHooks(LE_Cutscene& owner) : owner_(owner) {}
    void NotifyScenicAnimCompleted() override;
    void NotifyCutsceneFadeOut() override;
    void NotifyCutsceneAnimCompleted() override;

   private:
    LE_Cutscene& owner_;
  };

  void SetAnimId(engine::GameObject& go);
  void InitDialogBars(engine::GameObject& go, LEManager& runner);
  // Finds the dialogue bars under `roots` into bars_ and has them read their texts and
  // voices (at load, so the cutscene allocates nothing when it plays).
  void PrepareBars(const std::vector<engine::GameObject*>& roots);
  AnimationHooks hooks_{*this};
  // The dialogue bars of the cutscene, found and prepared at load: under the level's own
  // cutscene, or in the separate scene once it is in (preparedScene_).
  std::vector<CutsceneController*> bars_;
  engine::Scene* preparedScene_ = nullptr;
  // False once this event is gone (the separate scene's load may finish after it).
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  engine::AsyncOperation* load_ = nullptr;
};

}  // namespace ug
