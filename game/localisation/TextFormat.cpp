#include "game/localisation/TextFormat.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Format.h"

namespace ug {

std::string FormatNumber(double value, std::string_view format) {
  // The game's numbers are floats; "D" formats take the whole part, as the texts
  // give it counters and days.
  if (!format.empty() && (format[0] == 'D' || format[0] == 'd')) {
    const double whole = std::trunc(value);
    const int64_t n = std::isfinite(whole) && std::fabs(whole) < 9.0e18 ? static_cast<int64_t>(whole) : 0;
    return engine::Format(format, n);
  }
  return engine::Format(format, static_cast<float>(value));
}

namespace {

// Replaces every "{0}" and "{0:format}" of the text; other placeholders stay as written.
template <class Render>
std::string Replace0(std::string_view text, const Render& render) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "{0") == 0) {
      const size_t close = text.find('}', i);
      if (close != std::string_view::npos) {
        const std::string_view inner = text.substr(i + 2, close - i - 2);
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

}  // namespace

std::string FormatText1(std::string_view text, double value) {
  return Replace0(text, [&](std::string_view format) { return FormatNumber(value, format); });
}

std::string FormatText1(std::string_view text, std::string_view value) {
  return Replace0(text, [&](std::string_view) { return std::string(value); });
}

}  // namespace ug
