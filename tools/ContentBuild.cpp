#include "tools/ContentBuild.h"

#include "tools/Content.h"
#include "tools/ContentCheck.h"
#include "tools/HashedFile.h"

// The level scene baker is called once its implementation has landed.
#if __has_include("tools/nav/LevelSceneBaker.h") && __has_include("tools/nav/LevelSceneBaker.cpp")
#include "tools/nav/LevelSceneBaker.h"
#define UG_HAVE_SCENE_BAKER 1
#endif

namespace ug::tools {

namespace fs = std::filesystem;

namespace {

template <class T>
void Emit(const fs::path& assetsDir, const std::string& name, const T& record, std::vector<std::string>& problems) {
  std::string error;
  if (!WriteRecordFile(assetsDir / name, record, &error)) problems.push_back(name + ": " + error);
}

}  // namespace

bool BuildContent(const fs::path& contentDir, const fs::path& assetsDir, std::vector<std::string>& problems) {
  const size_t before = problems.size();
  Content content;
  LoadContent(contentDir, content, problems);
  CheckContent(content, problems);
#ifdef UG_HAVE_SCENE_BAKER
  CheckLevelScenes(contentDir, problems);
#endif
  if (problems.size() != before) return false;

  Emit(assetsDir, "tower.bin", content.towers.data, problems);
  Emit(assetsDir, "creature.bin", content.creatures.data, problems);
  Emit(assetsDir, "lantern.bin", content.lanterns.data, problems);
  Emit(assetsDir, "combo.bin", content.combos.data, problems);
  for (const auto& pack : content.packs)
    Emit(assetsDir, "Level/lp" + std::to_string(pack.data.Id) + ".bin", pack.data, problems);
  for (const auto& [name, events] : content.events) Emit(assetsDir, "Level/" + name, events.data, problems);
  Emit(assetsDir, std::string(GDAssetPrefab::ResourcePath) + ".bin", content.prefabs.data, problems);
  Emit(assetsDir, std::string(GDAssetSprite::ResourcePath) + ".bin", content.sprites.data, problems);
  Emit(assetsDir, std::string(GDAssetAudio::ResourcePath) + ".bin", content.audio.data, problems);
  Emit(assetsDir, std::string(GDAssetVideo::ResourcePath) + ".bin", content.video.data, problems);
  Emit(assetsDir, std::string(GDAssetAnimCurveData::ResourcePath) + ".bin", content.curves.data, problems);

#ifdef UG_HAVE_SCENE_BAKER
  BuildLevelScenes(contentDir, assetsDir, problems);
#else
  // Level scenes (grid, creature paths, spots) are baked here once
  // tools/nav/LevelSceneBaker.h exists.
#endif
  return problems.size() == before;
}

}  // namespace ug::tools
