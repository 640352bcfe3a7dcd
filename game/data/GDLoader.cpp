/*
 * Moves object files between disk or package and memory, keeping the body apart from its trailing
 * digest. A load goes through ReadPackage or ReadPlain, then SplitFile, and the header's Decode
 * deserialises the body last. Both digests are static and shared by all loads and saves, so
 * IsHashMatched has to be asked before the next load or save overwrites them.
 */
#include "game/data/GDLoader.h"

#include <algorithm>
#include <filesystem>

#include "engine/codec/Digest.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace ug {

namespace {
constexpr size_t kDigestSize = 32;
}

void GDLoader::LogFailure(std::string_view path, std::string_view reason) {
  engine::LogError("GDLoader: " + std::string(path) + ": " + std::string(reason));
}

bool GDLoader::ReadPackage(std::string_view packagePath, std::vector<uint8_t>& file) {
  auto bytes = engine::ReadPackageFile(packagePath);
  if (!bytes) {
    LogFailure(packagePath, "cannot read the package file");
    return false;
  }
  file = std::move(*bytes);
  return true;
}

bool GDLoader::ReadPlain(const std::string& path, std::vector<uint8_t>& file) {
  auto bytes = engine::ReadFile(path);
  if (!bytes) {
    LogFailure(path, "cannot read the file");
    return false;
  }
  file = std::move(*bytes);
  return true;
}

bool GDLoader::SplitFile(const std::vector<uint8_t>& file, std::string_view path, std::span<const uint8_t>& body) {
  if (file.size() < kDigestSize) {
    LogFailure(path, "file of " + std::to_string(file.size()) + " bytes is shorter than its 32-byte digest");
    return false;
  }
  // The digest is the tail: a 100-byte file gives n = 68, so bytes 0 to 67 are the body and 68 to
  // 99 the stored digest. A file of exactly 32 bytes passes with an empty body.
  const size_t n = file.size() - kDigestSize;
  // This is a view into `file`, not a copy, so the caller must keep the vector alive and unresized
  // while it uses `body`.
  body = std::span<const uint8_t>(file.data(), n);
  FileHash.assign(file.begin() + static_cast<std::ptrdiff_t>(n), file.end());
  const auto digest = engine::Sha256(body);
  MemHash.assign(digest.begin(), digest.end());
  return true;
}

bool GDLoader::SaveBody(std::vector<uint8_t> body, const std::string& path) {
  // Hash before appending: the digest must cover the body alone, because SplitFile hashes only the
  // bytes ahead of it.
  const auto digest = engine::Sha256(body);
  MemHash.assign(digest.begin(), digest.end());
  body.insert(body.end(), digest.begin(), digest.end());
  // The digest bookkeeping follows the save whether or not the write succeeds.
  ResetFileHash();
  const std::filesystem::path target(path);
  // A bare file name has no parent path, so folder creation is skipped for it.
  if (target.has_parent_path() && !engine::CreateFolder(target.parent_path())) {
    LogFailure(path, "cannot create the folder");
    return false;
  }
  if (!engine::WriteFileAtomic(target, body)) {
    LogFailure(path, "save failed");
    return false;
  }
  return true;
}

bool GDLoader::IsHashMatched() { return CompareHash(FileHash, MemHash); }

bool GDLoader::CompareHash(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  if (a.size() != kDigestSize || b.size() != kDigestSize) return true;
  return std::equal(a.begin(), a.end(), b.begin());
}

// Filled to full length rather than cleared, since CompareHash reports a match for an array of
// another length.
void GDLoader::ResetFileHash() { FileHash.assign(kDigestSize, 0); }

bool GDLoader::FileExist(const std::string& path) { return engine::Exists(path); }

}  // namespace ug
