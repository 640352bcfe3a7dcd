#pragma once
// Remembers, per generated file, a fingerprint of what it was made from, so a build
// regenerates only the files whose sources changed (or that went missing). Kept as a
// small JSON file beside the outputs.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace ug::tools {

class BuildCache {
 public:
  explicit BuildCache(std::filesystem::path manifest);
  // The file exists and was made from sources with this fingerprint.
  bool Fresh(const std::filesystem::path& output, const std::string& fingerprint) const;
  void Put(const std::filesystem::path& output, const std::string& fingerprint);
  bool Save() const;

  // A short hex fingerprint of a text.
  static std::string Fingerprint(std::string_view text);

 private:
  std::string Key(const std::filesystem::path& output) const;
  std::filesystem::path manifest_;
  std::map<std::string, std::string> entries_;
};

}  // namespace ug::tools
