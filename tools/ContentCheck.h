#pragma once
// Validation of the authored content: every key and id referenced exists, every
// NextId names an event or ends its chain with -1, no event type without
// behaviour, no duplicate ids, slots of the right kind, the fixed keys the game
// names itself. Each problem reads "<file>: <record>: <what>".
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/Content.h"

namespace ug::tools {

// Checks loaded content; returns true when nothing was found.
bool CheckContent(const Content& content, std::vector<std::string>& problems);

// The text keys the content names: tower, creature and lantern names by id, pack
// and level titles and descriptions, dialogue and info texts. Each language defines them.
std::vector<std::string> ContentTextKeys(const Content& content);

// The cutscene scenes of art/cutscenes.json by name, with their dialogue lines (text key,
// voice key, speaker's face index); problems, when given, get what cannot be read.
struct CutsceneLineSource {
  std::string textKey;
  std::string voKey;
  int face = 0;
};
std::map<std::string, std::vector<CutsceneLineSource>> CutsceneSources(const std::filesystem::path& contentRoot,
                                                                       std::vector<std::string>* problems = nullptr);

// The definitions the game reads as authored (art/*.json, audio/*.json): each must be
// JSON the game accepts; art/models.json needs its "models" table and
// audio/MasterMixer.json must build a mixer. Problems name the file.
bool CheckDefinitionFiles(const std::filesystem::path& dir, std::vector<std::string>& problems);

// Loads and checks a content folder, level scenes and language sources included.
bool CheckContentDir(const std::filesystem::path& dir, std::vector<std::string>& problems);

// Keys the game asks the catalogues for by name.
struct FixedAssetKeys {
  static const std::vector<std::string>& Prefabs();
  static const std::vector<std::string>& Sprites();
  static const std::vector<std::string>& Audio();
  // Curve set key with the number of curves and floats its user reads.
  struct CurveSet {
    const char* key;
    int curves;
    int floats;
  };
  static const std::vector<CurveSet>& CurveSets();
};

}  // namespace ug::tools
