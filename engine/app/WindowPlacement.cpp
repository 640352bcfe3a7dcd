/*
 * Turns a window placement into JSON text and back, and keeps that text in a folder. Save writes
 * the result of ToJson atomically; Load reads the file and hands its text to FromJson, which
 * starts from a default placement and replaces a field only when the value passes its type and
 * range checks. A missing file gives nullopt silently, while one that cannot be read or parsed is
 * logged first.
 */
#include "engine/app/WindowPlacement.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Further off than any desktop reaches: a position from a broken file.
constexpr int MaxCoordinate = 1 << 20;

// The value is taken as 64 bits and range-checked before it is narrowed, so 5000000000 is refused
// instead of wrapping into a plausible int. A number written as 540.0 counts as a float and is
// refused too.
std::optional<int> IntIn(const Json& j, const char* key, int lo, int hi) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) {
    return std::nullopt;
  }
  const auto v = it->get<int64_t>();
  if (v < lo || v > hi) {
    return std::nullopt;
  }
  return static_cast<int>(v);
}

bool BoolIn(const Json& j, const char* key, bool fallback) {
  const auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

std::string WindowPlacement::ToJson() const {
  Json j = Json::object();
  // Written only as a pair, because FromJson drops an X or Y that stands alone.
  if (x && y) {
    j["X"] = *x;
    j["Y"] = *y;
  }
  j["Width"] = width;
  j["Height"] = height;
  j["Maximised"] = maximised;
  j["Fullscreen"] = fullscreen;
  return j.dump(2) + "\n";
}

std::optional<WindowPlacement> WindowPlacement::FromJson(const std::string& text) {
  // A failed parse becomes a discarded value, so one test covers both broken text and valid JSON
  // of another kind, such as [1, 2].
  const Json j = ParseJson<Json>(text).value_or(Json::value_t::discarded);
  if (j.is_discarded() || !j.is_object()) {
    return std::nullopt;
  }
  WindowPlacement p;
  const auto x = IntIn(j, "X", -MaxCoordinate, MaxCoordinate), y = IntIn(j, "Y", -MaxCoordinate, MaxCoordinate);
  if (x && y) {
    p.x = x;
    p.y = y;
  }
  p.width = IntIn(j, "Width", MinSize, MaxSize).value_or(p.width);
  p.height = IntIn(j, "Height", MinSize, MaxSize).value_or(p.height);
  p.maximised = BoolIn(j, "Maximised", p.maximised);
  p.fullscreen = BoolIn(j, "Fullscreen", p.fullscreen);
  return p;
}

std::optional<WindowPlacement> WindowPlacement::Load(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / FileName;
  if (!Exists(file)) {
    return std::nullopt;
  }
  const std::optional<std::string> text = ReadTextFile(file);
  std::optional<WindowPlacement> p = text ? FromJson(*text) : std::nullopt;
  if (!p) {
    LogWarning(file.string() + " is not a window placement; the window opens at its default size");
  }
  return p;
}

bool WindowPlacement::Save(const std::filesystem::path& folder) const {
  const std::filesystem::path file = folder / FileName;
  if (!WriteTextFileAtomic(file, ToJson(), {.keepBackup = false})) {
    LogWarning("The window placement could not be saved to " + file.string());
    return false;
  }
  return true;
}

}  // namespace engine
