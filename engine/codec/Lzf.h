#pragma once
// LZF compression in the liblzf format.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

std::vector<uint8_t> LzfCompress(std::span<const uint8_t> bytes);
// nullopt when the data is not valid LZF or would expand past maxOutput bytes.
std::optional<std::vector<uint8_t>> LzfDecompress(std::span<const uint8_t> bytes,
                                                  size_t maxOutput = 64u << 20);

}  // namespace engine
