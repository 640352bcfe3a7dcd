#include "game/localisation/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <charconv>

namespace ug {

namespace {

std::string Fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

std::string WithThousands(double value, int decimals) {
  std::string s = Fixed(std::fabs(value), decimals);
  size_t dot = s.find('.');
  std::string whole = s.substr(0, dot == std::string::npos ? s.size() : dot);
  std::string frac = dot == std::string::npos ? "" : s.substr(dot);
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  const bool negative = value < 0 && (out.find_first_not_of("0,") != std::string::npos ||
                                      frac.find_first_not_of(".0") != std::string::npos);
  return (negative ? "-" : "") + out + frac;
}

int Digits(std::string_view format, int fallback) {
  if (format.size() < 2) return fallback;
  int d = 0;
  for (char c : format.substr(1)) {
    if (c < '0' || c > '9') return fallback;
    d = d * 10 + (c - '0');
  }
  return d;
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
  if (format.empty()) {
    // Shortest text that reads back as the same single-precision number.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return Fixed(value, 0);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    return std::string(buf, res.ptr);
  }
  const char kind = format[0];
  if (kind == 'F' || kind == 'f') return Fixed(value, Digits(format, 2));
  if (kind == 'N' || kind == 'n') return WithThousands(value, Digits(format, 2));
  if (kind == 'D' || kind == 'd') {
    long long v = static_cast<long long>(value);
    std::string s = std::to_string(v < 0 ? -v : v);
    int width = Digits(format, 0);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return (v < 0 ? "-" : "") + s;
  }
  return FormatNumber(value, "");
}

static std::string Replace0(std::string_view text, const auto& render) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "{0") == 0) {
      size_t close = text.find('}', i);
      if (close != std::string_view::npos) {
        std::string_view inner = text.substr(i + 2, close - i - 2);
        if (inner.empty() || inner[0] == ':') {
          out += render(inner.empty() ? std::string_view{} : inner.substr(1));
          i = close + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

std::string FormatText1(std::string_view text, double value) {
  return Replace0(text, [&](std::string_view format) { return FormatNumber(value, format); });
}

std::string FormatText1(std::string_view text, std::string_view value) {
  return Replace0(text, [&](std::string_view) { return std::string(value); });
}

}  // namespace ug
