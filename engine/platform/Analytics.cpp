/*
 * Turns each analytics event into one compact JSON text and hands it to a backend. The free
 * functions build the text, writing enum values as names; JsonlAnalytics appends it to its file,
 * while RecordingAnalytics adds it to a vector. Both use the same builders, so a recorded line
 * equals the line in the file except for the newline at its end.
 */
#include "engine/platform/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

const char* Name(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    default: return "Undefined";
  }
}
const char* Name(ResourceFlow f) {
  switch (f) {
    case ResourceFlow::Source: return "Source";
    case ResourceFlow::Sink: return "Sink";
    default: return "Undefined";
  }
}
const char* Name(AdAction a) {
  static const char* names[] = {"Undefined", "Clicked", "Show", "FailedShow", "RewardReceived", "Request", "Loaded"};
  const int i = static_cast<int>(a);
  // The enum's number is the index, so RewardReceived (4) picks names[4]. A number outside 0 to 6
  // gives "Undefined"; a new action needs a table entry and a higher bound here.
  return (i >= 0 && i <= 6) ? names[i] : "Undefined";
}
const char* Name(AdType t) {
  static const char* names[] = {"Undefined", "Video", "RewardedVideo", "Playable", "Interstitial", "OfferWall",
                                "Banner"};
  const int i = static_cast<int>(t);
  return (i >= 0 && i <= 6) ? names[i] : "Undefined";
}

}  // namespace

std::string ProgressionJson(ProgressionStatus status, const std::string& part1, const std::string& part2,
                            std::optional<int> score) {
  // ordered_json writes the keys in the order listed here; plain nlohmann::json would sort them by
  // name.
  nlohmann::ordered_json j{{"event", "progression"}, {"status", Name(status)}, {"part1", part1}, {"part2", part2}};
  // Without a score the key is left out, which keeps "no score" distinct from a score of 0.
  if (score) j["score"] = *score;
  return j.dump();
}

std::string DesignJson(const std::string& name, std::optional<float> value) {
  nlohmann::ordered_json j{{"event", "design"}, {"name", name}};
  // The float is stored as a double, so 0.5 prints as 0.5 but 0.1f prints as 0.10000000149011612.
  if (value) j["value"] = *value;
  return j.dump();
}

std::string ResourceJson(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                         const std::string& itemId) {
  nlohmann::ordered_json j{{"event", "resource"}, {"flow", Name(flow)},     {"currency", currency},
                           {"amount", amount},    {"itemType", itemType}, {"itemId", itemId}};
  return j.dump();
}

std::string AdJson(AdAction action, AdType type, const std::string& network, const std::string& placement) {
  nlohmann::ordered_json j{{"event", "ad"}, {"action", Name(action)}, {"type", Name(type)},
                           {"network", network}, {"placement", placement}};
  return j.dump();
}

void JsonlAnalytics::Initialise() {
  initialised_ = true;
  std::error_code ec;
  // The error_code overload does not throw. The result is not looked at here; Append logs a
  // warning when it cannot write.
  std::filesystem::create_directories(file_.parent_path(), ec);
}

void JsonlAnalytics::Append(const std::string& jsonLine) {
  // An event sent before Initialise() starts the backend itself, so the folder is created before
  // the first append.
  if (!initialised_) Initialise();
  // dump() without an indent escapes line breaks inside strings, so the newline added here is the
  // only one and an event stays on one line.
  if (!AppendToFile(file_, jsonLine + '\n')) LogWarning("Analytics: cannot append to " + file_.string());
}

void JsonlAnalytics::Progression(ProgressionStatus s, const std::string& p1, const std::string& p2,
                                 std::optional<int> score) {
  Append(ProgressionJson(s, p1, p2, score));
}
void JsonlAnalytics::Design(const std::string& name, std::optional<float> value) { Append(DesignJson(name, value)); }
void JsonlAnalytics::Resource(ResourceFlow f, const std::string& c, float a, const std::string& t,
                              const std::string& id) {
  Append(ResourceJson(f, c, a, t, id));
}
void JsonlAnalytics::Ad(AdAction a, AdType t, const std::string& n, const std::string& p) { Append(AdJson(a, t, n, p)); }

void RecordingAnalytics::Progression(ProgressionStatus s, const std::string& p1, const std::string& p2,
                                     std::optional<int> score) {
  lines.push_back(ProgressionJson(s, p1, p2, score));
}
void RecordingAnalytics::Design(const std::string& name, std::optional<float> value) {
  lines.push_back(DesignJson(name, value));
}
void RecordingAnalytics::Resource(ResourceFlow f, const std::string& c, float a, const std::string& t,
                                  const std::string& id) {
  lines.push_back(ResourceJson(f, c, a, t, id));
}
void RecordingAnalytics::Ad(AdAction a, AdType t, const std::string& n, const std::string& p) {
  lines.push_back(AdJson(a, t, n, p));
}

}  // namespace engine
