// Dynamic view of a parsed stream as JSON, and the shared helpers of the typed reader.
#include <cmath>
#include <unordered_set>

#include "engine/codec/JsonFields.h"
#include "engine/codec/Nrbf.h"

namespace engine::nrbf {

namespace detail {

// Deeper nesting than this only comes from hostile or broken data.
constexpr size_t kMaxBindDepth = 256;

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

bool ToInt64(const Graph& g, const Value& v, int64_t& out) {
  switch (v.kind) {
    case Value::Kind::Bool: out = v.b ? 1 : 0; return true;
    case Value::Kind::Int: out = v.i; return true;
    case Value::Kind::UInt:
      if (v.u > static_cast<uint64_t>(INT64_MAX)) return false;
      out = static_cast<int64_t>(v.u);
      return true;
    case Value::Kind::Object: {
      // An enum stored as a "value__" class.
      const Object& o = g.At(v.ref);
      if (!g.IsEnumValue(o)) return false;
      const Value& inner = g.values[o.first];
      if (inner.kind != Value::Kind::Int && inner.kind != Value::Kind::Bool && inner.kind != Value::Kind::UInt) return false;
      return ToInt64(g, inner, out);
    }
    default: return false;
  }
}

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

size_t BindBudget(const Graph& g) { return g.values.size() * 4 + g.objects.size() * 4 + 4096; }

bool Binder::Enter(int32_t objectIndex) {
  if (!Charge(1)) return false;
  if (active_.size() >= kMaxBindDepth) return Fail("objects nested too deeply");
  if (!active_.insert(objectIndex).second) return Fail("reference cycle through object " + std::to_string(graph.At(objectIndex).id));
  return true;
}

bool Binder::Charge(size_t cost) {
  if (cost > budget_) return Fail("shared references expand the data too much");
  budget_ -= cost;
  return true;
}

}  // namespace detail

namespace {

class JsonBuilder {
 public:
  explicit JsonBuilder(const Graph& g) : g_(g), budget_(detail::BindBudget(g)) {}
  std::string error;

  bool Value(const nrbf::Value& v, nlohmann::json& out) {
    switch (v.kind) {
      case Value::Kind::Null: out = nullptr; return true;
      case Value::Kind::Bool: out = v.b; return true;
      case Value::Kind::Int: out = v.i; return true;
      case Value::Kind::UInt: out = v.u; return true;
      case Value::Kind::Float: out = FloatForJson(static_cast<float>(v.d)); return true;
      case Value::Kind::Double: out = v.d; return true;
      case Value::Kind::Text: out = ValidUtf8(g_.texts[static_cast<size_t>(v.ref)]); return true;
      case Value::Kind::Object: return Object(v.ref, out);
    }
    return true;
  }

 private:
  const Graph& g_;
  size_t budget_;
  std::unordered_set<int32_t> active_;

  bool Fail(std::string text) {
    if (error.empty()) error = std::move(text);
    return false;
  }

  bool Object(int32_t index, nlohmann::json& out) {
    const nrbf::Object& o = g_.At(index);
    if (o.kind == Object::Kind::String) {
      out = ValidUtf8(o.text);
      return true;
    }
    if (budget_ < 1 + o.count) return Fail("shared references expand the data too much");
    budget_ -= 1 + o.count;
    if (active_.size() >= detail::kMaxBindDepth) return Fail("objects nested too deeply");
    if (!active_.insert(index).second) return Fail("reference cycle through object " + std::to_string(o.id));
    const bool ok = Body(o, out);
    active_.erase(index);
    return ok;
  }

  bool Elements(const nrbf::Object& arr, size_t count, nlohmann::json& out) {
    out = nlohmann::json::array();
    const auto elems = g_.Members(arr);
    for (size_t i = 0; i < count; ++i) {
      nlohmann::json e;
      if (!Value(elems[i], e)) return false;
      out.push_back(std::move(e));
    }
    return true;
  }

  bool Body(const nrbf::Object& o, nlohmann::json& out) {
    if (o.kind == Object::Kind::Array) return Elements(o, o.count, out);
    const ClassMeta& m = g_.Meta(o);
    const auto members = g_.Members(o);
    if (g_.IsEnumValue(o)) return Value(members[0], out);
    if (g_.IsList(o)) {
      const nrbf::Value& items = members[static_cast<size_t>(m.Find("_items"))];
      int64_t size = 0;
      if (!detail::ToInt64(g_, members[static_cast<size_t>(m.Find("_size"))], size) || size < 0)
        return Fail("bad list size in " + m.name);
      if (items.kind == Value::Kind::Null) {
        if (size != 0) return Fail("list without items in " + m.name);
        out = nlohmann::json::array();
        return true;
      }
      if (items.kind != Value::Kind::Object || g_.At(items.ref).kind != Object::Kind::Array)
        return Fail("list items are not an array in " + m.name);
      const nrbf::Object& arr = g_.At(items.ref);
      if (static_cast<uint64_t>(size) > arr.count) return Fail("list size exceeds its items in " + m.name);
      return Elements(arr, static_cast<size_t>(size), out);
    }
    out = nlohmann::json::object();
    out["$class"] = ValidUtf8(m.system ? m.name : Graph::ShortName(m.name));
    for (size_t i = 0; i < members.size(); ++i) {
      std::string key = ValidUtf8(m.members[i]);
      // Base-class members written as "Base+Field" keep their plain name when it is free.
      if (const size_t plus = key.find('+'); plus != std::string::npos && m.Find(key.substr(plus + 1)) < 0)
        key = key.substr(plus + 1);
      nlohmann::json e;
      if (!Value(members[i], e)) return false;
      out[key] = std::move(e);
    }
    return true;
  }
};

}  // namespace

std::optional<nlohmann::json> GraphToJson(const Graph& graph, std::string* error) {
  JsonBuilder b(graph);
  nlohmann::json out;
  nrbf::Value root;
  root.kind = Value::Kind::Object;
  root.ref = graph.root;
  if (graph.root < 0 || !b.Value(root, out)) {
    if (error) *error = "nrbf: " + (b.error.empty() ? std::string("no root object") : b.error);
    return std::nullopt;
  }
  return out;
}

std::optional<nlohmann::json> ReadToJson(std::span<const uint8_t> bytes, std::string* error) {
  Graph graph;
  if (!Parse(bytes, graph, error)) return std::nullopt;
  return GraphToJson(graph, error);
}

}  // namespace engine::nrbf
