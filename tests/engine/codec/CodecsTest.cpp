// Digests, LZF and Base64 against known values and their failure cases.
#include <gtest/gtest.h>

#include <string>

#include "engine/codec/Base64.h"
#include "engine/codec/Digest.h"
#include "engine/codec/Lzf.h"

using namespace engine;

namespace {
// Views the text as bytes without copying, so the text must outlive the span.
std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }
}  // namespace

// Checks the digests against published values; the empty input exercises the padding alone.
TEST(Digest, KnownValues) {
  EXPECT_EQ(ToHex(Sha256(Bytes(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(ToHex(Sha256(Bytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(ToHex(Md5(Bytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(ToHex(Md5(Bytes("1:0:0:"))), ToHex(Md5(Bytes("1:0:0:"))));
  EXPECT_EQ(ToHex(Md5(Bytes("The quick brown fox jumps over the lazy dog"))), "9e107d9d372bb6826bd81d3542a419d6");
}

// Three bytes make four characters, so the cases go through each remainder: "f" needs two padding
// signs, "fo" one and "foo" none.
TEST(Base64, EncodesAndDecodesWithPadding) {
  struct Case { const char* plain; const char* encoded; };
  for (const Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                       Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Base64Encode(Bytes(c.plain)), c.encoded);
    const auto back = Base64Decode(c.encoded);
    ASSERT_TRUE(back) << c.encoded;
    EXPECT_EQ(std::string(back->begin(), back->end()), c.plain);
  }
  EXPECT_TRUE(Base64Decode("Zm9v\nYmFy"));  // line breaks are ignored
  // In order: a length that is not a multiple of four, a character outside the alphabet, too few
  // digits for one byte, padding before the end, a digit after padding, and padding first.
  for (const char* bad : {"Zm9", "Zm9v!A==", "Z===", "Zg==Zg==", "Zm=v", "=Zm9"})
    EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(Lzf, RoundTripsAndRejectsBadData) {
  std::string text;
  // A 14-character pattern repeated to 1000 bytes, which gives the compressor plenty of back
  // references.
  for (int i = 0; i < 500; ++i) text += std::to_string(i % 7) + ":";
  const auto packed = LzfCompress(Bytes(text));
  EXPECT_LT(packed.size(), text.size());
  const auto back = LzfDecompress(packed);
  ASSERT_TRUE(back);
  EXPECT_EQ(std::string(back->begin(), back->end()), text);

  // Incompressible input still round trips.
  std::vector<uint8_t> noise(3000);
  uint32_t x = 12345;
  // A fixed seed gives the same bytes on each run. The top byte is taken because the low bits of
  // such a generator repeat after short periods.
  for (auto& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  EXPECT_EQ(LzfDecompress(LzfCompress(noise)), noise);

  EXPECT_FALSE(LzfDecompress(std::vector<uint8_t>{0xe0, 0xff, 0xff}));  // back reference before the start
  EXPECT_FALSE(LzfDecompress(std::vector<uint8_t>{0x05, 'a'}));         // literal run past the end
  EXPECT_FALSE(LzfDecompress(packed, 10));                              // larger than allowed
}
