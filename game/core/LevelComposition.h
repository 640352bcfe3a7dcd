#pragma once
// The composition root of a level session: the one place that knows every family of
// the level and puts them into the session's registries, always in the same order.
//
//   1. event classes: the runner's own, waves, story events;
//   2. prefab builders: avatar, creatures, towers and bullets, floating texts;
//   3. scene companions: level art (dresses only while art is in use), the camera rig
//      with the input dispatcher it is handed, the goal markers, the pool with the wave
//      progress display.
//
// A new family adds its registration here and nowhere else.
#include <memory>

namespace ug {

class InputDispatcher2;
class LEEngineHost;
class LELevelSession;

// Fills an empty session with the game's families. The camera rig of every level scene
// steers through `input` when given (it must outlive the session's level scenes), else
// each scene gets a dispatcher of its own.
void ComposeLevelSession(LELevelSession& session, InputDispatcher2* input = nullptr);
// A filled session whose runners talk to the game's engine object (GameEngine), with
// the engine's input dispatcher.
std::shared_ptr<LELevelSession> MakeGameLevelSession(InputDispatcher2* input);
// A filled session over the given host, which must outlive it (tests, tools).
std::shared_ptr<LELevelSession> MakeLevelSession(LEEngineHost& host);

}  // namespace ug
