#include "game/core/LevelComposition.h"

#include "game/avatar/AvatarLevelRig.h"
#include "game/avatar/AvatarPrefabs.h"
#include "game/combat/Bullet.h"
#include "game/combat/CombatPrefabs.h"
#include "game/creatures/CreaturePrefabs.h"
#include "game/level/LEFactory.h"
#include "game/core/LEGameEngineHost.h"
#include "game/core/LELevelArt.h"
#include "game/level/LELevelSession.h"
#include "game/core/LEPoolPrefabs.h"
#include "game/avatar/CameraGoalWatch.h"
#include "game/level/LELevelSceneParts.h"
#include "game/hud/HUD_GoalMarkerView.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"

namespace ug {

namespace {

// The markers at the screen's edge for creatures near the goal out of sight, drawn
// from the rig's goal watch; only a window has them.
void AddGoalMarkers(LELevelSceneParts& parts) {
  if (!engine::RenderDevice::Current() || !parts.root) return;
  if (auto* watch = parts.root->GetComponent<CameraGoalWatch>()) {
    HUD_GoalMarkerView::Build(*parts.root, watch);
  }
}

}  // namespace

void ComposeLevelSession(LELevelSession& session, InputDispatcher2* input) {
  RegisterLevelEvents(session.Events());

  RegisterAvatarPrefabs(session.Prefabs());
  RegisterCreaturePrefabs(session.Prefabs(), session.Host());
  // The chain shots' tuning, read from the session's curve catalogue now.
  RegisterCombatPrefabs(session.Prefabs(), session.Host(), ChainTuning::From(session.Host().GetAnimCurveCatalogue()));
  RegisterPoolPrefabs(session.Prefabs());

  session.AddCompanion(&LELevelArt::DressIfInUse);
  session.AddCompanion([input](LELevelSceneParts& parts) { BuildLevelRig(parts, input); });
  session.AddCompanion(&AddGoalMarkers);
  session.AddCompanion(&AddPoolToLevelScene);
}

std::shared_ptr<LELevelSession> MakeGameLevelSession(InputDispatcher2* input) {
  auto session = std::make_shared<LELevelSession>(std::make_unique<LEGameEngineHost>());
  ComposeLevelSession(*session, input);
  return session;
}

std::shared_ptr<LELevelSession> MakeLevelSession(LEEngineHost& host) {
  auto session = std::make_shared<LELevelSession>(host);
  ComposeLevelSession(*session);
  return session;
}

}  // namespace ug
