// Feeds arbitrary bytes as remote-settings.json: the reader keeps the string values it
// can use and falls back to the defaults for the rest.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/RemoteSettings.h"

namespace {
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogConsoleEnabled(false);
  folder = std::filesystem::temp_directory_path() / ("remote_settings_fuzz." + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(folder / "remote-settings.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::LocalRemoteSettings remote(folder);
  remote.Update();
  (void)remote.GetString("version", "1.0.0");
  return 0;
}
