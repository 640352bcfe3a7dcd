#pragma once
// Remote settings: string values by key with defaults, and a completion event that
// fires once per run (also when nothing could be fetched).
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class RemoteSettings {
 public:
  using CompletionHandler = std::function<void(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse)>;
  virtual ~RemoteSettings() = default;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
  // Handlers subscribed after completion are not called retroactively. The id ends the
  // subscription, for a subscriber that may go before the service does.
  virtual int SubscribeCompleted(CompletionHandler handler) = 0;
  virtual void UnsubscribeCompleted(int id) = 0;
  // Gives the service a chance to complete; the frame loop calls it every frame.
  virtual void Update() = 0;
  virtual bool HasCompleted() const = 0;
};

// Reads "remote-settings.json" (a flat object of string values) from a folder when it is
// present, so a designer can change remote tables without a build; otherwise answers the
// defaults. Completes on the first Update after creation.
class LocalRemoteSettings : public RemoteSettings {
 public:
  explicit LocalRemoteSettings(std::filesystem::path folder);
  std::string GetString(const std::string& key, const std::string& defaultValue) const override;
  int SubscribeCompleted(CompletionHandler handler) override;
  void UnsubscribeCompleted(int id) override;
  void Update() override;
  bool HasCompleted() const override { return completed_; }
  // For tests and tools: set a value as if the service had delivered it.
  void SetValue(const std::string& key, const std::string& value) { values_[key] = value; }

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::string> values_;
  std::vector<std::pair<int, CompletionHandler>> handlers_;
  int nextId_ = 1;
  bool loadedFromFile_ = false;
  bool completed_ = false;
};

}  // namespace engine
