#include "game/services/GameEngineAnalytic.h"

#include "engine/platform/Platform.h"

namespace ug {
namespace {

engine::Analytics* Service() { return engine::Platform().analytics; }

std::string Pair(const char* name, int a, int b) {
  return std::string(name) + ":" + std::to_string(a) + ":" + std::to_string(b);
}

void Design(const std::string& name, std::optional<float> value = std::nullopt) {
  if (auto* a = Service()) a->Design(name, value);
}

void Resource(engine::ResourceFlow flow, const std::string& currency, float amount, const std::string& type,
              const std::string& id) {
  if (auto* a = Service()) a->Resource(flow, currency, amount, type, id);
}

void Ad(engine::AdAction action, const char* network, const std::string& placement) {
  if (auto* a = Service()) a->Ad(action, engine::AdType::RewardedVideo, network, placement);
}

}  // namespace

void GameEngineAnalytic::Start() {
  if (auto* a = Service()) a->Initialise();
}

void GameEngineAnalytic::LevelStart(int packId, int levelId) {
  if (auto* a = Service())
    a->Progression(engine::ProgressionStatus::Start, std::to_string(packId), std::to_string(levelId));
}

void GameEngineAnalytic::LevelEnd(bool won, int packId, int levelId, int totalScore) {
  if (auto* a = Service())
    a->Progression(won ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail,
                   std::to_string(packId), std::to_string(levelId), totalScore);
}

void GameEngineAnalytic::Restart(int packId, int levelId) { Design(Pair("Restart", packId, levelId)); }
void GameEngineAnalytic::Quit(int packId, int levelId) { Design(Pair("Quit", packId, levelId)); }
void GameEngineAnalytic::Retry(int packId, int levelId) { Design(Pair("Retry", packId, levelId)); }

void GameEngineAnalytic::LevelLaunched(const std::string& shortLevelName, const std::array<int, 5>& ids) {
  std::string name = shortLevelName + ":";
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) name += 's';
    name += std::to_string(ids[i]);
  }
  Design(name);
}

void GameEngineAnalytic::LanguageSelected(const std::string& selectionEvent) { Design(selectionEvent); }

void GameEngineAnalytic::RewardMultiply(bool targetedAds, int video, float multiplier) {
  static const char* outcomes[] = {":Started:Finished", ":Started:NA", ":NA:NA"};
  const int i = (video >= 0 && video <= 2) ? video : 2;
  Design(std::string(targetedAds ? "RewardMultiply:TgtAd" : "RewardMultiply:AnoAd") + outcomes[i], multiplier);
}

void GameEngineAnalytic::DailyReward(const std::string& kind, float amountOrLanternId) {
  Design("DailyReward:" + kind, amountOrLanternId);
}

void GameEngineAnalytic::QuestReward(int packId, const std::string& kind, float amountOrLanternId) {
  Design("QuestReward:" + std::to_string(packId) + ":" + kind, amountOrLanternId);
}

void GameEngineAnalytic::DailyRewardEnergy(int code1, int code2) { Design(Pair("DailyReward:Energy", code1, code2)); }

void GameEngineAnalytic::QuestRewardEnergy(int packId, int code1, int code2) {
  Design(Pair(("QuestReward:" + std::to_string(packId) + ":Energy").c_str(), code1, code2));
}

std::string GameEngineAnalytic::CurrencyName(int upgradeRequiredType) {
  switch (upgradeRequiredType) {
    case 1: return "Paper";
    case 2: return "Gold";
    case 3: return "Ads";
    default: return "n/a";
  }
}

void GameEngineAnalytic::GoldToEnergy(int price, bool inGame) {
  Resource(engine::ResourceFlow::Sink, "Gold", static_cast<float>(price), "Gold2Energy",
           inGame ? "InGame" : "MainMenu");
}

void GameEngineAnalytic::GoldToPaper(int paper, const std::string& exchangeKey) {
  Resource(engine::ResourceFlow::Source, "Paper", static_cast<float>(paper), "Gold2Paper", exchangeKey);
}

void GameEngineAnalytic::LanternUnlock(int type, int price, int lanternId) {
  Resource(engine::ResourceFlow::Sink, CurrencyName(type), static_cast<float>(price), "LanternUnlock",
           std::to_string(lanternId));
}

void GameEngineAnalytic::LanternUpgrade(int type, int amount, int lanternId) {
  Resource(engine::ResourceFlow::Sink, CurrencyName(type), static_cast<float>(amount), "LanternUpgrade",
           std::to_string(lanternId));
}

void GameEngineAnalytic::LevelAdReward(const std::string& currency, int extraAmount) {
  Resource(engine::ResourceFlow::Source, currency, static_cast<float>(extraAmount), "LevelAdReward", "");
}

void GameEngineAnalytic::RewardSource(const std::string& currency, int amount, std::optional<int> questPackId) {
  Resource(engine::ResourceFlow::Source, currency, static_cast<float>(amount),
           questPackId ? "QuestReward:" + std::to_string(*questPackId) : std::string("DailyReward"), "");
}

void GameEngineAnalytic::AdOffer(bool ready, const std::string& placement) {
  Ad(ready ? engine::AdAction::Loaded : engine::AdAction::FailedShow, NetworkMain, placement);
}

void GameEngineAnalytic::AdShown(const std::string& placement) {
  Ad(engine::AdAction::Show, placement == "LanternUnlock" ? NetworkUnlock : NetworkMain, placement);
}

}  // namespace ug
