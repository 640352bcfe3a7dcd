#pragma once
// The daily reward schedule: what the player gets on each successive claiming
// day. It arrives as a compressed number string (remote setting "DRwdPS") with a
// built-in default.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ug {

struct GDDailyRewardItem {
  static constexpr const char* ClassName = "GDDailyRewardItem";

  int32_t RType = 0;  // ug::DailyRewardType
  int32_t RValue = 0;

  template <class V>
  void Fields(V& v) {
    v("RType", RType);
    v("RValue", RValue);
  }
  bool operator==(const GDDailyRewardItem&) const = default;
};

struct GDDailyRewardPack {
  static constexpr const char* ClassName = "GDDailyRewardPack";
  static constexpr int32_t BuildVersion = 1;

  int32_t Version = 0;
  int32_t StartDay = 0;
  int32_t Repeat = 0;
  int32_t AuxInt1 = 0;
  int32_t AuxInt2 = 0;
  std::vector<GDDailyRewardItem> DailyRewardList;
  int32_t itemCount = -1;  // list length after parsing; not saved

  // Parses a decoded payload; null when its version is not supported.
  static std::unique_ptr<GDDailyRewardPack> ParseCSIAB(std::span<const uint8_t> bytes);
  static std::unique_ptr<GDDailyRewardPack> ParseByteData_V1(std::span<const uint8_t> bytes);
  // The payload text of a pack ("1:0:0:0:0:1:200:...").
  static std::string ToCSI(const GDDailyRewardPack& pack);
  // Decodes an encoded schedule and parses it; null when either step fails.
  static std::unique_ptr<GDDailyRewardPack> FromEncoded(const std::string& encoded);

  bool IsDayClaimedWithinRange(int32_t dayClaimed) const {
    return StartDay <= dayClaimed && dayClaimed <= StartDay + itemCount;
  }

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("StartDay", StartDay);
    v("Repeat", Repeat);
    v("AuxInt1", AuxInt1);
    v("AuxInt2", AuxInt2);
    v("DailyRewardList", DailyRewardList);
  }
  bool operator==(const GDDailyRewardPack&) const = default;
};

}  // namespace ug
