#include "engine/platform/Device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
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

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataFolder) {
  const auto file = dataFolder / "device-id";
  {
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && id.size() == 32) return id;
  }
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += hex[rd() & 15];
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  std::ofstream out(file, std::ios::trunc);
  out << id << '\n';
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
