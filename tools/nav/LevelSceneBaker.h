#pragma once
// Level scene baking for gdtool: reads the level scene sources in
// <contentDir>/scenes/*.json (trunk, grid, blocked cells, creature paths,
// camera centre line, placement spots, camera limits), lays the navigation grid
// over the trunk, bakes the paths into linear splines and writes one baked scene
// per source to <assetsDir>/Scenes/<SceneName>.json.
#include <filesystem>
#include <string>
#include <vector>

namespace ug::tools {

// Bakes every scene source. Problems (file and item named) are appended; returns
// false when any source failed, in which case that scene is not written.
bool BuildLevelScenes(const std::filesystem::path& contentDir, const std::filesystem::path& assetsDir,
                      std::vector<std::string>& problems);

// Validates every scene source without writing anything.
bool CheckLevelScenes(const std::filesystem::path& contentDir, std::vector<std::string>& problems);

}  // namespace ug::tools
