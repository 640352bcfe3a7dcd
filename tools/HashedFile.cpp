/*
 * Writes and reads object files whose last 32 bytes are the SHA-256 of everything before them, and
 * turns such files into JSON. Every read goes through ParseHashedFile, which keeps the bytes, the
 * digest verdict and the parsed graph together. From there one path builds a JSON tree and
 * reorders it by class member order, and the other streams text straight from the graph. A digest
 * mismatch is only carried along as a flag, while a file that is unreadable, too short or
 * unparsable fails the call. Failure texts are stored only when the caller passes a non-null error
 * pointer.
 */
#include "tools/HashedFile.h"

#include <algorithm>
#include <map>

#include "engine/codec/Digest.h"
#include "engine/core/JsonFields.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace ug::tools {

// The digest covers the body alone, so the file is body size + 32 bytes long. An empty body gives
// a 32-byte file, the smallest length ParseHashedFile lets through.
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

namespace {

using Order = std::map<std::string, std::vector<std::string>, std::less<>>;

// Rebuilds the JSON form with each object's fields in the class's member order
// ("$class" first), which is the records' declaration order.
nlohmann::ordered_json Ordered(const nlohmann::json& j, const Order& order) {
  if (j.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& e : j) out.push_back(Ordered(e, order));
    return out;
  }
  if (!j.is_object()) return nlohmann::ordered_json(j);
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // "$class" goes in before any field because ordered_json keeps insertion order. Objects without
  // it skip the reordering and get their fields from the last loop.
  auto cls = j.find("$class");
  if (cls != j.end()) out["$class"] = *cls;
  if (cls != j.end() && cls->is_string()) {
    if (auto it = order.find(cls->get<std::string>()); it != order.end())
      for (const auto& name : it->second)
        if (auto f = j.find(name); f != j.end() && !out.contains(name)) out[name] = Ordered(*f, order);
  }
  // Picks up every field the member list did not name, so reordering loses nothing. With the order
  // {b, a} and the input {a, b, x} the result is b, a, x.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!out.contains(it.key())) out[it.key()] = Ordered(it.value(), order);
  return out;
}

// Keyed by the short class name. When several classes share one, the first that has members sets
// the order and the later ones are skipped.
Order MemberOrder(const engine::nrbf::Graph& graph) {
  Order order;
  for (const auto& meta : graph.classes) {
    auto& names = order[std::string(engine::nrbf::Graph::ShortName(meta.name))];
    if (!names.empty()) continue;
    for (const auto& member : meta.members) {
      // A member "Base+hp" is listed as "hp", unless the class also has a member "hp" of its own;
      // then the full name stays, so that the two remain distinct.
      const size_t plus = member.find('+');
      names.push_back(plus == std::string::npos || meta.Find(member.substr(plus + 1)) >= 0 ? member
                                                                                         : member.substr(plus + 1));
    }
  }
  return order;
}

// The file's bytes, whether its digest matches, and its body parsed (the graph's views
// point into the bytes, which a move keeps in place).
struct ParsedFile {
  // Declared before the graph so that it is destroyed after it; the graph's views would otherwise
  // outlive their bytes.
  std::vector<uint8_t> bytes;
  bool digestOk = false;
  engine::nrbf::Graph graph;
};

std::optional<ParsedFile> ParseHashedFile(const std::filesystem::path& path, std::string* error) {
  ParsedFile file;
  std::optional<std::vector<uint8_t>> bytes = engine::ReadFile(path);
  if (!bytes) {
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  if (bytes->size() < 32) {
    if (error) *error = path.string() + ": shorter than its 32-byte digest";
    return std::nullopt;
  }
  // Moved into its final place before the spans are taken, so the graph is parsed over the buffer
  // that is returned with it.
  file.bytes = std::move(*bytes);
  const std::span<const uint8_t> all(file.bytes);
  const auto body = all.first(all.size() - 32);
  const auto stored = all.last(32);
  const auto computed = engine::Sha256(body);
  file.digestOk = std::equal(computed.begin(), computed.end(), stored.begin(), stored.end());
  std::string parseError;
  if (!engine::nrbf::detail::ParseBorrowed(body, file.graph, &parseError)) {
    if (error) *error = path.string() + ": " + parseError;
    return std::nullopt;
  }
  return file;
}

}  // namespace

std::optional<HashedFileJson> ReadHashedFileJson(const std::filesystem::path& path, std::string* error) {
  auto file = ParseHashedFile(path, error);
  if (!file) return std::nullopt;
  std::string jsonError;
  std::optional<nlohmann::json> root = engine::nrbf::GraphToJson(file->graph, &jsonError);
  if (!root) {
    if (error) *error = path.string() + ": " + jsonError;
    return std::nullopt;
  }
  HashedFileJson out;
  out.digestOk = file->digestOk;
  // The member order comes from the same graph as the JSON, so the classes in the tree are looked
  // up in the file's own metadata.
  out.root = Ordered(*root, MemberOrder(file->graph));
  return out;
}

bool WriteHashedFileDump(const std::filesystem::path& path, const std::function<void(std::string_view)>& write,
                         std::string* error) {
  auto file = ParseHashedFile(path, error);
  if (!file) return false;
  // The wrapper's first lines go out with the root's first piece, so a fault leaves
  // nothing written.
  const std::string head = "{\n  \"file\": " + nlohmann::json(engine::ValidUtf8(path.string())).dump() +
                           ",\n  \"digestOk\": " + (file->digestOk ? "true" : "false") + ",\n  \"root\": ";
  bool started = false;
  // Sends the head once, just before the first piece, and then passes the pieces through
  // unchanged.
  const std::function<void(std::string_view)> body = [&](std::string_view piece) {
    if (!started) write(head);
    started = true;
    write(piece);
  };
  std::string jsonError;
  if (!engine::nrbf::WriteJsonText(file->graph, 1, body, &jsonError)) {
    if (error) *error = path.string() + ": " + jsonError;
    return false;
  }
  write("\n}\n");
  return true;
}

// The key order here must match the head text in WriteHashedFileDump, as both produce the same
// form.
std::optional<nlohmann::ordered_json> DumpHashedFile(const std::filesystem::path& path, std::string* error) {
  auto read = ReadHashedFileJson(path, error);
  if (!read) return std::nullopt;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["file"] = path.string();
  out["digestOk"] = read->digestOk;
  out["root"] = std::move(read->root);
  return out;
}

}  // namespace ug::tools
