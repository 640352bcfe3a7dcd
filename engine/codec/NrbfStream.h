#pragma once
// Low-level MS-NRBF record writer used by the typed writer in Nrbf.h.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/codec/NrbfFormat.h"

namespace engine::nrbf {

struct MemberInfo {
  std::string name;
  BinaryType type = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;
  std::string className;  // Class / SystemClass
  bool userClass = false;  // Class: from the game's library (carries the library id)
};

class StreamWriter {
 public:
  explicit StreamWriter(std::string_view assemblyName);

  std::vector<uint8_t>& Bytes() { return bytes_; }
  // Full library name: "<name>, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
  // unless the name already carries a version.
  const std::string& Library() const { return library_; }
  static std::string FullAssemblyName(std::string_view name);
  int32_t LibraryId() const { return 2; }

  int32_t NewId() { return nextId_++; }
  int32_t NewValueId() { return nextValueId_--; }

  void Header(int32_t rootId);
  void LibraryOnce();  // BinaryLibrary record before the first user class
  void End();

  // Writes the class record: full metadata the first time a class name is seen,
  // ClassWithId afterwards.
  void ClassRecord(int32_t objectId, std::string_view className, bool system,
                   const std::vector<MemberInfo>& members);
  bool HasClassMeta(std::string_view className) const;
  void ClassWithId(int32_t objectId, std::string_view className);

  void String(std::string_view s);  // inline member string: new object or a reference to an equal one
  void Reference(int32_t id);
  void Null();
  void NullRun(int32_t count);  // ObjectNull / ObjectNullMultiple256 / ObjectNullMultiple

  void PrimitiveArrayHeader(int32_t id, int32_t length, PrimitiveType type);
  void StringArrayHeader(int32_t id, int32_t length);
  void ClassArrayHeader(int32_t id, int32_t length, std::string_view elementClass);

  void U8(uint8_t v) { bytes_.push_back(v); }
  void I32(int32_t v) { Raw(&v, 4); }
  void I64(int64_t v) { Raw(&v, 8); }
  void F32(float v) { Raw(&v, 4); }
  void F64(double v) { Raw(&v, 8); }
  void Lps(std::string_view s);  // length-prefixed string

 private:
  void Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  std::vector<uint8_t> bytes_;
  std::string library_;
  bool libraryWritten_ = false;
  int32_t nextId_ = 1;
  int32_t nextValueId_ = -1;
  std::unordered_map<std::string, int32_t> classMeta_;  // class name -> id of its metadata record
  std::unordered_map<std::string, int32_t> strings_;    // string value -> object id
};

}  // namespace engine::nrbf
