// Rich-text tags, the visible-character limit and line layout with real fonts.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

using namespace engine;


namespace {

TEST(RichText, TagsSetColourSizeSubscriptAndSprites) {
  auto chars = RichText::Parse("a<color=yellow>b</color><size=-10>c</size><sprite=5><sub>d</sub><color=#FF000080>e",
                               Color(1), 30);
  // The tags themselves yield no characters, but the sprite counts as one, between c and d.
  ASSERT_EQ(chars.size(), 6u);
  EXPECT_EQ(chars[0].color, Color(1, 1, 1, 1));
  EXPECT_EQ(chars[1].code, U'b');
  EXPECT_EQ(chars[1].color, Color(1, 1, 0, 1));
  // A signed size is relative to the base: 30 - 10 = 20.
  EXPECT_EQ(chars[2].size, 20.0f);
  EXPECT_EQ(chars[3].sprite, 5);
  EXPECT_EQ(chars[3].size, 30.0f);
  EXPECT_TRUE(chars[4].sub);
  EXPECT_FALSE(chars[5].sub);
  EXPECT_NEAR(chars[5].color.a, 128 / 255.0f, 1e-6);
}

TEST(RichText, NestingPopsBackAndBadTagsStayAsText) {
  // Unknown tags and bad values stay as text, while a stray closing tag of a known kind vanishes.
  // A sprite leaves the object replacement character U+FFFC, and a br tag becomes a newline.
  struct Case {
    const char* in;
    const char* plain;
  };
  const Case cases[] = {
      {"<b>bold</b>", "<b>bold</b>"},
      {"<color=nocolour>x", "<color=nocolour>x"},
      {"<size=abc>x", "<size=abc>x"},
      {"a < b > c", "a < b > c"},
      {"unclosed <color=red", "unclosed <color=red"},
      {"</color></size></sub>x", "x"},
      {"<sprite=\"2\"> 1,000", "\xEF\xBF\xBC 1,000"},
      {"line<br>break", "line\nbreak"},
  };
  for (const Case& c : cases) EXPECT_EQ(RichText::StripTags(c.in), c.plain) << c.in;
  // The percentage is of the base size 20, giving 30, and not of the enclosing 50, which would
  // give 75. Each closing tag returns to the size before it.
  auto chars = RichText::Parse("<size=50><size=150%>a</size>b</size>c", Color(1), 20);
  EXPECT_EQ(chars[0].size, 30.0f);
  EXPECT_EQ(chars[1].size, 50.0f);
  EXPECT_EQ(chars[2].size, 20.0f);
}

TEST(RichText, MalformedUtf8BecomesReplacementCharacters) {
  // C3 needs a continuation byte and "(" is none, so only C3 is replaced and "(" is kept. The next
  // three bytes form one character, and the lone FF is replaced: five in all.
  std::u32string s = RichText::DecodeUtf8("a\xC3(\xE6\x97\xA5\xFF");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[1], U'\uFFFD');
  EXPECT_EQ(s[3], U'\u65E5');
  EXPECT_EQ(s[4], U'\uFFFD');
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests may rely on a primary
    // font.
    if (!FontLibrary::Current().Primary()) GTEST_SKIP() << "no fonts installed";
  }
  // Lays out at base size 20 without sprites; a limit of -1 shows everything.
  TextLayout Lay(const char* text, float width, int limit = -1) {
    TextSettings st;
    st.width = width;
    st.height = 200;
    st.maxVisibleCharacters = limit;
    return RichText::Layout(RichText::Parse(text, Color(1), 20), st, FontLibrary::Current(), nullptr);
  }
};

TEST_F(TextLayoutTest, WrapsAtWordsAndCjkCharacters) {
  EXPECT_EQ(Lay("hello world", 1000).lineCount, 1);
  TextLayout wrapped = Lay("hello world", 70);
  EXPECT_EQ(wrapped.lineCount, 2);
  // The second line starts at the left edge with "world".
  float minX = 1e9f;
  for (const PlacedGlyph& g : wrapped.glyphs) {
    // Index 6 is the "w": the five letters of "hello" and the space come before it.
    if (g.charIndex >= 6) minX = std::min(minX, g.min.x);
  }
  EXPECT_LT(minX, 5);
  // Ten characters without a space, so breaks must be possible between the characters themselves.
  EXPECT_GE(Lay("日本語のテキストです", 60).lineCount, 3);
  EXPECT_EQ(Lay("a\nb\nc", 1000).lineCount, 3);
}

TEST_F(TextLayoutTest, VisibleLimitHidesLaterCharactersWithoutReflowing) {
  TextLayout all = Lay("Welcome to the grove", 1000);
  TextLayout some = Lay("Welcome to the grove", 1000, 7);
  // The count covers the whole text, spaces and hidden characters included, while the glyph list
  // holds only what is shown.
  EXPECT_EQ(some.characterCount, 20);
  ASSERT_EQ(some.glyphs.size(), 7u);  // "Welcome"
  // Equal positions mean that text revealed letter by letter does not shift as the limit grows.
  for (size_t i = 0; i < some.glyphs.size(); ++i) EXPECT_EQ(some.glyphs[i].min, all.glyphs[i].min);
  EXPECT_EQ(Lay("abc", 1000, 0).glyphs.size(), 0u);
}

TEST_F(TextLayoutTest, CjkFallsBackToAFontThatHasTheCharacters) {
  FontLibrary& lib = FontLibrary::Current();
  // With English active the character has to come from a fallback font, not from the language's
  // own.
  lib.SetActiveLanguage("en");
  Font* f = lib.FontFor(U'\u4E2D');
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->HasCharacter(U'\u4E2D'));
  // Two, three and three characters; the two spaces produce no glyphs.
  EXPECT_EQ(Lay("中文 한국어 日本語", 1000).glyphs.size(), 8u);
}

}  // namespace

namespace {

// Language files are outside data: any bytes must parse and lay out without harm.
TEST(RichText, AnyInputParsesAndLaysOut) {
  engine::Pcg32 rng;  // seeded the same every run
  // The pieces are tag fragments, extreme numbers and broken UTF-8, so that random joins often
  // come close to a valid tag. A piece can hold at most 11 bytes plus the terminator.
  const char pieces[][12] = {"<", ">", "=", "</", "color", "size", "sprite", "sub", "#", "\"", "%", "+", "-",
                             "99999999", "\xE6\x97", "\xFF", "\n", " ", "a", "<br>", "<sprite=", "<size=-"};
  for (int n = 0; n < 1500; ++n) {
    std::string s;
    const int parts = static_cast<int>(rng.NextUInt() % 24);
    for (int i = 0; i < parts; ++i) s += pieces[rng.NextUInt() % (sizeof(pieces) / sizeof(pieces[0]))];
    auto chars = RichText::Parse(s, Color(1), 20);
    for (const RichChar& c : chars) {
      // The size must stay at least 1 even when a tag subtracts far more than the base of 20.
      ASSERT_GE(c.size, 1.0f) << s;
      ASSERT_LE(c.code, 0x10FFFFu) << s;
    }
    if (FontLibrary::Current().Primary() && n % 10 == 0) {
      TextSettings st;
      st.width = static_cast<float>(rng.NextUInt() % 300);
      // Limits run from -2 to 7, so negative and zero ones occur too, and the width above can be
      // 0.
      st.maxVisibleCharacters = static_cast<int>(rng.NextUInt() % 10) - 2;
      TextLayout l = RichText::Layout(chars, st, FontLibrary::Current(), SpriteAsset::Default());
      // Holds whatever the limit, as hidden characters are counted too.
      ASSERT_EQ(l.characterCount, static_cast<int>(chars.size()));
    }
  }
}

TEST(RichText, ActiveLanguageSelectsItsFont) {
  FontLibrary& lib = FontLibrary::Current();
  if (!lib.Primary()) GTEST_SKIP() << "no fonts";
  lib.SetActiveLanguage("en");
  Font* latin = lib.Primary();
  lib.SetActiveLanguage("ja");
  Font* japanese = lib.Primary();
  EXPECT_TRUE(japanese->HasCharacter(U'\u68EE'));
  lib.SetActiveLanguage("xx");  // unknown: the Latin font
  EXPECT_EQ(lib.Primary(), latin);
  // The library is shared, so the language is set back for other tests.
  lib.SetActiveLanguage("en");
}

}  // namespace
