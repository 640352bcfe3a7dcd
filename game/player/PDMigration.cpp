/*
 * Rewrites the level records of a version 100 pack in place.
 */
#include "game/player/PDMigration.h"

#include "game/player/PDPack.h"

namespace ug {

bool PDMigration::Migrate(PDPack& pack) {
  if (pack.Version != 100) return false;
  for (PDLevelPack& levelPack : pack.LevelPackList) {
    for (PDLevelItem& item : levelPack.DataList) {
      item.PrevHiScore = item.HiScore;
      item.PrevLevelPlaytime = item.LevelPlaytime;
      item.PrevRank = item.Rank;
      item.HiScore = 0;
      item.LevelPlaytime = 0;
      item.Rank = 0;
    }
  }
  // The raised version keeps a second call from copying the zeroed results over the Prev* values.
  pack.Version = 101;
  return true;
}

}  // namespace ug
