#pragma once
// A level's trunk unrolled into a picture for designers (gdtool map PACK:LEVEL):
// the navigation grid's cells (blocked ones shaded), the creature paths in the colours
// the level gives them with arrows along their direction and the waves that use them,
// the placement spots by group (groups the script never shows are hollow), the
// camera's limits after the script's camera events, and Ula's start.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/nav/LevelSceneData.h"
#include "tools/Content.h"

namespace ug::tools {

// What the level's script does with the scene, as far as the map shows it.
struct LevelMapScript {
  std::vector<int> pathOrder;                 // path ids in the order the script reveals them (colour order)
  std::vector<std::vector<int>> wavesByPath;  // by path id: the announced wave numbers that use it
  std::vector<int> creaturesByPath;           // by path id: creatures the standard waves send
  std::vector<bool> groupShown;               // by group index: some placement event enables it
  bool is360 = true;
  float rotationMin = 0, rotationMax = 0;
  float verticalMin = 0.1f, verticalMax = 0.9f;
};

LevelMapScript ReadLevelMapScript(const GDLEPack& script, const LevelSceneData& scene);

// RGBA pixels, row 0 at the top.
struct LevelMapImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

LevelMapImage DrawLevelMap(const LevelSceneData& scene, const LevelMapScript& script, const std::string& title);

// The whole command: finds the level in the content folder, bakes its scene, reads its
// script and writes the PNG. False with problems added when something is missing.
bool WriteLevelMap(const std::filesystem::path& contentDir, int packId, int levelId,
                   const std::filesystem::path& outPng, std::vector<std::string>& problems);

}  // namespace ug::tools
