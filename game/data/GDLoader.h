#pragma once
// Reads and writes hashed object files: an MS-NRBF body followed by the 32-byte
// SHA-256 digest of that body. The digest is not checked while reading; FileHash and
// MemHash keep the stored and the computed digest of the last file read (or written)
// and IsHashMatched compares them, so callers turn a mismatch into a tamper flag.
//
// Failures never throw: a missing file, a file shorter than the 32-byte digest, a body
// that does not deserialise or whose root is not the requested type all log one error
// line ("GDLoader: <path>: <reason>") and return false, leaving `out` unchanged.
// FileHash and MemHash are still updated when the body was read but did not
// deserialise. Saves go through an atomic write and return false when it fails.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/Nrbf.h"

namespace ug {

class GDLoader {
 public:
  // Digest stored in the last file read; 32 zero bytes after a save; empty before any read.
  static inline std::vector<uint8_t> FileHash;
  // Digest computed over the body of the last file read or written.
  static inline std::vector<uint8_t> MemHash;

  // Static game data, by package path "jar:file://<package>!/assets/<name>".
  template <engine::FieldRecord T>
  static bool LoadGameData(std::string_view packagePath, T& out) {
    std::vector<uint8_t> file;
    if (!ReadPackage(packagePath, file)) return false;
    return Decode(file, packagePath, out);
  }

  // A file in the writable folder (the save).
  template <engine::FieldRecord T>
  static bool LoadProgressData(const std::string& path, T& out) {
    return LoadData(path, out);
  }

  template <engine::FieldRecord T>
  static bool LoadData(const std::string& path, T& out) {
    std::vector<uint8_t> file;
    if (!ReadPlain(path, file)) return false;
    return Decode(file, path, out);
  }

  // Serialises root, appends its SHA-256 and writes the file atomically (the old file
  // is kept as "<path>.bak"). Afterwards FileHash is all zeros, so IsHashMatched is
  // false until the next read.
  template <engine::FieldRecord T>
  static bool SaveGameData(const T& root, const std::string& path) {
    return SaveBody(engine::nrbf::Write(root), path);
  }

  static bool IsHashMatched();
  // True when either array is not 32 bytes long; otherwise true only if all bytes match.
  static bool CompareHash(std::span<const uint8_t> a, std::span<const uint8_t> b);
  static void ResetFileHash();
  static bool FileExist(const std::string& path);

  // Splits a file into body and digest and updates FileHash/MemHash; false (logged)
  // when the file is shorter than the digest.
  static bool SplitFile(const std::vector<uint8_t>& file, std::string_view path,
                        std::span<const uint8_t>& body);
  static bool SaveBody(std::vector<uint8_t> body, const std::string& path);

 private:
  static bool ReadPackage(std::string_view packagePath, std::vector<uint8_t>& file);
  static bool ReadPlain(const std::string& path, std::vector<uint8_t>& file);
  static void LogFailure(std::string_view path, std::string_view reason);

  template <engine::FieldRecord T>
  static bool Decode(const std::vector<uint8_t>& file, std::string_view path, T& out) {
    std::span<const uint8_t> body;
    if (!SplitFile(file, path, body)) return false;
    std::string error;
    if (!engine::nrbf::Read(body, out, &error)) {
      LogFailure(path, error);
      return false;
    }
    return true;
  }
};

}  // namespace ug
