#pragma once
// A parsed MS-NRBF stream: every object of the graph with its members resolved to
// object indices. The parser checks every count against the bytes left, refuses
// unknown records, duplicate or dangling ids, and limits nesting, so any input gives
// either a graph or a clear error. Strings and class names of objects are views into
// the graph's own copy of the bytes (one allocation, not one per string).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/NrbfFormat.h"

namespace engine::nrbf {

// One value: a primitive, null, or a link to an object of the graph.
struct Value {
  enum class Kind : uint8_t { Null, Bool, Int, UInt, Float, Double, Text, Object };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::None;  // the type as written
  union {
    bool b;
    int64_t i;
    uint64_t u;
    double d;      // Float (single, widened) and Double
    int32_t ref;   // Object: object id while parsing, object index after; Text: index into Graph::texts
  };
  Value() : i(0) {}
};

struct ClassMeta {
  std::string name;
  std::vector<std::string> members;
  std::vector<BinaryType> types;
  std::vector<PrimitiveType> primitives;  // for Primitive and PrimitiveArray members
  std::vector<std::string> classNames;    // for Class and SystemClass members
  int32_t library = 0;                    // 0 for system classes
  bool system = false;
  // Set by the parser: for a List`1, the members holding the items and the size (else
  // -1); whether the class is an enum's value (one member "value__").
  int32_t listItems = -1;
  int32_t listSize = -1;
  bool enumValue = false;
  // Index of a member by name, or -1. Looks at `hint` first (members are usually
  // visited in the order they were written).
  int32_t Find(std::string_view member, int32_t hint = 0) const;
};

struct Object {
  enum class Kind : uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  int32_t id = 0;
  int32_t meta = -1;        // Class: index into Graph::classes
  std::string_view text;    // String: the value
  uint32_t first = 0;       // Class members / array elements: range in Graph::values
  uint32_t count = 0;
  PrimitiveType elementPrimitive = PrimitiveType::None;  // primitive arrays
  BinaryType elementType = BinaryType::Object;
};

class Graph {
 public:
  Graph() = default;
  // Moving keeps the views valid; a copy would point into the other graph's bytes.
  Graph(Graph&&) noexcept = default;
  Graph& operator=(Graph&&) noexcept = default;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  std::vector<ClassMeta> classes;
  std::vector<Object> objects;
  std::vector<Value> values;
  std::vector<std::string> texts;      // Char and Decimal values
  std::vector<std::string> libraries;  // names of the BinaryLibrary records seen
  int32_t root = -1;                   // object index of the root

  const Object& At(int32_t index) const { return objects[static_cast<size_t>(index)]; }
  std::span<const Value> Members(const Object& o) const { return {values.data() + o.first, o.count}; }
  const ClassMeta& Meta(const Object& o) const { return classes[static_cast<size_t>(o.meta)]; }
  // Name of a class object without any namespace ("Game.GDTowerItem" -> "GDTowerItem").
  static std::string_view ShortName(std::string_view className);
  // True for a System.Collections.Generic.List`1 instance.
  bool IsList(const Object& o) const;
  // An enum boxed or stored by value: a class whose only member is "value__".
  bool IsEnumValue(const Object& o) const;

  // The bytes the views point into (empty when they point into the caller's bytes).
  std::vector<uint8_t> bytes;
};

// Parses a whole stream (header to MessageEnd). On failure returns false and sets *error.
bool Parse(std::span<const uint8_t> bytes, Graph& graph, std::string* error);

namespace detail {
// As Parse, but the graph's views point into `bytes`, which must outlive it.
bool ParseBorrowed(std::span<const uint8_t> bytes, Graph& graph, std::string* error);
}  // namespace detail

}  // namespace engine::nrbf
