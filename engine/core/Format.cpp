/*
 * Turns numbers and argument lists into text by .NET-style format strings such as "N2" or
 * "{0,5:F1}". StringFormatArgs scans the composite text, parses each placeholder and asks its
 * argument for text, which leads to the Format overload for that number type. Floating-point
 * values first become a Decimal, a digit string with a separate point position, so rounding and
 * layout work on digits instead of binary fractions. Bad formats and placeholders are logged and
 * still give output: a default text for a number, the source text for a placeholder.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct NumberFormat {
  char letter = 'G';   // upper case; 'G' for the default text
  int precision = -1;  // -1 when not given
  bool valid = true;
};

// Splits a format into letter and precision: "n1" gives 'N' and 1, a lone letter leaves precision
// at -1, and an empty format stays at plain 'G'. An unusable format only clears valid; the callers
// log it and choose the fallback.
NumberFormat ParseFormat(std::string_view f) {
  NumberFormat nf;
  if (f.empty()) {
    return nf;
  }
  char c = f[0];
  if (c >= 'a' && c <= 'z') {
    c = static_cast<char>(c - 'a' + 'A');
  }
  nf.letter = c;
  if (c != 'N' && c != 'F' && c != 'D' && c != 'G') {
    nf.valid = false;
  }
  if (f.size() > 1) {
    int p = 0;
    if (f.size() > 3) {
      nf.valid = false;  // at most two precision digits
    }
    for (size_t i = 1; i < f.size(); ++i) {
      if (f[i] < '0' || f[i] > '9') {
        nf.valid = false;
        break;
      }
      p = p * 10 + (f[i] - '0');
    }
    nf.precision = p;
  }
  return nf;
}

void LogBadFormat(std::string_view f, const char* what) {
  LogError("Format: unsupported format \"" + std::string(f) + "\" for " + what);
}

// Inserts ',' every three digits of a plain digit string.
std::string Group(const std::string& digits) {
  std::string out;
  size_t n = digits.size();
  out.reserve(n + n / 3);
  for (size_t i = 0; i < n; ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // 1234567 gets them with 6 and 3 left.
    if (i > 0 && (n - i) % 3 == 0) {
      out.push_back(',');
    }
    out.push_back(digits[i]);
  }
  return out;
}

std::string UnsignedDigits(uint64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
  return buf;
}

// Decimal digits of |value| rounded to `significant` digits: value = 0.digits x 10^point.
// Trailing zeros removed; zero gives empty digits.
struct Decimal {
  // For example 0.00125 is digits "125" with point -2, and 1234.5 is "12345" with point 4.
  std::string digits;
  int point = 0;
};

Decimal ToDecimal(double value, int significant) {
  Decimal d;
  if (value == 0.0) {
    return d;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
  // buf = "d.ddddde+XX"
  std::string s(buf);
  size_t e = s.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (s[i] != '.') {
      d.digits.push_back(s[i]);
    }
  }
  // The printed exponent puts the point after the first digit, while Decimal puts it before, so
  // point is one more: "1.2345e+03" gives 4.
  d.point = std::atoi(s.c_str() + e + 1) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') {
    d.digits.pop_back();
  }
  if (d.digits.empty()) {
    d.point = 0;
  }
  return d;
}

// The shortest decimal that reads back as the same float (single) or double.
Decimal ToShortestDecimal(double value, bool single) {
  Decimal d;
  if (value == 0.0) {
    return d;
  }
  char buf[64];
  const double magnitude = std::fabs(value);
  // A float must be narrowed before printing: 0.1f held as a double would print as
  // 0.10000000149011612 instead of 0.1.
  const std::to_chars_result r =
      single
          ? engine::ToChars(buf, buf + sizeof buf, static_cast<float>(magnitude), std::chars_format::scientific)
          : engine::ToChars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  const std::string s(buf, r.ptr);  // "d.ddde+XX" or "de+XX"
  const size_t e = s.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (s[i] != '.') {
      d.digits.push_back(s[i]);
    }
  }
  d.point = std::atoi(s.c_str() + e + 1) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') {
    d.digits.pop_back();
  }
  return d;
}

// Fixed-point text of a decimal with `decimals` places, rounding half away from zero.
// Returns the integer and fraction digit strings.
void FixedDigits(Decimal d, int decimals, std::string& intPart, std::string& fracPart) {
  int keep = d.point + decimals;  // number of digits kept
  // Negative means even the leading digit is more than one place below the last one wanted, so the
  // value rounds to zero, as 0.001 does to one place.
  if (keep < 0) {
    d.digits.clear();
  } else if (keep < static_cast<int>(d.digits.size())) {
    // The first dropped digit alone decides. 19.95 to one place keeps "199", and the carry turns
    // it into "200", read as 20.0.
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
      int i = keep - 1;
      while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
        d.digits[static_cast<size_t>(i--)] = '0';
      }
      if (i >= 0) {
        ++d.digits[static_cast<size_t>(i)];
      } else {
        // Every kept digit was 9, or none was kept, so the number gains a leading digit: 9.99 to
        // one place becomes "100" with point 2, which is 10.0.
        d.digits.insert(d.digits.begin(), '1');
        ++d.point;
      }
    }
  }
  intPart.clear();
  fracPart.clear();
  for (int i = 0; i < d.point; ++i) {
    intPart.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0');
  }
  if (intPart.empty()) {
    intPart.push_back('0');
  }
  for (int i = 0; i < decimals; ++i) {
    // A negative index is a zero between the point and the first digit; one past the end is a
    // trailing zero.
    int idx = d.point + i;
    fracPart.push_back(
        idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(idx)] : '0');
  }
}

// The default text: `significant` digits, or the shortest round trip when shortest is set
// (`significant` then only sets where exponent form starts).
std::string GeneralFloat(double value, int significant, bool shortest, bool single) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value > 0 ? "Infinity" : "-Infinity";
  }
  Decimal d = shortest ? ToShortestDecimal(value, single) : ToDecimal(value, significant);
  std::string out = std::signbit(value) ? "-" : "";
  // Zero arrives as an empty digit string; negative zero keeps its sign and gives "-0".
  if (d.digits.empty()) {
    return out + "0";
  }
  int exponent = d.point - 1;
  // The shortest round trip can need more digits than significant, and these stay in plain form:
  // the float 16777216 prints in full, while 10000000 has one digit and becomes "1E+07".
  const int widest = std::max(significant, static_cast<int>(d.digits.size()));
  if (d.point > widest || exponent < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + buf;
  }
  std::string intPart, fracPart;
  FixedDigits(d, std::max(0, static_cast<int>(d.digits.size()) - d.point), intPart, fracPart);
  out += intPart;
  if (!fracPart.empty()) {
    out += "." + fracPart;
  }
  return out;
}

std::string FormatFloating(std::string_view format, double value, int significant, const char* typeName) {
  // The callers pass 7 for float and 15 for double, so the digit count also tells the type.
  const bool single = significant < 15;
  NumberFormat nf = ParseFormat(format);
  if (!nf.valid || nf.letter == 'D') {
    LogBadFormat(format, typeName);
    return GeneralFloat(value, significant, true, single);
  }
  if (nf.letter == 'G') {
    // G0 counts as no precision, and a large one is capped: G9 on a float still gives at most 7
    // digits.
    if (nf.precision > 0) {
      return GeneralFloat(value, std::min(nf.precision, significant), false, single);
    }
    return GeneralFloat(value, significant, true, single);
  }
  // ToDecimal needs an exponent in the printed text, which NaN and infinity don't have.
  if (std::isnan(value) || std::isinf(value)) {
    return GeneralFloat(value, significant, true, single);
  }
  int decimals = nf.precision >= 0 ? nf.precision : 2;
  std::string intPart, fracPart;
  // The value is rounded to the type's significant digits before the places are applied, so the
  // float 1234567.75 under F2 gives "1234568.00".
  FixedDigits(ToDecimal(value, significant), decimals, intPart, fracPart);
  std::string out = std::signbit(value) ? "-" : "";
  out += nf.letter == 'N' ? Group(intPart) : intPart;
  if (decimals > 0) {
    out += "." + fracPart;
  }
  return out;
}

}  // namespace

std::string Format(std::string_view format, int64_t value) {
  NumberFormat nf = ParseFormat(format);
  bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does not
  // fit the signed type.
  uint64_t magnitude =
      negative ? static_cast<uint64_t>(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = UnsignedDigits(magnitude);
  std::string sign = negative ? "-" : "";
  if (!nf.valid) {
    LogBadFormat(format, "an integer");
    return sign + digits;
  }
  switch (nf.letter) {
    case 'D':
      // Zeros go in before the sign is joined on, so -42 with D5 gives "-00042".
      if (nf.precision > static_cast<int>(digits.size())) {
        digits.insert(0, static_cast<size_t>(nf.precision) - digits.size(), '0');
      }
      return sign + digits;
    case 'N':
    case 'F': {
      int decimals = nf.precision >= 0 ? nf.precision : 2;
      std::string out = sign + (nf.letter == 'N' ? Group(digits) : digits);
      if (decimals > 0) {
        out += '.';
        out.append(static_cast<size_t>(decimals), '0');
      }
      return out;
    }
    default:
      return sign + digits;
  }
}

std::string Format(std::string_view format, int32_t value) {
  return Format(format, static_cast<int64_t>(value));
}
std::string Format(std::string_view format, float value) {
  return FormatFloating(format, static_cast<double>(value), 7, "a float");
}
std::string Format(std::string_view format, double value) {
  return FormatFloating(format, value, 15, "a double");
}

std::string FormatArg::ToString(std::string_view format) const {
  switch (kind_) {
    case Kind::Int:
      return Format(format, i_);
    case Kind::Float:
      return Format(format, static_cast<float>(d_));
    case Kind::Double:
      return Format(format, d_);
    case Kind::Bool:
      return i_ ? "True" : "False";
    case Kind::Text:
      return std::string(s_);
  }
  return {};
}

namespace {

struct Placeholder {
  size_t index = 0;
  int alignment = 0;
  std::string_view format;
};

bool ParsePlaceholder(std::string_view body, Placeholder& p) {
  size_t i = 0;
  auto skipSpaces = [&] {
    while (i < body.size() && body[i] == ' ') {
      ++i;
    }
  };
  auto readNumber = [&](size_t& out) {
    size_t start = i;
    out = 0;
    // The cap of seven digits keeps the value small enough for an int; an eighth digit makes the
    // placeholder malformed.
    while (i < body.size() && body[i] >= '0' && body[i] <= '9' && i - start < 7) {
      out = out * 10 + (body[i++] - '0');
    }
    return i > start && !(i < body.size() && body[i] >= '0' && body[i] <= '9');
  };
  skipSpaces();
  if (!readNumber(p.index)) {
    return false;
  }
  skipSpaces();
  if (i < body.size() && body[i] == ',') {
    ++i;
    skipSpaces();
    bool left = i < body.size() && body[i] == '-';
    if (left) {
      ++i;
    }
    size_t width = 0;
    if (!readNumber(width)) {
      return false;
    }
    p.alignment = left ? -static_cast<int>(width) : static_cast<int>(width);
    skipSpaces();
  }
  if (i < body.size() && body[i] == ':') {
    // Everything after the colon is the format, spaces included. The view points into the
    // composite text, so it must not outlive it.
    p.format = body.substr(i + 1);
    i = body.size();
  }
  return i == body.size();
}

}  // namespace

std::string StringFormatArgs(std::string_view composite, std::span<const FormatArg> args) {
  std::string out;
  // Short results stay in the string's own buffer (a HUD counter formatted in play
  // allocates nothing); longer composites get their room at once.
  if (composite.size() >= out.capacity()) {
    out.reserve(composite.size() + 16);
  }
  size_t i = 0;
  while (i < composite.size()) {
    char c = composite[i];
    // Doubled braces must be tested before single ones, or "{{0}}" would be read as a placeholder
    // instead of giving "{0}".
    if (c == '{' && i + 1 < composite.size() && composite[i + 1] == '{') {
      out.push_back('{');
      i += 2;
    } else if (c == '}' && i + 1 < composite.size() && composite[i + 1] == '}') {
      out.push_back('}');
      i += 2;
    } else if (c == '{') {
      size_t close = composite.find('}', i + 1);
      if (close == std::string_view::npos) {
        LogError("StringFormat: unclosed placeholder in \"" + std::string(composite) + "\"");
        out.append(composite.substr(i));
        break;
      }
      std::string_view whole = composite.substr(i, close - i + 1);
      Placeholder p;
      if (!ParsePlaceholder(composite.substr(i + 1, close - i - 1), p)) {
        LogError("StringFormat: malformed placeholder " + std::string(whole) + " in \"" +
                 std::string(composite) + "\"");
        out.append(whole);
      } else if (p.index >= args.size()) {
        LogError("StringFormat: index " + std::to_string(p.index) + " out of range (" +
                 std::to_string(args.size()) + " arguments) in \"" + std::string(composite) + "\"");
        out.append(whole);
      } else {
        std::string text = args[p.index].ToString(p.format);
        // Width counts characters, not UTF-8 bytes.
        size_t width = static_cast<size_t>(std::abs(p.alignment));
        size_t chars = 0;
        for (char ch : text) {
          // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter
          // counts once.
          chars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
        }
        // The width is a minimum, so longer text is never cut. {0,5} puts three spaces before 42,
        // and {0,-5} puts them after.
        if (chars < width) {
          if (p.alignment > 0) {
            text.insert(0, width - chars, ' ');
          } else {
            text.append(width - chars, ' ');
          }
        }
        out += text;
      }
      i = close + 1;
    } else if (c == '}') {
      LogError("StringFormat: stray '}' in \"" + std::string(composite) + "\"");
      out.push_back('}');
      ++i;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace engine
