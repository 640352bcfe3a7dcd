#include "game/player/ProtectedInt.h"

#include <algorithm>
#include <array>

namespace ug {

namespace {
// Small fillers for the low ValueShift bits; never 0, so a fresh all-zero value
// does not verify until it is encoded.
constexpr std::array<int32_t, 8> kFillerCycle = {5, 11, 2, 14, 7, 9, 3, 12};
int fillerIndex = 0;
}  // namespace

int32_t ProtectedInt::Randomiser::Next() {
  int32_t f = kFillerCycle[static_cast<size_t>(fillerIndex)];
  fillerIndex = (fillerIndex + 1) % static_cast<int>(kFillerCycle.size());
  return f;
}

void ProtectedInt::Randomiser::Reset() { fillerIndex = 0; }

int32_t ProtectedInt::Add(int32_t amount) {
  ResetValueTo(static_cast<int64_t>(_valueCache) + amount);
  return _valueCache;
}

void ProtectedInt::ResetValueTo(int64_t v) {
  int32_t clamped = static_cast<int32_t>(std::clamp<int64_t>(v, 0, MaxValue));
  _valueCache = clamped;
  _value = static_cast<int32_t>((static_cast<uint32_t>(clamped) << ValueShift) |
                                static_cast<uint32_t>(Randomiser::Next()));
  _valueH1 = ~_value;
  _valueH2 = static_cast<int32_t>(static_cast<uint32_t>(_value) >> CheckShift);
}

int32_t ProtectedInt::ValueActual() const {
  return static_cast<int32_t>(static_cast<uint32_t>(_value) >> ValueShift);
}

int32_t ProtectedInt::ValueH1() const {
  return static_cast<int32_t>(static_cast<uint32_t>(~_valueH1) >> ValueShift);
}

int32_t ProtectedInt::ValueH2() const {
  return static_cast<int32_t>(static_cast<uint32_t>(_valueH2) >> (ValueShift - CheckShift));
}

bool ProtectedInt::VerifyAndSetCacheValue() {
  const int32_t oldCache = _valueCache;
  _valueCache = ValueActual();
  // The decoded values must agree, and so must the words themselves: a change
  // confined to the filler bits, or to the plain cache, is still an edit.
  const bool wordsAgree =
      _valueH1 == ~_value &&
      _valueH2 == static_cast<int32_t>(static_cast<uint32_t>(_value) >> CheckShift);
  const bool valuesAgree = _valueCache == ValueH1() && _valueCache == ValueH2();
  const bool fillerSet = (_value & ((1 << ValueShift) - 1)) != 0;
  return wordsAgree && valuesAgree && fillerSet && oldCache == _valueCache &&
         _valueCache <= MaxValue;
}

void ProtectedInt::UpdateHashBeforeSaving() { ResetValueTo(ValueActual()); }

void ProtectedInt::ResetToLowestHashValue() { ResetValueTo(std::min(ValueH1(), ValueH2())); }

}  // namespace ug
