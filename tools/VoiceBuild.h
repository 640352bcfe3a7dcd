#pragma once
// Voice-over for the package: every sentence of every talking-head or voice-over
// dialogue in the level scripts is spoken by espeak-ng, in each of the five languages,
// into assets/Voice/<language>/<voice key>.ogg (or .wav), where the localisation's voice lookup
// finds it. The lines come from the language sources (content/strings), so new
// dialogue is voiced on the next build. Each speaker (the dialogue's face index) has
// its own pitch and speed, set in content/audio/Voices.json with the voice per language.
//
// espeak-ng reads Japanese only as kana and Chinese most cleanly as tone-numbered
// pinyin, so a language source may keep a reading per text key ("readings": {key:
// text}); a language marked "reading": "required" speaks the reading, and without one
// falls back to the written text (or the language's "fallbackVoice") with a warning.
//
// With sox the clips are stored as Ogg Vorbis (assets/Voice/<language>/<key>.ogg).
// Without espeak-ng the build still succeeds: each line gets a silent clip as long as
// its text would take to read, and a warning says so.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ug::tools {

struct Content;

// One sentence to voice.
struct VoiceLine {
  std::string voKey;    // the clip's name
  std::string textKey;  // its text in the language sources
  int speaker = 0;      // the dialogue's face index
};

// Every voiced sentence of the scripts and of the cutscene scenes (art/cutscenes.json
// under the content root), each voice key once (the first use wins).
std::vector<VoiceLine> CollectVoiceLines(const Content& content);

struct VoiceBuildFigures {
  int clips = 0;
  int spoken = 0;       // made by espeak-ng in this build
  int placeholders = 0; // silent, because espeak-ng is missing or failed
  int languages = 0;
  uint64_t bytes = 0;
  double buildSeconds = 0;
};

// The espeak-ng program: UG_ESPEAK when set ("" or "none": none), else espeak-ng on
// the PATH; empty when there is none.
std::string FindEspeak();
// A program on the PATH, or the one `envVar` names ("none": none); empty when missing.
std::string FindProgram(const std::string& program, const char* envVar);

// Writes the voice clips of every language (unchanged ones are kept, clips of lines
// that no longer exist are removed). Problems for unreadable settings; warnings (no
// espeak-ng, a missing reading) go to `warnings`.
bool BuildVoiceClips(const std::filesystem::path& contentDir, const std::filesystem::path& assetsDir,
                     const std::vector<VoiceLine>& lines, std::vector<std::string>& problems,
                     std::vector<std::string>& warnings, VoiceBuildFigures& figures);

}  // namespace ug::tools
