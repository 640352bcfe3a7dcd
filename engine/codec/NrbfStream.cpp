/*
 * Builds a binary object-graph stream by appending records to one growing buffer, so the bytes
 * come out in exactly the order of the calls. The caller supplies that order: header, library
 * record before the classes that name it, objects with their member values, end mark. Two maps
 * carry state from call to call, class name to metadata id and string text to object id, so later
 * records can point back instead of repeating the data.
 */
#include "engine/codec/NrbfStream.h"

namespace engine::nrbf {

StreamWriter::StreamWriter(std::string_view assemblyName) : library_(FullAssemblyName(assemblyName)) {
  bytes_.reserve(4096);
}

std::string StreamWriter::FullAssemblyName(std::string_view name) {
  if (name.find(',') != std::string_view::npos) return std::string(name);
  return std::string(name) + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

void StreamWriter::Header(int32_t rootId) {
  U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
  I32(rootId);
  I32(-1);  // header id
  I32(1);   // major version
  I32(0);   // minor version
}

void StreamWriter::LibraryOnce() {
  if (libraryWritten_) return;
  libraryWritten_ = true;
  U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
  I32(LibraryId());
  Lps(library_);
}

void StreamWriter::End() { U8(static_cast<uint8_t>(RecordType::MessageEnd)); }

void StreamWriter::Lps(std::string_view s) {
  uint32_t n = static_cast<uint32_t>(s.size());
  // Seven bits of length per byte, low bits first, with the top bit set while more follow: 300 is
  // written as AC 02. The body runs once even for an empty string, which needs its single 0 byte.
  do {
    uint8_t b = n & 0x7f;
    n >>= 7;
    if (n) b |= 0x80;
    U8(b);
  } while (n);
  Raw(s.data(), s.size());
}

bool StreamWriter::HasClassMeta(std::string_view className) const {
  return classMeta_.count(std::string(className)) != 0;
}

void StreamWriter::ClassWithId(int32_t objectId, std::string_view className) {
  U8(static_cast<uint8_t>(RecordType::ClassWithId));
  I32(objectId);
  // at() throws for a name ClassRecord has not stored yet, so test HasClassMeta first.
  I32(classMeta_.at(std::string(className)));
}

void StreamWriter::ClassRecord(int32_t objectId, std::string_view className, bool system,
                               const std::vector<MemberInfo>& members) {
  classMeta_.emplace(std::string(className), objectId);
  U8(static_cast<uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes));
  I32(objectId);
  Lps(className);
  I32(static_cast<int32_t>(members.size()));
  // Names, types and the extra type details go out as three separate runs in the same member
  // order, since a reader pairs them up by position.
  for (const MemberInfo& m : members) Lps(m.name);
  for (const MemberInfo& m : members) U8(static_cast<uint8_t>(m.type));
  for (const MemberInfo& m : members) {
    switch (m.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        U8(static_cast<uint8_t>(m.primitive));
        break;
      case BinaryType::SystemClass:
        Lps(m.className);
        break;
      case BinaryType::Class:
        Lps(m.className);
        I32(LibraryId());
        break;
      default:
        break;
    }
  }
  if (!system) I32(LibraryId());
}

void StreamWriter::String(std::string_view s) {
  auto it = strings_.find(std::string(s));
  if (it != strings_.end()) {
    Reference(it->second);
    return;
  }
  // Only the first use of a text takes an id; equal texts later share it through Reference.
  const int32_t id = NewId();
  strings_.emplace(std::string(s), id);
  U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
  I32(id);
  Lps(s);
}

void StreamWriter::Reference(int32_t id) {
  U8(static_cast<uint8_t>(RecordType::MemberReference));
  I32(id);
}

void StreamWriter::Null() { U8(static_cast<uint8_t>(RecordType::ObjectNull)); }

// 255 is the longest run whose count fits one byte; 256 takes the four-byte form.
void StreamWriter::NullRun(int32_t count) {
  if (count == 1) {
    Null();
  } else if (count < 256) {
    U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
    U8(static_cast<uint8_t>(count));
  } else {
    U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
    I32(count);
  }
}

void StreamWriter::PrimitiveArrayHeader(int32_t id, int32_t length, PrimitiveType type) {
  U8(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
  I32(id);
  I32(length);
  U8(static_cast<uint8_t>(type));
}

void StreamWriter::StringArrayHeader(int32_t id, int32_t length) {
  U8(static_cast<uint8_t>(RecordType::ArraySingleString));
  I32(id);
  I32(length);
}

void StreamWriter::ClassArrayHeader(int32_t id, int32_t length, std::string_view elementClass) {
  U8(static_cast<uint8_t>(RecordType::BinaryArray));
  I32(id);
  U8(static_cast<uint8_t>(BinaryArrayType::Single));
  I32(1);  // rank
  I32(length);
  U8(static_cast<uint8_t>(BinaryType::Class));
  Lps(elementClass);
  I32(LibraryId());
}

}  // namespace engine::nrbf
