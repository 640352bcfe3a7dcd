/*
 * Manages an energy pool that is spent, topped up and recharged by elapsed time. The limit and
 * rate are derived from the upgrade codes held, while lastRechargeTime marks the point up to which
 * recharge has been credited. After a load, InitFromLoad refreshes the start-up history and the
 * derived values; UpdateAndCheckForChange then credits the whole minutes passed.
 */
#include "game/player/PDEnergyPack.h"

#include <algorithm>
#include <cmath>

#include "game/localisation/LocalisationManager.h"
#include "game/localisation/TextFormat.h"
#include "game/player/PDClock.h"

namespace ug {

PDEnergyPack PDEnergyPack::CreateNew() {
  PDEnergyPack p;
  p.Reset();
  return p;
}

void PDEnergyPack::Reset() {
  const int64_t now = PDClock::Now();
  LastStartupTime.assign(StartupHistoryCount, now);
  UpgradeCodeList.clear();
  Energy = BaseMaxEnergy;
  MaxEnergy = BaseMaxEnergy;
  RechargeRate = BaseRechargeRate;
  lastRechargeTime = now;
}

void PDEnergyPack::InitFromLoad() {
  // Drops the oldest entry before adding the new one, so the history keeps its length; an empty
  // history grows to one entry.
  if (!LastStartupTime.empty()) LastStartupTime.erase(LastStartupTime.begin());
  LastStartupTime.push_back(PDClock::Now());
  CalculateEnergyLimitAndRate();
}

void PDEnergyPack::CalculateEnergyLimitAndRate() {
  // Two codes in 200-299 give a limit of 100 + 2 * 10 = 120; the rate below works the same way
  // with steps of 0.1.
  MaxEnergy = BaseMaxEnergy +
              EnergyLimitMultiplier * static_cast<float>(CountUpgradeCodeBetween(StartUpgradeCodeLimit, StartUpgradeCodeRate));
  RechargeRate = BaseRechargeRate +
                 EnergyRateMultiplier * static_cast<float>(CountUpgradeCodeBetween(StartUpgradeCodeRate, EndUpgradeCode));
}

void PDEnergyPack::Consume(float eRequired) {
  Energy = std::max(Energy - eRequired, 0.0f);
  // Restarts the minute at the moment of spending. Without this, time spent with a full pool would
  // count as recharge. Minutes not yet credited are dropped too, so update the pool before
  // consuming.
  lastRechargeTime = PDClock::Now();
}

void PDEnergyPack::Topup(float amount) {
  Energy = std::min(Energy + amount, MaxEnergy);
  // A top-up that stops short of the limit leaves the running minute alone.
  if (Energy >= MaxEnergy) lastRechargeTime = PDClock::Now();
}

int32_t PDEnergyPack::GoldRequiredForTopup() const {
  // Half of the pool missing costs 25 gold, with fractions rounded up. A gap of 1 or less costs
  // nothing.
  if (MaxEnergy - Energy > 1.0f) return static_cast<int32_t>(std::ceil((1.0f - Energy / MaxEnergy) * 50.0f));
  return 0;
}

int64_t PDEnergyPack::CalculateSecondsToFullRecharge() const {
  // The gap is rounded up first: 10.2 missing counts as 11, which at rate 0.5 takes 11 * 60 / 0.5
  // = 1320 seconds.
  const float d = std::ceil(MaxEnergy - Energy);
  if (d <= 0.0f || RechargeRate <= 0.0f) return 0;
  return static_cast<int64_t>(std::ceil(d * static_cast<float>(SecToRecharge) / RechargeRate));
}

bool PDEnergyPack::UpdateAndCheckForChange() {
  return CalculateRechargeAndCheckForChange(PDClock::Now(), lastRechargeTime);
}

bool PDEnergyPack::CalculateRechargeAndCheckForChange(int64_t tNow, int64_t tPrev) {
  // A clock that moved backwards also ends here, since the difference is then below one step.
  if (Energy >= MaxEnergy || tNow - tPrev < SecToRecharge) return false;
  const int64_t steps = (tNow - tPrev) / SecToRecharge;
  Energy = std::min(Energy + RechargeRate * static_cast<float>(steps), MaxEnergy);
  // Advances by whole steps, not to tNow, so the remainder counts later. After 150 seconds at rate
  // 0.5 the pool gains 1 and 30 seconds carry over.
  lastRechargeTime = tPrev + steps * SecToRecharge;
  return true;
}

bool PDEnergyPack::HasUpgradeCode(int32_t code) const {
  return std::find(UpgradeCodeList.begin(), UpgradeCodeList.end(), code) != UpgradeCodeList.end();
}

// Accepts codes 200 to 399 only; false also means the code is already held. MaxEnergy and
// RechargeRate do not change until CalculateEnergyLimitAndRate runs.
bool PDEnergyPack::AddRewardCode(int32_t code) {
  if (code < StartUpgradeCodeLimit || code >= EndUpgradeCode) return false;
  return AddUpgradeCode(code);
}

bool PDEnergyPack::AddUpgradeCode(int32_t code) {
  if (HasUpgradeCode(code)) return false;
  UpgradeCodeList.push_back(code);
  return true;
}

int32_t PDEnergyPack::CountUpgradeCodeBetween(int32_t min, int32_t max) const {
  // max is excluded, so code 300 counts for the rate and not for the limit.
  return static_cast<int32_t>(
      std::count_if(UpgradeCodeList.begin(), UpgradeCodeList.end(), [&](int32_t c) { return min <= c && c < max; }));
}

void PDEnergyPack::EnergyRewardCodeToValue(int32_t rCode1, int32_t rCode2, float& limitVal, float& rateVal) {
  // The same code given twice counts once, matching the list's no-duplicates rule: 210 and 210
  // give 10, while 210 and 305 give 10 and 0.1.
  int limits = (IsCodeForEnergyLimit(rCode1) ? 1 : 0) + (IsCodeForEnergyLimit(rCode2) && rCode2 != rCode1 ? 1 : 0);
  int rates = (IsCodeForEnergyRate(rCode1) ? 1 : 0) + (IsCodeForEnergyRate(rCode2) && rCode2 != rCode1 ? 1 : 0);
  limitVal = EnergyLimitMultiplier * static_cast<float>(limits);
  rateVal = EnergyRateMultiplier * static_cast<float>(rates);
}

std::optional<std::string> PDEnergyPack::EnergyRewardCodeToString(
    int32_t rCode1, int32_t rCode2, const std::function<std::string(const std::string&)>& getText) {
  float limitVal = 0, rateVal = 0;
  EnergyRewardCodeToValue(rCode1, rCode2, limitVal, rateVal);
  if (limitVal == 0.0f && rateVal == 0.0f) return std::nullopt;
  auto text = [&](const std::string& key) {
    if (getText) return getText(key);
    return LocalisationManager::Text(key);
  };
  std::string s;
  if (limitVal > 0.0f) s += FormatText1(text("~LRewardEnergyLimit"), limitVal);
  if (limitVal > 0.0f && rateVal > 0.0f) s += "\n";
  if (rateVal > 0.0f) s += FormatText1(text("~LRewardEnergyRate"), rateVal);
  return s;
}

}  // namespace ug
