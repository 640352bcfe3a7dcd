/*
 * Fills asset catalogues by hand, runs their build step and checks what reads by key, tag or curve
 * give back, then covers curve set editing and Hermite evaluation. A catalogue's AssetList is the
 * source: it is filled first, and UpdateInternalData or PickCurves runs before the reads. The
 * build's return value and the reads are checked separately, because a build can fail and still
 * answer.
 */
#include "game/data/GDAssetCatalogue.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace ug {
namespace {

AssetData_Prefab Prefab(const std::string& key, GDATag tag) {
  AssetData_Prefab p;
  p.key = key;
  p.tag = tag;
  p.value = "prefabs/" + key;
  return p;
}

TEST(GDAssetCatalogue, LookupByKeyAndTag) {
  GDAssetPrefab cat;
  cat.AssetList = {Prefab("TowerSlow", GDATag::Tower), Prefab("Ula", GDATag::Manual),
                   Prefab("TowerCannon", GDATag::Tower)};
  ASSERT_TRUE(cat.UpdateInternalData());
  ASSERT_NE(cat.GetAsset("Ula"), nullptr);
  EXPECT_EQ(*cat.GetAsset("Ula"), "prefabs/Ula");
  EXPECT_EQ(cat.GetAsset("Nope"), nullptr);

  auto towers = cat.GetAssetByTag(GDATag::Tower);
  ASSERT_TRUE(towers.has_value());
  ASSERT_EQ(towers->size(), 2u);
  EXPECT_EQ((*towers)[0]->key, "TowerSlow");
  EXPECT_EQ((*towers)[1]->key, "TowerCannon");
  EXPECT_FALSE(cat.GetAssetByTag(GDATag::Projectile).has_value());
}

TEST(GDAssetCatalogue, DuplicateKeyFailsTheLookupBuild) {
  GDAssetSprite cat;
  AssetData_Sprite a;
  a.key = "GoldIcon";
  a.value = "first";
  AssetData_Sprite b = a;
  b.value = "second";
  cat.AssetList = {a, b};
  engine::LogCapture log;
  EXPECT_FALSE(cat.UpdateInternalData());
  EXPECT_TRUE(log.Has("Duplicate asset key \"GoldIcon\" in GDASprite"));
  // The failed build keeps the first entry, so a read still gives "first" and never "second".
  EXPECT_EQ(*cat.GetAsset("GoldIcon"), "first");
}

TEST(AssetData_AnimCurveSet, EditingOperations) {
  AssetData_AnimCurveSet set;
  ASSERT_EQ(set.GetCurveCount(), 1);
  EXPECT_EQ(set.CurveNameList[0], "Curve 0");
  set.AddCurve();
  set.AddCurve();
  EXPECT_EQ(set.CurveNameList, (std::vector<std::string>{"Curve 0", "Curve 1", "Curve 2"}));
  // Indexes 7 and -1 lie outside the three curves; removal ignores them and the count stays 3.
  set.RemoveCurve(7);
  set.RemoveCurve(-1);
  EXPECT_EQ(set.GetCurveCount(), 3);
  set.RemoveCurve(1);
  // Names are not renumbered after a removal: "Curve 2" moves to index 1 under its old name.
  EXPECT_EQ(set.CurveNameList, (std::vector<std::string>{"Curve 0", "Curve 2"}));
  set.SetCurveName(1, "Scale");
  EXPECT_EQ(set.CurveNameList[1], "Scale");

  EXPECT_EQ(set.GetFloatCount(), 0);
  set.AddFloat();
  set.AddFloat();
  EXPECT_EQ(set.FloatNameList, (std::vector<std::string>{"Float 0", "Float 1"}));
  EXPECT_EQ(set.FloatList, (std::vector<float>{0, 0}));
  set.SetFloat(1, 1.2f);
  set.SetFloatName(1, "Duration");
  EXPECT_FLOAT_EQ(set.GetFloat(1, 9), 1.2f);
  EXPECT_FLOAT_EQ(set.GetFloat(5, 9), 9.0f);
  set.RemoveFloat(0);
  EXPECT_EQ(set.FloatNameList, (std::vector<std::string>{"Duration"}));

  GDAssetAnimCurveData curves;
  curves.Init();
  EXPECT_EQ(curves.Count(), 1u);
}

TEST(GDAnimCurve, EvaluatesHermiteSegmentsAndClamps) {
  const GDAnimCurve line = GDAnimCurve::Linear(0, 0, 2, 4);
  // The line rises 4 over 2 units, so time 1 gives 2; times outside 0 to 2 hold the end values 0
  // and 4.
  EXPECT_FLOAT_EQ(line.Evaluate(1), 2);
  EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(line.Evaluate(3), 4);
  GDAnimCurve flat;
  flat.keys = {{0, 0, 0, 0}, {1, 1, 0, 0}};
  EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);  // smoothstep midpoint
  // With zero tangents the segment is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125.
  EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);
  EXPECT_EQ(GDAnimCurve{}.Evaluate(0.3f), 0.0f);
}

TEST(GDAssetAnimData, PicksTheTwoDamageTextCurves) {
  GDAssetAnimData data;
  AssetData_AnimData y;
  y.key = "DamageTextPosY";
  y.value = GDAnimCurve::Linear(0, 0, 1, 10);
  data.AssetList = {y};
  // Picking succeeds without a scale curve, whose reads then give 0.
  EXPECT_TRUE(data.PickCurves());
  EXPECT_FLOAT_EQ(data.GetValue_DamageTextPosY(0.5f), 5);
  EXPECT_EQ(data.GetValue_DamageTextScale(0.5f), 0.0f);
}

}  // namespace
}  // namespace ug
