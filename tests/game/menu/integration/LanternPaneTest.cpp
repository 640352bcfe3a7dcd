// The lantern pane over a booted game, driven by pointer events through the UI: every
// kind of move between the strip and the slots reaches the player's slots, the weapon
// system's combination and the save file at once; refused moves put the lantern back;
// lanterns are lit for paper, gold or videos and upgraded in steps, each saved and
// reported to analytics.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/data/GDManager.h"
#include "game/menu/MMBars.h"
#include "game/menu/MMLanternPane.h"
#include "game/menu/MMPBoxes.h"
#include "game/menu/MMPLanternUpgrade.h"
#include "game/menu/MMPLevelInfo.h"
#include "game/ui/UIDraggerDropperController.h"
#include "tests/game/menu/MenuBoot.h"
#include "tests/support/TempDir.h"

using namespace ug;
using engine::Vector2;

namespace {

constexpr int32_t Firefly = 50000101;  // paper, 300 to light, 1300 in full
constexpr int32_t Moonmoth = 50000202;  // gold, 20 to light, 120 in full
constexpr int32_t Dewlamp = 50000302;   // three videos
constexpr int32_t Moss = 50010101;      // paper, off the strip's first view
constexpr int32_t Cinder = 50020102;    // seen by nobody yet

// Takes the place of the platform's analytics and keeps resource and ad events as plain text
// lines, so a test can compare the last one with a string such as "sink Gold 20 LanternUnlock
// 50000202". Progression and design events are dropped.
class Events : public engine::Analytics {
 public:
  void Initialise() override {}
  void Progression(engine::ProgressionStatus, const std::string&, const std::string&, std::optional<int>) override {}
  void Design(const std::string&, std::optional<float>) override {}
  void Resource(engine::ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                const std::string& itemId) override {
    resources.push_back((flow == engine::ResourceFlow::Sink ? "sink " : "source ") + currency + " " +
                        std::to_string(static_cast<int>(amount)) + " " + itemType + " " + itemId);
  }
  // The action is kept as its enum number, so an expected line has to be built with the same cast.
  void Ad(engine::AdAction action, engine::AdType, const std::string&, const std::string& placement) override {
    ads.push_back(std::to_string(static_cast<int>(action)) + " " + placement);
  }
  std::vector<std::string> resources, ads;
};

class LanternPane : public ::testing::Test {
 protected:
  // Boots to the menu, hooks in the pointer, writes a known set of lanterns and slots, saves, and
  // only then opens the pane. The save must come before the tests read the file, because they
  // compare it with the state left here.
  void SetUp() override {
    if (!ugtest::MenuBoot::PackageBuilt()) GTEST_SKIP() << "package not built";
    g = std::make_unique<ugtest::MenuBoot>(data.Path());
    ASSERT_TRUE(g->ToMenu());
    // The platform holds a plain pointer to a member of this fixture, which is why TearDown sets
    // it back to null before the member dies.
    engine::Platform().analytics = &events;
    // A fixed size keeps the screen positions and drag distances used below the same on any
    // machine.
    engine::UISystem::SetScreenSize(540, 960);
    // Feeds at most one queued pointer event into each frame, between BeginFrame and ProcessInput,
    // so the UI sees a press, each move and the lift in separate frames, as it would with a real
    // finger. With an empty queue the UI is still processed.
    g->loop.AddInputHook([this] {
      input.BeginFrame();
      if (!pointer.empty()) {
        pointer.front()(input);
        pointer.pop_front();
      }
      engine::UISystem::ProcessInput(input);
    });
    PDPack& pd = Pd();
    // Opens the first three slots. The fourth, index 3, stays closed, and the tests use it as the
    // slot that refuses a lantern.
    for (int32_t id : {100, 101, 102}) pd.Slot.GetSlotItem(id)->IsHidden = false;
    Own(Firefly, false, 300);
    Own(Moss, false, 300);
    Own(Moonmoth, false, 20);
    // Own has just cleared this flag. It is set again so that a test can see equipping the lantern
    // clear it.
    Pd().Lantern.GetLantern(Moonmoth, false)->pdData->IsNew = true;
    Own(Dewlamp, true, 0);
    pd.Lantern.GetLantern(Cinder, true);  // a record that is still hidden
    // Firefly starts in the first slot; -1 stands for an empty one.
    pd.Slot.SetLanterns(Firefly, -1, -1, -1, -1);
    pd.CanUpgradeLantern = true;
    g->Player().Save();
    pane = g->Menu()->LanternPopup;
    Open();
  }
  void TearDown() override { engine::Platform().analytics = nullptr; }

  PDPack& Pd() { return g->Player().GetData(); }
  // Creates the record if needed and overwrites its state, so it can also turn a lit lantern dark
  // again in the middle of a test. The fields are written directly, so UpdateData must follow
  // them. Cards already on the pane need InitInventory or a new Open to show the change.
  void Own(int32_t id, bool locked, int32_t applied) {
    PDGDLanternItem* l = Pd().Lantern.GetLantern(id, true);
    l->pdData->IsHidden = false;
    l->pdData->IsLocked = locked;
    l->pdData->IsNew = false;
    l->pdData->UpgradeApplied = applied;
    l->UpdateData();
  }
  void Open() {
    g->Menu()->Popup_LanternEquipNull();
    g->Frames(90);  // zoomed in, cards faded in
  }
  // The save file holds exactly the progress as it is now.
  bool Saved() const {
    // Binary mode keeps the bytes as they are on disk. They are compared with a fresh
    // serialisation of the progress, so a change that was made in memory but not written gives
    // false.
    std::ifstream in(g->Player().saveFile, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    return file == g->Player().SaveBytes();
  }
  // The raw bytes, for comparing the file before and after a move. Saved cannot show that a move
  // wrote anything, since it also holds when nothing changed.
  std::string File() const {
    std::ifstream in(g->Player().saveFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Reads the rectangle at the moment of the call, so a position taken before the strip scrolls or
  // is laid out again no longer points at the same card.
  static Vector2 Centre(engine::Component* c) {
    return c->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center();
  }
  // Aims at the lantern's picture, the part that can be dragged, and not at the middle of the
  // whole card.
  Vector2 Card(int32_t id) { return Centre(pane->GetItem(id)->dragger); }
  Vector2 Slot(int i) { return Centre(pane->controller->EquipSlots[static_cast<size_t>(i)]); }
  // A finger pressed at `from`, moved in steps and lifted at `to`, a frame each.
  void Drag(Vector2 from, Vector2 to) {
    // The events run later, inside Frames, so each lambda copies its point instead of referring to
    // a local.
    pointer.push_back([from](engine::Input& in) { in.PointerDown(1, from); });
    for (int i = 1; i <= 6; ++i) {
      // Six equal steps; the last, i = 6, lands exactly on the target before the finger is lifted
      // there.
      const Vector2 p = from + (to - from) * (static_cast<float>(i) / 6.0f);
      pointer.push_back([p](engine::Input& in) { in.PointerMove(1, p); });
    }
    pointer.push_back([to](engine::Input& in) { in.PointerUp(1, to); });
    // One press, six moves and one lift take eight frames. The other two let the drop settle, and
    // the queue is empty before the next drag.
    g->Frames(10);
  }
  // GetLanterns fills five references, gathered here into an array that can be compared in one go.
  std::array<int32_t, 5> Slots() {
    std::array<int32_t, 5> s{};
    Pd().Slot.GetLanterns(s[0], s[1], s[2], s[3], s[4]);
    return s;
  }
  const WeaponSystem& Weapons() { return GameEngine::Instance()->Weapons(); }

  ugtest::TempDir data;
  std::unique_ptr<ugtest::MenuBoot> g;
  Events events;
  engine::Input input;
  std::deque<std::function<void(engine::Input&)>> pointer;
  MMLanternPane* pane = nullptr;
};

}  // namespace

TEST_F(LanternPane, OpensOnThePlayersSlotsWithFoundLanternsOnly) {
  ASSERT_TRUE(pane->IsOpen());
  EXPECT_EQ(pane->controller->EquipSlots[0]->GetDragger()->GetLanternId(), Firefly);
  // SetUp opened only the slots 100 to 102, which leaves index 3 closed.
  EXPECT_FALSE(pane->controller->EquipSlots[3]->gameObject().activeSelf()) << "a closed slot takes nothing";
  for (int32_t id : {Firefly, Moss, Moonmoth, Dewlamp}) EXPECT_TRUE(pane->GetItem(id)->gameObject().activeSelf()) << id;
  EXPECT_FALSE(pane->GetItem(Cinder)->gameObject().activeSelf()) << "never found";
  EXPECT_FALSE(pane->GetItem(50030101)->gameObject().activeSelf()) << "no record at all";
  EXPECT_EQ(pane->GetItem(Firefly)->dragger->GetAlpha(), 0.0f) << "equipped: its picture is in the slot";
  // The label may hold just the beginning of the full text, so the text is cut to the label's
  // length first. An empty label would pass this comparison, which is why the next line rules it
  // out.
  EXPECT_EQ(pane->ComboStats->text, Weapons().GetComboStats().substr(0, pane->ComboStats->text.size()));
  EXPECT_FALSE(pane->ComboStats->text.empty());
  // For a lit lantern the text is the amount applied over the full amount: 20 of 120.
  EXPECT_EQ(pane->GetItem(Moonmoth)->ResourceText->text, "20/120<sprite=2>");
  // For a lantern lit by videos the same place counts videos instead.
  EXPECT_EQ(pane->GetItem(Dewlamp)->ResourceText->text, "0/3<sprite=31>");
  EXPECT_TRUE(pane->GetItem(Dewlamp)->dragger->isLocked);
  EXPECT_EQ(pane->GetItem(Moss)->ResourceText->text, "300/1,600<sprite=5>");
  EXPECT_TRUE(g->Menu()->TopResourcePane->gameObject().activeSelf()) << "the counters come along";
}

TEST_F(LanternPane, EveryMoveReachesTheSlotsTheCombinationAndTheSave) {
  struct Step {
    const char* what;
    std::function<void()> act;
    std::array<int32_t, 5> slots;
  };
  // The steps form a chain: each starts from the slots the one before left, so they cannot be
  // reordered or run alone. The positions are worked out inside the lambdas, when the step runs.
  // For the move to the strip any card will do as the target; Dewlamp's is used although another
  // lantern is dropped on it.
  const std::vector<Step> steps = {
      {"strip to empty slot", [&] { Drag(Card(Moonmoth), Slot(1)); }, {Firefly, Moonmoth, -1, -1, -1}},
      {"slot to slot, both full: swap", [&] { Drag(Slot(0), Slot(1)); }, {Moonmoth, Firefly, -1, -1, -1}},
      {"slot to empty slot", [&] { Drag(Slot(1), Slot(2)); }, {Moonmoth, -1, Firefly, -1, -1}},
      {"slot to the strip", [&] { Drag(Slot(2), Card(Dewlamp)); }, {Moonmoth, -1, -1, -1, -1}},
      {"strip onto a full slot: replaced", [&] { Drag(Card(Firefly), Slot(0)); }, {Firefly, -1, -1, -1, -1}},
      {"remove button", [&] { pane->controller->EquipSlots[0]->removeButton->Press(); }, {-1, -1, -1, -1, -1}},
  };
  for (const Step& s : steps) {
    // Taken anew for each step, so every single move has to change the file, not just the sequence
    // as a whole.
    const std::string before = File();
    s.act();
    EXPECT_EQ(Slots(), s.slots) << s.what;
    // The weapon system keeps the combination in ascending order, whichever slot a lantern is in,
    // and -1 sorts first. After the first step {Firefly, Moonmoth, -1, -1, -1} becomes {-1, -1,
    // -1, Firefly, Moonmoth}, and the swap in the second step leaves that unchanged.
    std::array<int32_t, 5> sorted = s.slots;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Weapons().OrderedSlots, sorted) << s.what;
    EXPECT_TRUE(File() != before) << s.what;
    EXPECT_TRUE(Saved()) << s.what << ": saved at once";
    // The two sides must agree: the stats text is empty exactly when all five slots are, which
    // here happens only after the remove button.
    EXPECT_EQ(pane->ComboStats->text.empty(), s.slots == (std::array<int32_t, 5>{-1, -1, -1, -1, -1})) << s.what;
    EXPECT_FALSE(pane->controller->DragGhost->gameObject().activeSelf()) << s.what;
  }
  EXPECT_EQ(pane->GetItem(Firefly)->dragger->GetAlpha(), 1.0f) << "released lanterns show on the strip again";
  // SetUp marked it as new, so the flag was cleared by the moves above.
  EXPECT_FALSE(Pd().Lantern.GetLantern(Moonmoth, false)->pdData->IsNew) << "equipped once: seen";
  EXPECT_FALSE(pane->GetItem(Moonmoth)->NewBadge->activeSelf());
  EXPECT_EQ(pane->GetItem(Moonmoth)->dragger->GetAlpha(), 1.0f);
}

TEST_F(LanternPane, RefusedMovesPutTheLanternBack) {
  const std::string before = File();
  struct Case {
    const char* what;
    Vector2 from, to;
  };
  // The positions are worked out once, before the first drag. That works because each case must
  // leave the slots and the strip as they were. The open drop goes 400 units away vertically,
  // since a sideways drag would scroll the strip.
  const Case cases[] = {
      {"a dark lantern", Card(Dewlamp), Slot(1)},
      {"onto a closed slot", Card(Moonmoth), Centre(pane->controller->EquipSlots[3])},
      {"into the open", Card(Moonmoth), Card(Moonmoth) + Vector2(0, 400)},
      {"an equipped lantern from the strip", Card(Firefly), Slot(1)},
  };
  for (const Case& c : cases) {
    Drag(c.from, c.to);
    // Checked after each case, so a lantern that did slip into a slot is reported under the move
    // that caused it.
    EXPECT_EQ(Slots(), (std::array<int32_t, 5>{Firefly, -1, -1, -1, -1})) << c.what;
    EXPECT_FALSE(pane->controller->isDragging) << c.what;
    EXPECT_FALSE(pane->controller->DragGhost->gameObject().activeSelf()) << c.what;
    // A drag hides the picture on the strip, so a refused one has to bring it back to full
    // opacity.
    EXPECT_EQ(pane->GetItem(Moonmoth)->dragger->GetAlpha(), 1.0f) << c.what;
  }
  EXPECT_TRUE(File() == before) << "nothing to save";
}

TEST_F(LanternPane, ASidewaysDragOnAPictureScrollsTheStrip) {
  engine::RectTransform* content = pane->controller->inventoryTrans;
  const float x0 = content->anchoredPosition().x;
  // The finger goes 240 to the left and only 10 vertically, which makes it a scroll even though it
  // starts on a lantern's picture.
  Drag(Card(Dewlamp), Card(Dewlamp) + Vector2(-240, 10));
  // Asks for clearly more than a twitch, without fixing how far a 240 unit drag carries the strip.
  EXPECT_LT(content->anchoredPosition().x, x0 - 100);
  EXPECT_EQ(Slots(), (std::array<int32_t, 5>{Firefly, -1, -1, -1, -1}));
}

TEST_F(LanternPane, LightingForPaperAndGoldIsConfirmedPaidAndSaved) {
  MainMenu2* m = g->Menu();
  // SetUp made this lantern lit. It is made dark and unpaid again, and InitInventory rebuilds the
  // cards so that its button offers lighting instead of an upgrade.
  Own(Moonmoth, true, 0);
  pane->InitInventory();
  // Gold one short: the gold counter shakes, no box opens.
  Pd().Gold.ResetValueTo(19);
  pane->GetItem(Moonmoth)->ResourceButton->Press();
  // The price is checked before the question is asked, so a player who cannot pay never sees the
  // box.
  EXPECT_FALSE(m->ConfirmPopUp->IsOpen());
  EXPECT_TRUE(m->TopResourcePane->shakeGold.on);
  // Exactly the price: asked, lit, paid, saved and reported.
  Pd().Gold.ResetValueTo(20);
  pane->GetItem(Moonmoth)->ResourceButton->Press();
  ASSERT_TRUE(m->ConfirmPopUp->IsOpen());
  m->ConfirmPopUp->ButtonApply->Press();
  const PDLanternItem& lit = *Pd().Lantern.GetLantern(Moonmoth, false)->pdData;
  EXPECT_FALSE(lit.IsLocked);
  // The price of lighting counts towards the upgrades: the lantern starts at 20 of its 120.
  EXPECT_EQ(lit.UpgradeApplied, 20);
  EXPECT_EQ(Pd().Gold.Value(), 0);
  EXPECT_TRUE(Saved());
  EXPECT_EQ(events.resources.back(), "sink Gold 20 LanternUnlock 50000202");
  EXPECT_FALSE(pane->GetItem(Moonmoth)->dragger->isLocked) << "it can be equipped now";
  EXPECT_FALSE(pane->GetItem(Cinder)->gameObject().activeSelf()) << "the refresh leaves unfound lanterns out";
  // A cancelled box changes nothing.
  Own(Firefly, true, 0);
  // Exactly the price of 300, so the box does open and only the cancel keeps the lantern dark.
  Pd().Paper.ResetValueTo(300);
  pane->InitInventory();
  pane->GetItem(Firefly)->ResourceButton->Press();
  m->ConfirmPopUp->ButtonCancel->Press();
  EXPECT_EQ(Pd().Paper.Value(), 300);
  EXPECT_TRUE(Pd().Lantern.GetLantern(Firefly, false)->pdData->IsLocked);
}

TEST_F(LanternPane, VideosLightALanternOneAtATime) {
  MainMenu2* m = g->Menu();
  pane->GetItem(Dewlamp)->ResourceButton->Press();
  ASSERT_TRUE(m->ConfirmPopUp->IsOpen());
  m->ConfirmPopUp->ButtonApply->Press();
  // A video takes some frames to be played and rewarded, so the test waits for the count itself.
  ASSERT_TRUE(g->Until([&] { return Pd().Lantern.GetLantern(Dewlamp, false)->pdData->UpgradeApplied == 1; }, 200));
  const PDLanternItem& l = *Pd().Lantern.GetLantern(Dewlamp, false)->pdData;
  // One video is recorded but does not light the lantern: it stays locked until the count reaches
  // three.
  EXPECT_TRUE(l.IsLocked) << "one of three";
  EXPECT_FALSE(l.IsHidden);
  EXPECT_EQ(pane->GetItem(Dewlamp)->ResourceText->text, "1/3<sprite=31>");
  EXPECT_TRUE(Saved());
  EXPECT_EQ(events.ads.back(), std::to_string(static_cast<int>(engine::AdAction::Show)) + " LanternUnlock");
  // A video is booked as spending one unit of a currency called Ads, next to the ad event itself.
  EXPECT_EQ(events.resources.back(), "sink Ads 1 LanternUnlock 50000302");
}

TEST_F(LanternPane, UpgradesGoInStepsAndReachTheEquippedCombination) {
  MainMenu2* m = g->Menu();
  // Writes the slots directly, so the pane is opened again below to pick them up.
  Pd().Slot.SetLanterns(Moonmoth, -1, -1, -1, -1);
  // 100 of the 120 are still missing, so the 25 gold is what limits the upgrade here.
  Pd().Gold.ResetValueTo(25);
  Open();
  // Read after Moonmoth is in its slot; otherwise equipping it could account for the rise checked
  // below.
  const float reloadBefore = Weapons().GetCombinedCombo().ReloadPercent;
  pane->GetItem(Moonmoth)->ResourceButton->Press();
  MMPLanternUpgrade* up = m->LanternUpgradePopUp;
  ASSERT_TRUE(up->IsOpen());
  // Nothing has been chosen yet, and an upgrade of 0 cannot be applied.
  EXPECT_FALSE(up->ButtonApply->interactable);
  std::vector<int32_t> steps;
  for (int i = 0; i < 4; ++i) {
    up->ButtonPlus->Press();
    steps.push_back(up->amountToApply);
  }
  // Each press adds 10 until the gold runs out: 10, 20, then 25 instead of 30. The fourth press
  // finds nothing left to add and stays at 25.
  EXPECT_EQ(steps, (std::vector<int32_t>{10, 20, 25, 25})) << "the last step is what is left";
  EXPECT_FALSE(up->ButtonPlus->interactable);
  // The 20 already applied plus the 25 chosen.
  EXPECT_EQ(up->totalNum->text, "45 / 120");
  up->ButtonMinus->Press();
  // Minus takes off a full step of 10 from 25, so it does not go back to the earlier 20.
  EXPECT_EQ(up->amountToApply, 15);
  up->ButtonApply->Press();
  EXPECT_EQ(Pd().Gold.Value(), 10);
  // 20 + 15 = 35, and the gold falls by the same 15 to 10.
  EXPECT_EQ(Pd().Lantern.GetLantern(Moonmoth, false)->pdData->UpgradeApplied, 35);
  EXPECT_TRUE(Saved());
  EXPECT_GT(Weapons().GetCombinedCombo().ReloadPercent, reloadBefore) << "the equipped lantern's stats follow";
  EXPECT_EQ(pane->ComboStats->text.find("SPD") != std::string::npos, true);
  EXPECT_EQ(pane->GetItem(Moonmoth)->ResourceText->text, "35/120<sprite=2>");
  EXPECT_EQ(pane->GetItem(Moonmoth)->dragger->GetAlpha(), 0.0f) << "still in its slot";
  EXPECT_EQ(events.resources.back(), "sink Gold 15 LanternUpgrade 50000202");
}

TEST_F(LanternPane, TheLevelInfoSlotsFollowWhatWasEquipped) {
  MainMenu2* m = g->Menu();
  // SetUp opened the pane from the menu. It has to be closed first, so that it can be opened again
  // from the level's info.
  pane->OnClose();
  g->Frames(30);
  const GDLevelItem& first = GameEngine::Instance()->Data()->GetStoryLevelPack().levelList[0];
  m->Popup_LevelInfo(first);
  g->Frames(30);
  m->LevelInfoPopUp->OnShowLanternEquip();
  // As long as Open waits, so that the cards can be dragged.
  g->Frames(90);
  ASSERT_TRUE(pane->IsOpen());
  // Slot 2 is open and empty. The label checked at the end has the same index, so this also shows
  // that the slots are not mixed up.
  Drag(Card(Moonmoth), Slot(2));
  pane->ButtonClose->Press();
  g->Frames(30);
  EXPECT_FALSE(pane->IsOpen());
  EXPECT_EQ(m->LevelInfoPopUp->LanternLabel[2]->text, "Moonmoth Lantern");
}
