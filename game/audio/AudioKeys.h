#pragma once
// The audio catalogue keys that code asks for. Every one must be in the catalogue
// (the content check enforces it); levels add their music keys in their scripts.
#include <string>
#include <vector>

namespace ug::AudioKeys {

// Towers.
inline constexpr const char* TowerBuild = "SFX_TowerBuild";
inline constexpr const char* TowerUpgrade = "SFX_TowerUpgrade";
inline constexpr const char* TowerSell = "SFX_TowerSell";
inline constexpr const char* TowerBoost = "SFX_TowerBoost";
// The silent clip a sentence plays while it has no voice.
inline constexpr const char* NoVoice = "novo";
inline constexpr const char* HeartBeat = "HeartBeat";
// Creatures; the boss's stage growls are BossStage_1 ... BossStage_5.
inline constexpr const char* CreatureStep = "CreatureStep";
inline constexpr const char* CreatureHit = "CreatureHit";
inline constexpr const char* CreatureFall = "CreatureFall";
inline constexpr const char* CreatureGoal = "CreatureGoal";
inline constexpr int BossStageCount = 5;
std::string BossStage(int stage);  // 1-based
// Bullets: the travel sound per bullet look and tower level (1..5), and the impacts.
inline constexpr int BulletLevels = 5;
std::string BulletTravel(int visualId, int level);
std::string BulletImpact(int visualId, bool effective);
// Tower hums of the area towers and the chain.
std::string TowerLoop(const std::string& towerKind);  // "Slow", "Poison", "Chain"
// The HUD's plain click, played for a clip the package lacks.
inline constexpr const char* Click = "SFX_Click";
// End screen.
inline constexpr const char* EndCount = "EndCount";
inline constexpr const char* EndRank = "EndRank";
inline constexpr const char* EndWin = "EndWin";
inline constexpr const char* EndLose = "EndLose";
inline constexpr const char* RewardItem = "RewardItem";
inline constexpr int EndStarCount = 3;
std::string EndStar(int star);  // 1-based
// Menu music.
inline constexpr const char* ThemeClip = "ThemeClip";
inline constexpr const char* Menu1Clip = "Menu1Clip";

// Every key above, expanded (HUD and menu sounds included).
const std::vector<std::string>& All();

}  // namespace ug::AudioKeys
