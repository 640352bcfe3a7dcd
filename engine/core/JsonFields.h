#pragma once
// The JSON codec of everything that declares its Fields (engine/core/Fields.h): game
// data records, scene components, sound and music definitions. One set of type rules,
// in one of two forms:
//
// - kTableJson, the records' own form, the same shape nrbf::ReadToJson gives a binary
//   file: {"$class": "GDTowerItem", "Id": 1000101, "Damage": 2.5, "Extra": [1, 2]}.
//   Records carry their "$class" (checked when present on reading) and floats are
//   written in their shortest form. Reading reports every value that does not fit with
//   its path ("towerList[0].Id: expected an integer, found \"one\"") and keys that name
//   no field; a list keeps the elements that fit; null reads as an empty string or list
//   or a default record, and 0 and 1 read as bools.
// - kComponentJson, the form of scene components and definitions: no "$class", floats
//   as the double they widen to. Reading is by whole fields: a value that does not fit
//   leaves its field as it was and is reported once as "field K has the wrong type" (a
//   list is read whole or not at all; a record's own fields are each read or reported);
//   other keys are ignored; bools only from true and false, null only for an optional
//   record.
//
// Both: missing keys keep their value, floats only finite and within the float range
// (a misfit like any other), enums and int64 are integers, std::optional of a
// record is null or the record, glm vectors and quaternions are arrays of numbers
// (quaternions [x, y, z, w]), invalid UTF-8 in strings is written as U+FFFD.
#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Maths.h"

namespace engine {

// A float as the JSON number that prints as its shortest decimal form (0.1f -> 0.1).
double FloatForJson(float f);

// The text with every invalid UTF-8 sequence replaced by U+FFFD, so that any JSON built
// from file data can be printed (nlohmann::json refuses to dump invalid UTF-8).
std::string ValidUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

struct JsonForm {
  bool tagged;       // "$class", shortest floats, unknown keys reported
  bool wholeFields;  // a misfit leaves its whole field as it was; strict scalars
};
inline constexpr JsonForm kTableJson{.tagged = true, .wholeFields = false};
inline constexpr JsonForm kComponentJson{.tagged = false, .wholeFields = true};

namespace detail {

// Stands for any visitor, to ask whether a type declares Fields.
struct AnyFieldVisitor {
  template <class F>
  void operator()(std::string_view, F&) {}
  template <class F>
  void operator()(std::string_view, F&, AsArrayTag) {}
  template <class B>
  void Base(std::string_view, B&) {}
};

template <class T>
concept GlmVector = std::same_as<T, Vector2> || std::same_as<T, Vector3> || std::same_as<T, Vector4>;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept JsonList = !FieldString<T> && requires(T& t) {
  typename T::value_type;
  t.begin();
  t.size();
  t.push_back(std::declval<typename T::value_type>());
};

template <class T>
const char* RecordName() {
  if constexpr (FieldRecord<T>)
    return T::ClassName;
  else
    return "record";
}

template <JsonForm Form>
struct JsonWriteVisitor;

}  // namespace detail

// A type whose fields the codec can read and write.
template <class T>
concept HasFields = requires(T& t, detail::AnyFieldVisitor& v) { t.Fields(v); };

// Any field value (a record, a list, a scalar) in the given form.
template <JsonForm Form = kTableJson, class T>
nlohmann::json ToJson(const T& value) {
  if constexpr (std::is_same_v<T, float>) {
    if constexpr (Form.tagged)
      return FloatForJson(value);
    else
      return value;
  } else if constexpr (std::is_same_v<T, uint8_t> && Form.tagged) {
    return static_cast<int>(value);
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<int64_t>(value);
  } else if constexpr (FieldString<T>) {
    return IsNullString(value) ? nlohmann::json(nullptr) : nlohmann::json(ValidUtf8(value));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return value;
  } else if constexpr (detail::GlmVector<T>) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < T::length(); ++i) a.push_back(ToJson<Form>(value[i]));
    return a;
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    return nlohmann::json::array({ToJson<Form>(value.x), ToJson<Form>(value.y), ToJson<Form>(value.z), ToJson<Form>(value.w)});
  } else if constexpr (detail::IsOptional<T>::value) {
    return value ? ToJson<Form>(*value) : nlohmann::json(nullptr);
  } else if constexpr (detail::JsonList<T>) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : value) a.push_back(ToJson<Form>(static_cast<const typename T::value_type&>(e)));
    return a;
  } else {
    static_assert(HasFields<T>, "a JSON field must be a scalar, a string, a glm vector, a list or a record");
    nlohmann::json j = nlohmann::json::object();
    if constexpr (Form.tagged && FieldRecord<T>) j["$class"] = T::ClassName;
    detail::JsonWriteVisitor<Form> v{j};
    const_cast<T&>(value).Fields(v);
    return j;
  }
}

namespace detail {

template <JsonForm Form>
struct JsonWriteVisitor {
  nlohmann::json& j;
  template <class F>
  void operator()(std::string_view name, F& f) { j[std::string(name)] = ToJson<Form>(f); }
  template <class F>
  void operator()(std::string_view name, F& f, AsArrayTag) { (*this)(name, f); }
  template <class B>
  void Base(std::string_view, B& base) { base.Fields(*this); }
};

// What one read shares: where problems go and, in the table form, the path of the
// value being read.
template <JsonForm Form>
class JsonRead {
 public:
  explicit JsonRead(std::vector<std::string>* errors) : errors(errors) {}

  std::vector<std::string>* errors;
  std::string path;

  // Reads `j` into `out`; false when it does not fit (in the table form, reported).
  template <class F>
  bool Value(const nlohmann::json& j, F& out);
  template <class R>
  bool Record(const nlohmann::json& j, R& out);

  // Reports (table form) and returns false; `why` makes the text only when it is kept.
  template <class Why>
  bool Misfit(Why why) {
    if constexpr (!Form.wholeFields)
      Report(why());
    else
      (void)why;
    return false;
  }
  void Report(const std::string& text) {
    if (errors) errors->push_back((path.empty() ? std::string("$") : path) + ": " + text);
  }
};

}  // namespace detail

// The visitor that reads a record's fields from one JSON object. Also usable by hand,
// field by field: JsonFieldReader<kComponentJson> r(j, &errors); r("bpm", bpm);
// Reading anything but an object reads nothing.
template <JsonForm Form>
class JsonFieldReader {
 public:
  explicit JsonFieldReader(const nlohmann::json& in, std::vector<std::string>* errors = nullptr)
      : in_(in), own_(errors), read_(own_) {}
  // The reader keeps a reference: it cannot take a temporary.
  JsonFieldReader(nlohmann::json&&, std::vector<std::string>* = nullptr) = delete;
  JsonFieldReader(const nlohmann::json& in, detail::JsonRead<Form>& read, std::vector<std::string_view>* seen)
      : in_(in), own_(nullptr), read_(read), seen_(seen) {}
  JsonFieldReader(const JsonFieldReader&) = delete;
  JsonFieldReader& operator=(const JsonFieldReader&) = delete;

  template <class F>
  void operator()(std::string_view name, F& f) {
    if (seen_) seen_->push_back(name);
    if (!in_.is_object()) return;
    auto it = in_.find(name);
    if (it == in_.end()) return;  // missing keeps the value
    if constexpr (Form.wholeFields) {
      if (!read_.Value(*it, f) && read_.errors)
        read_.errors->push_back("field " + std::string(name) + " has the wrong type");
    } else {
      const size_t length = read_.path.size();
      if (length) read_.path += '.';
      read_.path += name;
      read_.Value(*it, f);
      read_.path.resize(length);
    }
  }
  template <class F>
  void operator()(std::string_view name, F& f, AsArrayTag) { (*this)(name, f); }
  template <class B>
  void Base(std::string_view, B& base) { base.Fields(*this); }

 private:
  const nlohmann::json& in_;
  detail::JsonRead<Form> own_;
  detail::JsonRead<Form>& read_;
  std::vector<std::string_view>* seen_ = nullptr;
};

namespace detail {

template <JsonForm Form>
template <class R>
bool JsonRead<Form>::Record(const nlohmann::json& j, R& out) {
  if (!j.is_object()) {
    return Misfit([&] {
      return FieldRecord<R> ? std::string("expected an object of class ") + RecordName<R>() : std::string("expected an object");
    });
  }
  if constexpr (Form.tagged) {
    if constexpr (FieldRecord<R>) {
      if (auto c = j.find("$class"); c != j.end() && (!c->is_string() || c->template get_ref<const std::string&>() != R::ClassName))
        return Misfit([&] { return std::string("expected class ") + R::ClassName + ", found " + c->dump(); });
    }
    std::vector<std::string_view> seen;
    JsonFieldReader<Form> v(j, *this, &seen);
    out.Fields(v);
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "$class") continue;
      bool known = false;
      for (std::string_view s : seen) known = known || s == it.key();
      if (!known) Report("unknown field \"" + it.key() + "\" in " + RecordName<R>());
    }
  } else {
    JsonFieldReader<Form> v(j, *this, nullptr);
    out.Fields(v);
  }
  return true;
}

template <JsonForm Form>
template <class F>
bool JsonRead<Form>::Value(const nlohmann::json& j, F& out) {
  if constexpr (std::is_same_v<F, bool>) {
    if (j.is_boolean()) {
      out = j.get<bool>();
      return true;
    }
    if constexpr (!Form.wholeFields) {
      if (j.is_number_integer()) {
        out = j.get<int64_t>() != 0;
        return true;
      }
    }
    return Misfit([&] { return "expected a bool, found " + j.dump(); });
  } else if constexpr (std::is_enum_v<F>) {
    // Table records' enums are int32, the way binary files hold them.
    static_assert(!Form.tagged || sizeof(std::underlying_type_t<F>) == 4);
    std::underlying_type_t<F> raw{};
    if (!Value(j, raw)) return false;
    out = static_cast<F>(raw);
    return true;
  } else if constexpr (std::is_integral_v<F>) {
    // Whole numbers only, and only those the field can hold.
    const auto outOfRange = [&] { return "integer out of range: " + j.dump(); };
    if (j.is_number_unsigned()) {
      const uint64_t u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<F>::max())) return Misfit(outOfRange);
      out = static_cast<F>(u);
      return true;
    }
    if (j.is_number_integer()) {
      const int64_t i = j.get<int64_t>();
      if constexpr (std::is_signed_v<F>) {
        if (i < static_cast<int64_t>(std::numeric_limits<F>::min()) || i > static_cast<int64_t>(std::numeric_limits<F>::max()))
          return Misfit(outOfRange);
      } else {
        if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<F>::max())) return Misfit(outOfRange);
      }
      out = static_cast<F>(i);
      return true;
    }
    return Misfit([&] { return "expected an integer, found " + j.dump(); });
  } else if constexpr (std::is_floating_point_v<F>) {
    if (!j.is_number()) return Misfit([&] { return "expected a number, found " + j.dump(); });
    // Only what the field can hold: 1e300 is no float and would read as infinity.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<F>::max()))
      return Misfit([&] { return "number out of range: " + j.dump(); });
    out = static_cast<F>(d);
    return true;
  } else if constexpr (FieldString<F>) {
    if (j.is_string()) {
      out = j.get<std::string>();
      return true;
    }
    if constexpr (!Form.wholeFields) {
      if (j.is_null()) {
        if constexpr (std::is_same_v<F, NullableString>)
          out = NullableString::Null();
        else
          out.clear();
        return true;
      }
    }
    return Misfit([&] { return "expected a string, found " + j.dump(); });
  } else if constexpr (GlmVector<F> || std::is_same_v<F, Quaternion>) {
    constexpr int n = F::length();
    bool numbers = j.is_array() && j.size() == static_cast<size_t>(n);
    for (size_t i = 0; numbers && i < j.size(); ++i) numbers = j[i].is_number();
    if (!numbers) return Misfit([&] { return "expected " + std::to_string(n) + " numbers, found " + j.dump(); });
    float c[4] = {};
    for (int i = 0; i < n; ++i)
      if (!Value(j[i], c[i])) return false;
    if constexpr (std::is_same_v<F, Quaternion>) {
      out = Quaternion(c[3], c[0], c[1], c[2]);
    } else {
      for (int i = 0; i < n; ++i) out[i] = c[i];
    }
    return true;
  } else if constexpr (IsOptional<F>::value) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    typename F::value_type inner{};
    const bool fits = Value(j, inner);
    if constexpr (Form.wholeFields) {
      if (!fits) return false;
    }
    out = std::move(inner);  // the table form keeps what was read of a misfit
    return fits;
  } else if constexpr (JsonList<F>) {
    using E = typename F::value_type;
    if constexpr (Form.wholeFields) {
      if (!j.is_array()) return false;
      F items;
      for (const auto& e : j) {
        E item{};
        if (!Value(e, item)) return false;
        items.push_back(std::move(item));
      }
      out = std::move(items);
      return true;
    } else {
      out.clear();
      if (j.is_null()) return true;
      if (!j.is_array()) return Misfit([&] { return "expected an array, found " + j.dump(); });
      out.resize(j.size());
      const size_t length = path.size();
      for (size_t i = 0; i < j.size(); ++i) {
        path.resize(length);
        path += '[' + std::to_string(i) + ']';
        E item = E();
        Value(j[i], item);
        out[i] = std::move(item);
      }
      path.resize(length);
      return true;
    }
  } else {
    static_assert(HasFields<F>, "a JSON field must be a scalar, a string, a glm vector, a list or a record");
    if constexpr (!Form.wholeFields) {
      if (j.is_null()) {
        out = F();
        return true;
      }
    }
    return Record(j, out);
  }
}

}  // namespace detail

// Fills `value` (a record, or any field value) from its JSON form. Missing fields keep
// their values; what does not fit is reported in `errors` as the form says (in the table
// form under `path`, "$" when empty). True when everything fitted and nothing was reported.
template <JsonForm Form = kTableJson, class T>
bool FromJson(const nlohmann::json& json, T& value, std::vector<std::string>& errors, std::string_view path = {}) {
  const size_t before = errors.size();
  detail::JsonRead<Form> read(&errors);
  read.path = path;
  bool fits = false;
  if constexpr (HasFields<T>)
    fits = read.Record(json, value);  // a record at the top is never null
  else
    fits = read.Value(json, value);
  return fits && errors.size() == before;
}

template <JsonForm Form = kTableJson, class T>
bool FromJson(const nlohmann::json& json, T& value) {
  std::vector<std::string> errors;
  return FromJson<Form>(json, value, errors);
}

}  // namespace engine
