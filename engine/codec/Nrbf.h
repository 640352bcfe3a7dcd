#pragma once
// Typed MS-NRBF (the .NET BinaryFormatter stream) writer and reader for records that
// declare their fields with Fields(V&) (see Fields.h).
//
//   std::vector<uint8_t> bytes = engine::nrbf::Write(pack);            // "Assembly-CSharp"
//   GDTowerPack back; std::string error;
//   if (!engine::nrbf::Read(bytes, back, &error)) LogError(error);
//
// The writer lays the graph out as .NET does: the root first, nested records, lists
// and arrays as member references written after their owner in first-seen order,
// equal strings written once, enums inline as "value__" classes, List<T> as a class
// with `_items` (capacity-long array, unused slots null), `_size` and `_version`.
// The reader accepts any assembly name, matches classes by name (namespaces ignored)
// and members by name (unknown members skipped, missing ones keep their defaults),
// and leaves `out` untouched on failure.
#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/codec/NrbfGraph.h"
#include "engine/codec/NrbfStream.h"
#include "engine/core/Fields.h"

namespace engine::nrbf {

static_assert(std::endian::native == std::endian::little, "the stream is little-endian");

// Converts a parsed graph to {"$class": name, member: value, ...}: lists and arrays as
// JSON arrays, enums and int64 as integers, floats in their shortest form, null as null.
std::optional<nlohmann::json> GraphToJson(const Graph& graph, std::string* error);
std::optional<nlohmann::json> ReadToJson(std::span<const uint8_t> bytes, std::string* error);

// Writes that JSON view as text straight from the graph, laid out as nlohmann's dump(2)
// prints a tree, each object's keys in its class's member order: "$class", the members
// as the first class of that short name lists them, then any others sorted. The text
// goes to `write` in pieces; the first line is taken to sit `depth` levels in. On a
// fault (the ones GraphToJson reports) returns false and writes nothing.
bool WriteJsonText(const Graph& graph, int depth, const std::function<void(std::string_view)>& write,
                   std::string* error);

// ---------------------------------------------------------------- type information
namespace detail {

template <class T>
constexpr PrimitiveType PrimitiveOf() {
  if constexpr (std::is_same_v<T, int32_t>) return PrimitiveType::Int32;
  else if constexpr (std::is_same_v<T, int64_t>) return PrimitiveType::Int64;
  else if constexpr (std::is_same_v<T, float>) return PrimitiveType::Single;
  else if constexpr (std::is_same_v<T, double>) return PrimitiveType::Double;
  else if constexpr (std::is_same_v<T, bool>) return PrimitiveType::Boolean;
  else if constexpr (std::is_same_v<T, uint8_t>) return PrimitiveType::Byte;
  else if constexpr (std::is_enum_v<T> && !NamedEnum<T>) return PrimitiveType::Int32;
  else return PrimitiveType::None;
}

template <class T>
constexpr bool IsPrimitive = PrimitiveOf<T>() != PrimitiveType::None;

template <class T>
struct RecordOf { using type = T; };
template <class R>
struct RecordOf<std::optional<R>> { using type = R; };

const char* SystemTypeName(PrimitiveType p);  // "System.Int32", ...

// Assembly-qualified element name as it appears inside List`1[[...]].
template <class E>
std::string QualifiedName(const StreamWriter& w) {
  if constexpr (IsPrimitive<E>)
    return std::string(SystemTypeName(PrimitiveOf<E>())) + ", " + CoreLibrary;
  else if constexpr (FieldString<E>)
    return std::string("System.String, ") + CoreLibrary;
  else if constexpr (std::is_enum_v<E>)
    return std::string(EnumTypeName<E>()) + ", " + w.Library();
  else
    return std::string(RecordOf<E>::type::ClassName) + ", " + w.Library();
}

template <class E>
std::string ListClassName(const StreamWriter& w) {
  return std::string(ListClassPrefix) + QualifiedName<E>(w) + "]]";
}

template <class F, bool AsArr>
MemberInfo MemberFor(std::string_view name, const StreamWriter& w) {
  MemberInfo m;
  m.name = std::string(name);
  if constexpr (IsPrimitive<F>) {
    m.type = BinaryType::Primitive;
    m.primitive = PrimitiveOf<F>();
  } else if constexpr (FieldString<F>) {
    m.type = BinaryType::String;
  } else if constexpr (std::is_enum_v<F>) {
    m.type = BinaryType::Class;
    m.className = EnumTypeName<F>();
    m.userClass = true;
  } else if constexpr (FieldRecord<typename RecordOf<F>::type>) {
    m.type = BinaryType::Class;
    m.className = RecordOf<F>::type::ClassName;
    m.userClass = true;
  } else {
    using E = typename F::value_type;
    if constexpr (!AsArr) {
      m.type = BinaryType::SystemClass;
      m.className = ListClassName<E>(w);
    } else if constexpr (IsPrimitive<E>) {
      m.type = BinaryType::PrimitiveArray;
      m.primitive = PrimitiveOf<E>();
    } else if constexpr (FieldString<E>) {
      m.type = BinaryType::StringArray;
    } else if constexpr (std::is_enum_v<E>) {
      m.type = BinaryType::Class;
      m.className = std::string(EnumTypeName<E>()) + "[]";
      m.userClass = true;
    } else {
      m.type = BinaryType::Class;
      m.className = std::string(RecordOf<E>::type::ClassName) + "[]";
      m.userClass = true;
    }
  }
  return m;
}

// ---------------------------------------------------------------- writer
class Writer {
 public:
  explicit Writer(std::string_view assembly) : w(assembly) {}
  StreamWriter w;
  std::deque<std::function<void()>> pending;

  template <class R>
  void Record(int32_t id, const R& rec);

  template <class F, bool AsArr>
  void Member(const F& f);

  template <class E>
  void List(int32_t id, const std::vector<E>& items);

  template <class E>
  void Array(int32_t id, const std::vector<E>& items, int32_t capacity);

  template <class E>
  void Element(const E& e);

  void Flush() {
    while (!pending.empty()) {
      auto job = std::move(pending.front());
      pending.pop_front();
      job();
    }
  }
};

struct MetaVisitor {
  Writer& wr;
  std::vector<MemberInfo>& out;
  template <class F>
  void operator()(std::string_view name, F&) { out.push_back(MemberFor<F, false>(name, wr.w)); }
  template <class F>
  void operator()(std::string_view name, F&, AsArrayTag) { out.push_back(MemberFor<F, true>(name, wr.w)); }
  template <class B>
  void Base(std::string_view, B& base) { base.Fields(*this); }
};

struct ValueVisitor {
  Writer& wr;
  template <class F>
  void operator()(std::string_view, F& f) { wr.Member<F, false>(f); }
  template <class F>
  void operator()(std::string_view, F& f, AsArrayTag) { wr.Member<F, true>(f); }
  template <class B>
  void Base(std::string_view, B& base) { base.Fields(*this); }
};

template <class R>
void Writer::Record(int32_t id, const R& rec) {
  R& r = const_cast<R&>(rec);  // Fields is non-const; nothing is modified
  if (w.HasClassMeta(R::ClassName)) {
    w.ClassWithId(id, R::ClassName);
  } else {
    std::vector<MemberInfo> members;
    MetaVisitor meta{*this, members};
    r.Fields(meta);
    w.LibraryOnce();
    w.ClassRecord(id, R::ClassName, false, members);
  }
  ValueVisitor values{*this};
  r.Fields(values);
}

template <class E>
void Writer::Element(const E& e) {
  // An element of an object or string array: a record, never a raw value.
  if constexpr (FieldString<E>) {
    if (IsNullString(e))
      w.Null();
    else
      w.String(e);
  } else if constexpr (IsOptionalRecord<E>::value) {
    if (!e) {
      w.Null();
    } else {
      const int32_t id = w.NewId();
      w.Reference(id);
      pending.push_back([this, id, p = &*e] { Record(id, *p); });
    }
  } else {
    const int32_t id = w.NewId();
    w.Reference(id);
    pending.push_back([this, id, p = &e] { Record(id, *p); });
  }
}

template <class F, bool AsArr>
void Writer::Member(const F& f) {
  if constexpr (std::is_same_v<F, int32_t>) w.I32(f);
  else if constexpr (std::is_same_v<F, int64_t>) w.I64(f);
  else if constexpr (std::is_same_v<F, float>) w.F32(f);
  else if constexpr (std::is_same_v<F, double>) w.F64(f);
  else if constexpr (std::is_same_v<F, bool>) w.U8(f ? 1 : 0);
  else if constexpr (std::is_same_v<F, uint8_t>) w.U8(f);
  else if constexpr (std::is_enum_v<F> && !NamedEnum<F>) w.I32(static_cast<int32_t>(f));
  else if constexpr (std::is_enum_v<F>) {
    // Enums are value types: written inline with a negative id.
    const int32_t id = w.NewValueId();
    const char* name = EnumTypeName<F>();
    if (w.HasClassMeta(name)) {
      w.ClassWithId(id, name);
    } else {
      MemberInfo m;
      m.name = "value__";
      m.type = BinaryType::Primitive;
      m.primitive = PrimitiveType::Int32;
      w.LibraryOnce();
      w.ClassRecord(id, name, false, {m});
    }
    w.I32(static_cast<int32_t>(f));
  } else if constexpr (FieldString<F>) {
    if (IsNullString(f))
      w.Null();
    else
      w.String(f);
  }
  else if constexpr (FieldRecord<F> || IsOptionalRecord<F>::value) Element(f);
  else {
    const int32_t id = w.NewId();
    w.Reference(id);
    if constexpr (AsArr)
      pending.push_back([this, id, p = &f] { Array(id, *p, static_cast<int32_t>(p->size())); });
    else
      pending.push_back([this, id, p = &f] { List(id, *p); });
  }
}

template <class E>
void Writer::List(int32_t id, const std::vector<E>& items) {
  const std::string name = ListClassName<E>(w);
  if (w.HasClassMeta(name)) {
    w.ClassWithId(id, name);
  } else {
    std::vector<MemberInfo> members;
    members.push_back(MemberFor<std::vector<E>, true>("_items", w));
    members.push_back(MemberFor<int32_t, false>("_size", w));
    members.push_back(MemberFor<int32_t, false>("_version", w));
    w.ClassRecord(id, name, true, members);
  }
  // Capacity as List<T>.Add grows it: 0, then 4, doubling.
  const size_t n = items.size();
  const int32_t capacity = n == 0 ? 0 : static_cast<int32_t>(std::max<size_t>(4, std::bit_ceil(n)));
  const int32_t itemsId = w.NewId();
  w.Reference(itemsId);
  w.I32(static_cast<int32_t>(n));
  w.I32(static_cast<int32_t>(n));  // _version: one change per Add
  pending.push_back([this, itemsId, p = &items, capacity] { Array(itemsId, *p, capacity); });
}

template <class E>
void Writer::Array(int32_t id, const std::vector<E>& items, int32_t capacity) {
  const int32_t n = static_cast<int32_t>(items.size());
  if constexpr (IsPrimitive<E>) {
    w.PrimitiveArrayHeader(id, capacity, PrimitiveOf<E>());
    for (const E& e : items) Member<E, false>(e);
    for (int32_t i = n; i < capacity; ++i) Member<E, false>(E{});
    return;
  } else {
    if constexpr (FieldString<E>) {
      w.StringArrayHeader(id, capacity);
    } else if constexpr (std::is_enum_v<E>) {
      w.LibraryOnce();
      w.ClassArrayHeader(id, capacity, EnumTypeName<E>());
    } else {
      w.LibraryOnce();
      w.ClassArrayHeader(id, capacity, RecordOf<E>::type::ClassName);
    }
    int32_t nulls = 0;
    for (const E& e : items) {
      if constexpr (IsOptionalRecord<E>::value) {
        if (!e) {
          ++nulls;
          continue;
        }
      }
      if (nulls) w.NullRun(nulls);
      nulls = 0;
      if constexpr (std::is_enum_v<E>)
        Member<E, false>(e);
      else
        Element(e);
    }
    if constexpr (std::is_enum_v<E>) {
      // Enums are values: spare capacity holds zeros, as .NET leaves it.
      for (int32_t i = n; i < capacity; ++i) Member<E, false>(E{});
    } else {
      nulls += capacity - n;
      if (nulls) w.NullRun(nulls);
    }
  }
}

// ---------------------------------------------------------------- reader
// One address per record type, to tell the types apart at run time.
template <class R>
const void* TypeKey() {
  static const char key = 0;
  return &key;
}

class Binder {
 public:
  Binder(const Graph& g, size_t budget)
      : graph(g), budget_(budget), active_(g.objects.size(), 0), layouts_(g.classes.size()) {}
  const Graph& graph;
  std::string error;

  // Records the first failure. The members being bound are added in front as the
  // failure returns through them (Within), so binding keeps no path of its own.
  bool Fail(std::string_view text) {
    if (error.empty()) error = text;
    return false;
  }
  void Within(std::string_view cls, std::string_view member) {
    failPath_.push_back(std::string(cls) + "." + std::string(member) + " > ");
  }
  // The first failure with the members it happened in, outermost first.
  std::string Error() const {
    std::string out;
    for (auto it = failPath_.rbegin(); it != failPath_.rend(); ++it) out += *it;
    return out + error;
  }

  template <class R>
  bool BindRecord(int32_t objectIndex, R& out);

  template <class F>
  bool BindValue(const Value& v, F& out, std::string_view where);

  template <class E>
  bool BindVector(const Value& v, std::vector<E>& out, std::string_view where);

  // Marks an object as being bound; false on a reference cycle or when the budget is spent.
  bool Enter(int32_t objectIndex);
  void Leave(int32_t objectIndex) {
    active_[static_cast<size_t>(objectIndex)] = 0;
    --depth_;
  }
  bool Charge(size_t cost);

  // The member of a stream class each field of a record type reads (-1: none), in the
  // order its Fields visits them: found by name for the first object of the class,
  // then reused for the others.
  const std::vector<int32_t>* Layout(int32_t meta, const void* type) const {
    for (const auto& [t, members] : layouts_[static_cast<size_t>(meta)])
      if (t == type) return &members;
    return nullptr;
  }
  void KeepLayout(int32_t meta, const void* type, std::vector<int32_t> members) {
    if (!Layout(meta, type)) layouts_[static_cast<size_t>(meta)].emplace_back(type, std::move(members));
  }

 private:
  size_t budget_;
  std::vector<uint8_t> active_;  // per object: being bound now
  size_t depth_ = 0;
  std::vector<std::string> failPath_;
  std::vector<std::vector<std::pair<const void*, std::vector<int32_t>>>> layouts_;  // by stream class
};

// Shared conversions of primitive values; false with a message on mismatch.
bool ToInt64Slow(const Graph& g, const Value& v, int64_t& out);
inline bool ToInt64(const Graph& g, const Value& v, int64_t& out) {
  if (v.kind == Value::Kind::Int) {
    out = v.i;
    return true;
  }
  return ToInt64Slow(g, v, out);
}
bool ToDouble(const Value& v, double& out);
std::string DescribeValue(const Graph& g, const Value& v);

template <class R>
struct ReadVisitor {
  Binder& b;
  const Object& obj;
  const ClassMeta& meta;
  const std::vector<int32_t>* known;  // the class's layout when already found
  std::vector<int32_t> found;         // the layout being found otherwise
  std::string prefix;  // "Base+" while inside a base class
  bool ok = true;

  int32_t hint = 0;
  size_t visited = 0;
  int32_t FindMember(std::string_view name) {
    int32_t i = meta.Find(name, hint);
    if (i < 0 && !prefix.empty()) i = meta.Find(prefix + std::string(name), hint);
    if (i >= 0) hint = i + 1;
    return i;
  }
  template <class F>
  void Visit(std::string_view name, F& f) {
    if (!ok) return;
    int32_t i = -1;
    if (known) {
      i = (*known)[visited++];
    } else {
      i = FindMember(name);
      found.push_back(i);
    }
    if (i < 0) return;  // missing member keeps its default
    const Value& v = b.graph.values[obj.first + static_cast<uint32_t>(i)];
    ok = b.BindValue(v, f, name);
    if (!ok) b.Within(meta.name, name);
  }
  template <class F>
  void operator()(std::string_view name, F& f) { Visit(name, f); }
  template <class F>
  void operator()(std::string_view name, F& f, AsArrayTag) { Visit(name, f); }
  template <class B>
  void Base(std::string_view baseName, B& base) {
    std::string saved = prefix;
    prefix = std::string(baseName) + "+";
    base.Fields(*this);
    prefix = std::move(saved);
  }
};

template <class R>
bool Binder::BindRecord(int32_t objectIndex, R& out) {
  const Object& o = graph.At(objectIndex);
  if (o.kind != Object::Kind::Class)
    return Fail(std::string("expected class ") + R::ClassName + ", found " +
                (o.kind == Object::Kind::String ? "a string" : "an array"));
  const ClassMeta& meta = graph.Meta(o);
  const std::vector<int32_t>* layout = Layout(o.meta, TypeKey<R>());
  if (!layout && Graph::ShortName(meta.name) != R::ClassName)
    return Fail(std::string("expected class ") + R::ClassName + ", found " + meta.name);
  if (!Enter(objectIndex)) return false;
  ReadVisitor<R> visitor{*this, o, meta, layout, {}, {}};
  out.Fields(visitor);
  Leave(objectIndex);
  if (!layout && visitor.ok) KeepLayout(o.meta, TypeKey<R>(), std::move(visitor.found));
  return visitor.ok;
}

template <class F>
bool Binder::BindValue(const Value& v, F& out, std::string_view where) {
  (void)where;
  auto mismatch = [&](const char* expected) {
    return Fail(std::string("expected ") + expected + ", found " + DescribeValue(graph, v));
  };
  if constexpr (std::is_same_v<F, bool>) {
    int64_t i = 0;
    if (!ToInt64(graph, v, i)) return mismatch("a bool");
    out = i != 0;
  } else if constexpr (std::is_integral_v<F> || std::is_enum_v<F>) {
    int64_t i = 0;
    if (!ToInt64(graph, v, i)) return mismatch("an integer");
    using I = std::conditional_t<std::is_enum_v<F>, int32_t, F>;
    if constexpr (!std::is_same_v<I, int64_t>) {
      if (i < std::numeric_limits<I>::min() || i > std::numeric_limits<I>::max())
        return Fail("value " + std::to_string(i) + " out of range");
    }
    out = static_cast<F>(i);
  } else if constexpr (std::is_floating_point_v<F>) {
    double d = 0;
    if (!ToDouble(v, d)) return mismatch("a number");
    out = static_cast<F>(d);
  } else if constexpr (FieldString<F>) {
    if (v.kind == Value::Kind::Null) {
      if constexpr (std::is_same_v<F, NullableString>)
        out = NullableString::Null();
      else
        out.clear();
    } else if (v.kind == Value::Kind::Text) {
      out = graph.texts[static_cast<size_t>(v.ref)];
    } else if (v.kind == Value::Kind::Object && graph.At(v.ref).kind == Object::Kind::String) {
      out = graph.At(v.ref).text;
    } else {
      return mismatch("a string");
    }
  } else if constexpr (IsOptionalRecord<F>::value) {
    if (v.kind == Value::Kind::Null) {
      out.reset();
    } else if (v.kind == Value::Kind::Object) {
      typename F::value_type r{};
      if (!BindRecord(v.ref, r)) return false;
      out = std::move(r);
    } else {
      return mismatch("an object");
    }
  } else if constexpr (FieldRecord<F>) {
    if (v.kind == Value::Kind::Null) {
      out = F();
    } else if (v.kind == Value::Kind::Object) {
      if (!BindRecord(v.ref, out)) return false;
    } else {
      return mismatch("an object");
    }
  } else {
    return BindVector(v, out, where);
  }
  return true;
}

template <class E>
bool Binder::BindVector(const Value& v, std::vector<E>& out, std::string_view where) {
  out.clear();
  if (v.kind == Value::Kind::Null) return true;
  if (v.kind != Value::Kind::Object) return Fail(std::string("expected a list, found ") + DescribeValue(graph, v));
  const Object* arr = &graph.At(v.ref);
  int64_t size = -1;
  if (arr->kind == Object::Kind::Class) {
    if (!graph.IsList(*arr)) return Fail(std::string("expected a list, found ") + graph.Meta(*arr).name);
    const ClassMeta& meta = graph.Meta(*arr);
    const int32_t itemsAt = meta.listItems;
    const int32_t sizeAt = meta.listSize;
    const Value& items = graph.values[arr->first + static_cast<uint32_t>(itemsAt)];
    if (!ToInt64(graph, graph.values[arr->first + static_cast<uint32_t>(sizeAt)], size) || size < 0)
      return Fail("bad list size");
    if (items.kind == Value::Kind::Null) {
      if (size != 0) return Fail("list without items");
      return true;
    }
    if (items.kind != Value::Kind::Object || graph.At(items.ref).kind != Object::Kind::Array)
      return Fail("list items are not an array");
    if (!Enter(v.ref)) return false;
    Leave(v.ref);
    arr = &graph.At(items.ref);
  }
  if (arr->kind != Object::Kind::Array) return Fail("expected a list, found a string");
  if (size < 0) size = arr->count;
  if (size > static_cast<int64_t>(arr->count))
    return Fail(std::string("list size ") + std::to_string(size) + " exceeds its " +
                std::to_string(arr->count) + " items");
  if (!Charge(static_cast<size_t>(size))) return false;
  const std::span<const Value> elems = graph.Members(*arr);
  if constexpr (!IsPrimitive<E> && !std::is_enum_v<E>) {
    // Records and strings made one at a time, each bound while its memory is at hand
    // (a failure leaves a shorter list, which the caller throws away).
    out.reserve(static_cast<size_t>(size));
    for (size_t i = 0; i < static_cast<size_t>(size); ++i)
      if (!BindValue(elems[i], out.emplace_back(), where)) return false;
    return true;
  }
  out.resize(static_cast<size_t>(size));
  if constexpr (IsPrimitive<E> && !std::is_same_v<E, bool> && !std::is_enum_v<E>) {
    if (arr->elementType == BinaryType::Primitive && arr->elementPrimitive == PrimitiveOf<E>()) {
      // Elements of exactly the field's type: nothing to convert or range-check.
      for (size_t i = 0; i < out.size(); ++i) {
        if constexpr (std::is_floating_point_v<E>)
          out[i] = static_cast<E>(elems[i].d);
        else
          out[i] = static_cast<E>(elems[i].i);
      }
      return true;
    }
  }
  for (size_t i = 0; i < out.size(); ++i) {
    if constexpr (std::is_same_v<E, bool>) {
      bool tmp = false;
      if (!BindValue(elems[i], tmp, where)) return false;
      out[i] = tmp;
    } else {
      if (!BindValue(elems[i], out[i], where)) return false;
    }
  }
  return true;
}

// Node visits allowed while binding: shared references could otherwise expand a small
// file into an enormous record tree.
size_t BindBudget(const Graph& g);

}  // namespace detail

// ---------------------------------------------------------------- entry points
template <FieldRecord T>
std::vector<uint8_t> Write(const T& root, std::string_view assemblyName = "Assembly-CSharp") {
  detail::Writer wr(assemblyName);
  const int32_t rootId = wr.w.NewId();
  wr.w.Header(rootId);
  wr.Record(rootId, root);
  wr.Flush();
  wr.w.End();
  return std::move(wr.w.Bytes());
}

// Reads a stream whose root is a T. On failure returns false, leaves `out` as it was
// and sets *error (when given) to a one-line reason.
template <FieldRecord T>
bool ReadGraph(const Graph& graph, T& out, std::string* error) {
  detail::Binder b(graph, detail::BindBudget(graph));
  T tmp = T();
  if (!b.BindRecord(graph.root, tmp)) {
    if (error) *error = "nrbf: " + b.Error();
    return false;
  }
  out = std::move(tmp);
  return true;
}

template <FieldRecord T>
bool Read(std::span<const uint8_t> bytes, T& out, std::string* error) {
  Graph graph;
  if (!detail::ParseBorrowed(bytes, graph, error)) return false;
  return ReadGraph(graph, out, error);
}

}  // namespace engine::nrbf
