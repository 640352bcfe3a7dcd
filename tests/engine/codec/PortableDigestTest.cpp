// The portable digests (the web build's) and the game's SHA-256 (on the processor's
// SHA instructions where it has them) against OpenSSL's, byte for byte.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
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

template <size_t N>
std::string OpenSsl(const EVP_MD* md, const std::vector<uint8_t>& bytes) {
  std::array<uint8_t, N> out{};
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, md, nullptr);
  return ToHex(out);
}

TEST(PortableDigest, MatchesOpenSslAtEveryPaddingBoundary) {
  // Lengths around one and two blocks (55/56/63/64 change how the length is padded),
  // and a save-sized body.
  for (size_t n : {0u, 1u, 3u, 54u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u, 1000u,
                   4096u, 100003u}) {
    const std::vector<uint8_t> bytes = Pattern(n, static_cast<uint32_t>(n));
    const std::string sha = OpenSsl<32>(EVP_sha256(), bytes);
    EXPECT_EQ(ToHex(portable::Sha256(bytes)), sha) << n << " bytes";
    EXPECT_EQ(ToHex(Sha256(bytes)), sha) << n << " bytes";
    EXPECT_EQ(ToHex(portable::Md5(bytes)), OpenSsl<16>(EVP_md5(), bytes)) << n << " bytes";
  }
}

TEST(PortableDigest, KnownVectors) {
  const std::string million(1000000, 'a');
  const auto span = [](const std::string& s) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  for (const auto& sha : {portable::Sha256(span(million)), Sha256(span(million))}) {
    EXPECT_EQ(ToHex(sha), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  }
  EXPECT_EQ(ToHex(portable::Md5(span("12345678901234567890123456789012345678901234567890123456789012345678901234567890"))),
            "57edf4a22be3c955ac49da2e2107b67a");
}

}  // namespace
}  // namespace engine
