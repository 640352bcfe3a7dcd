#pragma once
// The camera side of every level scene: the cylinder camera with its pivot and rig,
// the main camera under the rig with its shaker, the camera focus on the runner,
// the input dispatcher, and the trunk's touch collider so taps can land on it.
namespace ug {

struct LELevelSceneParts;

class InputDispatcher2;

// The level scene companion (the composition root adds it to the session). The camera
// steers through `input` when given (the game's dispatcher, which outlives the level
// scenes), else through a dispatcher of the scene's own on its root.
void BuildLevelRig(LELevelSceneParts& parts, InputDispatcher2* input = nullptr);

}  // namespace ug
