#include "engine/platform/Device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cerrno>
#include <string_view>
#include <random>

#include "engine/core/Log.h"

namespace engine {

std::string SystemLanguageFromLocale(const std::string& locale) {
  auto starts = [&](const char* p) { return locale.rfind(p, 0) == 0; };
  if (starts("ja")) return "Japanese";
  if (starts("ko")) return "Korean";
  if (starts("zh_TW") || starts("zh_HK") || starts("zh_MO") || starts("zh-Hant")) return "ChineseTraditional";
  if (starts("zh")) return "ChineseSimplified";
  if (starts("en")) return "English";
  if (locale.empty() || locale == "C" || locale == "POSIX" || starts("C.")) return "English";
  return "Unknown";
}

namespace {

// Plain reads and writes: the file streams' first use (their locale) cost more than
// the rest of the device query.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataFolder) {
  const auto file = dataFolder / "device-id";
  if (const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    char buf[64];
    ssize_t n = 0;
    do {
      n = ::read(fd, buf, sizeof buf);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    // The first line; one that is not 32 characters long (or a file that cannot be
    // read) gets a new id.
    if (n > 0) {
      const std::string_view text(buf, static_cast<size_t>(n));
      const std::string_view line = text.substr(0, text.find('\n'));
      if (line.size() == 32) return std::string(line);
    }
  }
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += hex[rd() & 15];
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  if (const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); fd >= 0) {
    const std::string line = id + '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
  }
  return id;
}

}  // namespace

DeviceInfo QueryDeviceInfo(const std::filesystem::path& dataFolder, const std::string& appVersion,
                           const std::string& productName) {
  DeviceInfo info;
  utsname u{};
  if (uname(&u) == 0) {
    info.model = std::string(u.sysname) + " " + u.machine;
    info.name = u.nodename;
  }
  const char* lang = std::getenv("LC_ALL");
  if (!lang || !*lang) lang = std::getenv("LANG");
  info.systemLanguage = SystemLanguageFromLocale(lang ? lang : "");
#ifdef __EMSCRIPTEN__
  info.platform = "Web";
#else
  info.platform = SDL_GetPlatform();
#endif
  info.appVersion = appVersion;
  info.productName = productName;
  info.uniqueId = LoadOrCreateDeviceId(dataFolder);
  return info;
}

bool OpenURL(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    LogWarning("OpenURL: refused a link that is not http(s): " + url);
    return false;
  }
#ifdef __EMSCRIPTEN__
  // A new tab, with no way back to this page from it.
  MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
#else
  if (SDL_OpenURL(url.c_str()) != 0) {
    LogWarning(std::string("OpenURL: ") + SDL_GetError());
    return false;
  }
#endif
  return true;
}

void Vibrate() {
#ifdef __EMSCRIPTEN__
  MAIN_THREAD_EM_ASM({ if (navigator.vibrate) navigator.vibrate(250); });
#else
  // A machine whose haptics cannot start is asked once, not on every hit of the trunk.
  static bool unavailable = false;
  if (unavailable) return;
  if (SDL_WasInit(SDL_INIT_HAPTIC) == 0 && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    unavailable = true;
    return;
  }
  if (SDL_NumHaptics() <= 0) return;
  SDL_Haptic* h = SDL_HapticOpen(0);
  if (!h) return;
  if (SDL_HapticRumbleInit(h) == 0) SDL_HapticRumblePlay(h, 0.75f, 250);
  SDL_HapticClose(h);
#endif
}

}  // namespace engine
