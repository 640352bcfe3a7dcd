// Floating numbers take their curves and duration from the level's curve sets.
#include <gtest/gtest.h>

#include "engine/render/SceneCamera.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/creatures/DamageTextSS.h"
#include "game/hud/DamageTextView.h"
#include "game/creatures/LEManagerPool.h"
#include "game/level/LEPrefabs.h"

using namespace ug;

namespace {

// The world is made current before any object is created in it. The text component is attached by
// hand rather than lent by a pool, so each test drives Set and Step itself.
class DamageTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    text = world.CreateGameObject("Text")->AddComponent<DamageTextSS>();
    text->Init(nullptr);
  }

  engine::World world;
  DamageTextSS* text = nullptr;
};

TEST_F(DamageTextTest, CurveSetsReplaceTheDamageAndManaLooksAndTheDuration) {
  GDAssetAnimCurveData curves;
  AssetData_AnimCurveSet damage;
  damage.key = "DamageText";
  // The order of the list carries the meaning. The first curve is read back as the screen offset
  // and the second as the scale, and the first entry of FloatList becomes the duration.
  damage.CurveList = {GDAnimCurve::Linear(0, 0, 1, 10), GDAnimCurve::Linear(0, 2, 1, 2),
                      GDAnimCurve::Linear(0, 1, 1, 1)};
  damage.FloatList = {0.5f, 0, 0};
  AssetData_AnimCurveSet mana;
  mana.key = "ManaText";
  // The flat scale of 3, against 2 in the damage set, lets the last check tell which set was used.
  mana.CurveList = {GDAnimCurve::Linear(0, 0, 1, 0), GDAnimCurve::Linear(0, 3, 1, 3),
                    GDAnimCurve::Linear(0, 1, 1, 1)};
  curves.AssetList = {damage, mana};
  curves.UpdateInternalData();
  text->SetTuning(FloatingTextTuning::From(&curves));
  EXPECT_FLOAT_EQ(text->Tuning().duration, 0.5f);

  // The last argument picks the look: true takes the damage curves, false the mana curves. The
  // number loses its fraction, so 7.8 becomes 7, and the text starts 0.15 along the given
  // direction, which takes y from 2 to 2.15.
  text->Set(engine::Vector3(1, 2, 3), engine::Vector3(0, 1, 0), 7.8f, engine::Color(1, 0, 0, 1), true);
  EXPECT_EQ(text->GetDamage(), 7);
  EXPECT_FLOAT_EQ(text->GetScale(), 2);
  EXPECT_FLOAT_EQ(text->GetPosition().z, 3);  // no jitter with a zero range
  EXPECT_FLOAT_EQ(text->GetPosition().y, 2.15f);
  // The curve is sampled at elapsed seconds, not at the fraction of the duration: 0.25 on a line
  // from 0 to 10 gives 2.5, where half of the 0.5 duration would give 5.
  text->Step(0.25f);
  EXPECT_FLOAT_EQ(text->GetScreenOffsetY(), 2.5f);
  text->Step(0.3f);  // past the set's duration
  EXPECT_FALSE(text->gameObject().activeSelf());

  // The text ran out in the step before, so this also shows that Set makes a finished text active
  // again and can switch its look.
  text->Set(engine::Vector3(0, 0, 0), engine::Vector3(0, 1, 0), 10, engine::Color(0, 0, 1, 1), false);
  EXPECT_FLOAT_EQ(text->GetScale(), 3);  // the mana look
  EXPECT_TRUE(text->gameObject().activeSelf());
}

TEST(DamageTextViewTest, ShownNumbersAreLabelsWhereTheCameraSeesThemAndHiddenBehindIt) {
  engine::World world;
  world.MakeCurrent();
  engine::GameObject* camObject = world.CreateGameObject("MainCamera");
  auto* cam = camObject->AddComponent<engine::SceneCamera>();
  cam->camera.SetPixelSize(800, 600);
  LEPrefabs prefabs;
  prefabs.Register(DamageTextSS::PrefabKey, &DamageTextSS::Build);
  auto* pool = world.CreateGameObject("Pool")->AddComponent<LEManagerPool>();
  pool->SetPrefabs(&prefabs);
  // The camera is set before the preload because the texts are handed it while they are being
  // pooled.
  pool->TextCamera = camObject;
  pool->PreloadDamageTextSS(2);
  auto* view = pool->gameObject().AddComponent<DamageTextView>();
  view->Bind(pool);
  // The first Sync after Bind makes one label for each pooled text, shown or not, hence two labels
  // before a number has been added.
  view->Sync();
  ASSERT_EQ(view->labels.size(), 2u);

  pool->AddManaTextSS(engine::Vector3(0, 0, 10), engine::Vector3(0, 0, 0), 12);  // ahead of the camera
  pool->AddManaTextSS(engine::Vector3(0, 0, -10), engine::Vector3(0, 0, 0), 3);  // behind it
  view->Sync();
  int shown = 0;
  // Both texts are active in the pool by now, so a hidden label can only come from the position
  // test against the camera. The value 12 belongs to the text ahead and 3 to the one behind, which
  // makes a mix-up visible.
  for (auto& [text, label] : view->labels) {
    if (!label->gameObject().activeSelf()) continue;
    ++shown;
    EXPECT_EQ(label->text, "12");
    EXPECT_EQ(label->color, pool->ColorManaText);
  }
  EXPECT_EQ(shown, 1);
}

}  // namespace
