#include "tools/HashedFile.h"

#include <algorithm>

#include "engine/codec/Digest.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace ug::tools {

bool WriteHashedFile(const std::filesystem::path& path, std::span<const uint8_t> body, std::string* error) {
  std::vector<uint8_t> bytes(body.begin(), body.end());
  const auto digest = engine::Sha256(body);
  bytes.insert(bytes.end(), digest.begin(), digest.end());
  if (path.has_parent_path() && !engine::CreateFolder(path.parent_path())) {
    if (error) *error = "cannot create folder " + path.parent_path().string();
    return false;
  }
  engine::AtomicWriteOptions options;
  options.keepBackup = false;
  if (!engine::WriteFileAtomic(path, bytes, options)) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::optional<HashedFileJson> ReadHashedFileJson(const std::filesystem::path& path, std::string* error) {
  auto bytes = engine::ReadFile(path);
  if (!bytes) {
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  if (bytes->size() < 32) {
    if (error) *error = path.string() + ": shorter than its 32-byte digest";
    return std::nullopt;
  }
  const std::span<const uint8_t> all(*bytes);
  const auto body = all.first(all.size() - 32);
  const auto stored = all.last(32);
  const auto computed = engine::Sha256(body);
  std::string parseError;
  auto root = engine::nrbf::ReadToJson(body, &parseError);
  if (!root) {
    if (error) *error = path.string() + ": " + parseError;
    return std::nullopt;
  }
  HashedFileJson out;
  out.digestOk = std::equal(computed.begin(), computed.end(), stored.begin(), stored.end());
  out.root = std::move(*root);
  return out;
}

std::optional<nlohmann::json> DumpHashedFile(const std::filesystem::path& path, std::string* error) {
  auto read = ReadHashedFileJson(path, error);
  if (!read) return std::nullopt;
  nlohmann::json out = nlohmann::json::object();
  out["file"] = path.string();
  out["digestOk"] = read->digestOk;
  out["root"] = std::move(read->root);
  return out;
}

}  // namespace ug::tools
