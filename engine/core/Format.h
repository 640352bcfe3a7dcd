#pragma once
// Number and composite formatting in the style of .NET's invariant culture, for the
// forms the game's texts use.
//
// Number formats (letter + optional precision, case-insensitive):
//   "N<n>"  fixed with n decimals (default 2) and ',' thousands separators: 1234567 -> "1,234,567"
//   "F<n>"  fixed with n decimals (default 2): 2.5 "F0" -> "3", 1.25 "F1" -> "1.3"
//   "D<n>"  integers only, zero padded to n digits after the sign: -5 "D2" -> "-05"
//   "G" or "" the default text of the value: the shortest digits that read back as the
//           same float or double (1/3f -> "0.33333334"); "G<n>" n significant digits
// Fixed-point rounding is half away from zero, applied to the value's shortest decimal
// form at 7 (float) or 15 (double) significant digits, so 2.675 "F2" -> "2.68" and
// 0.125f "F2" -> "0.13" as players expect. A negative value keeps its minus sign when
// it rounds to zero ("-0.01" "F1" -> "-0.0"), as .NET does. The default text switches
// to exponent form ("1E+20", "1E-05") when the decimal point would sit more than
// max(digits, 7 or 15) places left of the end or more than three zeros after the point.
// Unknown formats log an error and use the default text.
//
// Composite: StringFormat("{0} and {1:D2} {0,5:F0}", a, b). "{index[,alignment][:format]}";
// a positive alignment pads on the left (right-aligns), a negative one on the right;
// "{{" and "}}" are literal braces. An index with no argument, or a malformed
// placeholder, logs an error and leaves the placeholder text as written.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::string Format(std::string_view format, int32_t value);
std::string Format(std::string_view format, int64_t value);
std::string Format(std::string_view format, float value);
std::string Format(std::string_view format, double value);

// One argument of StringFormat: an integer, a float, a double, a bool or text.
// Text is held by view, so it must outlive the StringFormat call (temporaries do).
class FormatArg {
 public:
  enum class Kind { Int, Float, Double, Bool, Text };

  FormatArg(int v) : kind_(Kind::Int), i_(v) {}
  FormatArg(long v) : kind_(Kind::Int), i_(v) {}
  FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
  FormatArg(unsigned v) : kind_(Kind::Int), i_(v) {}
  // Values above the int64 range are clamped to its maximum.
  FormatArg(unsigned long v) : kind_(Kind::Int), i_(Clamp64(v)) {}
  FormatArg(unsigned long long v) : kind_(Kind::Int), i_(Clamp64(v)) {}
  FormatArg(float v) : kind_(Kind::Float), d_(v) {}
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}
  FormatArg(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}
  FormatArg(const char* v) : kind_(Kind::Text), s_(v ? v : "") {}
  FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}

  // The argument formatted with a number format ("" for the default text). Text and
  // bools ignore the format.
  std::string ToString(std::string_view format) const;

 private:
  static int64_t Clamp64(unsigned long long v) {
    return v > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
  }
  Kind kind_;
  int64_t i_ = 0;
  double d_ = 0;
  std::string_view s_;
};

std::string StringFormatArgs(std::string_view composite, std::span<const FormatArg> args);

template <class... Args>
std::string StringFormat(std::string_view composite, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return StringFormatArgs(composite, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return StringFormatArgs(composite, std::span<const FormatArg>(list, sizeof...(Args)));
  }
}

}  // namespace engine
