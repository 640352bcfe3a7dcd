#include "game/core/LevelRunLanguage.h"

#include "game/core/GameSettings.h"
#include "game/localisation/LocalisationManager.h"

namespace ug {

namespace {
constexpr int32_t EnglishTextIndex = 0;
}

bool UseLevelRunLanguage(const GameSettings& settings, LocalisationManager& localisation) {
  if (settings.TextIndex() >= 0) {
    return false;
  }
  return localisation.LoadLocalisationData(EnglishTextIndex, LocalisationManager::NoVoiceIndex);
}

}  // namespace ug
