#include "engine/codec/Digest.h"

#ifdef __EMSCRIPTEN__
#include "engine/codec/PortableDigest.h"
#else
#include <openssl/evp.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// The web build has no OpenSSL: the portable digests give the same bytes.
std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes) { return portable::Sha256(bytes); }
std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes) { return portable::Md5(bytes); }
#else
namespace {
template <size_t N>
std::array<uint8_t, N> Digest(const EVP_MD* md, std::span<const uint8_t> bytes) {
  std::array<uint8_t, N> out{};
  unsigned int len = 0;
  // EVP_Digest only fails on allocation failure; the zero digest then never matches a file.
  EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, md, nullptr);
  return out;
}
}  // namespace

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes) { return Digest<32>(EVP_sha256(), bytes); }
std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes) { return Digest<16>(EVP_md5(), bytes); }
#endif

std::string ToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    s.push_back(kDigits[b >> 4]);
    s.push_back(kDigits[b & 15]);
  }
  return s;
}

}  // namespace engine
