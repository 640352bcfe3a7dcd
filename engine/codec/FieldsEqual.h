/*
 * Walks two records in step and stops at the first pair of values that differ. ValueEqual picks a
 * comparison by type; for a record it runs Fields with an EqualVisitor, which calls ValueEqual
 * again for each field. They share one path string: a part is added before each descent and cut
 * off only after an equal result, so a difference leaves its full path behind.
 */
#pragma once
// Field-by-field equality of records, for tests: reports the path of the first difference.
// Floats compare by value, with NaN equal to NaN.
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

namespace detail {

template <class F>
bool ValueEqual(const F& a, const F& b, std::string& path);

template <class R>
struct EqualVisitor {
  const R& other;
  // Start of the whole record being visited; it stays the same inside Base, because base fields
  // are also measured from there.
  const void* selfBase;
  std::string& path;
  bool equal = true;
  template <class F>
  void Visit(std::string_view name, F& f) {
    // Fields can't be stopped midway, so the remaining calls do nothing and the path stays as the
    // difference left it.
    if (!equal) return;
    // The same member of the other record sits at the same offset from its start.
    const auto offset = reinterpret_cast<const char*>(&f) - static_cast<const char*>(selfBase);
    // This holds only for members stored in the record itself. A Fields that passed a local or
    // something behind a pointer would make this read unrelated memory.
    const F& g = *reinterpret_cast<const F*>(reinterpret_cast<const char*>(&other) + offset);
    const size_t len = path.size();
    path += '.';
    path += name;
    equal = ValueEqual(f, g, path);
    if (equal) path.resize(len);
  }
  template <class F>
  void operator()(std::string_view name, F& f) { Visit(name, f); }
  template <class F>
  void operator()(std::string_view name, F& f, AsArrayTag) { Visit(name, f); }
  template <class B>
  void Base(std::string_view, B& base) { base.Fields(*this); }
};

template <class F>
bool ValueEqual(const F& a, const F& b, std::string& path) {
  if constexpr (std::is_floating_point_v<F>) {
    if (a == b || (std::isnan(a) && std::isnan(b))) return true;
    std::ostringstream s;
    // Nine significant digits tell any two different floats apart.
    s.precision(9);
    s << ": " << a << " != " << b;
    path += s.str();
    return false;
  } else if constexpr (std::is_enum_v<F>) {
    if (a == b) return true;
    path += ": " + std::to_string(static_cast<int64_t>(a)) + " != " + std::to_string(static_cast<int64_t>(b));
    return false;
  } else if constexpr (std::is_arithmetic_v<F>) {
    if (a == b) return true;
    path += ": " + std::to_string(a) + " != " + std::to_string(b);
    return false;
  } else if constexpr (FieldString<F>) {
    // Null and empty are different values here, even if their texts compare equal.
    if (a == b && IsNullString(a) == IsNullString(b)) return true;
    auto text = [](const F& s) { return IsNullString(s) ? std::string("null") : "\"" + s + "\""; };
    path += ": " + text(a) + " != " + text(b);
    return false;
  } else if constexpr (IsOptionalRecord<F>::value) {
    if (a.has_value() != b.has_value()) {
      path += a ? ": set != null" : ": null != set";
      return false;
    }
    // Both are set or both are null by now, and two nulls are equal.
    return !a || ValueEqual(*a, *b, path);
  } else if constexpr (FieldRecord<F>) {
    EqualVisitor<F> v{b, &a, path};
    // Fields is non-const, but this visitor only reads the members.
    const_cast<F&>(a).Fields(v);
    return v.equal;
  } else {
    // Comparing sizes first lets the loop index both vectors.
    if (a.size() != b.size()) {
      path += ": size " + std::to_string(a.size()) + " != " + std::to_string(b.size());
      return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
      const size_t len = path.size();
      path += '[';
      path += std::to_string(i);
      path += ']';
      using E = typename F::value_type;
      if (!ValueEqual(static_cast<const E&>(a[i]), static_cast<const E&>(b[i]), path)) return false;
      path.resize(len);
    }
    return true;
  }
}

}  // namespace detail

// True when every declared field of a and b is equal. On a difference, *difference
// (when given) names it: "GDTowerPack.towerList[2].Damage: 1.5 != 2".
template <FieldRecord T>
bool FieldsEqual(const T& a, const T& b, std::string* difference = nullptr) {
  std::string path = T::ClassName;
  const bool eq = detail::ValueEqual(a, b, path);
  if (!eq && difference) *difference = path;
  return eq;
}

}  // namespace engine
