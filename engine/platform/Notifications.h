#pragma once
// Local notifications: a channel, scheduled notifications, cancel all.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct ScheduledNotification {
  std::string title;
  std::string text;
  std::string channel;
  int64_t fireAtEngineSec = 0;  // engine seconds (since 2001-01-01 UTC)
  bool displayed = false;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void RegisterChannel(const std::string& id, const std::string& name, int importance,
                               const std::string& description) = 0;
  virtual void Schedule(const std::string& title, const std::string& text, int64_t fireAtEngineSec,
                        const std::string& channel) = 0;
  virtual void CancelAllScheduled() = 0;
  virtual void CancelAllDisplayed() = 0;
  virtual std::vector<ScheduledNotification> Pending() const = 0;
};

// Desktop backend: the schedule lives in "notifications.json" in the data folder, so it
// survives the game being closed; Poll shows the due ones through the desktop's
// notification command when there is one (run directly, never through a shell), and
// logs them otherwise.
class DesktopNotifications : public Notifications {
 public:
  explicit DesktopNotifications(std::filesystem::path dataFolder, bool useDesktopService = true);
  void RegisterChannel(const std::string& id, const std::string& name, int importance,
                       const std::string& description) override;
  void Schedule(const std::string& title, const std::string& text, int64_t fireAtEngineSec,
                const std::string& channel) override;
  void CancelAllScheduled() override;
  void CancelAllDisplayed() override;
  std::vector<ScheduledNotification> Pending() const override;
  // Shows every notification due at `nowEngineSec`; returns how many were shown.
  int Poll(int64_t nowEngineSec);
  bool HasChannel(const std::string& id) const;

 private:
  void Load();
  void Store() const;
  void Show(const ScheduledNotification& n);

  std::filesystem::path file_;
  bool useDesktopService_;
  std::vector<std::string> channels_;
  std::vector<ScheduledNotification> items_;
};

}  // namespace engine
