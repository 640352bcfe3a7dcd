/*
 * Reads files whole, in part or through a memory mapping, and replaces files so that a reader
 * finds either the old or the new content. The readers share OpenRegular, which checks and sizes
 * the file, and most then use ReadAll; failures are logged there and come back as nullopt.
 * WriteFileAtomic fills a temporary file, optionally syncs it, saves a backup and renames it over
 * the target. The temporary name carries the process id, which RemoveStaleAtomicTemps later uses
 * to tell abandoned files from those still being written. The durability switch is shared by all
 * threads.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebStorage.h"
#endif
#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Reads errno, so it must run before a later call such as close can overwrite the value.
std::string Reason() { return std::strerror(errno); }

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    // write may take fewer bytes than asked: if 6 of 10 are taken, the next round starts 6 further
    // on with 4 left.
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

std::atomic<bool> g_durable{true};

// A rename changes the folder, not the file, so the folder needs its own fsync to survive a power
// cut. An error here is ignored, as the target has already been replaced. An empty path comes from
// a bare file name and means the current folder.
void SyncFolder(const fs::path& folder) {
  if (!g_durable) return;
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Opens a regular file for reading and gives its size; -1 (logged) when it cannot.
int OpenRegular(const fs::path& path, size_t& size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    LogError("Cannot open " + path.string() + ": " + Reason());
    return -1;
  }
  struct stat st {};
  // Opening a directory for reading succeeds, so the type has to be checked here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    LogError("Not a readable file: " + path.string());
    ::close(fd);
    return -1;
  }
  size = static_cast<size_t>(st.st_size);
  return fd;
}

// Reads to the end of the file straight into `bytes`, which starts at the size the
// file had when opened; a file that grew or shrank since is read as it is now.
template <class Bytes>
bool ReadAll(int fd, const fs::path& path, Bytes& bytes) {
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      // At the expected end: one more read tells whether the file grew.
      uint8_t more[4096];
      const ssize_t r = ::read(fd, more, sizeof more);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) break;
      if (r == 0) return true;
      // Growing `bytes` by what was read keeps its size equal to `have`, so the next round probes
      // again. A file of 100 bytes that grew to 5000 is read as 100, 4096 and 804, then 0 ends it.
      bytes.insert(bytes.end(), more, more + r);
      have += static_cast<size_t>(r);
      continue;
    }
    const ssize_t r = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) break;
    if (r == 0) {
      // The file ended early; the unread tail is still filler and must be cut off.
      bytes.resize(have);
      return true;
    }
    have += static_cast<size_t>(r);
  }
  LogError("Cannot read " + path.string() + ": " + Reason());
  return false;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFile(const fs::path& path) {
  size_t size = 0;
  const int fd = OpenRegular(path, size);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> bytes(size);
  const bool ok = ReadAll(fd, path, bytes);
  ::close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

std::optional<FileHead> ReadFileHead(const fs::path& path, size_t count) {
  FileHead head;
  const int fd = OpenRegular(path, head.size);
  if (fd < 0) return std::nullopt;
  // A count beyond the file's end is cut to its size, and a count of 0 still reports the size.
  head.bytes.resize(std::min(count, head.size));
  size_t have = 0;
  while (have < head.bytes.size()) {
    const ssize_t r = ::read(fd, head.bytes.data() + have, head.bytes.size() - have);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      LogError("Cannot read " + path.string() + ": " + Reason());
      ::close(fd);
      return std::nullopt;
    }
    if (r == 0) break;
    have += static_cast<size_t>(r);
  }
  ::close(fd);
  // A file that shrank since it was opened is as long as what was read of it.
  if (have < head.bytes.size()) {
    head.bytes.resize(have);
    head.size = have;
  }
  return head;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(other.data_), size_(other.size_), mapped_(other.mapped_), copy_(std::move(other.copy_)) {
  // The source must forget the mapping, or both destructors would unmap it.
  other.data_ = nullptr;
  other.size_ = 0;
  other.mapped_ = false;
  // Unmapped bytes live in copy_, so data_ must point into this object's own vector.
  if (!mapped_) data_ = copy_.data();
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  // Moving onto itself would otherwise release the bytes about to be taken over.
  if (this != &other) {
    Release();
    data_ = other.data_;
    size_ = other.size_;
    mapped_ = other.mapped_;
    copy_ = std::move(other.copy_);
    if (!mapped_) data_ = copy_.data();
    other.data_ = nullptr;
    other.size_ = 0;
    other.mapped_ = false;
  }
  return *this;
}

MappedFile::~MappedFile() { Release(); }

void MappedFile::Release() {
  // data_ is handed to munmap only for a mapping; otherwise the memory belongs to copy_. The
  // resets below make a second call harmless.
  if (mapped_) ::munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
  copy_.clear();
}

std::optional<MappedFile> MapFile(const fs::path& path) {
  size_t size = 0;
  const int fd = OpenRegular(path, size);
  if (fd < 0) return std::nullopt;
  MappedFile file;
#ifndef __EMSCRIPTEN__
  // Setting up and tearing down a mapping costs more than copying a small file.
  constexpr size_t kMapFrom = 128 * 1024;
  // The threshold also keeps empty files away from mmap, which rejects a length of zero.
  if (size >= kMapFrom) {
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // A mapping stays valid after its descriptor is closed. If mmap fails, the descriptor is still
    // open and the plain read below takes over.
    if (p != MAP_FAILED) {
      ::close(fd);
      file.data_ = static_cast<const uint8_t*>(p);
      file.size_ = size;
      file.mapped_ = true;
      return file;
    }
  }
#endif
  file.copy_.resize(size);
  const bool ok = ReadAll(fd, path, file.copy_);
  ::close(fd);
  if (!ok) return std::nullopt;
  // Set only after ReadAll, which may resize the vector and move its buffer.
  file.data_ = file.copy_.data();
  file.size_ = file.copy_.size();
  return file;
}

std::optional<std::string> ReadTextFile(const fs::path& path) {
  size_t size = 0;
  const int fd = OpenRegular(path, size);
  if (fd < 0) return std::nullopt;
  std::string text(size, '\0');
  const bool ok = ReadAll(fd, path, text);
  ::close(fd);
  if (!ok) return std::nullopt;
  return text;
}

std::optional<std::vector<uint8_t>> ReadPackageFile(std::string_view url) {
  const auto path = ResolvePackageUrl(url);
  if (!path) return std::nullopt;
  return ReadFile(*path);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  // With the error code overload, a failed lookup gives false instead of throwing.
  return fs::exists(path, ec);
}

fs::path BackupPathFor(const fs::path& path) {
  fs::path b = path;
  // += adds to the name without a separator, so "save.dat" becomes "save.dat.bak". AtomicTempPid
  // relies on this suffix.
  b += ".bak";
  return b;
}

bool AppendToFile(const fs::path& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // close comes first in the condition so that the descriptor is released even when the write
  // failed.
  return ::close(fd) == 0 && ok;
}

void SetWritesDurable(bool durable) { g_durable = durable; }
bool WritesDurable() { return g_durable; }

bool WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes, const AtomicWriteOptions& options) {
  static std::atomic<unsigned> serial{0};
  const fs::path folder = path.parent_path();
  // The temporary file sits beside the target because rename cannot cross file systems. The pid
  // separates processes and the serial separates calls within one: "save.dat" in process 123 first
  // gives "save.dat.tmp123_0".
  fs::path temp = path;
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial++);

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("Cannot write " + path.string() + ": " + Reason());
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  std::string why = ok ? "" : Reason();
  // The data must reach the disk before the rename does, or a crash could leave the new name on
  // incomplete content.
  if (ok && g_durable && ::fsync(fd) != 0) {
    ok = false;
    why = Reason();
  }
  // close can report a delayed write error. It runs whatever `ok` says, but an earlier reason is
  // kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = Reason();
  }
  if (!ok) {
    LogError("Cannot write " + path.string() + ": " + why);
    ::unlink(temp.c_str());
    return false;
  }

  // Keep the previous generation: a hard link leaves the target in place until the
  // rename replaces it, so there is no moment without a file at the target path.
  std::error_code ec;
  if (options.keepBackup && fs::is_regular_file(path, ec)) {
    const fs::path backup = BackupPathFor(path);
    fs::path backupTemp = backup;
    backupTemp += ".tmp" + std::to_string(::getpid());
    ::unlink(backupTemp.c_str());
    // link fails if its destination exists, so the link gets a temporary name and rename then
    // replaces the old backup in one step.
    if (::link(path.c_str(), backupTemp.c_str()) == 0) {
      if (::rename(backupTemp.c_str(), backup.c_str()) != 0) ::unlink(backupTemp.c_str());
    } else {
      // Used where hard links do not work. A failed backup does not stop the save.
      fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec);
    }
  }

  if (::rename(temp.c_str(), path.c_str()) != 0) {
    LogError("Cannot replace " + path.string() + ": " + Reason());
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
#ifdef __EMSCRIPTEN__
  web::PersistStorage();  // the browser's copy in IndexedDB follows every saved file
#endif
  return true;
}

namespace {

// The pid in "<name>.tmp<pid>_<n>" or "<name>.bak.tmp<pid>", or -1 when the name is
// not one of WriteFileAtomic's temporary names.
long AtomicTempPid(const std::string& name) {
  const size_t at = name.rfind(".tmp");
  // A name that starts with ".tmp" has no target name in front and is not one of ours.
  if (at == std::string::npos || at == 0) return -1;
  const std::string tail = name.substr(at + 4);
  const size_t underscore = tail.find('_');
  // Without an underscore, substr takes the whole tail. "save.dat.tmp123_4" gives 123, as does
  // "save.dat.bak.tmp123", but "save.dat.tmp123" is turned down below.
  const std::string pid = tail.substr(0, underscore);
  const auto digits = [](const std::string& s) {
    // Nine digits fit a 32-bit long, so stol cannot overflow.
    return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(pid)) return -1;
  if (underscore == std::string::npos) {
    // The backup's temporary link has no serial number.
    const std::string base = name.substr(0, at);
    if (base.size() <= 4 || base.compare(base.size() - 4, 4, ".bak") != 0) return -1;
  } else if (!digits(tail.substr(underscore + 1))) {
    return -1;
  }
  return std::stol(pid);
}

// Signal 0 checks for the process without disturbing it, and EPERM means it exists under another
// user. The pid must be positive because kill treats 0 and negative values as process groups.
bool ProcessAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

}  // namespace

int RemoveStaleAtomicTemps(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  // A folder that cannot be opened gives an empty loop and a result of 0.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    // is_regular_file follows links, so symlinks need their own test.
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
    const long pid = AtomicTempPid(entry.path().filename().string());
    // This process counts as alive, so its own writes in progress are left alone. A pid since
    // reused by another process also keeps its file.
    if (pid < 0 || ProcessAlive(pid)) continue;
    if (fs::remove(entry.path(), ec)) {
      ++removed;
      LogInfo("Removed a temporary file left by an interrupted write: " + entry.path().string());
    }
  }
  return removed;
}

bool WriteTextFileAtomic(const fs::path& path, std::string_view text, const AtomicWriteOptions& options) {
  // The characters are written as they are, with no terminator or line-ending conversion.
  return WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), options);
}

}  // namespace engine
