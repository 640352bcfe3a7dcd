#pragma once
// A scripted player of the whole loop, headless: from the splash it chooses a language,
// answers the menu's first prompts, opens the story pane, starts the first level not yet
// won from its info popup, plays it with the basic bot, leaves by the end screen's menu
// button (landing on the story pane again) and goes on, for a number of levels. One JSON
// line per level, the same for the same seed.
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {
class FrameLoop;
}

namespace ug {

struct MenuCampaign {
  static constexpr const char* BotName = "campaign";
  // Plays `levels` levels on a booted game whose splash is loaded; lines go to `out`.
  // Returns 0, or 5 when the menu could not be driven (the reason on stderr). The loop
  // runs no further frames afterwards (the campaign's input hook stays on it).
  static int Run(engine::FrameLoop& loop, const std::string& seed, int levels, int64_t frameCapPerLevel,
                 std::FILE* out);
};

}  // namespace ug
