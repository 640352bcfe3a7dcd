/*
 * Turns the dialogue and cutscene lines into one voice clip per language and voice key.
 * CollectVoiceLines gathers the lines, and BuildVoiceClips reads the voice settings and texts,
 * skips clips whose fingerprint is unchanged and queues a job for each of the rest. The jobs run
 * in two batches of child processes: espeak-ng speaks them all, each result is trimmed and
 * levelled, and sox then compresses them if it is present. Without espeak-ng, silent clips are
 * written instead. The work folder has to last until both batches are done, and a spoken clip
 * enters the cache only once its final file has been written.
 */
#include "tools/VoiceBuild.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/data/GDLEItem.h"
#include "tools/BuildCache.h"
#include "tools/Content.h"
#include "tools/ContentCheck.h"
#include "tools/SoundBuild.h"

extern char** environ;

namespace ug::tools {

namespace fs = std::filesystem;

namespace {

// Part of every fingerprint, so changing it remakes all clips.
constexpr const char* kVersion = "voice-1";
constexpr int kMaxSentences = 4;

struct LanguageVoice {
  std::string language;
  std::string voice;
  // Used when a required reading is missing; the same as voice unless the settings name another.
  std::string fallbackVoice;
  bool readingRequired = false;
  // Multiplies the speaker's speed; the product is clamped again before use.
  float speedScale = 1;
  // Length of a silent clip per character shown, on top of a fixed half second: 20 characters at
  // 0.07 give 0.5 + 1.4 = 1.9 seconds.
  float placeholderSecondsPerChar = 0.07f;
};

struct Speaker {
  int face = 0;
  // Appended to the language's voice as "voice+variant"; empty means the plain voice.
  std::string variant;
  int pitch = 50;
  int speed = 160;
};

struct VoiceSettings {
  float peak = 0.8f;
  std::vector<LanguageVoice> languages;
  std::vector<Speaker> speakers;
  // The first entry for a face wins, and an unlisted face gets the first speaker. The list must
  // not be empty, which ReadSettings makes sure of before it returns true.
  const Speaker& For(int face) const {
    for (const Speaker& s : speakers)
      if (s.face == face) return s;
    return speakers.front();
  }
};

bool ReadSettings(const fs::path& file, VoiceSettings& out, std::vector<std::string>& problems) {
  const auto text = engine::ReadTextFile(file);
  // An unreadable file gives null and a malformed one a discarded value. Neither is an object, so
  // both end in the same message below.
  const nlohmann::json j = text ? engine::ParseJson(*text).value_or(nlohmann::json::value_t::discarded) : nlohmann::json();
  if (!j.is_object() || !j.contains("languages") || !j.contains("speakers")) {
    problems.push_back(file.string() + ": not voice settings (an object with \"languages\" and \"speakers\")");
    return false;
  }
  // at() throws on a missing key, and get() and value() on a wrong type; the handler turns that
  // into one problem. On a false return, out may be partly filled.
  try {
    out.peak = j.value("peak", out.peak);
    for (const auto& l : j["languages"]) {
      LanguageVoice v;
      v.language = l.at("language").get<std::string>();
      v.voice = l.at("voice").get<std::string>();
      v.fallbackVoice = l.value("fallbackVoice", v.voice);
      v.readingRequired = l.value("reading", std::string()) == "required";
      v.speedScale = l.value("speedScale", 1.0f);
      v.placeholderSecondsPerChar = l.value("placeholderSecondsPerChar", v.placeholderSecondsPerChar);
      out.languages.push_back(v);
    }
    for (const auto& s : j["speakers"]) {
      Speaker sp;
      sp.face = s.at("face").get<int>();
      sp.variant = s.value("variant", std::string());
      // Pitch and speed are brought into range here rather than rejected: a pitch of 120 becomes
      // 99 and a speed of 20 becomes 80.
      sp.pitch = std::clamp(s.value("pitch", 50), 0, 99);
      sp.speed = std::clamp(s.value("speed", 160), 80, 450);
      out.speakers.push_back(sp);
    }
  } catch (const std::exception& e) {
    problems.push_back(file.string() + ": " + e.what());
    return false;
  }
  if (out.speakers.empty() || out.languages.empty()) {
    problems.push_back(file.string() + ": needs at least one language and one speaker");
    return false;
  }
  return true;
}

// The texts and readings of one language source.
struct LanguageText {
  std::map<std::string, std::string> strings, readings;
};

// A missing or malformed file gives empty maps rather than a problem; the build then finds no text
// for that language's lines and skips them.
LanguageText ReadLanguage(const fs::path& file) {
  LanguageText out;
  const auto text = engine::ReadTextFile(file);
  const nlohmann::json j = text ? engine::ParseJson(*text).value_or(nlohmann::json::value_t::discarded) : nlohmann::json();
  if (!j.is_object()) return out;
  for (const char* part : {"strings", "readings"}) {
    if (!j.contains(part) || !j[part].is_object()) continue;
    auto& into = std::string(part) == "strings" ? out.strings : out.readings;
    for (const auto& [k, v] : j[part].items())
      if (v.is_string()) into[k] = v.get<std::string>();
  }
  return out;
}

// What is said: the text without rich-text tags and {placeholders}, blanks folded.
std::string Speakable(const std::string& s) {
  std::string out;
  // Depth counters for open tags and placeholders; characters are kept only while both are zero. A
  // closing mark with nothing open counts as ordinary text and is kept.
  int tag = 0, brace = 0;
  for (char c : s) {
    if (c == '<') ++tag;
    else if (c == '>' && tag > 0) --tag;
    else if (c == '{') ++brace;
    else if (c == '}' && brace > 0) --brace;
    else if (tag == 0 && brace == 0) out += (c == '\n' || c == '\t' || c == '\r') ? ' ' : c;
  }
  // Keeps a blank only after a non-blank, which drops leading blanks and shortens runs to one; the
  // loop below removes a trailing one. "Hi <b>{name}</b>,\n  go" comes out as "Hi , go".
  std::string folded;
  for (char c : out)
    if (!(c == ' ' && (folded.empty() || folded.back() == ' '))) folded += c;
  while (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return folded;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", stored as C3 A9,
// counts once.
size_t CodePoints(const std::string& s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Silence trimmed from both ends (a short margin kept), then scaled to the peak.
std::shared_ptr<const engine::AudioClip> Tidy(const engine::AudioClip& raw, float peak) {
  // The samples are walked as one channel and returned as a mono clip, so raw has to be mono.
  const auto& d = raw.data();
  const float threshold = 0.01f;
  // If no sample reaches the threshold, first runs to the end and last stays there, so only the
  // margin before the end is kept.
  size_t first = 0, last = d.size();
  while (first < d.size() && std::abs(d[first]) < threshold) ++first;
  while (last > first && std::abs(d[last - 1]) < threshold) --last;
  // At 22,050 Hz this is 1,102 samples. It is limited to the clip's bounds below, and keeps soft
  // starts and endings from being cut off.
  const size_t margin = static_cast<size_t>(raw.frequency() / 20);  // 50 ms
  first = first > margin ? first - margin : 0;
  last = std::min(d.size(), last + margin);
  std::vector<float> out(d.begin() + static_cast<std::ptrdiff_t>(first), d.begin() + static_cast<std::ptrdiff_t>(last));
  float loudest = 0;
  for (float v : out) loudest = std::max(loudest, std::abs(v));
  // Pure silence has no peak to scale from, and dividing by it would spoil the samples. Otherwise
  // a loudest sample of 0.5 with a peak of 0.8 gives a factor of 1.6.
  if (loudest > 0) {
    const float scale = peak / loudest;
    for (float& v : out) v *= scale;
  }
  return std::make_shared<engine::AudioClip>(raw.name(), raw.frequency(), 1, std::move(out));
}

// One clip to be spoken: espeak-ng reads textFile and writes raw, and the tidied sound ends up in
// output. The fingerprint waits here until output has been written and is then cached.
struct Job {
  fs::path output, raw, textFile;
  std::vector<std::string> args;
  std::string fingerprint;
};

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow the strings in args, which therefore have to live until posix_spawn
  // returns. The first one must be a path, because posix_spawn does not search PATH.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 0, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  pid_t pid = -1;
  // The program and its arguments go straight to exec: no shell reads the texts.
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Runs every command, a few at a time; the wait status of each (-1: not started).
std::vector<int> RunAll(const std::vector<std::vector<std::string>>& commands) {
  // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives two
  // processes.
  const size_t parallel = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8);
  // Results sit at their command's index whatever order the processes end in. A command that could
  // not be started keeps its -1.
  std::vector<int> status(commands.size(), -1);
  std::map<size_t, pid_t> active;  // by command index: the oldest is waited for first
  size_t next = 0;
  while (next < commands.size() || !active.empty()) {
    while (active.size() < parallel && next < commands.size()) {
      if (const pid_t pid = Spawn(commands[next]); pid >= 0) active[next] = pid;
      ++next;
    }
    // Nothing is active here only when the remaining commands all failed to start; next is then at
    // the end and the outer loop stops.
    if (active.empty()) continue;
    auto oldest = active.begin();
    int st = 0;
    // Blocks on the oldest process even if a younger one has already ended, so a slot is freed
    // only when the oldest is done.
    status[oldest->first] = waitpid(oldest->second, &st, 0) < 0 ? -1 : st;
    active.erase(oldest);
  }
  return status;
}

// The -1 of a command that never started has to be ruled out before the wait macros are used. A
// process killed by a signal fails too, as it did not exit by itself.
bool Succeeded(int status) { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace

std::vector<VoiceLine> CollectVoiceLines(const Content& content) {
  std::vector<VoiceLine> out;
  // Voice keys already taken. The first line with a key supplies its text and face, and events
  // come before cutscenes.
  std::set<std::string> seen;
  for (const auto& [name, events] : content.events) {
    for (const GDLEItem& e : events.data.eventList) {
      if (e.GType != GDLEType::DIALOG_TalkingHead || e.lInt.size() <= DIALOG_TalkingHead::I_Count) continue;
      // Bounds the count stored in the event: -1 becomes 0 and 9 becomes 4.
      const int count = std::clamp(e.lInt[DIALOG_TalkingHead::I_Count], 0, kMaxSentences);
      for (int k = 0; k < count; ++k) {
        // Text and voice keys alternate in lString, so they advance by two per sentence, while
        // faces advance by one. The third sentence (k = 2) uses offsets 4, 4 and 2 from the first
        // slots.
        const size_t textSlot = static_cast<size_t>(DIALOG_TalkingHead::S_TextKey1 + 2 * k);
        const size_t voSlot = static_cast<size_t>(DIALOG_TalkingHead::S_VOKey1 + 2 * k);
        const size_t faceSlot = static_cast<size_t>(DIALOG_TalkingHead::I_THIdx1 + k);
        if (voSlot >= e.lString.size() || e.lString[voSlot].empty() || e.lString[textSlot].empty()) continue;
        // Comes after the check for empty keys, so an incomplete sentence does not claim the voice
        // key from a complete one later.
        if (!seen.insert(e.lString[voSlot]).second) continue;
        out.push_back({e.lString[voSlot], e.lString[textSlot], faceSlot < e.lInt.size() ? e.lInt[faceSlot] : 0});
      }
    }
  }
  // The cutscenes' lines are spoken the same way.
  for (const auto& [name, lines] : CutsceneSources(content.root))
    for (const CutsceneLineSource& line : lines)
      if (!line.voKey.empty() && !line.textKey.empty() && seen.insert(line.voKey).second)
        out.push_back({line.voKey, line.textKey, line.face});
  return out;
}

std::string FindProgram(const std::string& program, const char* envVar) {
  // The variable's value is taken as it stands, without looking for the file. "none" or an empty
  // value gives an empty result, which callers treat as the program being absent.
  if (const char* env = std::getenv(envVar)) {
    const std::string v = env;
    return v == "none" ? std::string() : v;
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t from = 0;
  // For "/usr/bin:/bin" (13 characters) the pieces are 0 to 8 and 9 to 13; from then becomes 14
  // and the loop ends.
  while (from <= dirs.size()) {
    size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(from, to - from)) / program;
    if (!candidate.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    from = to + 1;
  }
  return {};
}

std::string FindEspeak() { return FindProgram("espeak-ng", "UG_ESPEAK"); }

// Returns false only when the voice settings cannot be used. Failures of single clips are added to
// problems and the result is still true, so callers have to look at problems as well.
bool BuildVoiceClips(const fs::path& contentDir, const fs::path& assetsDir, const std::vector<VoiceLine>& lines,
                     std::vector<std::string>& problems, std::vector<std::string>& warnings,
                     VoiceBuildFigures& figures) {
  const auto started = std::chrono::steady_clock::now();
  VoiceSettings settings;
  if (!ReadSettings(contentDir / "audio" / "Voices.json", settings, problems)) return false;
  const std::string espeak = FindEspeak();
  // With sox the clips are kept as Ogg Vorbis (a seventh of the size), else as WAV.
  const std::string sox = FindProgram("sox", "UG_SOX");
  const std::string spokenExt = sox.empty() ? ".wav" : ".ogg";
  const fs::path voiceRoot = assetsDir / "Voice";
  // Shared by all languages, so the file names in it start with the language.
  const fs::path work = voiceRoot / ".work";
  std::error_code ec;
  fs::create_directories(work, ec);
  BuildCache cache(voiceRoot / "voice.manifest.json");
  std::vector<Job> jobs;
  int missingReadings = 0;
  for (const LanguageVoice& lang : settings.languages) {
    ++figures.languages;
    const LanguageText texts = ReadLanguage(contentDir / "strings" / (lang.language + ".json"));
    const fs::path dir = voiceRoot / lang.language;
    fs::create_directories(dir, ec);
    // File names that may stay in this language's folder; other .wav and .ogg files there are
    // deleted after the loop. A line without text is not entered, so its old clip goes.
    std::set<std::string> wanted;
    for (const VoiceLine& line : lines) {
      auto written = texts.strings.find(line.textKey);
      if (written == texts.strings.end()) continue;  // the language check reports it
      std::string said = written->second;
      std::string voice = lang.voice;
      // Readings are used only for languages marked as requiring them. Without one, the written
      // text is spoken by the fallback voice and a warning is given.
      if (lang.readingRequired) {
        if (auto r = texts.readings.find(line.textKey); r != texts.readings.end() && !r->second.empty()) {
          said = r->second;
        } else {
          ++missingReadings;
          warnings.push_back("voice: " + lang.language + " has no reading for " + line.textKey +
                             "; it is spoken from the written text");
          voice = lang.fallbackVoice;
        }
      }
      said = Speakable(said);
      const Speaker& who = settings.For(line.speaker);
      // Clamped after scaling, since the product can leave the range again: 400 * 1.5 = 600
      // becomes 450.
      const int speed = std::clamp(static_cast<int>(std::lround(who.speed * lang.speedScale)), 80, 450);
      Job job;
      job.output = dir / (line.voKey + (espeak.empty() ? ".wav" : spokenExt));
      // Entered before the freshness check and before anything can fail, so an up-to-date clip, or
      // one that cannot be remade this time, keeps its file.
      wanted.insert(job.output.filename().string());
      job.raw = work / (lang.language + "_" + line.voKey + ".raw.wav");
      job.textFile = work / (lang.language + "_" + line.voKey + ".txt");
      // The sentence is passed through a file, so a text that begins with a dash cannot be taken
      // for an option.
      job.args = {espeak, "-v", who.variant.empty() ? voice : voice + "+" + who.variant,
                  "-p", std::to_string(who.pitch), "-s", std::to_string(speed), "-f", job.textFile.string(),
                  "-w", job.raw.string()};
      const std::string params = spokenExt + "|" + voice + "|" + who.variant + "|" + std::to_string(who.pitch) + "|" +
                                 std::to_string(speed) + "|" + std::to_string(settings.peak) + "|" + said;
      if (espeak.empty()) {
        // A silent clip as long as the text takes to read keeps the dialogue's timing.
        job.fingerprint = BuildCache::Fingerprint(std::string(kVersion) + "|silent|" + params);
        // The "silent" mark in the fingerprint differs from that of spoken clips, so placeholders
        // are replaced once espeak-ng is found.
        if (!cache.Fresh(job.output, job.fingerprint)) {
          // Timed by the text as shown (a reading may be much longer in letters).
          const float seconds =
              0.5f + static_cast<float>(CodePoints(Speakable(written->second))) * lang.placeholderSecondsPerChar;
          if (!WriteBytes(job.output, engine::AudioClip::Silent(line.voKey, seconds)->EncodeWav16()))
            problems.push_back(job.output.string() + ": cannot be written");
          cache.Put(job.output, job.fingerprint);
        }
        ++figures.placeholders;
        continue;
      }
      job.fingerprint = BuildCache::Fingerprint(std::string(kVersion) + "|" + espeak + "|" + params);
      // A kept clip gets no job and is not counted as spoken; the folder walk at the end still
      // counts it among the clips.
      if (cache.Fresh(job.output, job.fingerprint)) continue;
      if (!WriteBytes(job.textFile, std::vector<uint8_t>(said.begin(), said.end()))) {
        problems.push_back(job.textFile.string() + ": cannot be written");
        continue;
      }
      jobs.push_back(std::move(job));
    }
    // Clips of sentences that no longer exist would still be found by the voice lookup.
    for (const auto& e : fs::directory_iterator(dir, ec))
      if ((e.path().extension() == ".wav" || e.path().extension() == ".ogg") &&
          !wanted.count(e.path().filename().string()))
        fs::remove(e.path(), ec);
  }
  if (espeak.empty() && !lines.empty())
    warnings.push_back("voice: espeak-ng was not found; every voice clip is a silent placeholder");
  if (missingReadings > 0)
    warnings.push_back("voice: " + std::to_string(missingReadings) + " lines lack a reading (see above)");

  // Speak every line (a few espeak-ng processes at a time), tidy each clip, then, with
  // sox, compress them the same way.
  std::vector<std::vector<std::string>> speak, compress;
  // Built in job order, so spoke[i] belongs to jobs[i].
  for (const Job& job : jobs) speak.push_back(job.args);
  const std::vector<int> spoke = RunAll(speak);
  // Job index of each compress command, needed because failed jobs are left out. If job 1 of 0, 1
  // and 2 fails, this holds {0, 2} and packed[1] belongs to jobs[2].
  std::vector<size_t> compressed;
  for (size_t i = 0; i < jobs.size(); ++i) {
    Job& job = jobs[i];
    std::shared_ptr<const engine::AudioClip> raw;
    if (Succeeded(spoke[i])) {
      if (auto bytes = engine::ReadTextFile(job.raw))
        raw = engine::AudioClip::LoadWav(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
            job.output.stem().string());
    }
    // One message covers a failed process, a result that cannot be read or loaded, and a clip
    // without samples.
    if (!raw || raw->samples() == 0) {
      problems.push_back("voice: espeak-ng could not speak " + job.output.string());
      continue;
    }
    // Without sox the tidied WAV is the final clip. With it the WAV stays in the work folder,
    // where "x.raw.wav" becomes "x.raw.tidy.wav" and so does not overwrite the raw file.
    const fs::path tidy = sox.empty() ? job.output : fs::path(job.raw).replace_extension(".tidy.wav");
    if (!WriteBytes(tidy, Tidy(*raw, settings.peak)->EncodeWav16())) {
      problems.push_back(tidy.string() + ": cannot be written");
      continue;
    }
    if (sox.empty()) {
      cache.Put(job.output, job.fingerprint);
      ++figures.spoken;
    } else {
      compress.push_back({sox, tidy.string(), "-C", "3", job.output.string()});
      compressed.push_back(i);
    }
  }
  const std::vector<int> packed = RunAll(compress);
  for (size_t k = 0; k < compressed.size(); ++k) {
    const Job& job = jobs[compressed[k]];
    if (Succeeded(packed[k])) {
      // Cached only now that sox has succeeded; a failed compression leaves the old entry, and the
      // next build tries again.
      cache.Put(job.output, job.fingerprint);
      ++figures.spoken;
    } else {
      problems.push_back("voice: sox could not write " + job.output.string());
    }
  }
  // Has to wait for the second batch, since sox reads its input from this folder.
  fs::remove_all(work, ec);
  if (!cache.Save()) problems.push_back("cannot write the voice build manifest");

  // Counted from the folders after stale clips were removed, so kept, new and silent clips all
  // enter the totals.
  for (const LanguageVoice& lang : settings.languages) {
    for (const auto& e : fs::directory_iterator(voiceRoot / lang.language, ec)) {
      if (e.path().extension() != ".wav" && e.path().extension() != ".ogg") continue;
      ++figures.clips;
      figures.bytes += fs::file_size(e.path(), ec);
    }
  }
  figures.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return true;
}

}  // namespace ug::tools
