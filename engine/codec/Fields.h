#pragma once
// The one declaration of a record's fields, shared by the binary object-graph
// codec, the JSON form and test equality.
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
// Field types: int32_t, int64_t, float, double, bool, uint8_t, std::string, enums
// (int32-based; name them with a free function `const char* NrbfEnumName(E)` found by
// ADL), nested records by value, std::optional<Record> for a nullable reference,
// std::vector of any of these. A derived record calls its base's Fields after its own
// (the order .NET writes them), passing the base class name:
//   template <class V> void Fields(V& v) { v("Own", Own); v.Base("LEBase", static_cast<LEBase&>(*this)); }
#include <concepts>
#include <cstdint>
#include <string_view>

namespace engine {

struct AsArrayTag {};
inline constexpr AsArrayTag AsArray{};

template <class T>
concept FieldRecord = requires { { T::ClassName } -> std::convertible_to<const char*>; };

}  // namespace engine
