#include "engine/codec/Lzf.h"

#include <lzf.h>

#include <algorithm>
#include <cerrno>

namespace engine {

std::vector<uint8_t> LzfCompress(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {};
  // Incompressible data grows by at most one control byte per 32 literals.
  std::vector<uint8_t> out(bytes.size() + bytes.size() / 32 + 16);
  const unsigned n = lzf_compress(bytes.data(), static_cast<unsigned>(bytes.size()), out.data(),
                                  static_cast<unsigned>(out.size()));
  out.resize(n);
  return out;
}

std::optional<std::vector<uint8_t>> LzfDecompress(std::span<const uint8_t> bytes, size_t maxOutput) {
  if (bytes.empty()) return std::vector<uint8_t>{};
  // A back reference copies at most 264 bytes from 3 input bytes, which bounds the
  // output; grow the buffer until it fits.
  const size_t bound = std::min(maxOutput, bytes.size() * 90 + 64);
  size_t size = std::min(bound, std::max<size_t>(64, bytes.size() * 4));
  for (;;) {
    std::vector<uint8_t> out(size);
    errno = 0;
    const unsigned n = lzf_decompress(bytes.data(), static_cast<unsigned>(bytes.size()), out.data(),
                                      static_cast<unsigned>(out.size()));
    if (n > 0) {
      out.resize(n);
      return out;
    }
    if (errno != E2BIG || size >= bound) return std::nullopt;
    size = std::min(bound, size * 2);
  }
}

}  // namespace engine
