// The pool family: the floating text prefab, and the pool and wave progress display
// that every level scene carries.
#include "game/core/LEPoolPrefabs.h"

#include "engine/scene/GameObject.h"
#include "game/creatures/DamageTextSS.h"
#include "game/hud/BoostTextView.h"
#include "game/hud/DamageTextView.h"
#include "game/hud/HUD_WaveProgressGroup2.h"
#include "game/hud/HUD_WaveProgressView.h"
#include "game/hud/LEManagerHUD.h"
#include "game/core/LELevelScene.h"
#include "game/level/LEManager.h"
#include "game/creatures/LEManagerPool.h"
#include "game/level/LEPrefabs.h"

namespace ug {

// The runner's pool (with the bullets' parent beside it) and the HUD's wave progress
// display, added to a level scene before it wakes.
void AddPoolToLevelScene(LELevelSceneParts& parts) {
  if (!parts.root || !parts.runner) {
    return;
  }
  engine::GameObject* poolObject = engine::GameObject::Create("LEManagerPool", &parts.root->transform());
  engine::GameObject* bullets = engine::GameObject::Create("BulletPool", &parts.root->transform());
  LEManagerPool* pool = poolObject->AddComponent<LEManagerPool>();
  pool->BulletPool = bullets;
  pool->AttachTo(parts.runner);
  poolObject->AddComponent<DamageTextView>()->Bind(pool);
  poolObject->AddComponent<BoostTextView>()->Bind(pool);
  engine::GameObject* hudObject = parts.hudObject ? parts.hudObject : parts.root;
  engine::GameObject* wavesObject = engine::GameObject::Create("WaveProgress", &hudObject->transform());
  HUD_WaveProgressGroup2* waves = wavesObject->AddComponent<HUD_WaveProgressGroup2>();
  waves->runner = parts.runner;
  if (LEManagerHUD* hud = LEManagerHUD::Of(parts.runner)) hud->SetWaveProgress(waves);
  wavesObject->AddComponent<HUD_WaveProgressView>()->Bind(waves);
}

void RegisterPoolPrefabs(LEPrefabs& prefabs) {
  prefabs.Register(DamageTextSS::PrefabKey, &DamageTextSS::Build);
}

}  // namespace ug
