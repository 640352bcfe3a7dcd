// Interface labels that show a translated key follow every language change; labels
// with plain text are left alone.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "game/localisation/LocalisationManager.h"
#include "game/ui/LabelTextInitialiser.h"

namespace {

using namespace ug;

GDStringPack Pack(const std::string& pause) {
  GDStringPack p;
  p.StringList = {{"~HUDPause", pause}, {"1", "one"}};
  return p;
}

TEST(LabelTextInitialiser, ALocalisedLabelFollowsTheLanguage) {
  LocalisationManager loc({{"lang_en.bin", "en", {}, {}}, {"lang_ja.bin", "ja", {}, {}}}, {});
  GDStringPack en = Pack("Pause"), ja = Pack("一時停止");
  ASSERT_TRUE(loc.ApplyLanguagePack(0, 0, &en));
  {
    engine::World world;
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Label>();
    LabelTextInitialiser* t = Localise(label, "~HUDPause");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Key(), "~HUDPause");
    EXPECT_EQ(label->text, "Pause");
    ASSERT_TRUE(loc.ApplyLanguagePack(1, 1, &ja));
    EXPECT_EQ(label->text, "一時停止");
    // Plain text is not a key: it stays as written.
    auto* plain = engine::GameObject::Create("Plain")->AddComponent<engine::Label>();
    Localise(plain, "Score");
    EXPECT_EQ(plain->text, "Score");
    ASSERT_TRUE(loc.ApplyLanguagePack(0, 0, &en));
    EXPECT_EQ(plain->text, "Score");
    EXPECT_EQ(label->text, "Pause");
  }
  // The labels are gone with their world and are no longer told.
  EXPECT_TRUE(loc.ApplyLanguagePack(1, 1, &ja));
}

}  // namespace
