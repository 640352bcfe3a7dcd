#pragma once
// What every level scene of a run is assembled with: the prefab builders, the event
// classes, the companions that add their parts to each scene, and the engine core
// the runner talks to. The composition root (game/core/LevelComposition.h) fills one
// in a fixed order for the game; a test fills its own. The session outlives the level
// scenes built with it, and nothing in it is process-wide.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/level/LEFactory.h"
#include "game/level/LEPrefabs.h"

namespace ug {

class LEEngineHost;
class LEManager;
struct LELevelSceneParts;

// The session's slot of the level's runner in play. `entries` counts the runners that
// have entered it, so what keeps a level's objects can tell a new level from the one it
// looked at, even when the new runner was made at the old one's address.
struct LERunnerSlot {
  LEManager* runner = nullptr;
  uint64_t entries = 0;
};

class LELevelSession {
 public:
  // Called for every level scene built, after the runner exists and before the scene
  // wakes; companions add their own objects and components, in the order added.
  using Companion = std::function<void(LELevelSceneParts& parts)>;

  // The host must outlive the session; see also OwnHost.
  explicit LELevelSession(LEEngineHost& host);
  explicit LELevelSession(std::unique_ptr<LEEngineHost> host);
  ~LELevelSession();
  // Builders capture the session's registries by reference, so it stays in place.
  LELevelSession(const LELevelSession&) = delete;
  LELevelSession& operator=(const LELevelSession&) = delete;

  LEPrefabs& Prefabs() { return prefabs_; }
  const LEPrefabs& Prefabs() const { return prefabs_; }
  LEFactory& Events() { return events_; }
  const LEFactory& Events() const { return events_; }
  void AddCompanion(Companion companion);
  const std::vector<Companion>& Companions() const { return companions_; }
  LEEngineHost& Host() const { return *host_; }

  // The runner of the level scene in play that was assembled with this session, or
  // null when none is (before the first, once the level has been left): what opened
  // the level asks here. The runner enters the slot when it wakes and leaves it when
  // it goes; it shares the slot, so either may outlive the other.
  LEManager* RunnerInPlay() const { return runnerInPlay_->runner; }
  const std::shared_ptr<LERunnerSlot>& RunnerInPlaySlot() const { return runnerInPlay_; }

 private:
  LEPrefabs prefabs_;
  LEFactory events_;
  std::vector<Companion> companions_;
  std::unique_ptr<LEEngineHost> ownedHost_;
  LEEngineHost* host_;
  std::shared_ptr<LERunnerSlot> runnerInPlay_ = std::make_shared<LERunnerSlot>();
};

}  // namespace ug
