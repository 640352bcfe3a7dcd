#pragma once
// The pool family: the floating text prefab, and the companion that gives every level
// scene its pool (with the bullets' parent) and the HUD's wave progress display.
namespace ug {

class LEPrefabs;
struct LELevelSceneParts;

void RegisterPoolPrefabs(LEPrefabs& prefabs);
void AddPoolToLevelScene(LELevelSceneParts& parts);

}  // namespace ug
