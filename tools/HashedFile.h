#pragma once
// Hashed object files for the data tool: an MS-NRBF body followed by the SHA-256
// of that body. Reading reports the digest status instead of refusing the data.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/Nrbf.h"

namespace ug::tools {

// Appends the digest and writes the file atomically (no backup); creates folders.
bool WriteHashedFile(const std::filesystem::path& path, std::span<const uint8_t> body, std::string* error);

template <engine::FieldRecord T>
bool WriteRecordFile(const std::filesystem::path& path, const T& root, std::string* error) {
  const std::vector<uint8_t> body = engine::nrbf::Write(root);
  return WriteHashedFile(path, body, error);
}

struct HashedFileJson {
  bool digestOk = false;
  nlohmann::ordered_json root;  // fields in the order the file declares them
};

// Reads any hashed object file as JSON ({"$class": ..., fields...}).
std::optional<HashedFileJson> ReadHashedFileJson(const std::filesystem::path& path, std::string* error);

// The dump form: {"file": ..., "digestOk": ..., "root": {...}}.
std::optional<nlohmann::ordered_json> DumpHashedFile(const std::filesystem::path& path, std::string* error);

// The dump form as text (what gdtool dump prints): the text of DumpHashedFile(...)->dump(2)
// and a newline, streamed from the file's object graph in pieces to `write` without
// building the tree. On a fault writes nothing.
bool WriteHashedFileDump(const std::filesystem::path& path, const std::function<void(std::string_view)>& write,
                         std::string* error);

}  // namespace ug::tools
