#pragma once
// SHA-256 and MD5 in plain C++, for builds without OpenSSL (the web build). The
// results are the same bytes as OpenSSL's; the native tests check that.
#include <array>
#include <cstdint>
#include <span>

namespace engine::portable {

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes);
std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes);

}  // namespace engine::portable
