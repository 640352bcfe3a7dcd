// Feeds arbitrary bytes to the language file reader (a hashed object file whose root
// is a GDStringPack) and looks texts up in what it read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/codec/Nrbf.h"
#include "engine/core/Log.h"
#include "game/localisation/GDString.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 32) return 0;
  ug::GDStringPack pack;
  std::string error;
  if (!engine::nrbf::Read(std::span<const uint8_t>(data, size - 32), pack, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  std::unordered_map<std::string, std::string> texts;
  for (const auto& item : pack.StringList) texts.emplace(item.Key, item.Value);
  ug::GDStringPack again;
  if (!engine::nrbf::Read(engine::nrbf::Write(pack), again, &error)) __builtin_trap();
  return 0;
}
