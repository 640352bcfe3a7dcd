/*
 * Drives the splash, the menu and the level scenes frame by frame, and writes one result line for
 * each level played. Driver runs the loop's frames and waits on conditions up to a frame cap; its
 * input hook steers a level while a LevelReplayDriver is set. Run gets past the splash, then in
 * each round waits for the menu, starts a level, plays it, prints its result and goes back to the
 * menu. A step that cannot be reached ends the run through Fail.
 */
#include "game/menu/MenuCampaign.h"

#include <functional>
#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/core/LevelBot.h"
#include "game/core/LevelReplayDriver.h"
#include "game/data/GDLevelPack.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LELevelResult.h"
#include "game/level/LELevelSession.h"
#include "game/level/LEManager.h"
#include "game/localisation/LocalisationManager.h"
#include "game/menu/GameSplashScreenController.h"
#include "game/menu/MMLevelPackPane.h"
#include "game/menu/MMPBoxes.h"
#include "game/menu/MMPLanguagePane.h"
#include "game/menu/MMPLevelInfo.h"
#include "game/menu/MainMenu2.h"
#include "game/player/PDManager.h"

namespace ug {

namespace {

class Driver {
 public:
  // The hook does nothing while level_ is null, so menu frames get no level input.
  explicit Driver(engine::FrameLoop& loop) : loop_(loop) {
    loop_.AddInputHook([this] {
      if (level_) level_->OnFrame();
    });
  }
  // Passes the same constant step for each frame; results that repeat for a seed depend on it.
  void Frame() { loop_.RunFrame(engine::FrameLoop::DefaultHeadlessFrameSeconds); }
  bool Until(const std::function<bool()>& done, int cap) {
    for (int i = 0; i < cap; ++i) {
      if (done()) return true;
      Frame();
    }
    // Checks once more after the last frame: a cap of 2 runs at most two frames but tests three
    // times.
    return done();
  }
  // The menu is up, its pane in, and the start prompts answered.
  bool MenuReady() {
    // The condition also acts: each check presses cancel or OK on an open box, once its button is
    // interactable, so several prompts in a row are answered over successive frames.
    return Until(
        [] {
          MainMenu2* m = MainMenu2::instance;
          if (!m) return false;
          if (m->ConfirmPopUp->IsOpen() && m->ConfirmPopUp->ButtonCancel->interactable) m->ConfirmPopUp->onButtonCancel();
          if (m->OkPopUp->IsOpen() && m->OkPopUp->ButtonOk->interactable) m->OkPopUp->OnOkButton();
          return m->promptChainDone && !m->IsUIBlocked() && !m->ConfirmPopUp->IsOpen() && !m->OkPopUp->IsOpen();
        },
        1200);
  }
  std::unique_ptr<LevelReplayDriver> level_;
  std::unique_ptr<LevelBot> bot_;

 private:
  engine::FrameLoop& loop_;
};

// The reason goes to stderr, which keeps `out` to result lines; the 5 is Run's own return value.
int Fail(const char* why) {
  std::fprintf(stderr, "ulasgrove: campaign: %s\n", why);
  return 5;
}

}  // namespace

int MenuCampaign::Run(engine::FrameLoop& loop, const std::string& seed, int levels, int64_t frameCapPerLevel,
                      std::FILE* out) {
  Driver d(loop);
  engine::World& world = loop.world();
  // The splash: a first start asks for a language.
  auto* splash = world.FindObjectOfType<GameSplashScreenController>();
  if (!d.Until([&] { return MainMenu2::instance || (splash && splash->LanguagePanel && splash->LanguagePanel->IsOpen()); },
               1200))
    return Fail("neither the language pane nor the menu opened");
  if (!MainMenu2::instance) {
    // Until succeeded without a menu, so splash and its LanguagePanel are not null here.
    splash->LanguagePanel->SetLanguage(0);
    splash->LanguagePanel->SetVoiceIndex(LocalisationManager::NoVoiceIndex);
    splash->LanguagePanel->Confirm();
  }
  for (int played = 0; played < levels; ++played) {
    if (!d.MenuReady()) return Fail("the menu did not open");
    MainMenu2* m = MainMenu2::instance;
    if (m->CurrentPane() != MenuPane::StoryLevelPane) {
      if (played > 0) return Fail("the end screen's way back did not land on the story pane");
      m->GotoStoryPane();
      if (!d.Until([&] { return m->StoryLevelPane->IsShown() && !m->IsUIBlocked(); }, 600))
        return Fail("the story pane did not open");
    }
    // The first level not yet won, else the last one reached.
    MMLevelItemButton* pick = nullptr;
    PDPack& pd = GameEngine::Instance()->Player()->GetData();
    // pick moves along with the loop: records won, won, open stop it on the third button, and with
    // none open it ends on the last one listed.
    for (MMLevelItemButton* b : m->StoryLevelPane->ListedButtons()) {
      pick = b;
      const PDLevelItem* r = pd.GetLevelItem(b->levelItem->ParentId, b->levelItem->Id);
      if (r && !r->HasCompleted) break;
    }
    if (!pick) return Fail("the story pane lists no level");
    const GDLevelItem& item = *pick->levelItem;
    pick->OnClick();
    if (!m->LevelInfoPopUp->OnOk()) return Fail("the level info refused the start (not enough energy)");
    // Ended directly, not through d.Frame(), so the loop runs no frame between the start and the
    // seed override below.
    world.EndFrame();
    // The game's level session knows the runner of the level the menu opened.
    const std::shared_ptr<const LELevelSession> levels = GameEngine::Instance()->LevelSession();
    LEManager* runner = levels->RunnerInPlay();
    if (!runner) return Fail("the level scene has no runner");
    runner->SetSeedOverride(seed);
    // Looks the runner up on each call instead of holding a pointer to it, and shares ownership of
    // the session.
    d.level_ = std::make_unique<LevelReplayDriver>([levels] { return levels->RunnerInPlay(); });
    d.bot_ = LevelBot::Create("basic");
    d.level_->SetBot(d.bot_.get());
    int64_t frames = 0;
    while (frames < frameCapPerLevel && !runner->IsLevelCompleted()) {
      d.Frame();
      ++frames;
    }
    // A level that hits the frame cap unfinished gets its line too.
    const std::string name = std::to_string(item.ParentId) + ":" + std::to_string(item.Id);
    std::fprintf(out, "%s\n", LevelResultJson(*runner, name, frames).c_str());
    std::fflush(out);
    // The end screen's way back: the bot may take it itself; otherwise press it once the
    // screen is up. Objects of the level are looked up afresh each frame, as the level
    // scene goes when the way is taken.
    auto endHud = [&levels]() -> LEManagerHUD* {
      return LEManagerHUD::Of(levels->RunnerInPlay());
    };
    d.Until([&] { return MainMenu2::instance || !endHud() || endHud()->endScreenShown; }, 1200);
    if (!MainMenu2::instance) {
      if (LEManagerHUD* hud = endHud()) {
        hud->EndBackToMenu();
      } else {
        // Neither menu nor level HUD is there, so the menu is loaded directly for the next
        // MenuReady to find.
        GameEngine::Instance()->LoadMainMenu();
      }
    }
    d.Frame();
    // Goes before the bot, which it was given as a raw pointer.
    d.level_.reset();
    d.bot_.reset();
  }
  d.MenuReady();
  return 0;
}

}  // namespace ug
