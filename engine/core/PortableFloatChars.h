#pragma once
// Shortest round-trip float printing (in scientific form, "d.ddde+XX", as
// std::to_chars with chars_format::scientific) and exact parsing (as std::from_chars),
// over fmt's shortest-digits algorithm and fast_float: for the web toolchain, whose
// C++ library lacks the floating-point overloads. The native tests hold them to the
// standard library's results.
#include <charconv>

namespace engine::portable {

std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

}  // namespace engine::portable
