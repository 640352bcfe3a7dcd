#pragma once
// The scenes of the way into the game: what the splash shows around the start-up root,
// the main menu scene and the menu's 3D background.
namespace engine {
class Scene;
class World;
}  // namespace engine

namespace ug {

struct MenuScenes {
  // Registers "01MainMenu" and the menu background with the world.
  static void Register(engine::World& world);
  // Adds the splash screen (title, version, language pane) to the splash scene being built.
  static void DressSplash(engine::Scene& scene);
  // Builds the menu's background: the grove with a few creatures climbing, slowly turning.
  static void BuildBackground(engine::Scene& scene);
};

}  // namespace ug
