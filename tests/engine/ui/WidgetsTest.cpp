// Layout groups, scroll views, toggles, sliders and image fills, headless.
#include <functional>
#include <utility>
#include <vector>

#include "engine/time/FrameClock.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/ui/UIFixture.h"

namespace uitest {
namespace {

using Widgets = UIFixture;

// Each edge is worked out from the box, which is 200 x 400 about (270, 480). The child width is
// 200 less 10 on either side, so 180 from x = 180, while heights stay the children's own 30 and 40
// because only the width is handed to the group.
TEST_F(Widgets, VerticalLayoutStacksActiveChildrenTopDown) {
  RectTransform* box = Rect("box", nullptr, {0.5f, 0.5f}, {200, 400});
  auto* v = box->gameObject().AddComponent<VerticalLayoutGroup>();
  v->padding = {10, 10, 20, 0};
  v->spacing = 5;
  v->childControlWidth = true;
  RectTransform* a = Rect("a", &box->gameObject(), {0.5f, 0.5f}, {50, 30});
  RectTransform* hidden = Rect("hidden", &box->gameObject(), {0.5f, 0.5f}, {50, 30});
  RectTransform* b = Rect("b", &box->gameObject(), {0.5f, 0.5f}, {50, 40});
  // The inactive child must take neither height nor spacing. If it were counted, b's top would sit
  // at 590 instead of 625.
  hidden->gameObject().SetActive(false);
  UISystem::UpdateLayout();
  // Box spans y 280..680 on screen; the first child starts 20 below its top.
  EXPECT_NEAR(a->ScreenRect().y + a->ScreenRect().height, 660, 1e-3);
  EXPECT_NEAR(a->ScreenRect().width, 180, 1e-3);
  EXPECT_NEAR(a->ScreenRect().x, 180, 1e-3);
  EXPECT_NEAR(b->ScreenRect().y + b->ScreenRect().height, 660 - 30 - 5, 1e-3);
  EXPECT_NEAR(b->ScreenRect().height, 40, 1e-3);
  // Widths are driven by the group now, so the preferred width is the driven one.
  EXPECT_EQ(v->PreferredSize(), Vector2(20 + 180, 20 + 30 + 5 + 40));
}

// A row takes as many 100-wide cells as fit in 330 with gaps of 10: three need 320 and four would
// need 430. Seven cells therefore make three rows, and the fitter sets the height to 170.
TEST_F(Widgets, GridLayoutFillsRowsAndContentSizeFitterGrows) {
  RectTransform* box = Rect("grid", nullptr, {0.5f, 1}, {330, 100});
  // Placed again with the pivot on the top edge, so that when the fitter changes the height the
  // box grows downwards and its top stays at 960.
  box->Place({0.5f, 1}, {330, 100}, {0, 0}, {0.5f, 1});
  auto* g = box->gameObject().AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  box->gameObject().AddComponent<ContentSizeFitter>();
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(Rect("cell", &box->gameObject(), {0.5f, 0.5f}, {1, 1}));
  UISystem::UpdateLayout();
  EXPECT_EQ(g->ColumnCount(7), 3);
  EXPECT_NEAR(box->size().y, 3 * 50 + 2 * 10, 1e-3);
  // The fixture's Rect helper hides the type of the same name here, so the type needs its
  // namespace.
  engine::Rect first = cells[0]->ScreenRect(), fourth = cells[3]->ScreenRect(), seventh = cells[6]->ScreenRect();
  EXPECT_NEAR(first.x, 270 - 165, 1e-3);
  EXPECT_NEAR(first.y + first.height, 960, 1e-3);
  EXPECT_NEAR(fourth.x, first.x, 1e-3);
  // One row down is a cell height plus a gap, 50 + 10; the seventh cell is two rows down, hence
  // 120.
  EXPECT_NEAR(fourth.y, first.y - 60, 1e-3);
  EXPECT_NEAR(seventh.y, first.y - 120, 1e-3);
  // A fixed count overrides what would fit: seven cells in two columns need four rows, so the
  // height becomes 4 * 50 + 3 * 10 = 230.
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  UISystem::UpdateLayout();
  EXPECT_NEAR(box->size().y, 4 * 50 + 3 * 10, 1e-3);
}

// The content is 600 high in a view of 200, which leaves 400 to scroll. Its anchored y runs from 0
// at the top (normalised 1) to 400 at the end (normalised 0).
TEST_F(Widgets, ScrollViewDragsClampsAndReportsNormalisedPosition) {
  Image* view = Img("view", nullptr, {0.5f, 0.5f}, {200, 200});
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  // With inertia off a release adds no travel of its own, so the positions expected below follow
  // from the pointer path alone.
  scroll->inertia = false;
  RectTransform* content = Rect("content", &view->gameObject(), {0.5f, 1}, {200, 600});
  // Pivot and anchor both lie on the top edge, so an anchored y of 0 means the content's top is
  // level with the view's top.
  content->pivot = {0.5f, 1};
  content->SetAnchoredPosition({0, 0});
  scroll->content = content;
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4);  // at the top
  // Up 200 in steps of 40: the drag starts at the first step, so the content follows 160.
  DragPath({270, 420}, {270, 620}, 5);
  EXPECT_NEAR(content->anchoredPosition().y, 160, 1e-3);
  // Steps of 100 with the first one used to start the drag would add 400 to the 160 already
  // scrolled. That makes 560, which is cut to the 400 available. The press has to land inside the
  // view, y 380..580, but the drag may leave it.
  DragPath({270, 400}, {270, 900}, 5);  // far past the end: clamped
  world.RunLateUpdate();
  EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4);
  // The offset is (1 - position) * 400, so 0.5 gives 200 and the 1.0 below gives 0.
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3);
  scroll->SetNormalizedPosition({0.3f, 1.0f});
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
}

// Movement type and inertia are left at their defaults here, and the motion comes from late
// updates with no pointer input at all.
TEST_F(Widgets, ElasticScrollSpringsBackAndInertiaDecays) {
  Image* view = Img("view", nullptr, {0.5f, 0.5f}, {200, 200});
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  RectTransform* content = Rect("content", &view->gameObject(), {0.5f, 1}, {200, 600});
  content->pivot = {0.5f, 1};
  content->SetAnchoredPosition({0, -80});  // pulled down past the top
  scroll->content = content;
  for (int i = 0; i < 60; ++i) {
    // The clock is fed a fixed step, so the 60 rounds stand for one second whatever the speed of
    // the machine.
    world.clock().BeginFrame(1.0 / 60.0);
    world.RunStarts();
    world.RunLateUpdate();
  }
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.05);
  // Undamped, 600 units a second for half a second would cover 300, short of the 400 available.
  // The end of the content is therefore not reached, and the drop in speed has to come from the
  // decay.
  scroll->velocity = {0, 600};
  for (int i = 0; i < 30; ++i) {
    world.clock().BeginFrame(1.0 / 60.0);
    world.RunLateUpdate();
  }
  EXPECT_GT(content->anchoredPosition().y, 50);
  EXPECT_LT(scroll->velocity.y, 600 * 0.5f);
}

// The toggles sit at x = 170, 270 and 370, so a tap at the canvas centre lands on the second one.
TEST_F(Widgets, ToggleGroupKeepsOneOnAndSliderFollowsThePointer) {
  ToggleGroup* group = canvasObject->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    Image* img = Img("t", nullptr, {0.5f, 0.5f}, {50, 50}, {-100.0f + 100.0f * i, 0});
    auto* t = img->gameObject().AddComponent<Toggle>();
    // The state is set before the toggle joins the group, so the group receives exactly one toggle
    // that is on.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    toggles.push_back(t);
  }
  int changes = 0;
  // On counts 1 and off counts 100, so a final total of 1 proves a single switch-on and no
  // switch-off, even one that was undone at once.
  toggles[1]->onValueChanged += [&](bool on) { changes += on ? 1 : 100; };
  Tap({270, 480});
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_FALSE(toggles[0]->isOn());
  Tap({270, 480});  // the only one on cannot switch itself off
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_EQ(changes, 1);

  Image* track = Img("slider", nullptr, {0.5f, 0.5f}, {400, 40}, {0, -200});
  auto* slider = track->gameObject().AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // The fill spans the track's full height with zero offsets, so its width depends on the anchors
  // alone and the slider can size it through anchorMax.x. It carries no image, so the track is
  // what the tap hits.
  RectTransform* fill = Rect("fill", &track->gameObject(), {0, 0}, {0, 0});
  fill->anchorMax = {0, 1};
  fill->offsetMin = fill->offsetMax = {0, 0};
  slider->fillRect = fill;
  float reported = -1;
  slider->onValueChanged += [&](float v) { reported = v; };
  // The track runs from x = 70 to 470, so x = 370 is (370 - 70) / 400 = 0.75 of the way, or 7.5
  // out of 10.
  Tap({270 + 100, 280});  // three quarters along
  EXPECT_EQ(slider->value(), 8.0f);  // 7.5 rounded to a whole number
  EXPECT_EQ(reported, 8.0f);
  // The fill follows the rounded value, 8 / 10, and not the pointer's 0.75.
  EXPECT_NEAR(fill->anchorMax.x, 0.8f, 1e-5);
  // Values set from code are held to the range as well, so 42 ends up as maxValue.
  slider->SetValue(42);
  EXPECT_EQ(slider->value(), 10.0f);
}

TEST_F(Widgets, ImageFillDrawsAndHitsOnlyTheFilledPart) {
  Image* bar = Img("bar", nullptr, {0.5f, 0.5f}, {200, 20});
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillAmount = 0.25f;
  UIGeometry geo;
  UISystem::BuildGeometry(geo);
  // Six vertices are two triangles: the filled part is one quad, cut at a quarter of the width, x
  // = 170 + 50.
  ASSERT_EQ(geo.vertices().size(), 6u);
  float maxX = 0;
  for (const UIVertex& v : geo.vertices()) maxX = std::max(maxX, v.position.x);
  EXPECT_NEAR(maxX, 170 + 50, 1e-3);
  EXPECT_EQ(UISystem::Raycast({180, 480}), bar);
  // This point lies within the bar's rectangle, which ends at 370, but past the fill's edge at
  // 220, so the ray must miss.
  EXPECT_EQ(UISystem::Raycast({300, 480}), nullptr);
  bar->fillMethod = Image::FillMethod::Radial360;
  bar->fillAmount = 0.5f;
  // The same geometry object is passed again. The exact count of 96 also shows that a build
  // replaces the earlier vertices instead of adding to them.
  UISystem::BuildGeometry(geo);
  EXPECT_EQ(geo.vertices().size(), 32u * 3u);
  // A canvas group at alpha 0 draws nothing.
  canvasObject->AddComponent<CanvasGroup>()->alpha = 0;
  UISystem::BuildGeometry(geo);
  EXPECT_TRUE(geo.vertices().empty());
}

// No layout update is run between the steps; reading layout() alone has to notice that the font
// has changed.
TEST_F(Widgets, ALabelFollowsAReplacedLanguageFont) {
  FontLibrary& lib = FontLibrary::Current();
  if (!lib.Primary()) GTEST_SKIP() << "no fonts";
  auto first = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!first) GTEST_SKIP() << "no DejaVu";
  lib.SetActiveLanguage("en");
  lib.SetLanguageFont("en", first);
  Label* label = Rect("Label", nullptr, {0.5f, 0.5f}, {300, 40})->gameObject().AddComponent<Label>();
  label->text = "Ula";
  ASSERT_FALSE(label->layout().glyphs.empty());
  EXPECT_EQ(label->layout().glyphs[0].font, first.get());
  // A language change replaces the font (and the library lets the old one go): the
  // label's glyphs must point into the new one.
  auto second = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  // The local handle still holds the first font here, so two separately loaded fonts cannot share
  // an address and the pointer comparison below means something.
  lib.SetLanguageFont("en", second);
  ASSERT_FALSE(label->layout().glyphs.empty());
  EXPECT_EQ(label->layout().glyphs[0].font, second.get());
}

// The label's cached layout is laid out again in place on every change that matters,
// and always equals a fresh layout of the same text (nothing left from a longer one).
TEST_F(Widgets, ALabelsLayoutFollowsEveryChange) {
  FontLibrary& lib = FontLibrary::Current();
  if (!lib.Primary()) GTEST_SKIP() << "no fonts";
  RectTransform* rt = Rect("Label", nullptr, {0.5f, 0.5f}, {300, 80});
  Label* label = rt->gameObject().AddComponent<Label>();
  // Builds the expected layout from the label's present fields and compares it with the cached
  // one. A label field that a new step changes and that affects layout must also be copied into
  // the settings here, or the two sides will differ.
  auto expectFresh = [&](const char* step) {
    SCOPED_TRACE(step);
    TextSettings st;
    st.width = rt->rect().width;
    st.height = rt->rect().height;
    st.alignH = label->alignH;
    st.wrap = label->wrap;
    st.maxVisibleCharacters = label->maxVisibleCharacters;
    std::vector<RichChar> chars;
    if (label->richText) {
      chars = RichText::Parse(label->text, label->color, label->fontSize);
    } else {
      // Without rich text the characters skip the tag parser, so "<b>" stays as three visible
      // characters in the label's own colour and size.
      for (char32_t c : RichText::DecodeUtf8(label->text)) chars.push_back({c, label->color, label->fontSize, false, -1});
    }
    const TextLayout fresh = RichText::Layout(chars, st, lib, SpriteAsset::Default());
    const TextLayout& got = label->layout();
    EXPECT_EQ(got.lineCount, fresh.lineCount);
    EXPECT_EQ(got.characterCount, fresh.characterCount);
    EXPECT_EQ(got.preferredSize, fresh.preferredSize);
    // A fatal check, since the loop below indexes both lists by one count. It leaves only this
    // lambda, so the remaining steps still run.
    ASSERT_EQ(got.glyphs.size(), fresh.glyphs.size());
    for (size_t i = 0; i < got.glyphs.size(); ++i) {
      EXPECT_EQ(got.glyphs[i].charIndex, fresh.glyphs[i].charIndex);
      EXPECT_EQ(got.glyphs[i].min, fresh.glyphs[i].min);
      EXPECT_EQ(got.glyphs[i].color, fresh.glyphs[i].color);
    }
  };
  // The changes add up: each step works on the label as the steps before left it, so their order
  // is part of the test.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"long text", [&] { label->text = "a <color=red>long</color> text that wraps onto more than one line here"; }},
      {"shorter text", [&] { label->text = "short"; }},
      {"bigger", [&] { label->fontSize = 40; }},
      {"coloured", [&] { label->color = Color(0, 1, 0, 1); }},
      {"centred", [&] { label->alignH = TextAlignH::Center; }},
      {"narrower", [&] { rt->SetSizeDelta({30, 80}); }},
      {"no wrap", [&] { label->wrap = false; }},
      {"tags as text", [&] { label->richText = false; label->text = "<b>x</b>"; }},
      {"first characters", [&] { label->maxVisibleCharacters = 2; }},
  };
  for (const auto& [name, change] : steps) {
    change();
    expectFresh(name);
  }
}

}  // namespace
}  // namespace uitest
