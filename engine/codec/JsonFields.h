#pragma once
// The JSON form of a record, the same shape ReadToJson gives for a binary file:
//   {"$class": "GDTowerItem", "Id": 1000101, "Damage": 2.5, "Extra": [1, 2], "Next": null}
// Nested records are objects with their own "$class", vectors are arrays, enums and
// int64 are integers, floats are written in their shortest form.
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

// A float as the JSON number that prints as its shortest decimal form (0.1f -> 0.1).
double FloatForJson(float f);

// The text with every invalid UTF-8 sequence replaced by U+FFFD, so that any JSON built
// from file data can be printed (nlohmann::json refuses to dump invalid UTF-8).
std::string ValidUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

namespace detail {

template <class F>
nlohmann::json ValueToJson(const F& f);

struct ToJsonVisitor {
  nlohmann::json& j;
  template <class F>
  void operator()(std::string_view name, F& f) { j[std::string(name)] = ValueToJson(f); }
  template <class F>
  void operator()(std::string_view name, F& f, AsArrayTag) { j[std::string(name)] = ValueToJson(f); }
  template <class B>
  void Base(std::string_view, B& base) { base.Fields(*this); }
};

template <class F>
nlohmann::json ValueToJson(const F& f) {
  if constexpr (std::is_same_v<F, float>) {
    return FloatForJson(f);
  } else if constexpr (std::is_same_v<F, uint8_t>) {
    return static_cast<int>(f);
  } else if constexpr (std::is_enum_v<F>) {
    return static_cast<int64_t>(f);
  } else if constexpr (FieldString<F>) {
    return IsNullString(f) ? nlohmann::json(nullptr) : nlohmann::json(ValidUtf8(f));
  } else if constexpr (std::is_arithmetic_v<F>) {
    return f;
  } else if constexpr (IsOptionalRecord<F>::value) {
    return f ? ValueToJson(*f) : nlohmann::json(nullptr);
  } else if constexpr (FieldRecord<F>) {
    nlohmann::json j = nlohmann::json::object();
    j["$class"] = F::ClassName;
    ToJsonVisitor v{j};
    const_cast<F&>(f).Fields(v);
    return j;
  } else {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : f) a.push_back(ValueToJson(static_cast<const typename F::value_type&>(e)));
    return a;
  }
}

class FromJsonReader {
 public:
  std::vector<std::string>& errors;
  std::string path;

  void Error(const std::string& text) { errors.push_back((path.empty() ? std::string("$") : path) + ": " + text); }

  template <class F>
  void Value(const nlohmann::json& j, F& out);

  template <class R>
  void Record(const nlohmann::json& j, R& out);
};

template <class R>
struct FromJsonVisitor {
  FromJsonReader& r;
  const nlohmann::json& j;
  std::vector<std::string>& seen;
  template <class F>
  void Visit(std::string_view name, F& f) {
    seen.emplace_back(name);
    auto it = j.find(std::string(name));
    if (it == j.end()) return;  // missing keeps the default
    const std::string saved = r.path;
    r.path += (r.path.empty() ? "" : ".") + std::string(name);
    r.Value(*it, f);
    r.path = saved;
  }
  template <class F>
  void operator()(std::string_view name, F& f) { Visit(name, f); }
  template <class F>
  void operator()(std::string_view name, F& f, AsArrayTag) { Visit(name, f); }
  template <class B>
  void Base(std::string_view, B& base) { base.Fields(*this); }
};

template <class R>
void FromJsonReader::Record(const nlohmann::json& j, R& out) {
  if (!j.is_object()) return Error(std::string("expected an object of class ") + R::ClassName);
  if (auto c = j.find("$class"); c != j.end() && (!c->is_string() || c->get<std::string>() != R::ClassName))
    return Error(std::string("expected class ") + R::ClassName + ", found " + c->dump());
  std::vector<std::string> seen;
  FromJsonVisitor<R> v{*this, j, seen};
  out.Fields(v);
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "$class") continue;
    bool known = false;
    for (const std::string& s : seen) known = known || s == it.key();
    if (!known) Error(std::string("unknown field \"") + it.key() + "\" in " + R::ClassName);
  }
}

template <class F>
void FromJsonReader::Value(const nlohmann::json& j, F& out) {
  if constexpr (std::is_same_v<F, bool>) {
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer()) out = j.get<int64_t>() != 0;
    else Error("expected a bool, found " + j.dump());
  } else if constexpr (std::is_integral_v<F> || std::is_enum_v<F>) {
    using I = std::conditional_t<std::is_enum_v<F>, int32_t, F>;
    if (j.is_number_integer() || j.is_number_unsigned()) {
      if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return Error("integer out of range: " + j.dump());
      const int64_t v = j.get<int64_t>();
      if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) || v > static_cast<int64_t>(std::numeric_limits<I>::max()))
        return Error("integer out of range: " + j.dump());
      out = static_cast<F>(v);
    } else {
      Error("expected an integer, found " + j.dump());
    }
  } else if constexpr (std::is_floating_point_v<F>) {
    if (j.is_number()) out = static_cast<F>(j.get<double>());
    else Error("expected a number, found " + j.dump());
  } else if constexpr (FieldString<F>) {
    if (j.is_string()) out = j.get<std::string>();
    else if (j.is_null() && std::is_same_v<F, NullableString>) out = NullableString::Null();
    else if (j.is_null()) out.clear();
    else Error("expected a string, found " + j.dump());
  } else if constexpr (IsOptionalRecord<F>::value) {
    if (j.is_null()) {
      out.reset();
    } else {
      typename F::value_type r{};
      Record(j, r);
      out = std::move(r);
    }
  } else if constexpr (FieldRecord<F>) {
    if (j.is_null()) out = F{};
    else Record(j, out);
  } else {
    out.clear();
    if (j.is_null()) return;
    if (!j.is_array()) return Error("expected an array, found " + j.dump());
    out.resize(j.size());
    const std::string saved = path;
    for (size_t i = 0; i < j.size(); ++i) {
      path = saved + "[" + std::to_string(i) + "]";
      if constexpr (std::is_same_v<typename F::value_type, bool>) {
        bool b = false;
        Value(j[i], b);
        out[i] = b;
      } else {
        Value(j[i], out[i]);
      }
    }
    path = saved;
  }
}

}  // namespace detail

template <FieldRecord T>
nlohmann::json ToJson(const T& record) {
  return detail::ValueToJson(record);
}

// Fills `record` from its JSON form. Missing fields keep their values; unknown fields,
// wrong types and out-of-range numbers are reported in `errors` as "path: problem".
// Returns true when nothing was reported.
template <FieldRecord T>
bool FromJson(const nlohmann::json& json, T& record, std::vector<std::string>& errors) {
  const size_t before = errors.size();
  detail::FromJsonReader r{errors, {}};
  r.Record(json, record);
  return errors.size() == before;
}

}  // namespace engine
