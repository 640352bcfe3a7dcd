#pragma once
// The game's analytics catalogue: one function per event kind, so names and fields are
// fixed in one place. Every call goes to the installed analytics service (none: ignored).
#include <array>
#include <optional>
#include <string>

#include "engine/platform/Analytics.h"

namespace ug {

class GameEngineAnalytic {
 public:
  // Starts the analytics service.
  static void Start();

  // Progression.
  static void LevelStart(int packId, int levelId);
  static void LevelEnd(bool won, int packId, int levelId, int totalScore);

  // Design events.
  static void Restart(int packId, int levelId);
  static void Quit(int packId, int levelId);
  static void Retry(int packId, int levelId);
  static void LevelLaunched(const std::string& shortLevelName, const std::array<int, 5>& equippedLanternIds);
  // `selectionEvent`: the localisation's selection text, already prefixed "LangSelect1" or "LangSelect2".
  static void LanguageSelected(const std::string& selectionEvent);
  // `video`: 0 watched to the end, 1 started but not available, 2 not available.
  static void RewardMultiply(bool targetedAds, int video, float multiplier);
  static void DailyReward(const std::string& kind, float amountOrLanternId);
  static void QuestReward(int packId, const std::string& kind, float amountOrLanternId);
  static void DailyRewardEnergy(int code1, int code2);
  static void QuestRewardEnergy(int packId, int code1, int code2);

  // Resource events.
  static void GoldToEnergy(int price, bool inGame);
  // Paper bought with gold in the store, by the exchange's key.
  static void GoldToPaper(int paper, const std::string& exchangeKey);
  static void LanternUnlock(int upgradeRequiredType, int price, int lanternId);
  static void LanternUpgrade(int upgradeRequiredType, int amount, int lanternId);
  static void LevelAdReward(const std::string& currency, int extraAmount);
  static void RewardSource(const std::string& currency, int amount, std::optional<int> questPackId);

  // Advert events.
  static void AdOffer(bool ready, const std::string& placement);
  static void AdShown(const std::string& placement);

  // Fixed identifiers of the mediation networks sent with advert events.
  static constexpr const char* NetworkMain = "localmed";
  static constexpr const char* NetworkUnlock = "localnet2";

  // The lantern currency text: "Paper", "Gold", "Ads", or "n/a".
  static std::string CurrencyName(int upgradeRequiredType);
};

}  // namespace ug
