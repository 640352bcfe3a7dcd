#pragma once
// Draws level scenes in a window: loads the package's art definitions, makes them the
// art builders dress their objects with, and (through the companion DressIfInUse)
// dresses every level scene built from then on (trunk, creature paths, placement spots, ground, a camera
// framing the trunk, the game bar). Headless runs never call it, so they build no meshes.
#include <memory>

namespace ug {

class GroveArt;
struct LELevelSceneParts;
struct LevelViewParts;

class LELevelArt {
 public:
  // Loads Art/models.json from the package. False (logged) when it is missing or damaged.
  static bool UsePackageArt();
  // The same with art already loaded (tests). The art must outlive the level scenes.
  static void Use(const GroveArt& art);
  // Stops dressing new level scenes and drops the art.
  static void Stop();
  // Dresses one level scene.
  static LevelViewParts Dress(const GroveArt& art, LELevelSceneParts& parts);
  // The level scene companion: dresses the scene while art is in use, else nothing.
  static void DressIfInUse(LELevelSceneParts& parts);
};

}  // namespace ug
