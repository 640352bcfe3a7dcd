// Dynamic view of a parsed stream as JSON, and the shared helpers of the typed reader.
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "engine/codec/Nrbf.h"
#include "engine/core/JsonFields.h"

namespace engine::nrbf {

namespace detail {

// Deeper nesting than this only comes from hostile or broken data.
constexpr size_t kMaxBindDepth = 256;

// A type outside the listed cases, PrimitiveType::None included, comes out as "System.Object".
const char* SystemTypeName(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Byte: return "System.Byte";
    case PrimitiveType::Char: return "System.Char";
    case PrimitiveType::Decimal: return "System.Decimal";
    case PrimitiveType::Double: return "System.Double";
    case PrimitiveType::Int16: return "System.Int16";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::SByte: return "System.SByte";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::TimeSpan: return "System.TimeSpan";
    case PrimitiveType::DateTime: return "System.DateTime";
    case PrimitiveType::UInt16: return "System.UInt16";
    case PrimitiveType::UInt32: return "System.UInt32";
    case PrimitiveType::UInt64: return "System.UInt64";
    case PrimitiveType::String: return "System.String";
    default: return "System.Object";
  }
}

// Accepts bools, integers and enums stored as an object; null, floats, texts and other objects
// return false. `out` is written only on success, so a caller's default survives a refusal.
bool ToInt64Slow(const Graph& g, const Value& v, int64_t& out) {
  switch (v.kind) {
    case Value::Kind::Bool: out = v.b ? 1 : 0; return true;
    case Value::Kind::Int: out = v.i; return true;
    case Value::Kind::UInt:
      // The cast would turn larger values negative: 9223372036854775807 passes,
      // 9223372036854775808 is refused.
      if (v.u > static_cast<uint64_t>(INT64_MAX)) return false;
      out = static_cast<int64_t>(v.u);
      return true;
    case Value::Kind::Object: {
      // An enum stored as a "value__" class.
      const Object& o = g.At(v.ref);
      if (!g.IsEnumValue(o)) return false;
      const Value& inner = g.values[o.first];
      // Only a plain scalar goes back into ToInt64. Without this check a "value__" member that
      // links to its own object would recurse without end.
      if (inner.kind != Value::Kind::Int && inner.kind != Value::Kind::Bool && inner.kind != Value::Kind::UInt) return false;
      return ToInt64(g, inner, out);
    }
    default: return false;
  }
}

// Integers beyond 2^53 are rounded to the nearest double, so 9007199254740993 becomes
// 9007199254740992. Bools and enum objects are not converted here, unlike in ToInt64Slow.
bool ToDouble(const Value& v, double& out) {
  switch (v.kind) {
    case Value::Kind::Float:
    case Value::Kind::Double: out = v.d; return true;
    case Value::Kind::Int: out = static_cast<double>(v.i); return true;
    case Value::Kind::UInt: out = static_cast<double>(v.u); return true;
    default: return false;
  }
}

std::string DescribeValue(const Graph& g, const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return "a bool";
    case Value::Kind::Int:
    case Value::Kind::UInt: return "an integer";
    case Value::Kind::Float:
    case Value::Kind::Double: return "a number";
    case Value::Kind::Text: return "a text";
    case Value::Kind::Object: {
      const Object& o = g.At(v.ref);
      if (o.kind == Object::Kind::String) return "a string";
      if (o.kind == Object::Kind::Array) return "an array";
      return "an object of class " + g.Meta(o).name;
    }
  }
  return "a value";
}

// Grows linearly with the parsed graph, while shared references can multiply the output at each
// level of nesting. The constant leaves small graphs room to share: 10 values and 3 objects give
// 40 + 12 + 4096 = 4148.
size_t BindBudget(const Graph& g) { return g.values.size() * 4 + g.objects.size() * 4 + 4096; }

// Marks an object as being read. All checks come before the flag and the depth change, so a
// refused call leaves both as they were; only the charge of 1 may be spent.
bool Binder::Enter(int32_t objectIndex) {
  if (!Charge(1)) return false;
  // With the limit at 256, 256 objects may be open at once and the next one is refused.
  if (depth_ >= kMaxBindDepth) return Fail("objects nested too deeply");
  uint8_t& active = active_[static_cast<size_t>(objectIndex)];
  // Reports the id from the stream rather than the index in Graph::objects.
  if (active) return Fail("reference cycle through object " + std::to_string(graph.At(objectIndex).id));
  active = 1;
  ++depth_;
  return true;
}

// Compares before subtracting because the budget is unsigned and would wrap to a huge value. A
// refused cost leaves the budget unchanged.
bool Binder::Charge(size_t cost) {
  if (cost > budget_) return Fail("shared references expand the data too much");
  budget_ -= cost;
  return true;
}

}  // namespace detail

namespace {

// One key of an object in the JSON view and where its value comes from: a member of
// the class, or (-1) the class name.
struct Entry {
  std::string key;
  int32_t member = -1;
};

// Member names of each class with their first-seen order, by short class name: the
// order the dump gives keys (the first class of a short name with members decides).
using MemberOrder = std::map<std::string, std::vector<std::string>, std::less<>>;

MemberOrder OrderOf(const Graph& graph) {
  MemberOrder order;
  for (const auto& meta : graph.classes) {
    // Creates the entry even for a class without members; it stays empty, so a later class with
    // the same short name can still fill it. "A.Item" and "B.Item" share the entry "Item".
    auto& names = order[std::string(Graph::ShortName(meta.name))];
    if (!names.empty()) continue;
    for (const auto& member : meta.members) {
      // Same naming rule as MemberEntries, so these names match the keys there: "Base+hp" becomes
      // "hp" unless the class has its own "hp", in which case the full "Base+hp" stays.
      const size_t plus = member.find('+');
      names.push_back(plus == std::string::npos || meta.Find(member.substr(plus + 1)) >= 0 ? member
                                                                                         : member.substr(plus + 1));
    }
  }
  return order;
}

// Walks a graph in the shape of its JSON view (enums as their value, lists and arrays
// as arrays, classes as objects with "$class") and hands the values to a sink. Refuses
// cycles, deep nesting and shared references that expand past the typed reader's
// budget. With `Ordered`, each object's keys come in member order (see WriteJsonText);
// otherwise every member in the stream's order, a later one of the same key winning.
template <class Sink, bool Ordered>
class JsonWalk {
 public:
  JsonWalk(const Graph& g, Sink& sink)
      : g_(g), sink_(sink), budget_(detail::BindBudget(g)), active_(g.objects.size(), 0), plans_(g.classes.size()) {
    if constexpr (Ordered) order_ = OrderOf(g);
  }
  // Text of the first failure; empty as long as the walk has succeeded.
  std::string error;

  // Sends one value to the sink and returns false only when an object below it fails. In this
  // class the plain names Value and Object are methods, hence nrbf::Value for the type; before
  // `::` the lookup ignores functions, so Value::Kind still names the enum.
  bool Value(const nrbf::Value& v) {
    switch (v.kind) {
      case Value::Kind::Null: sink_.Null(); return true;
      case Value::Kind::Bool: sink_.Bool(v.b); return true;
      case Value::Kind::Int: sink_.Int(v.i); return true;
      case Value::Kind::UInt: sink_.UInt(v.u); return true;
      // The double holds a widened single, so narrowing it back loses nothing.
      case Value::Kind::Float: sink_.Double(FloatForJson(static_cast<float>(v.d))); return true;
      case Value::Kind::Double: sink_.Double(v.d); return true;
      // For Text, `ref` indexes Graph::texts, not the objects.
      case Value::Kind::Text: sink_.String(g_.texts[static_cast<size_t>(v.ref)]); return true;
      case Value::Kind::Object: return Object(v.ref);
    }
    return true;
  }

 private:
  const Graph& g_;
  Sink& sink_;
  size_t budget_;
  std::vector<uint8_t> active_;  // per object: being walked now
  size_t depth_ = 0;
  // An empty plan means not built yet. A built one always has at least the "$class" key, so the
  // two can't be confused.
  std::vector<std::vector<Entry>> plans_;  // per class, once known
  MemberOrder order_;

  bool Fail(std::string text) {
    if (error.empty()) error = std::move(text);
    return false;
  }

  bool Object(int32_t index) {
    const nrbf::Object& o = g_.At(index);
    // Strings are leaves: they can't form a cycle, so they skip the budget, depth and active
    // checks.
    if (o.kind == Object::Kind::String) {
      sink_.String(o.text);
      return true;
    }
    // Charged on every visit, not once per object: an array of 1000 elements linked from three
    // places costs 3 * 1001 = 3003.
    if (budget_ < 1 + o.count) return Fail("shared references expand the data too much");
    budget_ -= 1 + o.count;
    if (depth_ >= detail::kMaxBindDepth) return Fail("objects nested too deeply");
    uint8_t& active = active_[static_cast<size_t>(index)];
    if (active) return Fail("reference cycle through object " + std::to_string(o.id));
    active = 1;
    ++depth_;
    const bool ok = Body(o);
    // Undone after failure as well as success. Clearing the flag is what lets two siblings link to
    // the same object; only a link back to an object still open counts as a cycle.
    --depth_;
    active_[static_cast<size_t>(index)] = 0;
    return ok;
  }

  // `count` may be less than the array's own count, as for a list whose array has spare slots. It
  // must not be greater, since the span is indexed without a check.
  bool Elements(const nrbf::Object& arr, size_t count) {
    sink_.BeginArray(count);
    const auto elems = g_.Members(arr);
    for (size_t i = 0; i < count; ++i) {
      sink_.Element(i);
      if (!Value(elems[i])) return false;
    }
    sink_.EndArray(count);
    return true;
  }

  bool Body(const nrbf::Object& o) {
    if (o.kind == Object::Kind::Array) return Elements(o, o.count);
    const ClassMeta& m = g_.Meta(o);
    const auto members = g_.Members(o);
    // The enum object vanishes from the output: its single member is written in its place, without
    // a "$class" object around it.
    if (g_.IsEnumValue(o)) return Value(members[0]);
    if (g_.IsList(o)) {
      // The IsList test must come first: listItems and listSize are -1 for other classes and would
      // index far out of range.
      const nrbf::Value& items = members[static_cast<size_t>(m.listItems)];
      int64_t size = 0;
      if (!detail::ToInt64(g_, members[static_cast<size_t>(m.listSize)], size) || size < 0)
        return Fail("bad list size in " + m.name);
      // A null items member is accepted only for an empty list, which is written as an empty
      // array.
      if (items.kind == Value::Kind::Null) {
        if (size != 0) return Fail("list without items in " + m.name);
        sink_.BeginArray(0);
        sink_.EndArray(0);
        return true;
      }
      if (items.kind != Value::Kind::Object || g_.At(items.ref).kind != Object::Kind::Array)
        return Fail("list items are not an array in " + m.name);
      const nrbf::Object& arr = g_.At(items.ref);
      // The size is known to be non-negative here, so the unsigned cast is exact. Size 3 over an
      // array of 4 writes the first three elements; size 5 is refused.
      if (static_cast<uint64_t>(size) > arr.count) return Fail("list size exceeds its items in " + m.name);
      return Elements(arr, static_cast<size_t>(size));
    }
    // Must live until the loop ends, because `plan` may refer to it. When `plan` refers to plans_
    // instead, nested objects can't disturb it: plans_ is never resized and a filled plan is not
    // rebuilt.
    std::vector<Entry> own;
    const std::vector<Entry>& plan = Plan(o, m, members, own);
    const std::string_view className = m.system ? std::string_view(m.name) : Graph::ShortName(m.name);
    sink_.BeginObject(plan.size());
    for (size_t k = 0; k < plan.size(); ++k) {
      sink_.Key(plan[k].key, k);
      if (plan[k].member < 0)
        sink_.String(className);
      else if (!Value(members[static_cast<size_t>(plan[k].member)]))
        return false;
    }
    sink_.EndObject(plan.size());
    return true;
  }

  // The keys of the class's members: base-class members written as "Base+Field" keep
  // their plain name when it is free.
  std::vector<Entry> MemberEntries(const ClassMeta& m) const {
    std::vector<Entry> entries;
    // Comes first so that a real member named "$class" follows it and wins under the later-key
    // rule.
    entries.push_back({"$class", -1});
    for (size_t i = 0; i < m.members.size(); ++i) {
      std::string key = ValidUtf8(m.members[i]);
      if (const size_t plus = key.find('+'); plus != std::string::npos && m.Find(key.substr(plus + 1)) < 0)
        key = key.substr(plus + 1);
      entries.push_back({std::move(key), static_cast<int32_t>(i)});
    }
    return entries;
  }

  // The object's keys in the order they are given; in `own` when they depend on this
  // object rather than its class.
  const std::vector<Entry>& Plan(const nrbf::Object& o, const ClassMeta& m, std::span<const nrbf::Value> members,
                                 std::vector<Entry>& own) {
    std::vector<Entry>& cached = plans_[static_cast<size_t>(o.meta)];
    if (!cached.empty()) return cached;
    std::vector<Entry> entries = MemberEntries(m);
    // Without ordering the keys depend on the class alone, so the plan can always be cached.
    // Repeated keys stay in it, and the sink sees each of them.
    if constexpr (!Ordered) {
      cached = std::move(entries);
      return cached;
    } else {
      // Each key once, with the last member of that key (a member may be called "$class").
      std::map<std::string_view, int32_t, std::less<>> last;
      // The map's keys are views into `entries`, which must stay unchanged while `last` is in use.
      for (const Entry& e : entries) last[e.key] = e.member;
      // The class whose member order applies: the "$class" value when it is a string.
      std::optional<std::string> cls;
      // -1 when the class has no member of that name; otherwise the index of the member that
      // replaces the class name.
      const int32_t clsMember = last["$class"];
      if (clsMember < 0) {
        cls = ValidUtf8(m.system ? std::string_view(m.name) : Graph::ShortName(m.name));
      } else if (const nrbf::Value& v = members[static_cast<size_t>(clsMember)]; v.kind == Value::Kind::Text) {
        cls = ValidUtf8(g_.texts[static_cast<size_t>(v.ref)]);
      } else if (v.kind == Value::Kind::Object && g_.At(v.ref).kind == Object::Kind::String) {
        cls = ValidUtf8(g_.At(v.ref).text);
      }
      std::vector<Entry> plan;
      // Moves a key into the plan at most once; names this object doesn't have are ignored.
      auto take = [&](std::string_view key) {
        auto it = last.find(key);
        if (it == last.end() || it->second == kTaken) return;
        plan.push_back({std::string(key), it->second});
        it->second = kTaken;
      };
      // "$class" leads, then the keys known to order_, then the rest in the map's byte order. With
      // the order [b, a] and keys a, b, c the result is $class, b, a, c. If `cls` is empty or not
      // found, all the others come sorted.
      take("$class");
      if (cls)
        if (auto it = order_.find(*cls); it != order_.end())
          for (const std::string& name : it->second) take(name);
      for (auto& [key, member] : last)
        if (member != kTaken) plan.push_back({std::string(key), member});
      if (clsMember < 0) {
        cached = std::move(plan);
        return cached;
      }
      own = std::move(plan);  // depends on this object's "$class" member
      return own;
    }
  }
  // Can't clash with a member index or with the -1 for the class name.
  static constexpr int32_t kTaken = std::numeric_limits<int32_t>::min();
};

// Builds the nlohmann tree.
class TreeSink {
 public:
  nlohmann::json root;

  void Null() { Put(nullptr); }
  void Bool(bool b) { Put(b); }
  void Int(int64_t i) { Put(i); }
  void UInt(uint64_t u) { Put(u); }
  void Double(double d) { Put(d); }
  void String(std::string_view s) { Put(ValidUtf8(s)); }
  void BeginArray(size_t) { open_.push_back({nlohmann::json::array(), {}}); }
  void Element(size_t) {}
  void EndArray(size_t) { Close(); }
  void BeginObject(size_t) { open_.push_back({nlohmann::json::object(), {}}); }
  // Only remembers the key; the next finished value is stored under it, so each key must be
  // followed by exactly one value.
  void Key(std::string_view key, size_t) { open_.back().key = key; }
  void EndObject(size_t) { Close(); }

 private:
  struct Open {
    nlohmann::json value;
    std::string key;
  };
  // Containers still being filled, innermost last. Put adds to the last one.
  std::vector<Open> open_;

  // With nothing open the value becomes the root. In an object, assigning to an existing key
  // replaces its value, which is how a later member of the same key wins.
  void Put(nlohmann::json v) {
    if (open_.empty())
      root = std::move(v);
    else if (open_.back().value.is_array())
      open_.back().value.push_back(std::move(v));
    else
      open_.back().value[open_.back().key] = std::move(v);
  }
  // The container is popped before Put, so that Put stores it in its parent rather than in itself.
  void Close() {
    nlohmann::json v = std::move(open_.back().value);
    open_.pop_back();
    Put(std::move(v));
  }
};

// Takes nothing: a first walk that finds every fault before any text is written.
struct NullSink {
  void Null() {}
  void Bool(bool) {}
  void Int(int64_t) {}
  void UInt(uint64_t) {}
  void Double(double) {}
  void String(std::string_view) {}
  void BeginArray(size_t) {}
  void Element(size_t) {}
  void EndArray(size_t) {}
  void BeginObject(size_t) {}
  void Key(std::string_view, size_t) {}
  void EndObject(size_t) {}
};

// Writes text as nlohmann's dump(2) prints a tree, through a buffer.
class TextSink {
 public:
  // `depth` is the nesting level the text starts at, for output placed inside a larger document.
  // `write` is kept by reference and must outlive the sink, whose destructor still calls it.
  TextSink(int depth, const std::function<void(std::string_view)>& write) : depth_(depth), write_(write) {}
  ~TextSink() { Flush(); }

  void Null() { Put("null"); }
  void Bool(bool b) { Put(b ? "true" : "false"); }
  void Int(int64_t i) { Number(i); }
  void UInt(uint64_t u) { Number(u); }
  void Double(double d) {
    // JSON has no NaN or infinity; nlohmann's dump prints null for them too.
    if (!std::isfinite(d)) return Put("null");
    char buf[64];
    // nlohmann's own formatter keeps the text equal to its dump: 1.0 prints as "1.0", where
    // std::to_chars would give "1".
    const char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
    Put(std::string_view(buf, static_cast<size_t>(end - buf)));
  }
  void String(std::string_view s) {
    if (!IsValidUtf8(s)) {
      const std::string valid = ValidUtf8(s);
      return Quoted(valid);
    }
    Quoted(s);
  }
  void BeginArray(size_t) { Open('['); }
  void Element(size_t i) { Next(i); }
  void EndArray(size_t n) { Close(n, ']'); }
  void BeginObject(size_t) { Open('{'); }
  // Needs no UTF-8 check, since the keys in a plan have already been through ValidUtf8.
  void Key(std::string_view key, size_t i) {
    Next(i);
    Quoted(key);
    Put(": ");
  }
  void EndObject(size_t n) { Close(n, '}'); }

  void Put(std::string_view s) {
    buf_.append(s);
    if (buf_.size() >= kFlushAt) Flush();
  }
  // Never calls write_ with an empty view. Pieces may exceed kFlushAt, because the size is tested
  // only after an append.
  void Flush() {
    if (!buf_.empty()) write_(buf_);
    buf_.clear();
  }

 private:
  static constexpr size_t kFlushAt = 64 * 1024;
  int depth_;
  const std::function<void(std::string_view)>& write_;
  std::string buf_;

  template <class N>
  void Number(N n) {
    // The longest values, -9223372036854775808 and 18446744073709551615, take 20 characters each.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    Put(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
  }
  void Open(char c) {
    buf_ += c;
    ++depth_;
  }
  // The first item gets no comma. At depth 0, [1, 2] becomes "[", "  1,", "  2" and "]" on
  // separate lines, as Open has already raised the depth.
  void Next(size_t i) {
    Put(i == 0 ? "\n" : ",\n");
    buf_.append(static_cast<size_t>(depth_) * 2, ' ');
  }
  void Close(size_t n, char c) {
    --depth_;
    // An empty container closes on the same line, as "[]" or "{}".
    if (n > 0) {
      buf_ += '\n';
      buf_.append(static_cast<size_t>(depth_) * 2, ' ');
    }
    buf_ += c;
  }
  // The escapes nlohmann writes without ensure_ascii: the short forms, other control
  // characters as \u00xx.
  void Quoted(std::string_view s) {
    buf_ += '"';
    size_t from = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      // Unsigned, so that UTF-8 bytes from 0x80 up don't look like control characters where char
      // is signed.
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      // Copies the run of plain characters since the last escape in one append; the last run is
      // added after the loop.
      buf_.append(s.substr(from, i - from));
      from = i + 1;
      switch (c) {
        case '"': buf_ += "\\\""; break;
        case '\\': buf_ += "\\\\"; break;
        case '\b': buf_ += "\\b"; break;
        case '\t': buf_ += "\\t"; break;
        case '\n': buf_ += "\\n"; break;
        case '\f': buf_ += "\\f"; break;
        case '\r': buf_ += "\\r"; break;
        default: {
          static constexpr char kHex[] = "0123456789abcdef";
          buf_ += "\\u00";
          buf_ += kHex[c >> 4];
          buf_ += kHex[c & 15];
        }
      }
    }
    buf_.append(s.substr(from));
    buf_ += '"';
    if (buf_.size() >= kFlushAt) Flush();
  }
};

// Wraps the root index as a link so that a walk can start at Value. Callers test for a negative
// root first.
nrbf::Value RootValue(const Graph& graph) {
  nrbf::Value root;
  root.kind = Value::Kind::Object;
  root.ref = graph.root;
  return root;
}

}  // namespace

std::optional<nlohmann::json> GraphToJson(const Graph& graph, std::string* error) {
  TreeSink sink;
  JsonWalk<TreeSink, false> walk(graph, sink);
  // The root test runs first, so an empty walk.error here means that there was no root.
  if (graph.root < 0 || !walk.Value(RootValue(graph))) {
    if (error) *error = "nrbf: " + (walk.error.empty() ? std::string("no root object") : walk.error);
    return std::nullopt;
  }
  return std::move(sink.root);
}

bool WriteJsonText(const Graph& graph, int depth, const std::function<void(std::string_view)>& write,
                   std::string* error) {
  // Output already handed to `write` can't be taken back, so faults must be found before the
  // second walk. Both walks charge the same cost per object, and this one also visits members
  // whose key is repeated.
  NullSink check;
  JsonWalk<NullSink, false> first(graph, check);
  if (graph.root < 0 || !first.Value(RootValue(graph))) {
    if (error) *error = "nrbf: " + (first.error.empty() ? std::string("no root object") : first.error);
    return false;
  }
  // The last buffered text reaches `write` when this sink is destroyed, after the walk's result
  // has been computed.
  TextSink text(depth, write);
  JsonWalk<TextSink, true> walk(graph, text);
  return walk.Value(RootValue(graph));  // cannot fail where the first walk passed
}

std::optional<nlohmann::json> ReadToJson(std::span<const uint8_t> bytes, std::string* error) {
  Graph graph;
  // Borrowing avoids a copy of the stream. The graph's views are used only within this call, and
  // the JSON tree owns its strings, so the result doesn't depend on `bytes`.
  if (!detail::ParseBorrowed(bytes, graph, error)) return std::nullopt;
  return GraphToJson(graph, error);
}

}  // namespace engine::nrbf
