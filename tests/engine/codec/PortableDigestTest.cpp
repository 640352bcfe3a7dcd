// The portable digests (the web build's) against OpenSSL's, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codec/Digest.h"
#include "engine/codec/PortableDigest.h"

namespace engine {
namespace {

std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : v) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  return v;
}

TEST(PortableDigest, MatchesOpenSslAtEveryPaddingBoundary) {
  // Lengths around one and two blocks (55/56/63/64 change how the length is padded),
  // and a save-sized body.
  for (size_t n : {0u, 1u, 3u, 54u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u, 1000u,
                   4096u, 100003u}) {
    const std::vector<uint8_t> bytes = Pattern(n, static_cast<uint32_t>(n));
    EXPECT_EQ(ToHex(portable::Sha256(bytes)), ToHex(Sha256(bytes))) << n << " bytes";
    EXPECT_EQ(ToHex(portable::Md5(bytes)), ToHex(Md5(bytes))) << n << " bytes";
  }
}

TEST(PortableDigest, KnownVectors) {
  const std::string million(1000000, 'a');
  const auto span = [](const std::string& s) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  EXPECT_EQ(ToHex(portable::Sha256(span(million))),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(ToHex(portable::Md5(span("12345678901234567890123456789012345678901234567890123456789012345678901234567890"))),
            "57edf4a22be3c955ac49da2e2107b67a");
}

}  // namespace
}  // namespace engine
