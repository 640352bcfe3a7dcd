/*
 * Converts records to JSON objects and back by acting as the visitor that a record's Fields method
 * is called with. The writer and the reader offer the same calls, so one Fields method can serve
 * both directions. Each call goes through ToJson or FromJson, which pick a conversion from the
 * field's type at compile time and recurse for list items, optionals and nested records. A field
 * is replaced only once its whole value has converted, except a nested record, which is filled in
 * place.
 */
#pragma once
// Reads and writes a record's Fields (see engine/core/Fields.h) as a JSON object.
// Field types: arithmetic, bool, enums (as numbers), std::string, glm vectors and
// quaternions (arrays; quaternions as [x, y, z, w]), nested records, std::optional of a
// record, std::vector of any of these. Reading is lenient: absent keys keep their
// value, a mistyped key is reported in `errors` and keeps its value.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Maths.h"

namespace engine {

class JsonFieldWriter {
 public:
  nlohmann::json out = nlohmann::json::object();

  template <class T>
  void operator()(const char* key, const T& value) {
    out[key] = ToJson(value);
  }
  template <class T>
  void operator()(const char* key, const T& value, AsArrayTag) {
    out[key] = ToJson(value);
  }
  // Base fields go into the same object as the derived ones, not under a key of their own, so a
  // key used by both would hold whichever was written last.
  template <class B>
  void Base(const char*, B& base) {
    base.Fields(*this);
  }

  template <class T>
  static nlohmann::json ToJson(const T& value) {
    // Strings are matched before the container test further down, which std::string would also
    // satisfy and which would write it as an array of character codes.
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
      return value;
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<int64_t>(value);
    } else if constexpr (std::is_same_v<T, Vector2>) {
      return nlohmann::json::array({value.x, value.y});
    } else if constexpr (std::is_same_v<T, Vector3>) {
      return nlohmann::json::array({value.x, value.y, value.z});
    } else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>) {
      return nlohmann::json::array({value.x, value.y, value.z, value.w});
    } else if constexpr (requires {
                           typename T::value_type;
                           value.size();
                           value.begin();
                         }) {
      nlohmann::json arr = nlohmann::json::array();
      for (const auto& item : value) {
        arr.push_back(ToJson(item));
      }
      return arr;
    } else if constexpr (requires {
                           value.has_value();
                           *value;
                         }) {
      // An empty optional becomes null instead of being left out: the reader clears the field on
      // null but leaves it alone when the key is absent.
      return value ? ToJson(*value) : nlohmann::json(nullptr);
    } else {
      JsonFieldWriter nested;
      const_cast<T&>(value).Fields(nested);
      return nested.out;
    }
  }
};

class JsonFieldReader {
 public:
  explicit JsonFieldReader(const nlohmann::json& in, std::vector<std::string>* errors = nullptr)
      : in_(in), errors_(errors) {}
  // The reader keeps a reference: it cannot take a temporary.
  JsonFieldReader(nlohmann::json&&, std::vector<std::string>* = nullptr) = delete;

  template <class T>
  void operator()(const char* key, T& value) {
    if (!in_.is_object()) {
      return;
    }
    auto it = in_.find(key);
    if (it == in_.end()) {
      return;
    }
    // The message carries the key without a path. Reading {"pos": {"x": "a"}} into a nested record
    // reports field x, while pos itself counts as read.
    if (!FromJson(*it, value, errors_) && errors_) {
      errors_->push_back(std::string("field ") + key + " has the wrong type");
    }
  }
  template <class T>
  void operator()(const char* key, T& value, AsArrayTag) {
    (*this)(key, value);
  }
  template <class B>
  void Base(const char*, B& base) {
    base.Fields(*this);
  }

  template <class T>
  static bool FromJson(const nlohmann::json& j, T& value, std::vector<std::string>* errors = nullptr) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) {
        return false;
      }
      value = j.get<bool>();
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      // Whole numbers only, and only those the field can hold.
      if (j.is_number_unsigned()) {
        // Comparing as uint64_t keeps numbers above the int64_t maximum from wrapping. For a
        // uint8_t field, 255 passes and 256 is refused.
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
          return false;
        }
        value = static_cast<T>(u);
        return true;
      }
      if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>();
        if constexpr (std::is_signed_v<T>) {
          if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
              i > static_cast<int64_t>(std::numeric_limits<T>::max())) {
            return false;
          }
        } else {
          // The sign is tested before the cast: for a uint64_t field, -1 would turn into the
          // largest value and pass the upper limit.
          if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
            return false;
          }
        }
        value = static_cast<T>(i);
        return true;
      }
      return false;
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!j.is_number()) {
        return false;
      }
      const double d = j.get<double>();
      // Checked as a double before narrowing, so 1e39 is refused for a float field instead of
      // overflowing. Whole numbers are accepted too: 3 reads as 3.0.
      if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
        return false;
      }
      value = static_cast<T>(d);
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) {
        return false;
      }
      value = j.get<std::string>();
      return true;
    } else if constexpr (std::is_enum_v<T>) {
      // Reading through the underlying type applies its range check; whether the number matches a
      // named enumerator is not checked.
      std::underlying_type_t<T> raw{};
      if (!FromJson(j, raw)) {
        return false;
      }
      value = static_cast<T>(raw);
      return true;
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                         std::is_same_v<T, Vector4>) {
      constexpr int n = T::length();
      if (!j.is_array() || static_cast<int>(j.size()) != n) {
        return false;
      }
      // Components collect in a temporary, so a bad third component does not leave the first two
      // changed.
      T parsed{};
      for (int i = 0; i < n; ++i) {
        if (!FromJson(j[i], parsed[i])) {
          return false;
        }
      }
      value = parsed;
      return true;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
      if (!j.is_array() || j.size() != 4) {
        return false;
      }
      float c[4];
      for (int i = 0; i < 4; ++i) {
        if (!FromJson(j[i], c[i])) {
          return false;
        }
      }
      // The constructor takes w first while the array has it last: [0, 0, 0, 1] becomes
      // Quaternion(1, 0, 0, 0), the identity.
      value = Quaternion(c[3], c[0], c[1], c[2]);
      return true;
    } else if constexpr (requires {
                           typename T::value_type;
                           value.push_back(std::declval<typename T::value_type>());
                         }) {
      if (!j.is_array()) {
        return false;
      }
      // The list is replaced, not appended to: [] empties it, and one bad item rejects the whole
      // array and keeps the old contents.
      T items;
      for (const auto& e : j) {
        typename T::value_type item{};
        if (!FromJson(e, item, errors)) {
          return false;
        }
        items.push_back(std::move(item));
      }
      value = std::move(items);
      return true;
    } else if constexpr (requires {
                           value.has_value();
                           value.reset();
                         }) {
      if (j.is_null()) {
        value.reset();
        return true;
      }
      // Starts from a fresh record, so keys absent from the JSON get the type's defaults, not what
      // the optional held before.
      typename T::value_type inner{};
      if (!FromJson(j, inner, errors)) {
        return false;
      }
      value = std::move(inner);
      return true;
    } else {
      if (!j.is_object()) {
        return false;
      }
      // Reads straight into the existing record, so absent keys keep their values. Bad fields
      // inside are reported by the nested reader and do not make this call fail.
      JsonFieldReader nested(j, errors);
      value.Fields(nested);
      return true;
    }
  }

 private:
  const nlohmann::json& in_;
  std::vector<std::string>* errors_;
};

}  // namespace engine
