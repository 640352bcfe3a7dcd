// Level dressing: nothing without art; with art one shared mesh per model and colouring.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/fx/GroveArt.h"
#include "game/fx/LevelArt.h"

namespace {

TEST(LevelArt, AttachesSharedMeshesOnlyWhileArtIsInUse) {
  engine::World world;
  world.MakeCurrent();
  engine::GameObject* a = engine::GameObject::Create("a");
  engine::GameObject* b = engine::GameObject::Create("b");

  ug::LevelArt::Use(nullptr);
  EXPECT_EQ(ug::LevelArt::Attach(*a, "CreatureAnt", "Fire"), nullptr);
  EXPECT_EQ(a->GetComponent<engine::MeshRenderer>(), nullptr);

  auto art = ug::GroveArt::Load(std::filesystem::path(UG_SOURCE_DIR) / "content/art/models.json");
  ASSERT_TRUE(art);
  ug::LevelArt::Use(&*art);
  engine::MeshRenderer* ra = ug::LevelArt::Attach(*a, "CreatureAnt", "Fire");
  engine::MeshRenderer* rb = ug::LevelArt::Attach(*b, "CreatureAnt", "Fire");
  ASSERT_NE(ra, nullptr);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(ra->mesh, rb->mesh) << "same model and element share one mesh";
  EXPECT_FALSE(ra->mesh->positions.empty());

  // A second attach replaces the mesh on the same renderer (a tower going up a level).
  engine::MeshRenderer* t1 = ug::LevelArt::AttachTower(*b, "Cannon", 1);
  engine::MeshRenderer* t2 = ug::LevelArt::AttachTower(*b, "Cannon", 2);
  EXPECT_EQ(t1, t2);
  EXPECT_NE(t2->mesh, ra->mesh);
  ug::LevelArt::Use(nullptr);
}

}  // namespace
