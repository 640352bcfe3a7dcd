// Ula's Grove: runs the frame loop over a scene, in a window or headless.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/ScreenSession.h"
#include "engine/codec/FieldsEqual.h"
#include "engine/codec/Nrbf.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/platform/AppVersion.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "game/menu/GameBoot.h"
#include "game/core/GameEngine.h"
#include "game/core/LevelBot.h"
#include "game/core/LevelReplay.h"
#include "game/core/LevelResume.h"
#include "game/core/LevelReplaySession.h"
#include "game/core/LevelRunLanguage.h"
#include "game/data/GDManager.h"
#include "game/core/LELevelArt.h"
#include "game/level/LELevelResult.h"
#include "game/core/LELevelScene.h"
#include "game/level/LEManager.h"
#include "game/menu/GameSplashScreenController.h"
#include "game/menu/MMPResumeOffer.h"
#include "game/menu/MenuCampaign.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDManager.h"

namespace {

constexpr int64_t DefaultHeadlessFrames = 600;
// A headless level run stops after this many frames (20 minutes of play at 60 fps)
// unless --frames says otherwise.
constexpr int64_t DefaultLevelFrameCap = int64_t{20} * 60 * 60;

// Scenes the game can open so far.
void RegisterScenes(engine::World& world) {
  world.RegisterScene("Empty", [](engine::Scene&) {});
}

// Options that have no effect in this run.
void ReportUnservedOptions(const engine::LaunchOptions& o) {
  if (o.headless && o.Has("--screenshot")) {
    std::fprintf(stderr, "ulasgrove: --screenshot needs a window; ignored\n");
  }
}

// What a level run is asked to do, checked before the game starts.
struct LevelRunPlan {
  std::string level, seed;
  std::unique_ptr<ug::LevelBot> bot;
  std::optional<ug::LevelReplay> replay;
  bool scripted = false;  // a bot or a replay plays
};

// Checks --level, --seed, --bot, --record and --replay; false with a message on stderr.
bool PlanLevelRun(const engine::LaunchOptions& o, LevelRunPlan& plan) {
  plan.level = o.level;
  plan.seed = o.seed;
  if (!o.bot.empty() && !o.replay.empty()) {
    std::fprintf(stderr, "ulasgrove: --bot and --replay cannot be used together\n");
    return false;
  }
  if (!o.bot.empty()) {
    plan.bot = ug::LevelBot::Create(o.bot);
    if (!plan.bot) {
      std::fprintf(stderr, "ulasgrove: unknown bot '%s' (bots: %s)\n", o.bot.c_str(),
                   ug::LevelBot::NameList().c_str());
      return false;
    }
  }
  if (!o.replay.empty()) {
    std::string error;
    plan.replay = ug::LevelReplay::Load(o.replay, &error);
    if (!plan.replay) {
      std::fprintf(stderr, "ulasgrove: cannot replay: %s\n", error.c_str());
      return false;
    }
    // The replay names its level and seed; the command line may only repeat them.
    if (!plan.level.empty() && plan.level != plan.replay->level) {
      std::fprintf(stderr, "ulasgrove: the replay is of level %s, not %s\n", plan.replay->level.c_str(),
                   plan.level.c_str());
      return false;
    }
    if (o.Has("--seed") && plan.seed != plan.replay->seed) {
      std::fprintf(stderr, "ulasgrove: the replay was played with seed '%s', not '%s'\n",
                   plan.replay->seed.c_str(), plan.seed.c_str());
      return false;
    }
    plan.level = plan.replay->level;
    plan.seed = plan.replay->seed;
  }
  plan.scripted = plan.bot || plan.replay;
  if ((plan.scripted || !o.record.empty()) && plan.level.empty()) {
    std::fprintf(stderr, "ulasgrove: --bot, --record and --replay need a level (--level PACK:LEVEL)\n");
    return false;
  }
  return true;
}

// A fresh data folder for scripted runs without --data-dir: a bot or a replay never
// writes into the player's own save, and starts from the same new save every time.
class ScratchDataDir {
 public:
  bool Make() {
    std::string templ = (std::filesystem::temp_directory_path() / "ulasgrove-run-XXXXXX").string();
    if (!mkdtemp(templ.data())) {
      return false;
    }
    path_ = templ;
    return true;
  }
  ~ScratchDataDir() {
    std::error_code ec;
    if (!path_.empty()) {
      std::filesystem::remove_all(path_, ec);
    }
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void PrintSummary(const char* mode, const std::string& scene, const engine::FrameLoop& loop,
                  const engine::World& world) {
  std::printf("ulasgrove: %s run of scene %s: %lld frames, %.2f s simulated, %lld fixed steps\n", mode,
              scene.c_str(), static_cast<long long>(loop.framesRun()), world.clock().time(),
              static_cast<long long>(loop.fixedStepsRun()));
}

// Runs the level until it ends or the frame cap; prints its outcome as the last line.
// The first field in which the save `have` differs from `want` (both save files).
std::string SaveDifference(const std::vector<uint8_t>& want, const std::vector<uint8_t>& have) {
  const auto body = [](const std::vector<uint8_t>& file) {
    return std::span<const uint8_t>(file.data(), file.size() > 32 ? file.size() - 32 : 0);
  };
  ug::PDPack a, b;
  std::string error;
  if (!engine::nrbf::Read(body(have), b, &error)) return "it does not read as a save: " + error;
  if (!engine::nrbf::Read(body(want), a, &error)) return "the replay's save does not read: " + error;
  std::string difference;
  if (engine::FieldsEqual(a, b, &difference)) return "the same values written differently";
  return difference + " (the replay's, then the folder's)";
}

// A replay plays from the save it was recorded on. A data folder without a save is
// given the replay's; one that holds another save is refused, naming the difference.
bool PrepareReplaySave(const ug::LevelReplay& replay, const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / "pddata.bin";
  if (!engine::Exists(file)) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (engine::WriteFileAtomic(file, replay.startSave, {false})) {
      return true;
    }
    std::fprintf(stderr, "ulasgrove: cannot put the replay's starting save into %s\n", dataDir.c_str());
    return false;
  }
  const std::optional<std::vector<uint8_t>> bytes = engine::ReadFile(file);
  if (bytes && *bytes == replay.startSave) {
    return true;
  }
  std::fprintf(stderr,
               "ulasgrove: the replay starts from save %.16s, but %s holds another: %s; replay without "
               "--data-dir to play on the replay's own save\n",
               replay.StartSaveDigest().c_str(), file.c_str(),
               bytes ? SaveDifference(replay.startSave, *bytes).c_str() : "it cannot be read");
  return false;
}

int RunLevelHeadless(ug::LevelReplaySession& session, const engine::LaunchOptions& options) {
  session.Run(options.frames >= 0 ? options.frames : DefaultLevelFrameCap);
  const ug::LevelReplayDriver& driver = session.Driver();
  if (driver.PlaybackRefusals() > 0) {
    std::fprintf(stderr, "ulasgrove: the replay left its road: %d command(s) could not run, first %s\n",
                 driver.PlaybackRefusals(), driver.FirstRefusal().c_str());
  }
  // The level as it ended (the run goes on through the end screen's buttons).
  if (session.LevelEnded()) {
    std::fprintf(stderr, "ulasgrove: state digest %016llx at the level's end, %lld frames run\n",
                 static_cast<unsigned long long>(session.EndStateHash()), static_cast<long long>(session.Frames()));
  } else if (const ug::LEManager* runner = session.Runner()) {
    std::fprintf(stderr, "ulasgrove: state digest %016llx at frame %lld\n",
                 static_cast<unsigned long long>(ug::LevelReplaySession::StateHash(*runner)),
                 static_cast<long long>(session.Frames()));
  }
  int rc = 0;
  if (!options.record.empty()) {
    std::string error;
    if (!session.Recording().Save(options.record, &error)) {
      std::fprintf(stderr, "ulasgrove: cannot record: %s\n", error.c_str());
      rc = 4;
    }
  }
  // A save that failed (disk full, read-only folder) is said on the outcome line and
  // in the exit code: the old save was kept, this run's progress is lost.
  const ug::PDManager* pd = ug::PDManager::instance;
  const bool saved = !pd || pd->LastSaveSucceeded();
  std::string line = session.ResultJson();
  if (!line.empty() && line.back() == '}') {
    line.insert(line.size() - 1, saved ? ",\"saved\":true" : ",\"saved\":false");
  }
  if (!saved) {
    std::fprintf(stderr, "ulasgrove: the progress of this run could not be saved\n");
    rc = rc ? rc : 5;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return rc;
}

// The window's run when the data folder holds a lost level: the splash asks, before the
// menu, whether to go back in. Yes plays the level again headless (the screen neither
// drawing nor reading input) to where it stopped, then hands the screen over with the
// game paused; no counts as a quit (DeclineLevelResume) and the menu opens.
int RunWithResumeOffer(engine::ScreenSession& screen, ug::LevelReplaySession& session) {
  const std::filesystem::path data = engine::DataFolder();
  std::optional<ug::LevelResumeOffer> offer = ug::FindLevelResume(data, engine::AppBuildVersion());
  ug::GameEngine* ge = ug::GameEngine::Instance();
  if (offer && offer->levelOver && ge && ge->Player()) {
    engine::LogInfo("Resume: the lost level had ended and its result was saved; nothing to go back to");
    ug::DeclineLevelResume(*offer, *ge->Player(), ge->Data(), data);
    offer.reset();
  }
  if (!offer || !ge || !ge->Player()) {
    return screen.Run();
  }
  bool chosen = false;
  ug::GameSplashScreenController::BeforeMenu = [&](engine::GameObject* popups, std::function<void()> toMenu) {
    const ug::LevelReplay& r = offer->state.header.replay;
    int pack = 0, level = 0;
    ug::ParseLevelName(r.level, pack, level);
    const ug::GDLevelItem* item = ge->Data() ? ge->Data()->GetLevelById(pack, level) : nullptr;
    const std::string title = item ? ug::MenuUI::Tr(item->TitleSKey) : r.level;
    ug::MMPResumeOffer::Create(
        popups, title, offer->state.last.wave, offer->state.last.playtime, [&chosen] { chosen = true; },
        [&, toMenu] {
          ug::DeclineLevelResume(*offer, *ge->Player(), ge->Data(), data);
          toMenu();
        });
    return true;
  };
  int code = screen.Run([&chosen] { return !chosen; });
  ug::GameSplashScreenController::BeforeMenu = nullptr;
  if (!chosen) {
    return code;
  }
  std::string error;
  screen.SetSuspended(true);
  const auto started = std::chrono::steady_clock::now();
  const bool resumed = session.Resume(*offer, &error);
  if (resumed) {
    session.Run(ug::LevelReplaySession::CatchUpFrames(*offer));
  }
  screen.SetSuspended(false);
  if (!resumed) {
    engine::LogError("Resume: " + error + "; the lost level is left");
    ug::DeclineLevelResume(*offer, *ge->Player(), ge->Data(), data);
    ge->LoadMainMenu();
  } else {
    engine::LogInfo("Resume: level " + offer->state.header.replay.level + " taken up at frame " +
                    std::to_string(session.Frames()) + " in " +
                    std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()) +
                    " s");
    // The player gets their bearings before play goes on.
    session.Driver().Execute(ug::LevelCommand::At(0, ug::LevelCommandType::Pause, {}, 0, true));
  }
  return screen.Run();
}

}  // namespace

int main(int argc, char** argv) {
  const engine::LaunchParse parsed = engine::ParseLaunchOptions(argc, argv);
  if (!parsed.options) {
    std::fprintf(stderr, "ulasgrove: %s\n%s", parsed.error.c_str(), engine::LaunchUsage());
    return 2;
  }
  const engine::LaunchOptions& options = *parsed.options;
  if (options.help) {
    std::printf("%s", engine::LaunchUsage());
    return 0;
  }
  if (options.version) {
    std::printf("Ula's Grove %s\n", engine::AppBuildVersion().c_str());
    return 0;
  }
  ReportUnservedOptions(options);
  // The campaign bot drives the menu itself, from the splash; it is not a level bot.
  const bool campaign = options.bot == ug::MenuCampaign::BotName;
  if (campaign && (!options.level.empty() || !options.replay.empty())) {
    std::fprintf(stderr, "ulasgrove: --bot campaign starts at the splash; it takes no --level or --replay\n");
    return 2;
  }
  if (options.resume && (campaign || !options.level.empty() || !options.bot.empty() || !options.replay.empty())) {
    std::fprintf(stderr,
                 "ulasgrove: --resume goes on with the level and player the resume file names; it takes no "
                 "--level, --bot or --replay\n");
    return 2;
  }
  if (!campaign && options.levels >= 0) {
    std::fprintf(stderr, "ulasgrove: --levels is for --bot campaign\n");
    return 2;
  }
  LevelRunPlan plan;
  if (!campaign && !PlanLevelRun(options, plan)) {
    return 2;
  }
  plan.scripted = plan.scripted || campaign;

  ug::BootOptions boot;
  boot.dataDir = options.dataDir;
  ScratchDataDir scratch;
  if (plan.scripted && boot.dataDir.empty()) {
    if (!scratch.Make()) {
      std::fprintf(stderr, "ulasgrove: cannot make a data folder for the scripted run\n");
      return 3;
    }
    boot.dataDir = scratch.Path();
    // The folder goes when the run ends: its saves need no fsync.
    engine::SetWritesDurable(false);
  }
  if (plan.replay && !PrepareReplaySave(*plan.replay, boot.dataDir)) {
    return 2;
  }
  boot.packageDir = options.package;
  boot.headless = options.headless || campaign;
  ug::DesktopPlatform platform(boot);
  // The engine object lives from the start-up scene until after the world.
  ug::GameEngineOwner engineOwner;

  engine::World world;
  world.MakeCurrent();
  ug::GameBoot::Prepare(world, boot, engineOwner);
  RegisterScenes(world);
  // Without --scene the game starts at the splash, which leads on to the main menu.
  const std::string scene = options.scene.empty() ? ug::GameBoot::SplashScene : options.scene;
  if (!world.IsRegistered(scene)) {
    std::fprintf(stderr, "ulasgrove: unknown scene '%s'\n", scene.c_str());
    return 2;
  }

  engine::FrameLoop loop(world);
  engine::FrameLoop::SetCurrent(&loop);
  ug::GameBoot::AttachToLoop(loop, platform);
  std::string startupError;
  if (!ug::GameBoot::Start(loop, &startupError)) {
    std::fprintf(stderr, "ulasgrove: cannot start: %s\n", startupError.c_str());
    engine::FrameLoop::SetCurrent(nullptr);
    return 3;
  }
  if (campaign) {
    // Headless whatever the display: the bot needs no window.
    const int rc = ug::MenuCampaign::Run(loop, options.seed, static_cast<int>(options.levels > 0 ? options.levels : 3),
                                         options.frames >= 0 ? options.frames : DefaultLevelFrameCap, stdout);
    engine::FrameLoop::SetCurrent(nullptr);
    return rc;
  }
  // A level a lost run left behind, taken up headless.
  std::optional<ug::LevelResumeOffer> resumeOffer;
  if (options.resume) {
    resumeOffer = ug::FindLevelResume(engine::DataFolder(), engine::AppBuildVersion());
    if (!resumeOffer) {
      std::fprintf(stderr, "ulasgrove: no level to resume in %s\n", engine::DataFolder().c_str());
      engine::FrameLoop::SetCurrent(nullptr);
      return 2;
    }
    plan.scripted = !resumeOffer->state.header.replay.bot.empty();
  }
  const bool levelRun = !plan.level.empty() || resumeOffer;
  // On screen, level objects are dressed with the package's art as they are built.
  if (!options.headless) {
    ug::LELevelArt::UsePackageArt();
  }
  ug::LevelReplaySession session(loop);
  // Every level this run opens keeps its resume file in the data folder (a screenshot's
  // few frames are no game to go back to).
  if (options.screenshot.empty()) {
    session.KeepResumeFile(ug::LevelResumeRecorder::FileIn(engine::DataFolder()));
  }
  int64_t framesBeforeLevel = 0;  // frames the loop had run when the level opened
  if (levelRun) {
    ug::GameEngine* ge = ug::GameEngine::Instance();
    if (ge && ge->Settings() && ge->Localisation()) {
      // A player reads the desktop's language; bots and replays read English on every
      // machine, so a run plays the same wherever it is replayed.
      const std::string language = plan.scripted ? "English" : engine::Platform().device.systemLanguage;
      ug::UseLevelRunLanguage(*ge->Settings(), *ge->Localisation(), language);
    }
    std::string error;
    if (resumeOffer) {
      if (!session.Resume(*resumeOffer, &error)) {
        std::fprintf(stderr, "ulasgrove: cannot resume: %s\n", error.c_str());
        engine::FrameLoop::SetCurrent(nullptr);
        return 2;
      }
      plan.level = resumeOffer->state.header.replay.level;
    } else {
      if (!session.Open(plan.level, plan.seed, &error)) {
        std::fprintf(stderr, "ulasgrove: %s\n", error.c_str());
        engine::FrameLoop::SetCurrent(nullptr);
        return 2;
      }
      session.SetBot(std::move(plan.bot));
    }
    if (plan.replay) {
      session.Driver().Play(plan.replay->commands);
      session.PlayFrameSeconds(plan.replay->frameSeconds);
    }
    session.Driver().SetRecording(!options.record.empty());
    framesBeforeLevel = loop.framesRun();
  } else if (scene != ug::GameBoot::SplashScene) {
    ug::GameEngine::Instance()->LoadScene(scene);
    world.EndFrame();
  }

  bool headless = options.headless || options.resume;
  engine::ScreenSession screen;
  if (!headless) {
    std::string why;
    screen.RememberPlacementIn(engine::DataFolder());
    if (!screen.Open(loop, options, &why)) {
      std::fprintf(stderr, "ulasgrove: %s; running headless instead\n", why.c_str());
      headless = true;
    }
  }

  if (headless && levelRun) {
    const int rc = RunLevelHeadless(session, options);
    engine::FrameLoop::SetCurrent(nullptr);
    return rc;
  }
  if (headless) {
    loop.RunFrames(options.frames >= 0 ? options.frames : DefaultHeadlessFrames);
    PrintSummary("headless", scene, loop, world);
    engine::FrameLoop::SetCurrent(nullptr);
    return 0;
  }

  // A game started on its splash first offers to go back into a level it lost.
  const bool offerResume = !levelRun && scene == ug::GameBoot::SplashScene;
  const int code = offerResume ? RunWithResumeOffer(screen, session) : screen.Run();
  PrintSummary("window", scene, loop, world);
  if (levelRun && !options.record.empty()) {
    std::string error;
    if (!session.Recording().Save(options.record, &error)) {
      std::fprintf(stderr, "ulasgrove: cannot record: %s\n", error.c_str());
    }
  }
  if (const ug::LEManager* runner = levelRun ? session.Runner() : nullptr) {
    // Counted as headless runs count them: the level's own frames.
    std::fprintf(stderr, "ulasgrove: state digest %016llx at frame %lld\n",
                 static_cast<unsigned long long>(ug::LevelReplaySession::StateHash(*runner)),
                 static_cast<long long>(loop.framesRun() - framesBeforeLevel));
    std::printf("%s\n", ug::LevelResultJson(*runner, plan.level, loop.framesRun()).c_str());
  }
  engine::FrameLoop::SetCurrent(nullptr);
  return code;
}
