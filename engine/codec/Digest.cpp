#include "engine/codec/Digest.h"

#include "engine/codec/PortableDigest.h"
#ifndef __EMSCRIPTEN__
#include <openssl/evp.h>
#endif

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#include <cpuid.h>
#include <immintrin.h>
#define UG_SHA256_CPU 1
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// The web build has no OpenSSL: the portable digests give the same bytes.
std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes) { return portable::Sha256(bytes); }
#else
namespace {

#ifdef UG_SHA256_CPU
// SHA-256 with the processor's SHA instructions. Besides being several times faster
// than OpenSSL's, it needs no library set-up: OpenSSL's first digest in a process
// reads its configuration and fetches the algorithm, which cost more than hashing
// every game data file the game reads at start-up.
bool CpuHasSha() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return ssse3 && sse41 && (b & (1u << 29));
}

// Runs the compression function over `blocks` 64-byte blocks. The state is kept as
// the instructions want it: ABEF in one register, CDGH in the other.
__attribute__((target("sha,sse4.1,ssse3"))) void CpuBlocks(uint32_t state[8], const uint8_t* data,
                                                            size_t blocks) {
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
  for (; blocks > 0; --blocks, data += 64) {
    const __m128i abefBefore = abef, cdghBefore = cdgh;
    __m128i w[4];
    for (int i = 0; i < 16; ++i) {
      __m128i m;
      if (i < 4) {
        m = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
      } else {
        // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], four words at a time.
        m = _mm_sha256msg1_epu32(w[(i - 4) & 3], w[(i - 3) & 3]);
        m = _mm_add_epi32(m, _mm_alignr_epi8(w[(i - 1) & 3], w[(i - 2) & 3], 4));
        m = _mm_sha256msg2_epu32(m, w[(i - 1) & 3]);
      }
      w[i & 3] = m;
      const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&portable::kSha256RoundConstants[4 * i]));
      __m128i wk = _mm_add_epi32(m, k);
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
      wk = _mm_shuffle_epi32(wk, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, wk);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), hgfe);
}

#endif
}  // namespace

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes) {
#ifdef UG_SHA256_CPU
  static const bool cpuSha = CpuHasSha();
  if (cpuSha) return portable::Sha256With(bytes, CpuBlocks);
#endif
  std::array<uint8_t, 32> out{};
  unsigned int len = 0;
  // EVP_Digest only fails on allocation failure; the zero digest then never matches a file.
  EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, EVP_sha256(), nullptr);
  return out;
}
#endif

// MD5 only checks short remote strings: the portable code spares OpenSSL's set-up.
std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes) { return portable::Md5(bytes); }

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
