// Feeds arbitrary text to the compressed number string decoder and walks any payload
// with NextNumber the way the table readers do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/codec/Base64.h"
#include "engine/codec/Lzf.h"
#include "engine/core/Log.h"
#include "game/data/GDCompressStringData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<std::vector<uint8_t>> payload;
  ug::GDCompressStringData::CSIABHCB64_To_CSIAB(text, payload);
  if (payload) {
    size_t idx = 0, steps = 0;
    while (idx < payload->size()) {
      int32_t number = 0;
      const size_t next = ug::GDCompressStringData::NextNumber(*payload, idx, number);
      if (next <= idx || ++steps > payload->size()) __builtin_trap();  // always moves forward
      idx = next;
    }
  }
  // The raw layers on their own.
  engine::LzfDecompress(std::span<const uint8_t>(data, size), 1 << 20);
  if (auto decoded = engine::Base64Decode(text)) {
    if (engine::Base64Decode(engine::Base64Encode(*decoded)) != decoded) __builtin_trap();
  }
  return 0;
}
