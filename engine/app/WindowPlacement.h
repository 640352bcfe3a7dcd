#pragma once
// Where the game's window was, how big, and whether it was in full screen, kept in the
// data folder as "window.json" so the next start opens the window the same way:
//   {"X": 120, "Y": 80, "Width": 540, "Height": 960, "Maximised": false, "Fullscreen": false}
// Position and size are those of the window when it was last neither full screen nor
// maximised, so leaving either state goes back to them.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct WindowPlacement {
  static constexpr const char* FileName = "window.json";
  static constexpr int MinSize = 16;
  static constexpr int MaxSize = 16384;

  std::optional<int> x, y;  // none: centred on the first display
  int width = 540;
  int height = 960;
  bool maximised = false;
  bool fullscreen = false;

  bool operator==(const WindowPlacement&) const = default;

  // The placement kept in `folder`; nullopt when there is none. A file that is not a
  // JSON object is ignored (logged); a field that is missing or out of range keeps its
  // default (a position needs both X and Y).
  static std::optional<WindowPlacement> Load(const std::filesystem::path& folder);
  // Writes it atomically; false (logged) when it cannot be written.
  bool Save(const std::filesystem::path& folder) const;

  std::string ToJson() const;
  static std::optional<WindowPlacement> FromJson(const std::string& text);
};

}  // namespace engine
