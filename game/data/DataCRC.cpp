/*
 * Folds values into a 32-bit checksum by XOR. The running counter makes the order of ints and
 * strings matter, so both sides must feed them alike.
 */
#include "game/data/DataCRC.h"

#include <cmath>

namespace ug {

void DataCRC::AddInt(int32_t v) {
  crc_ ^= static_cast<uint32_t>(v) + counter_;
  counter_ += 1;
}

void DataCRC::AddFloat(float f) {
  // Truncate toward zero; NaN and values beyond 64 bits count as 0 rather than overflow.
  const double scaled = static_cast<double>(f) * FloatScale;
  int64_t t = 0;
  if (std::isfinite(scaled) && std::fabs(scaled) < 9.0e18) t = static_cast<int64_t>(scaled);
  // For 1.5 the scaled value is 1500, and 1500 / 7 = 214 goes in. Negative quotients wrap.
  crc_ ^= static_cast<uint32_t>(t / FloatDivisor);
}

void DataCRC::AddString(std::string_view s) {
  // Sum the code points at positions 0, stride, 2*stride, ... of the decoded text.
  uint32_t sum = 0;
  size_t position = 0;
  for (size_t i = 0; i < s.size();) {
    const auto lead = static_cast<uint8_t>(s[i]);
    size_t len = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    // A sequence cut off by the end counts as a single byte, so nothing past the text is read.
    if (i + len > s.size()) len = 1;
    uint32_t cp = len == 1 ? lead : lead & (0x7f >> len);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3f);
    // In "abcd" positions 0 and 3 count: 97 + 100 = 197.
    if (position % StringStride == 0) sum += cp;
    ++position;
    i += len;
  }
  crc_ ^= sum + counter_;
  counter_ += 1;
}

void DataCRC::AddIntList(std::span<const int32_t> list) {
  for (int32_t v : list) AddInt(v);
}

void DataCRC::AddFloatList(std::span<const float> list) {
  for (float f : list) AddFloat(f);
  counter_ += 1;
}

void DataCRC::AddStringList(std::span<const std::string> list) {
  for (const std::string& s : list) AddString(s);
}

std::string DataCRC::Describe(std::string_view prefix) const {
  std::string bits;
  uint32_t v = crc_;
  // Runs at least once, so 0 gives "0"; 5 gives "101".
  do {
    bits.insert(bits.begin(), static_cast<char>('0' + (v & 1)));
    v >>= 1;
  } while (v);
  return std::string(prefix) + " CRC = " + std::to_string(crc_) + " Bits = " + bits;
}

}  // namespace ug
