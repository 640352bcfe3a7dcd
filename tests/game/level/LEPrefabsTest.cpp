// Prefab builders: lookup by key, replacement, and the log line for a missing key.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/level/LEPrefabs.h"

namespace {

// Registers two builders under one key and creates an object from it, then asks for a key without
// a builder. Builders run on Create, not on Register, and the last one registered for a key is the
// one used. A world is made current first, because the builders create objects in it.
TEST(LEPrefabs, BuildsByKeyReplacesOnReRegisterAndLogsUnknownKeys) {
  engine::World world;
  world.MakeCurrent();
  ug::LEPrefabs prefabs;
  int built = 0;
  prefabs.Register("TowerSlow", [&](engine::GameObject*) {
    ++built;
    return engine::GameObject::Create("first");
  });
  prefabs.Register("TowerSlow", [&](engine::GameObject*) {
    ++built;
    return engine::GameObject::Create("second");
  });
  ASSERT_TRUE(prefabs.Has("TowerSlow"));
  engine::GameObject* go = prefabs.Create("TowerSlow", nullptr);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "second");
  // Counts runs of both builders, so it also shows that the replaced one did not run.
  EXPECT_EQ(built, 1);
  EXPECT_EQ(prefabs.Keys(), std::vector<std::string>{"TowerSlow"});

  engine::LogCapture capture;
  EXPECT_EQ(prefabs.Create("TowerNone", nullptr), nullptr);
  EXPECT_TRUE(capture.Has("No prefab builder for TowerNone"));
}

}  // namespace
