// The compressed number string: encode/decode, the digest and length rules, NextNumber.
#include <gtest/gtest.h>

#include "engine/codec/Base64.h"
#include "engine/codec/Digest.h"
#include "engine/codec/Lzf.h"
#include "game/data/GDCompressStringData.h"

using ug::GDCompressStringData;

namespace {
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Builds an encoded string from raw decompressed content.
std::string EncodeRaw(const std::vector<uint8_t>& content) {
  // Adds no digest of its own, so a test can hand the decoder content that is too short or carries
  // a wrong digest.
  return engine::Base64Encode(engine::LzfCompress(content));
}
}  // namespace

TEST(GDCompressStringData, EncodesAndDecodesPayload) {
  const std::string payload = "1:0:0:0:0:1:200:2:0:0:0:0:2:300:";
  std::string encoded;
  ASSERT_TRUE(GDCompressStringData::CSI_To_CSIABHCB64(payload, encoded));
  // Layers: Base64 of LZF of payload + MD5(payload).
  auto raw = engine::LzfDecompress(*engine::Base64Decode(encoded));
  ASSERT_TRUE(raw);
  // The 16 extra bytes are the MD5 of the payload, stored after it and compressed together with
  // it.
  ASSERT_EQ(raw->size(), payload.size() + 16);
  const auto md5 = engine::Md5(Bytes(payload));
  EXPECT_TRUE(std::equal(md5.begin(), md5.end(), raw->end() - 16));

  std::optional<std::vector<uint8_t>> out;
  EXPECT_TRUE(GDCompressStringData::CSIABHCB64_To_CSIAB(encoded, out));
  ASSERT_TRUE(out);
  EXPECT_EQ(std::string(out->begin(), out->end()), payload);
}

TEST(GDCompressStringData, DecodeFailures) {
  std::optional<std::vector<uint8_t>> out;
  // Exactly 16 bytes after decompression: false and no payload.
  EXPECT_FALSE(GDCompressStringData::CSIABHCB64_To_CSIAB(EncodeRaw(std::vector<uint8_t>(16, 'a')), out));
  EXPECT_FALSE(out);
  // Three bytes cannot even hold a digest, so there is no payload to hand back.
  EXPECT_FALSE(GDCompressStringData::CSIABHCB64_To_CSIAB(EncodeRaw(std::vector<uint8_t>(3, 'a')), out));
  EXPECT_FALSE(out);
  EXPECT_FALSE(GDCompressStringData::CSIABHCB64_To_CSIAB("", out));
  EXPECT_FALSE(out);
  EXPECT_FALSE(GDCompressStringData::CSIABHCB64_To_CSIAB("not base64!", out));
  EXPECT_FALSE(out);
  EXPECT_FALSE(GDCompressStringData::CSIABHCB64_To_CSIAB("/////w==", out));  // not LZF
  EXPECT_FALSE(out);

  // A wrong digest: false, but the payload is still handed back.
  auto content = Bytes("12:7:");
  // Sixteen zero bytes stand where the digest belongs, which leaves "12:7:" as the payload in
  // front of them.
  content.resize(content.size() + 16, 0);
  // Callers must look at the return value and not just at the output, since a filled output can
  // come with false.
  EXPECT_FALSE(GDCompressStringData::CSIABHCB64_To_CSIAB(EncodeRaw(content), out));
  ASSERT_TRUE(out);
  EXPECT_EQ(std::string(out->begin(), out->end()), "12:7:");
}

TEST(GDCompressStringData, CompareHashMD5OnlyComparesFullDigests) {
  const std::vector<uint8_t> a(16, 3), shortOne(15, 3);
  auto b = a;
  EXPECT_TRUE(GDCompressStringData::CompareHashMD5(a, b));
  b[0] = 0;
  EXPECT_FALSE(GDCompressStringData::CompareHashMD5(a, b));
  // A list that is not 16 bytes long is reported as equal without a comparison, so length has to
  // be checked before relying on the result.
  EXPECT_TRUE(GDCompressStringData::CompareHashMD5(a, shortOne));
}

TEST(GDCompressStringData, NextNumberWalksThePayload) {
  // A step pairs the number expected from one call with the index that call returns, which is
  // where the next call starts. In "12:7:" the first call reads 12 and returns 3, just past the
  // colon; the second reads 7 and returns 5. Characters that are not digits are skipped, so "1a2:"
  // reads as 12. A number without a closing colon gives -1 and moves to the end, while a lone
  // colon gives 0.
  struct Case { const char* payload; std::vector<std::pair<int32_t, size_t>> steps; };
  for (const Case& c : {
           Case{"12:7:", {{12, 3}, {7, 5}}},
           Case{"1a2:", {{12, 4}}},
           Case{"5", {{-1, 1}}},
           Case{"", {{-1, 0}}},
           Case{":", {{0, 1}}},
           Case{"3:x", {{3, 2}, {-1, 3}}},
           Case{"4294967297:", {{1, 11}}},  // wraps at 32 bits like the writer's int
       }) {
    const auto bytes = Bytes(c.payload);
    size_t idx = 0;
    for (const auto& [number, next] : c.steps) {
      // Starts at a value that no case expects, so a call that leaves the output unwritten fails
      // the check.
      int32_t n = 99;
      idx = GDCompressStringData::NextNumber(bytes, idx, n);
      EXPECT_EQ(n, number) << c.payload;
      EXPECT_EQ(idx, next) << c.payload;
    }
    EXPECT_EQ(idx, bytes.size()) << c.payload;
  }
}
