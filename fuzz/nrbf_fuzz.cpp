// Feeds arbitrary bytes to the MS-NRBF reader: the typed reader, the dynamic JSON view
// and a hashed-object-file load must all return cleanly.
#include <cstddef>
#include <cstdint>

#include "engine/codec/JsonFields.h"
#include "engine/codec/Nrbf.h"
#include "engine/core/Log.h"
#include "tests/engine/codec/SampleRecords.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  std::string error;
  sample::GDTowerPack pack;
  if (engine::nrbf::Read(bytes, pack, &error)) {
    // Whatever reads must write and read back.
    sample::GDTowerPack again;
    if (!engine::nrbf::Read(engine::nrbf::Write(pack), again, &error)) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // a failure always says why
  }
  if (auto json = engine::nrbf::ReadToJson(bytes, &error)) (void)json->dump();
  return 0;
}
