#pragma once
// SHA-256 and MD5 digests. SHA-256 runs on the processor's SHA instructions where it
// has them, else on OpenSSL; MD5 (and the web build's SHA-256) on the portable code.
// The bytes are the same whichever runs.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes);
std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes);
// Lower-case hex of any byte run.
std::string ToHex(std::span<const uint8_t> bytes);

}  // namespace engine
