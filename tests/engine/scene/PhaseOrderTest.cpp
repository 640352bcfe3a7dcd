// Which components the frame phases reach, and in what order, when components are
// enabled, disabled, added and destroyed around and during a phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/scene/World.h"

namespace engine {
namespace {

struct Logger : Component {
  int id = 0;
  std::vector<int>* updates = nullptr;
  std::vector<int>* lates = nullptr;
  std::function<void()> onUpdate;  // runs once, inside this component's Update
  void Update() override {
    updates->push_back(id);
    if (onUpdate) {
      auto hook = std::move(onUpdate);
      onUpdate = nullptr;
      hook();
    }
  }
  void LateUpdate() override { lates->push_back(id); }
};

struct PhaseLog {
  std::vector<int> updates, lates;
  void Clear() {
    updates.clear();
    lates.clear();
  }
};

void Frame(World& world) {
  world.clock().BeginFrame(1.0 / 60.0);
  world.RunStarts();
  world.RunUpdate();
  world.RunLateUpdate();
  world.EndFrame();
}

Logger* AddLogger(World& world, PhaseLog& log, int id) {
  Logger* l = world.CreateGameObject("L")->AddComponent<Logger>();
  l->id = id;
  l->updates = &log.updates;
  l->lates = &log.lates;
  return l;
}

// Ids from `first` to `last` inclusive, leaving out `skip`.
std::vector<int> Ids(int first, int last, std::vector<int> skip = {}) {
  std::vector<int> out;
  for (int i = first; i <= last; ++i) {
    if (std::find(skip.begin(), skip.end(), i) == skip.end()) {
      out.push_back(i);
    }
  }
  return out;
}

// Enough components to span several 64-slot words, so changes land in the word being
// walked, in later words and in earlier ones.
TEST(PhaseOrder, ChangesDuringAPhaseCountOnlyForComponentsNotYetReached) {
  World world;
  PhaseLog log;
  std::vector<Logger*> loggers;
  for (int i = 0; i < 130; ++i) {
    loggers.push_back(AddLogger(world, log, i));
  }
  Frame(world);
  EXPECT_EQ(log.updates, Ids(0, 129));

  for (int i : {3, 63, 100}) {
    loggers[static_cast<size_t>(i)]->SetEnabled(false);
  }
  loggers[5]->onUpdate = [&] {
    loggers[6]->SetEnabled(false);               // next slot, same word
    loggers[70]->gameObject().SetActive(false);  // a later word
    loggers[3]->SetEnabled(true);                // already passed: from the next phase
    loggers[63]->SetEnabled(true);               // last slot of the word, not reached yet
    loggers[100]->SetEnabled(true);              // a later word
    AddLogger(world, log, 130);                  // new: starts next frame
  };
  log.Clear();
  Frame(world);
  EXPECT_EQ(log.updates, Ids(0, 129, {3, 6, 70}));
  EXPECT_EQ(log.lates, Ids(0, 129, {6, 70}));

  log.Clear();
  Frame(world);
  EXPECT_EQ(log.updates, Ids(0, 130, {6, 70}));

  // Destroys close the gaps at the end of the frame; the rest keep their order.
  for (int i = 0; i < 10; ++i) {
    Destroy(&loggers[static_cast<size_t>(i)]->gameObject());
  }
  Frame(world);
  loggers[70]->gameObject().SetActive(true);
  log.Clear();
  Frame(world);
  EXPECT_EQ(log.updates, Ids(10, 130));
  EXPECT_EQ(log.lates, Ids(10, 130));
}

struct Counts {
  int fixed = 0, update = 0, late = 0;
};
struct UpdateOnly : Component {
  Counts* counts = nullptr;
  void Update() override { ++counts->update; }
};
struct UpdateAndLate : UpdateOnly {
  void LateUpdate() override { ++counts->late; }
};
struct FixedOnly : Component {
  Counts* counts = nullptr;
  void FixedUpdate() override { ++counts->fixed; }
};

// Phases a class leaves to the base are skipped; the ones it (or a base class of its
// own) overrides keep running, in copies too.
TEST(PhaseOrder, OverriddenPhasesRunForTheClassAndItsCopies) {
  World world;
  Counts counts, copyCounts;
  GameObject* go = world.CreateGameObject("Mixed");
  go->AddComponent<UpdateAndLate>()->counts = &counts;
  go->AddComponent<FixedOnly>()->counts = &counts;
  for (int i = 0; i < 3; ++i) {
    world.RunStarts();
    world.RunFixedUpdate();
    world.RunFixedUpdate();
    Frame(world);
  }
  EXPECT_EQ(counts.fixed, 6);
  EXPECT_EQ(counts.update, 3);
  EXPECT_EQ(counts.late, 3);

  GameObject* copy = Instantiate(*go);
  copy->GetComponent<UpdateAndLate>()->counts = &copyCounts;
  copy->GetComponent<FixedOnly>()->counts = &copyCounts;
  world.RunStarts();
  world.RunFixedUpdate();
  Frame(world);
  EXPECT_EQ(copyCounts.fixed, 1);
  EXPECT_EQ(copyCounts.update, 1);
  EXPECT_EQ(copyCounts.late, 1);
}

}  // namespace
}  // namespace engine
