/*
 * Keeps a list of timed notifications and mirrors it to a JSON file so that it outlives the
 * process. The constructor loads the file; scheduling, cancelling and a Poll that showed something
 * write the whole list back. No timer runs here: the owner has to call Poll with the current time,
 * which passes due items to Show and marks them displayed. Displayed items stay in the list until
 * CancelAllDisplayed removes them.
 */
#include "engine/platform/Notifications.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

// Finds an executable on PATH without involving a shell.
bool FindOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string all(path);
  size_t start = 0;
  // With PATH "/bin:/usr/bin" (13 characters) start goes 0, 5, 14, and 14 > 13 ends the loop. The
  // last entry has no colon, so its end is set to the size, which pushes start past it.
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string candidate = all.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::filesystem::path dataFolder, bool useDesktopService)
    : file_(std::move(dataFolder) / "notifications.json"), useDesktopService_(useDesktopService) {
  Load();
}

void DesktopNotifications::RegisterChannel(const std::string& id, const std::string& name, int importance,
                                           const std::string& description) {
  // Registering an id again adds no duplicate. The list is not stored here; a new channel reaches
  // the file with the next Store().
  if (!HasChannel(id)) channels_.push_back(id);
  LogInfo("Notifications: channel " + id + " (" + name + ", importance " + std::to_string(importance) + ", " +
          description + ")");
}

bool DesktopNotifications::HasChannel(const std::string& id) const {
  return std::find(channels_.begin(), channels_.end(), id) != channels_.end();
}

void DesktopNotifications::Schedule(const std::string& title, const std::string& text, int64_t fireAtEngineSec,
                                    const std::string& channel) {
  items_.push_back({title, text, channel, fireAtEngineSec, false});
  Store();
}

void DesktopNotifications::CancelAllScheduled() {
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const auto& n) { return !n.displayed; }),
               items_.end());
  Store();
}

void DesktopNotifications::CancelAllDisplayed() {
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const auto& n) { return n.displayed; }),
               items_.end());
  Store();
}

std::vector<ScheduledNotification> DesktopNotifications::Pending() const {
  std::vector<ScheduledNotification> out;
  for (const auto& n : items_)
    if (!n.displayed) out.push_back(n);
  return out;
}

int DesktopNotifications::Poll(int64_t nowEngineSec) {
  int shown = 0;
  for (auto& n : items_) {
    // An item is due from its exact second on: with fireAtEngineSec 100, Poll(99) skips it and
    // Poll(100) shows it. Items that fell due while the program was not running all show at the
    // next Poll.
    if (n.displayed || n.fireAtEngineSec > nowEngineSec) continue;
    Show(n);
    // Show() reports no result, so an item counts as displayed even if only the log line came out,
    // and it is not tried again.
    n.displayed = true;
    ++shown;
  }
  // One write covers the whole batch, and a Poll that shows nothing leaves the disk alone.
  if (shown) Store();
  return shown;
}

void DesktopNotifications::Show(const ScheduledNotification& n) {
  LogInfo("Notification [" + n.channel + "] " + n.title + ": " + n.text);
#ifdef __EMSCRIPTEN__
  // In the browser: its own notifications, when the player has allowed them.
  if (!useDesktopService_) return;
  MAIN_THREAD_EM_ASM({
    if (typeof Notification !== 'undefined' && Notification.permission === 'granted')
      new Notification(UTF8ToString($0), {body: UTF8ToString($1)});
  }, n.title.c_str(), n.text.c_str());
#else
  if (!useDesktopService_ || !FindOnPath("notify-send")) return;
  // Fixed argument vector: the texts are arguments, never parsed by a shell.
  std::string title = n.title, text = n.text;
  char arg0[] = "notify-send";
  char* argv[] = {arg0, title.data(), text.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv, environ) == 0) {
    int status = 0;
    // Collects the finished child so that it does not stay behind as a zombie. This blocks the
    // caller until notify-send exits.
    waitpid(pid, &status, 0);
  }
#endif
}

void DesktopNotifications::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Text that yields no value becomes a discarded one, which is not an object, so it takes the
  // same exit as JSON of the wrong shape.
  const nlohmann::json doc = ParseJson(text).value_or(nlohmann::json::value_t::discarded);
  if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
    LogWarning("Notifications: notifications.json unreadable, starting with an empty schedule");
    return;
  }
  for (const auto& c : doc.value("channels", nlohmann::json::array()))
    if (c.is_string()) channels_.push_back(c.get<std::string>());
  for (const auto& j : doc["items"]) {
    if (!j.is_object()) continue;
    ScheduledNotification n;
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.channel = j.value("channel", "");
    // A missing time becomes 0, so an item not yet displayed is due at the next Poll with a time
    // of 0 or later.
    n.fireAtEngineSec = j.value("fireAt", int64_t{0});
    n.displayed = j.value("displayed", false);
    items_.push_back(std::move(n));
  }
}

void DesktopNotifications::Store() const {
  nlohmann::json doc;
  doc["channels"] = channels_;
  doc["items"] = nlohmann::json::array();
  for (const auto& n : items_)
    doc["items"].push_back(
        {{"title", n.title}, {"text", n.text}, {"channel", n.channel}, {"fireAt", n.fireAtEngineSec},
         {"displayed", n.displayed}});
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // The text goes to a neighbouring file that is then renamed over the real one, which POSIX does
  // in one step. Sharing the folder keeps both on one file system, as rename requires.
  const auto tmp = file_.string() + ".tmp";
  {
    // The inner scope closes the stream, and so flushes it, before the rename.
    std::ofstream out(tmp, std::ios::trunc);
    out << doc.dump(1);
    if (!out) {
      LogWarning("Notifications: cannot write " + tmp);
      return;
    }
  }
  std::filesystem::rename(tmp, file_, ec);
  if (ec) LogWarning("Notifications: cannot replace " + file_.string() + ": " + ec.message());
}

}  // namespace engine
