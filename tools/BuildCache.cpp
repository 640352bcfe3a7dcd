/*
 * Maps each output file to the fingerprint of what it was made from. The constructor loads the map
 * from the manifest; a caller asks Fresh, makes the file again when the answer is false, then
 * calls Put. Changes stay in memory until Save writes the whole map back.
 */
#include "tools/BuildCache.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/codec/Digest.h"
#include "engine/core/JsonParse.h"
#include "engine/io/Files.h"

namespace ug::tools {

namespace fs = std::filesystem;

BuildCache::BuildCache(fs::path manifest) : manifest_(std::move(manifest)) {
  std::error_code ec;
  if (!fs::is_regular_file(manifest_, ec)) return;
  const auto text = engine::ReadTextFile(manifest_);
  if (!text) return;
  // Text that does not parse becomes a discarded value, which is no object, so a damaged manifest
  // just leaves the cache empty and everything is made again.
  const nlohmann::json j = engine::ParseJson(*text).value_or(nlohmann::json::value_t::discarded);
  if (!j.is_object()) return;
  for (const auto& [k, v] : j.items())
    if (v.is_string()) entries_[k] = v.get<std::string>();
}

// Relative to the manifest's folder, so the entries still match after the folder is moved.
std::string BuildCache::Key(const fs::path& output) const {
  return fs::relative(output, manifest_.parent_path()).generic_string();
}

bool BuildCache::Fresh(const fs::path& output, const std::string& fingerprint) const {
  std::error_code ec;
  if (!fs::is_regular_file(output, ec)) return false;
  auto it = entries_.find(Key(output));
  return it != entries_.end() && it->second == fingerprint;
}

void BuildCache::Put(const fs::path& output, const std::string& fingerprint) { entries_[Key(output)] = fingerprint; }

bool BuildCache::Save() const {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : entries_) j[k] = v;
  std::error_code ec;
  fs::create_directories(manifest_.parent_path(), ec);
  std::ofstream out(manifest_, std::ios::binary | std::ios::trunc);
  out << j.dump(1) << "\n";
  return static_cast<bool>(out);
}

std::string BuildCache::Fingerprint(std::string_view text) {
  const auto digest =
      engine::Sha256(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  // Twelve bytes of the digest give 24 hex characters.
  return engine::ToHex(std::span<const uint8_t>(digest.data(), 12));
}

}  // namespace ug::tools
