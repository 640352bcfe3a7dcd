/*
 * Turns the content folder into the package in two stages. Loading and checking come first and
 * only collect problems; if they add any, the build stops before it writes. After that the
 * records, scenes, sounds, language files and voice clips are written, and a failure in one step
 * is noted while the others still run. The steps share the one problem list, and the result tells
 * whether it grew.
 */
#include "tools/ContentBuild.h"

#include <cstdio>

#include "tools/Content.h"
#include "tools/ContentCheck.h"
#include "tools/HashedFile.h"
#include "tools/SoundBuild.h"
#include "tools/VoiceBuild.h"

#include "game/localisation/LanguageFiles.h"
#include "tools/nav/LevelSceneBaker.h"

namespace ug::tools {

namespace {

// Copies the JSON definitions of one content folder into the package unchanged.
void CopyDefinitionFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::vector<std::string>& problems) {
  // A missing source folder is not an error: there is simply nothing to copy.
  std::error_code ec;
  if (!std::filesystem::is_directory(from, ec)) return;
  std::filesystem::create_directories(to, ec);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(from, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // The path below `from` is kept, so a file in a subfolder lands in the same subfolder of the
    // target, which is created first because copy_file does not create folders.
    const auto target = to / std::filesystem::relative(entry.path(), from);
    std::filesystem::create_directories(target.parent_path(), ec);
    std::filesystem::copy_file(entry.path(), target, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) problems.push_back(entry.path().string() + ": cannot copy into the package: " + ec.message());
  }
}

}  // namespace

namespace fs = std::filesystem;

namespace {

// A failed write becomes a problem under the output's name and does not stop the files after it.
template <class T>
void Emit(const fs::path& assetsDir, const std::string& name, const T& record, std::vector<std::string>& problems) {
  std::string error;
  if (!WriteRecordFile(assetsDir / name, record, &error)) problems.push_back(name + ": " + error);
}

}  // namespace

bool BuildContent(const fs::path& contentDir, const fs::path& assetsDir, std::vector<std::string>& problems,
                  std::vector<std::string>* notes) {
  const size_t before = problems.size();
  Content content;
  LoadContent(contentDir, content, problems);
  CheckContent(content, problems);
  CheckLevelScenes(contentDir, problems);
  const bool hasStrings = fs::is_directory(contentDir / "strings");
  // Gathered once, since the source check here and the language build further down must work from
  // the same list of keys.
  const std::vector<std::string> textKeys = ContentTextKeys(content);
  if (hasStrings) CheckLanguageSources(contentDir / "strings", textKeys, problems);
  CheckSoundDefinitions(contentDir / "audio", content.audio.data, problems);
  CheckDefinitionFiles(contentDir, problems);
  // The gate between checking and writing. Records that failed to load or contradict each other
  // must not get past it, as the code below writes them without looking again.
  if (problems.size() != before) return false;

  Emit(assetsDir, "tower.bin", content.towers.data, problems);
  Emit(assetsDir, "creature.bin", content.creatures.data, problems);
  Emit(assetsDir, "lantern.bin", content.lanterns.data, problems);
  Emit(assetsDir, "combo.bin", content.combos.data, problems);
  // The output is named by the pack's Id, not by its source file: Id 1000 becomes
  // Level/lp1000.bin. Two packs with one Id would overwrite each other, which the duplicate check
  // before the gate rules out.
  for (const auto& pack : content.packs)
    Emit(assetsDir, "Level/lp" + std::to_string(pack.data.Id) + ".bin", pack.data, problems);
  for (const auto& [name, events] : content.events) Emit(assetsDir, "Level/" + name, events.data, problems);
  Emit(assetsDir, std::string(GDAssetPrefab::ResourcePath) + ".bin", content.prefabs.data, problems);
  Emit(assetsDir, std::string(GDAssetSprite::ResourcePath) + ".bin", content.sprites.data, problems);
  Emit(assetsDir, std::string(GDAssetAudio::ResourcePath) + ".bin", content.audio.data, problems);
  Emit(assetsDir, std::string(GDAssetVideo::ResourcePath) + ".bin", content.video.data, problems);
  Emit(assetsDir, std::string(GDAssetAnimCurveData::ResourcePath) + ".bin", content.curves.data, problems);

  // Trunk grid, creature paths and placement spots of every level scene.
  BuildLevelScenes(contentDir, assetsDir, problems);
  // Sound and art definitions are read by the game as they are authored.
  CopyDefinitionFolder(contentDir / "audio", assetsDir / "Audio", problems);
  SoundBuildFigures sounds;
  BuildSoundClips(contentDir / "audio", assetsDir, content.audio.data, problems, sounds);
  // Bytes are divided by 1e6, so 2,500,000 bytes show as 2.50 MB.
  if (notes) {
    char line[200];
    std::snprintf(line, sizeof line, "sounds: %d clips (%d made now), %.1f s of audio, %.2f MB, %.2f s to build",
                  sounds.clips, sounds.rendered, sounds.audioSeconds, static_cast<double>(sounds.bytes) / 1e6,
                  sounds.buildSeconds);
    notes->push_back(line);
  }
  CopyDefinitionFolder(contentDir / "art", assetsDir / "Art", problems);
  CopyDefinitionFolder(contentDir / "menu", assetsDir / "Menu", problems);
  // The five language files and their fonts.
  if (hasStrings) BuildLanguageFiles(contentDir / "strings", assetsDir, problems, textKeys);
  // Voice-over for every dialogue line in every language.
  std::vector<std::string> warnings;
  VoiceBuildFigures voice;
  // The lines come from the dialogue in the loaded content. Without a strings folder there is no
  // text to speak, so the step is left out and the figures keep their starting values.
  if (hasStrings) BuildVoiceClips(contentDir, assetsDir, CollectVoiceLines(content), problems, warnings, voice);
  if (notes) {
    // Voice warnings do not fail the build; they reach the caller only through the notes and are
    // dropped when none are wanted.
    notes->insert(notes->end(), warnings.begin(), warnings.end());
    char line[240];
    std::snprintf(line, sizeof line,
                  "voice: %d clips in %d languages (%d spoken now, %d silent), %.2f MB, %.2f s to build",
                  voice.clips, voice.languages, voice.spoken, voice.placeholders,
                  static_cast<double>(voice.bytes) / 1e6, voice.buildSeconds);
    notes->push_back(line);
  }
  // From the gate on, false can also mean a partly written package, since the steps above carry on
  // after a failure.
  return problems.size() == before;
}

}  // namespace ug::tools
