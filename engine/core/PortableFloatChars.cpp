/*
 * Converts floats and doubles to and from text with fmt and fast_float behind the standard
 * to_chars and from_chars result types. Both widths share one template per direction, and neither
 * touches the caller's output on failure.
 */
#include "engine/core/PortableFloatChars.h"

#ifndef FMT_HEADER_ONLY
#define FMT_HEADER_ONLY
#endif
#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine::portable {

namespace {

template <typename T>
std::to_chars_result Scientific(char* first, char* last, T value) {
  std::string s;
  // signbit also catches negative zero, which value < 0 would miss, so it is written as -0e+00.
  if (std::signbit(value)) {
    s.push_back('-');
    value = -value;
  }
  if (value == 0) {
    s += "0e+00";
  } else {
    // Yields the shortest decimal that reads back as the same value.
    const auto dec = fmt::detail::dragonbox::to_decimal(value);
    const std::string all = std::to_string(dec.significand);
    std::string digits = all;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Counts the digits before trimming, so dropped zeros do not shift the result: significand 150
    // with exponent 1 gives 1 + 3 - 1 = 3, written 1.5e+03.
    const int exponent = dec.exponent + static_cast<int>(all.size()) - 1;
    s.push_back(digits[0]);
    if (digits.size() > 1) {
      s.push_back('.');
      s.append(digits, 1, std::string::npos);
    }
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    s += e;
  }
  if (static_cast<size_t>(last - first) < s.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, s.data(), s.size());
  return {first + s.size(), std::errc()};
}

// Out of range, as the standard library says it: a finite decimal too large for the
// type, or one with a non-zero digit that comes out as zero. The value is then left
// as it was.
template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
  T parsed{};
  const fast_float::from_chars_result r = fast_float::from_chars(first, last, parsed);
  if (r.ec != std::errc()) return {r.ptr, r.ec};
  bool nonZeroDigit = false, literal = false;
  for (const char* p = first; p < r.ptr; ++p) {
    // Exponent digits must not count: 0e5 is a true zero, not an underflow.
    if (*p == 'e' || *p == 'E') break;
    if (*p >= '1' && *p <= '9') nonZeroDigit = true;
    // These letters mark a spelled-out infinity or NaN, so "inf" is accepted while 1e999 is out of
    // range.
    if (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N') literal = true;
  }
  if ((std::isinf(parsed) && !literal) || (parsed == 0 && nonZeroDigit)) {
    return {r.ptr, std::errc::result_out_of_range};
  }
  value = parsed;
  return {r.ptr, r.ec};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) { return Scientific(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return Scientific(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}

}  // namespace engine::portable
