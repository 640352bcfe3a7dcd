#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const uint8_t> bytes);
// nullopt on characters outside the alphabet, a bad length or misplaced padding.
// Whitespace (spaces, tabs, line breaks) is ignored.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
