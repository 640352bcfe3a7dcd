#pragma once
// Language file records: a hashed object file whose root is a list of key/value texts.
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace ug {

struct GDStringItem {
  static constexpr const char* ClassName = "GDStringItem";
  engine::NullableString Key;
  engine::NullableString Value;

  template <class V>
  void Fields(V& v) {
    v("Key", Key);
    v("Value", Value);
  }
  bool operator==(const GDStringItem&) const = default;
};

struct GDStringPack {
  static constexpr const char* ClassName = "GDStringPack";
  std::vector<GDStringItem> StringList;

  template <class V>
  void Fields(V& v) {
    v("StringList", StringList);
  }
  bool operator==(const GDStringPack&) const = default;
};

}  // namespace ug
