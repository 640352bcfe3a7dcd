#pragma once
// Running checksum of the authoring-tool record codec. It is only logged, never
// compared; writer and reader feed it the same values in the same order.
//   int or bool v:   crc ^= v + counter, counter += 1
//   float f:         crc ^= trunc(f * FloatScale) / FloatDivisor (counter unchanged)
//   string s:        crc ^= (sum of the code points at 0, StringStride, 2*StringStride, ...) + counter,
//                    counter += 1
//   lists:           each element as above; a float list then counter += 1 once
// Arithmetic wraps at 32 bits.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ug {

class DataCRC {
 public:
  // Three decimals survive the text form ("F3"), so the scale keeps exactly those.
  static constexpr double FloatScale = 1000.0;
  static constexpr int64_t FloatDivisor = 7;
  static constexpr size_t StringStride = 3;

  void Reset() {
    crc_ = 0;
    counter_ = 0;
  }
  uint32_t CRC() const { return crc_; }
  uint32_t Counter() const { return counter_; }

  void AddInt(int32_t v);
  void AddBool(bool v) { AddInt(v ? 1 : 0); }
  void AddFloat(float f);
  void AddString(std::string_view s);
  void AddIntList(std::span<const int32_t> list);
  void AddFloatList(std::span<const float> list);
  void AddStringList(std::span<const std::string> list);

  // "<prefix> CRC = <crc> Bits = <binary digits>"
  std::string Describe(std::string_view prefix) const;

 private:
  uint32_t crc_ = 0;
  uint32_t counter_ = 0;
};

}  // namespace ug
