#pragma once
// The builders of the level's towers (keys tagged Tower in the prefab catalogue) and
// bullets (tagged Projectile); their sounds come from the clip library of the host.

namespace ug {

class LEEngineHost;
class LEPrefabs;
struct ChainTuning;

// Physics layers of the tower parts: the range trigger (TowerRange, mask 4096), the
// falling body of a sold tower (TowerCollision, mask 65536); bullets sit on the default
// layer and touch nothing.
inline constexpr int TowerRangeLayer = 12;
inline constexpr int TowerCollisionLayer = 16;
inline constexpr int ProjectileLayer = 0;
// Scale of a tower's range object: its trigger's world radius is the record's Range.
inline constexpr float RangeObjectScale = 2.0f;

// The bullets the builders make share `chain` (the defaults without it); `host` (whose
// clips the towers and bullets are built with) outlives the registry.
void RegisterCombatPrefabs(LEPrefabs& prefabs, LEEngineHost& host);
void RegisterCombatPrefabs(LEPrefabs& prefabs, LEEngineHost& host, const ChainTuning& chain);

}  // namespace ug
