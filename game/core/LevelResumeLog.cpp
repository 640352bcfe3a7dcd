/*
 * Keeps a level in play on disk as checksummed text records and turns such a file back into a
 * state to resume from. When writing, a payload is framed with its length and CRC and appended to
 * one open descriptor, so Start or Continue must succeed before an append can write. When reading,
 * the frames are walked in order, commands and frame times are gathered into one replay text, and
 * LevelReplay parses that text once at the end. The two sides meet in validBytes: the reader
 * reports how far the file is good, and Continue cuts it there before adding more.
 */
#include "game/core/LevelResumeLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>
#include <string_view>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace ug {

namespace {

// A record longer than this is a damaged length field (a header with a large save is
// well under it).
constexpr uint32_t MaxPayload = 64u << 20;
// Length and CRC, four bytes each, stand before the payload and are not counted in the stored
// length.
constexpr size_t FrameBytes = 8;

// Each entry is the CRC remainder of one byte value, worked out bit by bit at compile time. For
// 128 the first seven steps only shift the set bit down to 1, and the eighth turns it into
// 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) {
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> CrcTable = MakeCrcTable();

// CRC-32 (the zlib and PNG one).
uint32_t Crc32(std::string_view bytes) {
  // Starting from all ones lets leading zero bytes change the result. Empty input gives 0, so
  // eight zero bytes would pass as an empty record if the reader did not refuse length 0.
  uint32_t c = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    c = CrcTable[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

// Low byte first whatever the machine's own order: 0x0102 becomes 02 01 00 00.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
}

// The caller must make sure that four bytes exist from `at`. The cast through uint8_t keeps a char
// above 127 from being sign-extended over the higher bytes.
uint32_t GetU32(std::string_view in, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    v |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  }
  return v;
}

// write() may take only part of the bytes, so the rest is offered again until none is left. After
// a false return some bytes may already be in the file, and errno still tells why.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool Fail(std::string* error, const std::string& what) {
  if (error) {
    *error = what;
  }
  return false;
}

// The whole text has to be the number: "12x" and an empty word both fail.
template <class T>
bool Number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = engine::FromChars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// Runs of spaces give no empty words. The words are views into `line`, so its characters must
// outlive them.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') {
      ++i;
    }
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') {
      ++i;
    }
    if (i > start) {
      words.push_back(line.substr(start, i - start));
    }
  }
  return words;
}

bool AllZero(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

// The header record: its own lines up to the replay head.
bool ParseHeader(std::string_view payload, LevelResumeHeader& h, std::string& replayText, std::string* error) {
  std::istringstream in{std::string(payload)};
  std::string line;
  if (!std::getline(in, line) || line != "header") {
    return Fail(error, "the first record is not the header");
  }
  while (std::getline(in, line)) {
    const std::vector<std::string_view> w = Split(line);
    if (w.size() == 2 && w[0] == "version") {
      h.gameVersion = std::string(w[1]);
    } else if (w.size() == 2 && w[0] == "disk-digest") {
      h.diskSaveDigest = std::string(w[1]);
    } else if (w.size() == 1 && w[0] == "disk-digest") {
      // An empty digest is written as "disk-digest " with nothing behind it, which Split returns
      // as a single word.
      h.diskSaveDigest.clear();
    } else if (w.size() == 2 && w[0] == "first-start") {
      if (!Number(w[1], h.firstStart)) {
        return Fail(error, "the header's first-start is not a number");
      }
    } else {
      // The replay head follows the header's own lines.
      replayText = line + "\n";
      break;
    }
  }
  // The stream stands just after the line that ended the loop, so the rest of the replay head is
  // taken over unchanged.
  replayText.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (h.gameVersion.empty()) {
    return Fail(error, "the header names no game version");
  }
  return true;
}

// The caller has already matched w[0]; "at 120 3 4.5 900" gives frame 120, wave 3, 4.5 seconds of
// play and wall time 900.
bool ParseProgress(const std::vector<std::string_view>& w, LevelResumeProgress& p) {
  return w.size() == 5 && Number(w[1], p.frame) && Number(w[2], p.wave) && Number(w[3], p.playtime) &&
         Number(w[4], p.wallTime) && p.frame >= 0;
}

}  // namespace

// ---------------------------------------------------------------- records

std::string LevelResumeRecord(const std::string& payload) {
  std::string record;
  record.reserve(FrameBytes + payload.size());
  PutU32(record, static_cast<uint32_t>(payload.size()));
  PutU32(record, Crc32(payload));
  record += payload;
  return record;
}

// The commands are cleared in a copy because they follow as records of their own. The replay text
// has to come last: ParseHeader takes the first line it does not know as the start of it.
std::string LevelResumeHeaderPayload(const LevelResumeHeader& header) {
  LevelReplay head = header.replay;
  head.commands.clear();
  return "header\nversion " + header.gameVersion + "\ndisk-digest " + header.diskSaveDigest + "\nfirst-start " +
         std::to_string(header.firstStart) + "\n" + head.ToText();
}

// ---------------------------------------------------------------- writer

LevelResumeWriter::~LevelResumeWriter() {
  Close();
}

bool LevelResumeWriter::Start(const std::filesystem::path& file, const LevelResumeHeader& header,
                              std::string* error) {
  Close();
  // Written aside and renamed over the old file, so a kill leaves either the last
  // level's file or this one, whole.
  const std::filesystem::path temp = file.string() + ".tmp";
  const std::string bytes = std::string(LevelResumeMagic) + LevelResumeRecord(LevelResumeHeaderPayload(header));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return Fail(error, "cannot create " + temp.string() + ": " + std::strerror(errno));
  }
  const bool durable = engine::WritesDurable();
  // The data has to be on the disk before the rename, or a power cut could leave the final name on
  // an incomplete file.
  const bool written = WriteAll(fd, bytes) && (!durable || ::fdatasync(fd) == 0);
  ::close(fd);
  std::error_code ec;
  if (!written) {
    std::filesystem::remove(temp, ec);
    return Fail(error, "cannot write " + temp.string());
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return Fail(error, "cannot rename " + temp.string() + ": " + ec.message());
  }
  // The rename itself reaches the disk with the folder.
  const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  // Without durable writes `dir` is -1 and the step is skipped. A folder that cannot be opened
  // does not fail the start.
  if (const int dir = durable ? ::open(folder.c_str(), O_RDONLY | O_CLOEXEC) : -1; dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  // The file is opened again under its final name in append mode; cutting it to the size just
  // written changes nothing.
  return Continue(file, bytes.size(), error);
}

// validBytes has to come from reading this same file. Torn bytes left in place would end up in
// front of the new records, and reading stops at them. The file must exist, since it is not
// created here, and the members are set only once both calls have succeeded.
bool LevelResumeWriter::Continue(const std::filesystem::path& file, size_t validBytes, std::string* error) {
  Close();
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    return Fail(error, "cannot open " + file.string() + ": " + std::strerror(errno));
  }
  if (::ftruncate(fd, static_cast<off_t>(validBytes)) != 0) {
    ::close(fd);
    return Fail(error, "cannot cut " + file.string() + " to its readable part: " + std::strerror(errno));
  }
  fd_ = fd;
  file_ = file;
  return true;
}

bool LevelResumeWriter::Append(const std::string& payload) {
  if (fd_ < 0) {
    return false;
  }
  if (!WriteAll(fd_, LevelResumeRecord(payload))) {
    // A record cut short by a full disk must stay the last one: stop here.
    engine::LogWarning("Resume file: cannot append to " + file_.string() + " (" + std::strerror(errno) +
                       "); the level goes on without it");
    Close();
    return false;
  }
  unsynced_ = true;
  return true;
}

bool LevelResumeWriter::AppendCommand(const LevelCommand& command) {
  return Append("cmd " + FormatLevelCommand(command));
}

bool LevelResumeWriter::AppendProgress(const LevelResumeProgress& p) {
  // Nine significant digits are enough to read the same float back, and even the longest values
  // stay well within the buffer.
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "at %lld %d %.9g %lld", static_cast<long long>(p.frame), p.wave,
                static_cast<double>(p.playtime), static_cast<long long>(p.wallTime));
  return Append(buffer);
}

// An empty line means there is nothing worth recording, which counts as success even with no file
// open.
bool LevelResumeWriter::AppendFrameSeconds(int64_t first, const std::vector<double>& seconds) {
  const std::string line = FormatFrameSeconds(first, seconds.data(), seconds.size());
  return line.empty() || Append(line);
}

// The digest has to be one non-empty word, because the reader tells the two forms apart by
// counting words.
bool LevelResumeWriter::AppendSaved(const LevelResumeSaved& saved) {
  return Append("saved " + saved.digest + (saved.levelEnd ? " end" : ""));
}

void LevelResumeWriter::Sync() {
  // A throwaway data folder (a bot's run) is not worth the disk's time.
  if (fd_ >= 0 && unsynced_ && engine::WritesDurable()) {
    ::fdatasync(fd_);
    unsynced_ = false;
  }
}

// file_ is kept, so Remove can still delete the file after a failed append has closed it.
void LevelResumeWriter::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

void LevelResumeWriter::Remove() {
  Close();
  if (!file_.empty()) {
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    file_.clear();
  }
}

// ---------------------------------------------------------------- reader

std::optional<LevelResumeState> ParseLevelResumeLog(const std::string& bytes, std::string* error) {
  const std::string_view all(bytes);
  const std::string_view magic(LevelResumeMagic);
  // An empty file or one holding just the first letters of the magic line is reported as cut
  // short, anything else as another format.
  if (all.substr(0, magic.size()) != magic) {
    Fail(error, all.size() < magic.size() && magic.substr(0, all.size()) == all
                    ? "the file was cut short before its header"
                    : "not a resume file of this format (it starts with 'ulasgrove-resume 1')");
    return std::nullopt;
  }
  LevelResumeState state;
  std::string replayText;
  bool sawHeader = false;
  size_t pos = magic.size();
  while (pos < all.size()) {
    const std::string_view rest = all.substr(pos);
    bool good = rest.size() >= FrameBytes;
    uint32_t length = 0;
    if (good) {
      // The order of the tests matters: the length is checked against the limit and the bytes left
      // before the CRC runs over that many bytes.
      length = GetU32(rest, 0);
      good = length > 0 && length <= MaxPayload && FrameBytes + length <= rest.size() &&
             Crc32(rest.substr(FrameBytes, length)) == GetU32(rest, 4);
    }
    if (!good) {
      // Only this record's own bytes, or zeros, may follow: then it was torn as the
      // process or the power went.
      const bool cutShort = rest.size() < FrameBytes || length > MaxPayload || FrameBytes + length >= rest.size();
      // A failed record claiming 20 bytes spans 28 with its frame. With 28 or fewer bytes left it
      // is dropped as torn; with 40 left that are not all zeros the file is refused. A longer run
      // of zeros reads as length 0, which is why it needs its own test.
      if (cutShort || AllZero(rest)) {
        state.tornTail = true;
        break;
      }
      Fail(error, "record at byte " + std::to_string(pos) + " is damaged and more follows it");
      return std::nullopt;
    }
    const std::string_view payload = rest.substr(FrameBytes, length);
    pos += FrameBytes + length;
    if (!sawHeader) {
      if (!ParseHeader(payload, state.header, replayText, error)) {
        return std::nullopt;
      }
      sawHeader = true;
      state.validBytes = pos;
      continue;
    }
    const std::vector<std::string_view> w = Split(payload);
    if (!w.empty() && w[0] == "cmd") {
      // Cutting off "cmd " leaves the line as the replay text has it, while a "times" line goes in
      // whole. File order becomes the order in the replay.
      replayText.append(payload.substr(4)).push_back('\n');
    } else if (!w.empty() && w[0] == "times") {
      replayText.append(payload).push_back('\n');
    } else if (!w.empty() && w[0] == "at") {
      LevelResumeProgress p;
      if (!ParseProgress(w, p)) {
        Fail(error, "bad progress record '" + std::string(payload) + "'");
        return std::nullopt;
      }
      state.last = p;
    } else if ((w.size() == 2 || (w.size() == 3 && w[2] == "end")) && w[0] == "saved") {
      state.saves.push_back({std::string(w[1]), w.size() == 3});
    } else {
      Fail(error, "unknown record '" + std::string(payload.substr(0, 40)) + "'");
      return std::nullopt;
    }
    // Moved only after a record has been accepted, so a torn tail always lies beyond it.
    state.validBytes = pos;
  }
  if (!sawHeader) {
    Fail(error, "the file was cut short before its header");
    return std::nullopt;
  }
  std::string why;
  std::optional<LevelReplay> replay = LevelReplay::FromText(replayText, &why);
  if (!replay) {
    Fail(error, "its commands do not read: " + why);
    return std::nullopt;
  }
  state.header.replay = std::move(*replay);
  if (!state.header.replay.commands.empty()) {
    // With the last progress record at frame 600 and the last command at 640, the level had
    // reached 640. The wave and the times stay those of the progress record.
    state.last.frame = std::max(state.last.frame, state.header.replay.commands.back().frame);
  }
  return state;
}

std::optional<LevelResumeState> ReadLevelResumeLog(const std::filesystem::path& file, std::string* error) {
  const std::optional<std::vector<uint8_t>> bytes = engine::ReadFile(file);
  if (!bytes) {
    Fail(error, "cannot read " + file.string());
    return std::nullopt;
  }
  return ParseLevelResumeLog(std::string(bytes->begin(), bytes->end()), error);
}

}  // namespace ug
