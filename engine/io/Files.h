#pragma once
// Whole-file reads, existence checks and atomic writes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads the whole file; nullopt (and a logged reason) when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path);
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// Up to the first `count` bytes of a file and the file's whole size; nullopt (and a
// logged reason, as ReadFile) when it cannot be read.
struct FileHead {
  std::vector<uint8_t> bytes;
  size_t size = 0;
};
std::optional<FileHead> ReadFileHead(const std::filesystem::path& path, size_t count);

// A whole file's bytes held for reading: a large file is mapped read-only where the
// platform can, so only the pages that are touched are read and nothing is copied; a
// small one (or any, elsewhere) is read into memory. For a reader that looks at part of a large file (a sound's header) or
// walks it once. Not for bytes whose digest is checked before they are used (a
// mapped file can change underneath), nor for files that may shrink while held.
class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::span<const uint8_t> bytes() const { return {data_, size_}; }

 private:
  friend std::optional<MappedFile> MapFile(const std::filesystem::path& path);
  void Release();

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  std::vector<uint8_t> copy_;  // where the file could not be mapped
};

// The whole file as a MappedFile; nullopt (and a logged reason, as ReadFile) when it
// cannot be read.
std::optional<MappedFile> MapFile(const std::filesystem::path& path);

// Reads a packaged file given in the "jar:file://<package>!/assets/<name>" form.
// Blocks until the data is there, like the platform request it stands for.
std::optional<std::vector<uint8_t>> ReadPackageFile(std::string_view url);

// True when a regular file (or anything but a missing entry) is at the path.
bool Exists(const std::filesystem::path& path);

struct AtomicWriteOptions {
  // Keep the file being replaced as "<name>.bak" (one generation).
  bool keepBackup = true;
};

// Writes the bytes to a temporary file in the target's folder, flushes and fsyncs it,
// then renames it over the target (and fsyncs the folder). On any failure the temporary
// file is removed, the old target is left as it was, and false is returned.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     const AtomicWriteOptions& options = {});
bool WriteTextFileAtomic(const std::filesystem::path& path, std::string_view text,
                         const AtomicWriteOptions& options = {});

// Appends the text to the file, which is made when missing. Not atomic (for a log of
// lines, where a torn last line costs only that line); false when it cannot.
bool AppendToFile(const std::filesystem::path& path, std::string_view text);

// False: WriteFileAtomic still writes through a temporary file and a rename, but skips
// the fsyncs (for a throwaway data folder, such as a bot run's, that no crash can cost
// anything). True (durable) by default.
void SetWritesDurable(bool durable);
bool WritesDurable();

// Removes the temporary files that writes killed half way left in `folder`:
// "<name>.tmp<pid>_<n>" and "<name>.bak.tmp<pid>" whose process is gone. Only regular
// files directly in the folder with exactly that pattern are touched; each removal is
// logged. Returns the number removed.
int RemoveStaleAtomicTemps(const std::filesystem::path& folder);

// The backup name WriteFileAtomic uses for a target.
std::filesystem::path BackupPathFor(const std::filesystem::path& path);

}  // namespace engine
