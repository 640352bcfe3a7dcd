// The wave progress display: announcement rows, progress icons, the icon pool and the
// panel's three heights.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "game/hud/HUD_WaveProgressView.h"
#include "game/level/LE_WaveAnnouncer.h"
#include "game/level/LE_WaveStandard.h"
#include "tests/game/level/WaveFixture.h"

using namespace ugtest;
using ug::HUD_WaveProgressIcon;
using ug::WaveProgressDisplayType;
using IconState = HUD_WaveProgressIcon::IconState;

namespace {

// Drives the wave progress display without playing real waves. A test reveals paths on the runner,
// hands the display an announcer through Announce, clears it so that the rows turn to progress,
// then registers creatures and steps time with Tick. Icons come from one pool shared by
// announcements and creatures, which is why several tests compare the free count before and after.
class WaveProgressTest : public WaveTest {
 protected:
  void SetUp() override {
    WaveTest::SetUp();
    BuildWithPool({Start(2), Step(2, 0, -1)});
    Frames(1);
    // Row order and path colours come from this runner, so it has to be set before a test
    // announces anything.
    waves->runner = runner;
  }
  // An announcer over standard waves given as (path, creature ids).
  ug::LE_WaveAnnouncer& Announce(std::vector<std::pair<float, std::vector<int32_t>>> list) {
    records.clear();
    records.reserve(list.size() + 1);
    // Wave ids count up from 100 and the announcer's record goes last: two waves give 100, 101 and
    // 99.
    int32_t id = 100;
    for (auto& [path, ids] : list) records.push_back(StandardWave(id++, 0, ids, 0, 1, -1, path));
    records.push_back(Announcer(99, 0, false));
    announcer = std::make_unique<ug::LE_WaveAnnouncer>(records.back());
    // Emptied only after the old announcer has been replaced, since that one was given raw
    // pointers to these waves.
    waveEvents.clear();
    // Stops one short of the end, because the last record is the announcer's own.
    for (size_t i = 0; i + 1 < records.size(); ++i) {
      waveEvents.push_back(std::make_unique<ug::LE_WaveStandard>(records[i]));
      announcer->AddWave(waveEvents.back().get());
    }
    // Runs after the last AddWave and before registration, so the display receives an announcer
    // that knows its whole group.
    announcer->UpdateWaveInfo();
    waves->RegisterWaveAnnouncer(announcer.get());
    return *announcer;
  }
  void Tick(int frames) {
    // Step takes two times, 1/60 s and 0.02 s, so Tick(60) passes one second of the first and 1.2
    // s of the second.
    for (int i = 0; i < frames; ++i) waves->Step(1.0f / 60.0f, 0.02f);
  }

  StandInCreature* Creature() { return world.CreateGameObject("Creature")->AddComponent<StandInCreature>(); }

  std::vector<ug::GDLEItem> records;
  std::vector<std::unique_ptr<ug::LE_WaveStandard>> waveEvents;
  std::unique_ptr<ug::LE_WaveAnnouncer> announcer;
};

TEST_F(WaveProgressTest, AnnouncementShowsEachPathsDistinctKindsOnTheRowOfItsColour) {
  runner->RegisterPathIndex(3);
  runner->RegisterPathIndex(0);
  // Path 0 appears in two waves, A B A and B. They merge into one row that keeps each kind once,
  // in order of first appearance: A, B.
  Announce({{0, {KindA, KindB, KindA}}, {3, {KindC}}, {0, {KindB}}});
  EXPECT_EQ(waves->GetDisplayState(), WaveProgressDisplayType::Unique);
  EXPECT_EQ(waves->GetRegisteredAnnouncers().size(), 1u);
  const ug::HUD_WaveProgressPath2& first = waves->GetPath(0);  // path 3 was revealed first
  const ug::HUD_WaveProgressPath2& second = waves->GetPath(1);
  EXPECT_EQ(first.GetPathId(), 3);
  EXPECT_EQ(first.GetUniqueCreatureIds(), (std::vector<int32_t>{KindC}));
  EXPECT_EQ(second.GetPathId(), 0);
  EXPECT_EQ(second.GetUniqueCreatureIds(), (std::vector<int32_t>{KindA, KindB}));
  EXPECT_FLOAT_EQ(second.GetTFYPos(), 0.8f);
  EXPECT_EQ(second.GetPathColor(), runner->GetPathColorByIndex(1));
  EXPECT_EQ(waves->GetPath(2).GetDisplayState(), WaveProgressDisplayType::None);
  // Along the row: the first kind on the right.
  EXPECT_FLOAT_EQ(second.GetUniqueIcons()[0]->GetTFX(), (1 - 1.0f / 3) * 0.4f + 0.3f);
  // Two kinds divide the stretch from 0.3 to 0.7 into thirds: the first sits at about 0.567, the
  // second at about 0.433.
  EXPECT_FLOAT_EQ(second.GetUniqueIcons()[1]->GetTFX(), (1 - 2.0f / 3) * 0.4f + 0.3f);
  // On the single line all three kinds share the width, rows in order.
  EXPECT_FLOAT_EQ(first.GetUniqueIcons()[0]->GetAltTFX(), 0.7f);
  // Three kinds divide 0.1 to 0.9 into quarters, counted from the right: C of the first row at
  // 0.7, then A at 0.5 and B at 0.3.
  EXPECT_FLOAT_EQ(second.GetUniqueIcons()[1]->GetAltTFX(), 0.1f + 0.8f / 4);
  EXPECT_EQ(second.GetUniqueIcons()[0]->GetSpriteShown(), "Sprite101");

  // Four creature entries on path 0 and one on path 3 used only three icons, one per distinct kind
  // and row, and clearing gives back those three.
  const size_t free = waves->GetFreeIconCount();
  waves->ClearWaveAnnouncer(announcer.get());
  EXPECT_EQ(waves->GetFreeIconCount(), free + 3);
  EXPECT_EQ(second.GetDisplayState(), WaveProgressDisplayType::Progress);
  EXPECT_TRUE(waves->GetRegisteredAnnouncers().empty());
}

TEST_F(WaveProgressTest, ReleasedCreaturesMoveOnTheirRowAndTheirIconsLeaveAfterLosingOrWinning) {
  runner->RegisterPathIndex(1);
  Announce({{1, {KindA}}});
  waves->ClearWaveAnnouncer(announcer.get());
  HUD_WaveProgressIcon* onPath = waves->RegisterCreatureSpawned(1, Creature()->GetCreatureData());
  HUD_WaveProgressIcon* unrevealed = waves->RegisterCreatureSpawned(4, Creature()->GetCreatureData());
  ASSERT_NE(onPath, nullptr);
  ASSERT_NE(unrevealed, nullptr);
  EXPECT_EQ(waves->GetPath(0).GetActiveIcons().size(), 2u);  // an unrevealed path uses the first row
  EXPECT_EQ(onPath->GetState(), IconState::Progress_Starting);
  Tick(60);
  EXPECT_EQ(onPath->GetState(), IconState::Progress_Running);
  // A running icon follows its TFX, so a single step is enough to bring the anchor to 0.4.
  onPath->SetTFX(0.4f);
  Tick(1);
  EXPECT_FLOAT_EQ(onPath->GetAnchor().x, 0.4f);

  // Counted while both icons are lent, so a full return shows as two more.
  const size_t free = waves->GetFreeIconCount();
  onPath->SetIsWinning();
  unrevealed->SetIsLosing();
  // Three steps catch both icons in their leaving animations, still on the row. The 200 that
  // follow, over three seconds, let them finish and go back to the pool.
  Tick(3);
  EXPECT_GT(onPath->GetScale(), 1.0f);
  EXPECT_LT(unrevealed->GetDeltaY(), 0.1f);
  Tick(200);
  EXPECT_TRUE(waves->GetPath(0).GetActiveIcons().empty());
  EXPECT_EQ(waves->GetFreeIconCount(), free + 2);
}

TEST_F(WaveProgressTest, ANewAnnouncementKeepsTheIconsOfCreaturesStillWalkingElsewhere) {
  runner->RegisterPathIndex(0);
  runner->RegisterPathIndex(1);
  Announce({{0, {KindA}}});
  waves->ClearWaveAnnouncer(announcer.get());
  HUD_WaveProgressIcon* walking = waves->RegisterCreatureSpawned(0, Creature()->GetCreatureData());
  ASSERT_NE(walking, nullptr);
  Announce({{1, {KindB}}});  // row 0 is not part of this group
  EXPECT_EQ(waves->GetPath(0).GetActiveIcons(), (std::vector<HUD_WaveProgressIcon*>{walking}));
  const HUD_WaveProgressIcon* next = waves->RequestIcon();
  EXPECT_NE(next, walking);  // not lent to anyone else
  waves->ClearWaveAnnouncer(announcer.get());
  // The kept icon must still react to its creature: winning takes it off the row within 60 steps,
  // even though another group came and went.
  walking->SetIsWinning();
  Tick(60);
  EXPECT_TRUE(waves->GetPath(0).GetActiveIcons().empty());
}

TEST_F(WaveProgressTest, TheViewShowsTheIconsInUseInTheirRowColour) {
  auto* view = waves->gameObject().AddComponent<ug::HUD_WaveProgressView>();
  view->Bind(waves);
  runner->RegisterPathIndex(0);
  Announce({{0, {KindA, KindB}}});
  view->Sync();
  // The view holds one image for each icon in the pool, so unused icons are inactive images and
  // must be filtered out before counting.
  ASSERT_EQ(view->icons.size(), waves->GetIconCount());
  std::vector<engine::Image*> shown;
  for (engine::Image* image : view->icons)
    if (image->gameObject().activeSelf()) shown.push_back(image);
  ASSERT_EQ(shown.size(), 2u);
  // Compared as three components, which leaves alpha out of the check.
  EXPECT_EQ(engine::Vector3(shown[0]->color), engine::Vector3(runner->GetPathColorByIndex(0)));
  EXPECT_TRUE(view->bars[0]->gameObject().activeSelf());
  EXPECT_FALSE(view->bars[1]->gameObject().activeSelf());
  waves->ClearWaveAnnouncer(announcer.get());
  // The images change only when Sync copies the display's state, so it is called again after
  // clearing.
  view->Sync();
  for (engine::Image* image : view->icons) EXPECT_FALSE(image->gameObject().activeSelf());
}

TEST_F(WaveProgressTest, IconPoolNeverLendsItsLastIcon) {
  EXPECT_EQ(waves->GetPreloadCount(), 40);  // at least 40, more only for large levels
  // A request returns null once a single icon is left, so 40 preloaded icons yield 39 and the loop
  // ends.
  int lent = 0;
  while (waves->RequestIcon()) ++lent;
  EXPECT_EQ(lent, 39);
  EXPECT_EQ(waves->GetFreeIconCount(), 1u);
}

TEST_F(WaveProgressTest, DraggingSnapsToTheThreeHeightsAndTheSmallestShowsDotsOnOneLine) {
  struct Drag {
    float from, by, snapped;
  };
  // The release height goes to the nearest of 70, 140 and 210. From 140, -30 gives 110, nearer to
  // 140, while -50 gives 90, nearer to 70; 140 + 200 = 340 is held at 210 and 70 - 70 = 0 at 70.
  // The last case must end at 70, because the rest of the test relies on that height.
  for (const Drag d :
       {Drag{70, 80, 140}, Drag{140, -30, 140}, Drag{140, -50, 70}, Drag{140, 200, 210}, Drag{70, -70, 70}}) {
    SCOPED_TRACE(d.from + d.by);
    waves->OnBeginDrag(0);
    // A lower pointer value means a taller panel, hence the minus sign: going from 140 to 70
    // releases at +70, going from 70 to 140 at -70.
    waves->OnEndDrag(-(d.from - waves->GetHeight()));  // bring it to `from` first
    Tick(30);
    ASSERT_FLOAT_EQ(waves->GetHeight(), d.from);
    waves->OnBeginDrag(500);
    waves->OnDrag(500 - d.by);  // dragging down enlarges
    waves->OnEndDrag(500 - d.by);
    Tick(30);
    EXPECT_FLOAT_EQ(waves->GetHeight(), d.snapped);
    EXPECT_FLOAT_EQ(waves->GetDisplayScale(), d.snapped / 140);
  }

  // Now at 70: display scale 0.5.
  runner->RegisterPathIndex(0);
  runner->RegisterPathIndex(1);
  Announce({{0, {KindA}}, {1, {KindB}}});
  const HUD_WaveProgressIcon* kind = waves->GetPath(1).GetUniqueIcons().front();
  EXPECT_FLOAT_EQ(kind->GetIconSize(), HUD_WaveProgressIcon::IconSizeL);
  EXPECT_EQ(kind->GetSpriteShown(), "Sprite201");
  Tick(60);
  EXPECT_FLOAT_EQ(kind->GetAnchor().x, kind->GetAltTFX());  // spread along the one line
  EXPECT_FLOAT_EQ(waves->GetPath(1).GetRowY(), 1.0f);
  waves->ClearWaveAnnouncer(announcer.get());
  const HUD_WaveProgressIcon* dot = waves->RegisterCreatureSpawned(1, Creature()->GetCreatureData());
  ASSERT_NE(dot, nullptr);
  // At the smallest height a walking creature is a small dot, whereas the announced kinds above
  // kept their sprite at the large size.
  EXPECT_FLOAT_EQ(dot->GetIconSize(), HUD_WaveProgressIcon::IconSizeS);
  EXPECT_EQ(dot->GetSpriteShown(), HUD_WaveProgressIcon::DotSprite);
}

TEST_F(WaveProgressTest, APointerDragOnTheDrawnPanelResizesIt) {
  // The UI system is static and outlives a test, so it is reset here and again at the end to keep
  // state from leaking between tests.
  engine::UISystem::Reset();
  engine::UISystem::SetScreenSize(540, 960);
  auto* view = waves->gameObject().AddComponent<ug::HUD_WaveProgressView>();
  runner->RegisterPathIndex(0);
  Announce({{0, {KindA}}});
  view->Bind(waves);
  ASSERT_TRUE(view->canvas->activeSelf());
  ASSERT_FLOAT_EQ(waves->GetHeight(), 140);
  engine::Input in;
  in.SetScreenSize(540, 960);
  // Down inside the panel (top left, below the game bar), then 80 px down the screen.
  const engine::Vector2 at(200, 960 - 96 - 40);
  // One frame in order: the UI handles the input, the input moves on to its next frame, the
  // display steps and the view redraws from the result.
  auto frame = [&] {
    engine::UISystem::ProcessInput(in);
    in.BeginFrame();
    Tick(1);
    view->Sync();
  };
  in.PointerDown(1, at);
  frame();
  EXPECT_TRUE(engine::UISystem::IsPointerOverUI(0));  // the camera leaves it alone
  // Screen y grows upwards, so subtracting dy moves the pointer down. The 80 px make 140 + 80 =
  // 220, which snaps to 210.
  for (int dy = 20; dy <= 80; dy += 20) {
    in.PointerMove(1, at - engine::Vector2(0, static_cast<float>(dy)));
    frame();
  }
  in.PointerUp(1, at - engine::Vector2(0, 80));
  frame();
  Tick(30);
  EXPECT_FLOAT_EQ(waves->GetHeight(), 210);
  // Dragging up from there shrinks it to the single line.
  const engine::Vector2 on(200, 960 - 96 - 100);
  in.PointerDown(2, on);
  frame();
  // Two moves of 70 px upwards take 140 off the height, and 210 - 140 lands exactly on 70.
  in.PointerMove(2, on + engine::Vector2(0, 70));
  frame();
  in.PointerMove(2, on + engine::Vector2(0, 140));
  frame();
  in.PointerUp(2, on + engine::Vector2(0, 140));
  frame();
  Tick(30);
  EXPECT_FLOAT_EQ(waves->GetHeight(), 70);
  engine::UISystem::Reset();
}

}  // namespace
