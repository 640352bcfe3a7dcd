/*
 * Prepares floats and text for JSON output. Floats pass through their shortest decimal text and
 * come back as doubles. Text is scanned sequence by sequence, with SequenceLength as the one judge
 * of validity for both the check and the repair.
 */
#include "engine/core/JsonFields.h"

#include "engine/core/FloatChars.h"

namespace engine {

double FloatForJson(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  auto [end, ec] = ToChars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return static_cast<double>(f);
  double d = 0;
  // Widening 0.1f directly would print as 0.10000000149011612; parsing "0.1" gives the double that
  // prints short.
  FromChars(buf, end, d);
  return d;
}

namespace {
// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t SequenceLength(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
  const uint8_t c = b(0);
  if (c < 0x80) return 1;
  size_t n = 0;
  uint32_t min = 0;
  if (c >= 0xc2 && c <= 0xdf) n = 2, min = 0x80;
  else if (c >= 0xe0 && c <= 0xef) n = 3, min = 0x800;
  else if (c >= 0xf0 && c <= 0xf4) n = 4, min = 0x10000;
  else return 0;
  if (i + n > s.size()) return 0;
  // Keeps the lead byte's payload bits: for n = 3 the mask is 0x0f.
  uint32_t cp = c & (0x7f >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3f);
  }
  // The minimum rejects overlong forms, such as e0 80 80 for zero.
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return n;
}
}  // namespace

namespace {
// Length of the valid prefix of the text.
size_t ValidPrefix(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (static_cast<uint8_t>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t n = SequenceLength(text, i);
    if (n == 0) break;
    i += n;
  }
  return i;
}
}  // namespace

bool IsValidUtf8(std::string_view text) { return ValidPrefix(text) == text.size(); }

std::string ValidUtf8(std::string_view text) {
  std::string out;
  size_t i = ValidPrefix(text);
  if (i == text.size()) return std::string(text);
  out.assign(text.substr(0, i));
  while (i < text.size()) {
    const size_t n = SequenceLength(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Advancing one byte keeps a valid sequence that follows; a cut-off e2 82 yields two
      // replacement marks.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace engine
