#pragma once
// Energy: a float pool with a limit that recharges in whole-minute steps, also while
// the game is closed (the time of the last step is saved). Upgrade codes 200-299
// raise the limit, 300-399 the recharge rate.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ug {

struct PDEnergyPack {
  static constexpr const char* ClassName = "PDEnergyPack";

  static constexpr int32_t StartUpgradeCodeLimit = 200;
  static constexpr int32_t StartUpgradeCodeRate = 300;
  static constexpr int32_t EndUpgradeCode = 400;
  static constexpr float EnergyLimitMultiplier = 10.0f;
  static constexpr float EnergyRateMultiplier = 0.1f;
  static constexpr float BaseRechargeRate = 0.5f;
  static constexpr float BaseMaxEnergy = 100.0f;
  static constexpr int64_t SecToRecharge = 60;
  static constexpr int32_t StartupHistoryCount = 10;

  std::vector<int64_t> LastStartupTime;  // oldest first
  std::vector<int32_t> UpgradeCodeList;  // each code once, in the order received
  float Energy = BaseMaxEnergy;
  float MaxEnergy = BaseMaxEnergy;
  float RechargeRate = BaseRechargeRate;
  int64_t lastRechargeTime = 0;

  // Not saved: set once the protected values of the save verified.
  bool isVerified = false;

  // A new pack: full energy, base limit and rate, no codes, all start-up times = now.
  static PDEnergyPack CreateNew();

  void InitFromLoad();
  void CalculateEnergyLimitAndRate();
  void Reset();
  bool HasEqualOrMore(float eRequired) const { return eRequired <= Energy; }
  void Consume(float eRequired);
  void Topup(float amount);
  int32_t GoldRequiredForTopup() const;
  int64_t CalculateSecondsToFullRecharge() const;
  bool UpdateAndCheckForChange();
  bool CalculateRechargeAndCheckForChange(int64_t tNow, int64_t tPrev);
  bool HasUpgradeCode(int32_t code) const;
  bool AddRewardCode(int32_t code);
  bool AddUpgradeCode(int32_t code);
  int32_t CountUpgradeCodeBetween(int32_t min, int32_t max) const;

  static bool IsCodeForEnergyLimit(int32_t rCode) { return rCode >= 200 && rCode < 300; }
  static bool IsCodeForEnergyRate(int32_t rCode) { return rCode >= 300 && rCode < 400; }
  static void EnergyRewardCodeToValue(int32_t rCode1, int32_t rCode2, float& limitVal, float& rateVal);
  // The reward's text from "~LRewardEnergyLimit" / "~LRewardEnergyRate" (looked up with
  // getText; the localisation when none is given); nullopt when the codes add nothing.
  static std::optional<std::string> EnergyRewardCodeToString(
      int32_t rCode1, int32_t rCode2, const std::function<std::string(const std::string&)>& getText = {});

  template <class V>
  void Fields(V& v) {
    v("LastStartupTime", LastStartupTime);
    v("UpgradeCodeList", UpgradeCodeList);
    v("Energy", Energy);
    v("MaxEnergy", MaxEnergy);
    v("RechargeRate", RechargeRate);
    v("lastRechargeTime", lastRechargeTime);
  }
  bool operator==(const PDEnergyPack& o) const {
    return LastStartupTime == o.LastStartupTime && UpgradeCodeList == o.UpgradeCodeList &&
           Energy == o.Energy && MaxEnergy == o.MaxEnergy && RechargeRate == o.RechargeRate &&
           lastRechargeTime == o.lastRechargeTime;
  }
};

}  // namespace ug
