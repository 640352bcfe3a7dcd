/*
 * Loads a text language for a run whose settings hold none. The system language is matched to a
 * package folder and the folder to its place in the language list; English stands in when either
 * step finds nothing.
 */
#include "game/core/LevelRunLanguage.h"

#include <utility>

#include "game/player/GameSettings.h"
#include "game/localisation/LocalisationManager.h"

namespace ug {

namespace {
constexpr int32_t EnglishTextIndex = 0;
}

int32_t TextIndexForSystemLanguage(const LocalisationManager& localisation, const std::string& systemLanguage) {
  // The device's language names and the language folders of the package.
  static const std::pair<const char*, const char*> folders[] = {
      {"English", "en"},
      {"Japanese", "ja"},
      {"Korean", "ko"},
      {"ChineseSimplified", "zhhans"},
      {"ChineseTraditional", "zhhant"},
  };
  for (const auto& [language, folder] : folders) {
    if (systemLanguage != language) {
      continue;
    }
    const auto& list = localisation.LanguageFile();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].dirPrefix == folder) {
        return static_cast<int32_t>(i);
      }
    }
  }
  // Reached for a name outside the table and also for a known one whose folder is not in the list.
  return -1;
}

bool UseLevelRunLanguage(const GameSettings& settings, LocalisationManager& localisation,
                         const std::string& systemLanguage) {
  // Index 0 is a real choice, namely English, so only a negative index counts as unchosen.
  if (settings.TextIndex() >= 0) {
    return false;
  }
  const int32_t system = TextIndexForSystemLanguage(localisation, systemLanguage);
  return localisation.LoadLocalisationData(system >= 0 ? system : EnglishTextIndex, LocalisationManager::NoVoiceIndex);
}

}  // namespace ug
