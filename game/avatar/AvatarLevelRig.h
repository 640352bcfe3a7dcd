#pragma once
// The camera side of every level scene: the cylinder camera with its pivot and rig,
// the main camera under the rig with its shaker, the camera focus on the runner,
// the input dispatcher, and the trunk's touch collider so taps can land on it.
namespace ug {

struct LELevelSceneParts;

// The level scene companion (the composition root adds it to the session).
void BuildLevelRig(LELevelSceneParts& parts);

}  // namespace ug
