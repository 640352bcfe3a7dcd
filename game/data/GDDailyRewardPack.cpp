/*
 * Turns an encoded reward string into a pack and a pack back into its number string. FromEncoded
 * unpacks and checks the text, ParseCSIAB chooses a parser by the first number, and that parser
 * reads five leading numbers and then pairs. ToCSI writes the same order, so the two must change
 * together.
 */
#include "game/data/GDDailyRewardPack.h"

#include "game/data/GDCompressStringData.h"

namespace ug {

std::unique_ptr<GDDailyRewardPack> GDDailyRewardPack::ParseCSIAB(std::span<const uint8_t> bytes) {
  int32_t version = -1;
  GDCompressStringData::NextNumber(bytes, 0, version);
  if (version == 1) return ParseByteData_V1(bytes);
  return nullptr;
}

std::unique_ptr<GDDailyRewardPack> GDDailyRewardPack::ParseByteData_V1(std::span<const uint8_t> bytes) {
  auto pack = std::make_unique<GDDailyRewardPack>();
  // Starts at 0 again, since the version is part of the pack too.
  size_t idx = GDCompressStringData::NextNumber(bytes, 0, pack->Version);
  if (pack->Version == -1) return nullptr;
  idx = GDCompressStringData::NextNumber(bytes, idx, pack->StartDay);
  idx = GDCompressStringData::NextNumber(bytes, idx, pack->Repeat);
  idx = GDCompressStringData::NextNumber(bytes, idx, pack->AuxInt1);
  idx = GDCompressStringData::NextNumber(bytes, idx, pack->AuxInt2);
  // "1:0:0:0:0:2:50:" gives one item with RType 2 and RValue 50. If the last pair lacks its second
  // number, RValue is -1.
  while (idx < bytes.size()) {
    GDDailyRewardItem item;
    idx = GDCompressStringData::NextNumber(bytes, idx, item.RType);
    idx = GDCompressStringData::NextNumber(bytes, idx, item.RValue);
    pack->DailyRewardList.push_back(item);
  }
  // Derived from the list, so ToCSI does not write it.
  pack->itemCount = static_cast<int32_t>(pack->DailyRewardList.size());
  return pack;
}

std::string GDDailyRewardPack::ToCSI(const GDDailyRewardPack& pack) {
  std::string out;
  auto put = [&out](int32_t n) {
    out += std::to_string(n);
    out += ':';
  };
  put(pack.Version);
  put(pack.StartDay);
  put(pack.Repeat);
  put(pack.AuxInt1);
  put(pack.AuxInt2);
  for (const auto& item : pack.DailyRewardList) {
    put(item.RType);
    put(item.RValue);
  }
  return out;
}

std::unique_ptr<GDDailyRewardPack> GDDailyRewardPack::FromEncoded(const std::string& encoded) {
  std::optional<std::vector<uint8_t>> payload;
  if (!GDCompressStringData::CSIABHCB64_To_CSIAB(encoded, payload) || !payload) return nullptr;
  return ParseCSIAB(*payload);
}

}  // namespace ug
