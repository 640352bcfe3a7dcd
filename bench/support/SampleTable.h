#pragma once
// A generated table of the codec's sample records for the MS-NRBF and dump benchmarks:
// `towers` towers (4000 make about 1 MB written), with repeated and distinct strings,
// lists, arrays and enums, as the game's tables have.
#include <string>
#include <utility>

#include "tests/engine/codec/SampleRecords.h"

namespace bench {

inline sample::GDTowerPack MakeSampleTable(int towers) {
  sample::GDTowerPack pack = sample::MakeSample();
  const sample::GDTowerItem base = pack.towerList[1];
  pack.towerList.clear();
  for (int i = 0; i < towers; ++i) {
    sample::GDTowerItem t = base;
    t.Id = 1000000 + i;
    t.Level = i % 5 + 1;
    t.Damage = 0.5f * static_cast<float>(i % 97);
    t.SpriteKey = "tower_sprite_" + std::to_string(i);
    t.Name = "Tower " + std::to_string(i % 40);  // repeats are written once
    t.Kind = static_cast<sample::TowerKind>(i % 3);
    t.Upgrades = {i, i + 1, i + 2, i + 3};
    t.Tags = {"fire", "tag" + std::to_string(i % 13)};
    pack.towerList.push_back(std::move(t));
  }
  return pack;
}

}  // namespace bench
