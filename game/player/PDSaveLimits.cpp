// Values read from a save are outside input: a hand-edited file can carry a valid
// digest and any number. Before anything does arithmetic with them, every id, count,
// level, time and amount is brought into the range the game itself can produce;
// records whose id cannot be one are dropped. Each change is logged.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/player/PDPack.h"

namespace ug {

namespace {

constexpr int32_t kMaxId = 99999999;           // ids have at most eight digits (towers 1000101)
constexpr int32_t kMaxCount = ProtectedInt::MaxValue;
constexpr int32_t kMaxPackId = 999999;
constexpr int32_t kMaxLevelId = 9999;          // a level's number in its pack
constexpr int32_t kMaxStars = 3;
constexpr int64_t kMaxTime = 10000000000LL;    // engine seconds: about 317 years
constexpr float kMaxAmount = 1e12f;            // damage totals, play time, energy

class Limits {
 public:
  int fixes = 0;

  void Int(int32_t& v, int32_t lo, int32_t hi, const std::string& what) {
    if (v >= lo && v <= hi) return;
    Note(what, std::to_string(v), std::to_string(std::clamp(v, lo, hi)));
    v = std::clamp(v, lo, hi);
  }
  void Time(int64_t& v, const std::string& what) {
    if (v >= -1 && v <= kMaxTime) return;
    const int64_t to = std::clamp<int64_t>(v, -1, kMaxTime);
    Note(what, std::to_string(v), std::to_string(to));
    v = to;
  }
  void Amount(float& v, float hi, const std::string& what) {
    if (std::isfinite(v) && v >= 0 && v <= hi) return;
    const float to = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, hi);
    Note(what, std::to_string(v), std::to_string(to));
    v = to;
  }
  // Drops the records whose id is outside [lo, hi].
  template <class List>
  void Ids(List& list, int32_t lo, int32_t hi, const std::string& what) {
    const auto bad = [&](const auto& item) { return item.Id < lo || item.Id > hi; };
    for (const auto& item : list)
      if (bad(item)) Note(what + " id", std::to_string(item.Id), "record dropped");
    list.erase(std::remove_if(list.begin(), list.end(), bad), list.end());
  }

 private:
  void Note(const std::string& what, const std::string& from, const std::string& to) {
    ++fixes;
    engine::LogWarning("Save value out of range: " + what + " " + from + " -> " + to);
  }
};

}  // namespace

int PDPack::ClampLoadedValues() {
  Limits l;
  l.Time(LastSaveTime, "LastSaveTime");

  l.Ids(Tower.DataList, 0, kMaxId, "tower");
  for (PDTowerItem& t : Tower.DataList) {
    const std::string at = "tower " + std::to_string(t.Id);
    l.Int(t.BuildCount, 0, kMaxCount, at + " BuildCount");
    l.Int(t.SoldCount, 0, kMaxCount, at + " SoldCount");
    l.Amount(t.TotalDamage, kMaxAmount, at + " TotalDamage");
  }
  l.Ids(Creature.DataList, 0, kMaxId, "creature");
  for (PDCreatureItem& c : Creature.DataList) {
    const std::string at = "creature " + std::to_string(c.Id);
    l.Int(c.EncounteredCount, 0, kMaxCount, at + " EncounteredCount");
    l.Int(c.DefeatCount, 0, kMaxCount, at + " DefeatCount");
    l.Amount(c.DamageDealt, kMaxAmount, at + " DamageDealt");
  }
  l.Ids(Lantern.DataList, 0, kMaxId, "lantern");
  for (PDLanternItem& t : Lantern.DataList)
    l.Int(t.UpgradeApplied, 0, kMaxCount, "lantern " + std::to_string(t.Id) + " UpgradeApplied");
  l.Ids(Slot.SlotList, 0, kMaxId, "slot");
  for (PDSlotItem& s : Slot.SlotList) l.Int(s.LanternId, -1, kMaxId, "slot " + std::to_string(s.Id) + " LanternId");

  for (int64_t& t : Energy.LastStartupTime) l.Time(t, "energy LastStartupTime");
  l.Time(Energy.lastRechargeTime, "energy lastRechargeTime");
  // Each upgrade code counts once, as the game adds them.
  std::vector<int32_t> codes;
  for (int32_t c : Energy.UpgradeCodeList)
    if (std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
  if (codes.size() != Energy.UpgradeCodeList.size()) {
    l.fixes++;
    engine::LogWarning("Save value out of range: energy UpgradeCodeList repeats codes -> each kept once");
    Energy.UpgradeCodeList = std::move(codes);
  }
  Energy.CalculateEnergyLimitAndRate();
  l.Amount(Energy.Energy, Energy.MaxEnergy, "energy Energy");

  if (DailyReward) {
    l.Int(DailyReward->RewardClaimed, 0, kMaxCount, "daily reward RewardClaimed");
    l.Time(DailyReward->LastRewardClaimDT, "daily reward LastRewardClaimDT");
  }

  l.Ids(LevelPackList, 0, kMaxPackId, "level pack");
  for (PDLevelPack& pack : LevelPackList) {
    const std::string packAt = "level pack " + std::to_string(pack.Id);
    l.Ids(pack.DataList, 0, kMaxLevelId, packAt + " level");
    for (PDLevelItem& it : pack.DataList) {
      const std::string at = "level " + std::to_string(pack.Id) + ":" + std::to_string(it.Id);
      l.Int(it.ParentId, 0, kMaxPackId, at + " ParentId");
      l.Int(it.StarsAchieved, 0, kMaxStars, at + " StarsAchieved");
      for (auto [v, name] : {std::pair{&it.HiScore, "HiScore"}, {&it.Rank, "Rank"},
                             {&it.LastWaveAnnouncerCount, "LastWaveAnnouncerCount"},
                             {&it.LastLEventId, "LastLEventId"}, {&it.GameStarted, "GameStarted"},
                             {&it.GameWon, "GameWon"}, {&it.GameLost, "GameLost"},
                             {&it.GoldCollected, "GoldCollected"}, {&it.PaperCollected, "PaperCollected"},
                             {&it.TrunkHPLeft, "TrunkHPLeft"}, {&it.PrevHiScore, "PrevHiScore"},
                             {&it.PrevRank, "PrevRank"}})
        l.Int(*v, 0, kMaxCount, at + " " + name);
      l.Amount(it.LevelPlaytime, kMaxAmount, at + " LevelPlaytime");
      l.Amount(it.PrevLevelPlaytime, kMaxAmount, at + " PrevLevelPlaytime");
    }
  }
  return l.fixes;
}

}  // namespace ug
