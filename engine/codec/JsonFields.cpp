/*
 * Turns a float into a double through its shortest decimal text; a plain cast would make 0.1f
 * print as 0.10000000149011612.
 */
#include "engine/codec/JsonFields.h"

namespace engine {

double FloatForJson(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return static_cast<double>(f);
  double d = 0;
  std::from_chars(buf, end, d);
  return d;
}

}  // namespace engine
