/*
 * Declares the interface through which events are reported and two backends that differ in where
 * an event ends up: a file or a vector in memory. A call passes enum and plain values, one of the
 * free functions at the end turns them into JSON text, and the backend stores that text. The
 * builders are free functions and need no backend, so the format can be changed or checked in one
 * place.
 */
#pragma once
// Analytics service: progression, design, resource and advert events.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class ResourceFlow { Undefined = 0, Source = 1, Sink = 2 };
// Keep the values contiguous from 0 and in step with the name table in Analytics.cpp, which they
// index. The JSON holds the name and not the number, so renaming a table entry changes the output.
enum class AdAction { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4, Request = 5,
                      Loaded = 6 };
// Indexes a name table in the same way as AdAction: Banner (6) is the last entry and the upper
// bound of the range check.
enum class AdType { Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4,
                    OfferWall = 5, Banner = 6 };

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void Initialise() = 0;
  virtual void Progression(ProgressionStatus status, const std::string& part1, const std::string& part2,
                           std::optional<int> score = std::nullopt) = 0;
  // Default arguments come from the static type of the call, not from the override that runs. The
  // backends therefore repeat the same std::nullopt; changing it in one place would make a call
  // through the base differ from a direct one.
  virtual void Design(const std::string& name, std::optional<float> value = std::nullopt) = 0;
  virtual void Resource(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                        const std::string& itemId) = 0;
  virtual void Ad(AdAction action, AdType type, const std::string& network, const std::string& placement) = 0;
};

// Appends one JSON object per event to a file ("analytics.jsonl" in the data folder).
class JsonlAnalytics : public Analytics {
 public:
  // Only keeps the path; the disk is first touched by Initialise() or the first event.
  explicit JsonlAnalytics(std::filesystem::path file) : file_(std::move(file)) {}
  void Initialise() override;
  void Progression(ProgressionStatus status, const std::string& part1, const std::string& part2,
                   std::optional<int> score = std::nullopt) override;
  void Design(const std::string& name, std::optional<float> value = std::nullopt) override;
  void Resource(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                const std::string& itemId) override;
  void Ad(AdAction action, AdType type, const std::string& network, const std::string& placement) override;
  const std::filesystem::path& File() const { return file_; }

 private:
  void Append(const std::string& jsonLine);
  std::filesystem::path file_;
  // Set even when the folder cannot be created, so Append() does not retry that for every event.
  bool initialised_ = false;
};

// Keeps every event as its JSON line; for tests.
class RecordingAnalytics : public Analytics {
 public:
  void Initialise() override { initialised = true; }
  void Progression(ProgressionStatus status, const std::string& part1, const std::string& part2,
                   std::optional<int> score = std::nullopt) override;
  void Design(const std::string& name, std::optional<float> value = std::nullopt) override;
  void Resource(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                const std::string& itemId) override;
  void Ad(AdAction action, AdType type, const std::string& network, const std::string& placement) override;
  // Tells a test that Initialise() was called; recording works without it.
  bool initialised = false;
  // In call order, without line ends; nothing in the class clears it.
  std::vector<std::string> lines;
};

// The JSON line of each event, shared by both backends.
std::string ProgressionJson(ProgressionStatus status, const std::string& part1, const std::string& part2,
                            std::optional<int> score);
std::string DesignJson(const std::string& name, std::optional<float> value);
std::string ResourceJson(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                         const std::string& itemId);
std::string AdJson(AdAction action, AdType type, const std::string& network, const std::string& placement);

}  // namespace engine
