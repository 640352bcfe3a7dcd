#include "game/core/LevelReplaySession.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/combat/TowerPlacement.h"
#include "game/core/GameEngine.h"
#include "game/core/LevelBot.h"
#include "game/core/LevelResume.h"
#include "game/core/MenuNavigationStack.h"
#include "game/creatures/CreatureBase.h"
#include "game/data/GDLoader.h"
#include "game/data/GDManager.h"
#include "game/data/GDTower.h"
#include "game/level/LELevelResult.h"
#include "game/core/LELevelScene.h"
#include "game/level/LE.h"
#include "game/core/LECutsceneScenes.h"
#include "game/level/LELevelSession.h"
#include "game/level/LEManager.h"
#include "game/level/LEManagerList.h"
#include "game/creatures/LEManagerPool.h"
#include "game/level/LESpecificData.h"
#include "game/level/LE_ItemUnlock.h"
#include "game/player/PDManager.h"

namespace ug {

namespace {

// Applies the lasting unlocks of one level's script, as its win would.
void GrantUnlocksOf(const GDLevelItem& level, PDPack& pd) {
  GDLEPack events;
  if (!GDLoader::LoadGameData(engine::PackageUrl("Level/" + level.LEFilename), events)) {
    return;
  }
  for (const GDLEItem& record : events.eventList) {
    if (record.GType == GDLEType::ITEM_Unlock) {
      LE_ItemUnlock(record).ApplyToPlayer(pd);
    }
  }
}

// The lasting unlocks (towers above all: a level's tower menu offers only what the
// player owns) a player arriving at `target` would hold: those of every story level
// before it; for a quest or challenge level, those of the story levels up to the one
// its pack waits for (the whole story when it names none), then of the levels before
// it in its own pack.
void GrantEarlierUnlocks(const GDManager& gd, const GDLevelItem& target, PDPack& pd) {
  const GDLevelPack& story = gd.GetStoryLevelPack();
  const GDLevelPack* own = gd.GetLevelPack(target.ParentId);
  int storyUpTo = -1;  // story level id to stop after; -1: stop before the target
  if (own && own->Id != story.Id) {
    storyUpTo = own->DependLevelPackId == story.Id && own->DependLevelItemId > 0
                    ? own->DependLevelItemId
                    : (story.levelList.empty() ? -1 : story.levelList.back().Id);
  }
  for (const GDLevelItem& earlier : story.levelList) {
    if (earlier.ParentId == target.ParentId && earlier.Id == target.Id) {
      break;
    }
    GrantUnlocksOf(earlier, pd);
    if (storyUpTo >= 0 && earlier.Id == storyUpTo) {
      break;
    }
  }
  if (own && own->Id != story.Id) {
    for (const GDLevelItem& earlier : own->levelList) {
      if (earlier.Id == target.Id) {
        break;
      }
      GrantUnlocksOf(earlier, pd);
    }
  }
}

// FNV-1a, 64 bits.
struct StateDigest {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  void Float(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
};

}  // namespace

LevelReplaySession::LevelReplaySession(engine::FrameLoop& loop)
    : loop_(loop), driver_(std::make_unique<LevelReplayDriver>([this] { return Runner(); })) {
  // Levels the menu opens are the game's session's too.
  if (GameEngine* ge = GameEngine::Instance()) {
    levels_ = ge->LevelSession();
  }
  loop_.AddInputHook([this] {
    if (driver_) {
      if (resume_) {
        resume_->BeginFrame(driver_->Frame());
      }
      if (driver_->Recording() && driver_->Frame() == static_cast<int64_t>(frameSeconds_.size()) &&
          driver_->Frame() < LevelReplay::MaxTimedFrames) {
        frameSeconds_.push_back(loop_.world().clock().frameSeconds());
      }
      driver_->OnFrame();
    }
  });
  // Taps handled after the driver's turn still belong to the frame they came in.
  loop_.AddEndOfFrameHook([this] {
    if (driver_) {
      driver_->EndFrame();
    }
  });
}

LevelReplaySession::~LevelReplaySession() {
  if (resume_) {
    if (GameEngine* ge = GameEngine::Instance()) {
      ge->onLevelLoad = nullptr;
    }
  }
}

void LevelReplaySession::AttachDriver() {
  if (resume_) {
    driver_->SetCommandListener([this](const LevelCommand& c) { resume_->CommandRan(c); });
  }
}

void LevelReplaySession::KeepResumeFile(const std::filesystem::path& file) {
  resume_ = std::make_unique<LevelResumeRecorder>(file, [this]() -> const LEManager* { return Runner(); });
  AttachDriver();
  if (GameEngine* ge = GameEngine::Instance()) {
    levels_ = ge->LevelSession();
    ge->onLevelLoad = [this](const GDLevelItem& item) {
      resume_->LevelLoading(std::to_string(item.ParentId) + ":" + std::to_string(item.Id),
                            bot_ ? bot_->Name() : "");
    };
  }
}

bool LevelReplaySession::Resume(const LevelResumeOffer& offer, std::string* error) {
  const LevelResumeState& s = offer.state;
  const LevelReplay& r = s.header.replay;
  GameEngine* ge = GameEngine::Instance();
  PDManager* pd = ge ? ge->Player() : nullptr;
  if (!pd || !pd->LoadBytes(r.startSave)) {
    if (error) {
      *error = "the level's starting save does not read";
    }
    return false;
  }
  std::unique_ptr<LevelBot> bot;
  if (!r.bot.empty() && !(bot = LevelBot::Create(r.bot))) {
    if (error) {
      *error = "the level was played by bot '" + r.bot + "', which this build does not have";
    }
    return false;
  }
  if (resume_) {
    resume_->ContinueWith(s);
  }
  if (!Open(r.level, r.seed, error)) {
    return false;
  }
  // The free window for a restart or a quit counts from the level's first start.
  pd->GetData().GetActiveLevel().firstGameTime = s.header.firstStart;
  if (bot) {
    // A scripted player plays the same game again from the start: it issues the same
    // commands at the same frames, which the file already holds.
    SetBot(std::move(bot));
  } else {
    driver_->Play(r.commands);
  }
  PlayFrameSeconds(r.frameSeconds);
  return true;
}

int64_t LevelReplaySession::CatchUpFrames(const LevelResumeOffer& offer) {
  return offer.state.last.frame + 1;
}

const GDLevelItem* LevelReplaySession::FindLevel(const std::string& text, const GDManager& gd,
                                                 std::string* error) {
  int pack = 0, level = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d:%d%c", &pack, &level, &tail) != 2) {
    if (error) {
      *error = "a level is named PACK:LEVEL, for example 1000:1 (not '" + text + "')";
    }
    return nullptr;
  }
  const GDLevelItem* item = gd.GetLevelById(pack, level);
  if (!item && error) {
    *error = "no level " + text + " in the catalogue";
  }
  return item;
}

bool LevelReplaySession::Open(const std::string& level, const std::string& seed, std::string* error) {
  GameEngine* ge = GameEngine::Instance();
  GDManager* gd = ge ? ge->Data() : nullptr;
  PDManager* pd = ge ? ge->Player() : nullptr;
  if (!gd || !pd) {
    if (error) {
      *error = "the game has not started";
    }
    return false;
  }
  const GDLevelItem* item = FindLevel(level, *gd, error);
  const GDLevelPack* pack = item ? gd->GetLevelPack(item->ParentId) : nullptr;
  if (!pack) {
    if (item && error) {
      *error = "level " + level + " has no pack";
    }
    return false;
  }
  startSave_ = pd->SaveBytes();
  engine::World& world = loop_.world();
  levels_ = ge->LevelSession();
  LELevelScene::RegisterLevelScenes(world, *gd, levels_);
  RegisterCutsceneScenes(world);
  // A level run may open any level; one the save has not reached yet is unlocked first,
  // with what winning the story levels before it would have given.
  if (!pd->GetData().GetLevelItem(item->ParentId, item->Id)) {
    engine::LogInfo("Level run: " + level + " was not unlocked in this save; unlocking it");
    pd->GetData().UnlockLevelItem(*item);
    GrantEarlierUnlocks(*gd, *item, pd->GetData());
  }
  pd->GetData().SetActiveLevel(*pack, *item);
  ge->MenuStack().SetCurrentLevel(item);
  // The new level's driver starts counting at the scene's first frame.
  driver_ = std::make_unique<LevelReplayDriver>([this] { return Runner(); });
  AttachDriver();
  frameSeconds_.clear();
  playSeconds_.clear();
  bot_.reset();
  frames_ = 0;
  trunkLossByWave_.clear();
  trunkLossByWave_.reserve(WaveRoom);
  lastTrunkHP_ = -1;
  levelEnded_ = false;
  endJson_.clear();
  endHash_ = 0;
  level_ = level;
  seed_ = seed;
  ge->LoadLevel(*item);
  world.EndFrame();
  LEManager* runner = Runner();
  if (!runner) {
    if (error) {
      *error = "level scene " + item->SceneName + " has no level runner";
    }
    return false;
  }
  runner->SetSeedOverride(seed);
  return true;
}

void LevelReplaySession::SetBot(std::unique_ptr<LevelBot> bot) {
  bot_ = std::move(bot);
  driver_->SetBot(bot_.get());
  if (resume_) {
    resume_->PlayerChosen(bot_ ? bot_->Name() : "");
  }
}

LEManager* LevelReplaySession::Runner() const {
  return levels_ ? levels_->RunnerInPlay() : nullptr;
}

bool LevelReplaySession::Ended() const {
  if (!driver_->Exit().empty() || !Runner()) {
    return true;
  }
  return levelEnded_ && !bot_ && driver_->PlaybackFinished();
}

void LevelReplaySession::NoteLevelEnd() {
  const LEManager* runner = Runner();
  if (levelEnded_ || !runner || !runner->IsLevelCompleted()) {
    return;
  }
  levelEnded_ = true;
  endJson_ = LiveResultJson();
  endHash_ = StateHash(*runner);
}

void LevelReplaySession::Run(int64_t frameCap) {
  NoteLevelEnd();
  while (frames_ < frameCap && !Ended()) {
    loop_.RunFrame(frames_ < static_cast<int64_t>(playSeconds_.size()) ? playSeconds_[static_cast<size_t>(frames_)]
                                                                        : engine::FrameLoop::DefaultHeadlessFrameSeconds);
    ++frames_;
    NoteTrunkLoss();
    NoteLevelEnd();
  }
}

// The wave a loss belongs to is the number of announcers started so far (they are
// numbered in record order and run in that order).
void LevelReplaySession::NoteTrunkLoss() {
  const LEManager* runner = Runner();
  if (!runner) {
    return;
  }
  const float hp = runner->TrunkHP();
  if (lastTrunkHP_ >= 0 && hp < lastTrunkHP_) {
    int wave = 0;
    for (const GDLEItem& record : runner->List().GetPack().eventList) {
      if (record.GType != GDLEType::WAVE_Announcer) {
        continue;
      }
      const LE* le = runner->List().GetLE(record.Id);
      if (le && (le->GetStatus() == LEStatus::Running || le->GetStatus() == LEStatus::Finished)) {
        ++wave;
      }
    }
    auto it = std::lower_bound(trunkLossByWave_.begin(), trunkLossByWave_.end(), wave,
                               [](const std::pair<int, float>& e, int w) { return e.first < w; });
    if (it == trunkLossByWave_.end() || it->first != wave) {
      it = trunkLossByWave_.insert(it, {wave, 0.0f});
    }
    it->second += lastTrunkHP_ - hp;
  }
  lastTrunkHP_ = hp;
}

std::string LevelReplaySession::ResultJson() const {
  return levelEnded_ ? endJson_ : LiveResultJson();
}

std::string LevelReplaySession::LiveResultJson() const {
  const LEManager* runner = Runner();
  if (!runner) {
    return std::string();
  }
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(LevelResultJson(*runner, level_, frames_));
  nlohmann::ordered_json lost = nlohmann::ordered_json::object();
  for (const auto& [wave, hp] : trunkLossByWave_) {
    lost[std::to_string(wave)] = hp;
  }
  j["trunkLost"] = lost;
  return j.dump();
}

LevelReplay LevelReplaySession::Recording() const {
  LevelReplay r;
  r.level = level_;
  r.seed = seed_;
  r.bot = bot_ ? bot_->Name() : "";
  r.commands = driver_->Recorded();
  r.startSave = startSave_;
  // Frames of a run in a window took their own time; a headless run's all took 1/60 s.
  for (const double s : frameSeconds_) {
    if (s != LevelReplay::DefaultFrameSeconds) {
      r.frameSeconds = frameSeconds_;
      break;
    }
  }
  return r;
}

uint64_t LevelReplaySession::StateHash(const LEManager& runner) {
  StateDigest d;
  d.Int(runner.FramesStepped());
  d.Float(runner.TrunkHP());
  d.Float(runner.SpiritMana());
  d.Float(runner.Economy().Score());
  d.Float(runner.LevelPlaytime());
  d.Int(runner.IsLevelCompleted() ? 1 : 0);
  d.Int(runner.List().GetWaveStarted());
  d.Int(runner.List().GetWaveDone());
  if (const LEManagerPool* pool = LEManagerPool::Of(&runner)) {
    for (const CreatureBase* c : pool->GetActiveCreatures()) {
      if (!c) {
        continue;
      }
      const engine::Vector3 p = c->GetPosition();
      d.Float(p.x);
      d.Float(p.y);
      d.Float(p.z);
      d.Int(c->IsStateActive() ? 1 : 0);
    }
  }
  if (const LESpecificData* data = runner.LevelData()) {
    for (size_t g = 0; g < data->TheTowerGroup.size(); ++g) {
      const int n = data->SpotCount(static_cast<int>(g));
      for (int i = 0; i < n; ++i) {
        const TowerPlacement* spot = TowerPlacement::Find(data, static_cast<int>(g), i);
        if (!spot) {
          continue;
        }
        d.Int(static_cast<int64_t>(spot->GetStatus()));
        const GDTowerItem* wd = spot->GetTowerData();
        d.Int(wd ? wd->Id : 0);
      }
    }
  }
  return d.h;
}

}  // namespace ug
