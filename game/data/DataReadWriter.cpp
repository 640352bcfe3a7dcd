/*
 * Moves typed values between memory and one open file, as raw bytes or as tab-ended text, while a
 * running checksum is kept. A Begin call fixes the format and resets the checksum, and the
 * matching End call logs the sum and closes the file. The file stores no type or name for a value,
 * so reads must repeat the order and types of the writes. In text mode the writers feed the
 * checksum with what the reader will get back, not with what was passed in, so that both sides can
 * reach the same sum.
 */
#include "game/data/DataReadWriter.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"

namespace ug {

namespace {

// The result is a view into the caller's text, not a copy, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, int32_t& v) {
  s = Trim(s);
  // std::from_chars accepts a leading minus but no plus, so the plus is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text has to be a number. "12x" stores 12 in v and still returns false, so callers
  // replace or drop v on failure.
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& v) {
  s = Trim(s);
  const auto [end, ec] = engine::FromChars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

std::string FormatF3(float v) {
  // The largest float has 39 digits before the point, so sign, point, three decimals and the
  // terminator still fit.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  return buf;
}

// Calls each once per item, without copying. "1,2," gives "1" and "2", as the last comma starts no
// new item, while "1,,2" has an empty item in the middle that the callbacks here drop.
template <class F>
void SplitItems(std::string_view field, F&& each) {
  size_t start = 0;
  while (start < field.size()) {
    size_t comma = field.find(',', start);
    if (comma == std::string_view::npos) comma = field.size();
    each(field.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

bool DataReadWriter::EditorSaveBegin(const std::string& filename, bool isBinary) {
  in_.close();
  out_.close();
  binary_ = isBinary;
  crc_.Reset();
  // Binary mode is used for text too, so that line breaks reach the file untranslated.
  out_.open(filename, std::ios::binary | std::ios::trunc);
  return out_.is_open();
}

void DataReadWriter::EditorSaveEnd() {
  LogCRC("");
  out_.close();
}

bool DataReadWriter::EditorLoadBegin(const std::string& filename, bool isBinary) {
  std::error_code ec;
  // Tested before anything is closed, so a missing file leaves the current session and its
  // checksum as they were.
  if (!std::filesystem::exists(filename, ec)) return false;
  out_.close();
  in_.close();
  binary_ = isBinary;
  crc_.Reset();
  in_.open(filename, std::ios::binary);
  return false;
}

void DataReadWriter::EditorLoadEnd() {
  LogCRC("");
  in_.close();
}

void DataReadWriter::LogCRC(std::string_view prefix) const { engine::LogInfo(crc_.Describe(prefix)); }

// ---------------------------------------------------------------- writing
void DataReadWriter::Write(int32_t v) {
  crc_.AddInt(v);
  // The four bytes go out in the machine's own order, so the little-endian format relies on a
  // little-endian machine.
  if (binary_)
    out_.write(reinterpret_cast<const char*>(&v), 4);
  else
    out_ << v << '\t';
}

void DataReadWriter::Write(float v) {
  if (binary_) {
    crc_.AddFloat(v);
    out_.write(reinterpret_cast<const char*>(&v), 4);
    return;
  }
  // The checksum sees the value the reader will get back from the text.
  const std::string text = FormatF3(v);
  // 1.23456 is written as "1.235", and the checksum then takes 1.235.
  float back = v;
  ParseFloat(text, back);
  crc_.AddFloat(back);
  out_ << text << '\t';
}

void DataReadWriter::Write(bool v) {
  crc_.AddBool(v);
  if (binary_) {
    // Widened to four bytes because Read(bool) fetches a whole int.
    const int32_t i = v ? 1 : 0;
    out_.write(reinterpret_cast<const char*>(&i), 4);
  } else {
    out_ << (v ? "1" : "0") << '\t';
  }
}

void DataReadWriter::Write(const std::string& v) {
  if (binary_) {
    crc_.AddString(v);
    uint32_t n = static_cast<uint32_t>(v.size());
    // Seven bits go out per byte, lowest first, with the top bit set while more follow: 300
    // becomes 0xAC 0x02. The test comes last so that length 0 still writes one byte.
    do {
      uint8_t b = n & 0x7f;
      n >>= 7;
      if (n) b |= 0x80;
      out_.put(static_cast<char>(b));
    } while (n);
    out_.write(v.data(), static_cast<std::streamsize>(v.size()));
  } else {
    // The file keeps the outer blanks, but the reader trims them, so the sum leaves them out.
    crc_.AddString(Trim(v));
    out_ << v << '\t';
  }
}

void DataReadWriter::Write(const std::vector<int32_t>* list) {
  static const std::vector<int32_t> kEmpty;
  const auto& l = list ? *list : kEmpty;
  crc_.AddIntList(l);
  if (binary_) {
    const auto n = static_cast<int32_t>(l.size());
    out_.write(reinterpret_cast<const char*>(&n), 4);
    for (int32_t v : l) out_.write(reinterpret_cast<const char*>(&v), 4);
  } else {
    for (int32_t v : l) out_ << v << ',';
    out_ << '\t';
  }
}

void DataReadWriter::Write(const std::vector<float>* list) {
  static const std::vector<float> kEmpty;
  const auto& l = list ? *list : kEmpty;
  if (binary_) {
    crc_.AddFloatList(l);
    const auto n = static_cast<int32_t>(l.size());
    out_.write(reinterpret_cast<const char*>(&n), 4);
    for (float v : l) out_.write(reinterpret_cast<const char*>(&v), 4);
  } else {
    std::vector<float> back;
    for (float v : l) {
      const std::string text = FormatF3(v);
      float b = v;
      ParseFloat(text, b);
      back.push_back(b);
      out_ << text << ',';
    }
    crc_.AddFloatList(back);
    out_ << '\t';
  }
}

void DataReadWriter::Write(const std::vector<std::string>* list) {
  static const std::vector<std::string> kEmpty;
  const auto& l = list ? *list : kEmpty;
  if (binary_) {
    const auto n = static_cast<int32_t>(l.size());
    out_.write(reinterpret_cast<const char*>(&n), 4);
    // Write(s) adds each string to the checksum, so the list itself must not be added again.
    for (const std::string& s : l) Write(s);
  } else {
    // Items that read back empty are skipped by the reader, so the checksum skips them too.
    for (const std::string& s : l) {
      if (!Trim(s).empty()) crc_.AddString(Trim(s));
      out_ << s << ',';
    }
    out_ << '\t';
  }
}

void DataReadWriter::WriteNewLine() {
  if (!binary_) out_ << '\n';
}

// ---------------------------------------------------------------- reading
bool DataReadWriter::ReadBytes(void* p, size_t n) {
  in_.read(static_cast<char*>(p), static_cast<std::streamsize>(n));
  // A short read also sets the stream's fail state, which ends the list loops below.
  return static_cast<size_t>(in_.gcount()) == n;
}

int32_t DataReadWriter::ReadRawInt() {
  int32_t v = -1;
  // A partial read may have changed some bytes of v, so it is set again. A stored -1 looks the
  // same as a failure; callers that care check the stream.
  if (!ReadBytes(&v, 4)) v = -1;
  return v;
}

std::string DataReadWriter::ReadField() {
  std::string field;
  // Line breaks before a field are skipped, so a record can be read even if ReadNewLine was not
  // called. An int is needed to tell EOF from the byte 0xFF.
  int c = in_.get();
  while (c == '\r' || c == '\n') c = in_.get();
  while (c != EOF && c != '\t') {
    field += static_cast<char>(c);
    c = in_.get();
  }
  return field;
}

void DataReadWriter::Read(int32_t& v) {
  if (binary_) {
    v = ReadRawInt();
  } else if (!ParseInt(ReadField(), v)) {
    v = -1;
  }
  crc_.AddInt(v);
}

void DataReadWriter::Read(float& v) {
  if (binary_) {
    if (!ReadBytes(&v, 4)) v = -1;
  } else if (!ParseFloat(ReadField(), v)) {
    v = -1;
  }
  crc_.AddFloat(v);
}

void DataReadWriter::Read(bool& v) {
  int32_t i = 0;
  if (binary_) {
    i = ReadRawInt();
    // The -1 of a failed read would otherwise count as true.
    if (in_.fail()) i = 0;
  } else if (!ParseInt(ReadField(), i)) {
    i = 0;
  }
  v = i != 0;
  crc_.AddBool(v);
}

void DataReadWriter::Read(std::string& v) {
  v.clear();
  if (binary_) {
    uint32_t n = 0;
    // Five groups of seven bits are enough for a 32-bit length.
    for (int shift = 0; shift < 35; shift += 7) {
      const int c = in_.get();
      if (c == EOF) {
        n = 0;
        break;
      }
      n |= static_cast<uint32_t>(c & 0x7f) << shift;
      if (!(c & 0x80)) break;
    }
    // Never trust the length beyond what the file still holds.
    const auto here = in_.tellg();
    in_.seekg(0, std::ios::end);
    const auto end = in_.tellg();
    in_.seekg(here);
    // A failed stream reports position -1, and a length of 500 with 20 bytes left fails the last
    // test; either way v stays empty.
    if (here >= 0 && end >= here && n <= static_cast<uint64_t>(end - here)) {
      v.resize(n);
      ReadBytes(v.data(), n);
    }
  } else {
    // The copy is made before the temporary field, which the trimmed view points into, is
    // destroyed.
    v = std::string(Trim(ReadField()));
  }
  crc_.AddString(v);
}

void DataReadWriter::Read(std::vector<int32_t>* list) {
  std::vector<int32_t> items;
  if (binary_) {
    int32_t n = ReadRawInt();
    for (int32_t i = 0; i < n && in_.good(); ++i) {
      int32_t v = ReadRawInt();
      // Checked again after the read, so a count of 5 with only three values stored gives three
      // items and no filler. A failed count reads as -1 and gives none.
      if (in_.good()) items.push_back(v);
    }
  } else {
    SplitItems(ReadField(), [&](std::string_view s) {
      int32_t v = 0;
      // Bad items are dropped, not turned into -1: "1,x,3," gives 1 and 3.
      if (ParseInt(s, v)) items.push_back(v);
    });
  }
  crc_.AddIntList(items);
  if (list) *list = std::move(items);
}

void DataReadWriter::Read(std::vector<float>* list) {
  std::vector<float> items;
  if (binary_) {
    int32_t n = ReadRawInt();
    for (int32_t i = 0; i < n && in_.good(); ++i) {
      float v = 0;
      if (ReadBytes(&v, 4)) items.push_back(v);
    }
  } else {
    SplitItems(ReadField(), [&](std::string_view s) {
      float v = 0;
      if (ParseFloat(s, v)) items.push_back(v);
    });
  }
  crc_.AddFloatList(items);
  if (list) *list = std::move(items);
}

void DataReadWriter::Read(std::vector<std::string>* list) {
  std::vector<std::string> items;
  if (binary_) {
    int32_t n = ReadRawInt();
    for (int32_t i = 0; i < n && in_.good(); ++i) {
      std::string s;
      Read(s);  // feeds the checksum itself
      if (in_.good()) items.push_back(std::move(s));
    }
  } else {
    SplitItems(ReadField(), [&](std::string_view s) {
      const std::string_view t = Trim(s);
      if (t.empty()) return;
      items.emplace_back(t);
      crc_.AddString(t);
    });
  }
  if (list) *list = std::move(items);
}

void DataReadWriter::ReadNewLine() {
  if (binary_) return;
  // Peeking leaves the first character of the next field in place. At most one "\n" is taken,
  // along with any "\r" before it.
  int c = in_.peek();
  while (c == '\r' || c == '\n') {
    in_.get();
    if (c == '\n') break;
    c = in_.peek();
  }
}

}  // namespace ug
