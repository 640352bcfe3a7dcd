// Feeds arbitrary bytes to the MS-NRBF reader: the typed reader, the dynamic JSON view
// and its streamed text must all return cleanly, the text saying what the tree says.
#include <cstddef>
#include <cstdint>

#include "engine/codec/Nrbf.h"
#include "engine/core/JsonFields.h"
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
  const auto json = engine::nrbf::ReadToJson(bytes, &error);
  if (json) (void)json->dump();
  // The streamed text (gdtool dump) exists exactly when the tree does, and says the same.
  engine::nrbf::Graph graph;
  if (engine::nrbf::Parse(bytes, graph, nullptr)) {
    std::string text;
    const bool streamed = engine::nrbf::WriteJsonText(graph, 0, [&](std::string_view piece) { text.append(piece); }, nullptr);
    if (streamed != json.has_value()) __builtin_trap();
    // Compared as printed: NaN and infinities print as null on both sides.
    if (streamed && nlohmann::json::parse(text, nullptr, false) != nlohmann::json::parse(json->dump())) __builtin_trap();
  }
  return 0;
}
