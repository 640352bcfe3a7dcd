#pragma once
// The one declaration of a record's fields, shared by the binary object-graph
// codec (engine/codec/Nrbf.h), the JSON codec (JsonFields.h) and test equality
// (engine/codec/FieldsEqual.h).
//
//   struct GDTowerItem {
//     static constexpr const char* ClassName = "GDTowerItem";
//     int32_t Id = 0;  float Damage = 0;  std::vector<int32_t> Extra;  std::vector<int32_t> Ids;
//     template <class V> void Fields(V& v) {
//       v("Id", Id); v("Damage", Damage);
//       v("Extra", Extra);                  // std::vector -> written as List<T>
//       v("Ids", Ids, engine::AsArray);     // std::vector -> written as T[]
//     }
//   };
//
// Field types: int32_t, int64_t, float, double, bool, uint8_t, std::string,
// NullableString (a string that keeps a null apart from ""), enums
// (int32-based), nested records by value (a null reference reads as a default record),
// std::optional<Record> for a nullable reference, and std::vector of any of these
// except another vector. Fields is non-const; writers cast constness away and never
// modify the record.
//
// Enums: give the enum its .NET type name with a free function found by ADL,
//   constexpr const char* NrbfEnumName(GDLEType) { return "GDLEType"; }
// and it is written the way .NET writes an enum field (an inline value of that class
// with one member "value__"). Without the function it is written as a plain int32.
//
// A derived record lists its own fields first, then calls Base with its base class
// (the order .NET writes them; the base's public fields keep their plain names):
//   template <class V> void Fields(V& v) { v("Own", Own); v.Base("LEBase", static_cast<LEBase&>(*this)); }
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A string field that, like a .NET string, may be null. A null read from a file is
// written back as null (a plain std::string field turns it into ""). It is an
// ordinary std::string otherwise; null only while empty, and assigning any string
// clears it. Comparisons ignore null: FieldsEqual tells the two apart. (A const one
// and a std::string do not meet in `?:`; write std::string(field) there.)
class NullableString : public std::string {
 public:
  using std::string::string;
  NullableString() = default;
  NullableString(const std::string& s) : std::string(s) {}
  NullableString(std::string&& s) : std::string(std::move(s)) {}
  static NullableString Null() {
    NullableString s;
    s.null_ = true;
    return s;
  }
  bool IsNull() const { return null_ && empty(); }
  NullableString& operator=(const std::string& s) { return Set(s); }
  NullableString& operator=(std::string&& s) { return Set(std::move(s)); }
  NullableString& operator=(const char* s) { return Set(std::string(s)); }
  NullableString& operator=(std::string_view s) { return Set(std::string(s)); }

 private:
  template <class S>
  NullableString& Set(S&& s) {
    std::string::operator=(std::forward<S>(s));
    null_ = false;
    return *this;
  }
  bool null_ = false;
};

template <class T>
concept FieldString = std::same_as<T, std::string> || std::same_as<T, NullableString>;

// The string as a .NET reader would see it: null or its text.
inline bool IsNullString(const std::string&) { return false; }
inline bool IsNullString(const NullableString& s) { return s.IsNull(); }

struct AsArrayTag {};
inline constexpr AsArrayTag AsArray{};

template <class T>
concept FieldRecord = requires { { T::ClassName } -> std::convertible_to<const char*>; };

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { { NrbfEnumName(e) } -> std::convertible_to<const char*>; };

template <class T>
concept FieldScalar = std::same_as<T, int32_t> || std::same_as<T, int64_t> || std::same_as<T, float> ||
                      std::same_as<T, double> || std::same_as<T, bool> || std::same_as<T, uint8_t> ||
                      FieldString<T> || std::is_enum_v<T>;

template <class T>
struct IsOptionalRecord : std::false_type {};
template <FieldRecord R>
struct IsOptionalRecord<std::optional<R>> : std::true_type {};

template <class T>
concept FieldElement = FieldScalar<T> || FieldRecord<T> || IsOptionalRecord<T>::value;

template <class T>
struct IsFieldVector : std::false_type {};
template <FieldElement E>
struct IsFieldVector<std::vector<E>> : std::true_type {};

template <class T>
concept FieldValue = FieldElement<T> || IsFieldVector<T>::value;

// Name of an enum type as written into files.
template <class E>
const char* EnumTypeName() {
  if constexpr (NamedEnum<E>)
    return NrbfEnumName(E{});
  else
    return nullptr;
}

}  // namespace engine
