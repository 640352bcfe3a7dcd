// Runner services: level values, trunk damage with shake and heartbeat, mana,
// generators, audio fades, pause and speed, path colours, one-shot placements.
#include <gtest/gtest.h>

#include "engine/core/Wiring.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/FrameClock.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDCreature.h"
#include "game/level/LESpecificData.h"
#include "game/player/LevelStatusInfo.h"
#include "game/splines/VNTLinearSplineW.h"
#include "tests/game/level/LevelRunnerFixture.h"

using namespace ug;
using ugtest::LevelStart;
using ugtest::Start;
using ugtest::Step;

namespace {

// Calls the runner's services directly on a level that does not end by itself, then reads back the
// runner's values, the HUD's state, the audio sources and the clock. Running() steps one frame, so
// the start record has been applied before a test calls anything. Creatures, the wave announcer
// and the camera are small fakes that hand out fixed data or note what they were told; they are
// locals of a test and the runner gets plain pointers to them. Times are counted in frames, 60 to
// a second.
class FakeCreature : public LECreatureHooks {
 public:
  explicit FakeCreature(float damage, float hp = 10, float points = 5) {
    data.Damage = damage;
    data.HP = hp;
    data.Points = points;
  }
  // Points into the fake itself, so a test can change the data between calls.
  const GDCreatureItem* GetCreatureData() const override { return &data; }
  bool IsStateActive() const override { return active; }
  engine::Vector3 GetPosition() const override { return position; }
  void SetCurse(float) override {}
  GDCreatureItem data;
  bool active = true;
  engine::Vector3 position{0.0f};
};

class ServicesTest : public ugtest::LevelRunnerTest {
 protected:
  // A runner whose script never ends, set up by its first frame.
  LEManager& Running(float hp = 10, float maxHp = 10, float mana = 20, float regen = 0.5f) {
    // The endless step keeps the script from winning, so a level ends here just when the trunk's
    // health runs out.
    Build({LevelStart().Next(2).HP(hp).MaxHP(maxHp).Mana(mana).ManaRegen(regen), Step(2, 0, -1)});
    Frames(1);
    return *runner;
  }
};

TEST_F(ServicesTest, StartRecordMinusOneKeepsTheDefaultsAndTheTrunkTotalIsTheDefaultMaximum) {
  // In a start record -1 leaves the runner's own value: maximum 10, mana 20, regeneration 0.5. The
  // health has no such default and stays at -1, yet the fraction reads as full.
  LEManager& r = Running(-1, -1, -1, -1);
  EXPECT_FLOAT_EQ(r.TrunkHP(), -1);
  EXPECT_FLOAT_EQ(r.TrunkMaxHP(), 10);
  EXPECT_FLOAT_EQ(r.SpiritMana(), 20);
  EXPECT_FLOAT_EQ(r.SpiritManaRegen(), 0.5f);
  EXPECT_FLOAT_EQ(r.GetTrunkHP01(), 1);
  EXPECT_FLOAT_EQ(r.LevelStatus()->totalTrunkHP, 10);
  // With no health set, the first hit loses the level.
  r.TrunkTakeDamage(1);
  EXPECT_TRUE(r.IsLevelCompleted());
  EXPECT_FALSE(hud->endScreenIsWin);
}

TEST_F(ServicesTest, StartRecordValuesReplaceTheDefaults) {
  LEManager& r = Running(8, 12, 50, 1);
  EXPECT_FLOAT_EQ(r.TrunkHP(), 8);
  EXPECT_FLOAT_EQ(r.TrunkMaxHP(), 12);
  EXPECT_FLOAT_EQ(r.SpiritMana(), 50);
  EXPECT_FLOAT_EQ(r.SpiritManaRegen(), 1);
  // The total follows the maximum of 12, not the starting health of 8.
  EXPECT_FLOAT_EQ(r.LevelStatus()->totalTrunkHP, 12);
}

TEST_F(ServicesTest, ShakePowerFollowsHealthLeftThenDamage) {
  // Health left after the hit decides first, out of a maximum of 100: 10 - 1 leaves 0.09 for full
  // power, 18 - 1 leaves 0.17 for 0.8. From 0.2 up the damage decides: 6 gives 1.0, 3 and 2.5 give
  // 0.7, and 1 gives 0.4.
  struct Case {
    float hp, damage, power;
  } cases[] = {{50, 6, 1.0f}, {50, 3, 0.7f}, {50, 2.5f, 0.7f}, {50, 1, 0.4f},
               {10, 1, 1.0f}, {18, 1, 0.8f}, {21, 1, 0.4f}};  // 20 % left is not below 0.2
  LEManager& r = Running(100, 100);
  for (const Case& c : cases) {
    // Sets the health anew, so that no case depends on the damage of the one before.
    r.Economy().SetTrunkHP(c.hp);
    r.TrunkTakeDamage(c.damage);
    EXPECT_FLOAT_EQ(r.LastShakePower(), c.power) << "hp " << c.hp << " damage " << c.damage;
  }
  // One vibration for each of the seven cases.
  EXPECT_EQ(host.vibrations, 7);  // no settings: vibration is on by default
}

TEST_F(ServicesTest, TrunkHitsAfterTheKillingBlowChangeNothing) {
  LEManager& r = Running(2, 10);
  // With 2 health the first hit of 1.5 leaves 0.5 and the second ends the level; the health stops
  // at 0 instead of going to -1.
  FakeCreature a(1.5f), b(1.5f), c(1.5f);
  r.CreatureWin(&a);
  EXPECT_FALSE(r.IsLevelCompleted());
  r.CreatureWin(&b);
  EXPECT_TRUE(r.IsLevelCompleted());
  EXPECT_FLOAT_EQ(r.TrunkHP(), 0);
  // Noted after the killing blow, so that the check below sees just what the later calls add.
  const int shakes = host.vibrations;
  r.CreatureWin(&c);
  r.CreatureLose(&c);
  r.AddManaFromCreatureDefeat(30);
  EXPECT_EQ(host.vibrations, shakes);
  EXPECT_FLOAT_EQ(r.LevelStatus()->currPoint_CreaturePoint, 0);
  EXPECT_FLOAT_EQ(r.SpiritMana(), 20);
  EXPECT_EQ(CountOf("LevelCompleted:2:lost"), 1);
}

TEST_F(ServicesTest, DefeatedCreaturesPayPointsAndManaWithAPulse) {
  LEManager& r = Running();
  FakeCreature a(1, 30, 7);
  // Pays points but no mana: the final 45 is 20 + 10 + 15, all from the two calls below.
  r.CreatureLose(&a);
  EXPECT_FLOAT_EQ(r.LevelStatus()->currPoint_CreatureHP, 30);
  EXPECT_FLOAT_EQ(r.LevelStatus()->currPoint_CreaturePoint, 7);
  r.AddManaFromCreatureDefeat(10);
  // The size of the pulse depends on the amount paid: 10 gives 1.5, 15 gives 2.5.
  EXPECT_FLOAT_EQ(game->manaFontSize, 1.5f);
  r.AddManaFromCreatureDefeat(15);
  EXPECT_FLOAT_EQ(game->manaFontSize, 2.5f);
  EXPECT_FLOAT_EQ(r.SpiritMana(), 45);
}

TEST_F(ServicesTest, TwoHitsTwoSecondsApartGiveOneEightSecondHeartbeat) {
  LEManager& r = Running(100, 100);
  r.TrunkTakeDamage(1);
  Frames(30);
  EXPECT_NEAR(r.Audio().Heartbeat().volume, 1.0f, 1e-4f);
  Frames(90);
  // Two seconds in (30 + 90 frames), while the heartbeat still plays. It must neither restart the
  // sound nor push back its end.
  r.TrunkTakeDamage(1);
  Frames(354);  // 7.9 s after the first hit
  EXPECT_TRUE(r.Audio().Heartbeat().IsPlaying());
  // Now 486 frames, or 8.1 s, after the first hit; had the second hit extended the heartbeat, it
  // would still be playing.
  Frames(12);
  EXPECT_FALSE(r.Audio().Heartbeat().IsPlaying());
  EXPECT_FALSE(r.Audio().IsHeartbeatOn());
  EXPECT_EQ(r.Audio().Heartbeat().PlayCount(), 1);
}

TEST_F(ServicesTest, PlayTrackFadesInFromSilenceOrOutThenIn) {
  LEManager& r = Running();
  // Clips are numbered in the order they are added: 0 is Calm, 1 is Battle. PlayTrack takes the
  // track first and the clip second.
  r.Audio().AddClip(LEAudioClip{"Calm", "Audio/Calm", 0});
  r.Audio().AddClip(LEAudioClip{"Battle", "Audio/Battle", 0});
  r.PlayTrack(1, 0);
  Frames(1);
  EXPECT_TRUE(r.Audio().Music().IsPlaying());
  EXPECT_EQ(r.Audio().Music().clip.key, "Calm");
  EXPECT_LT(r.Audio().Music().volume, 0.01f);
  Frames(50);  // the fade adds the fixed step each frame: about 50 frames
  EXPECT_EQ(r.Audio().FadeMode(1), AudioFadeMode::Nothing);
  EXPECT_FLOAT_EQ(r.Audio().Music().volume, 1);

  // The track is already playing, so the old clip has to fade out before the new one may start.
  r.PlayTrack(1, 1);
  Frames(25);
  EXPECT_EQ(r.Audio().Music().clip.key, "Calm");
  // Halfway through the fade the volume is a quarter, not a half: it does not fall in a straight
  // line.
  EXPECT_NEAR(r.Audio().Music().volume, 0.25f, 1e-3f);
  // 52 frames after the call the fade-out is over and the clip has been swapped; the new clip
  // still has its own fade-in to go.
  Frames(27);
  EXPECT_EQ(r.Audio().Music().clip.key, "Battle");
  EXPECT_TRUE(r.Audio().Music().IsPlaying());
  Frames(51);
  EXPECT_EQ(r.Audio().FadeMode(1), AudioFadeMode::Nothing);
  // One start per clip; the fades themselves do not start a source again.
  EXPECT_EQ(r.Audio().Music().PlayCount(), 2);

  r.StopTrack(1);
  // Stopping fades too, so the source is checked after the fade has had its 50 frames.
  Frames(52);
  EXPECT_FALSE(r.Audio().Music().IsPlaying());
  r.PlayTrack(7, 0);  // not a track
  EXPECT_EQ(r.Audio().FadeMode(1), AudioFadeMode::Nothing);
}

TEST_F(ServicesTest, AudioInitSkipsKeysTheCatalogueLacks) {
  GDAssetAudio audio;
  for (const char* key : {"Calm", "Battle"}) {
    AssetData_Audio a;
    a.key = key;
    a.value = std::string("Audio/") + key;
    audio.AssetList.push_back(a);
  }
  // Called once the list is complete, before the runner looks up a key.
  audio.UpdateInternalData();
  host.audio = &audio;
  GDLEItem init = ugtest::Record(2, 3, GDLEType::AUDIO_Init);
  init.SetSArray({"Calm", "Missing", "Battle"});
  GDLEItem track = ugtest::Record(3, 4, GDLEType::AUDIO_Track);
  track.SetB(AUDIO_Track::B_Play, true);
  track.SetI(AUDIO_Track::I_TrackId, 0);
  // Counts the clips that were loaded, not the keys in the record: with Missing left out, Battle
  // is number 1 although it stands third in the list.
  track.SetI(AUDIO_Track::I_ClipIdx, 1);
  engine::LogCapture log;
  Build({Start(2), init, track, Step(4, 0, -1)});
  Frames(3);
  ASSERT_EQ(runner->Audio().Clips().size(), 2u);
  EXPECT_EQ(runner->Audio().Ambient().clip.key, "Battle");
  EXPECT_TRUE(log.Has("LEManager: audio key not in the catalogue: Missing"));
}

TEST_F(ServicesTest, PauseDuringATalkingHeadKeepsTheGameStoppedUntilTheDialogueEnds) {
  LEManager& r = Running();
  // The dialogue and the pause menu stop the game independently. Resuming closes the menu but
  // leaves the clock at 0, and the next-wave panel and normal speed come back when the dialogue
  // ends.
  r.OnTalkingHeadWithPause(true);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  r.OnGamePause();
  EXPECT_TRUE(hud->pauseMenuShown);
  EXPECT_FALSE(game->nextButtonPanelActive);
  r.OnGameResume();
  EXPECT_FALSE(hud->pauseMenuShown);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  r.OnTalkingHeadWithPause(false);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(game->nextButtonPanelActive);
}

TEST_F(ServicesTest, SpeedButtonsSwitchTheClockAndTheShownButton) {
  LEManager& r = Running();
  r.OnSpeedUpButton();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);
  // The button on show is the one that leads back: at double speed the normal-speed button, at
  // normal speed the speed-up button.
  EXPECT_TRUE(game->speedNormButtonShown);
  EXPECT_FALSE(game->speedUpButtonShown);
  r.SpeedNormalIfSpedUp();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(game->speedUpButtonShown);
  r.SetNextButtonPanelVisibility(false);
  EXPECT_FALSE(game->nextButtonPanelActive);
}

// Counts how often it is told to go on; the other calls do nothing, and the wave index is a fixed
// 1.
class FakeAnnouncer : public LEAnnouncerHooks {
 public:
  int32_t GetWaveIndex() const override { return 1; }
  void SetWaveIndex(int32_t) override {}
  void AddWave(LE*) override {}
  void UpdateWaveInfo() override {}
  void OnContinue() override { ++continued; }
  int continued = 0;
};

TEST_F(ServicesTest, NextWaveButtonReleasesTheWaitingAnnouncerOnce) {
  LEManager& r = Running();
  FakeAnnouncer announcer;
  r.SetWaitingAnnouncer(&announcer);
  // With an announcement up, the panel opened on the next line also shows the next-wave button.
  r.SetWaveAnnounceIsUp(true);
  r.ShowNextButtonPanel();
  EXPECT_TRUE(game->nextWaveButtonShown);
  r.OnNextWaveButton();
  // The first press has already released the announcer and hidden the button, so a second press
  // must not continue it twice.
  r.OnNextWaveButton();
  EXPECT_EQ(announcer.continued, 1);
  EXPECT_FALSE(game->nextWaveButtonShown);
  EXPECT_EQ(hud->sfxPlayed.back(), "acNextWave");
}

TEST_F(ServicesTest, ThreeGeneratorsShareTheSeedHashAndTheSeedCanBeOverridden) {
  LEManager& r = Running();
  // Built from the same hash as the runner's generators, so its first number is what each of them
  // must give first.
  engine::Pcg32 expected(engine::StringHash32("seed"));
  const uint32_t first = expected.NextUInt();
  EXPECT_EQ(r.LevelSeed(), engine::StringHash32("seed"));
  // The loop variable is a copy, so drawing from it does not move the runner's own generators on.
  for (engine::Pcg32 g : {r.Random().WaveGenerator(), r.Random().MechanicGenerator(), r.Random().MoveHereGenerator()})
    EXPECT_EQ(g.NextUInt(), first);
  // The float range leaves out its upper end, and so does the whole-number one below:
  // WaveRandom(3) gives 0, 1 or 2.
  const float m = r.MechanicRandom(2.0f, 4.0f);
  EXPECT_GE(m, 2.0f);
  EXPECT_LT(m, 4.0f);
  const int w = r.WaveRandom(3);
  EXPECT_GE(w, 0);
  EXPECT_LT(w, 3);
  r.SetSeedOverride("7");
  // The seed passed here is still "seed"; the override is applied when the level is set up and
  // wins over it.
  r.InitLevel(-1, -1, -1, -1, "seed", false);
  EXPECT_EQ(r.LevelSeed(), engine::StringHash32("7"));
}

TEST_F(ServicesTest, PathRegistrationKeepsOneIndexPerPathAndCapsAtFive) {
  LEManager& r = Running();
  r.SetPathColours({engine::Color(1, 0, 0, 1), engine::Color(0, 1, 0, 1)});
  EXPECT_EQ(r.RegisterPathIndex(3), 0);
  // Registering path 3 again gives back its index instead of using up a second one.
  EXPECT_EQ(r.RegisterPathIndex(3), 0);
  EXPECT_EQ(r.ActivePathCount(), 1);
  EXPECT_EQ(r.PathIdToPathIndex(3), 0);
  EXPECT_EQ(r.PathIdToPathIndex(4), -1);
  EXPECT_EQ(r.GetPathColorByIndex(0), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(r.GetPathColorByIndex(1), engine::Color(0, 0, 0, 1));  // not registered
  // Takes indices 1 to 4. With path 3 at index 0 the five places are full, so path 9 is refused
  // with -1 and a log line.
  for (int id : {5, 6, 7, 8}) r.RegisterPathIndex(id);
  // Path 6 holds index 2, but just two colours were given, so the answer is black rather than a
  // read past the list.
  EXPECT_EQ(r.GetPathColorByIndex(2), engine::Color(0, 0, 0, 1));  // beyond the list
  engine::LogCapture log;
  EXPECT_EQ(r.RegisterPathIndex(9), -1);
  EXPECT_EQ(r.ActivePathCount(), 5);
  EXPECT_TRUE(log.HasPart("more than five creature paths"));
}

TEST_F(ServicesTest, CreatureRangeNeedsAnActiveCreatureInsideTheRadius) {
  LEManager& r = Running();
  FakeCreature c(1);
  c.position = engine::Vector3(3, 0, 0);
  EXPECT_TRUE(r.IsCreatureInRange(&c, engine::Vector3(0.0f), 3.5f));
  // The creature is exactly 3 away, and a creature on the radius itself counts as outside.
  EXPECT_FALSE(r.IsCreatureInRange(&c, engine::Vector3(0.0f), 3.0f));
  c.active = false;
  EXPECT_FALSE(r.IsCreatureInRange(&c, engine::Vector3(0.0f), 3.5f));
}

TEST_F(ServicesTest, CameraMovesToItsPathOnceAndAvatarPlacementNeedsTheAvatar) {
  // Notes the points it is sent. It is declared ahead of the runner's use of it and lives to the
  // end of the test, since the runner is given its address.
  struct Focus : LECameraFocusHooks {
    void SetCylinderCamera(engine::GameObject*) override {}
    void SetFocusPoint(const engine::Vector3& p, bool animate) override {
      points.push_back(p);
      animated = animate;
    }
    std::vector<engine::Vector3> points;
    bool animated = true;
  } focus;
  LEManager& r = Running();
  r.AttachCameraFocus(&focus);
  Vantor::VNTLinearSplineW spline;
  // Control points at y = 0 to 20, so a point's height equals its number and the focus point can
  // be read off directly.
  for (int i = 0; i < 21; ++i) {
    Vantor::VNTLinearSplineWCP cp;
    cp.Position = engine::Vector3(0, static_cast<float>(i), 0);
    spline.CPList.push_back(cp);
  }
  EXPECT_TRUE(r.MoveCameraToPosition(spline));
  // The first call used up the move: this one reports false and sends no second point.
  EXPECT_FALSE(r.MoveCameraToPosition(spline));
  ASSERT_EQ(focus.points.size(), 1u);
  EXPECT_FLOAT_EQ(focus.points[0].y, 19);  // 0.95 x 20 control points
  EXPECT_FALSE(focus.animated);
  EXPECT_FALSE(r.OnPathInitMoveAvatarToPosition(nullptr));  // the level has no avatar
  r.MarkAvatarAsMoved();
  // Once the avatar is marked as moved the answer is true, even with a null path.
  EXPECT_TRUE(r.OnPathInitMoveAvatarToPosition(nullptr));
}

TEST_F(ServicesTest, SystemObjectsSitUnderTheirParentAndImpactsArePlaced) {
  engine::GameObject* parent = world.CreateGameObject("SystemPrefabs");
  Build({Start(2), Step(2, 0, -1)});
  // Handed over before the first frame, by the end of which the impacts and the range indicator
  // hang under it.
  runner->SetSystemObjectsParent(parent);
  Frames(1);
  ASSERT_NE(runner->BulletImpact(1), nullptr);
  EXPECT_EQ(runner->BulletImpact(1)->parent(), parent);
  // Asking for a kind without an impact object gives null.
  EXPECT_EQ(runner->BulletImpact(3), nullptr);
  ASSERT_NE(runner->TowerRangeIndicator(), nullptr);
  EXPECT_EQ(runner->TowerRangeIndicator()->parent(), parent);
  runner->SpawnImpactForward(1, engine::Vector3(1, 2, 3), engine::Vector3(0, 0, 1));
  runner->SpawnImpactUp(1, engine::Vector3(0.0f), engine::Vector3(0, 1, 0));
  EXPECT_EQ(runner->ImpactEmitCount(1), 21);
  // Both the system objects' parent and the HUD's object are switched off; ShowForCutscene must
  // bring them back.
  runner->HideForCutscene();
  EXPECT_FALSE(parent->activeSelf());
  EXPECT_FALSE(hud->gameObject().activeSelf());
  runner->ShowForCutscene();
  EXPECT_TRUE(parent->activeSelf());
  EXPECT_FALSE(runner->IsInCutscene());
}

TEST_F(ServicesTest, ASecondRunnerInTheWorldIsAWiringMistake) {
  if (!engine::WiringChecked()) GTEST_SKIP() << "wiring mistakes only log in this build";
  LEManager& first = Running();
  // The death test runs the statement in a child process, so in this process the second runner
  // does not exist and the session still names the first.
  EXPECT_DEATH(world.CreateGameObject("Other")->AddComponent<LEManager>(), "a second LEManager in one world");
  EXPECT_EQ(session.RunnerInPlay(), &first);
}

// What opened a level finds its runner through the session: set when the runner
// wakes, cleared when its scene goes, and a runner of another world counts apart.
TEST_F(ServicesTest, TheSessionKnowsItsRunnerInPlayUntilItGoes) {
  EXPECT_EQ(session.RunnerInPlay(), nullptr);
  LEManager& r = Running();
  EXPECT_EQ(session.RunnerInPlay(), &r);
  {
    // This runner is given no session and lives in a world of its own, so it must neither count as
    // a second runner nor change what the session knows.
    engine::World other;
    engine::GameObject* elsewhere = other.CreateGameObject("Elsewhere");
    EXPECT_NE(elsewhere->AddComponent<LEManager>(), nullptr);  // not a second runner of this world
  }
  // The other world is gone by now; the test's world is made current again before its objects are
  // touched.
  world.MakeCurrent();
  world.Destroy(&r.gameObject());
  // The runner is looked for a frame after the call, when the destruction has been carried out.
  Frames(1);
  EXPECT_EQ(session.RunnerInPlay(), nullptr);
}

}  // namespace
