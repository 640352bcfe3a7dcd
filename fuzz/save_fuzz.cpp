// Feeds arbitrary bytes to the save's load path: the typed read of a PDPack, the
// clamping of its values, the protected-value check, the set-up after a load and the
// migration from older versions. None may fail in any other way than refusing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/codec/Nrbf.h"
#include "engine/core/Log.h"
#include "game/player/PDMigration.h"
#include "game/player/PDPack.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 32) return 0;
  ug::PDPack pack;
  pack.catalogue = {};
  std::string error;
  if (!engine::nrbf::Read(std::span<const uint8_t>(data, size - 32), pack, &error)) return 0;
  pack.catalogue = {};
  pack.ClampLoadedValues();
  pack.VerifyData();
  pack.InitialiseFromLoad();
  ug::PDMigration::Migrate(pack);
  pack.Energy.UpdateAndCheckForChange();
  pack.Energy.GoldRequiredForTopup();
  pack.Energy.CalculateSecondsToFullRecharge();
  if (pack.DailyReward) pack.DailyReward->CheckCanClaim();
  for (auto& pk : pack.LevelPackList)
    for (auto& level : pk.DataList) (void)pack.GetLevelItem(pk.Id, level.Id);
  pack.UpdateHash();
  (void)engine::nrbf::Write(pack);
  return 0;
}
