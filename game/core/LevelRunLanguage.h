#pragma once
// A level opened from the command line skips the splash, which is where a first start
// picks its language; without one every text reads "nil-<key>".
namespace ug {

class GameSettings;
class LocalisationManager;

// With no text language chosen yet, loads English text with no voice for this run
// only: the settings stay unchosen, so the splash still asks on the next normal
// start. A chosen language is kept as loaded. True when English was loaded here.
bool UseLevelRunLanguage(const GameSettings& settings, LocalisationManager& localisation);

}  // namespace ug
