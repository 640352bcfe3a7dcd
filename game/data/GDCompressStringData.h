#pragma once
// The compressed number string of remote tables: colon-terminated decimal numbers
// ("1:0:200:"), followed by their MD5 digest, LZF-compressed and Base64-encoded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ug {

class GDCompressStringData {
 public:
  // Encodes a payload; always succeeds.
  static bool CSI_To_CSIABHCB64(std::string_view payload, std::string& encoded);
  // Decodes an encoded string. `payload` is null when the text is not Base64/LZF or
  // decompresses to 16 bytes or fewer; otherwise it holds the bytes before the digest,
  // and the result says whether their MD5 matches the stored digest.
  static bool CSIABHCB64_To_CSIAB(std::string_view encoded, std::optional<std::vector<uint8_t>>& payload);
  // True when either array is not 16 bytes long; otherwise true only if all bytes match.
  static bool CompareHashMD5(std::span<const uint8_t> a, std::span<const uint8_t> b);
  // Reads one number from idx: digits accumulate (with 32-bit wrap-around, as the
  // format's writer does), other bytes are skipped, a colon ends it. Returns the index
  // after the colon and sets number; without a colon returns bytes.size() and -1.
  static size_t NextNumber(std::span<const uint8_t> bytes, size_t idx, int32_t& number);
};

}  // namespace ug
