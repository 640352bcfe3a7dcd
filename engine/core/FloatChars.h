#pragma once
// Shortest round-trip float printing and exact parsing, as std::to_chars and
// std::from_chars do them (integers too, so templates can call these for any number). The web toolchain's C++ library lacks the floating-point
// overloads; there the portable ones stand in (always printing in scientific form,
// "d.ddde+XX"; every caller reads the result back or takes its digits).
#include <charconv>
#include <type_traits>

#ifdef __EMSCRIPTEN__
#include "engine/core/PortableFloatChars.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
template <typename T, typename... Format>
std::to_chars_result ToChars(char* first, char* last, T value, Format... format) {
  if constexpr (std::is_floating_point_v<T>) {
    return portable::ToChars(first, last, value);
  } else {
    return std::to_chars(first, last, value, format...);
  }
}
template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  if constexpr (std::is_floating_point_v<T>) {
    return portable::FromChars(first, last, value);
  } else {
    return std::from_chars(first, last, value);
  }
}
#else
template <typename T, typename... Format>
std::to_chars_result ToChars(char* first, char* last, T value, Format... format) {
  return std::to_chars(first, last, value, format...);
}
template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
  return std::from_chars(first, last, value);
}
#endif

}  // namespace engine
