// Lantern drag and drop between the inventory strip and the five slots, driven by
// real pointer events through the UI, against a recording loadout.
#include <gtest/gtest.h>

#include <map>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/ui/UIDraggerDropperController.h"

using namespace engine;
using namespace ug;
using namespace ug::VUI;

namespace {

// Stands in for the player's data and records what the controller writes. A stored combination is
// not fed back into the slots, so tests read the equipped lanterns from the controller and use
// this class for combinations, saves and cleared new marks.
class FakeLoadout : public LanternLoadout {
 public:
  FakeLoadout() {
    for (int id : {11, 12, 13}) {
      GDLanternItem l;
      l.Id = id;
      table[id] = l;
    }
    // Slot 100 holds lantern 12, slots 101 and 102 are open and empty, and 103 is hidden. Without
    // an entry for 104, GetSlot returns nullopt, which covers the missing slot.
    slots = {{100, {false, 12}}, {101, {false, -1}}, {102, {false, -1}}, {103, {true, -1}}};  // 104 missing
  }
  const GDLanternItem* GetLantern(int32_t id) override {
    // Uses find because operator[] would insert an empty lantern for an unknown id.
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
  }
  std::vector<int32_t> LanternIds() override { return {11, 12, 13}; }
  std::optional<LanternSlotInfo> GetSlot(int32_t slotId) override {
    auto it = slots.find(slotId);
    if (it == slots.end()) return std::nullopt;
    return it->second;
  }
  // Lantern 13 is the one not found yet; the reveal test depends on it.
  bool IsLanternFound(int32_t id) override { return id != 13; }
  bool CanUpgradeLantern(int32_t id) override { return id == 11; }
  void SetLanternCombo(const std::array<int32_t, 5>& ids) override {
    combo = ids;
    ++comboCalls;
  }
  // Builds the text from the stored combination, so the label is only right when SetLanternCombo
  // ran before it.
  std::string CalculateLanternCombo() override { return "combo " + std::to_string(combo[0]) + "," + std::to_string(combo[1]); }
  void ClearIsNew(int32_t id) override { clearedNew.push_back(id); }
  void Save() override { ++saves; }
  std::shared_ptr<Sprite> GetSprite(const std::string&) override { return nullptr; }

  std::map<int32_t, GDLanternItem> table;
  std::map<int32_t, LanternSlotInfo> slots;
  // Starts at -9, which is neither a lantern id nor the -1 of an empty slot, so a combination that
  // was never set stands out.
  std::array<int32_t, 5> combo{-9, -9, -9, -9, -9};
  int comboCalls = 0;
  int saves = 0;
  std::vector<int32_t> clearedNew;
};

// Builds the whole screen for each test: five slots, an inventory strip with three lanterns, the
// drag ghost and the stats label. Tests then send pointer events through Frame or Drag and compare
// the controller's state with what the loadout recorded.
class DragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    // Node creates objects without naming a world, so this one has to be current before the first
    // of them.
    world.MakeCurrent();
    // The UI system is used through static calls, so state left by an earlier test is cleared
    // here.
    UISystem::Reset();
    UISystem::SetScreenSize(540, 960);
    GameObject* root = Node("Canvas", nullptr, {0.5f, 0.5f}, {0, 0});
    root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();
    ctrl = root->AddComponent<UIDraggerDropperController>();
    ctrl->loadout = &loadout;
    // Slots along the top at x = 70, 170, ... ; y = 800.
    for (int i = 0; i < 5; ++i) {
      GameObject* slot = Node("Slot", root, {0, 0}, {90, 90}, {70.0f + 100.0f * i, 800});
      slot->AddComponent<Image>();
      auto* d = slot->AddComponent<UIDropper>();
      // The ids run from 100 to 104 and match the keys in FakeLoadout, apart from 104, which it
      // lacks.
      d->SlotId = 100 + i;
      d->HiLiteImage = slot->GetComponent<Image>();
      // The item and the remove button are not assigned to the dropper here, yet tests reach them
      // through GetDragger and removeButton; they are picked up from this child layout, so keep
      // it.
      GameObject* item = Node("Item", slot, {0.5f, 0.5f}, {80, 80});
      item->AddComponent<Image>();
      item->AddComponent<UIDragger>();
      GameObject* remove = Node("Remove", slot, {1, 1}, {20, 20});
      remove->AddComponent<Image>();
      remove->AddComponent<Button>();
      ctrl->EquipSlots.push_back(d);
    }
    GameObject* strip = Node("Inventory", root, {0, 0}, {540, 120}, {270, 200});
    strip->AddComponent<Image>();
    ctrl->InventoryContent = strip->AddComponent<UIDropper>();
    // Inventory items at x = 70, 190, 310; y = 200.
    for (int i = 0; i < 3; ++i) {
      // Positions are relative to the strip's left middle. The strip is 540 wide around x = 270,
      // so its left edge is at 0 and an offset of 70 is also x = 70 on screen.
      GameObject* item = Node("Lantern", strip, {0, 0.5f}, {100, 100}, {70.0f + 120.0f * i, 0});
      item->AddComponent<Image>();
      auto* d = item->AddComponent<UIDragger>();
      d->lanData.Id = 11 + i;
      ctrl->LanternList.push_back(d);
    }
    GameObject* ghost = Node("Ghost", root, {0, 0}, {80, 80});
    // The ghost sits under the pointer during a drag; as a raycast target it would cover the
    // dropper below.
    ghost->AddComponent<Image>()->raycastTarget = false;
    ctrl->DragGhost = ghost->AddComponent<UIDragger>();
    ctrl->ComboStats = Node("Stats", root, {0.5f, 0.5f}, {300, 40})->AddComponent<Label>();
    // Comes last because the setup works on the loadout, slots, lantern list, ghost and label
    // assigned above.
    ctrl->Init();
    ctrl->InitLanternSlotSetup();
  }
  GameObject* Node(const char* name, GameObject* parent, Vector2 anchor, Vector2 size, Vector2 pos = {0, 0}) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<RectTransform>()->Place(anchor, size, pos);
    return go;
  }
  // Processes one frame of input; without a feed function it passes no new events. The world clock
  // does not move here, so timed effects need the world to be stepped separately.
  void Frame(std::function<void(Input&)> feed = {}) {
    input.BeginFrame();
    if (feed) feed(input);
    UISystem::ProcessInput(input);
  }
  // Presses, moves in four equal steps and releases, each in its own frame, so the UI handles them
  // one after another. From (70, 200) to (70, 800) the pointer passes y = 350, 500, 650 and 800.
  // An empty frame follows the release.
  void Drag(Vector2 from, Vector2 to) {
    Frame([&](Input& in) { in.PointerDown(1, from); });
    for (int i = 1; i <= 4; ++i) {
      Vector2 p = from + (to - from) * (float(i) / 4.0f);
      Frame([&](Input& in) { in.PointerMove(1, p); });
    }
    Frame([&](Input& in) { in.PointerUp(1, to); });
    Frame();
  }
  // Gives the lantern shown in a slot, or -1 when it is empty, the same code the combination uses.
  int SlotLantern(int i) const {
    UIDropper* s = ctrl->EquipSlots[static_cast<size_t>(i)];
    return s->HasEquipped() ? s->GetDragger()->GetLanternId() : -1;
  }
  Vector2 SlotAt(int i) const { return {70.0f + 100.0f * i, 800}; }
  Vector2 ItemAt(int i) const { return {70.0f + 120.0f * i, 200}; }

  World world;
  Input input;
  FakeLoadout loadout;
  UIDraggerDropperController* ctrl = nullptr;
};

TEST_F(DragDrop, SlotSetupFollowsThePlayersSlots) {
  EXPECT_EQ(SlotLantern(0), 12);
  EXPECT_TRUE(ctrl->GetInventoryDragger(12)->InUse());
  EXPECT_FALSE(ctrl->EquipSlots[3]->gameObject().activeSelf());  // hidden
  EXPECT_FALSE(ctrl->EquipSlots[4]->gameObject().activeSelf());  // missing
  // Hidden and missing slots still take their place in the combination, as -1.
  EXPECT_EQ(loadout.combo, (std::array<int32_t, 5>{12, -1, -1, -1, -1}));
  EXPECT_EQ(ctrl->ComboStats->text, "combo 12,-1");
}

TEST_F(DragDrop, InventoryToSlotReplacesAndSaves) {
  // Slot 0 already holds 12, so this drop has to replace it.
  Drag(ItemAt(0), SlotAt(0));
  EXPECT_EQ(SlotLantern(0), 11);
  EXPECT_TRUE(ctrl->GetInventoryDragger(11)->InUse());
  EXPECT_FALSE(ctrl->GetInventoryDragger(12)->InUse());  // the replaced lantern is released
  EXPECT_EQ(loadout.combo[0], 11);
  // The count is exactly one, so the slot setup in SetUp did not save.
  EXPECT_EQ(loadout.saves, 1);
  EXPECT_EQ(loadout.clearedNew, (std::vector<int32_t>{11}));
  EXPECT_FALSE(ctrl->DragGhost->gameObject().activeSelf());
  // An equipped lantern is invisible in the strip, and the replaced one becomes visible again.
  EXPECT_EQ(ctrl->GetInventoryDragger(11)->GetAlpha(), 0.0f);
  EXPECT_EQ(ctrl->GetInventoryDragger(12)->GetAlpha(), 1.0f);
}

TEST_F(DragDrop, SlotToSlotSwapsOrMovesAndAlwaysSaves) {
  Drag(ItemAt(0), SlotAt(1));
  ASSERT_EQ(SlotLantern(1), 11);
  // The first drag has already saved, so the later counts are measured from here.
  const int saves = loadout.saves;
  Drag(SlotAt(0), SlotAt(1));  // both full: swap
  EXPECT_EQ(SlotLantern(0), 11);
  EXPECT_EQ(SlotLantern(1), 12);
  EXPECT_EQ(loadout.combo, (std::array<int32_t, 5>{11, 12, -1, -1, -1}));
  EXPECT_EQ(loadout.saves, saves + 1);
  // Slot 1 holds 12 after the swap and slot 2 is empty, so this is a move and slot 1 ends up
  // empty.
  Drag(SlotAt(1), SlotAt(2));  // into an empty slot: the combination and the save follow too
  EXPECT_EQ(SlotLantern(1), -1);
  EXPECT_EQ(SlotLantern(2), 12);
  EXPECT_EQ(loadout.combo, (std::array<int32_t, 5>{11, -1, 12, -1, -1}));
  EXPECT_EQ(loadout.saves, saves + 2);
  // The vacated slot keeps its item object and only turns it transparent.
  EXPECT_EQ(ctrl->EquipSlots[1]->GetDragger()->GetAlpha(), 0.0f);
  EXPECT_EQ(ctrl->EquipSlots[2]->GetDragger()->GetAlpha(), 1.0f);
}

TEST_F(DragDrop, SlotToInventoryAndRemoveButtonRelease) {
  // The target is another lantern inside the strip; a drop there still counts as a drop on the
  // inventory.
  Drag(SlotAt(0), ItemAt(2));
  EXPECT_EQ(SlotLantern(0), -1);
  EXPECT_FALSE(ctrl->GetInventoryDragger(12)->InUse());
  EXPECT_EQ(loadout.combo[0], -1);
  EXPECT_EQ(loadout.saves, 1);
  // Lantern 12 can be dragged from the strip again because the previous drop released it.
  Drag(ItemAt(1), SlotAt(2));
  ASSERT_EQ(SlotLantern(2), 12);
  ctrl->EquipSlots[2]->removeButton->Press();
  EXPECT_EQ(SlotLantern(2), -1);
  EXPECT_FALSE(ctrl->GetInventoryDragger(12)->InUse());
  // Three saves: the return to the strip, the new equip and the remove button.
  EXPECT_EQ(loadout.saves, 3);
}

// Each row must leave the slots as SetUp made them, with 12 in slot 0 and the next two empty, so
// the rows need no reset in between.
TEST_F(DragDrop, RefusedDragsChangeNothing) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    Vector2 from, to;
  };
  const Case cases[] = {
      {"locked item", [&] { ctrl->GetInventoryDragger(11)->SetLocked(true); }, ItemAt(0), SlotAt(1)},
      {"equipped inventory item", [] {}, ItemAt(1), SlotAt(1)},
      {"empty slot", [] {}, SlotAt(1), SlotAt(2)},
      {"own dropper", [] {}, ItemAt(0), ItemAt(2)},
      {"own slot", [] {}, SlotAt(0), SlotAt(0)},
  };
  for (const Case& c : cases) {
    c.setup();
    // Taken after the row's setup, so only effects of the drag itself are counted.
    const int combos = loadout.comboCalls, saves = loadout.saves;
    Drag(c.from, c.to);
    EXPECT_EQ(SlotLantern(0), 12) << c.name;
    EXPECT_EQ(SlotLantern(1), -1) << c.name;
    EXPECT_EQ(SlotLantern(2), -1) << c.name;
    EXPECT_EQ(loadout.comboCalls, combos) << c.name;
    EXPECT_EQ(loadout.saves, saves) << c.name;
    EXPECT_FALSE(ctrl->isDragging) << c.name;
  }
}

// Feeds the frames one by one instead of calling Drag, because the checks have to happen while the
// button is still down.
TEST_F(DragDrop, HoverHighlightsOtherDroppersAndGhostFollows) {
  Frame([&](Input& in) { in.PointerDown(1, ItemAt(0)); });
  // The pointer is now at (70, 500), between the strip and the slots.
  Frame([&](Input& in) { in.PointerMove(1, ItemAt(0) + Vector2(0, 300)); });
  EXPECT_TRUE(ctrl->isDragging);
  EXPECT_EQ(ctrl->GetInventoryDragger(11)->GetAlpha(), 0.2f);
  EXPECT_EQ(ctrl->DragGhost->GetAlpha(), 0.9f);
  Frame([&](Input& in) { in.PointerMove(1, SlotAt(2)); });
  EXPECT_EQ(ctrl->EquipSlots[2]->HiLiteImage->color, UIDropper::HiLiteOn);
  Vector2 ghost = ctrl->DragGhost->GetComponent<RectTransform>()->ScreenRect().center();
  EXPECT_NEAR(ghost.x, SlotAt(2).x, 1e-3);
  EXPECT_NEAR(ghost.y, SlotAt(2).y, 1e-3);
  // 100 above the centre is outside the slot, which is 90 high, so the highlight has to go off.
  Frame([&](Input& in) { in.PointerMove(1, SlotAt(2) + Vector2(0, 100)); });
  EXPECT_EQ(ctrl->EquipSlots[2]->HiLiteImage->color, UIDropper::HiLiteOff);
  // Releasing over no dropper cancels the drag and gives the dimmed lantern its full alpha back.
  Frame([&](Input& in) { in.PointerUp(1, SlotAt(2) + Vector2(0, 100)); });
  EXPECT_EQ(ctrl->GetInventoryDragger(11)->GetAlpha(), 1.0f);
}

TEST_F(DragDrop, RevealHidesUnfoundLanternsAndFadesTheRestInOneAfterAnother) {
  ctrl->RevealLanterns();
  EXPECT_FALSE(ctrl->GetInventoryDragger(13)->gameObject().activeSelf());
  // Lantern 13 is hidden, so the strip is sized for the two that remain.
  EXPECT_EQ(ctrl->inventoryTrans->sizeDelta().x, 2 * ctrl->ItemWidth);
  EXPECT_EQ(ctrl->GetInventoryDragger(11)->GetAlpha(), 0.0f);
  // Thirty frames of 0.01 seconds give the fades 0.3 seconds of world time.
  for (int i = 0; i < 30; ++i) {
    world.clock().BeginFrame(0.01);
    world.RunStarts();
    world.RunUpdate();
  }
  EXPECT_EQ(ctrl->GetInventoryDragger(11)->GetAlpha(), 1.0f);
  EXPECT_EQ(ctrl->GetInventoryDragger(12)->GetAlpha(), 0.0f);  // equipped: stays hidden in the strip
  ctrl->CheckAllLanternUpgradeAvailability();
  EXPECT_TRUE(ctrl->GetInventoryDragger(11)->upgradeAvailable);
  int32_t s[5];
  ctrl->GetLanternCodes(true, s[0], s[1], s[2], s[3], s[4]);
  // With true as the first argument the codes come out in reverse: the lantern of slot 0 arrives
  // in the last output.
  EXPECT_EQ(s[4], 12);
  EXPECT_EQ(s[0], -1);
}

}  // namespace
