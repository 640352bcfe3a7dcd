#pragma once
// Parsing JSON that comes from outside (content sources, settings, remote tables):
// documents nested deeper than a limit are refused, since every recursive walk over
// the result (copies, dumps, our own readers) would otherwise run out of stack.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any file of ours by far.
inline constexpr int kJsonMaxDepth = 200;
// The error for text that is not JSON at all (readers may say it their own way).
inline constexpr std::string_view kJsonNotValid = "not valid JSON";

// The parsed document, or nothing with *error set to "not valid JSON" or
// "nested deeper than 200 levels". Comments are allowed when asked for.
template <class Json = nlohmann::json>
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr, bool allowComments = false,
                              int maxDepth = kJsonMaxDepth) {
  bool tooDeep = false;
  typename Json::parser_callback_t limit = [&](int depth, nlohmann::json::parse_event_t, Json&) {
    if (depth > maxDepth) tooDeep = true;
    return !tooDeep;  // keeps nothing once too deep, so nothing deep is built
  };
  Json j = Json::parse(text, limit, false, allowComments);
  if (tooDeep || j.is_discarded()) {
    if (error) *error = tooDeep ? "nested deeper than " + std::to_string(maxDepth) + " levels" : std::string(kJsonNotValid);
    return std::nullopt;
  }
  return j;
}

}  // namespace engine
