// Every packaged level played headless by the scripted player, on the real package
// through the same road as `ulasgrove --headless --level L --bot basic`. Per level it
// prints the outcome, simulated (game) seconds per wall-clock second (and per second of
// processor time, steadier on a shared machine) over the whole run
// and while the trunk is busiest (frames with at least 80% of the most creatures seen
// at once), that most, the heap allocations during play after the level's set-up
// frame (split into the frames before the result and the frame the level ends in, whose
// save, analytics and result may allocate), and the peak resident memory while the level ran. Two last rows play made-up
// scripts for the speed aims with a full trunk: crowd50 (50 creatures released quickly
// on level 1's scene, nobody building) and busy (level 6's scene, 15 towers of all five
// kinds built in the first seconds and firing at 50 tough creatures released from the
// first second on); the busy row's "busy rate" is the figure for the towers-firing aim.
//
//   bench_levels [--level PACK:LEVEL|crowd50|busy] [--bot NAME] [--frames N] [--sites]
//
// --sites also prints, per level, the call chains that allocated during play and in
// the end frame, most frequent first (slower: every allocation is traced).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "bench/support/AllocSites.h"
#include "bench/support/HeadlessGame.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/scene/World.h"
#include "game/menu/GameBoot.h"
#include "game/core/GameEngine.h"
#include "game/core/LevelBot.h"
#include "game/core/LevelReplayDriver.h"
#include "game/core/LevelReplaySession.h"
#include "game/combat/TowerPlacement.h"
#include "game/hud/LEManagerHUD.h"
#include "game/creatures/CreatureBase.h"
#include "game/data/GDLEItem.h"
#include "game/data/GDManager.h"
#include "game/level/LEManager.h"
#include "game/creatures/LEManagerPool.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t DefaultFrameCap = int64_t{20} * 60 * 60;
// Creature counts above this share one bucket of the busy rate.
constexpr int MaxCounted = 256;

// Peak resident set (VmHWM) in MiB; ResetPeak starts a new measuring window.
double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::atof(line.c_str() + 6) / 1024.0;
    }
  }
  return 0;
}
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// Processor time of this process, in seconds: steadier than the wall clock on a busy machine.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int ActiveCreatures(const ug::LEManager& runner) {
  int n = 0;
  if (const ug::LEManagerPool* pool = ug::LEManagerPool::Of(&runner)) {
    for (const ug::CreatureBase* c : pool->GetActiveCreatures()) {
      n += c && c->IsStateActive();
    }
  }
  return n;
}

// A level's script made for the crowd row: start, one path, 50 creatures a fifth of a
// second apart, then a long hold so the run ends by the trunk falling or the cap.
ug::GDLEPack CrowdScript() {
  ug::GDLEPack pack;
  ug::GDLEItem start;
  start.Id = 1;
  start.NextId = 2;
  start.GType = ug::GDLEType::LEVEL_Start;
  start.SetB(ug::LEVEL_Start::B_HasAvatar, false);
  start.SetF(ug::LEVEL_Start::F_HP, 1000);
  start.SetF(ug::LEVEL_Start::F_MaxHP, 1000);
  start.SetF(ug::LEVEL_Start::F_Mana, 0);
  start.SetF(ug::LEVEL_Start::F_ManaRegen, 0);
  start.SetS(ug::LEVEL_Start::S_RandomSeed, "crowd");
  ug::GDLEItem path;
  path.Id = 2;
  path.NextId = 3;
  path.GType = ug::GDLEType::LEVEL_CreaturePath;
  path.SetB(ug::LEVEL_CreaturePath::B_Enable, true);
  path.SetB(ug::LEVEL_CreaturePath::B_CamFollow, false);
  path.SetI(ug::LEVEL_CreaturePath::I_PathId, 0);
  path.SetF(ug::LEVEL_CreaturePath::F_RevealSpeed, 100);
  ug::GDLEItem wave;
  wave.Id = 3;
  wave.NextId = -1;
  wave.GType = ug::GDLEType::WAVE_Standard;
  wave.SetF(ug::WAVE_Standard::F_StartTime, 0.5f);
  wave.SetF(ug::WAVE_Standard::F_UnitInterval, 0.2f);
  wave.SetF(ug::WAVE_Standard::F_TimeToNextWave, 600);
  wave.SetF(ug::WAVE_Standard::F_BonusPoints, 0);
  wave.SetF(ug::WAVE_Standard::F_PathId, 0);
  wave.SetF(ug::WAVE_Standard::F_UnitIntervalVar, 0);
  std::vector<int32_t> creatures;
  creatures.reserve(50);
  for (int i = 0; i < 50; ++i) {
    creatures.push_back(i % 2 ? 3000201 : 3000101);
  }
  wave.SetIArray(creatures);
  pack.eventList = {start, path, wave};
  return pack;
}

// The busy row's script on level 6's scene: a trunk that does not fall, mana for every
// build, all spots shown at once, the main path, and 50 tough creatures of several
// kinds released a tenth of a second apart from the first second on.
ug::GDLEPack BusyScript() {
  ug::GDLEPack pack;
  ug::GDLEItem start;
  start.Id = 1;
  start.NextId = 2;
  start.GType = ug::GDLEType::LEVEL_Start;
  start.SetB(ug::LEVEL_Start::B_HasAvatar, false);
  start.SetI(ug::LEVEL_Start::I_LevelType, 1);
  start.SetF(ug::LEVEL_Start::F_HP, 100000);
  start.SetF(ug::LEVEL_Start::F_MaxHP, 100000);
  start.SetF(ug::LEVEL_Start::F_Mana, 100000);
  start.SetF(ug::LEVEL_Start::F_ManaRegen, 0);
  start.SetF(ug::LEVEL_Start::F_LevelTimer, 0);
  start.SetS(ug::LEVEL_Start::S_RandomSeed, "busy");
  ug::GDLEItem path;
  path.Id = 2;
  path.NextId = 3;
  path.DurationToNextId = 0;
  path.GType = ug::GDLEType::LEVEL_CreaturePath;
  path.SetB(ug::LEVEL_CreaturePath::B_Enable, true);
  path.SetB(ug::LEVEL_CreaturePath::B_CamFollow, false);
  path.SetI(ug::LEVEL_CreaturePath::I_PathId, 0);
  path.SetF(ug::LEVEL_CreaturePath::F_RevealSpeed, 100);
  ug::GDLEItem spots;
  spots.Id = 3;
  spots.NextId = 6;
  spots.DurationToNextId = 0;
  spots.GType = ug::GDLEType::LEVEL_TowerPlacement;
  spots.SetB(ug::LEVEL_TowerPlacement::B_Enable, true);
  spots.SetI(ug::LEVEL_TowerPlacement::I_TPGId, 0);
  spots.SetF(ug::LEVEL_TowerPlacement::F_Duration, 0.1f);
  spots.SetF(ug::LEVEL_TowerPlacement::F_Delay, 0);
  ug::GDLEItem moreSpots = spots;
  moreSpots.Id = 6;
  moreSpots.NextId = 5;
  moreSpots.SetI(ug::LEVEL_TowerPlacement::I_TPGId, 1);
  // Every kind's build button on every spot.
  ug::GDLEItem menu;
  menu.Id = 5;
  menu.NextId = 4;
  menu.DurationToNextId = 0;
  menu.GType = ug::GDLEType::LEVEL_TowerPlacementControl;
  namespace Bit = ug::TowerMenuButtonBit;
  menu.SetI(ug::LEVEL_TowerPlacementControl::I_IncludeMask,
            Bit::Peashooter | Bit::Slow | Bit::Cannon | Bit::Poison | Bit::Chain | Bit::Upgrade | Bit::Sell);
  menu.SetI(ug::LEVEL_TowerPlacementControl::I_ExcludeMask, 0);
  ug::GDLEItem wave;
  wave.Id = 4;
  wave.NextId = -1;
  wave.GType = ug::GDLEType::WAVE_Standard;
  wave.SetF(ug::WAVE_Standard::F_StartTime, 1.0f);
  wave.SetF(ug::WAVE_Standard::F_UnitInterval, 0.1f);
  wave.SetF(ug::WAVE_Standard::F_TimeToNextWave, 600);
  wave.SetF(ug::WAVE_Standard::F_BonusPoints, 0);
  wave.SetF(ug::WAVE_Standard::F_PathId, 0);
  wave.SetF(ug::WAVE_Standard::F_UnitIntervalVar, 0);
  // Mostly the bosses and the big ones, so the trunk stays full while the towers fire.
  constexpr int32_t Kinds[] = {3001001, 3000901, 3001002, 3000301, 3001001, 3000601};
  std::vector<int32_t> creatures;
  creatures.reserve(50);
  for (int i = 0; i < 50; ++i) {
    creatures.push_back(Kinds[i % 6]);
  }
  wave.SetIArray(creatures);
  pack.eventList = {start, path, spots, moreSpots, menu, wave};
  return pack;
}

// The busy row's player: builds the five kinds in turn on the shown spots until 15
// stand, one build a turn, then only dismisses dialogues.
class BusyBot : public ug::LevelBot {
 public:
  static constexpr int Towers = 15;
  const char* Name() const override { return "busy"; }
  void Think(ug::LevelReplayDriver& driver) override {
    if (driver.Frame() % ThinkFrames != 0) {
      return;
    }
    if (built_ >= Towers || !driver.Hud()) {
      buttons_.Press(driver, false);
      return;
    }
    constexpr int32_t Kinds[] = {1000101, 1000201, 1000301, 1000401, 1000501};
    const int32_t id = Kinds[built_ % 5];
    for (int g = 0; g < driver.GroupCount(); ++g) {
      for (int i = 0; i < driver.SpotCount(g); ++i) {
        const ug::TowerPlacement* spot = driver.Spot({g, i});
        if (spot && driver.Runner()->TowerRules().CheckBuild(spot, id) == ug::TowerActionCheck::Ok &&
            driver.Execute(ug::LevelCommand::At(driver.Frame(), ug::LevelCommandType::Build, {g, i}, id))) {
          ++built_;
          return;
        }
      }
    }
  }

 private:
  int built_ = 0;
  ug::LevelBotButtons buttons_;
};


struct Row {
  std::string level, result;
  int stars = 0;
  int64_t frames = 0;
  double simSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
  int peakCreatures = 0;
  double busyRate = 0;  // sim/wall while the trunk is at least 80% as full as it gets
  long long loadAllocs = 0, playAllocs = 0, endAllocs = 0;
  double peakMiB = 0;
  uint64_t digest = 0;  // the level's state digest at its end: the same on every run
  int towers = 0;       // towers standing at the end
};

void PrintRow(const Row& r) {
  const double rate = r.wallSeconds > 0 ? r.simSeconds / r.wallSeconds : 0;
  const double cpuRate = r.cpuSeconds > 0 ? r.simSeconds / r.cpuSeconds : 0;
  std::printf("%-8s %-10s %5d %8lld %9.1f %8.3f %10.0f %9.0f %9d %10.0f %11lld %11lld %10lld %8.1f  %016llx\n",
              r.level.c_str(), r.result.c_str(), r.stars, static_cast<long long>(r.frames), r.simSeconds,
              r.wallSeconds, rate, cpuRate, r.peakCreatures, r.busyRate, r.loadAllocs, r.playAllocs,
              r.endAllocs, r.peakMiB, static_cast<unsigned long long>(r.digest));
  std::fflush(stdout);
}

std::string Field(const std::string& json, const char* key) {
  const std::string k = std::string("\"") + key + "\":";
  size_t p = json.find(k);
  if (p == std::string::npos) {
    return "";
  }
  p += k.size();
  if (json[p] == '"') {
    return json.substr(p + 1, json.find('"', p + 1) - p - 1);
  }
  return json.substr(p, json.find_first_of(",}", p) - p);
}

// Plays one level; false when it could not be opened.
// The made-up rows besides the packaged levels.
enum class Made { None, Crowd, Busy };

bool PlayLevel(ug::LevelReplaySession& session, engine::FrameLoop& loop, const std::string& level,
               const std::string& bot, int64_t frameCap, Made made, bool sites, Row& row) {
  std::string error;
  if (!session.Open(level, "", &error)) {
    std::fprintf(stderr, "bench_levels: %s\n", error.c_str());
    return false;
  }
  if (made == Made::Crowd) {
    session.Runner()->SetScriptOverride(CrowdScript());
  } else if (made == Made::Busy) {
    session.Runner()->SetScriptOverride(BusyScript());
  }
  session.SetBot(made == Made::Busy ? std::make_unique<BusyBot>() : ug::LevelBot::Create(bot));
  // Wall and game time per number of creatures on the trunk, for the busy rate.
  std::vector<double> wallBy(MaxCounted + 1, 0.0), simBy(MaxCounted + 1, 0.0);
  ResetPeak();
  row.level = made == Made::Crowd ? "crowd50" : made == Made::Busy ? "busy" : level;
  const long long before = bench::AllocationCount();
  const double simStart = loop.world().clock().time();
  const Clock::time_point wallStart = Clock::now();
  const double cpuStart = CpuSeconds();
  session.Run(1);  // the set-up frame: script, pools, HUD
  row.loadAllocs = bench::AllocationCount() - before;
  const long long playStart = bench::AllocationCount();
  if (sites) {
    bench::AllocSites::Start();
  }
  Clock::time_point frameStart = Clock::now();
  double simBefore = loop.world().clock().time();
  // Until the level's result is in (the end screens after it are not play).
  long long beforeFrame = playStart;
  while (session.Frames() < frameCap && !session.Ended() && !session.LevelEnded()) {
    beforeFrame = bench::AllocationCount();
    session.Run(session.Frames() + 1);
    if (sites) {
      bench::AllocSites::EndFrame(session.LevelEnded());
    }
    const ug::LEManager* runner = session.Runner();
    const int n = runner ? std::min(ActiveCreatures(*runner), MaxCounted) : 0;
    row.peakCreatures = std::max(row.peakCreatures, n);
    const Clock::time_point now = Clock::now();
    const double sim = loop.world().clock().time();
    wallBy[static_cast<size_t>(n)] += std::chrono::duration<double>(now - frameStart).count();
    simBy[static_cast<size_t>(n)] += sim - simBefore;
    frameStart = now;
    simBefore = sim;
  }
  // The busy rate: frames with at least 80% of the most creatures seen at once.
  double busyWall = 0, busySim = 0;
  for (int n = std::max(1, (row.peakCreatures * 4 + 4) / 5); n <= MaxCounted; ++n) {
    busyWall += wallBy[static_cast<size_t>(n)];
    busySim += simBy[static_cast<size_t>(n)];
  }
  row.busyRate = busyWall > 0 ? busySim / busyWall : 0;
  row.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
  row.cpuSeconds = CpuSeconds() - cpuStart;
  // The frame the level ended in saves and reports: counted apart.
  const long long afterPlay = bench::AllocationCount();
  const long long endStart = session.LevelEnded() ? beforeFrame : afterPlay;
  row.playAllocs = endStart - playStart;
  row.endAllocs = afterPlay - endStart;
  if (sites) {
    bench::AllocSites::Stop();
  }
  row.simSeconds = loop.world().clock().time() - simStart;
  row.frames = session.Frames();
  row.peakMiB = PeakResidentMiB();
  if (session.LevelEnded()) {
    row.digest = session.EndStateHash();
  } else if (const ug::LEManager* runner = session.Runner()) {
    row.digest = ug::LevelReplaySession::StateHash(*runner);
  }
  // Towers standing, while the level is still open (an ended level's spots may be gone).
  ug::LevelReplayDriver& driver = session.Driver();
  for (int g = 0; !session.Ended() && g < driver.GroupCount(); ++g) {
    for (int i = 0; i < driver.SpotCount(g); ++i) {
      const ug::TowerPlacement* spot = driver.Spot({g, i});
      row.towers += spot && spot->GetTowerData();
    }
  }
  const std::string json = session.ResultJson();
  row.result = Field(json, "result");
  row.stars = std::atoi(Field(json, "stars").c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string onlyLevel, bot = "basic";
  int64_t frameCap = DefaultFrameCap;
  bool sites = false;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--sites")) {
      sites = true;
    } else if (!std::strcmp(argv[i], "--level") && hasValue) {
      onlyLevel = argv[++i];
    } else if (!std::strcmp(argv[i], "--bot") && hasValue) {
      bot = argv[++i];
    } else if (!std::strcmp(argv[i], "--frames") && hasValue) {
      frameCap = std::atoll(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: bench_levels [--level PACK:LEVEL] [--bot NAME] [--frames N] [--sites]\n");
      return 2;
    }
  }
  if (!ug::LevelBot::Create(bot)) {
    std::fprintf(stderr, "bench_levels: unknown bot '%s' (bots: %s)\n", bot.c_str(),
                 ug::LevelBot::NameList().c_str());
    return 2;
  }
  engine::SetLogConsoleLevel(engine::LogLevel::Error);

  // The data folder is thrown away at the end, as a bot run's is.
  engine::SetWritesDurable(false);
  bench::HeadlessGame game("levels");
  engine::FrameLoop& loop = game.loop;
  std::string error;
  if (!game.Start(&error)) {
    std::fprintf(stderr, "bench_levels: cannot start: %s\n", error.c_str());
    return 3;
  }
  ug::LevelReplaySession session(loop);

  std::vector<std::string> levels;
  const ug::GDManager& gd = *ug::GameEngine::Instance()->Data();
  auto addPack = [&levels](const ug::GDLevelPack& pack) {
    for (const ug::GDLevelItem& item : pack.levelList) {
      levels.push_back(std::to_string(pack.Id) + ":" + std::to_string(item.Id));
    }
  };
  addPack(gd.GetStoryLevelPack());
  for (const ug::GDLevelPack& p : gd.GetQuestList()) {
    addPack(p);
  }
  for (const ug::GDLevelPack& p : gd.GetChallengeList()) {
    addPack(p);
  }
  const bool crowdOnly = onlyLevel == "crowd50", busyOnly = onlyLevel == "busy";
  if (!onlyLevel.empty()) {
    levels = crowdOnly || busyOnly ? std::vector<std::string>{} : std::vector<std::string>{onlyLevel};
  }

  std::printf("bot %s, frame %.4f s, frame cap %lld\n", bot.c_str(),
              engine::FrameLoop::DefaultHeadlessFrameSeconds, static_cast<long long>(frameCap));
  std::printf("%-8s %-10s %5s %8s %9s %8s %10s %9s %9s %10s %11s %11s %10s %8s  %s\n", "level", "result",
              "stars", "frames", "sim s", "wall s", "sim/wall", "sim/cpu", "creatures", "busy rate", "load allocs",
              "play allocs", "end allocs", "peak MiB", "digest");
  double slowestWhole = -1;
  std::string slowestLevel;
  // Play allocations after load over every row: how many rows allocate, the most and where.
  int rowsPlayed = 0, rowsAllocating = 0;
  long long mostPlayAllocs = -1;
  std::string mostPlayLevel;
  auto notePlayAllocs = [&](const Row& row) {
    ++rowsPlayed;
    rowsAllocating += row.playAllocs > 0;
    if (row.playAllocs > mostPlayAllocs) {
      mostPlayAllocs = row.playAllocs;
      mostPlayLevel = row.level;
    }
  };
  for (const std::string& level : levels) {
    Row row;
    if (!PlayLevel(session, loop, level, bot, frameCap, Made::None, sites, row)) {
      continue;
    }
    PrintRow(row);
    notePlayAllocs(row);
    const double rate = row.wallSeconds > 0 ? row.simSeconds / row.wallSeconds : 0;
    if (slowestWhole < 0 || rate < slowestWhole) {
      slowestWhole = rate;
      slowestLevel = level;
    }
    if (sites) {
      bench::AllocSites::Print(12);
    }
  }
  auto playMade = [&](Made made, const char* level, int64_t cap) {
    Row row;
    if (PlayLevel(session, loop, level, "idle", cap, made, sites, row)) {
      PrintRow(row);
      notePlayAllocs(row);
      if (sites) {
        bench::AllocSites::Print(12);
      }
    }
    return row;
  };
  if (onlyLevel.empty() || crowdOnly) {
    playMade(Made::Crowd, "1000:1", frameCap);
  }
  if (onlyLevel.empty() || busyOnly) {
    // Long enough for the towers to go up and the crowd to be thinned; the busy rate is
    // taken over the frames with the fullest trunk.
    const Row busy = playMade(Made::Busy, "1000:6", std::min<int64_t>(frameCap, int64_t{90} * 60));
    std::printf("aim: busy row (%d creatures at most, %d towers) busy rate %.0f sim s per wall s, aim 1000 "
                "(whole run %.0f)\n",
                busy.peakCreatures, busy.towers, busy.busyRate, busy.wallSeconds > 0 ? busy.simSeconds / busy.wallSeconds : 0);
  }
  if (slowestWhole >= 0) {
    std::printf("aim: slowest level's whole run %s %.0f sim s per wall s, aim 2500\n", slowestLevel.c_str(),
                slowestWhole);
  }
  if (rowsPlayed > 0 && rowsAllocating == 0) {
    std::printf("aim: play allocations after load: none in %d rows, aim 0 in every row\n", rowsPlayed);
  } else if (rowsPlayed > 0) {
    std::printf("aim: play allocations after load: %d of %d rows allocate, most %lld (%s), aim 0 in every row\n",
                rowsAllocating, rowsPlayed, mostPlayAllocs, mostPlayLevel.c_str());
  }
  return 0;
}
