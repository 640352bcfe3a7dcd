/*
 * Packs a payload by appending its MD5 digest, compressing both together and encoding the result
 * as Base64; unpacking runs the same steps backwards. NextNumber then walks the unpacked bytes,
 * each call starting at the index the previous one returned.
 */
#include "game/data/GDCompressStringData.h"

#include <algorithm>

#include "engine/codec/Base64.h"
#include "engine/codec/Digest.h"
#include "engine/codec/Lzf.h"

namespace ug {

namespace {
constexpr size_t kDigestSize = 16;
// Remote tables are a few kilobytes; anything expanding past this is not one.
constexpr size_t kMaxDecoded = 1u << 20;
}  // namespace

bool GDCompressStringData::CSI_To_CSIABHCB64(std::string_view payload, std::string& encoded) {
  std::vector<uint8_t> checked(payload.begin(), payload.end());
  const auto digest = engine::Md5(checked);
  checked.insert(checked.end(), digest.begin(), digest.end());
  encoded = engine::Base64Encode(engine::LzfCompress(checked));
  return true;
}

bool GDCompressStringData::CSIABHCB64_To_CSIAB(std::string_view encoded, std::optional<std::vector<uint8_t>>& payload) {
  payload.reset();
  const auto compressed = engine::Base64Decode(encoded);
  if (!compressed) return false;
  const auto d = engine::LzfDecompress(*compressed, kMaxDecoded);
  if (!d || d->size() <= kDigestSize) return false;
  const size_t n = d->size() - kDigestSize;
  // Filled before the digests are compared, so on a mismatch the caller gets false along with the
  // bytes. A set payload alone does not mean success.
  payload.emplace(d->begin(), d->begin() + static_cast<std::ptrdiff_t>(n));
  const auto digest = engine::Md5(*payload);
  return CompareHashMD5(digest, std::span<const uint8_t>(d->data() + n, kDigestSize));
}

bool GDCompressStringData::CompareHashMD5(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  if (a.size() != kDigestSize || b.size() != kDigestSize) return true;
  return std::equal(a.begin(), a.end(), b.begin());
}

size_t GDCompressStringData::NextNumber(std::span<const uint8_t> bytes, size_t idx, int32_t& number) {
  number = -1;
  uint32_t acc = 0;  // wraps like the 32-bit int of the writer's side
  for (size_t i = idx; i < bytes.size(); ++i) {
    const uint8_t c = bytes[i];
    if (c >= '0' && c <= '9') {
      // "12:" read from index 0 goes through 1 to 12 and returns index 3. "1a2:" also gives 12,
      // and a lone ":" gives 0.
      acc = acc * 10u + static_cast<uint32_t>(c - '0');
    } else if (c == ':') {
      number = static_cast<int32_t>(acc);
      return i + 1;
    }
  }
  return bytes.size();
}

}  // namespace ug
