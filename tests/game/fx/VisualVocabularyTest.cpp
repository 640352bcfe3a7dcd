// The shared parameter vocabulary, cutscene hooks, colours and screen capture.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/fx/AnimatorParameter.h"
#include "game/fx/GroveArt.h"
#include "game/fx/ScenicBehaviour.h"
#include "game/fx/ScreenToTexture.h"
#include "game/fx/ShaderParameter.h"
#include "game/fx/SharedColors.h"

using namespace engine;
using namespace ug;

namespace {

// Each constant must equal the id the engine gives for the name the shaders or animators use.
// Several names differ from their constants, odd spellings included, so renaming a constant to
// match its string, or the reverse, is not a harmless tidy-up.
TEST(VisualVocabulary, NamesResolveToTheEngineIds) {
  struct Case {
    int id;
    const char* name;
  };
  const Case shader[] = {{ShaderParameter::TreeDamage, "_Damage"},
                         {ShaderParameter::CLHeartTime, "_CLHeart"},
                         {ShaderParameter::Ula_RangeIntensity, "_RangeVisibilty"},
                         {ShaderParameter::TowerLevelNorm, "_Normal_Val"},
                         {ShaderParameter::CreaturePathReveal, "_Reveal"},
                         {ShaderParameter::CreaturePathColor, "_TintColor"},
                         {ShaderParameter::eTaro_EmissiveIntensity, "_Emissive_Intensity"}};
  // The name goes into the message because a bare id would not tell which case failed.
  for (const Case& c : shader) EXPECT_EQ(c.id, Shader::PropertyToID(c.name)) << c.name;
  // Names shared by several parameters give one id.
  EXPECT_EQ(ShaderParameter::TowerLevel, ShaderParameter::TowerLevelIndicator);
  EXPECT_EQ(ShaderParameter::TowerPlacementFade, ShaderParameter::BulletChainFade);
  // Guards against the equalities above holding merely because every name gives the same id.
  EXPECT_NE(ShaderParameter::TowerLevel, ShaderParameter::TowerPowerUp);
  EXPECT_EQ(ug::AnimatorParameter::AvatarMoveFoward, Animator::StringToHash("Movement"));
  EXPECT_EQ(ug::AnimatorParameter::CreatureFall, Animator::StringToHash("dead"));
  EXPECT_EQ(ug::AnimatorParameter::MMRewardAnimTime, Animator::StringToHash("MMRewardAnimTime"));
  EXPECT_EQ(StarColor::StarOff, Color(1, 1, 1, 0.2f));
  EXPECT_EQ(BrushBG::Color_Off, Color(1, 1, 1, 0.5f));
}

// Both interfaces write to one list, so a single comparison covers which hooks ran, how often and
// in what order across the two.
struct Listener : CutsceneListener, RewardDismissListener {
  std::vector<std::string> calls;
  void NotifyScenicAnimCompleted() override { calls.push_back("scenic"); }
  void NotifyCutsceneFadeOut() override { calls.push_back("fade"); }
  void NotifyCutsceneAnimCompleted() override { calls.push_back("ended"); }
  void DismissReward() override { calls.push_back("dismiss"); }
};

// Drives the behaviours by hand, without a running state machine, and compares the calls that
// reach the listener. ScenicBehaviour2 picks its call by the state's tag on entry; the other two
// report on exit, here from a state with an unrelated tag.
TEST(VisualVocabulary, StateHooksCallTheRunnerByTag) {
  Listener l;
  CutsceneListener::SetCurrent(&l);
  RewardDismissListener::SetCurrent(&l);
  // Comes before the lookups by name below, which need the behaviours to be known.
  RegisterFxBehaviours();
  auto scenic2 = StateMachineBehaviour::Create("ScenicBehaviour2");
  ASSERT_TRUE(scenic2);
  auto scenic = StateMachineBehaviour::Create("ScenicBehaviour");
  auto reward = StateMachineBehaviour::Create("RewardAnimEndBehaviour");
  ASSERT_TRUE(scenic && reward);
  World world;
  GameObject* go = GameObject::Create("anim");
  Animator* animator = go->AddComponent<Animator>();
  AnimatorStateInfo fade, ended, other;
  const std::string stateName = "State";
  // The infos hold a pointer to the name, so the string must outlive them. All three share it,
  // which leaves the tag hash as the only thing that tells the states apart.
  fade.name = ended.name = other.name = &stateName;
  fade.tagHash = Animator::StringToHash("FadeOut");
  ended.tagHash = Animator::StringToHash("CutsceneEnded");
  other.tagHash = Animator::StringToHash("Idle");
  scenic2->OnStateEnter(*animator, fade, 0);
  scenic2->OnStateEnter(*animator, ended, 0);
  // A tag that is neither of the two adds no entry.
  scenic2->OnStateEnter(*animator, other, 0);
  scenic2->OnStateExit(*animator, fade, 0);  // leaving does nothing for this one
  // Entering adds nothing for this one; the "scenic" entry comes from the exit on the next line.
  scenic->OnStateEnter(*animator, other, 0);
  scenic->OnStateExit(*animator, other, 0);
  reward->OnStateExit(*animator, other, 0);
  // Seven hook calls leave four entries: the untagged entry, the exit of scenic2 and the entry of
  // scenic are the silent ones.
  EXPECT_EQ(l.calls, (std::vector<std::string>{"fade", "ended", "scenic", "dismiss"}));
  // The listener is a local, so both static pointers must be cleared before it goes out of scope.
  // Clearing them also sets up the last call.
  CutsceneListener::SetCurrent(nullptr);
  RewardDismissListener::SetCurrent(nullptr);
  scenic->OnStateExit(*animator, other, 0);  // no listener: nothing happens
}

// A screenshot is a request that the next render fulfils. The sprite stays null until then, and
// afterwards covers the whole 90 x 160 frame with its pivot in the centre.
TEST(VisualVocabulary, ScreenToTextureShowsTheFinishedFrame) {
  World world;
  NullRenderDevice device;
  GameObject* go = GameObject::Create("still");
  auto* image = go->AddComponent<Image>();
  auto* capture = go->AddComponent<ScreenToTexture>();
  capture->theImage = image;
  capture->TakeScreenshot();
  EXPECT_TRUE(capture->pending());
  EXPECT_EQ(image->sprite, nullptr);
  RenderPipeline::Render(device, 90, 160);
  // The lines below go through the sprite pointer, so a missing one has to end the test here.
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite->rect, Vector4(0, 0, 90, 160));
  EXPECT_EQ(image->sprite->pivot, Vector2(0.5f, 0.5f));
  EXPECT_TRUE(image->sprite->texture->mipmaps);
  EXPECT_FALSE(capture->pending());
  // A capture whose component is gone by the end of the frame is dropped safely.
  GameObject* gone = GameObject::Create("gone");
  gone->AddComponent<ScreenToTexture>()->TakeScreenshot();
  Destroy(gone);
  // Ending the frame before rendering makes the component disappear while its request is still
  // queued, which is the order this case is about.
  world.EndFrame();
  RenderPipeline::Render(device, 90, 160);
  EXPECT_EQ(RenderPipeline::pendingCaptures(), 0);
}

}  // namespace

namespace {

// Goes from the shipped model file, where every model has to build, to small faulty inputs. Text
// that is not JSON or has the wrong top level gives no art at all, while bad entries inside a
// readable file cost only themselves.
TEST(GroveArtDefinitions, EveryModelBuildsAndBadFilesAreRefused) {
  auto art = GroveArt::Load(std::filesystem::path(UG_SOURCE_DIR) / "content/art/models.json");
  ASSERT_TRUE(art);
  for (const char* key : {"TowerPeashooter", "TowerSlow", "TowerCannon", "TowerPoison", "TowerChain", "CreatureAnt",
                          "CreatureETaro", "CreatureWasp", "Ula", "Bullet"}) {
    EXPECT_TRUE(art->HasModel(key)) << key;
  }
  // Walks the keys in the file itself, so a model added there is covered without touching the list
  // above.
  for (const std::string& key : art->ModelKeys()) {
    Mesh m = art->BuildModel(key, "Fire", "Chain");
    EXPECT_GT(m.TriangleCount(), 0u) << key;
    // One colour per vertex; the front() call on the ant's colours below also relies on the list
    // not being empty.
    EXPECT_EQ(m.colors.size(), m.positions.size()) << key;
  }
  // Element and kind roles take the palette colours.
  Mesh ant = art->BuildModel("CreatureAnt", "Water");
  EXPECT_EQ(ant.colors.front(), art->ElementColor("Water"));
  // Higher tower levels add bands.
  EXPECT_GT(art->BuildTower("Slow", 3).TriangleCount(), art->BuildTower("Slow", 1).TriangleCount());
  // Placement on the trunk: the model's up is the outward normal.
  Matrix4 m = GroveArt::OnTrunk(4, 3.14159265f / 2, 5);
  // Column 3 is the position and column 1 the model's up axis. At a quarter turn the outward
  // direction is +x, so radius 4 and height 5 give x = 4 and y = 5, and up points along x.
  EXPECT_NEAR(m[3].x, 4, 1e-4);
  EXPECT_NEAR(m[3].y, 5, 1e-4);
  EXPECT_NEAR(m[1].x, 1, 1e-4);
  LogCapture log;
  EXPECT_FALSE(GroveArt::FromJson("{ not json"));
  // This one is valid JSON, but an array where an object is expected.
  EXPECT_FALSE(GroveArt::FromJson("[1, 2]"));
  EXPECT_TRUE(log.HasPart("Art definitions unreadable"));
  // A truncated file is named in the complaint.
  EXPECT_FALSE(GroveArt::FromJson(R"({"models": {"X": [)", "assets/Art/models.json"));
  // The second argument is only a label for the message; the text itself was passed in directly.
  EXPECT_TRUE(log.Has("Art definitions unreadable: assets/Art/models.json: not valid JSON"));
  // Wrong types inside a valid file: a number as shape, a string in a size, a number in place of a
  // part list. The file still loads and X still yields triangles.
  auto odd = GroveArt::FromJson(R"({"models": {"X": [{"shape": 3}, {"shape": "sphere", "size": ["a"]}], "Y": 5}})");
  ASSERT_TRUE(odd);
  EXPECT_GT(odd->BuildModel("X").TriangleCount(), 0u);
  // An unknown key gives an empty mesh and a log line, so callers get a usable value.
  EXPECT_EQ(odd->BuildModel("Missing").TriangleCount(), 0u);
  EXPECT_TRUE(log.Has("Art model not found: Missing"));
}

}  // namespace
