#pragma once
// A level opened from the command line skips the splash, which is where a first start
// picks its language; without one every text reads "nil-<key>".
#include <cstdint>
#include <string>

namespace ug {

class GameSettings;
class LocalisationManager;

// With no text language chosen yet, loads the desktop's language (`systemLanguage`, as
// engine::DeviceInfo names it: "Japanese", "Korean", ...) with no voice for this run only,
// or English when the game has no text in it: the settings stay unchosen, so the splash
// still asks on the next normal start. A chosen language is kept as loaded. True when a
// language was loaded here.
bool UseLevelRunLanguage(const GameSettings& settings, LocalisationManager& localisation,
                         const std::string& systemLanguage);

// The index in the localisation's language list of the text in `systemLanguage`; -1 when
// the game has none.
int32_t TextIndexForSystemLanguage(const LocalisationManager& localisation, const std::string& systemLanguage);

}  // namespace ug
