/*
 * Decodes a .NET binary serialization stream into a flat graph: objects, class metadata and values
 * sit in separate arrays and name one another by index. The entry points clear the graph and run a
 * single-use parser, which walks the records once and recurses into nested ones. While it reads, a
 * value that points at an object holds that object's stream id. Once the end record is met, a
 * final pass swaps those ids for indexes, so a reference may come before its target. A failure
 * unwinds as false through every level, and the entry points then hand back an empty graph.
 */
#include "engine/codec/NrbfGraph.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace engine::nrbf {

// The hint is tried first, so a caller that looks up the same member on many objects can pass the
// last result and skip the scan. A stale, negative or too large hint costs no more than the scan,
// which returns the first match.
int32_t ClassMeta::Find(std::string_view member, int32_t hint) const {
  const auto n = static_cast<int32_t>(members.size());
  if (hint >= 0 && hint < n && members[static_cast<size_t>(hint)] == member) return hint;
  for (int32_t i = 0; i < n; ++i)
    if (members[static_cast<size_t>(i)] == member) return i;
  return -1;
}

std::string_view Graph::ShortName(std::string_view className) {
  // A name with a bracket carries type arguments or an array suffix, and its last dot may lie
  // inside the brackets. Cutting "List`1[[System.Int32]]" there would leave "Int32]]", so such
  // names come back whole. "Game.Player" gives "Player".
  if (className.find('[') != std::string_view::npos) return className;
  const size_t dot = className.rfind('.');
  return dot == std::string_view::npos ? className : className.substr(dot + 1);
}

// The kind is tested first because ClassValues is the one place that gives an object a metadata
// index; strings and arrays have none to look up.
bool Graph::IsList(const Object& o) const { return o.kind == Object::Kind::Class && Meta(o).listItems >= 0; }

bool Graph::IsEnumValue(const Object& o) const { return o.kind == Object::Kind::Class && Meta(o).enumValue; }

namespace {

// Bounds the recursion from Record through ClassValues or RecordArray back to Record, and with it
// the native stack. References do not add depth, as they are not followed while reading.
constexpr int kMaxDepth = 64;

// Object ids -> indices. .NET numbers objects from 1 up and values from -1 down, so
// two dense tables serve almost every id; ids beyond the size of the data go to a
// hash map.
class IdMap {
 public:
  // Ids whose magnitude is below the limit live in the dense tables, the others in the hash map.
  // Set and Find must split them the same way, or a stored id would not be found.
  explicit IdMap(size_t denseLimit) : limit_(denseLimit) {}
  // Sets the index of an id; false when it already had one and `overwrite` is false.
  bool Set(int32_t id, int32_t index, bool overwrite) {
    if (int32_t* slot = Slot(id)) {
      // A slot of -1 means free, so stored indexes must not be negative.
      if (*slot >= 0 && !overwrite) return false;
      *slot = index;
      return true;
    }
    if (overwrite) {
      sparse_[id] = index;
      return true;
    }
    return sparse_.emplace(id, index).second;
  }
  // The index of an id, or -1.
  int32_t Find(int32_t id) const {
    const std::vector<int32_t>& v = id >= 0 ? pos_ : neg_;
    const uint64_t k = Key(id);
    // A dense id beyond the grown part of its table was never set, so the answer is -1 without a
    // look in the hash map.
    if (k < limit_) return k < v.size() ? v[k] : -1;
    auto it = sparse_.find(id);
    return it == sparse_.end() ? -1 : it->second;
  }

 private:
  // The id is widened to 64 bits before it is negated, because the magnitude of the lowest int32,
  // 2147483648, does not fit in 32 bits.
  static uint64_t Key(int32_t id) { return id >= 0 ? static_cast<uint64_t>(id) : static_cast<uint64_t>(-static_cast<int64_t>(id)); }
  int32_t* Slot(int32_t id) {
    std::vector<int32_t>& v = id >= 0 ? pos_ : neg_;
    const uint64_t k = Key(id);
    if (k >= limit_) return nullptr;
    // Growth at least doubles the table, is capped at the limit and still covers k, since k is
    // below the limit. With 8 slots and a limit of 1000, k = 8 gives 16 slots and k = 100 gives
    // 101. New slots start free.
    if (k >= v.size()) v.resize(static_cast<size_t>(std::min<uint64_t>(limit_, std::max<uint64_t>(k + 1, v.size() * 2))), -1);
    return &v[static_cast<size_t>(k)];
  }
  uint64_t limit_;
  std::vector<int32_t> pos_, neg_;
  std::unordered_map<int32_t, int32_t> sparse_;
};

// Reads the stream from front to back. The graph's arrays may move whenever a nested record is
// read, so the methods carry indexes across such calls and take references only for stretches that
// add nothing to the array concerned.
class Parser {
 public:
  // The value budget ties memory use to the input size, since a null run of a few bytes can stand
  // for a huge number of slots. An input of 100 bytes may reserve 4496 values, and its ids below
  // 116 use the dense tables.
  Parser(std::span<const uint8_t> bytes, Graph& g)
      : in_(bytes), g_(g), valueBudget_(bytes.size() * 4 + 4096), objects_(bytes.size() + 16), metas_(bytes.size() + 16) {
    // Typical streams hold about one value per 3 bytes and one object per 12.
    g_.values.reserve(bytes.size() / 3 + 16);
    g_.objects.reserve(bytes.size() / 12 + 16);
    links_.reserve(bytes.size() / 24 + 16);
  }

  // The message is written on failure alone, and the pointer may be null. The graph is left partly
  // filled then; the callers clear it.
  bool Run(std::string* error) {
    const bool ok = Stream();
    if (!ok && error) *error = "nrbf: " + err_;
    return ok;
  }

 private:
  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  Graph& g_;
  std::string err_;
  size_t valueBudget_;
  int depth_ = 0;
  IdMap objects_;  // object id -> index
  IdMap metas_;    // id of the record that carried metadata -> class index
  // A slot may be listed once at most: the final pass overwrites the id with an index in place,
  // and a second visit would take that index for an id.
  std::vector<uint32_t> links_;  // values that name an object by id, to turn into its index

  // How each member of a class is read, by class index: the usual primitives decoded
  // in place, other primitives through Primitive, the rest as records.
  enum class Op : uint8_t { I32, F32, F64, Bool, U8, I64, OtherPrimitive, Record };
  // Runs parallel to the graph's classes; ClassInfo appends to both, so one class index serves for
  // either.
  std::vector<std::vector<Op>> ops_;
  static Op OpFor(BinaryType t, PrimitiveType p) {
    if (t != BinaryType::Primitive) return Op::Record;
    switch (p) {
      case PrimitiveType::Int32: return Op::I32;
      case PrimitiveType::Single: return Op::F32;
      case PrimitiveType::Double: return Op::F64;
      case PrimitiveType::Boolean: return Op::Bool;
      case PrimitiveType::Byte: return Op::U8;
      case PrimitiveType::Int64: return Op::I64;
      default: return Op::OtherPrimitive;
    }
  }
  // Reads a fixed-size value of the stream into `out`.
  template <class T>
  bool Fixed(T& out) {
    if (Left() < sizeof(T)) [[unlikely]]
      return Truncated();
    // Values in the stream have no alignment, hence the copy instead of a cast pointer. The bytes
    // are taken as they lie, which fits a little-endian host, as the format is little-endian.
    std::memcpy(&out, in_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }

  // Each advance of pos_ is checked against this first, so pos_ does not pass the end and the
  // subtraction cannot wrap.
  size_t Left() const { return in_.size() - pos_; }

  [[gnu::cold, gnu::noinline]] bool Fail(const std::string& what) {
    // The first failure is kept, being the closest to the cause. Returning false lets callers
    // write "return Fail(...)".
    if (err_.empty()) err_ = what + " at offset " + std::to_string(pos_);
    return false;
  }
  [[gnu::cold, gnu::noinline]] bool Truncated() { return Fail("truncated data"); }

  bool Bytes(void* p, size_t n) {
    if (Left() < n) [[unlikely]]
      return Truncated();
    std::memcpy(p, in_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  bool U8(uint8_t& v) { return Bytes(&v, 1); }
  bool I32(int32_t& v) { return Bytes(&v, 4); }
  bool Count(int32_t& v, size_t minBytesEach, const char* what) {
    if (!I32(v)) return false;
    if (v < 0) return Fail(std::string("negative ") + what + " " + std::to_string(v));
    // The product is formed in 64 bits so that a large count cannot wrap past the check. A minimum
    // of 0 turns the check off, for lengths whose element size is not yet known or which null runs
    // may cover.
    if (minBytesEach && static_cast<uint64_t>(v) * minBytesEach > Left())
      return Fail(std::string(what) + " " + std::to_string(v) + " exceeds the remaining data");
    return true;
  }

  bool Lps(std::string& s) {
    std::string_view v;
    if (!Lps(v)) return false;
    s.assign(v);
    return true;
  }
  // A length-prefixed string as a view into the bytes.
  bool Lps(std::string_view& s) {
    uint32_t len = 0;
    // Short strings (the usual case) have a one-byte length.
    if (Left() > 0 && !(in_[pos_] & 0x80)) {
      len = in_[pos_++];
    } else {
      // Seven bits per byte, lowest group first, with the high bit set while more follow. The
      // bytes ac 02 give 0x2c + (2 << 7) = 300. Empty input also comes here, so that U8 reports
      // it.
      for (int shift = 0;; shift += 7) {
        uint8_t b = 0;
        if (!U8(b)) return false;
        // The fifth byte has room for just four bits of a 32-bit length. The mask also covers the
        // continuation bit, so the loop ends after five bytes at the latest.
        if (shift == 28 && (b & 0xf0)) return Fail("bad string length");
        len |= static_cast<uint32_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
      }
    }
    if (len > Left()) return Fail("string length " + std::to_string(len) + " exceeds the remaining data");
    // The view points into the input and lasts no longer than that buffer.
    s = std::string_view(reinterpret_cast<const char*>(in_.data() + pos_), len);
    pos_ += len;
    return true;
  }

  bool ReserveValues(size_t n, uint32_t& first) {
    if (n > valueBudget_) return Fail("too many values for the size of the data");
    valueBudget_ -= n;
    // The block is contiguous and starts where the array ended. The resize may move the whole
    // array, so references and pointers into it are void after this call.
    first = static_cast<uint32_t>(g_.values.size());
    g_.values.resize(g_.values.size() + n);
    return true;
  }

  bool NewObject(int32_t id, Object::Kind kind, int32_t& index) {
    // Registering the index the object is about to get also catches a repeated id. The size must
    // not change between here and the emplace_back.
    if (!objects_.Set(id, static_cast<int32_t>(g_.objects.size()), false))
      return Fail("object id " + std::to_string(id) + " defined twice");
    index = static_cast<int32_t>(g_.objects.size());
    g_.objects.emplace_back();
    g_.objects.back().id = id;
    g_.objects.back().kind = kind;
    return true;
  }

  // ------------------------------------------------------------ primitives
  bool Primitive(PrimitiveType p, Value& v) {
    v = Value();
    v.primitive = p;
    // The type of the sample argument picks both the number of bytes read and the field that
    // receives them. Signed types keep their sign when widened: the byte ff becomes -1 as SByte
    // and 255 as Byte. UInt64 has a field of its own because its upper half does not fit in int64.
    auto fixed = [&](auto tmp, Value::Kind kind) {
      if (!Bytes(&tmp, sizeof tmp)) return false;
      v.kind = kind;
      using T = decltype(tmp);
      if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        v.d = static_cast<double>(tmp);
      else if constexpr (std::is_same_v<T, uint64_t>)
        v.u = tmp;
      else
        v.i = static_cast<int64_t>(tmp);
      return true;
    };
    switch (p) {
      case PrimitiveType::Boolean: {
        uint8_t b = 0;
        if (!U8(b)) return false;
        v.kind = Value::Kind::Bool;
        v.b = b != 0;
        return true;
      }
      case PrimitiveType::Byte: return fixed(uint8_t{}, Value::Kind::Int);
      case PrimitiveType::SByte: return fixed(int8_t{}, Value::Kind::Int);
      case PrimitiveType::Int16: return fixed(int16_t{}, Value::Kind::Int);
      case PrimitiveType::UInt16: return fixed(uint16_t{}, Value::Kind::Int);
      case PrimitiveType::Int32: return fixed(int32_t{}, Value::Kind::Int);
      case PrimitiveType::UInt32: return fixed(uint32_t{}, Value::Kind::Int);
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      // Time spans and dates stay raw 64-bit integers; the primitive type stored beside them tells
      // them apart from plain Int64.
      case PrimitiveType::DateTime: return fixed(int64_t{}, Value::Kind::Int);
      case PrimitiveType::UInt64: return fixed(uint64_t{}, Value::Kind::UInt);
      case PrimitiveType::Single: return fixed(float{}, Value::Kind::Float);
      case PrimitiveType::Double: return fixed(double{}, Value::Kind::Double);
      case PrimitiveType::Null: v.kind = Value::Kind::Null; return true;
      case PrimitiveType::Char: {
        uint8_t lead = 0;
        if (!U8(lead)) return false;
        // A character is stored as UTF-8 without a length, so the lead byte decides how many bytes
        // follow. For e2 82 ac the lead e2 asks for two more.
        const size_t extra = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
        if (Left() < extra) return Truncated();
        std::string s(1, static_cast<char>(lead));
        s.append(reinterpret_cast<const char*>(in_.data() + pos_), extra);
        pos_ += extra;
        return Text(std::move(s), v);
      }
      // A decimal travels as text in the stream, and keeping it as text avoids rounding.
      case PrimitiveType::Decimal:
      case PrimitiveType::String: {
        std::string s;
        if (!Lps(s)) return false;
        return Text(std::move(s), v);
      }
      default: return Fail("unknown primitive type " + std::to_string(static_cast<int>(p)));
    }
  }
  bool Text(std::string s, Value& v) {
    v.kind = Value::Kind::Text;
    // For text values ref is an index into the graph's texts, not an object id, so these slots
    // must stay out of links_.
    v.ref = static_cast<int32_t>(g_.texts.size());
    g_.texts.push_back(std::move(s));
    return true;
  }
  // PrimitiveArray multiplies this by the length before it reserves anything. For the types with
  // loops of their own the size is exact, which is what lets those loops read without further
  // checks.
  static size_t PrimitiveSize(PrimitiveType p) {
    switch (p) {
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16: return 2;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single: return 4;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: return 8;
      default: return 1;  // at least one byte each
    }
  }
  bool PrimitiveCode(PrimitiveType& p) {
    uint8_t b = 0;
    if (!U8(b)) return false;
    p = static_cast<PrimitiveType>(b);
    // The output is already written at this point, so it means something only when the call
    // returns true.
    if (b == 0 || b == 4 || b > 18) return Fail("unknown primitive type " + std::to_string(b));
    return true;
  }

  // ------------------------------------------------------------ stream
  bool Stream() {
    uint8_t type = 0;
    if (!U8(type)) return false;
    if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) return Fail("not a serialization header");
    int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    // The header id and the minor version are read to step over them; the root id is resolved at
    // the end, when the objects are known.
    if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1) return Fail("unsupported format version " + std::to_string(major));
    for (;;) {
      // Kept so that the type byte can be handed back to Record, which reads it again.
      const size_t at = pos_;
      if (Left() == 0) return Fail("no message end");
      U8(type);
      // Reading stops here, so bytes after the end record are not looked at.
      if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
      // Libraries are taken here as well as in RecordBody, because RecordBody expects another
      // record after a library and would reject the end record as unknown.
      if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
        if (!Library()) return false;
        continue;
      }
      pos_ = at;
      // A throwaway target: the object itself is stored in the graph, and the link to it is not
      // needed at top level.
      Value v;
      if (!Record(Slot{&v, 0}, false)) return false;
      // Link sets the flag as the last step of a definition, after any nested records have changed
      // it. A reference, a null or a lone primitive leaves it false.
      if (!definedHere_)  // only object definitions set it
        return Fail("a top-level record that is not an object");
    }
    // Links by id become links by index; every id must exist.
    for (const uint32_t at : links_) {
      Value& v = g_.values[at];
      // Waiting until now is what makes forward references and cycles work: each definition in the
      // stream has been registered.
      const int32_t index = objects_.Find(v.ref);
      if (index < 0) return Fail("reference to undefined object " + std::to_string(v.ref));
      v.ref = index;
    }
    g_.root = objects_.Find(rootId);
    if (g_.root < 0) return Fail("root object " + std::to_string(rootId) + " not found");
    return true;
  }

  bool Library() {
    int32_t id = 0;
    std::string name;
    if (!I32(id) || !Lps(name)) return false;
    // Names are kept in stream order. The id is read to reach the name and is not stored with it.
    g_.libraries.push_back(std::move(name));
    return true;
  }

  bool definedHere_ = false;  // the last Record call defined an object (not a reference)

  // Where a record's value goes: a slot of the graph's values, found again when it is
  // written (nested records may move the values), or a value of the caller's. Either
  // is null until written.
  struct Slot {
    Value* local = nullptr;
    uint32_t index = 0;
  };
  // The reference holds until the next ReserveValues call, so it is fetched right before a write,
  // after nested records are done.
  Value& At(Slot s) { return s.local ? *s.local : g_.values[s.index]; }

  // Reads one record in a value position. Object records define their object and
  // yield a link to it. `inArray` allows null runs, returned through nullRun_.
  int32_t nullRun_ = 0;
  bool Record(Slot out, bool inArray) {
    // The count is not taken back on failure, which is harmless because a failure ends the whole
    // parse.
    if (++depth_ > kMaxDepth) return Fail("objects nested too deeply");
    const bool ok = RecordBody(out, inArray);
    --depth_;
    return ok;
  }
  bool RecordBody(Slot out, bool inArray) {
    definedHere_ = false;
    nullRun_ = 0;
    uint8_t type = 0;
    // Library records may stand in front of the record that needs them, so they are consumed until
    // another type shows up.
    for (;;) {
      if (!U8(type)) return false;
      if (type != static_cast<uint8_t>(RecordType::BinaryLibrary)) break;
      if (!Library()) return false;
    }
    int32_t id = 0;
    switch (static_cast<RecordType>(type)) {
      case RecordType::ClassWithId: {
        int32_t metaId = 0;
        if (!I32(id) || !I32(metaId)) return false;
        // Metadata must come earlier in the stream than the record that reuses it, unlike object
        // references, because the member layout is needed to read the very next bytes.
        const int32_t meta = metas_.Find(metaId);
        if (meta < 0) return Fail("class metadata " + std::to_string(metaId) + " not found");
        return ClassValues(id, meta, out);
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        const auto rt = static_cast<RecordType>(type);
        // The two flags decide what ClassInfo expects: system classes have no library id, and
        // untyped ones no type list.
        const bool system = rt == RecordType::SystemClassWithMembers || rt == RecordType::SystemClassWithMembersAndTypes;
        const bool typed = rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::SystemClassWithMembersAndTypes;
        int32_t meta = 0;
        if (!ClassInfo(id, system, typed, meta)) return false;
        return ClassValues(id, meta, out);
      }
      case RecordType::BinaryObjectString: return StringRecord(out);
      case RecordType::ArraySinglePrimitive: {
        int32_t length = 0;
        PrimitiveType p{};
        if (!I32(id) || !Count(length, 0, "array length") || !PrimitiveCode(p)) return false;
        return PrimitiveArray(id, length, p, out);
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        int32_t length = 0;
        if (!I32(id) || !Count(length, 0, "array length")) return false;
        // The length was read without a check against the remaining data, as one null run can fill
        // many elements; the value budget limits it instead.
        const BinaryType et = static_cast<RecordType>(type) == RecordType::ArraySingleString ? BinaryType::String
                                                                                             : BinaryType::Object;
        return RecordArray(id, length, et, out);
      }
      case RecordType::BinaryArray: return BinaryArrayRecord(out);
      case RecordType::MemberPrimitiveTyped: {
        PrimitiveType p{};
        // Primitive may add a text but no value, so the reference from At stays good while it is
        // filled.
        return PrimitiveCode(p) && Primitive(p, At(out));
      }
      case RecordType::MemberReference: {
        if (!I32(id)) return false;
        Value& v = At(out);
        v.kind = Value::Kind::Object;
        // Still a stream id. The caller that owns the slot lists it in links_ so that it becomes
        // an index.
        v.ref = id;
        return true;
      }
      // Nothing to write: reserved slots and the caller's local value start out null.
      case RecordType::ObjectNull: return true;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        if (!inArray) return Fail("null run outside an array");
        if (static_cast<RecordType>(type) == RecordType::ObjectNullMultiple256) {
          uint8_t n = 0;
          if (!U8(n)) return false;
          nullRun_ = n;
        } else if (!Count(nullRun_, 0, "null count")) {
          return false;
        }
        return true;
      }
      case RecordType::MethodCall:
      // Steps back over the type byte so that the reported offset is that of the record itself.
      case RecordType::MethodReturn: --pos_; return Fail("unsupported record type " + std::to_string(type));
      default: --pos_; return Fail("unknown record type " + std::to_string(type));
    }
  }

  bool StringRecord(Slot out) {
    int32_t id = 0;
    std::string_view s;
    if (!I32(id) || !Lps(s)) return false;
    int32_t index = 0;
    if (!NewObject(id, Object::Kind::String, index)) return false;
    g_.objects[static_cast<size_t>(index)].text = s;
    return Link(id, out);
  }

  // The usual member and element records (a reference, a null, a new string) read
  // without the general dispatch into values slot `at`; *handled false when the next
  // record is another kind, with nothing read.
  bool QuickRecord(uint32_t at, bool& handled) {
    handled = false;
    // At the depth limit even a simple record goes to Record, so the shortcut does not let one
    // more level through.
    if (Left() == 0 || depth_ >= kMaxDepth) return true;  // the general path reports these
    switch (static_cast<RecordType>(in_[pos_])) {
      case RecordType::MemberReference: {
        handled = true;
        ++pos_;
        int32_t id = 0;
        if (!I32(id)) return false;
        Value& v = g_.values[at];
        v.kind = Value::Kind::Object;
        v.ref = id;
        links_.push_back(at);
        return true;
      }
      case RecordType::ObjectNull:
        // The slot was reserved as null, so skipping the type byte is enough.
        handled = true;
        ++pos_;
        return true;
      case RecordType::BinaryObjectString:
        handled = true;
        ++pos_;
        // Reading a string adds an object but no values. The slot is listed after success, once it
        // holds the string's id.
        if (!StringRecord(Slot{nullptr, at})) return false;
        links_.push_back(at);
        return true;
      default: return true;
    }
  }

  bool Link(int32_t id, Slot out) {
    Value& v = At(out);
    v.kind = Value::Kind::Object;
    v.ref = id;
    definedHere_ = true;
    return true;
  }

  // Reads the layout of a class and files it under the id of the object that carries it;
  // ClassValues then reads that object's members. Later ClassWithId records name this id to reuse
  // the layout.
  bool ClassInfo(int32_t& id, bool system, bool typed, int32_t& metaIndex) {
    ClassMeta m;
    m.system = system;
    int32_t count = 0;
    // Each member name takes at least its length byte, so a count above the remaining bytes is
    // refused before the arrays are sized by it.
    if (!I32(id) || !Lps(m.name) || !Count(count, 1, "member count")) return false;
    m.members.resize(static_cast<size_t>(count));
    for (std::string& name : m.members)
      if (!Lps(name)) return false;
    // Without a type list these defaults stand, and OpFor then has every member read as a full
    // record.
    m.types.assign(static_cast<size_t>(count), BinaryType::Object);
    m.primitives.assign(static_cast<size_t>(count), PrimitiveType::None);
    m.classNames.resize(static_cast<size_t>(count));
    if (typed) {
      // This check covers the whole loop below, which is why the result of U8 can be dropped
      // there.
      if (Left() < static_cast<size_t>(count)) return Truncated();
      for (auto& t : m.types) {
        uint8_t b = 0;
        U8(b);
        if (b > 7) return Fail("unknown member type " + std::to_string(b));
        t = static_cast<BinaryType>(b);
      }
      // A second pass, because the stream lists the type bytes of all members first and the extra
      // details after them.
      for (size_t i = 0; i < m.types.size(); ++i) {
        if (!TypeInfo(m.types[i], m.primitives[i], m.classNames[i])) return false;
      }
    }
    if (!system && !I32(m.library)) return false;
    // Matches by prefix, since the type arguments follow the name. Both fields must exist, so a
    // class marked as a list has a usable items index and size index together.
    if (m.name.rfind("System.Collections.Generic.List`1", 0) == 0 && m.Find("_items") >= 0 && m.Find("_size") >= 0) {
      m.listItems = m.Find("_items");
      m.listSize = m.Find("_size");
    }
    m.enumValue = m.members.size() == 1 && m.members[0] == "value__";
    metaIndex = static_cast<int32_t>(g_.classes.size());
    std::vector<Op>& ops = ops_.emplace_back();
    for (size_t i = 0; i < m.types.size(); ++i) ops.push_back(OpFor(m.types[i], m.primitives[i]));
    g_.classes.push_back(std::move(m));
    // Done before any member is read, so a nested object of the same class, such as a child node
    // inside a node, can already refer to this layout.
    metas_.Set(id, metaIndex, true);
    return true;
  }

  // Str is whatever Lps can fill: BinaryArrayRecord passes a view, as it drops the name after
  // checking it.
  template <class Str>
  bool TypeInfo(BinaryType t, PrimitiveType& p, Str& className) {
    switch (t) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        if (!PrimitiveCode(p)) return false;
        if (t == BinaryType::Primitive && p == PrimitiveType::String) return Fail("string as a raw primitive member");
        return true;
      case BinaryType::SystemClass: return Lps(className);
      case BinaryType::Class: {
        // The library id is read just to move past it.
        int32_t lib = 0;
        return Lps(className) && I32(lib);
      }
      default: return true;
    }
  }

  bool ClassValues(int32_t id, int32_t metaIndex, Slot out) {
    int32_t index = 0;
    if (!NewObject(id, Object::Kind::Class, index)) return false;
    const size_t count = g_.classes[static_cast<size_t>(metaIndex)].members.size();
    uint32_t first = 0;
    // The members' slots are reserved as one block before any is read. Nested objects then place
    // theirs behind it, and first plus count describes this object's members without gaps.
    if (!ReserveValues(count, first)) return false;
    g_.objects[static_cast<size_t>(index)].meta = metaIndex;
    g_.objects[static_cast<size_t>(index)].first = first;
    g_.objects[static_cast<size_t>(index)].count = static_cast<uint32_t>(count);
    for (size_t i = 0; i < count; ++i) {
      const auto at = static_cast<uint32_t>(first + i);
      const Op op = ops_[static_cast<size_t>(metaIndex)][i];  // nested records may add classes
      if (op == Op::Record) {
        bool handled = false;
        if (!QuickRecord(at, handled)) return false;
        if (handled) continue;
        if (!Record(Slot{nullptr, at}, false)) return false;
        // A boxed primitive or a null can also arrive here, and neither has an id to resolve.
        if (g_.values[at].kind == Value::Kind::Object) links_.push_back(at);
        continue;
      }
      // The slot is still null; primitives add no values, so it stays where it is.
      Value& d = g_.values[at];
      bool ok = true;
      switch (op) {
        case Op::I32: {
          int32_t t = 0;
          ok = Fixed(t);
          d.kind = Value::Kind::Int, d.primitive = PrimitiveType::Int32, d.i = t;
          break;
        }
        case Op::F32: {
          float t = 0;
          ok = Fixed(t);
          d.kind = Value::Kind::Float, d.primitive = PrimitiveType::Single, d.d = static_cast<double>(t);
          break;
        }
        case Op::F64: {
          double t = 0;
          ok = Fixed(t);
          d.kind = Value::Kind::Double, d.primitive = PrimitiveType::Double, d.d = t;
          break;
        }
        case Op::Bool: {
          uint8_t t = 0;
          ok = Fixed(t);
          d.kind = Value::Kind::Bool, d.primitive = PrimitiveType::Boolean, d.b = t != 0;
          break;
        }
        case Op::U8: {
          uint8_t t = 0;
          ok = Fixed(t);
          d.kind = Value::Kind::Int, d.primitive = PrimitiveType::Byte, d.i = t;
          break;
        }
        case Op::I64: {
          int64_t t = 0;
          ok = Fixed(t);
          d.kind = Value::Kind::Int, d.primitive = PrimitiveType::Int64, d.i = t;
          break;
        }
        // Handles the less common types; the exact type comes from the metadata, looked up by
        // index because nested records may have moved the classes.
        default: ok = Primitive(g_.classes[static_cast<size_t>(metaIndex)].primitives[i], d);
      }
      if (!ok) return false;
    }
    return Link(id, out);
  }

  bool PrimitiveArray(int32_t id, int32_t length, PrimitiveType p, Slot slot) {
    // Checked before the object or its slots are created. A length of 1000 doubles needs 8000
    // bytes left.
    if (static_cast<uint64_t>(length) * PrimitiveSize(p) > Left())
      return Fail("array length " + std::to_string(length) + " exceeds the remaining data");
    int32_t index = 0;
    uint32_t first = 0;
    if (!NewObject(id, Object::Kind::Array, index) || !ReserveValues(static_cast<size_t>(length), first)) return false;
    Object& o = g_.objects[static_cast<size_t>(index)];
    o.first = first;
    o.count = static_cast<uint32_t>(length);
    o.elementType = BinaryType::Primitive;
    o.elementPrimitive = p;
    // A raw pointer is fine for this stretch, since reading primitives does not grow the values
    // array.
    Value* out = g_.values.data() + first;
    // The usual element types in one loop each (the length is checked against the data).
    auto ints = [&](auto t) {
      for (int32_t i = 0; i < length; ++i, pos_ += sizeof t) {
        std::memcpy(&t, in_.data() + pos_, sizeof t);
        out[i].kind = Value::Kind::Int;
        out[i].primitive = p;
        out[i].i = static_cast<int64_t>(t);
      }
      return true;
    };
    auto reals = [&](auto t) {
      for (int32_t i = 0; i < length; ++i, pos_ += sizeof t) {
        std::memcpy(&t, in_.data() + pos_, sizeof t);
        // The size of the sample tells the two types apart: 4 bytes is Single, 8 is Double. Both
        // are stored as double.
        out[i].kind = sizeof t == 4 ? Value::Kind::Float : Value::Kind::Double;
        out[i].primitive = p;
        out[i].d = static_cast<double>(t);
      }
      return true;
    };
    bool ok = true;
    switch (p) {
      case PrimitiveType::Int32: ok = ints(int32_t{}); break;
      case PrimitiveType::Int64: ok = ints(int64_t{}); break;
      case PrimitiveType::Byte: ok = ints(uint8_t{}); break;
      case PrimitiveType::Single: ok = reals(float{}); break;
      case PrimitiveType::Double: ok = reals(double{}); break;
      default:
        for (int32_t i = 0; i < length && ok; ++i) ok = Primitive(p, out[i]);  // adds no values
    }
    if (!ok) return false;
    return Link(id, slot);
  }

  bool RecordArray(int32_t id, int32_t length, BinaryType et, Slot out) {
    int32_t index = 0;
    uint32_t first = 0;
    if (!NewObject(id, Object::Kind::Array, index) || !ReserveValues(static_cast<size_t>(length), first)) return false;
    {
      // The reference is confined to this block because the nested records read below may grow the
      // objects array and move it.
      Object& o = g_.objects[static_cast<size_t>(index)];
      o.first = first;
      o.count = static_cast<uint32_t>(length);
      o.elementType = et;
    }
    for (int32_t i = 0; i < length;) {
      const uint32_t at = first + static_cast<uint32_t>(i);
      bool handled = false;
      if (!QuickRecord(at, handled)) return false;
      if (handled) {
        ++i;
        continue;
      }
      if (!Record(Slot{nullptr, at}, true)) return false;
      if (nullRun_ > 0) {
        // Compared with the room left instead of adding to i, which could overflow for a huge run.
        // With length 10 and i at 4, a run of 6 ends the array and a run of 7 fails.
        if (nullRun_ > length - i) return Fail("null run past the end of the array");
        i += nullRun_;  // the reserved slots are already null
        continue;
      }
      if (g_.values[at].kind == Value::Kind::Object) links_.push_back(at);
      ++i;
    }
    // The array's own link is written last, when nested records can no longer move the slot it
    // goes to.
    return Link(id, out);
  }

  bool BinaryArrayRecord(Slot out) {
    int32_t id = 0, rank = 0;
    uint8_t kind = 0, et = 0;
    if (!I32(id) || !U8(kind) || !I32(rank)) return false;
    if (kind > 5) return Fail("unknown array kind " + std::to_string(kind));
    // With a rank of 1 there is exactly one length, and one lower bound for the kinds that carry
    // an offset.
    if (rank != 1) return Fail("arrays of rank " + std::to_string(rank) + " are not supported");
    int32_t length = 0;
    if (!Count(length, 0, "array length")) return false;
    const auto ak = static_cast<BinaryArrayType>(kind);
    if (ak == BinaryArrayType::SingleOffset || ak == BinaryArrayType::JaggedOffset ||
        ak == BinaryArrayType::RectangularOffset) {
      int32_t lower = 0;
      // The lower bound is read to stay in step with the stream; elements are stored from the
      // start of the block whatever it says.
      if (!I32(lower)) return false;
    }
    if (!U8(et)) return false;
    if (et > 7) return Fail("unknown element type " + std::to_string(et));
    PrimitiveType p{};
    std::string_view className;  // checked, not kept: elements name their own class
    if (!TypeInfo(static_cast<BinaryType>(et), p, className)) return false;
    // Raw primitives lie packed without record headers, while all other element types come as
    // records, so the two need different readers.
    if (static_cast<BinaryType>(et) == BinaryType::Primitive) return PrimitiveArray(id, length, p, out);
    return RecordArray(id, length, static_cast<BinaryType>(et), out);
  }
};

}  // namespace

bool Parse(std::span<const uint8_t> bytes, Graph& graph, std::string* error) {
  graph = Graph();
  // The parser must run over this copy and not the caller's span, so that views taken from the
  // input point into memory the graph owns. The span must not refer to the graph's own old bytes,
  // which the reset above has just released.
  graph.bytes.assign(bytes.begin(), bytes.end());
  Parser parser(graph.bytes, graph);
  if (parser.Run(error)) return true;
  // Drops whatever was read before the failure, so a caller sees a full graph or an empty one.
  graph = Graph();
  return false;
}

namespace detail {
// Works like Parse but reads the caller's buffer directly and leaves graph.bytes empty. The buffer
// must stay alive and unchanged for as long as views into it are in use.
bool ParseBorrowed(std::span<const uint8_t> bytes, Graph& graph, std::string* error) {
  graph = Graph();
  Parser parser(bytes, graph);
  if (parser.Run(error)) return true;
  graph = Graph();
  return false;
}
}  // namespace detail

}  // namespace engine::nrbf
