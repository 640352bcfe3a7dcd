#pragma once
// A minimal content folder that passes every check, written as JSON values so a
// test can break one thing at a time.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace ugtest {

struct ContentFixture {
  // Relative path -> document.
  std::map<std::string, nlohmann::json> files;

  static ContentFixture Minimal();
  void WriteTo(const std::filesystem::path& dir) const;
};

}  // namespace ugtest
