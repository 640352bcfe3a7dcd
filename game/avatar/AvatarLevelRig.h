#pragma once
// The camera side of every level scene: the cylinder camera with its pivot and rig,
// the main camera under the rig with its shaker, the camera focus on the runner,
// the input dispatcher, and the trunk's touch collider so taps can land on it.
namespace ug {

struct LELevelSceneParts;

// Adds BuildLevelRig as a companion of every level scene (once).
void RegisterAvatarLevelRig();
void BuildLevelRig(LELevelSceneParts& parts);

}  // namespace ug
