#pragma once
// A tamper-evident non-negative integer (gold, paper, the slot counter).
//
// Four words are saved: the plain value the game reads, the value shifted left
// with a filler in the freed low bits, the complement of that word, and that word
// shifted right by a smaller amount. An untouched value decodes to the same number
// from each word; an edited save breaks the agreement.
#include <cstdint>

namespace ug {

class ProtectedInt {
 public:
  static constexpr const char* ClassName = "ProtectedInt";
  static constexpr int32_t MaxValue = 99999999;
  // Bits freed for the filler in the encoded word, and the shift of the second check word.
  static constexpr int ValueShift = 4;
  static constexpr int CheckShift = 3;

  ProtectedInt() = default;

  // The plain value the game uses.
  int32_t Value() const { return _valueCache; }

  // Adds (or, negative, removes) an amount; the result is clamped to 0..MaxValue.
  int32_t Add(int32_t amount);
  // Stores v (clamped to 0..MaxValue) and re-encodes every word with the next filler.
  void ResetValueTo(int64_t v);
  // Refreshes the plain value from the encoded word; true when all four words agree.
  bool VerifyAndSetCacheValue();
  // Re-encodes from the value decoded out of the encoded word (refreshes the filler).
  void UpdateHashBeforeSaving();
  // After failed verification: the smaller of the two check decodings, re-encoded.
  void ResetToLowestHashValue();

  int32_t ValueActual() const;  // decoded from _value
  int32_t ValueH1() const;      // decoded from _valueH1
  int32_t ValueH2() const;      // decoded from _valueH2

  template <class V>
  void Fields(V& v) {
    v("_valueCache", _valueCache);
    v("_value", _value);
    v("_valueH1", _valueH1);
    v("_valueH2", _valueH2);
  }
  bool operator==(const ProtectedInt&) const = default;

  // Raw words, for tools and tests.
  int32_t _valueCache = 0;
  int32_t _value = 0;
  int32_t _valueH1 = 0;
  int32_t _valueH2 = 0;

  // The filler source shared by every instance: steps through a short fixed cycle.
  struct Randomiser {
    static int32_t Next();
    static void Reset();
  };
};

}  // namespace ug
