// Creature path reveals: the path's line material over game time, its colour, and
// paths counted once for colour.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/fx/ShaderParameter.h"
#include "game/level/LE_Level_CreaturePath.h"
#include "tests/game/level/LEStoryFixture.h"

using namespace ug;
using namespace ugtest;

namespace {

// Scripts path reveals through real level events and reads the results back from each path's line
// material. Path builds the event record, BuildLevel turns the records into a running level,
// AddLines gives the paths something to draw, and Frames then moves game time on. BuildLevel has
// to come before AddLines, which uses the level data and the runner it leaves behind.
GDLEItem Path(int32_t id, int32_t next, int32_t pathId, float seconds, float durationToNext = -1) {
  GDLEItem r = Record(id, next, GDLEType::LEVEL_CreaturePath, durationToNext);
  r.SetB(LEVEL_CreaturePath::B_Enable, true);
  r.SetB(LEVEL_CreaturePath::B_CamFollow, true);
  r.SetI(LEVEL_CreaturePath::I_PathId, pathId);
  r.SetF(LEVEL_CreaturePath::F_RevealSpeed, seconds);
  return r;
}

class CreaturePathTest : public StoryTest {
 protected:
  // Returns null for a path without a line, so AddLines must have run before a test reads colours
  // or the reveal value.
  engine::Material* LineMaterial(int path) {
    auto* line = data->TheCreaturePathGroup[static_cast<size_t>(path)]->GetComponent<engine::LineRenderer>();
    return line ? line->material() : nullptr;
  }
  void AddLines() {
    for (engine::GameObject* p : data->TheCreaturePathGroup) {
      auto* line = p->AddComponent<engine::LineRenderer>();
      // Each line gets a material of its own, so the colour and reveal of one path cannot show up
      // on another.
      line->SetSharedMaterial(std::make_shared<engine::Material>());
      // Hidden first, so a later active state can only come from the reveal event.
      p->SetActive(false);
    }
    runner->SetPathColours({engine::Color(1, 0, 0, 1), engine::Color(0, 1, 0, 1)});
  }
};

TEST_F(CreaturePathTest, RevealRunsOverItsSecondsOfGameTimeInThePathsColour) {
  BuildLevel({Start(2), Path(2, 3, 1, 2, 0.5f), Step(3, 0, -1)}, 1, 4, 2);
  AddLines();
  Frames(1);
  EXPECT_TRUE(data->TheCreaturePathGroup[1]->activeSelf());
  EXPECT_FALSE(data->TheCreaturePathWalker->activeSelf());
  engine::Material* m = LineMaterial(1);
  EXPECT_EQ(m->GetColor(ShaderParameter::CreaturePathColor), engine::Color(1, 0, 0, 1));
  Frames(60);
  EXPECT_NEAR(m->GetFloat(ShaderParameter::CreaturePathReveal), 0.5f, 0.02f);
  EXPECT_EQ(CountOf("PreRun:3"), 1);  // started early by its DurationToNextId
  // 119 frames have now run, just short of the 120 that two seconds take; the next three cross
  // that mark.
  Frames(58);
  EXPECT_EQ(Event<LE_Level_CreaturePath>(2).GetStatus(), LEStatus::Running);
  Frames(3);
  EXPECT_EQ(Event<LE_Level_CreaturePath>(2).GetStatus(), LEStatus::Finished);
  EXPECT_FLOAT_EQ(m->GetFloat(ShaderParameter::CreaturePathReveal), 1.0f);
  EXPECT_EQ(CountOf("PreRun:3"), 1);  // not started a second time
}

TEST_F(CreaturePathTest, RevealingTheSamePathTwiceTakesOneColourIndex) {
  BuildLevel({Start(2), Path(2, 3, 1, 0.1f), Path(3, 4, 1, 0.1f), Path(4, 0, 0, 0.1f)}, 1, 4, 2);
  AddLines();
  Frames(1);
  // Two of the three records name path 1, so they count once. Index follows the order of first
  // reveal, not the path number: path 1 gets 0 and path 0 gets 1.
  EXPECT_EQ(runner->ActivePathCount(), 2);
  EXPECT_EQ(runner->PathIdToPathIndex(1), 0);
  EXPECT_EQ(runner->PathIdToPathIndex(0), 1);
  // Three reveals of 0.1 s need about 18 frames, so the last one has set its colour by now. Path 0
  // has index 1 and takes the second colour, green.
  Frames(30);
  EXPECT_EQ(LineMaterial(0)->GetColor(ShaderParameter::CreaturePathColor), engine::Color(0, 1, 0, 1));
}

}  // namespace
