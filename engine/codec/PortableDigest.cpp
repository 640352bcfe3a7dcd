/*
 * Computes SHA-256 and MD5 from one shared padding step plus a compression loop for each. Blocks
 * cuts the input into 64-byte blocks, adds the padding and length, and hands each block in order
 * to a callback that folds it into the running state h. SHA-256 takes its block function as a
 * parameter, so another implementation can replace PortableBlocks while padding and output stay
 * the same. The two digests differ in byte order throughout: big-endian for SHA-256, little-endian
 * for MD5.
 */
#include "engine/codec/PortableDigest.h"

#include <cstring>

namespace engine::portable {

namespace {

// n must stay within 1 to 31: a shift by 32 on a 32-bit value is undefined.
constexpr uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
constexpr uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Both digests pad the same way: 0x80, zeros up to 56 bytes mod 64, then the bit
// length in 8 bytes (big-endian for SHA-256, little-endian for MD5).
template <typename Block>
void Blocks(std::span<const uint8_t> bytes, bool bigEndianLength, Block&& block) {
  const size_t full = bytes.size() / 64;
  for (size_t i = 0; i < full; ++i) block(bytes.data() + i * 64);
  uint8_t tail[128] = {};
  const size_t rest = bytes.size() - full * 64;
  // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (rest) std::memcpy(tail, bytes.data() + full * 64, rest);
  tail[rest] = 0x80;
  // The 0x80 byte and the 8 length bytes need 9 free places. A rest of 55 just fits one block (55
  // + 1 + 8 = 64); 56 spills into a second.
  const size_t tailSize = rest < 56 ? 64 : 128;
  const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
  for (int i = 0; i < 8; ++i) {
    const int shift = bigEndianLength ? 56 - 8 * i : 8 * i;
    tail[tailSize - 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> shift);
  }
  for (size_t off = 0; off < tailSize; off += 64) block(tail + off);
}

// MD5's per-step shifts and sine-derived constants.
constexpr int kMd5S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                           5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                           4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                           6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kMd5K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

}  // namespace

namespace {

void PortableBlocks(uint32_t h[8], const uint8_t* data, size_t count) {
  for (; count > 0; --count, data += 64) {
    const uint8_t* p = data;
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      w[i] = (uint32_t{p[4 * i]} << 24) | (uint32_t{p[4 * i + 1]} << 16) | (uint32_t{p[4 * i + 2]} << 8) |
             uint32_t{p[4 * i + 3]};
    }
    // Extends the 16 message words to 64, each built from the words 2, 7, 15 and 16 places back,
    // so the loop must run upwards.
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
      const uint32_t t1 =
          k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kSha256RoundConstants[i] + w[i];
      const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // Shifts the working values down one place. The order matters, as each is copied before it
      // is overwritten.
      k = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    // Adding the old state back in chains this block to those before it.
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
  }
}

}  // namespace

std::array<uint8_t, 32> Sha256With(std::span<const uint8_t> bytes, Sha256Blocks blocks) {
  uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // Passes one block per call, because the padded tail lives in a different buffer from the input.
  Blocks(bytes, true, [&h, blocks](const uint8_t* p) { blocks(h, p, 1); });
  std::array<uint8_t, 32> out{};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 4; ++j) out[static_cast<size_t>(4 * i + j)] = static_cast<uint8_t>(h[i] >> (24 - 8 * j));
  }
  return out;
}

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes) { return Sha256With(bytes, PortableBlocks); }

std::array<uint8_t, 16> Md5(std::span<const uint8_t> bytes) {
  uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  Blocks(bytes, false, [&h](const uint8_t* p) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
      m[i] = uint32_t{p[4 * i]} | (uint32_t{p[4 * i + 1]} << 8) | (uint32_t{p[4 * i + 2]} << 16) |
             (uint32_t{p[4 * i + 3]} << 24);
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      // g picks the message word for the step. The later rounds visit the same 16 words in another
      // order, for example 1, 6, 11, 0 from step 16.
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      const uint32_t next = d;
      d = c;
      c = b;
      // b still holds its old value here, and f was computed before c and d moved.
      b = b + Rotl(a + f + kMd5K[i] + m[g], kMd5S[i]);
      a = next;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d;
  });
  std::array<uint8_t, 16> out{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) out[static_cast<size_t>(4 * i + j)] = static_cast<uint8_t>(h[i] >> (8 * j));
  }
  return out;
}

}  // namespace engine::portable
